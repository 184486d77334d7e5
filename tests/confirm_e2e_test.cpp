// The confirmation run end to end (--confirm FILE). The example study with its confirmation
// file examples/KADO8.CNF: the console lines, exact and in their place after the settings
// comparison, the member `confirmation` of BASE.json, the page's section checked against it by
// tests/page_check.py, and the nine reports as a run without --confirm writes them; a
// confirmation outside its interval; every refusal with exit status 2, its one line and no
// file written; the dialogue answered on standard input; a build that asks no settings.
//
// The figures are worked out by hand from the example's data as results_e2e_test.cpp works
// out its predictions (the S/N model: the cell of A and B and factors C to H, n_eff 1, the
// replicate variance 0.120142 of the jackknife on 54 degrees of freedom; the mean model: the
// cell and C to G, n_eff 72 / 16 = 4.5, H's mean square 0.0008385 on 2 degrees of freedom;
// F0.95(1, 54) = 2.0049^2 and F0.95(1, 2) = 4.3027^2 from the printed tables):
//   at 1,3,1,2,3,3,3,3 the S/N ratio 24.8400 dB, for three experiments
//     +- sqrt(4.0196 * 0.120142 * (1 + 1/3)) = 0.8024: 24.0376 to 25.6424;
//   the mean -0.059208 mm, +- sqrt(18.5132 * 0.0008385 * (1/4.5 + 1/12)) = 0.0689;
//   at the nominal 1,2,2,2,2,2,2,2 the S/N ratio 14.7527 dB and the mean 0.196417 mm, for two
//     experiments +- 0.8511 and +- 0.0734.
// The confirmation experiments, -10 log10 of the mean square of their observations:
//   KADO8.CNF  0.055 0.061 0.052 0.058: 24.9438 dB, mean 0.0565; 0.066 0.059 0.064 0.057:
//              24.2073, 0.0615; 0.050 0.059 0.056 0.063: 24.8525, 0.0570; average 24.6679,
//              0.058333; within; the gain over the nominal 24.6679 - 14.7527 = 9.92 dB,
//              predicted 24.8400 - 14.7527 = 10.09 dB;
//   OUT.CNF    0.05 0.31 0.08 0.28 and 0.06 0.30 0.09 0.27 at the nominal setting: 13.3866
//              and 13.6002 dB, both means 0.18; outside for the S/N ratio, within for the
//              mean.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/python_readback.h"

namespace robust::e2e {
namespace {

const std::vector<std::string> kOptions = {"--batch", "--json", "--html", "--nominal",
                                           "1,2,2,2,2,2,2,2"};
const std::vector<std::string> kExamples = {"KADO8.PAR", "KADO8.DAT", "KADO8.CNF"};

RunResult confirmed_run(const std::string& file,
                        const std::map<std::string, std::string>& files = {}) {
  std::vector<std::string> args = kOptions;
  args.insert(args.end(), {"--confirm", file, "KADO8.PAR", "KADO8.DAT"});
  return run({.program = robust8(), .args = args, .files = files, .example_files = kExamples});
}

// After the last entry of the settings comparison, before the closing list.
const std::string kLastEntry = "? 0,0,0,0,0,0,0,0\n";
const std::string kClosingList = " \n YOUR OUTPUT FILES ARE :- \n";

const std::string kExampleLines =
    "\n"
    " CONFIRMATION EXPERIMENTS OF KADO8.CNF AT A1 B3 C1 D2 E3 F3 G3 H3\n"
    "    EXPERIMENT    S/N RATIO, dB            MEAN, MM\n"
    "             1            24.94              0.0565\n"
    "             2            24.21              0.0615\n"
    "             3            24.85              0.0570\n"
    "       AVERAGE            24.67              0.0583\n"
    " \n"
    "                      MEASURED   PREDICTED   95 % INTERVAL FOR 3 EXPERIMENTS\n"
    " S/N RATIO, dB           24.67       24.84   24.04 TO 25.64\n"
    " MEAN, MM               0.0583     -0.0592   -0.1281 TO 0.0097\n"
    " \n"
    " S/N RATIO: WITHIN ITS INTERVAL\n"
    "  the additive model holds at this setting\n"
    " MEAN: NOT JUDGED: PREDICTED BELOW 0, WHERE NO OBSERVATION OF THE STUDY IS\n"
    " \n"
    " NOMINAL SETTING A1 B2 C2 D2 E2 F2 G2 H2: PREDICTED S/N RATIO 14.75 dB\n"
    " GAIN OVER IT: MEASURED 9.92 dB, PREDICTED 10.09 dB\n";

void expect_lines_in_place(const RunResult& r, const std::string& block) {
  EXPECT_NE(r.transcript.find(kLastEntry + block + kClosingList), std::string::npos)
      << r.transcript;
  for (const std::string& line : lines(block)) EXPECT_LE(line.size(), 79u) << line;
}

TEST(ConfirmE2e, TheExampleConfirmsItsOptimum) {
  const RunResult r = confirmed_run("KADO8.CNF");
  ASSERT_EQ(r.exit_status, 0) << r.transcript << r.standard_error;
  EXPECT_EQ(r.standard_error, "");
  expect_lines_in_place(r, kExampleLines);

  // the nine reports as a run without --confirm writes them
  std::vector<std::string> args = kOptions;
  args.insert(args.end(), {"KADO8.PAR", "KADO8.DAT"});
  const RunResult plain = run({.program = robust8(), .args = args, .example_files = kExamples});
  ASSERT_EQ(plain.exit_status, 0);
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "KADO8" + std::to_string(n) + ".OUT";
    EXPECT_EQ(mask_clock(r.files.at(name)), mask_clock(plain.files.at(name))) << name;
  }
  EXPECT_EQ(plain.transcript.find("CONFIRMATION"), std::string::npos);

  if (!have_python()) GTEST_SKIP() << "python3 is missing: BASE.json is not read back";
  EXPECT_EQ(page_problems(r, "KADO8"), "");
  const std::optional<Flat> doc = read_back(r, "KADO8.json");
  ASSERT_TRUE(doc);
  const std::string c = "confirmation";
  EXPECT_EQ(doc->size(c), 11u);
  EXPECT_EQ(doc->size(c + ".levels"), 8u);
  const int levels[] = {1, 3, 1, 2, 3, 3, 3, 3};
  for (int f = 0; f < 8; ++f)
    EXPECT_EQ(doc->integer(c + ".levels." + std::string(1, static_cast<char>('A' + f))), levels[f]);
  ASSERT_EQ(doc->size(c + ".experiments"), 3u);
  EXPECT_EQ(doc->raw(c + ".experiments[1].observations[2]"), "0.064");
  EXPECT_EQ(doc->size(c + ".experiments[1].observations"), 4u);
  const double sn[] = {24.9438, 24.2073, 24.8525};
  const double mean[] = {0.0565, 0.0615, 0.0570};
  for (int i = 0; i < 3; ++i) {
    const std::string e = c + ".experiments[" + std::to_string(i) + "]";
    EXPECT_NEAR(doc->num(e + ".sn"), sn[i], 1e-4) << e;
    EXPECT_NEAR(doc->num(e + ".mean"), mean[i], 1e-7) << e;
  }
  EXPECT_NEAR(doc->num(c + ".sn"), 24.6679, 1e-4);
  EXPECT_NEAR(doc->num(c + ".sn_predicted"), 24.8400, 1e-4);
  EXPECT_NEAR(doc->num(c + ".sn_interval[0]"), 24.0376, 2e-4);
  EXPECT_NEAR(doc->num(c + ".sn_interval[1]"), 25.6424, 2e-4);
  EXPECT_TRUE(doc->boolean(c + ".sn_within"));
  EXPECT_NEAR(doc->num(c + ".mean"), 0.058333, 1e-6);
  EXPECT_NEAR(doc->num(c + ".mean_predicted"), -0.059208, 1e-6);
  EXPECT_NEAR(doc->num(c + ".mean_interval[0]"), -0.128080, 1e-5);
  EXPECT_NEAR(doc->num(c + ".mean_interval[1]"), 0.009663, 1e-5);
  EXPECT_TRUE(doc->is_null(c + ".mean_within"));  // predicted below 0: not judged
  EXPECT_EQ(doc->text(c + ".verdict"), "within");
}

TEST(ConfirmE2e, AConfirmationOutsideItsInterval) {
  const RunResult r = confirmed_run(
      "OUT.CNF", {{"OUT.CNF", "1,2,2,2,2,2,2,2\r\n0.05 0.31 0.08 0.28\r\n0.06,0.30,0.09,0.27\r\n"}});
  ASSERT_EQ(r.exit_status, 0) << r.transcript << r.standard_error;
  expect_lines_in_place(
      r,
      "\n"
      " CONFIRMATION EXPERIMENTS OF OUT.CNF AT A1 B2 C2 D2 E2 F2 G2 H2\n"
      "    EXPERIMENT    S/N RATIO, dB            MEAN, MM\n"
      "             1            13.39              0.1800\n"
      "             2            13.60              0.1800\n"
      "       AVERAGE            13.49              0.1800\n"
      " \n"
      "                      MEASURED   PREDICTED   95 % INTERVAL FOR 2 EXPERIMENTS\n"
      " S/N RATIO, dB           13.49       14.75   13.90 TO 15.60\n"
      " MEAN, MM               0.1800      0.1964   0.1230 TO 0.2698\n"
      " \n"
      " S/N RATIO: OUTSIDE ITS INTERVAL\n"
      "  an interaction or an uncontrolled cause acts at this setting:\n"
      "  look before adopting it\n"
      " MEAN: WITHIN ITS INTERVAL\n"
      "  the additive model holds at this setting\n"
      " \n"
      " NOMINAL SETTING A1 B2 C2 D2 E2 F2 G2 H2: PREDICTED S/N RATIO 14.75 dB\n"
      " GAIN OVER IT: MEASURED -1.26 dB, PREDICTED 0.00 dB\n");
  if (!have_python()) GTEST_SKIP() << "python3 is missing: BASE.json is not read back";
  EXPECT_EQ(page_problems(r, "KADO8"), "");
  const std::optional<Flat> doc = read_back(r, "KADO8.json");
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->boolean("confirmation.sn_within"));
  EXPECT_TRUE(doc->boolean("confirmation.mean_within"));
  EXPECT_NEAR(doc->num("confirmation.mean_predicted"), 0.196417, 1e-6);
  EXPECT_EQ(doc->text("confirmation.verdict"), "outside");
}

struct RefusalCase {
  const char* name;
  std::string file;  // the content of C.CNF; none when empty
  std::string why;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ConfirmRefusal : public testing::TestWithParam<RefusalCase> {};

// Refused before anything is written: one line on standard error, exit status 2, no report,
// no results file, no page, no temporary file; the console stops after the S/N type.
TEST_P(ConfirmRefusal, ExitsWithStatusTwoAndWritesNothing) {
  const RefusalCase& c = GetParam();
  std::map<std::string, std::string> files;
  if (!c.file.empty()) files["C.CNF"] = c.file;
  const RunResult r = confirmed_run("C.CNF", files);
  EXPECT_EQ(r.exit_status, 2) << r.transcript;
  EXPECT_EQ(r.standard_error, "robust8: option '--confirm' refuses 'C.CNF': " + c.why + "\n");
  EXPECT_EQ(r.files.size(), kExamples.size() + files.size());
  EXPECT_TRUE(r.transcript.ends_with("? \n")) << r.transcript;  // the S/N type's entry
  EXPECT_EQ(r.transcript.find("TAGUCHI METHOD"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfirmRefusal,
    testing::Values(
        RefusalCase{"NotThere", "", "FILE NOT FOUND"},
        RefusalCase{"SevenLevels", "1,3,1,2,3,3,3\r\n1 2 3 4\r\n",
                    "LINE 1 OF THE CONFIRMATION FILE HOLDS THE SETTING \"1,3,1,2,3,3,3\": THE "
                    "PARAMETER FILE HAS 8 FACTORS: GIVE 8 LEVELS"},
        RefusalCase{"ThreeOfFour", "1,3,1,2,3,3,3,3\r\n0.1 0.2 0.3\r\n0.1 0.2 0.3 0.4\r\n",
                    "LINE 2 OF THE CONFIRMATION FILE HOLDS ONLY 3 OF THE 4 OBSERVATIONS OF "
                    "EXPERIMENT 1"},
        RefusalCase{"Semicolons", "1,3,1,2,3,3,3,3\r\n0,1;0,2;0,3;0,4\r\n",
                    "LINE 2 OF THE CONFIRMATION FILE SEPARATES ITS VALUES BY SEMICOLONS: "
                    "SEPARATE THEM BY BLANKS OR COMMAS AND WRITE 415.5, NOT 415,5"},
        RefusalCase{"NotANumber", "1,3,1,2,3,3,3,3\r\n0.1 0.2 O.3 0.4\r\n",
                    "LINE 2 OF THE CONFIRMATION FILE: OBSERVATION 3 OF EXPERIMENT 1 IS NOT A "
                    "NUMBER: \"O.3\""},
        RefusalCase{"BrokenUtf16", std::string("\xFF\xFE" "1\0", 4) + ",",
                    "THE FILE C.CNF IS NOT VALID UTF-16: SAVE IT AS UTF-8"},
        // smaller-the-better measures from the ideal value 0 of the data file
        RefusalCase{"SnRatioUndefined", "1,3,1,2,3,3,3,3\r\n0.1 0.2 0.3 0.4\r\n0 0 0 0\r\n",
                    "LINE 3 OF THE CONFIRMATION FILE: THE S/N RATIO OF EXPERIMENT 2 CANNOT BE "
                    "COMPUTED: ALL ITS OBSERVATIONS EQUAL THE IDEAL VALUE"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Without --batch, the questions answered on standard input: the same lines at the same
// place.
TEST(ConfirmE2e, TheDialogueOnStandardInput) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--confirm", "KADO8.CNF"},
                           .input = script({"0", "", "", "", "", "1,2,2,2,2,2,2,2",
                                            "1,3,1,2,3,3,3,3", "0,0,0,0,0,0,0,0"}),
                           .example_files = kExamples});
  ASSERT_EQ(r.exit_status, 0) << r.transcript << r.standard_error;
  expect_lines_in_place(r, kExampleLines);
}

// robust6 asks for no settings with eight factors: the confirmation without a gain.
TEST(ConfirmE2e, ABuildThatAsksNoSettings) {
  const RunResult r =
      run({.program = robust6(),
           .args = {"--batch", "--confirm", "KADO8.CNF", "KADO8.PAR", "KADO8.DAT"},
           .example_files = kExamples});
  ASSERT_EQ(r.exit_status, 0) << r.transcript << r.standard_error;
  EXPECT_NE(r.transcript.find(" MEAN: NOT JUDGED: PREDICTED BELOW 0, WHERE NO OBSERVATION OF "
                              "THE STUDY IS\n \n GAIN: NOT MEASURED, NO NOMINAL SETTINGS WERE "
                              "ENTERED\n" + kClosingList),
            std::string::npos)
      << r.transcript;
}

// The confirmation sheet reads the study's data quietly: a slip in them ends the run with the
// console line that names it and the error report, and no sheet.
TEST(ConfirmE2e, TheSheetFromDataThatBreakAFileRule) {
  std::string data = read_file(source_dir() + "/examples/KADO8.DAT");
  data.replace(data.find("0.349"), 5, "0.3A9");
  const RunResult r = run({.program = robust8(),
                           .args = {"--plan", "--html", "--batch", "--confirm-sheet",
                                    "1,3,1,2,3,3,3,3", "KADO8.PAR", "BAD.DAT"},
                           .files = {{"BAD.DAT", data}},
                           .example_files = {"KADO8.PAR"}});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.transcript.find("\n? \n OBSERVATION 1 OF EXPERIMENT 1 IS NOT A NUMBER: \"0.3A9\"\n\n"
                              "Observation not a number in module QZ18X78  at address 4000:0020\n"),
            std::string::npos)
      << r.transcript;
  EXPECT_EQ(r.transcript.find("TCVALUE"), std::string::npos);
  EXPECT_FALSE(r.files.contains("KADO8-confirm.html"));
  const RunResult missing = run({.program = robust8(),
                                 .args = {"--plan", "--html", "--batch", "--confirm-sheet",
                                          "1,3,1,2,3,3,3,3", "KADO8.PAR", "NONE"},
                                 .example_files = {"KADO8.PAR"}});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_NE(missing.transcript.find(" FILE NOT FOUND: NONE.DAT\n"), std::string::npos)
      << missing.transcript;
}

}  // namespace
}  // namespace robust::e2e
