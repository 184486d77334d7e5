/*
 * Checks the settings comparison at three depths: the functions that predict and format, the lines
 * written for one finished pass, and the whole dialogue on typed input. Nearly everything rests on
 * worked_example, whose averages are chosen so that the nominal setting predicts 10 dB and the
 * candidate 14 dB; the printed figures follow from these two numbers. The line tests take a ready
 * pass from worked_pass and skip the dialogue. The dialogue tests type into a ScriptedConsole, run
 * compare_settings and compare the transcript, and in some cases the trace, line by line.
 */
#include "confirm/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/run_end.h"
#include "terminal/console.h"

namespace robust {
namespace {

// Begins with blanks of its own; the writer puts one more in front, which is why the expected
// lines read " " + kOptText.
const std::string kOptText = "     OPTIMUM  LEVELS  --->   A 1 B 1 C 1 D 1 E 1 F 1 G 1 H 1 ";
const std::string kStars = " " + std::string(52, '*');

// NLEV keeps the default of FactorSet. The dialogue cases rely on it: 3 is accepted for factors 5
// and 8, and 4 is refused for factor 7.
FactorSet lettered_factors(int nf) {
  FactorSet factors;
  factors.NF = nf;
  // Factor 1 gets "A" and factor 8 gets "H"; slots above nf keep no letter from here.
  for (int f = 1; f <= nf; ++f) factors.factor[f].FLETTER = std::string(1, char('A' + f - 1));
  return factors;
}

// OVMEAN 10; factor 2 averages 13, 10, 7; factor 3 11, 10, 9; every other level 10, except
// level 3 of the two-level factor 1, which is never written and stays 0.
RunState worked_example(SnType sn_type, int nf = 8) {
  RunState st;
  st.sn_type = sn_type;
  st.factors = lettered_factors(nf);
  // The one factor with fewer levels than the others, which makes 3 an entry to refuse here and a
  // valid one elsewhere.
  st.factors.factor[1].NLEV = 2;
  // Name and unit are padded with blanks, as fields of fixed width. The writer does not trim them,
  // so the blanks reappear in the expected lines.
  st.response.YNAME = "  DIAMETER  ";
  st.response.YUNIT = " MM         ";
  st.response.ratio_label = " stdev/u RATIO";
  // The ideal lies below the smallest observation, which lets the smaller-the-better type show its
  // improvement line.
  st.obs.YIDEAL = 0.0f;
  st.obs.YMIN = 1.0f;
  st.obs.YMAX = 5.0f;
  st.anova.OVMEAN = 10.0f;
  for (auto& slot : st.anova.MFCT) slot = {10.0f, 10.0f, 10.0f, 10.0f};
  st.anova.MFCT[1][3] = 0.0f;
  // Element 0 stays at OVMEAN in each slot: it is the average that level 0 reads, and it has to
  // cancel out of the prediction.
  st.anova.MFCT[2] = {10.0f, 13.0f, 10.0f, 7.0f};
  st.anova.MFCT[3] = {10.0f, 11.0f, 10.0f, 9.0f};
  st.optimum.OPTTEXT = kOptText;
  return st;
}

// The result holds references into `st` and copies only the type, so `st` must live as long as the
// basis is used.
PassBasis basis_of(const RunState& st) {
  return {st.sn_type, st.response, st.obs, st.anova, st.optimum};
}

// The dialogue with every pass written, as the session runs it.
void compare_settings(const BuildConfig& config, const RunState& st, Console& console,
                      Printer& trace) {
  // The nominal levels have to be asked before the first pass, since next_pass compares against
  // whatever the dialogue holds. The loop ends on the entry of zeros, which writes no lines.
  SettingsDialogue dialogue(config, st.factors, st.anova);
  dialogue.ask_nominal(console);
  while (std::optional<SettingsPass> pass = dialogue.next_pass(console))
    write_pass_lines(basis_of(st), *pass, console.out(), trace);
}

// Moves a list that starts with factor 1 up by one, into the array where factor f is at index f.
// Factors not given stay at level 0.
SettingLevels levels_of(std::vector<std::int16_t> given) {
  SettingLevels levels{};
  for (std::size_t f = 0; f < given.size(); ++f) levels[f + 1] = given[f];
  return levels;
}

// Cuts at each line end and drops it. An empty text gives no lines, and a text that closes with a
// line end gives no empty line after it.
std::vector<std::string> split(const std::string& text, const std::string& end) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(end, start);
    if (at == std::string::npos) {
      // A last line without its end is kept but marked, so that an output that forgets the final
      // line end fails the comparison instead of passing unnoticed.
      if (start < text.size()) out.push_back(text.substr(start) + "<no line end>");
      return out;
    }
    out.push_back(text.substr(start, at - start));
    // Steps over the whole separator, which has two characters for the report file.
    start = at + end.size();
  }
}

// The pass of the worked example: nominal levels all 2 except factor 1 at 1, candidate levels
// all 1.
SettingsPass worked_pass() {
  // Sets only what write_pass_lines reads: the two texts and the two S/N values. The levels and
  // the kind keep their defaults, so these tests do not depend on predict_sn or settings_text.
  return {.NOMTEXT = "A1 B2 C2 D2 E2 F2 G2 H2 ",
          .NEWTEXT = "A1 B1 C1 D1 E1 F1 G1 H1 ",
          .SNNOM = 10.0f,
          .SNOPT = 14.0f};
}

// Six lines, so the first line of a type's own figures has index 6 in the console output.
std::vector<std::string> console_settings_lines() {
  return {"",
          " ",
          " NOMINAL = (A1 B2 C2 D2 E2 F2 G2 H2 )",
          " " + kOptText,
          " OPTINEW (NEW SETTINGS) = (A1 B1 C1 D1 E1 F1 G1 H1 )",
          ""};
}

// One line more than on the console, the stars, and a shorter label in front of the candidate.
std::vector<std::string> file_settings_lines() {
  return {"",
          kStars,
          " ",
          " NOMINAL = (A1 B2 C2 D2 E2 F2 G2 H2 )",
          " " + kOptText,
          "  (NEW SETTINGS) = (A1 B1 C1 D1 E1 F1 G1 H1 )",
          ""};
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// With the nominal levels each average used equals OVMEAN, so the sum stays 10. At level 1, factor
// 2 adds 13 - 10 = 3 and factor 3 adds 11 - 10 = 1, which makes 14.
TEST(PredictSn, WorkedExampleSumsEverySlot) {
  const RunState st = worked_example(SnType::kNominalTheBest);
  EXPECT_EQ(predict_sn(st.anova, levels_of({1, 2, 2, 2, 2, 2, 2, 2})), 10.0f);
  EXPECT_EQ(predict_sn(st.anova, levels_of({1, 1, 1, 1, 1, 1, 1, 1})), 14.0f);
}

TEST(PredictSn, LevelZeroAndNeutralSlotsAddNothing) {
  RunState st = worked_example(SnType::kNominalTheBest, 7);
  EXPECT_EQ(predict_sn(st.anova, levels_of({0, 0, 0, 0, 0, 0, 0, 0})), 10.0f);
  // Only factor 2 counts: its level 3 averages 7, and 10 + (7 - 10) = 7.
  EXPECT_EQ(predict_sn(st.anova, levels_of({0, 3, 0, 0, 0, 0, 0, 0})), 7.0f);
  // Level 3 of the two-level factor 1 is its unwritten average 0: it contributes -OVMEAN.
  EXPECT_EQ(predict_sn(st.anova, levels_of({3, 1, 1, 0, 0, 0, 0, 0})), 4.0f);
}

// Pins the order of the additions, which the worked example cannot show because its sums are exact
// in any order.
TEST(PredictSn, SumsInSlotOrderInSinglePrecision) {
  RunState st = worked_example(SnType::kNominalTheBest);
  // With a mean of 0 the terms are the table values themselves, so nothing but the order of the
  // additions is tested.
  st.anova.OVMEAN = 0.0f;
  for (auto& slot : st.anova.MFCT) slot = {0.0f, 0.0f, 0.0f, 0.0f};
  // Singles near 1e8 lie 8 apart, so 4 is exactly half a step. Added one at a time, both fours are
  // lost and -1e8 brings the sum to 0; added together first, they would leave 8.
  st.anova.MFCT[1][1] = 1e8f;
  st.anova.MFCT[2][1] = 4.0f;
  st.anova.MFCT[3][1] = 4.0f;
  st.anova.MFCT[4][1] = -1e8f;
  // Left to right, 1e8 + 4 is a tie that rounds back to 1e8, twice; summing the fours first
  // would keep them.
  EXPECT_EQ(predict_sn(st.anova, levels_of({1, 1, 1, 1, 0, 0, 0, 0})), 0.0f);
}

// The worked example's pass (10 and 14 dB) of each S/N type: the settings lines, then the lines
// of the type's quantities on the console and, a blank further right, in report file 7. The
// fourth type shows the settings lines only.
struct PassLinesCase {
  const char* name;
  SnType type;
  std::vector<std::string> console;
  std::vector<std::string> trace;
};

class WorkedPassLines : public testing::TestWithParam<PassLinesCase> {};

// One pass goes to both printers and each output is compared in full, line ends included: a bare
// line feed on the console, carriage return and line feed in the report file.
TEST_P(WorkedPassLines, OfEachType) {
  const PassLinesCase& c = GetParam();
  const RunState st = worked_example(c.type);
  Printer console(Printer::Kind::kConsole), trace(Printer::Kind::kReportFile);
  write_pass_lines(basis_of(st), worked_pass(), console, trace);
  EXPECT_EQ(split(console.take(), "\n"), joined(console_settings_lines(), c.console));
  EXPECT_EQ(split(trace.take(), "\r\n"), joined(file_settings_lines(), c.trace));
}

INSTANTIATE_TEST_SUITE_P(
    WritePassLines, WorkedPassLines,
    testing::Values(
        PassLinesCase{
            "NominalTheBest", SnType::kNominalTheBest,
            {"  DIAMETER   FRACTIONAL VARIATION FOR NOMINAL =   0.316228 stdev/u RATIO",
             "  DIAMETER   FRACTIONAL VARIATION FOR OPTIMUM =   0.199526 stdev/u RATIO",
             " IMPROVEMENT IN RATIO = OPTIMUM / NOMINAL =   1.5849 TIMES ",
             "",
             " MEAN FRACTIONAL VARIATION IN   DIAMETER   =  0.316228 stdev/u RATIO"},
            {"   DIAMETER   FRACTIONAL VARIATION FOR NOMINAL =   0.316228  stdev/u RATIO",
             "   DIAMETER   FRACTIONAL VARIATION FOR OPTIMUM =   0.199526  stdev/u RATIO",
             "  IMPROVEMENT IN RATIO = OPTIMUM / NOMINAL =   1.5849  TIMES ",
             " ",
             "  MEAN FRACTIONAL VARIATION IN   DIAMETER   =  0.316228  stdev/u RATIO"}},
        PassLinesCase{"SmallerTheBetter", SnType::kSmallerTheBetter,
                      {"  DIAMETER   FOR NOMINAL =     0.32 MM         ",
                       "  DIAMETER   FOR OPTINEW =     0.20 MM         ",
                       "",
                       " IMPROVEMENT = OPTINEW-NOMINAL =     0.12 MM         ",
                       "",
                       " MEAN   DIAMETER   =    0.32 MM         "},
                      {"   DIAMETER   FOR NOMINAL =     0.32  MM         ",
                       "   DIAMETER   FOR OPTINEW =     0.20  MM         ",
                       " ",
                       "  IMPROVEMENT = OPTINEW-NOMINAL =     0.12  MM         ",
                       " ",
                       "  MEAN   DIAMETER   =    0.32  MM         "}},
        PassLinesCase{"LargerTheBetter", SnType::kLargerTheBetter,
                      {"  DIAMETER   FOR NOMINAL =     3.16 MM         ",
                       "  DIAMETER   FOR OPTINEW =     5.01 MM         ",
                       "",
                       " IMPROVEMENT = OPTINEW-NOMINAL =     1.85 MM         ",
                       "",
                       " MEAN   DIAMETER   =    3.16 MM         "},
                      {"   DIAMETER   FOR NOMINAL =     3.16  MM         ",
                       "   DIAMETER   FOR OPTINEW =     5.01  MM         ",
                       " ",
                       "  IMPROVEMENT = OPTINEW-NOMINAL =     1.85  MM         ",
                       " ",
                       "  MEAN   DIAMETER   UNIFORMITY =    3.16  MM         "}},
        PassLinesCase{"FourthTypeSettingsLinesOnly", SnType::kFourth, {}, {}}),
    [](const testing::TestParamInfo<PassLinesCase>& info) { return std::string(info.param.name); });

// A response name of a UTF-8 data file takes a column a character: the lines stay whole on
// the console (the first would be 81 bytes, the last 91).
TEST(WritePassLines, AUtf8ResponseNameTakesAColumnACharacter) {
  RunState st = worked_example(SnType::kNominalTheBest);
  const std::string name =
      " \xCE\x94\xCE\x99\xCE\x91\xCE\x9C\xCE\x95\xCE\xA4\xCE\xA1\xCE\x9F\xCE\xA3  ";
  st.response.YNAME = name;  // Greek "DIAMETER", 12 characters in 21 bytes
  // Selects the encoding in which the name is written. The flag belongs to the data file's texts,
  // so it goes with the name set above.
  st.response.utf8 = true;
  Printer console(Printer::Kind::kConsole), trace(Printer::Kind::kReportFile);
  write_pass_lines(basis_of(st), worked_pass(), console, trace);
  const std::vector<std::string> lines = split(console.take(), "\n");
  // Six settings lines and five of the nominal-the-best type. A line broken in two because its
  // bytes were counted would raise this number.
  ASSERT_EQ(lines.size(), 11u);
  // The first of the type's lines and, at index 10, the mean line: the two longest, and so the
  // first to be broken.
  EXPECT_EQ(lines[6], name + " FRACTIONAL VARIATION FOR NOMINAL =   0.316228 stdev/u RATIO");
  EXPECT_EQ(lines[10], " MEAN FRACTIONAL VARIATION IN " + name + " =  0.316228 stdev/u RATIO");
}

// The line is left out when YMIN <= YIDEAL < YMAX. The cases at 1 and 5 pin the two ends, of which
// only the lower belongs to the range.
TEST(WritePassLines, SmallerTheBetterImprovementOnlyWithTheIdealOutsideTheObservations) {
  struct Case {
    float YIDEAL, YMIN, YMAX;
    bool shown;
  };
  for (const Case& c : {Case{0.0f, 1.0f, 5.0f, true},     // below every observation
                        Case{5.0f, 1.0f, 5.0f, true},     // at the largest
                        Case{6.0f, 1.0f, 5.0f, true},     // above every observation
                        Case{1.0f, 1.0f, 5.0f, false},    // at the smallest
                        Case{3.0f, 1.0f, 5.0f, false}}) {  // inside the range
    RunState st = worked_example(SnType::kSmallerTheBetter);
    st.obs.YIDEAL = c.YIDEAL;
    st.obs.YMIN = c.YMIN;
    st.obs.YMAX = c.YMAX;
    Printer console(Printer::Kind::kConsole), trace(Printer::Kind::kReportFile);
    write_pass_lines(basis_of(st), worked_pass(), console, trace);
    // The head is searched for with one leading blank. The file form has two, so the same search
    // finds it in both outputs.
    const bool on_console = console.take().find(" IMPROVEMENT = ") != std::string::npos;
    const bool in_file = trace.take().find(" IMPROVEMENT = ") != std::string::npos;
    EXPECT_EQ(on_console, c.shown) << "YIDEAL " << c.YIDEAL;
    EXPECT_EQ(in_file, c.shown) << "YIDEAL " << c.YIDEAL;
  }
}

// With an ideal other than 0 the distance is no longer the deviation itself, so this case shows
// that YIDEAL is subtracted and the sign dropped.
TEST(WritePassLines, SmallerTheBetterDeviationsFromANonZeroIdeal) {
  RunState st = worked_example(SnType::kSmallerTheBetter);
  st.obs.YIDEAL = 2.0f;  // |2 - 0.316228| = 1.683772, |2 - 0.199526| = 1.800474
  // Raised from 1 so that the ideal of 2 lies below the observations; inside the range there would
  // be no improvement line to check.
  st.obs.YMIN = 3.0f;
  Printer console(Printer::Kind::kConsole), trace(Printer::Kind::kReportFile);
  write_pass_lines(basis_of(st), worked_pass(), console, trace);
  std::vector<std::string> out = split(console.take(), "\n");
  // Six settings lines and six of the type: two figures, a gap, the improvement, a gap and the
  // mean.
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[6], "  DIAMETER   FOR NOMINAL =     1.68 MM         ");
  EXPECT_EQ(out[7], "  DIAMETER   FOR OPTINEW =     1.80 MM         ");
  // The new settings lie farther from the ideal value: 1.683772 - 1.800474 is a loss.
  EXPECT_EQ(out[9], " IMPROVEMENT = OPTINEW-NOMINAL =    -0.12 MM         ");
  // The mean goes through the same distance: OVMEAN is 10 dB like the nominal setting, so |2 -
  // 0.316228| shows as 1.68 again.
  EXPECT_EQ(out[11], " MEAN   DIAMETER   =    1.68 MM         ");
}

// dN - dO: the worked example's 0.32 to 0.20 gains 0.12; the way back loses as much.
TEST(WritePassLines, SmallerTheBetterImprovementKeepsItsSign) {
  RunState st = worked_example(SnType::kSmallerTheBetter);
  SettingsPass pass = worked_pass();
  // Only the S/N values change places, so the settings lines still name the old levels. That does
  // no harm here, as only the figures are checked.
  std::swap(pass.SNNOM, pass.SNOPT);
  Printer console(Printer::Kind::kConsole), trace(Printer::Kind::kReportFile);
  write_pass_lines(basis_of(st), pass, console, trace);
  const std::vector<std::string> out = split(console.take(), "\n");
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[6], "  DIAMETER   FOR NOMINAL =     0.20 MM         ");
  EXPECT_EQ(out[7], "  DIAMETER   FOR OPTINEW =     0.32 MM         ");
  EXPECT_EQ(out[9], " IMPROVEMENT = OPTINEW-NOMINAL =    -0.12 MM         ");
  // The file form is checked down to its line end, with its extra blank in front and before the
  // unit.
  EXPECT_NE(trace.take().find("  IMPROVEMENT = OPTINEW-NOMINAL =    -0.12  MM         \r\n"),
            std::string::npos);
}

// The candidate now stands at 10 dB and the nominal setting at 14: 3.16 - 5.01 = -1.85. A response
// that shrinks is a loss for this type.
TEST(WritePassLines, LargerTheBetterImprovementKeepsItsSign) {
  RunState st = worked_example(SnType::kLargerTheBetter);
  SettingsPass pass = worked_pass();
  std::swap(pass.SNNOM, pass.SNOPT);
  Printer console(Printer::Kind::kConsole), trace(Printer::Kind::kReportFile);
  write_pass_lines(basis_of(st), pass, console, trace);
  EXPECT_NE(console.take().find(" IMPROVEMENT = OPTINEW-NOMINAL =    -1.85 MM         \n"),
            std::string::npos);
}

TEST(SettingsText, LetterLastDigitAndBlankPerFactor) {
  const FactorSet factors = lettered_factors(8);
  EXPECT_EQ(settings_text(factors, levels_of({1, 2, 2, 1, 3, 1, 2, 2})),
            "A1 B2 C2 D1 E3 F1 G2 H2 ");
  // Eight levels are given for seven factors. The text stops at NF, so the 2 of the last slot does
  // not appear, while level 0 is written like any other.
  EXPECT_EQ(settings_text(lettered_factors(7), levels_of({0, 3, 0, 0, 0, 0, 1, 2})),
            "A0 B3 C0 D0 E0 F0 G1 ");
}

// Each build is tried with its full and its reduced number of factors. The endings are fixed texts
// of the build and are not counted from NF: with five factors the 6-factor build still lists six
// zeros.
TEST(SettingsPrompt, BothBuildsAndBothNumbersOfFactors) {
  struct Case {
    const BuildConfig* config;
    int nf;
    SettingsPrompt which;
    const char* expected;
  };
  const BuildConfig* b8 = &config_8factor();
  const BuildConfig* b6 = &config_6factor();
  const Case cases[] = {
      {b8, 8, SettingsPrompt::kNominal,
       " NOMA?, NOMB?, NOMC?, NOMD?, NOME?, NOMF?, NOMG?, NOMH?; "},
      {b8, 8, SettingsPrompt::kOptimum,
       " OPTA?, OPTB?, OPTC?, OPTD?, OPTE?, OPTF?, OPTG?, OPTH? else 0,0,0,0,0,0,0,0"},
      {b8, 8, SettingsPrompt::kNew,
       " NEWA?, NEWB?, NEWC?, NEWD?, NEWE?, NEWF?, NEWG?, NEWH? else 0,0,0,0,0,0,0,0"},
      {b8, 7, SettingsPrompt::kNominal, " NOMA?, NOMB?, NOMC?, NOMD?, NOME?, NOMF?, NOMG?; "},
      {b8, 7, SettingsPrompt::kOptimum,
       " OPTA?, OPTB?, OPTC?, OPTD?, OPTE?, OPTF?, OPTG? else 0,0,0,0,0,0,0"},
      {b8, 7, SettingsPrompt::kNew,
       " NEWA?, NEWB?, NEWC?, NEWD?, NEWE?, NEWF?, NEWG? else 0,0,0,0,0,0,0"},
      {b6, 6, SettingsPrompt::kNominal, " NOMA?, NOMB?, NOMC?, NOMD?, NOME?, NOMF? "},
      {b6, 6, SettingsPrompt::kOptimum,
       " OPTA?, OPTB?, OPTC?, OPTD?, OPTE?, OPTF? else 0,0,0,0,0,0"},
      {b6, 6, SettingsPrompt::kNew, " NEWA?, NEWB?, NEWC?, NEWD?, NEWE?, NEWF? else 0,0,0,0,0,0"},
      {b6, 5, SettingsPrompt::kNominal, " NOMA?, NOMB?, NOMC?, NOMD?, NOME? "},
      {b6, 5, SettingsPrompt::kOptimum, " OPTA?, OPTB?, OPTC?, OPTD?, OPTE? else 0,0,0,0,0,0"},
      {b6, 5, SettingsPrompt::kNew, " NEWA?, NEWB?, NEWC?, NEWD?, NEWE? else 0,0,0,0,0,0"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> prompt = settings_prompt(*c.config, lettered_factors(c.nf), c.which);
    ASSERT_TRUE(prompt) << c.expected;
    EXPECT_EQ(*prompt, c.expected);
  }
  // The numbers of factors that belong to the other build have no prompt at all, neither a
  // shortened nor a lengthened one.
  for (int nf : {5, 6}) {
    EXPECT_FALSE(settings_prompt(*b8, lettered_factors(nf), SettingsPrompt::kNominal));
    EXPECT_FALSE(settings_prompt(*b8, lettered_factors(nf), SettingsPrompt::kOptimum));
  }
  for (int nf : {7, 8}) EXPECT_FALSE(settings_prompt(*b6, lettered_factors(nf), SettingsPrompt::kNew));
}

// A console reading a scripted input and writing to a file, both non-interactive.
class ScriptedConsole {
 public:
  // Puts the whole input into a temporary file before the console exists, so a test types its
  // entries up front and can never wait for a keyboard.
  explicit ScriptedConsole(const std::string& input) {
    // mkstemp writes the name it chose over the X characters, so these have to be arrays that can
    // be changed and not pointers to literals.
    char in_name[] = "/tmp/settings-test-in-XXXXXX";
    char out_name[] = "/tmp/settings-test-out-XXXXXX";
    in_fd_ = mkstemp(in_name);
    out_fd_ = mkstemp(out_name);
    // The names go at once while the descriptors keep the files alive, so nothing is left in /tmp
    // even when a test aborts.
    unlink(in_name);
    unlink(out_name);
    // A short or failed write would leave a script with entries missing and a misleading
    // transcript, so the run stops instead.
    if (::write(in_fd_, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
      std::abort();
    // Writing left the position at the end of the file; without the way back the console would
    // find no input.
    lseek(in_fd_, 0, SEEK_SET);
    console_ = std::make_unique<Console>(in_fd_, out_fd_);
  }
  ~ScriptedConsole() {
    // The console goes first, while the descriptors it was given are still open.
    console_.reset();
    close(in_fd_);
    close(out_fd_);
  }
  Console& console() { return *console_; }
  // Flushes before reading, since lines still held by the console would be missing from the file.
  // Reading moves the position the console writes at, but stops at the end of the file, so later
  // output would still be appended.
  std::vector<std::string> transcript() {
    console_->flush();
    std::string text;
    char buffer[4096];
    lseek(out_fd_, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(out_fd_, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return split(text, "\n");
  }

 private:
  int in_fd_ = -1;
  int out_fd_ = -1;
  // Held by pointer because the console can only be built once the constructor has opened and
  // filled the files.
  std::unique_ptr<Console> console_;
};

// The questions of the dialogue with eight factors.
const std::vector<std::string> kNominalQuestion8 = {
    " GIVE  NOMINAL  SETTINGS", " NOMA?, NOMB?, NOMC?, NOMD?, NOME?, NOMF?, NOMG?, NOMH?; "};
const std::vector<std::string> kOptimumQuestion8 = {
    " GIVE THE OPTIMUM SETTINGS",
    " OPTA?, OPTB?, OPTC?, OPTD?, OPTE?, OPTF?, OPTG?, OPTH? else 0,0,0,0,0,0,0,0"};

// The dialogue of the robust8 build on the entries typed: the transcript of the console and,
// where given, the lines of report file 7.
struct DialogueCase {
  const char* name;
  SnType type;
  int nf;
  // One entry a line, in the order of the questions, with an entry that is refused followed by its
  // replacement.
  const char* typed;
  std::vector<std::string> transcript;
  // Left empty where the case is about the questions only; an empty list is different and demands
  // that nothing was written to the report file.
  std::optional<std::vector<std::string>> trace;
};

class SettingsDialogueTranscript : public testing::TestWithParam<DialogueCase> {};

TEST_P(SettingsDialogueTranscript, AsTyped) {
  const DialogueCase& c = GetParam();
  const RunState st = worked_example(c.type, c.nf);
  ScriptedConsole sc(c.typed);
  Printer trace(Printer::Kind::kReportFile);
  // The build is fixed, so nf has to be 7 or 8 for the questions to appear.
  compare_settings(config_8factor(), st, sc.console(), trace);
  EXPECT_EQ(sc.transcript(), c.transcript);
  if (c.trace) {
    EXPECT_EQ(split(trace.take(), "\r\n"), *c.trace);
  }
}

// In the transcript each entry follows "? ", and a refused one is followed by an empty line, "Redo
// from start" and the next entry, without the prompt line. Several cases use the fourth type
// because it adds no figures to the settings lines. The cases with zeros differ in where they
// stand: 0,0 at the front ends the dialogue even with levels behind it, while 0,1 is a candidate
// and is written as A0 B1. The last case goes past both bounds, with 4 and with -1.
INSTANTIATE_TEST_SUITE_P(
    SettingsDialogue, SettingsDialogueTranscript,
    testing::Values(
        // Zeros for the first two factors end the comparison at once, whatever follows them.
        DialogueCase{"ZerosForTheFirstTwoFactorsEndAtOnce", SnType::kNominalTheBest, 8,
                     "1,2,2,2,2,2,2,2\n0,0,0,0,0,0,0,0\n",
                     joined(joined(kNominalQuestion8, {"? 1,2,2,2,2,2,2,2"}),
                            joined(kOptimumQuestion8, {"? 0,0,0,0,0,0,0,0"})),
                     std::vector<std::string>{}},
        DialogueCase{"ZerosForTheFirstTwoFactorsAndLevelsAfterThem", SnType::kNominalTheBest, 8,
                     "1,2,2,2,2,2,2,2\n0,0,1,2,3,1,2,3\n",
                     joined(joined(kNominalQuestion8, {"? 1,2,2,2,2,2,2,2"}),
                            joined(kOptimumQuestion8, {"? 0,0,1,2,3,1,2,3"})),
                     std::vector<std::string>{}},
        DialogueCase{
            "ZeroForTheFirstFactorAloneDoesNotEnd", SnType::kFourth, 8,
            "1,2,2,2,2,2,2,2\n0,1,1,1,1,1,1,1\n0,0,0,0,0,0,0,0\n",
            joined(joined(kNominalQuestion8, {"? 1,2,2,2,2,2,2,2"}),
                   joined(kOptimumQuestion8,
                          {"? 0,1,1,1,1,1,1,1", "", " ", " NOMINAL = (A1 B2 C2 D2 E2 F2 G2 H2 )",
                           " " + kOptText, " OPTINEW (NEW SETTINGS) = (A0 B1 C1 D1 E1 F1 G1 H1 )",
                           "", std::string(53, '-'), "", " GIVE THE NEW SETTINGS",
                           " NEWA?, NEWB?, NEWC?, NEWD?, NEWE?, NEWF?, NEWG?, NEWH? else "
                           "0,0,0,0,0,0,0,0",
                           "? 0,0,0,0,0,0,0,0"})),
            std::vector<std::string>{"", kStars, " ", " NOMINAL = (A1 B2 C2 D2 E2 F2 G2 H2 )",
                                     " " + kOptText,
                                     "  (NEW SETTINGS) = (A0 B1 C1 D1 E1 F1 G1 H1 )", ""}},
        // 3 for the two-level factor 1 would read the unwritten third level average, 0 in
        // the table, and predict nonsense: a level the factor does not have is asked again.
        DialogueCase{"ALevelTheFactorDoesNotHaveIsAskedAgain", SnType::kFourth, 8,
                     "3,2,2,2,2,2,2,2\n2,2,2,2,2,2,2,2\n0,0,0,0,0,0,0,0\n",
                     joined(joined(kNominalQuestion8, {"? 3,2,2,2,2,2,2,2", "", "Redo from start",
                                                       "? 2,2,2,2,2,2,2,2"}),
                            joined(kOptimumQuestion8, {"? 0,0,0,0,0,0,0,0"})),
                     std::nullopt},
        DialogueCase{"LevelsOutsideZeroToThreeAreAskedAgain", SnType::kFourth, 7,
                     "1,2,2,2,2,2,4\n1,2,2,2,2,2,-1\n1,2,2,2,2,2,2\n0,0,0,0,0,0,0\n",
                     {" GIVE  NOMINAL  SETTINGS",
                      " NOMA?, NOMB?, NOMC?, NOMD?, NOME?, NOMF?, NOMG?; ", "? 1,2,2,2,2,2,4", "",
                      "Redo from start", "? 1,2,2,2,2,2,-1", "", "Redo from start",
                      "? 1,2,2,2,2,2,2", " GIVE THE OPTIMUM SETTINGS",
                      " OPTA?, OPTB?, OPTC?, OPTD?, OPTE?, OPTF?, OPTG? else 0,0,0,0,0,0,0",
                      "? 0,0,0,0,0,0,0"},
                     std::nullopt}),
    [](const testing::TestParamInfo<DialogueCase>& info) { return std::string(info.param.name); });



// Checks that the smaller build asks for six levels, writes six and predicts from them.
TEST(SettingsDialogue, SixFactorBuildAsksSixLevels) {
  RunState st = worked_example(SnType::kNominalTheBest, 6);
  st.optimum.OPTTEXT = "     OPTIMUM  LEVELS  --->   A 1 B 1 C 1 D 1 E 1 F 1 ";
  ScriptedConsole sc("1,2,2,2,2,2\n1,1,1,1,1,1\n0,0,0,0,0,0\n");
  Printer trace(Printer::Kind::kReportFile);
  compare_settings(config_6factor(), st, sc.console(), trace);
  std::vector<std::string> out = sc.transcript();
  ASSERT_GE(out.size(), 12u);
  // The transcript runs heading, question and entry for the nominal levels (0 to 2), the same for
  // the optimum (3 to 5), then the six settings lines (6 to 11) and the figures from 12 on.
  EXPECT_EQ(out[1], " NOMA?, NOMB?, NOMC?, NOMD?, NOME?, NOMF? ");
  EXPECT_EQ(out[4], " OPTA?, OPTB?, OPTC?, OPTD?, OPTE?, OPTF? else 0,0,0,0,0,0");
  EXPECT_EQ(out[8], " NOMINAL = (A1 B2 C2 D2 E2 F2 )");
  EXPECT_EQ(out[10], " OPTINEW (NEW SETTINGS) = (A1 B1 C1 D1 E1 F1 )");
  // Slots 7 and 8 stay at level 0; the six slots give the worked example's 10 and 14 dB.
  EXPECT_EQ(out[12], "  DIAMETER   FRACTIONAL VARIATION FOR NOMINAL =   0.316228 stdev/u RATIO");
  EXPECT_EQ(out[13], "  DIAMETER   FRACTIONAL VARIATION FOR OPTIMUM =   0.199526 stdev/u RATIO");
}

// Crosses each build with the other's numbers of factors. The dialogue still writes its two
// headings, then takes the unasked optimum levels as zeros and ends.
TEST(SettingsDialogue, NoPromptForTheNumbersOfFactorsTheBuildDoesNotReport) {
  struct Case {
    const BuildConfig* config;
    int nf;
  };
  for (const Case& c : {Case{&config_8factor(), 5}, Case{&config_8factor(), 6},
                        Case{&config_6factor(), 7}, Case{&config_6factor(), 8}}) {
    const RunState st = worked_example(SnType::kNominalTheBest, c.nf);
    // An attempt to read would meet the end of the input, which is fatal, and so would fail the
    // test.
    ScriptedConsole sc("");  // nothing may be read
    Printer trace(Printer::Kind::kReportFile);
    compare_settings(*c.config, st, sc.console(), trace);
    EXPECT_EQ(sc.transcript(), (std::vector<std::string>{" GIVE  NOMINAL  SETTINGS",
                                                         " GIVE THE OPTIMUM SETTINGS"}))
        << c.nf;
    // No pass came about, so not even the settings lines may reach the report file.
    EXPECT_EQ(trace.take(), "");
  }
}

// The script stops after the nominal levels, so the optimum question finds no entry. The end of
// the input does not count as an entry of zeros: it leaves the dialogue as a FatalError and not as
// a finished comparison.
TEST(SettingsDialogue, EndOfTheConsoleInputIsFatal) {
  const RunState st = worked_example(SnType::kNominalTheBest);
  ScriptedConsole sc("1,2,2,2,2,2,2,2\n");
  Printer trace(Printer::Kind::kReportFile);
  EXPECT_THROW(compare_settings(config_8factor(), st, sc.console(), trace), FatalError);
}

}  // namespace
}  // namespace robust
