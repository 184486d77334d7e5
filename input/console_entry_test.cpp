/*
 * Checks how an entry line becomes values, first in the parser alone and then through a console.
 * The tables pair a line and the kinds asked with the expected verdict, and one parameterized test
 * runs them all, comparing just the field that each kind fills. The console tests send their lines
 * through a pipe, call the enter functions and look at the returned values, the exact text shown
 * or the fatal error at the end of the input.
 */
#include "input/console_entry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/run_end.h"
#include "terminal/console.h"
#include "tests/param_name.h"

namespace robust {
namespace {

constexpr ValueKind I = ValueKind::kInteger;
constexpr ValueKind S = ValueKind::kSingle;
constexpr ValueKind T = ValueKind::kText;

// The expected value of one field, given in the kind asked.
struct Want {
  std::int16_t integer = 0;
  float single = 0.0f;
  std::string text;
};
// These three helpers set one field and leave the others at zero or empty, which is enough because
// the test reads just the field of the kind asked.
Want integer(std::int16_t v) { return {v, 0.0f, ""}; }
Want single(float v) { return {0, v, ""}; }
Want text(std::string v) { return {0, 0.0f, std::move(v)}; }

struct EntryCase {
  std::string line;
  std::vector<ValueKind> kinds;
  EntryVerdict verdict;
  std::vector<Want> values;  // when accepted
};

// gtest finds this overload by argument-dependent lookup when it describes a case; the quotes keep
// leading and trailing blanks of the line visible.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class ParseEntryTest : public ::testing::TestWithParam<EntryCase> {};

// The name comes from the line alone, so the kinds asked do not show in it.
std::string line_name(const ::testing::TestParamInfo<EntryCase>& info) {
  return text_param_name(info.param.line);
}

TEST_P(ParseEntryTest, Verdict) {
  const EntryCase& c = GetParam();
  std::vector<EntryValue> values;
  ASSERT_EQ(parse_entry(c.line, c.kinds, values), c.verdict);
  if (c.verdict != EntryVerdict::kAccepted) {
    // The vector went in empty, so still being empty shows that a rejected line stored nothing.
    EXPECT_TRUE(values.empty());
    return;
  }
  // The sizes must agree before the loop, which indexes the values, the kinds and the expected
  // values together.
  ASSERT_EQ(values.size(), c.kinds.size());
  for (std::size_t k = 0; k < values.size(); ++k) {
    switch (c.kinds[k]) {
      case ValueKind::kInteger: EXPECT_EQ(values[k].integer, c.values[k].integer) << k; break;
      case ValueKind::kSingle: EXPECT_EQ(values[k].single, c.values[k].single) << k; break;
      case ValueKind::kText: EXPECT_EQ(values[k].text, c.values[k].text) << k; break;
    }
  }
}

constexpr EntryVerdict kOk = EntryVerdict::kAccepted;
constexpr EntryVerdict kRedo = EntryVerdict::kRedo;
constexpr EntryVerdict kOverflow = EntryVerdict::kOverflow;

// Halves go to the even neighbour: 3.5 gives 4 but 2.5 gives 2. The limits are those of a 16-bit
// integer, so 32767 passes and 40000 overflows. For "abc" the number scan takes nothing and yields
// 0, but the letters remain where the line should end, which makes it a redo and not a zero.
INSTANTIATE_TEST_SUITE_P(
    OneInteger, ParseEntryTest,
    ::testing::Values(EntryCase{"", {I}, kOk, {integer(0)}},
                      EntryCase{"   ", {I}, kOk, {integer(0)}},
                      EntryCase{"  3  ", {I}, kOk, {integer(3)}},
                      EntryCase{"\t3\t", {I}, kOk, {integer(3)}},
                      EntryCase{"3.5", {I}, kOk, {integer(4)}},
                      EntryCase{"2.5", {I}, kOk, {integer(2)}},
                      EntryCase{"1.0", {I}, kOk, {integer(1)}},
                      EntryCase{"-3", {I}, kOk, {integer(-3)}},
                      EntryCase{"5%", {I}, kOk, {integer(5)}},
                      EntryCase{"&H10", {I}, kOk, {integer(16)}},
                      EntryCase{"3,4", {I}, kRedo, {}}, EntryCase{"3 4", {I}, kRedo, {}},
                      EntryCase{"3,", {I}, kRedo, {}}, EntryCase{"abc", {I}, kRedo, {}},
                      EntryCase{"5XYZ", {I}, kRedo, {}}, EntryCase{"-", {I}, kRedo, {}},
                      EntryCase{",", {I}, kRedo, {}},
                      EntryCase{"99999", {I}, kOverflow, {}},
                      EntryCase{"40000", {I}, kOverflow, {}},
                      EntryCase{"-32769", {I}, kOverflow, {}},
                      EntryCase{"32767", {I}, kOk, {integer(32767)}},
                      EntryCase{"-32768", {I}, kOk, {integer(-32768)}},
                      // The overflow is found before the text after the number.
                      EntryCase{"99999 x", {I}, kOverflow, {}}),
    line_name);

// The comparison is exact, so ".1" has to give the very float 0.1f. A value too small for a
// single, such as 1E-50, becomes 0, whereas one too large is an overflow. 99999 is accepted here
// although it overflows as an integer.
INSTANTIATE_TEST_SUITE_P(
    OneSingle, ParseEntryTest,
    ::testing::Values(EntryCase{"", {S}, kOk, {single(0.0f)}},
                      EntryCase{" 2.5 ", {S}, kOk, {single(2.5f)}},
                      EntryCase{"1D2", {S}, kOk, {single(100.0f)}},
                      EntryCase{".1", {S}, kOk, {single(0.1f)}},
                      EntryCase{"99999", {S}, kOk, {single(99999.0f)}},
                      EntryCase{"1E39", {S}, kOverflow, {}},
                      EntryCase{"1E-50", {S}, kOk, {single(0.0f)}},
                      EntryCase{"A", {S}, kRedo, {}}),
    line_name);

// A quote matters just as the first character of the field: A"B is plain text, while in "A"B the
// field ends at the second quote and the B left over forces a redo. Blanks inside quotes are kept
// and those outside are dropped.
INSTANTIATE_TEST_SUITE_P(
    OneText, ParseEntryTest,
    ::testing::Values(EntryCase{"", {T}, kOk, {text("")}},
                      EntryCase{"   KADO8.PAR   ", {T}, kOk, {text("KADO8.PAR")}},
                      EntryCase{"\tRUN 1 ", {T}, kOk, {text("RUN 1")}},
                      EntryCase{"A,B", {T}, kRedo, {}},
                      EntryCase{"\"A,B\"", {T}, kOk, {text("A,B")}},
                      EntryCase{"  \"  A \"  ", {T}, kOk, {text("  A ")}},
                      EntryCase{"\"OPEN", {T}, kOk, {text("OPEN")}},
                      EntryCase{"\"A\"B", {T}, kRedo, {}},
                      EntryCase{"\"\"", {T}, kOk, {text("")}},
                      EntryCase{"A\"B", {T}, kOk, {text("A\"B")}},
                      EntryCase{"5", {T}, kOk, {text("5")}}),
    line_name);

// A missing number counts as 0 as long as its comma is there: "1," puts the position at the end of
// the line after the comma, where the second value reads as 0. The empty line fails for two values
// because no comma follows the first.
INSTANTIATE_TEST_SUITE_P(
    SeveralValues, ParseEntryTest,
    ::testing::Values(
        EntryCase{"1,2,3,1,2,3,1,2", {I, I, I, I, I, I, I, I}, kOk,
                  {integer(1), integer(2), integer(3), integer(1), integer(2), integer(3),
                   integer(1), integer(2)}},
        EntryCase{" 1 , 2 ,3 ", {I, I, I}, kOk, {integer(1), integer(2), integer(3)}},
        EntryCase{",2", {I, I}, kOk, {integer(0), integer(2)}},
        EntryCase{"1,", {I, I}, kOk, {integer(1), integer(0)}},
        EntryCase{"", {I, I}, kRedo, {}}, EntryCase{"1", {I, I}, kRedo, {}},
        EntryCase{"1 2", {I, I}, kRedo, {}}, EntryCase{"1,2,3", {I, I}, kRedo, {}},
        EntryCase{"1,99999", {I, I}, kOverflow, {}},
        // The first fault in the line decides.
        EntryCase{"x,99999", {I, I}, kRedo, {}},
        EntryCase{"\"A,B\", 2.5", {T, S}, kOk, {text("A,B"), single(2.5f)}},
        EntryCase{"A B ,7", {T, I}, kOk, {text("A B"), integer(7)}}),
    line_name);

// Both lines begin with a good 5, so a parser that stored each value as it went would overwrite
// the 11 before it met the fault.
TEST(ParseEntry, RejectedLineLeavesValuesUnchanged) {
  std::vector<EntryValue> values(2);
  values[0].integer = 11;
  values[1].integer = 22;
  const std::vector<ValueKind> kinds = {I, I};
  EXPECT_EQ(parse_entry("5,x", kinds, values), kRedo);
  EXPECT_EQ(parse_entry("5,99999", kinds, values), kOverflow);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].integer, 11);
  EXPECT_EQ(values[1].integer, 22);
}

// A non-interactive console reading `input` from a pipe and writing to a temporary file.
class ConsoleEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out_file_ = std::tmpfile();
    ASSERT_NE(out_file_, nullptr);
  }
  void TearDown() override {
    if (out_file_) std::fclose(out_file_);
  }

  Console& console_with_input(const std::string& input) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    // All the input is written before anything reads it, so it has to fit in the pipe's buffer or
    // the write would block. Closing the write end afterwards lets the reader meet an end of
    // input.
    EXPECT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(fds[1]);
    in_fd_ = fds[0];
    console_ = std::make_unique<Console>(in_fd_, fileno(out_file_));
    return *console_;
  }

  std::string transcript() {
    // Text the console still holds must reach the file before it is read back from its start.
    console_->flush();
    std::string s;
    std::rewind(out_file_);
    for (int c; (c = std::fgetc(out_file_)) != EOF;) s += static_cast<char>(c);
    return s;
  }

  ~ConsoleEntryTest() override {
    // The console is destroyed before the descriptor it was given for reading is closed.
    console_.reset();
    if (in_fd_ >= 0) ::close(in_fd_);
  }

  std::FILE* out_file_ = nullptr;
  int in_fd_ = -1;
  std::unique_ptr<Console> console_;
};

TEST_F(ConsoleEntryTest, IntegerAskedAgainUntilAccepted) {
  Console& console = console_with_input("abc\n3 4\n99999\n 3.5 \n");
  EXPECT_EQ(enter_integer(console), 4);
  // The blank line before each message comes from the line end that opens the redo text, since the
  // echoed entry has already ended its own line. On overflow that line end closes the "Overflow"
  // line instead, so no blank line separates the two messages. The accepted entry is echoed with
  // its blanks.
  EXPECT_EQ(transcript(),
            "? abc\n"
            "\nRedo from start\n"
            "? 3 4\n"
            "\nRedo from start\n"
            "? 99999\n"
            "\nOverflow\nRedo from start\n"
            "?  3.5 \n");
}

TEST_F(ConsoleEntryTest, EmptyLineIsZeroOrEmptyText) {
  Console& console = console_with_input("\n\n\n");
  EXPECT_EQ(enter_integer(console), 0);
  EXPECT_EQ(enter_single(console), 0.0f);
  EXPECT_EQ(enter_text(console), "");
  EXPECT_EQ(transcript(), "? \n? \n? \n");
}

TEST_F(ConsoleEntryTest, SingleAndText) {
  // The unquoted A,B stops at the comma with text left over and is asked again; the same text in
  // quotes is one value.
  Console& console = console_with_input("1E39\n2.5\nA,B\n\"A,B\"\n");
  EXPECT_EQ(enter_single(console), 2.5f);
  EXPECT_EQ(enter_text(console), "A,B");
  EXPECT_EQ(transcript(),
            "? 1E39\n\nOverflow\nRedo from start\n"
            "? 2.5\n"
            "? A,B\n\nRedo from start\n"
            "? \"A,B\"\n");
}

TEST_F(ConsoleEntryTest, SeveralIntegersNeedAllOfThem) {
  // A short line is thrown away whole: the second line must supply all three numbers again, not
  // just the missing one.
  Console& console = console_with_input("1,2\n1,2,3\n");
  EXPECT_EQ(enter_integers(console, 3), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(transcript(), "? 1,2\n\nRedo from start\n? 1,2,3\n");
}

TEST_F(ConsoleEntryTest, ExhaustedInputIsFatalNotALoop) {
  // The one line is refused, so the next attempt finds the pipe empty and closed; that must end in
  // the fatal error and not in endless prompts.
  Console& console = console_with_input("abc\n");
  try {
    enter_integer(console);
    FAIL() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message, "Input past end of file");
  }
}

}  // namespace
}  // namespace robust
