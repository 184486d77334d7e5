/*
 * Runs write_file_atomically against real files in a temporary folder, made anew for each test.
 * Each test sets up what stands in the way, makes the call, and then checks both the result and
 * the names left in the folder, since a forgotten temporary file would show only there.
 */
#include "platform/atomic_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

namespace robust {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> names() const { return folder_.names(); }
  static std::string read(const std::string& name) { return read_file(name); }

  TempFolder folder_{"robust-atomic-file"};
  // Initialised from folder_, so it must stay declared after it.
  std::string dir_ = folder_.str();
};

TEST_F(AtomicFile, WritesTheWholeFileInPlaceOfAnEarlierOne) {
  std::ofstream(path("RUN.json")) << "earlier";
  ASSERT_EQ(write_file_atomically(path("RUN.json"), "{\"a\": 1}\n"), 0);
  EXPECT_EQ(read(path("RUN.json")), "{\"a\": 1}\n");
  EXPECT_EQ(names(), std::vector<std::string>{"RUN.json"});
}

// A link planted at the temporary name is left alone, and so is what it points to.
TEST_F(AtomicFile, ATakenTemporaryNameIsNeverFollowed) {
  std::ofstream(path("victim")) << "keep";
  // Must be exactly the first name create_temporary tries. The exclusive creation then fails with
  // EEXIST and the next try puts "-1" before ".tmp".
  const std::string taken = path("RUN.json." + std::to_string(::getpid()) + ".tmp");
  ASSERT_EQ(::symlink(path("victim").c_str(), taken.c_str()), 0);
  ASSERT_EQ(write_file_atomically(path("RUN.json"), "new"), 0);
  EXPECT_EQ(read(path("RUN.json")), "new");
  EXPECT_EQ(read(path("victim")), "keep");
  EXPECT_TRUE(fs::is_symlink(taken));
}

TEST_F(AtomicFile, AFolderOfTheNameIsRefused) {
  ASSERT_EQ(::mkdir(path("RUN.json").c_str(), 0755), 0);
  // obstacle_at refuses the folder before a temporary file is created.
  EXPECT_EQ(write_file_atomically(path("RUN.json"), "new"), EISDIR);
  EXPECT_EQ(names(), std::vector<std::string>{"RUN.json"});
}

// A write cut short by the file size limit: the earlier file stays, no temporary file is
// left. In a child process, since the limit and SIGXFSZ belong to the process.
TEST_F(AtomicFile, AFailedWriteKeepsTheEarlierFile) {
  std::ofstream(path("RUN.json")) << "earlier";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default the signal would kill the child; ignored, it lets the write fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // 1000 bytes cannot fit under the limit of 100. _exit ends the child without the exit handlers
    // it inherited from the parent, and the status carries the outcome back.
    _exit(write_file_atomically(path("RUN.json"), std::string(1000, 'x')) == EFBIG ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not EFBIG";
  EXPECT_EQ(read(path("RUN.json")), "earlier");
  EXPECT_EQ(names(), std::vector<std::string>{"RUN.json"});
}

TEST_F(AtomicFile, AFolderThatCannotBeWrittenGivesItsReason) {
  // Permission bits do not hold root back, so the write would succeed.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  EXPECT_EQ(write_file_atomically(path("RUN.json"), "new"), EACCES);
  ::chmod(dir_.c_str(), 0755);
  EXPECT_TRUE(names().empty());
}

}  // namespace
}  // namespace robust
