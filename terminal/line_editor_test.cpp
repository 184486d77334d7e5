#include "terminal/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace robust {
namespace {

using State = LineEditor::State;

constexpr Key::Kind kBackspace = Key::Kind::kBackspace;
constexpr Key::Kind kDelete = Key::Kind::kDelete;
constexpr Key::Kind kClearLine = Key::Kind::kClearLine;
constexpr Key::Kind kLeft = Key::Kind::kLeft;
constexpr Key::Kind kRight = Key::Kind::kRight;
constexpr Key::Kind kUp = Key::Kind::kUp;
constexpr Key::Kind kDown = Key::Kind::kDown;
constexpr Key::Kind kHome = Key::Kind::kHome;
constexpr Key::Kind kEnd = Key::Kind::kEnd;
constexpr Key::Kind kEnter = Key::Kind::kEnter;
// Named for the key pressed; what the editor receives is the kind kEndOfInput, which ends the
// input only on an empty line.
constexpr Key::Kind kCtrlD = Key::Kind::kEndOfInput;
constexpr Key::Kind kIgnored = Key::Kind::kIgnored;

// A string is typed a character at a time: a UTF-8 character is one key, as the key decoder
// gives it, and any other byte a key of its own.
void add(std::vector<Key>& keys, std::string_view typed) {
  for (std::size_t pos = 0; pos < typed.size();) {
    const std::size_t length = character_length(typed, pos);
    keys.push_back({Key::Kind::kText, std::string(typed.substr(pos, length))});
    pos += length;
  }
}
void add(std::vector<Key>& keys, Key::Kind kind) { keys.push_back({kind}); }

// The keys of a sequence: a string is its characters typed, a kind is that key.
template <typename... Parts>
std::vector<Key> keys(Parts... parts) {
  // The fold over the comma operator below runs from left to right, so the keys keep the order of
  // the arguments.
  std::vector<Key> out;
  (add(out, parts), ...);
  return out;
}

// The cursor moves and the line clear the editor draws.
const std::string kLeft1 = "\x1b[1D";
const std::string kClearToEnd = "\x1b[K";
// Has no special case for 0, unlike the editor, which draws nothing for a move of 0. Expected
// strings must leave such a move out.
std::string left(int n) { return "\x1b[" + std::to_string(n) + "D"; }

struct EditCase {
  const char* name;
  std::vector<Key> keys;
  std::string drawn;  // every byte drawn, in order
  std::string line;
  State state = State::kDone;
  std::vector<std::string> history = {};
  int width = 80;
  int column = 3;  // after the prompt "? "
  Encoding typed = Encoding::kUtf8;
};

class LineEditorTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorTable, DrawsEachKeyAndEndsWithTheLine) {
  const EditCase& c = GetParam();
  LineEditor editor(c.width, c.column, c.history, c.typed);
  std::string drawn;
  for (const Key& key : c.keys) drawn += editor.take(key);
  EXPECT_EQ(drawn, c.drawn);
  EXPECT_EQ(editor.line(), c.line);
  EXPECT_EQ(editor.state(), c.state);
}

// These rows use kLeft1, kClearToEnd and left() while the program starts up, so the two strings
// must be defined above them in this same source. To read a row, follow the drawing key by key. In
// BackspaceInTheMiddle, Left draws one move; Backspace then draws a move, "B", the clear and a
// move back; Enter writes "B" again to reach the end. In RoomAgainAfterABackspace the line falls
// from 7 characters to 6, so "8" fits and "9" rings the bell.
const EditCase kEditCases[] = {
    // Typing and moving.
    {"TypedCharactersAreEchoed", keys("AB", kEnter), "AB", "AB"},
    {"BlanksAreKept", keys("  A B  ", kEnter), "  A B  ", "  A B  "},
    {"InsertBeforeTheCursorRewritesTheRest",
     keys("AC", kLeft, "B", kEnter),
     "AC" + kLeft1 + "BC" + kLeft1 + "C", "ABC"},
    {"LeftAndRightStopAtTheEnds",
     keys("B", kLeft, kLeft, "A", kRight, kRight, "C", kEnter),
     "B" + kLeft1 + "AB" + kLeft1 + "B" + "C", "ABC"},
    {"HomeAndEnd",
     keys("BC", kHome, kHome, "A", kEnd, kEnd, "D", kEnter),
     "BC" + left(2) + "ABC" + left(2) + "BC" + "D", "ABCD"},
    {"EnterInTheMiddleMovesToTheEnd", keys("AB", kLeft, kEnter), "AB" + kLeft1 + "B", "AB"},
    {"IgnoredKeysDrawNothing", keys(kIgnored, "1", kIgnored, kEnter), "1", "1"},
    // Deleting.
    {"BackspaceAtTheEnd", keys("AB", kBackspace, kEnter), "AB" + kLeft1 + kClearToEnd, "A"},
    {"BackspaceInTheMiddle",
     keys("AXB", kLeft, kBackspace, kEnter),
     "AXB" + kLeft1 + kLeft1 + "B" + kClearToEnd + kLeft1 + "B", "AB"},
    {"BackspaceAtTheStartDrawsNothing", keys(kBackspace, "x", kEnter), "x", "x"},
    {"DeleteAtTheCursor",
     keys("ABX", kLeft, kDelete, kEnter),
     "ABX" + kLeft1 + kClearToEnd, "AB"},
    {"DeleteAtTheStart",
     keys("ABC", kHome, kDelete, kEnter),
     "ABC" + left(3) + "BC" + kClearToEnd + left(2) + "BC", "BC"},
    {"DeleteAtTheEndDrawsNothing", keys("A", kDelete, kEnter), "A", "A"},
    {"CtrlUClearsTheLine",
     keys("ABC", kLeft, kClearLine, "XY", kEnter),
     "ABC" + kLeft1 + left(2) + kClearToEnd + "XY", "XY"},
    {"CtrlUOnAnEmptyLineDrawsNothing", keys(kClearLine, kEnter), "", ""},
    // The width limit: the row is 10 wide and the line starts at column 3, so it holds 7.
    {"TheLimitRingsTheBell",
     keys("123456789", kEnter), "1234567\a\a", "1234567", State::kDone, {}, 10, 3},
    {"TheLimitHoldsInTheMiddleToo",
     keys("1234567", kHome, "X", kEnter),
     "1234567" + left(7) + "\a" + "1234567", "1234567", State::kDone, {}, 10, 3},
    {"RoomAgainAfterABackspace",
     keys("1234567", kBackspace, "89", kEnter),
     "1234567" + kLeft1 + kClearToEnd + "8\a", "1234568", State::kDone, {}, 10, 3},
    // The end of the input.
    {"CtrlDOnAnEmptyLineEndsTheInput", keys(kCtrlD), "", "", State::kEndOfInput},
    {"CtrlDOnALineEmptiedByBackspace",
     keys("A", kBackspace, kCtrlD), "A" + kLeft1 + kClearToEnd, "", State::kEndOfInput},
    {"CtrlDOnANonEmptyLineIsIgnored", keys("A", kCtrlD, "B", kEnter), "AB", "AB"},
    {"KeysAfterEnterAreIgnored", keys("A", kEnter, "B", kBackspace, kEnter), "A", "A"},
    {"KeysAfterTheEndOfInputAreIgnored", keys(kCtrlD, "B", kEnter), "", "", State::kEndOfInput},
    // Recalling earlier entries.
    {"UpRecallsTheNewest", keys(kUp, kEnter), "SECOND", "SECOND", State::kDone,
     {"FIRST", "SECOND"}},
    {"UpStopsAtTheOldest",
     keys(kUp, kUp, kUp, kEnter), "SECOND" + left(6) + "FIRST" + kClearToEnd, "FIRST",
     State::kDone, {"FIRST", "SECOND"}},
    {"UpWithoutHistoryDrawsNothing", keys("A", kUp, kEnter), "A", "A"},
    {"DownWithoutARecallDrawsNothing", keys("A", kDown, kEnter), "A", "A", State::kDone,
     {"FIRST"}},
    {"UpAndDownWalkTheEntries",
     keys(kUp, kUp, kDown, kEnter), "C" + kLeft1 + "B" + kLeft1 + "C", "C", State::kDone,
     {"A", "B", "C"}},
    {"DownPastTheNewestBringsBackTheDraft",
     keys("DRA", kUp, kDown, "FT", kEnter),
     "DRA" + left(3) + "SECOND" + left(6) + "DRA" + kClearToEnd + "FT", "DRAFT", State::kDone,
     {"FIRST", "SECOND"}},
    {"ARecallStartsWhereTheCursorIs",
     keys("XY", kLeft, kUp, kEnter), "XY" + kLeft1 + kLeft1 + "SECOND", "SECOND", State::kDone,
     {"FIRST", "SECOND"}},
    {"ARecalledEntryCanBeEdited",
     keys(kUp, kBackspace, kBackspace, "ED", kEnter),
     "DRAFT" + kLeft1 + kClearToEnd + kLeft1 + kClearToEnd + "ED", "DRAED", State::kDone,
     {"DRAFT"}},
    {"ARecalledEntryIsCutToTheLimit",
     keys(kUp, kEnter), "ABCDEFG", "ABCDEFG", State::kDone, {"ABCDEFGHIJ"}, 10, 3},
};

// Characters beyond ASCII: "\xC3\xBC" is u with diaeresis, "\xE2\x82\xAC" the euro sign, "\xC3\x9F"
// the sharp s; each is one character of one column, inserted, deleted and passed whole.
const std::string kUe = "\xC3\xBC";
const std::string kEuro = "\xE2\x82\xAC";
const std::string kSharpS = "\xC3\x9F";

const EditCase kCharacterCases[] = {
    {"MultiByteCharactersAreInsertedWhole", keys("D" + kUe + "sseldorf", kEnter),
     "D" + kUe + "sseldorf", "D" + kUe + "sseldorf"},
    {"InsertBeforeMultiByteCharacters",
     keys(kUe + "x", kLeft, kLeft, "a", kEnter),
     kUe + "x" + kLeft1 + kLeft1 + "a" + kUe + "x" + left(2) + kUe + "x", "a" + kUe + "x"},
    {"LeftAndRightMoveByCharacters",
     keys(kUe + kEuro, kLeft, kLeft, kRight, "x", kEnter),
     kUe + kEuro + kLeft1 + kLeft1 + kUe + "x" + kEuro + kLeft1 + kEuro, kUe + "x" + kEuro},
    {"BackspaceDeletesAWholeCharacter",
     keys("a" + kEuro, kBackspace, kEnter), "a" + kEuro + kLeft1 + kClearToEnd, "a"},
    {"BackspaceInTheMiddle",
     keys(kUe + kEuro + kSharpS, kLeft, kBackspace, kEnter),
     kUe + kEuro + kSharpS + kLeft1 + kLeft1 + kSharpS + kClearToEnd + kLeft1 + kSharpS,
     kUe + kSharpS},
    {"DeleteAWholeCharacter",
     keys(kEuro + "a", kHome, kDelete, kEnter),
     kEuro + "a" + left(2) + "a" + kClearToEnd + kLeft1 + "a", "a"},
    {"HomeCountsCharacters",
     keys(kEuro + kEuro + kEuro, kHome, "x", kEnter),
     kEuro + kEuro + kEuro + left(3) + "x" + kEuro + kEuro + kEuro + left(3) + kEuro + kEuro +
         kEuro,
     "x" + kEuro + kEuro + kEuro},
    // Where the terminal types UTF-8, a byte that is no part of a UTF-8 character (a Latin-1
    // u with diaeresis, a character cut short) is not taken: the bell, and the line unchanged.
    {"AByteThatIsNotUtf8RingsTheBell", keys("D\xFC" "a", kEnter), "D\aa", "Da"},
    {"ACutCharacterRingsTheBell", keys("\xE2\x82" "b", kEnter), "\a\ab", "b"},
    // Elsewhere every such byte is a character of the locale's code set, kept as typed.
    {"InAnEightBitLocaleEveryByteIsACharacter",
     keys("D\xFCs", kLeft, kBackspace, kEnter),
     "D\xFCs" + kLeft1 + kLeft1 + "s" + kClearToEnd + kLeft1 + "s", "Ds", State::kDone, {}, 80, 3,
     Encoding::kBytes},
    {"InAnEightBitLocaleUtf8IsStillOneCharacter",
     keys("a" + kUe, kBackspace, kEnter), "a" + kUe + kLeft1 + kClearToEnd, "a", State::kDone, {},
     80, 3, Encoding::kBytes},
    // The limit counts characters: 7 on a row 10 wide from column 3.
    {"TheLimitCountsCharacters",
     keys(kUe + kUe + kUe + kUe + kUe + kUe + kUe + kUe, kEnter),
     kUe + kUe + kUe + kUe + kUe + kUe + kUe + "\a", kUe + kUe + kUe + kUe + kUe + kUe + kUe,
     State::kDone, {}, 10, 3},
    {"ARecalledEntryIsCutToTheLimitInCharacters",
     keys(kUp, kEnter), kEuro + kEuro + kEuro + kEuro + kEuro + kEuro + kEuro,
     kEuro + kEuro + kEuro + kEuro + kEuro + kEuro + kEuro, State::kDone,
     {kEuro + kEuro + kEuro + kEuro + kEuro + kEuro + kEuro + kEuro + kEuro}, 10, 3},
    // Two bytes over two: one character less, so the rest of the old line is cleared.
    {"ARecalledEntryOfFewerCharacters",
     keys("ab", kUp, kEnter), "ab" + left(2) + kUe + kClearToEnd, kUe, State::kDone, {kUe}},
};

INSTANTIATE_TEST_SUITE_P(Characters, LineEditorTable, ::testing::ValuesIn(kCharacterCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorTable, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                           // Becomes part of the test's name, so two rows must not share it and it
                           // can't contain blanks or punctuation.
                           return std::string(info.param.name);
                         });

// A named object because the constructor taking a temporary history is deleted: the editor would
// be left with a dangling reference.
const std::vector<std::string> kNoHistory;

TEST(LineEditor, TheCursorFollowsTheKeys) {
  LineEditor editor(80, 3, kNoHistory);
  for (const Key& key : keys("ABCD", kLeft, kLeft)) editor.take(key);
  EXPECT_EQ(editor.cursor(), 2u);
  editor.take({kHome});
  EXPECT_EQ(editor.cursor(), 0u);
  editor.take({kRight});
  EXPECT_EQ(editor.cursor(), 1u);
  editor.take({kEnd});
  EXPECT_EQ(editor.cursor(), 4u);
  EXPECT_EQ(editor.state(), State::kEditing);

  LineEditor characters(80, 3, kNoHistory);
  for (const Key& key : keys(kUe + kEuro + "x", kLeft)) characters.take(key);
  EXPECT_EQ(characters.cursor(), 2u) << "characters before the cursor, not bytes";
}

// The line may use the row up to its last column but one, at most kMaxEntry characters,
// and always at least one; a column past the width has wrapped onto the next row.
TEST(LineEditor, TheLimitIsTheRestOfTheRow) {
  struct Case {
    int width, column;
    std::size_t limit;
  };
  // Column 81 wraps to column 1 and leaves 79, and column 83 wraps to 3 and leaves 77. Column 80
  // of 80 and the row one column wide both leave 0, which is raised to 1. Width 300 from column 3
  // would leave 297 and is cut to 255.
  const Case cases[] = {
      {80, 3, 77}, {80, 1, 79}, {80, 79, 1}, {80, 80, 1}, {80, 81, 79},
      {80, 83, 77}, {300, 3, 255}, {1, 1, 1},
  };
  for (const Case& c : cases) {
    LineEditor editor(c.width, c.column, kNoHistory);
    // The loop shares one expectation, so the message names the width and column that failed.
    EXPECT_EQ(editor.limit(), c.limit) << c.width << " wide, column " << c.column;
  }
}

TEST(RememberEntry, KeepsNonEmptyLinesThatDifferFromTheNewest) {
  std::vector<std::string> history;
  remember_entry(history, "A");
  remember_entry(history, "");
  // The empty line before this was not stored, so "A" is still the newest entry and this repeat is
  // dropped.
  remember_entry(history, "A");
  remember_entry(history, "B");
  // Kept although "A" is already in the history, because the newest entry is now "B".
  remember_entry(history, "A");
  EXPECT_EQ(history, (std::vector<std::string>{"A", "B", "A"}));
}

}  // namespace
}  // namespace robust
