// The editor of one entry line on a terminal, as a state machine without I/O: it takes keys
// and returns the bytes that show their effect on the screen.
//
// The line never runs past the end of the screen row, so every cursor move stays on that row
// and is made relative to where the cursor is: ESC [ n D moves left, rewriting the text moves
// right, ESC [ K clears what a shorter line left behind, BEL answers a key that does not fit.
//
// The editor inserts, deletes and moves by characters, one column each. A character is a
// well-formed UTF-8 sequence, or else one byte. Where the terminal types UTF-8 (kUtf8) only
// UTF-8 is taken, and a Text key that is not (a byte the terminal sent in another code set)
// is answered with BEL; elsewhere (kBytes) every other byte is a character of its own, kept
// as typed, so that a name typed in an 8-bit locale is the name that locale shows.
//
//   Text         inserts at the cursor, when the line has room
//   Backspace    deletes before the cursor     Delete     deletes at the cursor
//   ClearLine    empties the line              Left, Right, Home, End   move the cursor
//   Up, Down     recall older and newer entries of the history; Down past the newest brings
//                back the line being typed when the recall began
//   Enter        ends the line (the cursor moves to its end)
//   EndOfInput   on an empty line, the end of the input; otherwise ignored
//   Ignored      nothing
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "format/utf8.h"
#include "terminal/key_decoder.h"

namespace robust {

class LineEditor {
 public:
  // The most characters a line holds, however wide the row.
  static constexpr int kMaxEntry = 255;

  enum class State { kEditing, kDone, kEndOfInput };

  // A line that starts at `column` (1-based, on an output line that wraps every `width`
  // columns) of a row `width` columns wide; it may use the row up to its last column but one.
  // `history` holds the earlier entries, oldest first, and must outlive the editor. `typed`
  // is what the terminal types: UTF-8, or the bytes of an 8-bit code set.
  LineEditor(int width, int column, const std::vector<std::string>& history,
             Encoding typed = Encoding::kUtf8);
  LineEditor(int width, int column, std::vector<std::string>&& history,
             Encoding typed = Encoding::kUtf8) = delete;

  // Takes a key and returns the bytes that draw its effect. Keys after the end are ignored.
  std::string take(const Key& key);

  // The bytes that show the whole line again from its start, the cursor at its place (the
  // screen taken back after a suspend).
  std::string draw() const;

  State state() const { return state_; }
  // The line's bytes.
  const std::string& line() const { return line_; }
  // The characters before the cursor.
  std::size_t cursor() const { return characters(0, cursor_); }
  // The most characters the line holds.
  std::size_t limit() const { return limit_; }

 private:
  // The number of characters of line_ from byte `from` to byte `to`; where the character
  // before byte `at` begins, and where the one at `at` ends.
  std::size_t characters(std::size_t from, std::size_t to) const;
  std::size_t previous(std::size_t at) const;
  std::size_t next(std::size_t at) const;
  bool takes(const std::string& character) const;

  std::string insert(const std::string& character);
  std::string erase_at(std::size_t at, std::size_t old_cursor);
  std::string clear_line();
  std::string left();
  std::string right();
  std::string home();
  std::string end();
  std::string recall_older();
  std::string recall_newer();
  std::string replace(const std::string& text);
  std::string redraw(std::size_t from, std::size_t old_cursor, std::size_t old_characters) const;

  std::size_t limit_;
  const std::vector<std::string>& history_;
  Encoding typed_;
  std::size_t recalled_;  // the history entry shown; history_.size(): the line being typed
  std::string draft_;     // the line being typed while earlier entries are recalled
  std::string line_;
  std::size_t cursor_ = 0;  // a byte offset into line_, at the start of a character
  State state_ = State::kEditing;
};

// Keeps `line` for recall, unless it is empty or the same as the newest entry.
void remember_entry(std::vector<std::string>& history, const std::string& line);

}  // namespace robust
