#include "observe/observations.h"

#include <cmath>

#include "core/run_end.h"
#include "format/number_form.h"
#include "input/data_file.h"
#include "terminal/console.h"

namespace robust {
namespace {

constexpr const char* kCountOutOfRangeSite = "4000:0010";
constexpr const char* kCountNotWholeSite = "4000:0012";

constexpr int kTable = 4;
constexpr int kTrace = 7;

constexpr const char* kCountText = " NUMBER OF OBSERVATIONS PER EXPT =";
constexpr const char* kTableRule =
    "  |-------------------------------------------------------------------------------|";
constexpr const char* kTableBlank =
    "  |                                                                               |";

bool is_whole(float x) { return std::floor(x) == x; }

// Print column of the cell of observation k: eight cells to a line, nine columns apart.
int cell_column(int k) { return ((k - 1) % 8) * 9 + 11; }

}  // namespace

void write_observation_header(const Response& response, ReportFiles& files) {
  Printer& out = files.out(kTable);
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

std::string observation_count_problem(float NOBS) {
  const std::string shown = kCountText + free_form(NOBS) + " ";
  if (!is_whole(NOBS)) return shown + " IS NOT A WHOLE NUMBER (1 TO 10)";
  if (NOBS < 1.0f || NOBS > static_cast<float>(kMaxObservations))
    return shown + " IS OUT OF RANGE (1 TO 10)";
  return {};
}

float working_ideal(SnType sn_type, float ideal_as_read) {
  return sn_type == SnType::kSmallerTheBetter ? ideal_as_read : 0.0f;
}

void read_count_and_ideal(SnType sn_type, ItemReader& data, Response& response,
                          Observations& obs, Console& console) {
  read_observation_header(data, response);
  // The matrix holds ten observations per experiment; a count it cannot hold, or a fraction
  // that would make the loops and the means disagree, stops the run before any is read.
  const std::string problem = observation_count_problem(response.NOBS);
  if (!problem.empty()) {
    console.out().text(problem).end_line();
    if (is_whole(response.NOBS))
      fatal("Number of observations out of range", kCountOutOfRangeSite);
    fatal("Number of observations not a whole number", kCountNotWholeSite);
  }
  obs.YIDEAL = working_ideal(sn_type, response.ideal_as_read);
  console.out()
      .text(kCountText)
      .number(response.NOBS)
      .text("  YIDEAL ")
      .text(response.YNAME)
      .text(" =")
      .number(response.ideal_as_read)
      .end_line();
  obs.YMAX = -1e15f;
  obs.YMIN = 1e15f;
}

void announce_experiment(int j, Console& console) {
  console.out().text("EXPT NO. = ").integer(j).end_line();
}

void record_observation(int i, int k, float y, Observations& obs) {
  if (y >= obs.YMAX) obs.YMAX = y;
  if (y < obs.YMIN) obs.YMIN = y;
  obs.TCVALUE[i][k] = std::fabs(obs.YIDEAL - y);
}

void write_observation_row(int i, int nobs, const Observations& obs, Printer& out) {
  out.text("  | ").integer(i);
  for (int k = 1; k <= nobs; ++k)
    out.tab(cell_column(k)).text(eight_char_form(std::fabs(obs.YIDEAL - obs.TCVALUE[i][k])));
  out.tab(83).text("|").end_line();
}

void acquire_experiment(int j, const Response& response, ItemReader& data, Observations& obs,
                        Console& console, ReportFiles& files) {
  const int nobs = static_cast<int>(response.NOBS);
  for (int k = 1; k <= nobs; ++k) {
    const float y = next_observation(data);
    record_observation(j, k, y, obs);
    for (Printer* out : {&console.out(), &files.out(kTrace)})
      out->text(" TCVALUE(").integer(j).text(",").integer(k).text(")=").number(y).end_line();
  }
  files.out(kTrace).text(" ").end_line();
  write_observation_row(j, nobs, obs, files.out(kTable));
}

void write_extremes(const Observations& obs, Console& console, ReportFiles& files) {
  for (Printer* out : {&console.out(), &files.out(kTrace)})
    out->text(" YMAX = ")
        .number(obs.YMAX)
        .text(" YMIN = ")
        .number(obs.YMIN)
        .text("  AND  YIDEAL = ")
        .number(obs.YIDEAL)
        .end_line();
}

void close_observation_table(ReportFiles& files) {
  Printer& out = files.out(kTable);
  out.text(kTableBlank).end_line();
  out.text(kTableRule).end_line();
  out.text(" ").end_line();
  files.out(kTrace).text(" ").end_line();
}

}  // namespace robust
