#include "reports/report_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/run_end.h"
#include "reports/report_listing.h"
#include "terminal/console.h"
#include "tests/temp_folder.h"

namespace robust {
namespace {

namespace fs = std::filesystem;

ReportFile rf(int digit) { return static_cast<ReportFile>(digit); }

// A fresh folder per test, removed afterwards.
class ReportFilesTest : public ::testing::Test {
 protected:
  std::string base() const { return dir_ + "/KADO8"; }
  static std::string read(const std::string& name) { return read_file(name); }
  std::vector<std::string> names() const { return folder_.names(); }
  // The content of file n under its temporary name.
  std::string temporary(int n) const {
    return read(path(n) + "." + std::to_string(::getpid()) + ".tmp");
  }
  std::string path(int n) const { return base() + std::to_string(n) + ".OUT"; }
  bool exists(int n) const { return fs::exists(path(n)); }
  std::string content(int n) const { return read_file(path(n)); }

  TempFolder folder_{"robust-report-files"};
  std::string dir_ = folder_.str();
};

// A non-interactive console whose output lands in a file of the test folder.
class CapturedConsole {
 public:
  explicit CapturedConsole(const std::string& dir)
      : path_(dir + "/console.txt"),
        in_(::open("/dev/null", O_RDONLY)),
        out_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)),
        console_(in_, out_) {}
  ~CapturedConsole() {
    ::close(in_);
    ::close(out_);
  }
  Console& get() { return console_; }
  std::string text() {
    console_.flush();
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string path_;
  int in_;
  int out_;
  Console console_;
};

// The message of the FatalError that `action` throws, or "<no error>".
template <typename Action>
std::string fatal_message(Action action, std::string* cause = nullptr) {
  try {
    action();
  } catch (const FatalError& error) {
    EXPECT_EQ(error.site.substr(0, 5), "0100:") << error.message;
    if (cause) *cause = error.cause;
    return error.message;
  }
  return "<no error>";
}

const char kTitleBlock[] =
    " TAGUCHI METHOD.   L18 EXPT....VORN  03-14-1995  09:05:07\r\n"
    "\r\n"
    "PLATING TRIAL\r\n"
    "\r\n";

TEST_F(ReportFilesTest, NamesAreBaseNameDigitAndOut) {
  ReportFiles files;
  EXPECT_EQ(fatal_message([&] { files.open(dir_ + "/A"); }), "<no error>");
  for (int n = 1; n <= 9; ++n)
    EXPECT_EQ(files.file_name(rf(n)), dir_ + "/A" + std::to_string(n) + ".OUT");
  files.close_all();
  EXPECT_EQ(names(), (std::vector<std::string>{"A1.OUT", "A2.OUT", "A3.OUT", "A4.OUT", "A5.OUT",
                                               "A6.OUT", "A7.OUT", "A8.OUT", "A9.OUT"}));
}

// Until a file is complete it has a temporary name of its own: its name, a part unique to the
// run and ".tmp".
TEST_F(ReportFilesTest, FilesAreWrittenUnderTemporaryNamesUntilComplete) {
  ReportFiles files;
  files.open(base());
  const std::string unique = "." + std::to_string(::getpid()) + ".tmp";
  std::vector<std::string> expected;
  for (int n = 1; n <= 9; ++n) expected.push_back("KADO8" + std::to_string(n) + ".OUT" + unique);
  EXPECT_EQ(names(), expected);
  files.close_all();
  EXPECT_EQ(names().size(), 9u);
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(exists(n)) << n;
}

// A temporary name that is taken, even by a link, is never followed: the next one is used.
TEST_F(ReportFilesTest, ATakenTemporaryNameIsNeverFollowed) {
  const std::string victim = dir_ + "/victim";
  std::ofstream(victim) << "KEEP";
  const std::string taken = path(4) + "." + std::to_string(::getpid()) + ".tmp";
  fs::create_symlink(victim, taken);
  ReportFiles files;
  files.open(base());
  files.out(rf(4)).text("NEW").end_line();
  files.close_all();
  EXPECT_EQ(content(4), "NEW\r\n");
  EXPECT_EQ(read(victim), "KEEP");
  EXPECT_TRUE(fs::is_symlink(taken));
}

// A file that cannot be created ends the run at once, in the order 1, 2, 3, 4, 5, 6, 8, 9, 7,
// and takes back the files made so far: nothing is left but what was there.
TEST_F(ReportFilesTest, CreationOrderAndTheFileThatCannotBeCreated) {
  for (int blocked : {1, 8, 9, 7}) {
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    fs::create_directory(path(blocked));  // a folder of that name cannot be replaced
    {
      ReportFiles files;
      EXPECT_EQ(fatal_message([&] { files.open(base()); }),
                "Cannot create " + path(blocked) + ": Is a directory");
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"KADO8" + std::to_string(blocked) + ".OUT"}));
  }
}

TEST_F(ReportFilesTest, ReadOnlyFolderIsFatalNamingTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  ReportFiles files;
  EXPECT_EQ(fatal_message([&] { files.open(base()); }),
            "Cannot create " + path(1) + ": Permission denied");
}

// Renaming would replace a report the user may not write; the run refuses it as an open for
// writing would.
TEST_F(ReportFilesTest, AReportTheRunMayNotWriteIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  std::ofstream(path(3)) << "OLD";
  ASSERT_EQ(::chmod(path(3).c_str(), 0444), 0);
  ReportFiles files;
  EXPECT_EQ(fatal_message([&] { files.open(base()); }),
            "Cannot create " + path(3) + ": Permission denied");
  EXPECT_EQ(content(3), "OLD");
}

TEST_F(ReportFilesTest, TitleBlocksToEveryFileButEightAndToTheConsole) {
  CapturedConsole console(dir_);
  {
    ReportFiles files;
    files.open(base());
    files.write_title_blocks("PLATING TRIAL", "03-14-1995", "09:05:07", console.get().out());
    // On the disk with the phase's flush, before any close.
    files.flush_all();
    for (int n : {1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_EQ(temporary(n), kTitleBlock) << "file " << n;
    EXPECT_EQ(temporary(8), "");
    files.close_all();
  }
  for (int n : {1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_EQ(content(n), kTitleBlock) << "file " << n;
  EXPECT_EQ(console.text(),
            " TAGUCHI METHOD.   L18 EXPT....VORN  03-14-1995  09:05:07\n\nPLATING TRIAL\n\n");
}

TEST_F(ReportFilesTest, LinesEndWithCrLfAndReachTheDiskAtEachFlush) {
  ReportFiles files;
  files.open(base());
  files.out(rf(8)).text(" POOLING").end_line();
  files.out(rf(4)).text("A").tab(5).number(1.5f).end_line().end_line();
  EXPECT_EQ(temporary(8), "");  // still in the printer
  files.flush_all();
  EXPECT_EQ(temporary(8), " POOLING\r\n");
  EXPECT_EQ(temporary(4), "A    1.5 \r\n\r\n");
  files.out(rf(8)).text("MORE").end_line();
  files.close_all();
  EXPECT_EQ(content(8), " POOLING\r\nMORE\r\n");
}

TEST_F(ReportFilesTest, ACompleteRunReplacesTheReportsAndTheStalePartialFiles) {
  for (int n = 1; n <= 9; ++n) {
    std::ofstream(path(n)) << std::string(5000, 'x') << "\n";
    std::ofstream(path(n) + ".partial") << "STALE";
  }
  std::ofstream(dir_ + "/OTHER1.OUT.partial") << "NOT OURS";
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  files.write_title_blocks("PLATING TRIAL", "03-14-1995", "09:05:07", console.get().out());
  files.close_listed();
  files.close_all();
  for (int n : {1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_EQ(content(n), kTitleBlock) << "file " << n;
  EXPECT_EQ(content(8), "");
  for (int n = 1; n <= 9; ++n) EXPECT_FALSE(fs::exists(path(n) + ".partial")) << n;
  EXPECT_EQ(read(dir_ + "/OTHER1.OUT.partial"), "NOT OURS");
}

TEST_F(ReportFilesTest, ClosesListedFilesAndKeepsSevenAndEightOpen) {
  ReportFiles files;
  files.open(base());
  for (int n = 1; n <= 9; ++n) files.out(rf(n)).text("F" + std::to_string(n)).end_line();
  files.close_listed();
  for (int n : {1, 2, 3, 4, 5, 6, 9}) EXPECT_EQ(content(n), "F" + std::to_string(n) + "\r\n");
  EXPECT_FALSE(exists(7));  // not closed, so not yet in place
  EXPECT_FALSE(exists(8));
  files.out(rf(7)).text("TRACE").end_line();
  files.close_all();
  EXPECT_EQ(content(7), "F7\r\nTRACE\r\n");
  EXPECT_EQ(content(8), "F8\r\n");
}

// A run that fails before the listing leaves the earlier reports as they were and keeps what
// it wrote beside them; one that fails after it has its reports in place, 7 and 8 included.
TEST_F(ReportFilesTest, AFailureKeepsTheEarlierReportsAndTheRunsOutputAsPartial) {
  for (bool after_listing : {false, true}) {
    for (int n = 1; n <= 9; ++n) std::ofstream(path(n), std::ios::binary) << "EARLIER\r\n";
    {
      ReportFiles files;
      files.open(base());
      for (int n = 1; n <= 9; ++n) files.out(rf(n)).text("F" + std::to_string(n)).end_line();
      files.flush_all();
      if (after_listing) files.close_listed();
      files.out(rf(7)).text("MORE").end_line();
      files.close_after_failure();
    }
    for (int n = 1; n <= 9; ++n) {
      const std::string mine = "F" + std::to_string(n) + "\r\n" + (n == 7 ? "MORE\r\n" : "");
      if (after_listing) {
        EXPECT_EQ(content(n), mine) << n;
        EXPECT_FALSE(fs::exists(path(n) + ".partial")) << n;
      } else {
        EXPECT_EQ(content(n), "EARLIER\r\n") << n;
        EXPECT_EQ(read(path(n) + ".partial"), mine) << n;
      }
    }
    EXPECT_EQ(names().size(), after_listing ? 9u : 18u) << "no temporary file remains";
  }
}

TEST_F(ReportFilesTest, TheDestructorEndsLikeAFailure) {
  {
    ReportFiles files;
    files.open(base());
    files.out(rf(2)).text("HALF").end_line();
  }
  EXPECT_FALSE(exists(2));
  EXPECT_EQ(read(path(2) + ".partial"), "HALF\r\n");
  EXPECT_EQ(names().size(), 9u);
}

// A file grown past the size limit: the first write is cut short, the rest fails with EFBIG.
// Run in a child process, since the limit and SIGXFSZ belong to the process. `when` says
// where the failing write happens; the report shows the message, then what the folder holds.
enum class FailingWrite { kFlush, kCloseListed, kCloseAll };

void write_past_the_size_limit(const std::string& dir, FailingWrite when) {
  std::signal(SIGXFSZ, SIG_IGN);
  const std::string base = dir + "/KADO8";
  std::ofstream(base + "5.OUT") << "EARLIER";
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit before = limit;
  limit.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::string message;
  {
    ReportFiles files;
    files.open(base);
    files.out(rf(when == FailingWrite::kCloseAll ? 8 : 5)).text(std::string(150, 'y')).end_line();
    files.out(rf(9)).text("NINE").end_line();
    message = fatal_message([&] {
      if (when == FailingWrite::kFlush) files.flush_all();
      if (when != FailingWrite::kCloseAll) files.close_listed();
      files.close_all();
    });
    files.close_after_failure();
  }
  ::setrlimit(RLIMIT_FSIZE, &before);  // the report below is longer than the limit
  std::vector<fs::path> listing;
  for (const auto& entry : fs::directory_iterator(dir)) listing.push_back(entry.path());
  std::sort(listing.begin(), listing.end());
  std::string shown = "[" + message + "]";
  for (const fs::path& e : listing)
    shown += " " + e.filename().string() + ":" + std::to_string(fs::file_size(e));
  std::fprintf(stderr, "%s\n", shown.c_str());
  std::exit(0);
}

TEST_F(ReportFilesTest, AFailedWriteIsFatalAndKeepsTheFileAsPartial) {
  // While the tables are written: every file is kept as .partial, the earlier file 5 stays.
  EXPECT_EXIT(write_past_the_size_limit(dir_, FailingWrite::kFlush), ::testing::ExitedWithCode(0),
              "\\[Cannot write " + path(5) + ": File too large\\] KADO81.OUT.partial:0 "
              "KADO82.OUT.partial:0 KADO83.OUT.partial:0 KADO84.OUT.partial:0 KADO85.OUT:7 "
              "KADO85.OUT.partial:100 KADO86.OUT.partial:0 KADO87.OUT.partial:0 "
              "KADO88.OUT.partial:0 KADO89.OUT.partial:6\n");
  // At the close before the listing: none goes in place, all are kept as .partial.
  fs::remove_all(dir_);
  fs::create_directory(dir_);
  EXPECT_EXIT(write_past_the_size_limit(dir_, FailingWrite::kCloseListed),
              ::testing::ExitedWithCode(0),
              "\\[Cannot write " + path(5) + ": File too large\\] KADO81.OUT.partial:0 "
              "KADO82.OUT.partial:0 KADO83.OUT.partial:0 KADO84.OUT.partial:0 KADO85.OUT:7 "
              "KADO85.OUT.partial:100 KADO86.OUT.partial:0 KADO87.OUT.partial:0 "
              "KADO88.OUT.partial:0 KADO89.OUT.partial:6\n");
  // At the one close of an early end, all nine at once: none goes in place either.
  fs::remove_all(dir_);
  fs::create_directory(dir_);
  EXPECT_EXIT(write_past_the_size_limit(dir_, FailingWrite::kCloseAll),
              ::testing::ExitedWithCode(0),
              "\\[Cannot write " + path(8) + ": File too large\\] KADO81.OUT.partial:0 "
              "KADO82.OUT.partial:0 KADO83.OUT.partial:0 KADO84.OUT.partial:0 KADO85.OUT:7 "
              "KADO85.OUT.partial:0 KADO86.OUT.partial:0 KADO87.OUT.partial:0 "
              "KADO88.OUT.partial:100 KADO89.OUT.partial:6\n");
}

// ---------------------------------------------------------------------------------------
// All nine or none: the names hold one run, the earlier one or this one.

// The earlier run's reports, "EARLIER n" in file n.
class AllOrNoneTest : public ReportFilesTest {
 protected:
  void SetUp() override {
    for (int n = 1; n <= 9; ++n) std::ofstream(path(n), std::ios::binary) << earlier(n);
  }
  static std::string earlier(int n) { return "EARLIER " + std::to_string(n) + "\r\n"; }
  static std::string mine(int n) { return "F" + std::to_string(n) + "\r\n"; }
  void open_and_write(ReportFiles& files) {
    files.open(base());
    for (int n = 1; n <= 9; ++n) files.out(rf(n)).text("F" + std::to_string(n)).end_line();
  }
  // The earlier reports under their names, the run's beside them, nothing else.
  void expect_earlier_kept_and_mine_partial() const {
    for (int n = 1; n <= 9; ++n) {
      EXPECT_EQ(content(n), earlier(n)) << n;
      EXPECT_EQ(read(path(n) + ".partial"), mine(n)) << n;
    }
    EXPECT_EQ(names().size(), 18u);
  }
};

// The file named here is "held open by another program" for the check.
std::string g_held;
bool held_for_the_test(const std::string& name) { return name == g_held; }

// A report held open is found before the first rename, whether it is one of the listed files
// or one of the two that go in place at the end.
TEST_F(AllOrNoneTest, AReportHeldOpenStopsTheSetBeforeTheFirstRename) {
  for (int held : {1, 6, 7}) {
    SetUp();
    g_held = path(held);
    {
      ReportFiles files;
      files.check_held_open_with(held_for_the_test);
      open_and_write(files);
      std::string cause;
      EXPECT_EQ(fatal_message([&] { files.close_listed(); }, &cause), "Report file in use");
      EXPECT_EQ(files.held_open_report(), path(held));
      // The line on standard error names the report as the console does.
      EXPECT_EQ(cause, path(held) +
                           " IS OPEN IN ANOTHER PROGRAM: CLOSE IT AND RUN THE ANALYSIS AGAIN");
    }
    expect_earlier_kept_and_mine_partial();
    for (int n = 1; n <= 9; ++n) fs::remove(path(n) + ".partial");
  }
}

// Held open after the listing: the listed files go back to the earlier run's, whether the
// run ends normally or by a failure.
TEST_F(AllOrNoneTest, AReportHeldOpenAtTheEndPutsBackTheListedFiles) {
  for (bool after_failure : {false, true}) {
    SetUp();
    g_held.clear();
    {
      ReportFiles files;
      files.check_held_open_with(held_for_the_test);
      open_and_write(files);
      files.close_listed();
      for (int n : {1, 2, 3, 4, 5, 6, 9}) EXPECT_EQ(content(n), mine(n)) << n;
      EXPECT_EQ(content(7), earlier(7));
      g_held = path(8);
      if (after_failure) {
        files.close_after_failure();
      } else {
        EXPECT_EQ(fatal_message([&] { files.close_all(); }), "Report file in use");
      }
      EXPECT_EQ(files.held_open_report(), path(8));
    }
    expect_earlier_kept_and_mine_partial();
    for (int n = 1; n <= 9; ++n) fs::remove(path(n) + ".partial");
  }
}

// A name taken by a folder after the files were made is found by the check alike.
TEST_F(AllOrNoneTest, ANameTheRunCannotTakeStopsTheSet) {
  ReportFiles files;
  open_and_write(files);
  fs::remove(path(6));
  fs::create_directory(path(6));
  EXPECT_EQ(fatal_message([&] { files.close_listed(); }),
            "Cannot replace " + path(6) + ": Is a directory");
  EXPECT_FALSE(files.held_open_report());
  for (int n = 1; n <= 9; ++n) {
    if (n != 6) {
      EXPECT_EQ(content(n), earlier(n)) << n;
    }
    EXPECT_EQ(read(path(n) + ".partial"), mine(n)) << n;
  }
  EXPECT_TRUE(fs::is_directory(path(6)));
}

// A rename that fails after others succeeded (here: no name is left to keep the earlier
// file 5 aside) puts back the four before it.
TEST_F(AllOrNoneTest, ARenameThatFailsPutsBackTheFilesBeforeIt) {
  const std::string stem = path(5) + "." + std::to_string(::getpid());
  std::vector<std::string> taken = {stem + ".old"};
  for (int k = 1; k < 100; ++k) taken.push_back(stem + "-" + std::to_string(k) + ".old");
  for (const std::string& name : taken) std::ofstream(name) << "TAKEN";
  {
    ReportFiles files;
    open_and_write(files);
    EXPECT_EQ(fatal_message([&] { files.close_listed(); }),
              "Cannot replace " + path(5) + ": File exists");
  }
  for (const std::string& name : taken) {
    EXPECT_EQ(read(name), "TAKEN");
    fs::remove(name);
  }
  expect_earlier_kept_and_mine_partial();
}

// While files 7 and 8 are still open the earlier listed reports are kept aside; once the set
// is complete nothing but the nine reports remains.
TEST_F(AllOrNoneTest, TheEarlierReportsAreKeptAsideUntilTheSetIsComplete) {
  ReportFiles files;
  open_and_write(files);
  files.close_listed();
  const std::string aside = path(3) + "." + std::to_string(::getpid()) + ".old";
  EXPECT_EQ(read(aside), earlier(3));
  files.close_all();
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(content(n), mine(n)) << n;
  EXPECT_EQ(names().size(), 9u);
}

// The listing reads the files back as file items: blanks around a line are dropped, a line
// with commas becomes one console line per part, an empty line stays, and the last line of
// the file (the item that reaches its end) is not shown.
TEST_F(ReportFilesTest, ListingShowsTheFilesAsItems) {
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  files.out(rf(1)).text("   TAGUCHI   ").end_line().end_line().text(" A, B ,C").end_line();
  files.out(rf(1)).text(" ").end_line();
  for (int n : {2, 3, 4, 5, 6, 9}) files.out(rf(n)).text("FILE " + std::to_string(n)).end_line().text(" ").end_line();
  files.out(rf(7)).text("NEVER LISTED").end_line();
  files.close_listed();
  list_report_files(files, console.get());
  EXPECT_EQ(console.text(),
            "TAGUCHI\n\nA\nB\nC\n"
            "FILE 2\nFILE 3\nFILE 4\nFILE 5\nFILE 6\nFILE 9\n");
}

TEST_F(ReportFilesTest, ListingStopsAtTheThousandthItem) {
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  for (int k = 1; k <= 1005; ++k) files.out(rf(1)).text("L" + std::to_string(k)).end_line();
  // File 2 stays empty and shows nothing.
  for (int n : {3, 4, 5, 6, 9}) files.out(rf(n)).text(" ").end_line();
  files.close_listed();
  list_report_files(files, console.get());
  std::string expected;
  for (int k = 1; k <= 1000; ++k) expected += "L" + std::to_string(k) + "\n";
  EXPECT_EQ(console.text(), expected);
}

TEST_F(ReportFilesTest, ListingAFileThatCannotBeReadIsFatal) {
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  for (int n = 1; n <= 9; ++n) files.out(rf(n)).text("FILE " + std::to_string(n)).end_line().text(" ").end_line();
  files.close_listed();
  fs::remove(path(3));
  EXPECT_EQ(fatal_message([&] { list_report_files(files, console.get()); }),
            "Cannot read " + path(3) + ": No such file or directory");
  EXPECT_EQ(console.text(), "FILE 1\nFILE 2\n");
}

TEST_F(ReportFilesTest, ListingInAnUnreadableFolderIsFatal) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  files.close_listed();
  ASSERT_EQ(::chmod(dir_.c_str(), 0), 0);
  EXPECT_EQ(fatal_message([&] { list_report_files(files, console.get()); }),
            "Cannot read " + path(1) + ": Permission denied");
}

TEST(ReportTitleLine, DateTwoBlanksTime) {
  EXPECT_EQ(report_title_line("12-31-1999", "23:59:58"),
            " TAGUCHI METHOD.   L18 EXPT....VORN  12-31-1999  23:59:58");
}

}  // namespace
}  // namespace robust
