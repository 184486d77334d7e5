#include "terminal/plain_input.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

// Answers saved by an editor: a UTF-8 byte-order mark at the very start is skipped, and a
// UTF-16 one makes every line its UTF-8 text; a line is never read past, in a file or a pipe.
struct AnswersCase {
  const char* name;
  std::string bytes;               // the whole input
  std::vector<std::string> lines;  // the lines read
  std::string rest;                // what a later reader finds
};

// `text` (ASCII, or the UTF-16 units given) in UTF-16 of either byte order, with its mark.
std::string utf16(const std::vector<char16_t>& units, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t u : units) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}
std::vector<char16_t> units(const std::u16string& text) { return {text.begin(), text.end()}; }
std::string without_mark(const std::string& bytes) { return bytes.substr(2); }

const std::string kUe = "\xC3\xBC";

const AnswersCase kAnswersCases[] = {
    {"Utf8MarkSkipped", "\xEF\xBB\xBF" "0\r\n\r\n1\n", {"0", "", "1"}, ""},
    {"Utf8MarkOnlyAtTheVeryStart", "0\n\xEF\xBB\xBF" "1\n", {"0", "\xEF\xBB\xBF" "1"}, ""},
    {"ThePartOfAMarkIsData", "\xEF\xBB" "x\ny\n", {"\xEF\xBB" "x"}, "y\n"},
    {"ALineEndInsideAMark", "\xEF\n1\n", {"\xEF"}, "1\n"},
    {"AMarkAlone", "\xEF\xBB\xBF", {}, ""},
    {"Utf16LittleEndian", utf16(units(u"0\r\nD\u00FCsseldorf.PAR\r\nrest\r\n"), true),
     {"0", "D" + kUe + "sseldorf.PAR"}, without_mark(utf16(units(u"rest\r\n"), true))},
    {"Utf16BigEndian", utf16(units(u"0\nD\u00FCsseldorf.PAR\nrest\n"), false),
     {"0", "D" + kUe + "sseldorf.PAR"}, without_mark(utf16(units(u"rest\n"), false))},
    {"Utf16LastLineWithoutItsEnd", utf16(units(u"1\n\u20AC"), true), {"1", "\xE2\x82\xAC"}, ""},
    {"Utf16SurrogatePair", utf16({0xD83D, 0xDD27, '\n'}, true), {"\xF0\x9F\x94\xA7"}, ""},
    {"Utf16LoneSurrogates", utf16({'a', 0xDD27, 'b', 0xD83D, '\n', 'c', '\n'}, true),
     {"a\xEF\xBF\xBD" "b\xEF\xBF\xBD", "c"}, ""},
    {"Utf16OddLastByte", utf16(units(u"1\n2"), true) + "\x33", {"1", "2\xEF\xBF\xBD"}, ""},
    {"Utf16CtrlZIsData", utf16(units(u"1\x1A\n"), true), {"1\x1A"}, ""},
};

class AnswersFromAFile : public ::testing::TestWithParam<AnswersCase> {};
class AnswersFromAPipe : public ::testing::TestWithParam<AnswersCase> {};

void expect_lines_and_rest(int fd, const AnswersCase& c) {
  {
    PlainInput input(fd);
    for (const std::string& line : c.lines) EXPECT_EQ(input.read_line(), line);
    if (c.rest.empty()) {
      EXPECT_EQ(input.read_line(), std::nullopt);
    }
  }
  std::string rest;
  EXPECT_EQ(read_to_end(fd, rest), 0);
  EXPECT_EQ(rest, c.rest);
}

TEST_P(AnswersFromAFile, LinesAndTheRest) {
  TempFolder folder("robust-plain-input");
  const std::string name = (folder.path() / "answers.txt").string();
  std::ofstream(name, std::ios::binary) << GetParam().bytes;
  const int fd = open_for_reading(name);
  ASSERT_GE(fd, 0);
  expect_lines_and_rest(fd, GetParam());
  close_descriptor(fd);
}

int make_pipe(int fds[2]) {
#ifdef _WIN32
  return ::_pipe(fds, 65536, _O_BINARY);
#else
  return ::pipe(fds);
#endif
}

TEST_P(AnswersFromAPipe, LinesAndTheRest) {
  int fds[2];
  ASSERT_EQ(make_pipe(fds), 0);
  ASSERT_EQ(write_fully(fds[1], GetParam().bytes), 0);
  close_descriptor(fds[1]);
  expect_lines_and_rest(fds[0], GetParam());
  close_descriptor(fds[0]);
}

const auto kCaseName = [](const ::testing::TestParamInfo<AnswersCase>& info) {
  return std::string(info.param.name);
};
INSTANTIATE_TEST_SUITE_P(Marks, AnswersFromAFile, ::testing::ValuesIn(kAnswersCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Marks, AnswersFromAPipe, ::testing::ValuesIn(kAnswersCases), kCaseName);

}  // namespace
}  // namespace robust
