#include "observe/observations.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/run_end.h"
#include "format/cause_lines.h"
#include "format/number_form.h"
#include "input/data_file.h"
#include "input/data_layout.h"

namespace robust {
namespace {

constexpr const char* kCountOutOfRangeSite = "4000:0010";
constexpr const char* kCountNotWholeSite = "4000:0012";
constexpr const char* kIdealNotANumberSite = "4000:0014";
constexpr const char* kNotANumberSite = "4000:0020";
constexpr const char* kFileEndsSite = "4000:0022";
constexpr const char* kLayoutSite = "4000:0024";
constexpr const char* kNumbersLeftSite = "4000:0026";

// How much of a non-number the message shows.
constexpr std::size_t kShownTextLength = 20;
// The data lines the layout is judged from.
constexpr int kLayoutLines = 18;

constexpr const char* kCountText = " NUMBER OF OBSERVATIONS PER EXPT =";
constexpr const char* kTableRule =
    "  |-------------------------------------------------------------------------------|";
constexpr const char* kTableBlank =
    "  |                                                                               |";

bool is_whole(float x) { return std::floor(x) == x; }

// An item as a message quotes it: cut to 20 characters, in the file's own encoding.
std::string shown(const std::string& text, Encoding encoding) {
  return "\"" + first_characters(text, kShownTextLength, encoding) + "\"";
}

// "54 OBSERVATIONS (18 x 3)": how many the file must hold.
std::string observations_due(int nobs) {
  return std::to_string(kExperiments * nobs) + " OBSERVATIONS (18 x " + std::to_string(nobs) + ")";
}

// Print column of the cell of observation k: eight cells to a line, nine columns apart.
int cell_column(int k) { return ((k - 1) % 8) * 9 + 11; }

}  // namespace

void write_observation_header(const Response& response, Printer& out) {
  out.text(" ").end_line();
  out.text(" .               TABLE 4.4    ")
      .text(response.YNAME)
      .text("  ( ")
      .text(response.YNAME)
      .text(" AT TEST POINTS)")
      .end_line();
  out.text(kTableRule).end_line();
  out.text("  |  Expt                                                                         |")
      .end_line();
  out.text("  |  No.    1        2        3        4        5        6        7        8      |")
      .end_line();
  out.text(kTableRule).end_line();
  out.text(kTableBlank).end_line();
}

std::string observation_count_problem(float count) {
  const std::string shown = kCountText + free_form(count) + " ";
  if (!is_whole(count)) return shown + " IS NOT A WHOLE NUMBER (1 TO 10)";
  if (count < 1.0f || count > static_cast<float>(kMaxObservations))
    return shown + " IS OUT OF RANGE (1 TO 10)";
  return {};
}

float working_ideal(SnType sn_type, float ideal_as_read) {
  return sn_type == SnType::kSmallerTheBetter ? ideal_as_read : 0.0f;
}

void read_count_and_ideal(SnType sn_type, ItemReader& data, Response& response,
                          Observations& obs, Printer& console) {
  const ObservationHeader header = read_observation_header(data);
  // The matrix holds ten observations per experiment; a count it cannot hold, or a fraction
  // that would make the loops and the means disagree, stops the run before any is read.
  const std::string problem = observation_count_problem(header.count);
  if (!problem.empty()) {
    console.text(problem).end_line();
    if (is_whole(header.count))
      fatal(ErrorKind::kBadInput, "Number of observations out of range", kCountOutOfRangeSite);
    fatal(ErrorKind::kBadInput, "Number of observations not a whole number", kCountNotWholeSite);
  }
  // Smaller-the-better measures every observation from the ideal value; one that is not a
  // number would silently be 0.
  if (sn_type == SnType::kSmallerTheBetter && !is_plain_number(header.ideal_item)) {
    stop_after_lines(console,
                     {" THE IDEAL VALUE IS NOT A NUMBER: " +
                      shown(header.ideal_item.text, data.encoding())},
                     ErrorKind::kBadInput, "Ideal value not a number", kIdealNotANumberSite);
  }
  response.NOBS = static_cast<int>(header.count);
  response.ideal_as_read = header.ideal;
  obs.YIDEAL = working_ideal(sn_type, response.ideal_as_read);
  console
      .text(kCountText)
      .integer(response.NOBS)
      .text("  YIDEAL ")
      .text(response.YNAME, encoding_for(response.utf8))
      .text(" =")
      .number(response.ideal_as_read)
      .end_line();
  obs.YMAX = -1e15f;
  obs.YMIN = 1e15f;
}

void announce_experiment(int j, Printer& console) {
  console.text("EXPT NO. = ").integer(j).end_line();
}

void record_observation(int i, int k, float y, Observations& obs) {
  if (y >= obs.YMAX) obs.YMAX = y;
  if (y < obs.YMIN) obs.YMIN = y;
  obs.y[i][k] = y;
  obs.TCVALUE[i][k] = std::fabs(obs.YIDEAL - y);
}

void write_observation_row(int i, int nobs, const Observations& obs, Printer& out) {
  out.text("  | ").integer(i);
  for (int k = 1; k <= nobs; ++k) out.tab(cell_column(k)).text(eight_char_form(obs.y[i][k]));
  out.tab(83).text("|").end_line();
}

namespace {

// The next observation, k of experiment j, and its line; lines of nothing but blanks, tabs
// and commas are skipped. A non-number ends the run, naming it, and so does the end of the
// file, saying how much of the data it held.
NumberItem read_observation(int j, int k, int nobs, ItemReader& data, Printer& console) {
  data.skip_lines_without_items();
  if (!data.has_item()) {
    stop_after_lines(console,
                     {" THE DATA FILE ENDS AFTER " + std::to_string((j - 1) * nobs + k - 1) +
                      " OF THE " + observations_due(nobs)},
                     ErrorKind::kInputPastEnd, "Input past end of file", kFileEndsSite);
  }
  NumberItem item = data.read_number_item();
  if (is_plain_number(item)) return item;
  const std::string which =
      " OBSERVATION " + std::to_string(k) + " OF EXPERIMENT " + std::to_string(j);
  if (item.text.empty()) {
    stop_after_lines(console, {which + " IS AN EMPTY FIELD (LINE " + std::to_string(item.line) + ")"},
                     ErrorKind::kBadInput, "Observation not a number", kNotANumberSite);
  }
  stop_after_lines(console, {which + " IS NOT A NUMBER: " + shown(item.text, data.encoding())},
                   ErrorKind::kBadInput, "Observation not a number", kNotANumberSite);
}

// With the first observation read: the layout of the file, from its first data lines. A
// layout that would read other numbers as observations ends the run.
void judge_data_layout(int nobs, const ItemReader& data, Observations& obs, Printer& console) {
  const LayoutJudgement judgement =
      judge_layout(data.digit_lines_from_last_item(kLayoutLines), nobs);
  if (!judgement.refusal.empty())
    stop_after_lines(console, judgement.refusal, ErrorKind::kBadInput,
                     "Wrong number of observations", kLayoutSite);
  obs.one_experiment_a_line = judgement.layout == DataLayout::kOneExperimentALine;
}

// With one experiment a line, observation k of experiment j must stand on its experiment's
// line, and observation 1 on a line after the experiment before.
void check_layout(int j, int k, int nobs, const Observations& obs, Printer& console) {
  if (!obs.one_experiment_a_line) return;
  const int previous_line = j > 1 ? obs.line[j - 1][nobs] : 0;
  const std::string slip =
      layout_slip(j, k, nobs, obs.line[j][k], obs.line[j][1], previous_line);
  if (!slip.empty())
    stop_after_lines(console, {slip}, ErrorKind::kBadInput, "Wrong number of observations",
                     kLayoutSite);
}

}  // namespace

void acquire_experiment(int j, const Response& response, ItemReader& data, Observations& obs,
                        Printer& console, Printer& trace, Printer& table) {
  for (int k = 1; k <= response.NOBS; ++k) {
    const NumberItem item = read_observation(j, k, response.NOBS, data, console);
    obs.line[j][k] = item.line;
    if (j == 1 && k == 1) judge_data_layout(response.NOBS, data, obs, console);
    check_layout(j, k, response.NOBS, obs, console);
    const float y = item.value;
    record_observation(j, k, y, obs);
    for (Printer* out : {&console, &trace})
      out->text(" TCVALUE(").integer(j).text(",").integer(k).text(")=").number(y).end_line();
  }
  trace.text(" ").end_line();
  write_observation_row(j, response.NOBS, obs, table);
}

void check_nothing_left(const Response& response, const ItemReader& data, Printer& console) {
  const std::optional<int> line = data.first_line_of_numbers();
  if (!line) return;
  stop_after_lines(console,
                   {" LINE " + std::to_string(*line) + " OF THE " +
                        std::string(kDataFileTexts.name) +
                        " HOLDS NUMBERS AFTER THE LAST OBSERVATION",
                    " " + observations_due(response.NOBS) +
                        " READ: CHECK THE COUNT; WRITE 415.5, NOT 415,5"},
                   ErrorKind::kBadInput, "Wrong number of observations", kNumbersLeftSite);
}

void write_extremes(const Observations& obs, Printer& console, Printer& trace) {
  for (Printer* out : {&console, &trace})
    out->text(" YMAX = ")
        .number(obs.YMAX)
        .text(" YMIN = ")
        .number(obs.YMIN)
        .text("  AND  YIDEAL = ")
        .number(obs.YIDEAL)
        .end_line();
}

void note_observations_below_zero(SnType sn_type, const Response& response,
                                  const Observations& obs, Printer& console) {
  if (sn_type == SnType::kSmallerTheBetter) return;
  int below = 0;
  for (int i = 1; i <= kExperiments; ++i)
    for (int k = 1; k <= response.NOBS; ++k) below += obs.y[i][k] < 0.0f;
  if (below == 0) return;
  console
      .text(" NOTE: " + std::to_string(below) +
            " OBSERVATIONS ARE BELOW 0; THIS S/N TYPE USES THEIR DISTANCE FROM 0")
      .end_line();
  console.text(" FOR DEVIATIONS FROM A TARGET, SN TYPE 1 WITH THE TARGET AS IDEAL VALUE FITS")
      .end_line();
}

void close_observation_table(Printer& out, Printer& trace) {
  out.text(kTableBlank).end_line();
  out.text(kTableRule).end_line();
  out.text(" ").end_line();
  trace.text(" ").end_line();
}

}  // namespace robust
