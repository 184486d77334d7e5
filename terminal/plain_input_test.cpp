#include "terminal/plain_input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/files.h"
#include "tests/temp_folder.h"

namespace robust {
namespace {

// Answers from a regular file (a script redirected into the program): the lines as written,
// a CR before the LF dropped, a Ctrl-Z kept as data, and the file's offset right after the
// last line taken, so that whatever reads the input next finds the rest.
TEST(PlainInputFromAFile, TakesOneLineAtATimeAndLeavesTheRest) {
  TempFolder folder("robust-plain-input");
  const std::string name = (folder.path() / "answers.txt").string();
  std::ofstream(name, std::ios::binary) << "0\r\n\n1,2\x1a\nrest\nlast";
  const int fd = open_for_reading(name);
  ASSERT_GE(fd, 0);
  {
    PlainInput input(fd);
    EXPECT_EQ(input.read_line(), std::optional<std::string>("0"));
    EXPECT_EQ(input.read_line(), std::optional<std::string>(""));
    EXPECT_EQ(input.read_line(), std::optional<std::string>("1,2\x1a"));
  }
  std::string rest;
  EXPECT_EQ(read_to_end(fd, rest), 0);
  EXPECT_EQ(rest, "rest\nlast");
  close_descriptor(fd);
}

TEST(PlainInputFromAFile, TheLastLineMayLackItsLineEnd) {
  TempFolder folder("robust-plain-input");
  const std::string name = (folder.path() / "answers.txt").string();
  std::ofstream(name, std::ios::binary) << "1\nlast";
  const int fd = open_for_reading(name);
  ASSERT_GE(fd, 0);
  PlainInput input(fd);
  EXPECT_EQ(input.read_line(), std::optional<std::string>("1"));
  EXPECT_EQ(input.read_line(), std::optional<std::string>("last"));
  EXPECT_EQ(input.read_line(), std::nullopt);
  EXPECT_EQ(input.read_line(), std::nullopt);  // ended stays ended
  close_descriptor(fd);
}

}  // namespace
}  // namespace robust
