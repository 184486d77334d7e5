// Input files as real users make them, end to end: observations pasted from a spreadsheet
// (tabs between the values), files saved with a UTF-8 byte-order mark, and file names typed
// with their extension in lower or mixed case. Each run goes through the whole dialogue to
// the stop report; its console and report files are compared with those of the same run on
// the plain example files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

std::string example(const std::string& name) {
  return read_file(source_dir() + "/examples/" + name);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Chart 0, the two file names, smaller-the-better, the key after the analysis, and zeros for
// the nominal and the optimum settings, which end the comparison.
RunResult complete_run(const std::string& parameter_entry, const std::string& data_entry,
                       std::map<std::string, std::string> files) {
  std::string input = "\n" + parameter_entry + "\n" + data_entry + "\n\n\n";
  input += "0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0,0\n";
  return run({.program = robust8(), .input = input, .files = std::move(files)});
}

// The reference: the example files as they are, with the default names.
const RunResult& plain_run() {
  static const RunResult r = complete_run(
      "", "", {{"KADO8.PAR", example("KADO8.PAR")}, {"KADO8.DAT", example("KADO8.DAT")}});
  return r;
}

// The console from the line after the data file's name entry on, the clock masked: what the
// files' contents decide.
std::string after_the_names(const RunResult& r) {
  const std::string t = mask_clock(r.transcript);
  const std::size_t prompt = t.find("WHICH CONTAINS MEASURED");
  const std::size_t entry = t.find("\n? ", prompt);
  if (prompt == std::string::npos || entry == std::string::npos) return "<no data prompt>\n" + t;
  return t.substr(t.find('\n', entry + 1));
}

// The report files of a run, by name, the clock masked.
std::map<std::string, std::string> reports(const RunResult& r) {
  std::map<std::string, std::string> out;
  for (const auto& [name, content] : r.files)
    if (name.ends_with(".OUT")) out[name] = mask_clock(content);
  return out;
}

// Report files of the plain run, renamed to another base name.
std::map<std::string, std::string> plain_reports_as(const std::string& base_name) {
  std::map<std::string, std::string> out;
  for (int n = 1; n <= 9; ++n) {
    const std::string digit = std::to_string(n);
    out[base_name + digit + ".OUT"] = reports(plain_run()).at("KADO8" + digit + ".OUT");
  }
  return out;
}

void expect_like_the_plain_run(const RunResult& r, const std::string& base_name,
                               const std::string& what) {
  ASSERT_EQ(plain_run().exit_status, 0) << plain_run().transcript;
  EXPECT_EQ(r.exit_status, 0) << what << "\n" << r.transcript;
  const std::string expected =
      replaced(after_the_names(plain_run()), "KADO8", base_name);  // the listed file names
  EXPECT_EQ(after_the_names(r), expected) << what;
  EXPECT_EQ(reports(r), plain_reports_as(base_name)) << what;
}

TEST(RealDataE2e, TabSeparatedObservations) {
  const std::string dat = example("KADO8.DAT");
  const std::map<std::string, std::string> variants = {
      // a spreadsheet's copy: one tab between the values
      {"tabs", replaced(dat, ", ", "\t")},
      // a tab after the last value of each line, tabs after the header's texts and count,
      // and tabs mixed with blanks
      {"trailing tabs", replaced(replaced(replaced(dat, ", ", " \t"), "\r\n", "\t\r\n"),
                                 "WARPAGE\t", "\tWARPAGE\t\t")},
      // tabs and lone line feeds, as a Unix editor saves the copy
      {"tabs and LF", replaced(replaced(dat, ", ", "\t\t"), "\r\n", "\n")},
  };
  for (const auto& [what, data] : variants) {
    const RunResult r = complete_run("", "", {{"KADO8.PAR", example("KADO8.PAR")},
                                              {"KADO8.DAT", data}});
    expect_like_the_plain_run(r, "KADO8", what);
  }
  // Every observation of a line is read: the second one of experiment 2 is .248, not a zero
  // and not the first value of experiment 3.
  const RunResult r = complete_run(
      "", "", {{"KADO8.PAR", example("KADO8.PAR")}, {"KADO8.DAT", variants.at("tabs")}});
  EXPECT_NE(r.transcript.find(" TCVALUE( 2 , 2 )= .248 \n"), std::string::npos);
}

TEST(RealDataE2e, ByteOrderMarkInFrontOfBothFiles) {
  const std::string bom = "\xEF\xBB\xBF";
  const RunResult r = complete_run("", "", {{"KADO8.PAR", bom + example("KADO8.PAR")},
                                            {"KADO8.DAT", bom + example("KADO8.DAT")}});
  expect_like_the_plain_run(r, "KADO8", "byte-order marks");
  // The title shown after the names has no stray bytes in front.
  EXPECT_NE(r.transcript.find("\nINJECTION MOULDING OF A PUMP HOUSING"), std::string::npos);
  EXPECT_EQ(r.transcript.find(bom), std::string::npos);
}

TEST(RealDataE2e, ParameterFileExtensionInAnyCase) {
  // The file on disk is weld8.par; the data file weld8.dat is the default for every spelling.
  for (const std::string typed : {"weld8.par", "WELD8.PAR", "Weld8.Par"}) {
    const std::string base = typed.substr(0, 5);
    const RunResult r = complete_run(typed, "", {{"weld8.par", example("KADO8.PAR")},
                                                 {"weld8.dat", example("KADO8.DAT")}});
    EXPECT_NE(r.transcript.find("  <CR> TO READ FROM THE DEFAULT FILE '" + base + ".DAT'\n"),
              std::string::npos)
        << typed << "\n" << r.transcript;
    expect_like_the_plain_run(r, base, typed);
  }
}

TEST(RealDataE2e, TypedParameterFileNameIsOpenedAsTyped) {
  // Beside weld8.par stands WELD8.PAR with another title: each spelling opens its own file.
  const std::string other_title =
      replaced(example("KADO8.PAR"), "INJECTION MOULDING OF A PUMP HOUSING", "SECOND FILE");
  for (const auto& [typed, title] : {std::pair{"weld8.par", "INJECTION MOULDING"},
                                     std::pair{"WELD8.PAR", "SECOND FILE"}}) {
    const RunResult r = complete_run(typed, "weld8.dat",
                                     {{"weld8.par", example("KADO8.PAR")},
                                      {"WELD8.PAR", other_title},
                                      {"weld8.dat", example("KADO8.DAT")}});
    EXPECT_EQ(r.exit_status, 0) << typed << "\n" << r.transcript;
    EXPECT_NE(after_the_names(r).find("\n" + std::string(title)), std::string::npos) << typed;
  }
}

TEST(RealDataE2e, ALongNameIsNotCutWhenItsFileExists) {
  // experiment.par is read whole; the 8.3 habit's experim.PAR beside it is only for a name
  // whose own file is missing.
  const RunResult r = complete_run("experiment.par", "",
                                   {{"experiment.par", example("KADO8.PAR")},
                                    {"experiment.dat", example("KADO8.DAT")},
                                    {"experim.PAR", "A FILE THAT MUST NOT BE READ\r\n"}});
  EXPECT_NE(r.transcript.find("  <CR> TO READ FROM THE DEFAULT FILE 'experiment.DAT'\n"),
            std::string::npos)
      << r.transcript;
  expect_like_the_plain_run(r, "experiment", "experiment.par");
}

TEST(RealDataE2e, DataFileExtensionInAnyCase) {
  // run1.dat is opened for both spellings; run1.dat.DAT, which the name once became, is not.
  const std::string decoy = replaced(example("KADO8.DAT"), "WARPAGE", "DECOY");
  for (const std::string typed : {"run1.dat", "RUN1.DAT", "Run1.Dat"}) {
    const RunResult r = complete_run("", typed, {{"KADO8.PAR", example("KADO8.PAR")},
                                                 {"run1.dat", example("KADO8.DAT")},
                                                 {"run1.dat.DAT", decoy}});
    expect_like_the_plain_run(r, "KADO8", typed);
  }
}

}  // namespace
}  // namespace robust::e2e
