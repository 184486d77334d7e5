// The options of robust8 and robust6 (session/command_line.h): the table, what each one
// sets, and the rules between them once all are read.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/run_state.h"
#include "format/utf8.h"
#include "session/command_line.h"

namespace robust {
namespace {

// For questions that take one answer: `option` is the one met second, so a refusal names the later
// of two options that clash.
void refuse_repeat(CommandLine& c, std::string_view option) {
  refuse_command(c, "option " + quoted_argument(option) + " answers a question already answered");
}

// A whole number in plain decimal digits, at most `max`.
std::optional<std::uint64_t> whole_number(std::string_view text, std::uint64_t max) {
  // Empty text has to be refused here, since the loop would pass over it and give 0. The largest
  // 64-bit value has 20 digits, so longer text is refused unread, leading zeros included.
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(ch - '0');
    // The bound is tested before the multiplication, so `value` can neither pass `max` nor wrap
    // around. With max 10, "10" passes at its second digit because 1 > (10 - 0) / 10 is false,
    // while "11" fails because 1 > (10 - 1) / 10 = 0. The test of `digit` alone comes first
    // because max - digit is unsigned: with max 4 and digit 7 it would wrap to a huge number.
    if (digit > max || value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// "1,2,2,3": one digit 0 to 3 per factor, separated by commas, for at most eight factors.
std::optional<GivenLevels> levels_of(std::string_view text) {
  GivenLevels levels;
  // `pos` stands on a digit at each turn and the comma is expected right after it. "1,2" reads
  // positions 0 and 2 and stops; "1," fails at position 2, past the end; "12" fails because
  // position 1 is no comma. Empty text and spaces are refused in the same way.
  for (std::size_t pos = 0;; pos += 2) {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '3') return std::nullopt;
    levels.push_back(static_cast<std::int16_t>(text[pos] - '0'));
    // This test must come before the look at pos + 1, which would otherwise read past the last
    // character of the view.
    if (pos + 1 == text.size()) break;
    if (text[pos + 1] != ',') return std::nullopt;
  }
  if (levels.size() > kFactorSlots) return std::nullopt;  // a level per factor slot
  return levels;
}

// Shared by --nominal, --setting and --optimum, the last of which adds its own word "best" to the
// message.
constexpr std::string_view kLevelsRule =
    "give a level 0 to 3 for each factor, at most 8, separated by commas";

// --chart and --no-chart fill the same field, so giving both, in either order, is refused just as
// giving one of them twice is. The field is an optional: "no chart" is an answer, different from
// no answer at all.
void apply_chart(CommandLine& c, bool chart, std::string_view option) {
  if (c.answers.chart) return refuse_repeat(c, option);
  c.answers.chart = chart;
}

// The test is whether a style is set, not whether it differs, so --chart-dots given twice is
// refused too.
void apply_chart_cells(CommandLine& c, CellStyle style, std::string_view option) {
  if (c.chart_cells)
    return refuse_command(
        c, "option " + quoted_argument(option) + " chooses the chart's cells a second time");
  c.chart_cells = style;
}

void apply_sn_type(CommandLine& c, std::string_view value) {
  if (c.answers.sn_type) return refuse_repeat(c, "--sn-type");
  const std::optional<std::uint64_t> type = whole_number(value, 4);
  // whole_number() has only an upper bound, so 0 comes through it and is turned away here. The
  // missing value is tested first, because `*type` may be read only when there is one.
  if (!type || *type < 1)
    return refuse_option_value(c, "--sn-type", value, "the S/N types are 1 to 4");
  c.answers.sn_type = static_cast<std::int16_t>(*type);
}

void apply_nominal(CommandLine& c, std::string_view value) {
  if (c.answers.nominal) return refuse_repeat(c, "--nominal");
  // A failed parse leaves the field empty, so the test on the next line sees the failure and no
  // partial list of levels is kept.
  c.answers.nominal = levels_of(value);
  if (!c.answers.nominal) refuse_option_value(c, "--nominal", value, kLevelsRule);
}

void apply_optimum(CommandLine& c, std::string_view value) {
  // The answer has two forms, a list of levels or the flag for "best", and at most one of them may
  // be set. Both are tested, so "--optimum best --optimum 1,2" is refused as well as the reverse
  // order.
  if (c.answers.optimum || c.answers.optimum_best) return refuse_repeat(c, "--optimum");
  if (value == "best") {
    c.answers.optimum_best = true;
    return;
  }
  c.answers.optimum = levels_of(value);
  if (!c.answers.optimum)
    refuse_option_value(c, "--optimum", value, std::string(kLevelsRule) + ", or best");
}

// No repeat is refused here: each use adds one entry. The order of the entries matters, because
// DialogueAnswers::candidate() hands them out one per pass, first given first.
void apply_setting(CommandLine& c, std::string_view value) {
  const std::optional<GivenLevels> levels = levels_of(value);
  if (!levels) return refuse_option_value(c, "--setting", value, kLevelsRule);
  c.answers.settings.push_back(*levels);
}

void apply_observations(CommandLine& c, std::string_view value) {
  const std::optional<std::uint64_t> count = whole_number(value, kMaxObservations);
  // The message spells out the limits, so it has to change together with kMaxObservations, and so
  // does the help text in the table.
  if (!count || *count < 1)
    return refuse_option_value(c, "--observations", value,
                               "the run sheet holds 1 to 10 observations per experiment");
  c.observations = static_cast<int>(*count);
}

void apply_seed(CommandLine& c, std::string_view value) {
  // The full 64-bit range is allowed and the overflow test in whole_number() guards its edge:
  // 18446744073709551616 fails at its last digit, 6, because 1844674407370955161 is greater than
  // (max - 6) / 10 = 1844674407370955160. Zero is a seed like the others, so only a missing value
  // is refused.
  const std::optional<std::uint64_t> seed = whole_number(value, UINT64_MAX);
  if (!seed)
    return refuse_option_value(c, "--seed", value,
                               "a seed is a whole number from 0 to 18446744073709551615");
  c.seed = *seed;
}

// The sheets for the shop floor: the response of their heading, the confirmation sheet's
// setting and its number of experiments.
constexpr std::size_t kMaxResponseWidth = 60;  // what the heading's field holds on one line
// The refusal in apply_runs() and the help text of --runs both state this number in words of their
// own and must follow a change.
constexpr int kMaxRuns = 10;                   // confirmation experiments on one page

bool has_control_character(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) {
    // Where char is signed, the bytes of non-ASCII letters are negative and would count as below
    // 0x20. The cast keeps such letters acceptable; 0x7f is the DEL character.
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x20 || byte == 0x7f;
  });
}

void apply_response(CommandLine& c, std::string_view value) {
  // Bytes that form valid UTF-8 are measured as UTF-8, others as plain bytes, so a heading in an
  // older 8-bit encoding is still accepted.
  const Encoding encoding = is_utf8(value) ? Encoding::kUtf8 : Encoding::kBytes;
  // Tabs and line feeds are control characters too, so the heading cannot break into a second
  // line.
  if (has_control_character(value) || text_width(value, encoding) > kMaxResponseWidth)
    return refuse_option_value(c, "--response", value,
                               "give the response and its unit as one line of at most 60 "
                               "characters");
  c.response = std::string(value);
}

// A confirmation experiment sets every factor: no level 0, which the settings comparison
// takes for a factor left out.
void apply_confirm_sheet(CommandLine& c, std::string_view value) {
  std::optional<GivenLevels> levels = levels_of(value);
  // levels_of() accepts 0, so "1,0,2" parses and is refused only by the search. `!levels` must
  // stay first, as the search reads through the optional.
  if (!levels || std::find(levels->begin(), levels->end(), 0) != levels->end())
    return refuse_option_value(c, "--confirm-sheet", value,
                               "give a level 1 to 3 for each factor, at most 8, separated by "
                               "commas");
  c.confirm_sheet = std::move(levels);
}

void apply_runs(CommandLine& c, std::string_view value) {
  const std::optional<std::uint64_t> count = whole_number(value, kMaxRuns);
  if (!count || *count < 1)
    return refuse_option_value(c, "--runs", value,
                               "the confirmation sheet holds 1 to 10 confirmation experiments");
  c.runs = static_cast<int>(*count);
}

void apply_confirm(CommandLine& c, std::string_view value) {
  if (c.confirm)
    return refuse_command(c, "option '--confirm' names a second confirmation file");
  // Only the name is looked at here; the file itself is loaded during the session, once the data
  // file is open.
  if (value.empty())
    return refuse_option_value(c, "--confirm", value, "give the name of the confirmation file");
  c.confirm = std::string(value);
}

// A row holds the short letter ('\0' for none), the long name, the name of its value ("" for a
// plain flag), the help text with its own line breaks, and the function that stores the answer.
// Those functions judge one option alone; rules between options belong in check_program_rules()
// and check_sheet_rules(), since the options may come in any order.
constexpr OptionSpec kProgramOptions[] = {
    {'h', "help", "", "print this help and exit",
     [](CommandLine& c, std::string_view) { c.action = CommandAction::kHelp; }},
    {'V', "version", "", "print the program, its version and module name, and exit",
     [](CommandLine& c, std::string_view) { c.action = CommandAction::kVersion; }},
    {'\0', "json", "",
     "at the end of the run also write BASE.json, the results as\n"
     "data, beside the report files",
     [](CommandLine& c, std::string_view) { c.json = true; }},
    {'\0', "html", "",
     "at the end of the run also write BASE.html, a page with the\n"
     "tables and plots to read or print, beside the report files;\n"
     "with --plan the run sheet BASE-plan.html instead",
     [](CommandLine& c, std::string_view) { c.html = true; }},
    {'\0', "plan", "",
     "before the experiments: read the parameter file and write\n"
     "report files 1 to 3 (the factors, the L18 array and the\n"
     "experimenter's log) only; no data file is read",
     [](CommandLine& c, std::string_view) { c.plan = true; }},
    {'\0', "observations", "N",
     "the sheets' empty cells per experiment, 1 to 10 (3)",
     apply_observations},
    {'\0', "seed", "N",
     "the run sheet's run order: the same N gives the same order\n"
     "(default: a seed from the clock, printed on the page)",
     apply_seed},
    {'\0', "response", "TEXT",
     "the sheets' heading: the response and its unit, at most 60\n"
     "characters (default: a blank line to fill in)",
     apply_response},
    {'\0', "confirm-sheet", "L,L,...",
     "with --plan --html: instead of the run sheet and report\n"
     "files 1 to 3, the confirmation sheet BASE-confirm.html for\n"
     "experiments at these levels, 1 to 3 for each factor; with\n"
     "DATFILE, the study's prediction to compare with",
     apply_confirm_sheet},
    {'\0', "runs", "R",
     "the confirmation sheet's experiments, 1 to 10 (3)",
     apply_runs},
    {'\0', "confirm", "FILE",
     "after the settings comparison, judge the confirmation\n"
     "experiments of FILE (the setting, then one experiment a line)\n"
     "against the prediction at their setting",
     apply_confirm},
    {'\0', "batch", "",
     "read nothing from the console: every question that no option\n"
     "answers takes its default answer (no chart, the default\n"
     "files, S/N type 1, no settings comparison)",
     [](CommandLine& c, std::string_view) { c.batch = true; }},
    {'\0', "chart-braille", "",
     "draw the chart in Braille characters, whatever the locale\n"
     "or the console (its font must have them)",
     [](CommandLine& c, std::string_view) {
       apply_chart_cells(c, CellStyle::kBraille, "--chart-braille");
     }},
    {'\0', "chart-dots", "", "draw the chart with dots, for a console without Braille",
     [](CommandLine& c, std::string_view) {
       apply_chart_cells(c, CellStyle::kDot, "--chart-dots");
     }},
    {'\0', "chart", "", "answer the chart question: draw the chart",
     [](CommandLine& c, std::string_view) { apply_chart(c, true, "--chart"); }},
    {'\0', "no-chart", "", "answer the chart question: no chart",
     [](CommandLine& c, std::string_view) { apply_chart(c, false, "--no-chart"); }},
    {'\0', "sn-type", "N",
     "answer the S/N type question: 1 smaller-the-better,\n"
     "2 larger-the-better, 3 nominal-the-best, 4 the fourth form",
     apply_sn_type},
    {'\0', "nominal", "L,L,...", "answer the nominal settings: a level per factor",
     apply_nominal},
    {'\0', "optimum", "L,L,...",
     "answer the optimum settings: a level per factor, or 'best'\n"
     "for the optimum levels of Table 4.9",
     apply_optimum},
    {'\0', "setting", "L,L,...",
     "answer the next new settings (repeat it for more); 0 for the\n"
     "first two factors ends the comparison",
     apply_setting},
};

// The reverse of levels_of(), for quoting an entry in a refusal. One character per level is enough
// because levels_of() lets in only 0 to 3.
std::string levels_text(const GivenLevels& levels) {
  std::string text;
  for (const std::int16_t level : levels) {
    if (!text.empty()) text += ',';
    text += static_cast<char>('0' + level);
  }
  return text;
}

// An entry of zeros for the first two factors ends the comparison.
bool ends_comparison(const GivenLevels& levels) {
  // The size is tested first, so a single "0" does not end the comparison and levels[1] is not
  // read when missing. Later factors do not count: "0,0,3" ends it.
  return levels.size() >= 2 && levels[0] == 0 && levels[1] == 0;
}

// The rules between the options, once all are read; the first broken one decides.
void check_program_rules(CommandLine& c) {
  const GivenAnswers& a = c.answers;
  if (c.plan) {
    // The confirmation sheet reads the study's data for its prediction; nothing else does.
    const bool study_read = c.data_file && c.confirm_sheet;
    // With --confirm-sheet the data file is the study whose prediction the sheet shows, so it
    // passes; with --plan alone it is an extra argument.
    if (c.data_file && !study_read)
      return refuse_command(
          c, "'--plan' reads no data file: extra argument " + quoted_argument(*c.data_file));
    // Each row pairs "was it given" with the name to quote, and the first row that is true is the
    // one reported. The names are worked out even for options not given, which is why the chart
    // row uses value_or() and not a plain dereference. --sn-type is allowed when the study is
    // read.
    const std::pair<bool, std::string_view> analysis_options[] = {
        {c.json, "--json"},
        {c.confirm.has_value(), "--confirm"},
        {a.chart.has_value(), a.chart.value_or(false) ? "--chart" : "--no-chart"},
        {c.chart_cells.has_value(),
         c.chart_cells == CellStyle::kBraille ? "--chart-braille" : "--chart-dots"},
        {a.sn_type.has_value() && !study_read, "--sn-type"},
        {a.nominal.has_value(), "--nominal"},
        {a.optimum.has_value() || a.optimum_best, "--optimum"},
        {!a.settings.empty(), "--setting"}};
    for (const auto& [given, name] : analysis_options)
      if (given)
        return refuse_command(c, "option " + quoted_argument(name) +
                                     " cannot be used with '--plan'");
  }
  // Both flags are needed, as --plan without --html writes no sheet. A run that gives neither
  // option goes on to the rules below.
  if (!c.plan || !c.html) {
    if (c.observations)
      return refuse_command(
          c, "option '--observations' is for the run sheet: give it with '--plan --html'");
    if (c.seed)
      return refuse_command(
          c, "option '--seed' is for the run sheet: give it with '--plan --html'");
  }
  // Every entry after one that ends the comparison would never be asked.
  bool ended = a.optimum && ends_comparison(*a.optimum);
  // `ended` tells whether the entry before this one closed the comparison, starting from
  // --optimum, which answers the first pass. With --setting 1,1 --setting 0,0 --setting 2,2 the
  // third is refused; a closing 0,0 in last place is fine.
  for (const GivenLevels& setting : a.settings) {
    if (ended)
      return refuse_option_value(c, "--setting", levels_text(setting),
                                 "the settings before it end the comparison (0 for the first "
                                 "two factors)");
    ended = ends_comparison(setting);
  }
  // With --batch and no --nominal, the nominal question is answered with zeros and no comparison
  // takes place, so these entries would go unused. Without --batch the nominal settings can still
  // be typed at the console.
  if (c.batch && !a.nominal) {
    if (a.optimum || a.optimum_best)
      return refuse_command(c, "option '--optimum' needs '--nominal' with '--batch'");
    if (!a.settings.empty())
      return refuse_command(c, "option '--setting' needs '--nominal' with '--batch'");
  }
}

// The rules of the sheets' options, once all are read: every one is for --plan --html;
// --runs goes with --confirm-sheet, --seed (a run order) does not.
void check_sheet_rules(CommandLine& c) {
  if (!c.plan || !c.html) {
    if (c.response)
      return refuse_command(
          c, "option '--response' is for the sheets: give it with '--plan --html'");
    if (c.confirm_sheet)
      return refuse_command(
          c, "option '--confirm-sheet' is for the sheets: give it with '--plan --html'");
  }
  // Without a confirmation sheet --runs is the one option left to refuse. Past this block both the
  // sheet and --plan --html are certain.
  if (!c.confirm_sheet) {
    if (c.runs)
      return refuse_command(
          c, "option '--runs' is for the confirmation sheet: give it with '--confirm-sheet'");
    return;
  }
  if (c.seed)
    return refuse_command(
        c, "option '--seed' is for the run sheet: the confirmation sheet has no run order");
  // The number of observations has one source: the study when a data file is given, otherwise the
  // option or its default.
  if (c.observations && c.data_file)
    return refuse_command(c, "option '--observations' cannot be used with a data file: the "
                             "confirmation sheet takes the study's count");
}

}  // namespace

// The table has static storage, so the span stays valid for the whole program.
std::span<const OptionSpec> program_options() { return kProgramOptions; }

CommandLine parse_command_line(std::span<const std::string_view> args) {
  CommandLine command = parse_command_line(args, program_options());
  // Help, version and a refused line have another action and skip the rules. The action is tested
  // again before the sheet rules, so they run only if the first set left it at kRun.
  if (command.action == CommandAction::kRun) check_program_rules(command);
  if (command.action == CommandAction::kRun) check_sheet_rules(command);
  return command;
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  // Starts at 1 to pass over the program's name. The views point into argv and copy nothing, so
  // argv must outlive the parse.
  for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);
  return parse_command_line(args);
}

}  // namespace robust
