// Complete runs of both programs on the example files, from the banner to the stop report,
// through every phase of the dialogue: the whole console transcript and all nine report files
// are compared with expected texts kept in tests/fixtures/full_run/<program>/ (the report files
// as <name>.txt, byte for byte with their CR LF line ends; the clock masked).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

std::string fixture(const std::string& program, const std::string& name) {
  return read_file(source_dir() + "/tests/fixtures/full_run/" + program + "/" + name);
}

// The code location of the stop report is fixed per end site; the texts compare without it.
std::string mask_address(std::string text) {
  static const std::regex address("at address [0-9A-F]{4}:[0-9A-F]{4}");
  return std::regex_replace(text, address, "at address hhhh:hhhh");
}

// Compares line by line and names the first line that differs, so that a failure shows
// where a table went wrong rather than two walls of text.
void expect_same_lines(const std::vector<std::string>& actual,
                       const std::vector<std::string>& expected, const std::string& what) {
  const std::size_t common = std::min(actual.size(), expected.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << what << ", line " << i + 1 << ":\n  actual:   [" << actual[i]
                    << "]\n  expected: [" << expected[i] << "]";
      return;
    }
  }
  EXPECT_EQ(actual.size(), expected.size())
      << what << ": the texts agree up to line " << common << ", then "
      << (actual.size() > common ? "[" + actual[common] + "]" : "the run's text ends")
      << " against "
      << (expected.size() > common ? "[" + expected[common] + "]" : "the end of the expected text");
}

void expect_report_files(const RunResult& r, const std::string& program,
                         const std::string& base_name) {
  for (int n = 1; n <= 9; ++n) {
    const std::string name = base_name + std::to_string(n) + ".OUT";
    const auto file = r.files.find(name);
    if (file == r.files.end()) {
      ADD_FAILURE() << name << " was not written";
      continue;
    }
    const std::string expected = fixture(program, base_name + std::to_string(n) + ".txt");
    const std::string actual = mask_clock(file->second);
    expect_same_lines(crlf_lines(actual), crlf_lines(expected), name);
    EXPECT_TRUE(actual == expected) << name << " differs byte for byte";
  }
}

void expect_transcript(const RunResult& r, const std::string& program) {
  const std::string actual = mask_address(mask_clock(r.transcript));
  const std::string expected = fixture(program, "transcript.txt");
  expect_same_lines(lines(actual), lines(expected), program + " transcript");
  EXPECT_TRUE(actual == expected) << program << " transcript differs byte for byte";
}

// The 8-factor program with its defaults: no chart, KADO8.PAR and KADO8.DAT, smaller-the-better
// (the ideal 0 lies below every observation, so the improvement line is shown). In the settings
// comparison a nominal entry with too few levels and one with a level out of range are asked
// again; then the optimum pass with the optimum levels of Table 4.9, a new pass with factor 1
// at level 0, and an entry with the two-level factor 1 at level 3, which it does not have: it
// is asked again, and the zeros typed then end the comparison.
TEST(FullRunE2e, Robust8OnItsExampleFiles) {
  const RunResult r = run({.program = robust8(),
                           .input = script({"", "", "", "", "",
                                            "1,2", "1,2,2,4,2,2,2,2", "1,2,2,2,2,2,2,2",
                                            "1,3,1,2,3,3,3,3",
                                            "0,3,1,2,3,3,3,3",
                                            "3,1,1,1,1,1,1,1",
                                            "0,0,0,0,0,0,0,0"}),
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 0);
  expect_transcript(r, "robust8");
  expect_report_files(r, "robust8", "KADO8");
}

// The 6-factor program with its defaults: no chart, KADO6.PAR and KADO6.DAT (six three-level
// factors), nominal-the-best. A nominal entry with five levels is asked again; then the
// optimum pass, two new passes (the second with factor 1 at level 0) and the end by zeros.
TEST(FullRunE2e, Robust6OnItsExampleFiles) {
  const RunResult r = run({.program = robust6(),
                           .input = script({"", "", "", "3", "",
                                            "2,2,2,2,2", "2,2,2,2,2,2",
                                            "2,2,1,3,3,2",
                                            "1,2,3,1,2,3",
                                            "0,3,3,3,3,3",
                                            "0,0,0,0,0,0"}),
                           .example_files = {"KADO6.PAR", "KADO6.DAT"}});
  EXPECT_EQ(r.exit_status, 0);
  expect_transcript(r, "robust6");
  expect_report_files(r, "robust6", "KADO6");
}

}  // namespace
}  // namespace robust::e2e
