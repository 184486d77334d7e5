#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace robust {
namespace {

namespace fs = std::filesystem;

// Every byte that a text mode would change: CR LF, a lone LF, a lone CR and Ctrl-Z.
const std::string kAwkwardBytes = std::string("A\r\nB\nC\rD\x1a" "E\0F", 12) + "\xc2\xb5";

class FilesTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (folder_.path() / name).string(); }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  static std::string read_back(const std::string& name) {
    const int fd = open_for_reading(name);
    if (fd < 0) return "(cannot open)";
    std::string bytes;
    const int error = read_to_end(fd, bytes);
    close_descriptor(fd);
    return error == 0 ? bytes : "(cannot read)";
  }

  TempFolder folder_{"robust-files"};
};

TEST_F(FilesTest, WritesAndReadsEveryByteAsItStands) {
  const int fd = create_exclusively(path("R1.OUT"));
  ASSERT_GE(fd, 0);
  EXPECT_EQ(write_fully(fd, kAwkwardBytes), 0);
  EXPECT_EQ(kind_of(fd), FileKind::kRegular);
  EXPECT_EQ(close_descriptor(fd), 0);
  EXPECT_EQ(read_back(path("R1.OUT")), kAwkwardBytes);
  EXPECT_EQ(fs::file_size(path("R1.OUT")), kAwkwardBytes.size());
}

TEST_F(FilesTest, ExclusiveCreationNeverTakesAnExistingName) {
  put("R1.OUT", "earlier");
  fs::create_directory(path("DIR"));
  for (const char* name : {"R1.OUT", "DIR"}) {
    errno = 0;
    EXPECT_LT(create_exclusively(path(name)), 0) << name;
  }
  EXPECT_EQ(read_back(path("R1.OUT")), "earlier");
}

TEST_F(FilesTest, ReplaceTakesTheNameOverAnExistingFile) {
  put("R1.OUT", "earlier");
  put("R1.OUT.tmp", "new");
  EXPECT_EQ(replace_file(path("R1.OUT.tmp"), path("R1.OUT")), 0);
  EXPECT_EQ(read_back(path("R1.OUT")), "new");
  EXPECT_FALSE(fs::exists(path("R1.OUT.tmp")));
  // Onto a name nothing has yet.
  put("R2.OUT.tmp", "two");
  EXPECT_EQ(replace_file(path("R2.OUT.tmp"), path("R2.OUT")), 0);
  EXPECT_EQ(read_back(path("R2.OUT")), "two");
}

TEST_F(FilesTest, RemoveSaysWhenThereWasNothing) {
  put("R1.OUT.partial", "x");
  EXPECT_EQ(remove_file(path("R1.OUT.partial")), 0);
  EXPECT_FALSE(fs::exists(path("R1.OUT.partial")));
  EXPECT_EQ(remove_file(path("R1.OUT.partial")), ENOENT);
  EXPECT_EQ(replace_file(path("NONE.tmp"), path("NONE")), ENOENT);
}

TEST_F(FilesTest, OpeningWhatIsNotThereSaysSo) {
  errno = 0;
  EXPECT_LT(open_for_reading(path("MISSING.DAT")), 0);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(FilesTest, ObstaclesToANewFile) {
  EXPECT_EQ(obstacle_at(path("NEW.OUT")), 0);
  put("OLD.OUT", "x");
  EXPECT_EQ(obstacle_at(path("OLD.OUT")), 0);
  fs::create_directory(path("DIR.OUT"));
  EXPECT_EQ(obstacle_at(path("DIR.OUT")), EISDIR);
  put("LOCKED.OUT", "x");
  fs::permissions(path("LOCKED.OUT"), fs::perms::owner_read | fs::perms::group_read);
#ifndef _WIN32
  // (On Windows the read-only attribute holds for every user.)
  if (std::ofstream(path("LOCKED.OUT"), std::ios::app).is_open())
    GTEST_SKIP() << "the tests run with the rights of root: no file is read-only to them";
#endif
  EXPECT_EQ(obstacle_at(path("LOCKED.OUT")), EACCES);
}

TEST_F(FilesTest, RenameToANewNameNeverReplaces) {
  put("R1.OUT", "earlier");
  put("TAKEN", "keep");
  EXPECT_EQ(rename_to_new(path("R1.OUT"), path("TAKEN")), EEXIST);
  EXPECT_EQ(read_back(path("R1.OUT")), "earlier");
  EXPECT_EQ(read_back(path("TAKEN")), "keep");
  EXPECT_EQ(rename_to_new(path("R1.OUT"), path("R1.OUT.old")), 0);
  EXPECT_FALSE(fs::exists(path("R1.OUT")));
  EXPECT_EQ(read_back(path("R1.OUT.old")), "earlier");
  EXPECT_EQ(rename_to_new(path("NONE"), path("NONE.old")), ENOENT);
}

// A spreadsheet holds the file it shows open without delete sharing; a reader that shares
// deletion, as the programs read their files, does not count.
TEST_F(FilesTest, AFileHeldOpenWithoutDeleteSharing) {
  put("R6.OUT", "earlier");
  EXPECT_FALSE(held_open_elsewhere(path("R6.OUT")));
  EXPECT_FALSE(held_open_elsewhere(path("NONE.OUT")));
  const int reader = open_for_reading(path("R6.OUT"));
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(held_open_elsewhere(path("R6.OUT")));
  close_descriptor(reader);
#ifdef _WIN32
  std::wstring wide;
  for (char c : path("R6.OUT")) wide += static_cast<wchar_t>(c);  // an ASCII name
  const HANDLE held =
      ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(held_open_elsewhere(path("R6.OUT")));
  EXPECT_NE(rename_to_new(path("R6.OUT"), path("R6.OUT.old")), 0);
  ::CloseHandle(held);
  EXPECT_FALSE(held_open_elsewhere(path("R6.OUT")));
#endif
}

TEST(CurrentFolder, IsTheFullNameOfTheWorkingFolder) {
  EXPECT_EQ(fs::path(current_folder()), fs::current_path());
}

// The name as the user typed it, in another case than on the disk, still reaches the file:
// the file system finds it (Windows) or the lookup does (POSIX).
TEST_F(FilesTest, ANameInAnotherCaseFindsTheOneFile) {
  put("Weld8.Par", "title");
  const std::string typed = path("WELD8.PAR");
  const int fd = open_for_reading(typed);
  if (fd >= 0) {
    close_descriptor(fd);
    EXPECT_EQ(find_without_case(typed), std::nullopt);
    return;
  }
  EXPECT_EQ(find_without_case(typed), path("Weld8.Par"));
  EXPECT_EQ(find_without_case(path("OTHER.PAR")), std::nullopt);
  put("WELD8.par", "another");  // two files differ only in case: neither is chosen
  EXPECT_EQ(find_without_case(typed), std::nullopt);
}

// The folder part of a typed name: what stands before the base name of the reports.
TEST(FolderPart, EndsAtTheLastSeparatorOfTheSystem) {
  struct Case {
    const char* name;
    std::size_t posix;
    std::size_t windows;
  };
  const Case cases[] = {
      {"w.par", 0, 0},
      {"../weld/w.par", 8, 8},
      {"/home/weld/", 11, 11},
      {"..\\weld\\w.par", 0, 8},
      {"C:w.par", 0, 2},
      {"C:\\weld/w.par", 8, 8},
  };
  for (const Case& c : cases) {
#ifdef _WIN32
    EXPECT_EQ(folder_part_length(c.name), c.windows) << c.name;
#else
    EXPECT_EQ(folder_part_length(c.name), c.posix) << c.name;
#endif
  }
}

TEST(ProcessId, IsNotZero) { EXPECT_GT(process_id(), 0); }

}  // namespace
}  // namespace robust
