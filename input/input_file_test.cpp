/*
 * Exercises the file lookup on real files in a temporary folder, then the two ways a run ends and
 * the conversion of UTF-16 text. The fixture writes the files and builds their full paths. Tests
 * of fatal ends catch FatalError and then take the console text, since the line is printed before
 * the throw. Lookups that differ only in case need a file system that tells such names apart.
 */
#include "input/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/run_end.h"
#include "tests/temp_folder.h"

namespace robust {
namespace {

using namespace std::string_literals;

class InputFileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // test reads them; binary mode keeps line ends as given.
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  void expect_not_found(const std::string& name) const {
    EXPECT_EQ(read_input_file(name), std::nullopt) << name;
  }
  // Must stay ahead of dir_, which is initialised from it: members are built in the order they are
  // declared.
  TempFolder folder_{"robust-input"};
  std::string dir_ = folder_.str();
};

TEST_F(InputFileTest, ExactNameGivesTheBytesAsTheyStand) {
  // The s suffix keeps the bytes after the NUL, and the literal is split after \x1A because the
  // "a" of "after" would otherwise be read as another hex digit.
  const std::string bytes = "TITLE\r\n\0\x1A" "after\n"s;
  write("KADO8.PAR", bytes);
  EXPECT_EQ(read_input_file(path("KADO8.PAR")), bytes);
  write("EMPTY.DAT", "");
  // An empty file gives an empty string, distinct from the nullopt of a missing one.
  EXPECT_EQ(read_input_file(path("EMPTY.DAT")), "");
}

TEST_F(InputFileTest, OtherCaseIsFoundWhenTheExactNameIsMissing) {
  write("kado8.par", "lower");
  EXPECT_EQ(read_input_file(path("KADO8.PAR")), "lower");
  EXPECT_EQ(read_input_file(path("Kado8.Par")), "lower");
  expect_not_found(path("KADO8.PA"));
}

TEST_F(InputFileTest, ExactNameWinsOverOtherCases) {
  write("RUN1.DAT", "upper");
  write("run1.dat", "lower");
  EXPECT_EQ(read_input_file(path("RUN1.DAT")), "upper");
  EXPECT_EQ(read_input_file(path("run1.dat")), "lower");
}

TEST_F(InputFileTest, SeveralOtherCasesAreNotFound) {
  write("RUN1.DAT", "upper");
  write("run1.dat", "lower");
  // Neither file has this exact name and both match it by case, so there is no single one to
  // choose.
  expect_not_found(path("Run1.Dat"));
}

TEST_F(InputFileTest, NameWithoutFolderIsLookedUpInTheCurrentFolder) {
  write("data.dat", "here");
  // With a null buffer the C library allocates the path, which is why it is freed below.
  char* previous = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  const std::optional<std::string> got = read_input_file("DATA.DAT");
  // The old folder is restored before the result is checked, so a failed expectation can't leave
  // later tests in the wrong place.
  ASSERT_EQ(::chdir(previous), 0);
  std::free(previous);
  EXPECT_EQ(got, "here");
}

TEST_F(InputFileTest, MissingFolderUnreadableAndNulAreNotFound) {
  expect_not_found(path("NONE.PAR"));
  expect_not_found(path("nofolder/NONE.PAR"));
  expect_not_found("");
  ASSERT_EQ(::mkdir(path("SUB").c_str(), 0700), 0);
  expect_not_found(path("SUB"));
  expect_not_found(path("sub"));  // the one case-insensitive match is a folder
  expect_not_found(path("SUB") + "/");
  write("A.PAR", "a");
  // A.PAR exists, and a C call would stop at the NUL and open it; the lookup must reject the whole
  // name instead.
  expect_not_found(path("A.PAR") + "\0.txt"s);
  if (::geteuid() != 0) {  // root reads whatever the mode says
    write("locked", "secret");
    ASSERT_EQ(::chmod(path("locked").c_str(), 0), 0);
    expect_not_found(path("locked"));
  }
}

TEST(InputFileOrEnd, NamesTheFileLookedUpThenEndsTheRun) {
  Printer console(Printer::Kind::kConsole);
  try {
    read_input_file_or_end("/nonexistent/NOPE.PAR", "2000:0110", console);
    // Reached only if the call returns, which would otherwise let the test pass without checking
    // anything.
    ADD_FAILURE() << "opened";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message, "File not found");
    EXPECT_EQ(e.site, "2000:0110");
    EXPECT_EQ(e.cause, "FILE NOT FOUND: /nonexistent/NOPE.PAR");
  }
  EXPECT_EQ(console.take(), " FILE NOT FOUND: /nonexistent/NOPE.PAR\n");
}

}  // namespace
}  // namespace robust

namespace robust {
namespace {

using namespace std::string_literals;

// The text an input file is read as: UTF-16 with its mark as UTF-8, anything else as it is.
TEST(InputText, Utf16WithItsMarkIsReadAsUtf8) {
  // The omega is U+03A9: bytes A9 03 in little-endian order, 03 A9 in big-endian, CE A9 in UTF-8.
  // The last two cases must come back byte for byte.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\xFF\xFE" "W\0\r\0\n\0\xA9\x03"s, "W\r\n\xCE\xA9"},  // little-endian, an omega
      {"\xFE\xFF\0W\0\r\0\n\x03\xA9"s, "W\r\n\xCE\xA9"},     // big-endian
      {"\xEF\xBB\xBF" "W\r\n", "\xEF\xBB\xBF" "W\r\n"},        // UTF-8's mark: the reader's
      {"W\0\r\0"s, "W\0\r\0"s},                               // no mark: the bytes
  };
  for (const auto& c : cases) {
    Printer console(Printer::Kind::kConsole);
    EXPECT_EQ(input_text_or_end(c.bytes, "W.DAT", console), c.text);
    EXPECT_EQ(console.take(), "");
  }
}

TEST(InputText, BrokenUtf16EndsTheRunNamingTheFile) {
  // The first input has an odd byte left over, the second a high surrogate (D801) followed by a
  // plain W, and the third a low surrogate (DC37) on its own.
  for (const std::string& bytes : {"\xFF\xFE" "W\0X"s, "\xFE\xFF\xD8\x01\0W"s, "\xFF\xFE\x37\xDC"s}) {
    Printer console(Printer::Kind::kConsole);
    try {
      input_text_or_end(bytes, "runs/WELD.DAT", console);
      ADD_FAILURE() << "read";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.message, "File not valid UTF-16");
      // Only the part before the colon is compared, so the test does not depend on the rest of the
      // site.
      EXPECT_EQ(e.site.substr(0, 5), "2000:");
      // The message goes to the console alone here, unlike the line for a file not found, which is
      // also kept as the cause.
      EXPECT_EQ(e.cause, "");
    }
    EXPECT_EQ(console.take(), " THE FILE runs/WELD.DAT IS NOT VALID UTF-16: SAVE IT AS UTF-8\n");
  }
}

}  // namespace
}  // namespace robust
