/*
 * Edits one line and returns the terminal bytes that bring the screen up to date. take() picks a
 * method by the kind of key; those that change the text measure the old line and cursor, change
 * line_ and cursor_, and let redraw() work out the bytes, while plain moves return theirs
 * directly. Offsets into line_ are bytes, screen distances are characters. The caller must write
 * the results in order, as each starts from where the last left the cursor.
 */
#include "terminal/line_editor.h"

#include <algorithm>

namespace robust {
namespace {

// Nothing for 0, because terminals take ESC [ 0 D as a move by one.
std::string move_left(std::size_t n) {
  return n == 0 ? std::string() : "\x1b[" + std::to_string(n) + "D";
}

// Columns past the width wrap first: with width 80, column 83 starts at 3 and leaves 77. The
// result lies between 1 and kMaxEntry; width must not be 0.
std::size_t room_after(int width, int column) {
  const int start = (column - 1) % width + 1;
  return static_cast<std::size_t>(std::clamp(width - start, 1, LineEditor::kMaxEntry));
}

}  // namespace

LineEditor::LineEditor(int width, int column, const std::vector<std::string>& history,
                       Encoding typed)
    : limit_(room_after(width, column)),
      history_(history),
      typed_(typed),
      recalled_(history.size()) {}

std::size_t LineEditor::characters(std::size_t from, std::size_t to) const {
  std::size_t n = 0;
  for (std::size_t pos = from; pos < to; pos += character_length(line_, pos)) ++n;
  return n;
}

// Walks from the front, since a byte such as 0x80 may end a UTF-8 character or be one by itself,
// which the byte alone does not tell.
std::size_t LineEditor::previous(std::size_t at) const {
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < at; pos += character_length(line_, pos)) start = pos;
  return start;
}

std::size_t LineEditor::next(std::size_t at) const {
  return std::min(line_.size(), at + character_length(line_, at));
}

// One character, and where the terminal types UTF-8, one of UTF-8.
bool LineEditor::takes(const std::string& character) const {
  if (character.empty()) return false;
  if (typed_ == Encoding::kBytes) return true;
  return utf8_sequence_length(character, 0) == static_cast<int>(character.size());
}

std::string LineEditor::take(const Key& key) {
  if (state_ != State::kEditing) return {};
  switch (key.kind) {
    case Key::Kind::kText: return insert(key.text);
    // The old cursor goes along because the screen cursor still stands one character to the right
    // of where the erasing starts; for Delete the two places are the same.
    case Key::Kind::kBackspace: return cursor_ == 0 ? "" : erase_at(previous(cursor_), cursor_);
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

std::string LineEditor::insert(const std::string& character) {
  const std::size_t old_characters = characters(0, line_.size());
  if (!takes(character) || old_characters >= limit_) return "\a";
  const std::size_t from = cursor_;
  const std::size_t old_cursor = characters(0, cursor_);
  line_.insert(cursor_, character);
  cursor_ += character.size();
  return redraw(from, old_cursor, old_characters);
}

std::string LineEditor::erase_at(std::size_t at, std::size_t old_cursor) {
  // Counted before the erase, as characters() reads line_. Backspace at the end of abc has old
  // cursor 3 and 3 old characters, and redraw() answers ESC [ 1 D, ESC [ K.
  const std::size_t old_cursor_characters = characters(0, old_cursor);
  const std::size_t old_characters = characters(0, line_.size());
  line_.erase(at, next(at) - at);
  cursor_ = at;
  return redraw(at, old_cursor_characters, old_characters);
}

std::string LineEditor::clear_line() {
  const std::size_t old_cursor = characters(0, cursor_);
  const std::size_t old_characters = characters(0, line_.size());
  line_.clear();
  cursor_ = 0;
  return redraw(0, old_cursor, old_characters);
}

std::string LineEditor::left() {
  if (cursor_ == 0) return {};
  cursor_ = previous(cursor_);
  return move_left(1);
}

// Writing the character again moves the cursor over it.
std::string LineEditor::right() {
  if (cursor_ == line_.size()) return {};
  const std::size_t from = cursor_;
  cursor_ = next(cursor_);
  return line_.substr(from, cursor_ - from);
}

std::string LineEditor::home() {
  const std::string bytes = move_left(characters(0, cursor_));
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
  // Saved only on leaving the typed line. Changes made to a recalled entry reach neither history_
  // nor draft_ and are gone with the next recall.
  if (recalled_ == history_.size()) draft_ = line_;
  return replace(history_[--recalled_]);
}

std::string LineEditor::recall_newer() {
  if (recalled_ == history_.size()) return {};
  ++recalled_;
  return replace(recalled_ == history_.size() ? draft_ : history_[recalled_]);
}

std::string LineEditor::replace(const std::string& text) {
  const std::size_t old_cursor = characters(0, cursor_);
  const std::size_t old_characters = characters(0, line_.size());
  std::size_t end = 0;
  // Cuts a long entry between characters: with a limit of 2, the bytes D C3 BC s stop at end = 3,
  // which keeps the first two characters whole.
  for (std::size_t n = 0; end < text.size() && n < limit_; ++n)
    end += character_length(text, end);
  line_ = text.substr(0, end);
  cursor_ = line_.size();
  return redraw(0, old_cursor, old_characters);
}

// Shows the line again from byte `from` on (what stands before it is unchanged), over what it
// showed before (`old_characters` characters with the cursor after `old_cursor` of them), and
// puts the cursor at its new place.
std::string LineEditor::redraw(std::size_t from, std::size_t old_cursor,
                               std::size_t old_characters) const {
  // The start must not lie beyond the old cursor, or the unsigned difference would wrap. Inserting
  // x after the a of ab moves by 0, writes xb and goes back 1.
  std::string bytes = move_left(old_cursor - characters(0, from));
  bytes += line_.substr(from);
  if (characters(0, line_.size()) < old_characters) bytes += "\x1b[K";
  bytes += move_left(characters(cursor_, line_.size()));
  return bytes;
}

std::string LineEditor::draw() const {
  return line_ + move_left(characters(cursor_, line_.size()));
}

// Compares with the newest entry only, so a, b, a keeps all three. An editor tells the typed line
// by recalled_ being equal to the history's size, so add entries only once it is done.
void remember_entry(std::vector<std::string>& history, const std::string& line) {
  if (!line.empty() && (history.empty() || history.back() != line)) history.push_back(line);
}

}  // namespace robust
