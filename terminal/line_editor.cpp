/*
 * Applies each key to the line and cursor in memory and returns the bytes that bring the screen to
 * the same state. Changes to the text save the old cursor and size, alter the line, then leave the
 * drawing to redraw(); plain cursor moves build their bytes directly. The returned bytes are
 * relative to the terminal's cursor, so they must be written completely and in the order of the
 * calls.
 */
#include "terminal/line_editor.h"

#include <algorithm>

namespace robust {
namespace {

std::string move_left(std::size_t n) {
  // Zero needs its own case because terminals take a count of 0 as 1 and would move the cursor.
  return n == 0 ? std::string() : "\x1b[" + std::to_string(n) + "D";
}

std::size_t room_after(int width, int column) {
  // Folds a wrapped column back onto its row: width 80 and column 83 give start 3 and room for 77
  // characters. The width must not be 0.
  const int start = (column - 1) % width + 1;
  return static_cast<std::size_t>(std::clamp(width - start, 1, LineEditor::kMaxEntry));
}

}  // namespace

// recalled_ starts one past the newest entry, which stands for the line being typed. It is
// compared with history_.size() later, so the history must not change size during the edit.
LineEditor::LineEditor(int width, int column, const std::vector<std::string>& history)
    : limit_(room_after(width, column)), history_(history), recalled_(history.size()) {}

std::string LineEditor::take(const Key& key) {
  if (state_ != State::kEditing) return {};
  switch (key.kind) {
    case Key::Kind::kText: return insert(key.ch);
    // Backspace erases one place left of the cursor, so the redraw must first step back; Delete
    // erases at the cursor and needs no step.
    case Key::Kind::kBackspace: return cursor_ == 0 ? "" : erase_at(cursor_ - 1, cursor_);
    case Key::Kind::kDelete: return cursor_ == line_.size() ? "" : erase_at(cursor_, cursor_);
    case Key::Kind::kClearLine: return clear_line();
    case Key::Kind::kLeft: return left();
    case Key::Kind::kRight: return right();
    case Key::Kind::kHome: return home();
    case Key::Kind::kEnd: return end();
    case Key::Kind::kUp: return recall_older();
    case Key::Kind::kDown: return recall_newer();
    case Key::Kind::kEnter:
      state_ = State::kDone;
      return end();
    case Key::Kind::kEndOfInput:
      if (line_.empty()) state_ = State::kEndOfInput;
      return {};
    case Key::Kind::kIgnored: return {};
  }
  return {};
}

std::string LineEditor::insert(char ch) {
  // The line's size counts, not the cursor's place, so a full line refuses a character in its
  // middle too.
  if (line_.size() >= limit_) return "\a";
  const std::size_t old_cursor = cursor_;
  const std::size_t old_size = line_.size();
  line_.insert(cursor_, 1, ch);
  ++cursor_;
  return redraw(old_cursor, old_cursor, old_size);
}

std::string LineEditor::erase_at(std::size_t at, std::size_t old_cursor) {
  const std::size_t old_size = line_.size();
  line_.erase(at, 1);
  cursor_ = at;
  return redraw(at, old_cursor, old_size);
}

std::string LineEditor::clear_line() {
  const std::size_t old_cursor = cursor_;
  const std::size_t old_size = line_.size();
  line_.clear();
  cursor_ = 0;
  return redraw(0, old_cursor, old_size);
}

std::string LineEditor::left() {
  if (cursor_ == 0) return {};
  --cursor_;
  return move_left(1);
}

std::string LineEditor::right() {
  if (cursor_ == line_.size()) return {};
  // Writing the character under the cursor again moves the terminal's cursor one place right.
  return std::string(1, line_[cursor_++]);
}

std::string LineEditor::home() {
  const std::string bytes = move_left(cursor_);
  cursor_ = 0;
  return bytes;
}

std::string LineEditor::end() {
  const std::string bytes = line_.substr(cursor_);
  cursor_ = line_.size();
  return bytes;
}

std::string LineEditor::recall_older() {
  if (recalled_ == 0) return {};
  // Saved only on leaving the typed line, so going further up doesn't overwrite the draft. Changes
  // made to a recalled entry are lost at the next recall.
  if (recalled_ == history_.size()) draft_ = line_;
  return replace(history_[--recalled_]);
}

std::string LineEditor::recall_newer() {
  if (recalled_ == history_.size()) return {};
  ++recalled_;
  return replace(recalled_ == history_.size() ? draft_ : history_[recalled_]);
}

std::string LineEditor::replace(const std::string& text) {
  const std::size_t old_cursor = cursor_;
  const std::size_t old_size = line_.size();
  line_ = text.substr(0, limit_);
  cursor_ = line_.size();
  return redraw(0, old_cursor, old_size);
}

// Shows the line again from `from` on, over what it showed before (`old_size` characters
// with the cursor at `old_cursor`), and puts the cursor at its new place.
std::string LineEditor::redraw(std::size_t from, std::size_t old_cursor,
                               std::size_t old_size) const {
  // `from` must not exceed `old_cursor`, or the unsigned difference wraps around. Backspace after
  // X in "AXB" moves left 1, writes "B", clears, and moves left 1 again.
  std::string bytes = move_left(old_cursor - from);
  bytes += line_.substr(from);
  // The cursor stands just past the new text here, so the clear removes only the leftover
  // characters.
  if (line_.size() < old_size) bytes += "\x1b[K";
  bytes += move_left(line_.size() - cursor_);
  return bytes;
}

// Expects the terminal's cursor at the line's start, and clears nothing behind the text.
std::string LineEditor::draw() const { return line_ + move_left(line_.size() - cursor_); }

void remember_entry(std::vector<std::string>& history, const std::string& line) {
  // Only the newest entry is compared, so an older duplicate doesn't keep a line out.
  if (!line.empty() && (history.empty() || history.back() != line)) history.push_back(line);
}

}  // namespace robust
