// The slips people make when they type or paste measurements, end to end: each stops the run
// with the line and the experiment it happened in, exit status 1, and the reports of an
// earlier run as they were; a correct file, with or without a note after the data, a header
// pasted from a spreadsheet, and names in any language run to the end with whole tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

// ---------------------------------------------------------------------------------------
// A weld study: eight factors, three tensile strengths per experiment, larger-the-better.

std::string weld_par(const std::string& title = "WELD STUDY - TENSILE STRENGTH") {
  std::string text = title + "\r\n8\r\nA,FILLER,2,ER70S,ER80S\r\n";
  for (char letter = 'B'; letter <= 'H'; ++letter)
    text += std::string(1, letter) + ",SETTING " + letter + ",3,LOW,MID,HIGH\r\n";
  return text + "0,0\r\n";
}

// 10^((S + 38) / 20) and 0.5 % either side, for S/N ratios S + 38 with S = 15, 14, 13, 10, 9,
// 8, 8, 7, 6, 13, 12, 11, 12, 11, 10, 8, 7, 6, whose factor effects add up.
const char* const kStrengths[18] = {
    "444.5, 446.7, 448.9", "396.1, 398.1, 400.1", "353.0, 354.8, 356.6",
    "249.9, 251.2, 252.4", "222.8, 223.9, 225.0", "198.5, 199.5, 200.5",
    "198.5, 199.5, 200.5", "176.9, 177.8, 178.7", "157.7, 158.5, 159.3",
    "353.0, 354.8, 356.6", "314.6, 316.2, 317.8", "280.4, 281.8, 283.2",
    "314.6, 316.2, 317.8", "280.4, 281.8, 283.2", "249.9, 251.2, 252.4",
    "198.5, 199.5, 200.5", "176.9, 177.8, 178.7", "157.7, 158.5, 159.3"};

// The header: name on line 1, unit on line 2, count on line 3, ideal value on line 4; so
// experiment i stands on line 4 + i.
const std::string kHeader = "TENSILE\r\nMPA\r\n3\r\n0\r\n";

// The observation lines, experiment `changed` written as `line` instead.
std::string strengths(int changed = 0, const std::string& line = "") {
  std::string text;
  for (int i = 1; i <= 18; ++i) text += (i == changed ? line : std::string(kStrengths[i - 1])) + "\r\n";
  return text;
}

std::string weld_dat() { return kHeader + strengths(); }

std::vector<std::string> weld_entries(const std::string& sn_type = "2") {
  return {"0", "WELD.PAR", "", sn_type, "", "1,2,2,2,2,2,2,2", "1,1,1,1,1,1,1,1",
          "0,0,0,0,0,0,0,0"};
}

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

constexpr const char* kEarlierReport = "EARLIER RUN\r\n";

// A run of the weld files, beside the nine reports of an earlier run.
RunResult run_weld(const std::string& dat, const std::string& sn_type = "2",
                   const std::string& par = weld_par()) {
  std::map<std::string, std::string> files = {{"WELD.PAR", par}, {"WELD.DAT", dat}};
  for (int n = 1; n <= 9; ++n) files["WELD" + std::to_string(n) + ".OUT"] = kEarlierReport;
  return run({.program = robust8(), .input = script(weld_entries(sn_type)), .files = files});
}

// A run of the weld files in a folder of their own, with nothing else in it.
RunResult run_alone(const std::string& par, const std::string& dat, const std::string& sn_type = "2") {
  return run({.program = robust8(),
              .input = script(weld_entries(sn_type)),
              .files = {{"WELD.PAR", par}, {"WELD.DAT", dat}}});
}

std::map<std::string, std::string> reports(const RunResult& r) {
  std::map<std::string, std::string> out;
  for (const auto& [name, content] : r.files)
    if (name.ends_with(".OUT")) out[name] = mask_clock(content);
  return out;
}

std::string tail(const std::string& text) {
  return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
}

// The line on standard error: the program, the message and the lines that named the cause,
// each without its leading blank.
std::string error_line(const std::string& message, const std::vector<std::string>& cause) {
  std::string line = "robust8: " + message;
  for (std::size_t k = 0; k < cause.size(); ++k) line += (k == 0 ? ": " : " ") + cause[k].substr(1);
  return line + "\n";
}

// The run stopped with `said` as its last console lines, then the error report of `message`
// (exit status 1), and left the earlier reports as they were. Standard error holds the one
// line of the message and of the lines of `said` after the first `context` ones.
void expect_stopped(const RunResult& r, const std::vector<std::string>& said,
                    const std::string& message, std::size_t context = 0) {
  EXPECT_EQ(r.standard_error,
            error_line(message, std::vector<std::string>(said.begin() + static_cast<long>(context),
                                                         said.end())));
  EXPECT_EQ(r.exit_status, 1) << tail(r.transcript);
  const std::vector<std::string> out = lines(r.transcript);
  ASSERT_GE(out.size(), said.size() + 2) << r.transcript;
  const std::vector<std::string> last(out.end() - static_cast<long>(said.size()) - 2, out.end() - 2);
  EXPECT_EQ(last, said) << tail(r.transcript);
  EXPECT_EQ(out[out.size() - 2], "");
  const std::string report = message + " in module QZ18X78  at address ";
  EXPECT_TRUE(out.back().starts_with(report) && out.back().size() == report.size() + 9 &&
              out.back()[report.size() + 4] == ':')
      << out.back();
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "WELD" + std::to_string(n) + ".OUT";
    ASSERT_TRUE(r.files.contains(name)) << name;
    EXPECT_EQ(r.files.at(name), kEarlierReport) << name << " of the earlier run is kept";
  }
  EXPECT_EQ(r.transcript.find("SNVAL("), std::string::npos) << "no S/N ratio from misread data";
}

// ---------------------------------------------------------------------------------------
// The slips.

TEST(DataChecksE2e, AnExtraValueOnALine) {
  const RunResult r = run_weld(kHeader + strengths(5, "222.8, 223.9, 225.0, 224.1"));
  expect_stopped(r, {" LINE 9 OF THE DATA FILE HOLDS MORE THAN 3 OBSERVATIONS (EXPERIMENT 5)"},
                 "Wrong number of observations");
  // Experiment 6 had been announced; its first observation (224.1) is not traced.
  EXPECT_NE(r.transcript.find(" TCVALUE( 5 , 3 )= 225 \nEXPT NO. =  6 \n LINE 9 "),
            std::string::npos);
}

TEST(DataChecksE2e, AValueMissingAndANoteWithADateAfterTheData) {
  const RunResult r = run_weld(kHeader + strengths(5, "222.8, 223.9") +
                               "\r\n12 MAY 2026 - MEASURED BY THE WELD SHOP\r\n");
  expect_stopped(r, {" LINE 9 OF THE DATA FILE HOLDS ONLY 2 OF THE 3 OBSERVATIONS OF EXPERIMENT 5"},
                 "Wrong number of observations");
  EXPECT_NE(r.transcript.find(" TCVALUE( 5 , 2 )= 223.9 \n LINE 9 "), std::string::npos);
}

TEST(DataChecksE2e, DecimalCommas) {
  // 415,5<TAB>420,1<TAB>415,6: six numbers a line. Experiment 2 begins on the line of
  // experiment 1, so the layout is not one experiment a line; the 54 observations end with
  // line 13 (lines 5 to 13, six each), and line 14 still holds numbers.
  std::string dat = kHeader;
  for (int i = 1; i <= 18; ++i) dat += "415,5\t420,1\t415,6\r\n";
  const RunResult r = run_weld(dat);
  expect_stopped(r,
                 {" LINE 14 OF THE DATA FILE HOLDS NUMBERS AFTER THE LAST OBSERVATION",
                  " 54 OBSERVATIONS (18 x 3) READ: CHECK THE COUNT; WRITE 415.5, NOT 415,5"},
                 "Wrong number of observations");
  // After the row of experiment 18 in Table 4.4, before the extremes line.
  EXPECT_NE(r.transcript.find(" TCVALUE( 18 , 3 )= 6 \n LINE 14 "), std::string::npos);
  EXPECT_EQ(r.transcript.find(" YMAX ="), std::string::npos);
}

TEST(DataChecksE2e, DecimalCommasInTheExample) {
  // The example's 0.349, 0.331 ... written 0,349  0,331 ...: four values become eight a line,
  // so 72 observations end with line 13 of the 22.
  std::string dat = read_file(source_dir() + "/examples/KADO8.DAT");
  // Lines 5 to 22 hold the observations; the note after them keeps its points.
  const std::size_t begin = [&] {
    std::size_t at = 0;
    for (int line = 1; line < 5; ++line) at = dat.find('\n', at) + 1;
    return at;
  }();
  std::size_t end = begin;
  for (int line = 5; line <= 22; ++line) end = dat.find('\n', end) + 1;
  dat = dat.substr(0, begin) + replaced(replaced(dat.substr(begin, end - begin), ".", ","), ", ", "  ") +
        dat.substr(end);
  const RunResult r = run({.program = robust8(),
                           .input = script({"0", "", "", "1", "", "0,0,0,0,0,0,0,0"}),
                           .files = {{"KADO8.PAR", read_file(source_dir() + "/examples/KADO8.PAR")},
                                     {"KADO8.DAT", dat}}});
  EXPECT_EQ(r.exit_status, 1);
  const std::vector<std::string> out = lines(r.transcript);
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[out.size() - 4], " LINE 14 OF THE DATA FILE HOLDS NUMBERS AFTER THE LAST OBSERVATION");
  EXPECT_EQ(out[out.size() - 3], " 72 OBSERVATIONS (18 x 4) READ: CHECK THE COUNT; WRITE 415.5, NOT 415,5");
}

TEST(DataChecksE2e, TheHeaderCountsTwoObservationsTheLinesHoldThree) {
  // 36 observations from the first twelve lines (5 to 16); line 17 holds numbers.
  const RunResult r = run_weld("TENSILE\r\nMPA\r\n2\r\n0\r\n" + strengths());
  expect_stopped(r,
                 {" LINE 17 OF THE DATA FILE HOLDS NUMBERS AFTER THE LAST OBSERVATION",
                  " 36 OBSERVATIONS (18 x 2) READ: CHECK THE COUNT; WRITE 415.5, NOT 415,5"},
                 "Wrong number of observations");
}

TEST(DataChecksE2e, TheLetterOForAZero) {
  const RunResult r = run_weld(kHeader + strengths(4, "249.9, 25O.2, 252.4"));
  expect_stopped(r, {" OBSERVATION 2 OF EXPERIMENT 4 IS NOT A NUMBER: \"25O.2\""},
                 "Observation not a number");
}

TEST(DataChecksE2e, AStrayBlankInsideANumber) {
  const RunResult r = run_weld(kHeader + strengths(7, "198.5, 19 9.5, 200.5"));
  expect_stopped(r, {" LINE 11 OF THE DATA FILE HOLDS MORE THAN 3 OBSERVATIONS (EXPERIMENT 7)"},
                 "Wrong number of observations");
}

TEST(DataChecksE2e, TheFileEndsEarly) {
  const RunResult r = run_weld(kHeader + strengths().substr(0, strengths().find("176.9")));
  expect_stopped(r, {"EXPT NO. =  8 ", " THE DATA FILE ENDS AFTER 21 OF THE 54 OBSERVATIONS (18 x 3)"},
                 "Input past end of file", 1);
}

// Other layouts are not checked line by line: one observation a line, or all on one line,
// read as before.
TEST(DataChecksE2e, OtherLayoutsReadAsBefore) {
  const RunResult plain = run_alone(weld_par(), weld_dat());
  ASSERT_EQ(plain.exit_status, 0) << tail(plain.transcript);
  std::string one_a_line = kHeader;
  std::string all_on_one = kHeader;
  for (const char* line : kStrengths) {
    one_a_line += replaced(line, ", ", "\r\n") + "\r\n";
    all_on_one += std::string(line) + ", ";
  }
  for (const std::string& dat : {one_a_line, all_on_one + "\r\n"}) {
    const RunResult r = run_alone(weld_par(), dat);
    EXPECT_EQ(r.exit_status, 0) << tail(r.transcript);
    EXPECT_EQ(reports(r), reports(plain));
  }
}

// ---------------------------------------------------------------------------------------
// What runs as before.

TEST(DataChecksE2e, ANoteAfterTheDataRunsAsBefore) {
  const RunResult plain = run_alone(weld_par(), weld_dat());
  ASSERT_EQ(plain.exit_status, 0) << tail(plain.transcript);
  EXPECT_NE(plain.transcript.find("STOP in module QZ18X78"), std::string::npos);
  const RunResult noted = run_alone(
      weld_par(), weld_dat() + "\r\n12 MAY 2026 - MEASURED BY THE WELD SHOP\r\nGAUGE NO. 4\r\n");
  EXPECT_EQ(noted.exit_status, 0) << tail(noted.transcript);
  EXPECT_EQ(mask_clock(noted.transcript), mask_clock(plain.transcript));
  EXPECT_EQ(reports(noted), reports(plain));
}

TEST(DataChecksE2e, AHeaderPastedAsOneTabSeparatedRow) {
  const RunResult plain = run_alone(weld_par(), weld_dat());
  ASSERT_EQ(plain.exit_status, 0);
  std::string rows = "TENSILE\tMPA\t3\t0\r\n";
  for (const char* line : kStrengths) rows += replaced(line, ", ", "\t") + "\r\n";
  std::string par = weld_par();
  par = replaced(par, ",3,LOW,MID,HIGH", "\t3\tLOW\tMID\tHIGH");
  par = replaced(par, "A,FILLER,2,ER70S,ER80S", "A\tFILLER\t2\tER70S\tER80S");
  par = replaced(par, "STRENGTH\r\n8\r\n", "STRENGTH\t8\r\n");
  const RunResult pasted = run_alone(par, rows);
  EXPECT_EQ(pasted.exit_status, 0) << tail(pasted.transcript);
  EXPECT_EQ(reports(pasted), reports(plain));
}

// A parameter file named with a folder and a long base name on the command line: the data
// file is taken from beside it, the reports are written in the current folder under the
// whole base name, the same as those of the short names in the current folder.
TEST(DataChecksE2e, AFolderAndALongNameOnTheCommandLine) {
  const RunResult plain = run_alone(weld_par(), weld_dat());
  ASSERT_EQ(plain.exit_status, 0);
  const RunResult r = run({.program = robust8(),
                           .args = {"runs/../runs/weld/weldstrength.par"},
                           .input = script({"0", "", "2", "", "1,2,2,2,2,2,2,2", "1,1,1,1,1,1,1,1",
                                            "0,0,0,0,0,0,0,0"}),
                           .prepare = [](const std::string& work) {
                             namespace fs = std::filesystem;
                             const fs::path runs = fs::path(work) / "runs";
                             fs::create_directories(runs / "weld");
                             std::ofstream(runs / "weld" / "weldstrength.par", std::ios::binary) << weld_par();
                             std::ofstream(runs / "weld" / "weldstrength.DAT", std::ios::binary) << weld_dat();
                           }});
  ASSERT_EQ(r.exit_status, 0) << tail(r.transcript);
  EXPECT_NE(r.transcript.find("  <CR> TO READ FROM THE DEFAULT FILE 'runs/../runs/weld/weldstrength.DAT'\n"),
            std::string::npos);
  std::map<std::string, std::string> renamed;
  for (const auto& [name, content] : reports(plain)) renamed["weldstrength" + name.substr(4)] = content;
  EXPECT_EQ(reports(r), renamed);
}

// ---------------------------------------------------------------------------------------
// The S/N ratio that cannot be computed, and the ideal value that is not a number.

TEST(DataChecksE2e, WhyAnSnRatioCannotBeComputed) {
  const struct {
    std::string sn_type;
    std::string header;      // count and ideal value
    std::string experiment;  // experiment 3's observations
    std::string reason;
    std::string message;
  } cases[] = {
      {"1", "3\r\n200\r\n", "200, 200, 200", "ALL ITS OBSERVATIONS EQUAL THE IDEAL VALUE",
       "Illegal function call"},
      {"2", "3\r\n0\r\n", "353.0, 0, 356.6", "OBSERVATION 2 IS 0", "Division by zero"},
      {"3", "3\r\n0\r\n", "250, 250, 250", "ALL ITS OBSERVATIONS ARE EQUAL",
       "Division by zero"},
      {"4", "3\r\n0\r\n", "0, 0, 0", "ITS MEAN IS 0", "Illegal function call"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("SN type " + c.sn_type);
    const RunResult r = run_weld("TENSILE\r\nMPA\r\n" + c.header + strengths(3, c.experiment), c.sn_type);
    EXPECT_EQ(r.exit_status, 1) << tail(r.transcript);
    const std::vector<std::string> out = lines(r.transcript);
    ASSERT_GE(out.size(), 5u);
    EXPECT_TRUE(out[out.size() - 5].starts_with("SNVAL( 2 )=")) << out[out.size() - 5];
    EXPECT_EQ(out[out.size() - 4], " THE S/N RATIO OF EXPERIMENT 3 CANNOT BE COMPUTED:");
    EXPECT_EQ(out[out.size() - 3], " " + c.reason);
    EXPECT_TRUE(out.back().starts_with(c.message + " in module")) << out.back();
    EXPECT_EQ(r.files.at("WELD5.OUT"), kEarlierReport);
    EXPECT_EQ(r.standard_error,
              "robust8: " + c.message + ": THE S/N RATIO OF EXPERIMENT 3 CANNOT BE COMPUTED: " +
                  c.reason + "\n");
  }
}

TEST(DataChecksE2e, NominalTheBestWithOneObservation) {
  std::string dat = "TENSILE\r\nMPA\r\n1\r\n0\r\n";
  for (const char* line : kStrengths) dat += std::string(line).substr(0, 5) + "\r\n";
  const RunResult r = run_weld(dat, "3");
  const std::vector<std::string> out = lines(r.transcript);
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[out.size() - 4], " THE S/N RATIO OF EXPERIMENT 1 CANNOT BE COMPUTED:");
  EXPECT_EQ(out[out.size() - 3], " NOMINAL-THE-BEST NEEDS 2 OR MORE OBSERVATIONS");
  EXPECT_EQ(r.exit_status, 1);
}

TEST(DataChecksE2e, AnIdealValueThatIsNotANumber) {
  const std::string dat = "TENSILE\r\nMPA\r\n3\r\nN/A\r\n" + strengths();
  // Smaller-the-better measures from it: the run stops before any observation.
  const RunResult smaller = run_weld(dat, "1");
  expect_stopped(smaller, {" THE IDEAL VALUE IS NOT A NUMBER: \"N/A\""}, "Ideal value not a number");
  EXPECT_EQ(smaller.transcript.find("EXPT NO."), std::string::npos);
  // The other forms only show it.
  const RunResult larger = run_alone(weld_par(), dat, "2");
  EXPECT_EQ(larger.exit_status, 0) << tail(larger.transcript);
  EXPECT_NE(larger.transcript.find(" NUMBER OF OBSERVATIONS PER EXPT = 3   YIDEAL   TENSILE    = 0 \n"),
            std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Files as spreadsheets and editors write them: the slips stop, the valid variants give the
// same nine reports as the plain files.

// The UTF-16 form of a UTF-8 text (characters up to U+FFFF), with its byte-order mark.
std::string utf16(const std::string& utf8, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (std::size_t k = 0; k < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[k]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    unsigned code = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
    for (std::size_t j = 1; j < length; ++j) code = code << 6 | (static_cast<unsigned char>(utf8[k + j]) & 0x3F);
    const char high = static_cast<char>(code >> 8), low = static_cast<char>(code & 0xFF);
    out += big_endian ? std::string{high, low} : std::string{low, high};
    k += length;
  }
  return out;
}

// Every line of `text` (CR LF ended) with `suffix` before its line end.
std::string padded(const std::string& text, const std::string& suffix) {
  return replaced(text, "\r\n", suffix + "\r\n");
}

// Every cell of `text` between double quotes: a comma-separated file saved by a spreadsheet
// that quotes all its cells.
std::string quoted(const std::string& text) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end - start);
    line = "\"" + replaced(line, ", ", ",") + "\"";
    out += replaced(line, ",", "\",\"") + "\r\n";
    start = end + 2;
  }
  return out;
}

// The weld study with a unit beyond ASCII, as a spreadsheet's "Unicode text" would hold it.
const std::string kOhmHeader = "WIDERSTAND\r\nWiderst \xCE\xA9\r\n3\r\n0\r\n";

// A valid variant runs to the end and gives the plain files' transcript and nine reports.
void expect_as_plain(const RunResult& plain, const RunResult& variant) {
  ASSERT_EQ(plain.exit_status, 0) << tail(plain.transcript);
  EXPECT_EQ(variant.exit_status, 0) << tail(variant.transcript);
  EXPECT_EQ(mask_clock(variant.transcript), mask_clock(plain.transcript));
  EXPECT_EQ(reports(variant), reports(plain));
  EXPECT_EQ(reports(variant).size(), 9u);
  EXPECT_EQ(variant.standard_error, "");
}

TEST(SpreadsheetFilesE2e, Utf16InEitherByteOrder) {
  const std::string dat = kOhmHeader + strengths();
  const RunResult plain = run_alone(weld_par(), dat);
  for (const bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
    expect_as_plain(plain, run_alone(utf16(weld_par(), big_endian), utf16(dat, big_endian)));
  }
  // The unit in the reports as typed: "Widerst " and the omega.
  EXPECT_NE(plain.files.at("WELD7.OUT").find(" Widerst \xCE\xA9  \r\n"), std::string::npos);
}

// The export README shows: every cell quoted, the sheet's empty cells kept, a note and an
// empty row after the data.
TEST(SpreadsheetFilesE2e, TheExportInTheReadmeReadsAsTheExample) {
  const std::string example = read_file(source_dir() + "/examples/KADO8.DAT");
  std::string dat = "\"WARPAGE\",,,\r\n\"MM\",,,\r\n\"4\",,,\r\n\"0\",,,\r\n";
  std::size_t at = 0;
  for (int line = 1; line <= 22; ++line) {
    const std::size_t end = example.find("\r\n", at);
    if (line >= 5) dat += "\"" + replaced(example.substr(at, end - at), ", ", "\",\"") + "\"\r\n";
    at = end + 2;
  }
  dat += ",,,\r\n\"MEASURED 12.05.2026\",,,\r\n";
  const std::vector<std::string> entries = {"0", "", "", "1", "", "1,2,2,2,2,2,2,2", "1,1,1,1,1,1,1,1",
                                            "0,0,0,0,0,0,0,0"};
  const RunResult plain = run({.program = robust8(), .input = script(entries),
                               .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  const RunResult exported = run({.program = robust8(), .input = script(entries),
                                  .files = {{"KADO8.PAR", read_file(source_dir() + "/examples/KADO8.PAR")},
                                            {"KADO8.DAT", dat}}});
  EXPECT_NE(dat.find("\"0.348\",\"0.291\",\"0.308\",\"0.329\"\r\n,,,\r\n"), std::string::npos) << dat;
  expect_as_plain(plain, exported);
}

TEST(SpreadsheetFilesE2e, BrokenUtf16StopsWhenTheFileIsOpened) {
  // An odd number of bytes in the data file, a lone surrogate in the parameter file.
  const RunResult data = run_weld(utf16(weld_dat(), false) + "X");
  // A line of the file rules, not of the data checks: standard error has the message only.
  expect_stopped(data, {" THE FILE WELD.DAT IS NOT VALID UTF-16: SAVE IT AS UTF-8"},
                 "File not valid UTF-16", 1);
  EXPECT_NE(data.transcript.find("  <CR> TO READ FROM THE DEFAULT FILE 'WELD.DAT'\n? \n"
                                 " THE FILE WELD.DAT IS NOT VALID UTF-16"),
            std::string::npos);
  const RunResult parameters = run_weld(weld_dat(), "2", utf16(weld_par(), true) + "\xD8\x01");
  expect_stopped(parameters, {" THE FILE WELD.PAR IS NOT VALID UTF-16: SAVE IT AS UTF-8"},
                 "File not valid UTF-16", 1);
  EXPECT_NE(parameters.transcript.find("? WELD.PAR\n THE FILE WELD.PAR IS NOT VALID UTF-16"),
            std::string::npos);
}

TEST(SpreadsheetFilesE2e, PaddedAndQuotedCsv) {
  const RunResult plain = run_alone(weld_par(), weld_dat());
  // Rows with the sheet's empty cells at their ends: WARPAGE,,, and 444.5,446.7,448.9,
  expect_as_plain(plain, run_alone(padded(weld_par(), ",,,"), padded(weld_dat(), ", , \t,")));
  // Every cell quoted, numbers too: "3", "444.5".
  expect_as_plain(plain, run_alone(quoted(weld_par()), quoted(weld_dat())));
  // Both: "WELD STUDY",,
  expect_as_plain(plain, run_alone(padded(quoted(weld_par()), ",,"), padded(quoted(weld_dat()), ",,")));
}

TEST(SpreadsheetFilesE2e, BlankLinesBetweenExperimentsAndADateAfterTheData) {
  const RunResult plain = run_alone(weld_par(), weld_dat());
  std::string groups = kHeader;
  for (int i = 1; i <= 18; ++i)
    groups += std::string(kStrengths[i - 1]) + "\r\n" + (i % 6 == 0 ? "\r\n ,\t,\r\n" : "");
  expect_as_plain(plain, run_alone(weld_par(), groups));
  expect_as_plain(plain, run_alone(weld_par(), "\r\n" + kHeader + "\r\n\r\n" + strengths()));
  expect_as_plain(plain, run_alone(weld_par(), weld_dat() + "12.05.2026\r\n2026-05-12\r\n"));
}

TEST(SpreadsheetFilesE2e, AMissingValueOnTheFirstLineAndAnExtraOneLater) {
  // The counts balance; the lines do not.
  const RunResult r =
      run_weld(kHeader + replaced(strengths(12, "280.4, 281.8, 283.2, 282.0"), "444.5, 446.7, 448.9", "444.5, 446.7"));
  expect_stopped(r, {" LINE 5 OF THE DATA FILE HOLDS ONLY 2 OF THE 3 OBSERVATIONS OF EXPERIMENT 1"},
                 "Wrong number of observations");
  EXPECT_NE(r.transcript.find(" TCVALUE( 1 , 2 )= 446.7 \n LINE 5 "), std::string::npos);
}

TEST(SpreadsheetFilesE2e, ALineEndingInACommaLeavesAValueForTheNextLine) {
  const RunResult r = run_weld(kHeader + strengths(2, "396.1, 398.1,\r\n400.1"));
  expect_stopped(r, {" LINE 6 OF THE DATA FILE HOLDS ONLY 2 OF THE 3 OBSERVATIONS OF EXPERIMENT 2"},
                 "Wrong number of observations");
}

TEST(SpreadsheetFilesE2e, TheExampleOfTheLineOnStandardError) {
  // A blank line after the header: experiment 1 on line 6, with a fourth value.
  const RunResult r = run_weld(kHeader + "\r\n" + strengths(1, "444.5, 446.7, 448.9, 447.2"));
  expect_stopped(r, {" LINE 6 OF THE DATA FILE HOLDS MORE THAN 3 OBSERVATIONS (EXPERIMENT 1)"},
                 "Wrong number of observations");
  EXPECT_EQ(r.standard_error,
            "robust8: Wrong number of observations: LINE 6 OF THE DATA FILE HOLDS MORE THAN 3 "
            "OBSERVATIONS (EXPERIMENT 1)\n");
}

TEST(SpreadsheetFilesE2e, ExperimentNumbersAtTheStartOfTheLines) {
  const std::vector<std::string> said = {
      " THE LINES OF THE DATA FILE BEGIN WITH THE EXPERIMENT NUMBERS 1 TO 18:",
      " LEAVE THEM OUT: THE FILE HOLDS THE OBSERVATIONS ONLY"};
  // The count raised to 4 to make room, or left at 3.
  for (const char* count : {"4", "3"}) {
    SCOPED_TRACE(count);
    std::string dat = "TENSILE\r\nMPA\r\n" + std::string(count) + "\r\n0\r\n";
    for (int i = 1; i <= 18; ++i) dat += std::to_string(i) + ", " + kStrengths[i - 1] + "\r\n";
    const RunResult r = run_weld(dat);
    expect_stopped(r, said, "Wrong number of observations");
    // Judged when the first observation is read, before it is traced.
    EXPECT_NE(r.transcript.find("EXPT NO. =  1 \n THE LINES OF THE DATA FILE BEGIN"), std::string::npos);
  }
}

TEST(SpreadsheetFilesE2e, ValuesLaidOutByColumns) {
  std::string rows[3];
  for (const char* line : kStrengths) {
    std::string values = line;
    for (int k = 0; k < 3; ++k) {
      const std::size_t comma = values.find(", ");
      rows[k] += (rows[k].empty() ? "" : "\t") + values.substr(0, comma);
      values = comma == std::string::npos ? "" : values.substr(comma + 2);
    }
  }
  const RunResult r = run_weld(kHeader + rows[0] + "\r\n" + rows[1] + "\r\n" + rows[2] + "\r\n");
  expect_stopped(r,
                 {" LINES 5 TO 7 OF THE DATA FILE HOLD 18 VALUES EACH, AS IF EVERY LINE HELD",
                  " ONE OBSERVATION OF EVERY EXPERIMENT: WRITE ONE EXPERIMENT A LINE"},
                 "Wrong number of observations");
  EXPECT_NE(r.transcript.find("EXPT NO. =  1 \n LINES 5 TO 7 OF THE DATA FILE"), std::string::npos);
}

// A CSV written where the decimal mark is a comma: 0,349;0,331. In either file the run ends
// when the reader enters the line.
TEST(SpreadsheetFilesE2e, SemicolonsInEitherFile) {
  std::string dat = kHeader;
  for (const char* line : kStrengths) dat += replaced(replaced(line, ".", ","), ", ", ";") + "\r\n";
  const RunResult data = run_weld(dat);
  expect_stopped(data,
                 {" LINE 5 OF THE DATA FILE SEPARATES ITS VALUES BY SEMICOLONS:",
                  " SEPARATE THEM BY BLANKS OR COMMAS AND WRITE 415.5, NOT 415,5"},
                 "Semicolons in the data file");
  EXPECT_NE(data.transcript.find("EXPT NO. =  1 \n LINE 5 OF THE DATA FILE SEPARATES"),
            std::string::npos);
  // The header as one row: its line is the first one read.
  const RunResult header = run_weld("TENSILE;MPA;3;0\r\n" + strengths());
  expect_stopped(header,
                 {" LINE 1 OF THE DATA FILE SEPARATES ITS VALUES BY SEMICOLONS:",
                  " SEPARATE THEM BY BLANKS OR COMMAS AND WRITE 415.5, NOT 415,5"},
                 "Semicolons in the data file");
  EXPECT_NE(header.transcript.find("'WELD.DAT'\n? \n LINE 1 OF THE DATA FILE SEPARATES"),
            std::string::npos);
  // The parameter file: factor C's levels are numbers.
  const std::string par = replaced(replaced(weld_par(), "C,SETTING C,3,LOW,MID,HIGH", "C,CURRENT,3,100,150,200"),
                                   ",", ";");
  const RunResult parameters = run_weld(weld_dat(), "2", par);
  expect_stopped(parameters,
                 {" LINE 5 OF THE PARAMETER FILE SEPARATES ITS ITEMS BY SEMICOLONS:",
                  " SEPARATE THEM BY COMMAS"},
                 "Semicolons in the parameter file");
  EXPECT_NE(parameters.transcript.find(" NF = 8 \n LINE 5 OF THE PARAMETER FILE"), std::string::npos);
}

// Larger-the-better measures each strength's distance from 0: a minus sign is named after the
// extremes line, and the run goes on.
TEST(SpreadsheetFilesE2e, ObservationsBelowZeroAreNamed) {
  const struct {
    std::string sn_type;
    std::string dat;
    int below;  // 0: no note
  } cases[] = {
      {"2", kHeader + replaced(strengths(), ", ", ", -"), 36},
      {"2", kHeader + strengths(4, "-249.9, 251.2, 252.4"), 1},
      {"3", kHeader + strengths(4, "-249.9, 251.2, 252.4"), 1},
      {"4", kHeader + strengths(4, "-249.9, 251.2, 252.4"), 1},
      {"1", kHeader + strengths(4, "-249.9, 251.2, 252.4"), 0},
      {"2", kHeader + strengths(4, "-0.0, 251.2, 252.4"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("SN type " + c.sn_type + ", " + std::to_string(c.below) + " below 0");
    const RunResult r = run_alone(weld_par(), c.dat, c.sn_type);
    const std::vector<std::string> out = lines(r.transcript);
    const auto extremes = std::find_if(out.begin(), out.end(),
                                       [](const std::string& line) { return line.starts_with(" YMAX = "); });
    ASSERT_LT(extremes + 2, out.end()) << tail(r.transcript);
    if (c.below == 0) {
      EXPECT_EQ(r.transcript.find(" NOTE: "), std::string::npos);
      continue;
    }
    EXPECT_EQ(extremes[1], " NOTE: " + std::to_string(c.below) +
                               " OBSERVATIONS ARE BELOW 0; THIS S/N TYPE USES THEIR DISTANCE FROM 0");
    EXPECT_EQ(extremes[2], " FOR DEVIATIONS FROM A TARGET, SN TYPE 1 WITH THE TARGET AS IDEAL VALUE FITS");
    // The console only.
    for (const auto& [name, content] : r.files) EXPECT_EQ(content.find("BELOW 0"), std::string::npos) << name;
  }
}

// Smaller-the-better, the nominal settings those of experiment 9 (the weakest welds), the new
// settings those of experiment 1 (the strongest): a change for the worse.
TEST(SpreadsheetFilesE2e, AWorseSettingShowsANegativeImprovement) {
  const RunResult r = run({.program = robust8(),
                           .input = script({"0", "WELD.PAR", "", "1", "", "1,3,3,1,3,2,1,2",
                                            "1,1,1,1,1,1,1,1", "0,0,0,0,0,0,0,0"}),
                           .files = {{"WELD.PAR", weld_par()}, {"WELD.DAT", weld_dat()}}});
  ASSERT_EQ(r.exit_status, 0) << tail(r.transcript);
  const auto value_after = [&](const std::string& head) {
    const std::size_t at = r.transcript.find(head);
    EXPECT_NE(at, std::string::npos) << head;
    return at == std::string::npos ? 0.0 : std::stod(r.transcript.substr(at + head.size()));
  };
  const double nominal = value_after("  TENSILE    FOR NOMINAL = ");
  const double candidate = value_after("  TENSILE    FOR OPTINEW = ");
  const double improvement = value_after(" IMPROVEMENT = OPTINEW-NOMINAL = ");
  EXPECT_GT(candidate, nominal + 100.0);
  EXPECT_NEAR(improvement, nominal - candidate, 0.011);
}

TEST(SpreadsheetFilesE2e, EndsWithoutACauseLineSayOnlyTheMessage) {
  // A count out of range (its line is no data check) and the end of the answers.
  const RunResult count = run_weld("TENSILE\r\nMPA\r\n12\r\n0\r\n" + strengths());
  EXPECT_EQ(count.exit_status, 1);
  EXPECT_EQ(count.standard_error, "robust8: Number of observations out of range\n");
  const RunResult answers = run({.program = robust8(),
                                 .input = script({"0", "WELD.PAR"}),
                                 .files = {{"WELD.PAR", weld_par()}, {"WELD.DAT", weld_dat()}}});
  EXPECT_EQ(answers.exit_status, 1);
  EXPECT_EQ(answers.standard_error, "robust8: Input past end of file\n");
  const RunResult missing = run({.program = robust8(), .input = script({"0", "NONE.PAR"})});
  EXPECT_EQ(missing.standard_error, "robust8: File not found: FILE NOT FOUND: NONE.PAR\n");
}

// ---------------------------------------------------------------------------------------
// Names in any language.

// The characters (code points) of a UTF-8 line.
std::size_t characters(const std::string& line) {
  std::size_t n = 0;
  for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool valid_utf8(const std::string& text) {
  for (std::size_t k = 0; k < text.size();) {
    const auto lead = static_cast<unsigned char>(text[k]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || k + length > text.size()) return false;
    for (std::size_t j = 1; j < length; ++j)
      if ((static_cast<unsigned char>(text[k + j]) & 0xC0) != 0x80) return false;
    k += length;
  }
  return true;
}

// Tables 4.1 to 4.3, and the factor rows of Tables 4.6 and 4.9.
TEST(DataChecksE2e, Utf8NamesKeepTheBoxesWhole) {
  // µ (2 bytes), ° (2 bytes), € (3 bytes), Ω (2 bytes): every text a whole number of
  // characters, cut where a character ends.
  std::string par = "SCHWEISSVERSUCH - ZUGFESTIGKEIT\r\n8\r\n"
                    "\xC3\x84,Spannung \xC2\xB5V,2,20 \xC2\xB0" "C,\xE2\x82\xAC" "12345\r\n"
                    "B,Temp \xC2\xB0" "C,3,\xCE\xA9" "1,\xCE\xA9" "2,\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\r\n";
  for (char letter = 'C'; letter <= 'H'; ++letter)
    par += std::string(1, letter) + ",SETTING " + letter + ",3,LOW,MID,HIGH\r\n";
  par += "0,0\r\n";
  const RunResult r = run_alone(par, "ZUGFESTIGKEIT \xC2\xB5\r\nN/mm\xC2\xB2\r\n3\r\n0\r\n" + strengths());
  ASSERT_EQ(r.exit_status, 0) << tail(r.transcript);
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "WELD" + std::to_string(n) + ".OUT";
    EXPECT_TRUE(valid_utf8(r.files.at(name))) << name;
  }
  const struct {
    int file;
    std::string frame;  // how the box lines begin
    std::size_t width;
  } boxes[] = {{1, "    |", 58}, {2, "    |", 82}, {3, "    |", 108}, {6, "|", 78}, {9, "    |", 83}};
  for (const auto& box : boxes) {
    const std::vector<std::string> t = crlf_lines(r.files.at("WELD" + std::to_string(box.file) + ".OUT"));
    int framed = 0;
    for (const std::string& line : t) {
      if (!line.starts_with(box.frame)) continue;
      ++framed;
      EXPECT_EQ(characters(line), box.width) << "file " << box.file << ": [" << line << "]";
      EXPECT_TRUE(line.ends_with("|")) << line;
    }
    EXPECT_GT(framed, 10) << box.file;
  }
  const std::vector<std::string> t1 = crlf_lines(r.files.at("WELD1.OUT"));
  ASSERT_GE(t1.size(), 14u);
  // Table 4.1's layout, each text of its width in characters.
  const auto row = [](const std::string& letter, const std::string& description,
                      const std::string& level1, const std::string& level2,
                      const std::string& level3) {
    return "    | " + letter + ". " + "  " + description + "      " + level1 + "     " + level2 +
           "     " + level3 + "  |";
  };
  EXPECT_EQ(t1[12], row("\xC3\x84", "Spannung \xC2\xB5", "20 \xC2\xB0" "C ", "\xE2\x82\xAC" "12345",
                        "      "));
  EXPECT_EQ(t1[13], row("B", "Temp \xC2\xB0" "C   ", "\xCE\xA9" "1    ", "\xCE\xA9" "2    ",
                        "\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9"));
  // Table 4.2: the letter Ä in column 22, B in column 30.
  const std::vector<std::string> t2 = crlf_lines(r.files.at("WELD2.OUT"));
  ASSERT_GE(t2.size(), 11u);
  EXPECT_EQ(t2[10].substr(0, 31), "    |  No. " + std::string(10, ' ') + "\xC3\x84" + std::string(7, ' ') + "B");
  // Table 4.3: the level texts under their descriptions.
  const std::vector<std::string> t3 = crlf_lines(r.files.at("WELD3.OUT"));
  ASSERT_GE(t3.size(), 12u);
  EXPECT_TRUE(t3[7].starts_with("    | No.    Spannung \xC2\xB5  Temp \xC2\xB0" "C     SETTING C"))
      << t3[7];
  EXPECT_TRUE(t3[11].starts_with("    |  1     20 \xC2\xB0" "C       \xCE\xA9" "1          LOW   ")) << t3[11];
  // The response name of 15 characters keeps its first 12; the unit keeps its ².
  const std::vector<std::string> t4 = crlf_lines(r.files.at("WELD4.OUT"));
  ASSERT_GE(t4.size(), 6u);
  EXPECT_EQ(t4[5], " .               TABLE 4.4    ZUGFESTIGKEI  ( ZUGFESTIGKEI AT TEST POINTS)");
  const std::vector<std::string> t5 = crlf_lines(r.files.at("WELD5.OUT"));
  ASSERT_GE(t5.size(), 11u);
  EXPECT_EQ(t5[10], "    |  No.         \xC3\x84   B   C   D   E   F   G   H( N/mm\xC2\xB2  )  (dB)  |");
  EXPECT_EQ(characters(t5[10]), 67u);
}

}  // namespace
}  // namespace robust::e2e
