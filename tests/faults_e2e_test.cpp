// Hostile input and failing files, end to end: report files that cannot be created or
// written, input "files" that are folders or cannot be read, huge lines, NUL bytes, Ctrl-Z,
// the three kinds of line end, bytes above 127, observation counts that cannot be used,
// words where observations belong, and standard input that ends at every entry. Each case
// checks the message, the exit status and what the report files hold.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// Fixtures.

// Eight factors, the first of two levels, lines ended by CR LF.
std::string spring_par() {
  std::string text = "SPRING RATE TRIAL\r\n8\r\nA,WIRE,2,STEEL,ALLOY\r\n";
  for (char letter = 'B'; letter <= 'H'; ++letter)
    text += std::string(1, letter) + ",SETTING " + letter + ",3,LOW,MID,HIGH\r\n";
  return text + "0,0\r\n";
}

// Two equal observations per experiment, 10^(-S/20) for the S/N ratios S = 15, 14, 13, 10, 9,
// 8, 8, 7, 6, 13, 12, 11, 12, 11, 10, 8, 7, 6: smaller-the-better with the ideal value 0 then
// gives these S/N ratios (to six digits), whose factor effects add up with a small error.
const char* const kObservations[18] = {
    "0.177828", "0.199526", "0.223872", "0.316228", "0.354813", "0.398107",
    "0.398107", "0.446684", "0.501187", "0.223872", "0.251189", "0.281838",
    "0.251189", "0.281838", "0.316228", "0.398107", "0.446684", "0.501187"};

std::string observation_line(int j) {
  return std::string(kObservations[j - 1]) + "," + kObservations[j - 1] + "\r\n";
}

std::string spring_observations(int from = 1, int to = 18) {
  std::string text;
  for (int j = from; j <= to; ++j) text += observation_line(j);
  return text;
}

const std::string kSpringHeader = "LENGTH\r\nMM\r\n";
std::string spring_dat() { return kSpringHeader + "2\r\n0\r\n" + spring_observations(); }

// A whole run of the SPRING files: chart 0, the file names, SN type 1, the continue entry,
// the nominal and optimum settings, the end of the comparison.
const std::vector<std::string> kSpringEntries = {
    "0", "SPRING.PAR", "", "1", "", "1,2,2,2,2,2,2,2", "1,1,1,1,1,1,1,1", "0,0,0,0,0,0,0,0"};

RunResult run_spring(const std::string& par, const std::string& dat,
                     const std::vector<std::string>& entries = kSpringEntries) {
  return run({.program = robust8(),
              .input = script(entries),
              .files = {{"SPRING.PAR", par}, {"SPRING.DAT", dat}}});
}

// ---------------------------------------------------------------------------------------
// What to look at.

std::string name_of(const std::string& base, int n) { return base + std::to_string(n) + ".OUT"; }

// The report files the run left, by name, their date and time masked.
std::map<std::string, std::string> reports(const RunResult& r) {
  std::map<std::string, std::string> out;
  for (const auto& [name, content] : r.files)
    if (name.ends_with(".OUT")) out[name] = mask_clock(content);
  return out;
}

std::vector<std::string> report(const RunResult& r, const std::string& name) {
  const auto file = r.files.find(name);
  if (file == r.files.end()) return {"<" + name + " not written>"};
  return crlf_lines(file->second);
}

// What a run that failed before the listing wrote to a report file: kept beside the reports
// as BASEn.OUT.partial.
std::string partial_name(const std::string& name) { return name + ".partial"; }
std::vector<std::string> partial(const RunResult& r, const std::string& name) {
  return report(r, partial_name(name));
}

// The failed run's output by report name, its date and time masked.
std::map<std::string, std::string> partials(const RunResult& r) {
  std::map<std::string, std::string> out;
  for (const auto& [name, content] : r.files)
    if (name.ends_with(".OUT.partial"))
      out[name.substr(0, name.size() - std::string(".partial").size())] = mask_clock(content);
  return out;
}

// No file of the run is left under a temporary name, nor an earlier report kept aside.
void expect_no_temporary_files(const RunResult& r) {
  for (const auto& [name, content] : r.files)
    EXPECT_FALSE(name.ends_with(".tmp") || name.ends_with(".old")) << name;
}

std::vector<std::string> console(const RunResult& r) { return lines(r.transcript); }

// The end of a long transcript, for a failure message.
std::string tail(const std::string& text) {
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// `text` with every "~" made a NUL byte.
std::string with_nuls(std::string text) {
  std::replace(text.begin(), text.end(), '~', '\0');
  return text;
}

// The error report's line: message, module, code location.
std::regex error_report(const std::string& message, const std::string& module = "QZ18X78") {
  return std::regex(std::regex_replace(message, std::regex(R"([.()\[\]*+?^$|\\])"), R"(\$&)") +
                    " in module " + module + "  at address [0-9A-F]{4}:[0-9A-F]{4}");
}

// The run ended with the error report of `message` as its last line, exit status 1, and no
// stop report.
void expect_fatal(const RunResult& r, const std::string& message) {
  EXPECT_EQ(r.exit_status, 1) << tail(r.transcript);
  EXPECT_EQ(r.signal, 0);
  const std::vector<std::string> out = console(r);
  ASSERT_FALSE(out.empty());
  EXPECT_TRUE(std::regex_match(out.back(), error_report(message))) << "[" << out.back() << "]";
  EXPECT_EQ(r.transcript.find("STOP in module"), std::string::npos);
}

void expect_no_report_files(const RunResult& r) {
  EXPECT_EQ(reports(r), (std::map<std::string, std::string>{}));
  EXPECT_EQ(partials(r), (std::map<std::string, std::string>{}));
  expect_no_temporary_files(r);
}

// Every line of the file ends with CR LF.
void expect_whole_lines(const RunResult& r, const std::string& name) {
  const auto file = r.files.find(name);
  ASSERT_NE(file, r.files.end()) << name;
  if (file->second.empty()) return;
  EXPECT_TRUE(file->second.ends_with("\r\n")) << name;
  for (const std::string& line : crlf_lines(file->second))
    EXPECT_EQ(line.find("<bare LF>"), std::string::npos) << name << ": [" << line << "]";
}

// Row j of Table 4.2: the experiment number, then the eight level numbers with their digits in
// columns 22, 30, ..., 78, "|" in column 82.
std::string table42_row(int j, const std::string& levels) {
  std::string row = "    | " + std::string(" ") + std::to_string(j) + " ";
  row.resize(20, ' ');
  for (std::size_t c = 0; c < levels.size(); ++c) {
    row += std::string(" ") + levels[c] + " ";
    if (c + 1 < levels.size()) row += "     ";
  }
  row.resize(81, ' ');
  return row + "|";
}

const std::string kTable41Rule = "    |" + std::string(52, '-') + "|";

// ---------------------------------------------------------------------------------------
// Report files that cannot be created.

TEST(FaultsE2e, AReportFileNameTakenByAFolderIsFatal) {
  // Files are created in the order 1, 2, 3, 4, 5, 6, 8, 9, 7: a folder named like file 1
  // stops the set before anything is created, one named like file 7 after the other eight,
  // which are taken back (nothing has been written to them yet).
  for (int blocked : {1, 7}) {
    const std::string folder = name_of("SPRING", blocked);
    const RunResult r = run({.program = robust8(),
                             .input = script(kSpringEntries),
                             .files = {{"SPRING.PAR", spring_par()}, {"SPRING.DAT", spring_dat()}},
                             .prepare = [&](const std::string& work) {
                               fs::create_directory(fs::path(work) / folder);
                             }});
    expect_fatal(r, "Cannot create " + folder + ": Is a directory");
    EXPECT_EQ(r.transcript.find("TAGUCHI METHOD."), std::string::npos) << "no title block shown";
    expect_no_report_files(r);
    EXPECT_TRUE(fs::is_directory(fs::path(r.folder) / folder)) << "the folder is left alone";
  }
}

// In a folder with the sticky bit, another user's report cannot be replaced by a rename, even
// where it may be written: the run stops before the dialogue goes on, as for a folder.
TEST(FaultsE2e, AnotherUsersReportInAStickyFolderIsFatal) {
  if (const std::string why = why_no_unprivileged_runs(); !why.empty()) GTEST_SKIP() << why;
  if (::geteuid() != 0) GTEST_SKIP() << "the report must belong to another user: root gives it";
  const RunResult r =
      run({.program = robust8(),
           .input = script(kSpringEntries),
           .files = {{"SPRING.PAR", spring_par()}, {"SPRING.DAT", spring_dat()},
                     {"SPRING5.OUT", "EARLIER RUN\r\n"}},
           .prepare = [](const std::string& work) {
             const std::string report = work + "/SPRING5.OUT";
             ASSERT_EQ(::chown(report.c_str(), 0, 0), 0);
             ASSERT_EQ(::chmod(report.c_str(), 0666), 0);
             ASSERT_EQ(::chown(work.c_str(), 0, 0), 0);  // nor is the folder the user's
             ASSERT_EQ(::chmod(work.c_str(), 01777), 0);
           },
           .unprivileged = true});
  expect_fatal(r, "Cannot create SPRING5.OUT: Operation not permitted");
  EXPECT_EQ(r.files.at("SPRING5.OUT"), "EARLIER RUN\r\n");
  EXPECT_EQ(r.files.size(), 3u);
}

TEST(FaultsE2e, AReadOnlyFolderIsFatal) {
  if (const std::string why = why_no_unprivileged_runs(); !why.empty()) GTEST_SKIP() << why;
  const RunResult r = run({.program = robust8(),
                           .input = script(kSpringEntries),
                           .files = {{"SPRING.PAR", spring_par()}, {"SPRING.DAT", spring_dat()}},
                           .prepare = [](const std::string& work) { ::chmod(work.c_str(), 0555); },
                           .unprivileged = true});
  expect_fatal(r, "Cannot create SPRING1.OUT: Permission denied");
  expect_no_report_files(r);
  // The dialogue got as far as the SN type question.
  EXPECT_NE(r.transcript.find("     TYPE --> 1 (DEFAULT)    TYPE --> 2            TYPE --> 3      \n? 1\n"),
            std::string::npos)
      << r.transcript;
}

// ---------------------------------------------------------------------------------------
// A report file write that fails: a file size limit makes write(2) fail with EFBIG.

// The reports of an earlier run, in the folder before a run that fails.
constexpr const char* kEarlierReport = "EARLIER RUN\r\n";

RunResult run_spring_limited(long limit, const std::vector<std::string>& entries,
                             bool with_earlier_reports = false) {
  std::map<std::string, std::string> files = {{"SPRING.PAR", spring_par()},
                                              {"SPRING.DAT", spring_dat()}};
  if (with_earlier_reports)
    for (int n = 1; n <= 9; ++n) files[name_of("SPRING", n)] = kEarlierReport;
  return run({.program = robust8(),
              .input = script(entries),
              .files = files,
              .file_size_limit = limit});
}

// Every file of the failed run, kept as .partial or else in place, holds the beginning of the
// file a run without a limit writes: what was written before the failure is all there, nothing
// else is.
void expect_prefixes_of(const RunResult& failed, const RunResult& whole) {
  std::map<std::string, std::string> done = reports(failed);
  for (const auto& [name, content] : partials(failed)) done[name] = content;
  const auto full = reports(whole);
  EXPECT_EQ(done.size(), 9u);
  for (const auto& [name, content] : done) {
    ASSERT_TRUE(full.contains(name)) << name;
    EXPECT_TRUE(full.at(name).starts_with(content)) << name;
  }
  expect_no_temporary_files(failed);
}

TEST(FaultsE2e, AWriteFailureWhileTheTablesAreWrittenIsFatal) {
  // 1024 bytes: the title blocks fit, Table 4.1 (file 1, written whole with the headers)
  // does not, and the flush after the headers fails on file 1 first.
  const RunResult whole = run_spring_limited(0, kSpringEntries);
  ASSERT_EQ(whole.exit_status, 0) << whole.transcript;
  const RunResult r = run_spring_limited(1024, kSpringEntries, true);
  EXPECT_EQ(r.signal, 0) << "SIGXFSZ must not end the program";
  expect_fatal(r, "Cannot write SPRING1.OUT: File too large");
  EXPECT_EQ(r.transcript.find("EXPT NO."), std::string::npos) << "no observation was read";
  // The reports of the earlier run are as they were; the failed run's output is beside them.
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(r.files.at(name_of("SPRING", n)), kEarlierReport) << n;
  expect_prefixes_of(r, whole);
  EXPECT_EQ(r.files.at("SPRING1.OUT.partial").size(), 1024u) << "written up to the limit";
  // The other files hold their title block and headers whole: Table 4.2's header ends with
  // its empty box line, Table 4.4's with its framed blank line; file 7 has its title block.
  const std::vector<std::string> t2 = partial(r, "SPRING2.OUT");
  ASSERT_EQ(t2.size(), 4u + 9u);
  EXPECT_EQ(t2.back(), "    |" + std::string(76, ' ') + "|");
  const std::vector<std::string> t4 = partial(r, "SPRING4.OUT");
  ASSERT_EQ(t4.size(), 4u + 7u);
  EXPECT_EQ(t4.back(), "  |" + std::string(79, ' ') + "|");
  EXPECT_EQ(partial(r, "SPRING7.OUT").size(), 4u);
  EXPECT_EQ(r.files.at("SPRING8.OUT.partial"), "");
  for (int n : {2, 3, 4, 5, 6, 7, 9}) expect_whole_lines(r, partial_name(name_of("SPRING", n)));
}

TEST(FaultsE2e, AWriteFailureInTheSettingsComparisonIsFatal) {
  // 4096 bytes: files 1 to 6 and 9 are smaller and complete; file 7, the trace, grows past
  // the limit in the third pass of the settings comparison, after the listing.
  std::vector<std::string> entries(kSpringEntries.begin(), kSpringEntries.end() - 1);
  for (const char* setting : {"2,2,2,2,2,2,2,2", "3,3,3,3,3,3,3,3", "1,3,1,2,3,3,3,3",
                              "2,1,2,1,2,1,2,1", "1,3,3,3,3,3,3,3", "2,3,1,2,1,2,1,2",
                              "1,2,3,1,2,3,1,2", "0,0,0,0,0,0,0,0"})
    entries.push_back(setting);
  const RunResult whole = run_spring_limited(0, entries);
  ASSERT_EQ(whole.exit_status, 0) << whole.transcript;
  ASSERT_GT(whole.files.at("SPRING7.OUT").size(), 4096u + 1000u);
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9}) ASSERT_LT(whole.files.at(name_of("SPRING", n)).size(), 4096u);
  const RunResult r = run_spring_limited(4096, entries, true);
  EXPECT_EQ(r.signal, 0);
  expect_fatal(r, "Cannot write SPRING7.OUT: File too large");
  expect_prefixes_of(r, whole);
  // Files 1 to 6 and 9 went in place before the listing; the trace cannot follow them, so
  // they go back: the nine names hold the earlier run, the failed run's nine are beside them.
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(r.files.at(name_of("SPRING", n)), kEarlierReport) << n;
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9}) {
    const std::string name = name_of("SPRING", n);
    EXPECT_EQ(mask_clock(r.files.at(partial_name(name))), mask_clock(whole.files.at(name)))
        << name;
  }
  EXPECT_EQ(r.files.at("SPRING7.OUT.partial").size(), 4096u);
  EXPECT_NE(r.transcript.find(" GIVE THE NEW SETTINGS"), std::string::npos);
  EXPECT_EQ(r.transcript.find(" YOUR OUTPUT FILES ARE :- "), std::string::npos)
      << "the run does not go on as if the file were written";
}

// ---------------------------------------------------------------------------------------
// All nine reports or none.

// Files 1 to 6 and 9 have taken their names, 7 and 8 are still being written: the run waits
// for the entry after the listing's prompt.
bool listed_files_in_place(const std::string& folder) {
  std::vector<std::string> pending;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".tmp")) pending.push_back(name.substr(0, 7));
  }
  std::sort(pending.begin(), pending.end());
  return pending == std::vector<std::string>{"SPRING7", "SPRING8"};
}

// File 7 cannot take its name at the end (a folder took it during the settings comparison):
// the listed files, in place since the listing, go back, so that the names hold the earlier
// run; the failed run's nine are kept beside them.
TEST(FaultsE2e, AReportThatCannotTakeItsNameAtTheEndPutsBackTheListedOnes) {
  const RunResult whole = run_spring(spring_par(), spring_dat());
  ASSERT_EQ(whole.exit_status, 0) << whole.transcript;
  std::map<std::string, std::string> files = {{"SPRING.PAR", spring_par()},
                                              {"SPRING.DAT", spring_dat()}};
  for (int n = 1; n <= 9; ++n) files[name_of("SPRING", n)] = kEarlierReport;
  const auto after_the_listing = kSpringEntries.begin() + 4;
  const RunResult r = run(
      {.program = robust8(),
       .input = script({kSpringEntries.begin(), after_the_listing}),
       .files = files,
       .pause = Pause{listed_files_in_place,
                      [](const std::string& folder) {
                        fs::remove(fs::path(folder) / "SPRING7.OUT");
                        fs::create_directory(fs::path(folder) / "SPRING7.OUT");
                      },
                      script({after_the_listing, kSpringEntries.end()})}});
  ASSERT_TRUE(r.paused) << r.transcript;
  expect_fatal(r, "Cannot replace SPRING7.OUT: Is a directory");
  EXPECT_NE(r.transcript.find(" GIVE THE NEW SETTINGS"), std::string::npos);
  for (int n = 1; n <= 9; ++n) {
    const std::string name = name_of("SPRING", n);
    if (n != 7) {
      EXPECT_EQ(r.files.at(name), kEarlierReport) << name;
    }
    EXPECT_EQ(mask_clock(r.files.at(partial_name(name))), mask_clock(whole.files.at(name)))
        << name;
  }
  EXPECT_TRUE(fs::is_directory(fs::path(r.folder) / "SPRING7.OUT"));
  EXPECT_EQ(r.files.size(), 2u + 8u + 9u);
  expect_no_temporary_files(r);
}

// ---------------------------------------------------------------------------------------
// Input files that are folders or cannot be read.

TEST(FaultsE2e, InputFilesThatAreFoldersOrUnreadable) {
  const std::string no_unprivileged_runs = why_no_unprivileged_runs();
  const struct {
    const char* name;
    bool as_folder;  // else present with no read permission
  } cases[] = {
      {"SPRING.PAR", true},
      {"SPRING.DAT", true},
      {"SPRING.PAR", false},
      {"SPRING.DAT", false},
  };
  for (const auto& c : cases) {
    if (!c.as_folder && !no_unprivileged_runs.empty()) continue;
    std::map<std::string, std::string> files = {{"SPRING.PAR", spring_par()},
                                                {"SPRING.DAT", spring_dat()}};
    const std::string name = c.name;
    if (c.as_folder) files.erase(name);
    const RunResult r = run({.program = robust8(),
                             .input = script(kSpringEntries),
                             .files = files,
                             .prepare = [&](const std::string& work) {
                               const fs::path path = fs::path(work) / name;
                               if (c.as_folder) {
                                 fs::create_directory(path);
                               } else {
                                 ::chmod(path.c_str(), 0);
                               }
                             },
                             .unprivileged = !c.as_folder});
    SCOPED_TRACE(name + (c.as_folder ? " as a folder" : " unreadable"));
    expect_fatal(r, "File not found");
    expect_no_report_files(r);
    const bool data_file = name.ends_with(".DAT");
    EXPECT_EQ(r.transcript.find(" NF = 8 ") != std::string::npos, data_file) << r.transcript;
  }
  if (!no_unprivileged_runs.empty())
    GTEST_SKIP() << "the unreadable files were not tried: " << no_unprivileged_runs;
}

// ---------------------------------------------------------------------------------------
// Huge lines.

TEST(FaultsE2e, ATenMegabyteTitle) {
  const std::string title = "LONG TITLE " + std::string(10'000'000, 'T') + " END";
  std::string par = spring_par();
  par.replace(0, par.find("\r\n"), title);
  const RunResult r = run_spring(par, spring_dat());
  ASSERT_EQ(r.exit_status, 0) << tail(r.transcript);
  EXPECT_TRUE(r.transcript.ends_with("STOP in module QZ18X78  at address 0100:0016\n"));
  // Shown whole after the file names, in every title block, and in the listing of every
  // listed file (without leading blanks, which it has none of).
  EXPECT_NE(r.transcript.find("? \n" + title + "\n\n REQUEST FROM USER HIS CHOICE OF SNRATIO"),
            std::string::npos);
  for (int n : {1, 2, 3, 4, 5, 6, 7, 9}) {
    const std::vector<std::string> lines = report(r, name_of("SPRING", n));
    ASSERT_GE(lines.size(), 4u) << n;
    EXPECT_TRUE(lines[2] == title) << "file " << n << " holds the title whole";
    expect_whole_lines(r, name_of("SPRING", n));
  }
  std::size_t shown = 0;
  for (std::size_t at = r.transcript.find("\n" + title + "\n"); at != std::string::npos;
       at = r.transcript.find("\n" + title + "\n", at + 1))
    ++shown;
  EXPECT_EQ(shown, 1u + 1u + 7u) << "step 6, the title block on the console, the listing";
}

TEST(FaultsE2e, TenMegabyteLinesInTheDataFile) {
  // A response name of 10 MB keeps its first 12 characters; an observation of 10 MB of
  // digits is one number item.
  const std::string name = "ELONGATION" + std::string(10'000'000, 'X');
  const std::string observation = "2." + std::string(10'000'000, '0');
  const std::string dat = name + "\r\nMM\r\n2\r\n0\r\n" + observation + "," + kObservations[0] +
                          "\r\n" + spring_observations(2);
  const RunResult r = run_spring(spring_par(), dat);
  ASSERT_EQ(r.exit_status, 0) << tail(r.transcript);
  EXPECT_NE(r.transcript.find(" NUMBER OF OBSERVATIONS PER EXPT = 2   YIDEAL ELONGATIONXX = 0 \n"),
            std::string::npos);
  EXPECT_NE(r.transcript.find(" TCVALUE( 1 , 1 )= 2 \n TCVALUE( 1 , 2 )= .177828 \n"),
            std::string::npos);
  const std::vector<std::string> t4 = report(r, "SPRING4.OUT");
  ASSERT_GT(t4.size(), 11u);
  EXPECT_EQ(t4[5], " .               TABLE 4.4    ELONGATIONXX  ( ELONGATIONXX AT TEST POINTS)");
  EXPECT_EQ(t4[11].substr(0, 18), std::string("  |  1 ") + "   " + " 2      ");
}

// ---------------------------------------------------------------------------------------
// NUL bytes, Ctrl-Z, line ends, bytes above 127.

TEST(FaultsE2e, NulBytesAreDropped) {
  // NULs inside items, and lines of NULs where empty items or zeros are skipped.
  std::string par = spring_par();
  par.replace(par.find("RATE"), 4, with_nuls("RA~TE"));
  par.insert(par.find("8\r\n"), with_nuls("~~~\r\n"));
  par.replace(par.find("STEEL"), 5, with_nuls("ST~~EEL"));
  const std::string dat = with_nuls("~\r\nLEN~GTH\r\nMM\r\n~~\r\n2\r\n0\r\n0.17~7828,0.177828\r\n") +
                          spring_observations(2);
  const RunResult clean = run_spring(spring_par(), spring_dat());
  const RunResult r = run_spring(par, dat);
  ASSERT_EQ(clean.exit_status, 0);
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  EXPECT_EQ(r.transcript.find('\0'), std::string::npos);
  EXPECT_NE(r.transcript.find("SPRING RATE TRIAL"), std::string::npos);
  EXPECT_NE(r.transcript.find(" TCVALUE( 1 , 1 )= .177828 "), std::string::npos);
  EXPECT_EQ(reports(r), reports(clean)) << "the same tables as without the NULs";
  EXPECT_EQ(mask_clock(r.transcript), mask_clock(clean.transcript));
}

TEST(FaultsE2e, CtrlZEndsTheDataFileMidway) {
  // Ctrl-Z before experiment 11's observations: what follows it is never read, and the run
  // ends when experiment 11 asks for its first observation.
  const std::string dat = kSpringHeader + "2\r\n0\r\n" + spring_observations(1, 10) + "\x1a" +
                          spring_observations(11, 18);
  const RunResult r = run_spring(spring_par(), dat);
  expect_fatal(r, "Input past end of file");
  const std::vector<std::string> out = console(r);
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out[out.size() - 5], " TCVALUE( 10 , 2 )= .223872 ");
  EXPECT_EQ(out[out.size() - 4], "EXPT NO. =  11 ");
  EXPECT_EQ(out[out.size() - 3], " THE DATA FILE ENDS AFTER 20 OF THE 36 OBSERVATIONS (18 x 2)");
  EXPECT_EQ(out[out.size() - 2], "");
  // What the run wrote is kept as .partial: Table 4.2 and Table 4.3 have row 11, written
  // before its observations; Table 4.4 and the trace end with experiment 10; the later tables
  // hold their headers.
  EXPECT_EQ(reports(r), (std::map<std::string, std::string>{}));
  const std::vector<std::string> t2 = partial(r, "SPRING2.OUT");
  ASSERT_EQ(t2.size(), 4u + 9u + 11u);
  EXPECT_EQ(t2.back(), table42_row(11, "21211332"));
  EXPECT_EQ(t2[t2.size() - 2], table42_row(10, "21133221"));
  EXPECT_EQ(partial(r, "SPRING3.OUT").size(), 4u + 7u + 11u);
  const std::vector<std::string> t4 = partial(r, "SPRING4.OUT");
  ASSERT_EQ(t4.size(), 4u + 7u + 10u);
  EXPECT_EQ(t4.back().substr(0, 8), "  |  10 ");
  const std::vector<std::string> t7 = partial(r, "SPRING7.OUT");
  ASSERT_EQ(t7.size(), 4u + 10u * 3u);
  EXPECT_EQ(t7[t7.size() - 2], " TCVALUE( 10 , 2 )= .223872 ");
  EXPECT_EQ(t7.back(), " ");
  EXPECT_EQ(partial(r, "SPRING5.OUT").size(), 4u + 9u);
  EXPECT_EQ(r.files.at("SPRING8.OUT.partial"), "");
  for (int n = 1; n <= 9; ++n) expect_whole_lines(r, partial_name(name_of("SPRING", n)));
}

TEST(FaultsE2e, CtrlZEndsTheParameterFileMidway) {
  std::string par = spring_par();
  par.insert(par.find("C,SETTING C"), "\x1a");
  const RunResult r = run_spring(par, spring_dat());
  expect_fatal(r, "Input past end of file");
  EXPECT_NE(r.transcript.find(" NF = 8 \n\nInput past end of file"), std::string::npos)
      << r.transcript;
  expect_no_report_files(r);
}

std::string with_line_ends(const std::string& crlf_text, const std::string& line_end) {
  return std::regex_replace(crlf_text, std::regex("\r\n"), line_end);
}

TEST(FaultsE2e, CrOnlyAndLfOnlyLineEndsReadLikeCrLf) {
  const RunResult crlf = run_spring(spring_par(), spring_dat());
  ASSERT_EQ(crlf.exit_status, 0) << crlf.transcript;
  ASSERT_EQ(reports(crlf).size(), 9u);
  for (const char* line_end : {"\r", "\n"}) {
    const RunResult r = run_spring(with_line_ends(spring_par(), line_end),
                                   with_line_ends(spring_dat(), line_end));
    SCOPED_TRACE(line_end[0] == '\r' ? "CR only" : "LF only");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(reports(r), reports(crlf));
    EXPECT_EQ(mask_clock(r.transcript), mask_clock(crlf.transcript));
  }
}

// Table 4.1's line of one factor, by its layout.
std::string table41_row(const std::string& letter, const std::string& description,
                        std::vector<std::string> levels) {
  auto fit = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  };
  levels.resize(3);
  return "    | " + letter + ". " + "  " + fit(description, 10) + std::string(6, ' ') +
         fit(levels[0], 6) + std::string(5, ' ') + fit(levels[1], 6) + std::string(5, ' ') +
         fit(levels[2], 6) + "  |";
}

TEST(FaultsE2e, BytesAbove127PassThroughAndCountAsColumns) {
  // Latin-1 and UTF-8 bytes in the title, a letter, descriptions, level texts, the response
  // name and the unit: passed on unchanged, every byte one column.
  const std::string title = "PR\xDC" "FSTAND \xB0" "C \xC3\xA4\xC3\xB6\xC3\xBC";
  std::string par = title + "\r\n8\r\n\xC4,DR\xC4HTE,2,\xB5" "M,\xC3\xA9T\xC3\xA9\r\n";
  par += "B,TEMP \xB0" "C,3,20\xB0" "C,\xC4\xD6\xDC\xE4\xF6\xFC\xDF,\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\r\n";
  for (char letter = 'C'; letter <= 'H'; ++letter)
    par += std::string(1, letter) + ",SETTING " + letter + ",3,LOW,MID,HIGH\r\n";
  par += "0,0\r\n";
  const std::string dat = "H\xC4RTE\r\n\xB5M\r\n2\r\n0\r\n" + spring_observations();
  const RunResult r = run_spring(par, dat);
  ASSERT_EQ(r.exit_status, 0) << r.transcript;
  EXPECT_NE(r.transcript.find("? \n" + title + "\n\n"), std::string::npos);

  const std::vector<std::string> t1 = report(r, "SPRING1.OUT");
  ASSERT_GE(t1.size(), 14u);
  EXPECT_EQ(t1[2], title);
  // "\xC3\xA9T\xC3\xA9" is five bytes; "\xC4\xD6\xDC\xE4\xF6\xFC\xDF" is cut to six, and so
  // is the eight-byte "\xC3\xA4" four times (three letters on a UTF-8 screen).
  EXPECT_EQ(t1[12], table41_row("\xC4", "DR\xC4HTE", {"\xB5M", "\xC3\xA9T\xC3\xA9"}));
  EXPECT_EQ(t1[13], table41_row("B", "TEMP \xB0" "C",
                                {"20\xB0" "C", "\xC4\xD6\xDC\xE4\xF6\xFC", "\xC3\xA4\xC3\xA4\xC3\xA4"}));
  EXPECT_EQ(t1[12].size(), 58u);

  // The five-byte response name gets four blanks in front and three behind.
  const std::string YNAME = "    H\xC4RTE   ";
  const std::vector<std::string> t4 = report(r, "SPRING4.OUT");
  ASSERT_GE(t4.size(), 6u);
  EXPECT_EQ(t4[5], " .               TABLE 4.4    " + YNAME + "  ( " + YNAME + " AT TEST POINTS)");
  const std::vector<std::string> t5 = report(r, "SPRING5.OUT");
  ASSERT_GE(t5.size(), 11u);
  EXPECT_EQ(t5[10], "    |  No.         \xC4   B   C   D   E   F   G   H( \xB5M     )  (dB)  |");
  EXPECT_EQ(t5[10].size(), 67u);
  // Table 4.2's assignment line has the letter in column 22.
  const std::vector<std::string> t2 = report(r, "SPRING2.OUT");
  ASSERT_GE(t2.size(), 11u);
  EXPECT_EQ(t2[10].substr(0, 22), std::string("    |  No. ") + std::string(10, ' ') + "\xC4");
}

// ---------------------------------------------------------------------------------------
// Observation counts and observations that cannot be used.

TEST(FaultsE2e, ObservationCounts) {
  const struct {
    const char* count_and_ideal;
    const char* count_line;  // the console line after the table headers
    const char* fault;
  } cases[] = {
      // The count 0 is skipped like every zero ahead of the count; so is the ideal value 0
      // after it, and the first observation becomes the count.
      {"0\r\n0", " NUMBER OF OBSERVATIONS PER EXPT = .177828  IS NOT A WHOLE NUMBER (1 TO 10)",
       "Number of observations not a whole number"},
      {"-1\r\n0", " NUMBER OF OBSERVATIONS PER EXPT =-1  IS OUT OF RANGE (1 TO 10)",
       "Number of observations out of range"},
      {"11\r\n0", " NUMBER OF OBSERVATIONS PER EXPT = 11  IS OUT OF RANGE (1 TO 10)",
       "Number of observations out of range"},
      {"2.5\r\n0", " NUMBER OF OBSERVATIONS PER EXPT = 2.5  IS NOT A WHOLE NUMBER (1 TO 10)",
       "Number of observations not a whole number"},
      {"1E9\r\n0", " NUMBER OF OBSERVATIONS PER EXPT = 1E+09  IS OUT OF RANGE (1 TO 10)",
       "Number of observations out of range"},
      // The count 0 before the count 2: the 2 is the count and the 0 after it the ideal value,
      // as without the 0.
      {"0\r\n2\r\n0", " NUMBER OF OBSERVATIONS PER EXPT = 2   YIDEAL    LENGTH    = 0 ", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count_and_ideal);
    const RunResult r =
        run_spring(spring_par(), kSpringHeader + c.count_and_ideal + "\r\n" + spring_observations());
    const std::vector<std::string> out = console(r);
    EXPECT_NE(std::find(out.begin(), out.end(), c.count_line), out.end()) << r.transcript;
    if (c.fault == nullptr) {
      EXPECT_EQ(r.exit_status, 0);
      continue;
    }
    expect_fatal(r, c.fault);
    EXPECT_EQ(r.transcript.find("EXPT NO."), std::string::npos) << "no observation is read";
    EXPECT_EQ(partial(r, "SPRING4.OUT").size(), 4u + 7u) << "Table 4.4 holds its header";
    EXPECT_EQ(partial(r, "SPRING7.OUT").size(), 4u) << "file 7 holds its title block";
    for (int n = 1; n <= 9; ++n) expect_whole_lines(r, partial_name(name_of("SPRING", n)));
  }
}

TEST(FaultsE2e, TheCountZeroTakesTheIdealValueAsTheCount) {
  // "0, 2" then the 36 observations: the 0 is skipped, 2 is the count, the first observation
  // the ideal value; the observations move up by one. The lines hold two values each, one
  // experiment a line: experiment 1 has only one left on line 5.
  const RunResult r = run_spring(spring_par(), kSpringHeader + "0\r\n2\r\n" + spring_observations());
  expect_fatal(r, "Wrong number of observations");
  EXPECT_NE(r.transcript.find(" NUMBER OF OBSERVATIONS PER EXPT = 2   YIDEAL    LENGTH    = .177828 \n"),
            std::string::npos);
  const std::vector<std::string> out = console(r);
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[out.size() - 4], " TCVALUE( 1 , 1 )= .177828 ");
  EXPECT_EQ(out[out.size() - 3],
            " LINE 5 OF THE DATA FILE HOLDS ONLY 1 OF THE 2 OBSERVATIONS OF EXPERIMENT 1");
  EXPECT_EQ(partial(r, "SPRING4.OUT").size(), 4u + 7u);
}

// An observation item with no number in it ends the run at once, naming the experiment, the
// observation and what stood there: never read as 0.
TEST(FaultsE2e, ObservationsThatAreNotNumbersEndTheRun) {
  const struct {
    const char* name;
    const char* second_experiment;  // experiment 2's line of the data file
    int k;                          // the observation that is not a number
    const char* said;               // the console line after "OF EXPERIMENT 2"
  } cases[] = {
      {"a word", "0.199526,N/A", 2, " IS NOT A NUMBER: \"N/A\""},
      {"a lone minus", "0.199526,-", 2, " IS NOT A NUMBER: \"-\""},
      {"a lone point", " . ,0.199526", 1, " IS NOT A NUMBER: \".\""},
      {"a lone plus with tabs", "0.199526\t,\t+\t", 2, " IS NOT A NUMBER: \"+\""},
      {"an empty field", "0.199526,,0.199526", 2, " IS AN EMPTY FIELD (LINE 6)"},
      {"a quoted empty field", "\"0.199526\",\"\",\"0.199526\"", 2,
       " IS AN EMPTY FIELD (LINE 6)"},
      {"a long word cut to twenty", "NOT-MEASURED:GAUGE-BROKEN,0.199526", 1,
       " IS NOT A NUMBER: \"NOT-MEASURED:GAUGE-B\""},
      // A number item ends at a blank: the word before it is the item.
      {"words", "NOT MEASURED,0.199526", 1, " IS NOT A NUMBER: \"NOT\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dat = kSpringHeader + "2\r\n0\r\n" + spring_observations(1, 1) +
                            c.second_experiment + "\r\n" + spring_observations(3, 18);
    const RunResult r = run_spring(spring_par(), dat);
    expect_fatal(r, "Observation not a number");
    const std::vector<std::string> out = console(r);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[out.size() - 3],
              " OBSERVATION " + std::to_string(c.k) + " OF EXPERIMENT 2" + c.said);
    EXPECT_EQ(out[out.size() - 2], "");
    EXPECT_TRUE(out.back().ends_with(" at address 4000:0020")) << out.back();
    // Table 4.4 holds experiment 1 only; the trace the observations read before.
    EXPECT_EQ(reports(r), (std::map<std::string, std::string>{}));
    EXPECT_EQ(partial(r, "SPRING4.OUT").size(), 4u + 7u + 1u);
    const std::vector<std::string> t7 = partial(r, "SPRING7.OUT");
    ASSERT_FALSE(t7.empty());
    EXPECT_EQ(t7.back(), c.k == 1 ? " " : " TCVALUE( 2 , 1 )= .199526 ");
  }
}

// An item that starts with a number keeps the number and drops the rest: a unit typed after
// each observation reads as without it.
TEST(FaultsE2e, ANumberFollowedByAUnitReadsAsTheNumber) {
  std::string with_units = kSpringHeader + "2\r\n0\r\n";
  for (int j = 1; j <= 18; ++j)
    with_units += std::string(kObservations[j - 1]) + "MM , " + kObservations[j - 1] + "mm\r\n";
  const RunResult clean = run_spring(spring_par(), spring_dat());
  const RunResult r = run_spring(spring_par(), with_units);
  ASSERT_EQ(clean.exit_status, 0);
  EXPECT_EQ(r.exit_status, 0) << tail(r.transcript);
  EXPECT_EQ(reports(r), reports(clean));
  EXPECT_EQ(mask_clock(r.transcript), mask_clock(clean.transcript));
}

TEST(FaultsE2e, ObservationsTheArithmeticCannotTake) {
  const struct {
    const char* third_experiment;  // the observations of experiment 3
    const char* sn_type;
    const char* fault;
    const char* line_before;  // the console line before the error report's new line
  } cases[] = {
      // Beyond the single-precision range: the file item itself overflows.
      {"1E39,0.223872", "1", "Overflow", "EXPT NO. =  3 "},
      // Larger-the-better divides by each observation's square.
      {"0,0.223872", "2", "Division by zero", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.third_experiment);
    const std::string dat = kSpringHeader + "2\r\n0\r\n" + spring_observations(1, 2) +
                            c.third_experiment + "\r\n" + spring_observations(4, 18);
    std::vector<std::string> entries = kSpringEntries;
    entries[3] = c.sn_type;
    const RunResult r = run_spring(spring_par(), dat, entries);
    expect_fatal(r, c.fault);
    const std::vector<std::string> out = console(r);
    ASSERT_GE(out.size(), 3u);
    if (c.line_before != nullptr) {
      EXPECT_EQ(out[out.size() - 3], c.line_before);
      EXPECT_EQ(partial(r, "SPRING4.OUT").size(), 4u + 7u + 2u) << "rows 1 and 2";
    } else {
      // Which experiment, and why, before the error report.
      ASSERT_GE(out.size(), 5u);
      EXPECT_TRUE(out[out.size() - 5].starts_with("SNVAL( 2 )=")) << out[out.size() - 5];
      EXPECT_EQ(out[out.size() - 4], " THE S/N RATIO OF EXPERIMENT 3 CANNOT BE COMPUTED:");
      EXPECT_EQ(out[out.size() - 3], " OBSERVATION 1 IS 0");
      EXPECT_EQ(partial(r, "SPRING5.OUT").size(), 4u + 9u + 2u) << "rows 1 and 2";
    }
    for (int n = 1; n <= 9; ++n) expect_whole_lines(r, partial_name(name_of("SPRING", n)));
  }
}

// ---------------------------------------------------------------------------------------
// Standard input that ends at an entry.

TEST(FaultsE2e, InputEndingAtEachEntry) {
  const RunResult whole = run_spring(spring_par(), spring_dat());
  ASSERT_EQ(whole.exit_status, 0) << whole.transcript;
  const auto full = reports(whole);
  const std::string nominal = " NOMA?, NOMB?, NOMC?, NOMD?, NOME?, NOMF?, NOMG?, NOMH?; ";
  const struct {
    std::size_t entries;  // entries given before the input ends
    const char* prompt;   // the line above the unanswered "? "
  } cases[] = {
      {0, "  1    OR     0 (DEFAULT)"},
      {1, "  <CR> TO READ FROM THE DEFAULT FILE 'KADO8.PAR' "},
      {2, "  <CR> TO READ FROM THE DEFAULT FILE 'SPRING.DAT'"},
      {3, "     TYPE --> 1 (DEFAULT)    TYPE --> 2            TYPE --> 3      "},
      {4, " TYPE A <CR>  OR  <ENTER>  TO CONTINUE"},
      {5, nominal.c_str()},
      {6, " OPTA?, OPTB?, OPTC?, OPTD?, OPTE?, OPTF?, OPTG?, OPTH? else 0,0,0,0,0,0,0,0"},
      {7, " NEWA?, NEWB?, NEWC?, NEWD?, NEWE?, NEWF?, NEWG?, NEWH? else 0,0,0,0,0,0,0,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    const std::vector<std::string> given(kSpringEntries.begin(),
                                         kSpringEntries.begin() + static_cast<long>(c.entries));
    const RunResult r = run_spring(spring_par(), spring_dat(), given);
    expect_fatal(r, "Input past end of file");
    const std::vector<std::string> out = console(r);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[out.size() - 3], c.prompt);
    EXPECT_EQ(out[out.size() - 2], "? ");
    const auto done = reports(r);
    if (c.entries < 4) {
      EXPECT_TRUE(done.empty()) << "no report file before the SN type is known";
      continue;
    }
    // Files 1 to 6 and 9 were complete before the continue entry; 7 and 8 hold what was
    // written up to the entry, whole lines only.
    ASSERT_EQ(done.size(), 9u);
    for (int n : {1, 2, 3, 4, 5, 6, 8, 9}) {
      const std::string name = name_of("SPRING", n);
      EXPECT_EQ(done.at(name), full.at(name)) << name;
    }
    const std::string& trace = done.at("SPRING7.OUT");
    EXPECT_TRUE(full.at("SPRING7.OUT").starts_with(trace));
    expect_whole_lines(r, "SPRING7.OUT");
    const std::vector<std::string> t7 = report(r, "SPRING7.OUT");
    ASSERT_GE(t7.size(), 2u);
    if (c.entries < 7) {
      EXPECT_TRUE(std::regex_match(t7[t7.size() - 2],
                                   std::regex("     OPTIMUM  LEVELS  --->   (. [123] ){8}")))
          << t7[t7.size() - 2];
      EXPECT_EQ(t7.back(), "");
    } else {
      EXPECT_TRUE(t7.back().starts_with("  MEAN    LENGTH    =")) << t7.back();
    }
  }
  // The final key is not an entry: input ending there ends the run normally.
  EXPECT_TRUE(whole.transcript.ends_with(
      " TYPE <CR> OR <ENTER> TO END THE SESSION\n\n\nSTOP in module QZ18X78  at address 0100:0016\n"));
}

}  // namespace
}  // namespace robust::e2e
