// The slips people make when they type or paste measurements, end to end: each stops the run
// with the line and the experiment it happened in, exit status 1, and the reports of an
// earlier run as they were; a correct file, with or without a note after the data, a header
// pasted from a spreadsheet, and names in any language run to the end with whole tables.
#include <gtest/gtest.h>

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

// The run stopped with `said` as its last console lines, then the error report of `message`
// (exit status 1), and left the earlier reports as they were.
void expect_stopped(const RunResult& r, const std::vector<std::string>& said,
                    const std::string& message) {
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

TEST(DataChecksE2e, Semicolons) {
  std::string dat = kHeader;
  for (int i = 1; i <= 18; ++i) dat += "415.5;420.1;415.6\r\n";
  const RunResult r = run_weld(dat);
  expect_stopped(r, {" OBSERVATION 1 OF EXPERIMENT 1 IS NOT A NUMBER: \"415.5;420.1;415.6\""},
                 "Observation not a number");
}

TEST(DataChecksE2e, TheFileEndsEarly) {
  const RunResult r = run_weld(kHeader + strengths().substr(0, strengths().find("176.9")));
  expect_stopped(r, {"EXPT NO. =  8 ", " THE DATA FILE ENDS AFTER 21 OF THE 54 OBSERVATIONS (18 x 3)"},
                 "Input past end of file");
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
