// The editor of one entry line on a terminal, as a state machine without I/O: it takes keys
// and returns the bytes that show their effect on the screen.
//
// The line never runs past the end of the screen row, so every cursor move stays on that row
// and is made relative to where the cursor is: ESC [ n D moves left, rewriting the text moves
// right, ESC [ K clears what a shorter line left behind, BEL answers a key that does not fit.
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

#include "terminal/key_decoder.h"

namespace robust {

class LineEditor {
 public:
  // The most characters a line holds, however wide the row.
  static constexpr int kMaxEntry = 255;

  enum class State { kEditing, kDone, kEndOfInput };

  // A line that starts at `column` (1-based, on an output line that wraps every `width`
  // columns) of a row `width` columns wide; it may use the row up to its last column but one.
  // `history` holds the earlier entries, oldest first, and must outlive the editor.
  LineEditor(int width, int column, const std::vector<std::string>& history);
  LineEditor(int width, int column, std::vector<std::string>&& history) = delete;

  // Takes a key and returns the bytes that draw its effect. Keys after the end are ignored.
  std::string take(const Key& key);

  // The bytes that show the whole line again from its start, the cursor at its place (the
  // screen taken back after a suspend).
  std::string draw() const;

  State state() const { return state_; }
  const std::string& line() const { return line_; }
  std::size_t cursor() const { return cursor_; }
  std::size_t limit() const { return limit_; }

 private:
  std::string insert(char ch);
  std::string erase_at(std::size_t at, std::size_t old_cursor);
  std::string clear_line();
  std::string left();
  std::string right();
  std::string home();
  std::string end();
  std::string recall_older();
  std::string recall_newer();
  std::string replace(const std::string& text);
  std::string redraw(std::size_t from, std::size_t old_cursor, std::size_t old_size) const;

  std::size_t limit_;
  const std::vector<std::string>& history_;
  std::size_t recalled_;  // the history entry shown; history_.size(): the line being typed
  std::string draft_;     // the line being typed while earlier entries are recalled
  std::string line_;
  std::size_t cursor_ = 0;
  State state_ = State::kEditing;
};

// Keeps `line` for recall, unless it is empty or the same as the newest entry.
void remember_entry(std::vector<std::string>& history, const std::string& line);

}  // namespace robust
