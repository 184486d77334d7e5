/*
 * Runs ReportFiles against real files in a temporary folder and compares the bytes on disk and the
 * console text exactly. Console output goes to a file through CapturedConsole, so it can be read
 * back like a report. Expected failures pass through fatal_message, which turns a thrown
 * FatalError into its message. The faults come from the system itself: a folder in a file's place,
 * permission bits, links to /dev/full and a file size limit, the last in a child process.
 */
#include "core/report_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/run_end.h"
#include "tests/temp_folder.h"

namespace robust {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class ReportFilesTest : public ::testing::Test {
 protected:
  // The stem itself ends in a digit, so file 1 is KADO81.OUT. Names are built here independently
  // of file_name().
  std::string base() const { return dir_ + "/KADO8"; }
  std::string path(int n) const { return base() + std::to_string(n) + ".OUT"; }
  bool exists(int n) const { return fs::exists(path(n)); }
  // Binary mode keeps CR LF visible to the comparisons. A file that does not exist also gives an
  // empty string, so an empty result alone does not show that the file is there.
  std::string content(int n) const {
    std::ifstream in(path(n), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Must stay declared before dir_, which is initialised from it.
  TempFolder folder_{"robust-report-files"};
  std::string dir_ = folder_.str();
};

// A non-interactive console whose output lands in a file of the test folder.
class CapturedConsole {
 public:
  // Members are initialised in declaration order, so both descriptors are open before console_
  // receives them. Reading /dev/null gives end of file at once, so no test waits for a key.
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
  // The flush comes first, since text still held by the console would be absent from the file. The
  // result is the whole output since construction, not just what is new.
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
std::string fatal_message(Action action) {
  // An exception of another type is not caught here and fails the test by itself.
  try {
    action();
  } catch (const FatalError& error) {
    // 0100 is the segment that core/run_end.h assigns to the report files. A mismatch is recorded
    // without stopping, so the message is still returned and compared.
    EXPECT_EQ(error.site.substr(0, 5), "0100:") << error.message;
    return error.message;
  }
  return "<no error>";
}

// Date, time and title must match the arguments the tests pass to write_title_blocks. The console
// shows the same four lines ending in LF alone.
const char kTitleBlock[] =
    " TAGUCHI METHOD.   L18 EXPT....VORN  03-14-1995  09:05:07\r\n"
    "\r\n"
    "PLATING TRIAL\r\n"
    "\r\n";

TEST_F(ReportFilesTest, NamesAreBaseNameDigitAndOut) {
  ReportFiles files;
  EXPECT_EQ(fatal_message([&] { files.open(dir_ + "/A"); }), "<no error>");
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(files.file_name(n), dir_ + "/A" + std::to_string(n) + ".OUT");
    EXPECT_TRUE(fs::exists(files.file_name(n))) << n;
  }
  files.close_all();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
  // Directory iteration has no defined order. The exact comparison also shows that open() leaves
  // no extra file in the folder.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A1.OUT", "A2.OUT", "A3.OUT", "A4.OUT", "A5.OUT",
                                             "A6.OUT", "A7.OUT", "A8.OUT", "A9.OUT"}));
}

// A file that cannot be created ends the run at once: the files before it in the order
// 1, 2, 3, 4, 5, 6, 8, 9, 7 exist, the later ones do not.
TEST_F(ReportFilesTest, CreationOrderAndTheFileThatCannotBeCreated) {
  // For example, with 9 blocked, file 8 already exists because it comes before 9 in the order,
  // while 7, the last, does not.
  struct Case {
    int blocked;
    std::vector<int> created;
  };
  for (const Case& c : {Case{8, {1, 2, 3, 4, 5, 6}}, Case{9, {1, 2, 3, 4, 5, 6, 8}},
                        Case{7, {1, 2, 3, 4, 5, 6, 8, 9}}, Case{1, {}}}) {
    // Clears the previous round's files and its blocking folder; remove_all takes both.
    for (int n = 1; n <= 9; ++n) fs::remove_all(path(n));
    fs::create_directory(path(c.blocked));  // a folder of that name cannot be opened to write
    {
      ReportFiles files;
      EXPECT_EQ(fatal_message([&] { files.open(base()); }),
                "Cannot create " + path(c.blocked) + ": Is a directory");
    }
    for (int n = 1; n <= 9; ++n) {
      // The blocking folder has the file's name, so exists() would be true for it.
      if (n == c.blocked) continue;
      const bool expected = std::find(c.created.begin(), c.created.end(), n) != c.created.end();
      EXPECT_EQ(exists(n), expected) << "file " << n << " with file " << c.blocked << " blocked";
    }
  }
}

TEST_F(ReportFilesTest, ReadOnlyFolderIsFatalNamingTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  // Without write permission on the folder no entry can be added, so the first file in the order
  // is the one named.
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  ReportFiles files;
  EXPECT_EQ(fatal_message([&] { files.open(base()); }),
            "Cannot create " + path(1) + ": Permission denied");
}

TEST_F(ReportFilesTest, TitleBlocksToEveryFileButEightAndToTheConsole) {
  CapturedConsole console(dir_);
  {
    ReportFiles files;
    files.open(base());
    files.write_title_blocks("PLATING TRIAL", "03-14-1995", "09:05:07", console.get());
    // Written through at once, before any close.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_EQ(content(n), kTitleBlock) << "file " << n;
    EXPECT_EQ(content(8), "");
    files.close_all();
  }
  EXPECT_EQ(console.text(),
            " TAGUCHI METHOD.   L18 EXPT....VORN  03-14-1995  09:05:07\n\nPLATING TRIAL\n\n");
}

TEST_F(ReportFilesTest, LinesEndWithCrLfAndReachTheDiskAtEachFlush) {
  ReportFiles files;
  files.open(base());
  files.out(8).text(" POOLING").end_line();
  files.out(4).text("A").tab(5).number(1.5f).end_line().end_line();
  EXPECT_EQ(content(8), "");  // still in the printer
  files.flush_all();
  EXPECT_EQ(content(8), " POOLING\r\n");
  // The second end_line() gives the empty line after the number's trailing blank.
  EXPECT_EQ(content(4), "A    1.5 \r\n\r\n");
  files.out(8).text("MORE").end_line();
  files.close_all();
  // The first line appears once: a flush empties the printer, and later text is appended after it.
  EXPECT_EQ(content(8), " POOLING\r\nMORE\r\n");
}

TEST_F(ReportFilesTest, ExistingFilesAreReplaced) {
  // The old content is far longer than a title block, so a file that was not truncated would keep
  // a tail of x. File 8 gets no new text and must come out empty.
  for (int n = 1; n <= 9; ++n) std::ofstream(path(n)) << std::string(5000, 'x') << "\n";
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  files.write_title_blocks("PLATING TRIAL", "03-14-1995", "09:05:07", console.get());
  files.close_all();
  for (int n : {1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_EQ(content(n), kTitleBlock) << "file " << n;
  EXPECT_EQ(content(8), "");
}

TEST_F(ReportFilesTest, ClosesListedFilesAndKeepsSevenAndEightOpen) {
  ReportFiles files;
  files.open(base());
  for (int n = 1; n <= 9; ++n) files.out(n).text("F" + std::to_string(n)).end_line();
  files.close_listed();
  for (int n : {1, 2, 3, 4, 5, 6, 9}) EXPECT_EQ(content(n), "F" + std::to_string(n) + "\r\n");
  EXPECT_EQ(content(7), "");  // not closed, so not yet written
  // File 7 still takes text after close_listed(); close_all() then writes both lines in order.
  files.out(7).text("TRACE").end_line();
  files.close_all();
  EXPECT_EQ(content(7), "F7\r\nTRACE\r\n");
  EXPECT_EQ(content(8), "F8\r\n");
}

// A full disk: the write that fails is fatal and names the file; the quiet close still
// completes the other files.
TEST_F(ReportFilesTest, FailedWriteIsFatalAndTheOtherFilesAreCompleted) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Opening through the link succeeds and writing fails with ENOSPC, so the error arises at the
  // write and not in open().
  fs::create_symlink("/dev/full", path(4));
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  EXPECT_EQ(fatal_message([&] {
              files.write_title_blocks("PLATING TRIAL", "03-14-1995", "09:05:07", console.get());
            }),
            "Cannot write " + path(4) + ": No space left on device");
  files.out(9).text("LATER").end_line();
  files.close_all_quietly();
  EXPECT_EQ(content(3), kTitleBlock);
  // Files 9 and 7 follow 4 in the title block order, yet hold the full block: the failure of one
  // file does not lose text given to the others.
  EXPECT_EQ(content(9), std::string(kTitleBlock) + "LATER\r\n");
  EXPECT_EQ(content(7), kTitleBlock);
}

TEST_F(ReportFilesTest, FailedWriteAtTheCloseIsFatal) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fs::create_symlink("/dev/full", path(8));
  {
    ReportFiles files;
    files.open(base());
    files.out(8).text(" POOLING").end_line();
    files.out(7).text(" TRACE").end_line();
    EXPECT_EQ(fatal_message([&] { files.close_all(); }),
              "Cannot write " + path(8) + ": No space left on device");
    EXPECT_EQ(content(7), " TRACE\r\n");  // the files after the failed one are closed too
  }
  {
    // Opening again replaces the first run's files. After the failed flush, the destructor meets
    // the same full device and must not throw.
    ReportFiles files;
    files.open(base());
    files.out(9).text(" SUMMARY").end_line();
    files.out(8).text(" POOLING").end_line();
    EXPECT_EQ(fatal_message([&] { files.flush_all(); }),
              "Cannot write " + path(8) + ": No space left on device");
  }
}

// A file grown past the size limit: the first write is cut short, the rest fails with
// EFBIG. Run in a child process, since the limit and SIGXFSZ belong to the process.
void write_past_the_size_limit(const std::string& base, const std::string& name) {
  // By default SIGXFSZ would kill the process; ignored, it lets write() return EFBIG.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{100, 100};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ReportFiles files;
  files.open(base);
  // 150 characters plus CR LF make 152 bytes: 100 fit under the limit and the remaining 52 fail.
  files.out(5).text(std::string(150, 'y')).end_line();
  const std::string message = fatal_message([&] { files.flush_all(); });
  // EXPECT_EXIT matches what the child writes to standard error. The size shows that the part that
  // fitted reached the disk.
  std::fprintf(stderr, "[%s] %jd\n", message.c_str(),
               static_cast<std::intmax_t>(std::filesystem::file_size(name)));
  // exit() does not destroy local objects, so the destructor of files makes no second attempt at
  // the remainder.
  std::exit(0);
}

TEST_F(ReportFilesTest, FileTooLargeIsFatal) {
  // The expected text is a regular expression, hence the escaped brackets.
  EXPECT_EXIT(write_past_the_size_limit(base(), path(5)), ::testing::ExitedWithCode(0),
              "\\[Cannot write " + path(5) + ": File too large\\] 100");
}

// The listing reads the files back as file items: blanks around a line are dropped, a line
// with commas becomes one console line per part, an empty line stays, and the last line of
// the file (the item that reaches its end) is not shown.
TEST_F(ReportFilesTest, ListingShowsTheFilesAsItems) {
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  files.out(1).text("   TAGUCHI   ").end_line().end_line().text(" A, B ,C").end_line();
  // This blank line is the item that reaches the end of the file; without it, C would be the one
  // left out.
  files.out(1).text(" ").end_line();
  for (int n : {2, 3, 4, 5, 6, 9}) files.out(n).text("FILE " + std::to_string(n)).end_line().text(" ").end_line();
  files.out(7).text("NEVER LISTED").end_line();
  files.close_listed();
  files.list_on_console(console.get());
  EXPECT_EQ(console.text(),
            "TAGUCHI\n\nA\nB\nC\n"
            "FILE 2\nFILE 3\nFILE 4\nFILE 5\nFILE 6\nFILE 9\n");
}

TEST_F(ReportFilesTest, ListingStopsAtTheThousandthItem) {
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  // More than 1001 lines are needed: with 1001, the last would be dropped at the end of the file
  // anyway and the limit would not show.
  for (int k = 1; k <= 1005; ++k) files.out(1).text("L" + std::to_string(k)).end_line();
  // File 2 stays empty and shows nothing.
  for (int n : {3, 4, 5, 6, 9}) files.out(n).text(" ").end_line();
  files.close_listed();
  files.list_on_console(console.get());
  std::string expected;
  for (int k = 1; k <= 1000; ++k) expected += "L" + std::to_string(k) + "\n";
  EXPECT_EQ(console.text(), expected);
}

TEST_F(ReportFilesTest, ListingAFileThatCannotBeReadIsFatal) {
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  for (int n = 1; n <= 9; ++n) files.out(n).text("FILE " + std::to_string(n)).end_line().text(" ").end_line();
  files.close_listed();
  // The listing opens the files again by name, so one removed after the close is missed only when
  // its turn comes, after files 1 and 2 have been shown.
  fs::remove(path(3));
  EXPECT_EQ(fatal_message([&] { files.list_on_console(console.get()); }),
            "Cannot read " + path(3) + ": No such file or directory");
  EXPECT_EQ(console.text(), "FILE 1\nFILE 2\n");
}

TEST_F(ReportFilesTest, ListingInAnUnreadableFolderIsFatal) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  CapturedConsole console(dir_);
  ReportFiles files;
  files.open(base());
  files.close_listed();
  // Without search permission on the folder no name in it can be opened, though the files exist.
  // Descriptors already open, such as those of files 7 and 8, keep working.
  ASSERT_EQ(::chmod(dir_.c_str(), 0), 0);
  EXPECT_EQ(fatal_message([&] { files.list_on_console(console.get()); }),
            "Cannot read " + path(1) + ": Permission denied");
}

TEST(ReportTitleLine, DateTwoBlanksTime) {
  // The line is returned without a line end.
  EXPECT_EQ(report_title_line("12-31-1999", "23:59:58"),
            " TAGUCHI METHOD.   L18 EXPT....VORN  12-31-1999  23:59:58");
}

}  // namespace
}  // namespace robust
