/*
 * Cuts a file's bytes into text and number items with one position that moves forward. The
 * constructor fixes the text first (signature, Ctrl-Z, NULs), so the scans after it run on bytes_
 * up to end_. The public reads go through read_item, which skips blanks, notes the item's line and
 * start, hands over to read_quoted or read_plain and, for an input file, drops an empty rest of
 * the line; the callers then turn the characters into a text, a single or a 16-bit integer. The
 * const searches over whole lines start at the read position or at the last item and move neither.
 */
#include "input/item_reader.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/run_end.h"
#include "format/cause_lines.h"
#include "input/number_syntax.h"

namespace robust {

namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kSemicolonsSite = "2000:0014";

// A tab counts as a blank wherever blanks separate or pad items (files pasted from a
// spreadsheet hold tabs between their values).
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// What a spreadsheet leaves of empty cells: blanks, tabs and commas.
bool is_empty_cell(char c) { return is_blank(c) || c == ','; }

// Whether `line` holds a digit, a semicolon and a digit, blanks and tabs between allowed.
bool separates_by_semicolons(std::string_view line) {
  for (std::size_t k = line.find(';'); k != std::string_view::npos; k = line.find(';', k + 1)) {
    std::size_t before = k;
    while (before > 0 && is_blank(line[before - 1])) --before;
    std::size_t after = k + 1;
    while (after < line.size() && is_blank(line[after])) ++after;
    // Both neighbours must be digits, so `1;;2` does not count: each of its semicolons has the
    // other one beside it. A semicolon that fails does not end the search; in `A;B 1;2` the second
    // one decides.
    if (before > 0 && is_digit(line[before - 1]) && after < line.size() && is_digit(line[after]))
      return true;
  }
  return false;
}

// [+|-] digits [. digits] [(E|D) [+|-] digits], at least one mantissa digit, nothing else.
bool is_plain_number_text(std::string_view run) {
  // The size test keeps a lone `"` from serving as both its opening and its closing quote.
  if (run.size() >= 2 && run.front() == '"' && run.back() == '"') run = run.substr(1, run.size() - 2);
  std::size_t k = 0;
  if (k < run.size() && (run[k] == '+' || run[k] == '-')) ++k;
  // Set by the digits on either side of the point, so `5.` and `.5` pass and `.` alone does not.
  bool digits = false;
  while (k < run.size() && is_digit(run[k])) ++k, digits = true;
  if (k < run.size() && run[k] == '.') {
    ++k;
    while (k < run.size() && is_digit(run[k])) ++k, digits = true;
  }
  if (!digits) return false;
  if (k < run.size() && (run[k] == 'E' || run[k] == 'e' || run[k] == 'D' || run[k] == 'd')) {
    ++k;
    if (k < run.size() && (run[k] == '+' || run[k] == '-')) ++k;
    const std::size_t exponent = k;
    while (k < run.size() && is_digit(run[k])) ++k;
    // An exponent letter must be followed by a digit: `1E` and `1E+` are refused.
    if (k == exponent) return false;
  }
  return k == run.size();
}

std::string trimmed(std::string_view chars) {
  std::size_t first = 0;
  while (first < chars.size() && is_blank(chars[first])) ++first;
  // Bounded by `first`, so a run of blanks alone gives an empty string and `last` cannot go below
  // zero.
  std::size_t last = chars.size();
  while (last > first && is_blank(chars[last - 1])) --last;
  return std::string(chars.substr(first, last - first));
}

}  // namespace

ItemReader::ItemReader(std::string bytes) : bytes_(std::move(bytes)) {
  // An editor's UTF-8 signature is no part of the text (it would end up in the first item).
  if (bytes_.starts_with(kByteOrderMark)) bytes_.erase(0, kByteOrderMark.size());
  // The cut comes before is_utf8 looks at the text, so bytes behind the Ctrl-Z have no say in the
  // encoding.
  const std::size_t eof_mark = bytes_.find(kCtrlZ);
  if (eof_mark != std::string::npos) bytes_.resize(eof_mark);
  std::erase(bytes_, '\0');
  end_ = bytes_.size();
  if (is_utf8(bytes_)) encoding_ = Encoding::kUtf8;
}

// Keeps the addresses of `file` and `console`, so both must outlive this reader and its copies. A
// set file_ is what switches the spreadsheets' rules on.
ItemReader::ItemReader(std::string bytes, const InputFileTexts& file, Printer& console)
    : ItemReader(std::move(bytes)) {
  file_ = &file;
  console_ = &console;
}

// Copies the whole text along with the position and the counts, so its cost grows with the file.
ItemReader ItemReader::looking_ahead(Printer& console) const {
  ItemReader copy(*this);
  if (copy.console_ != nullptr) copy.console_ = &console;
  return copy;
}

bool is_line_of_numbers(std::string_view line) {
  bool digit = false;
  std::size_t k = 0;
  while (k < line.size()) {
    const auto separator = [](char c) { return is_blank(c) || c == ',' || c == ';'; };
    while (k < line.size() && separator(line[k])) ++k;
    const std::size_t start = k;
    while (k < line.size() && !separator(line[k])) ++k;
    // Separators at the end of a line leave an empty run, as after the comma of `5,`; it ends the
    // loop instead of being refused as no number.
    if (k == start) break;
    const std::string_view run = line.substr(start, k - start);
    if (!is_plain_number_text(run)) return false;
    digit = true;  // a number holds a digit
  }
  return digit;
}

bool ItemReader::at_end() const { return pos_ >= end_; }

// A line end counts as something left, because an empty line still reads as an empty item.
bool ItemReader::has_item() const {
  for (std::size_t k = pos_; k < end_; ++k)
    if (!is_blank(bytes_[k])) return true;
  return false;
}

// Goes on from where the last call stopped, so the whole file is counted once however many items
// it holds. A CR counts at once and an LF only without a CR before it: CR LF is one end, LF CR
// two.
int ItemReader::line_at(std::size_t pos) {
  for (; counted_to_ < pos && counted_to_ < end_; ++counted_to_) {
    const char c = bytes_[counted_to_];
    if (c == '\r' || (c == '\n' && (counted_to_ == 0 || bytes_[counted_to_ - 1] != '\r')))
      ++counted_line_;
  }
  return counted_line_;
}

int ItemReader::line_of(std::size_t pos) const {
  int line = counted_line_;
  for (std::size_t k = counted_to_; k < pos && k < end_; ++k) {
    const char c = bytes_[k];
    if (c == '\r' || (c == '\n' && (k == 0 || bytes_[k - 1] != '\r'))) ++line;
  }
  return line;
}

std::size_t ItemReader::line_end_from(std::size_t pos) const {
  while (pos < end_ && !is_line_end(bytes_[pos])) ++pos;
  return pos;
}

// Gives end + 1 even when `end` is the end of the text, so callers test for that first.
std::size_t ItemReader::after_line_end(std::size_t end) const {
  if (end < end_ && bytes_[end] == '\r' && end + 1 < end_ && bytes_[end + 1] == '\n')
    return end + 2;
  return end + 1;
}

std::optional<int> ItemReader::first_line_of_numbers() const {
  // Counted from the line of the read position on, without moving the reader's own count.
  int line = line_of(pos_);
  for (std::size_t start = pos_;; ++line) {
    const std::size_t end = line_end_from(start);
    if (is_line_of_numbers(std::string_view(bytes_).substr(start, end - start))) return line;
    // Tested after the line itself, so a last line without a line end is still looked at. When the
    // text closes with a line end, `start` reaches end_ and the line there is empty.
    if (end >= end_) return std::nullopt;
    start = after_line_end(end);
  }
}

// The views point into bytes_ and hold only while this reader lives. Lines without a digit are
// left out but still counted in `line`.
std::vector<TextLine> ItemReader::digit_lines_from_last_item(int count) const {
  std::vector<TextLine> lines;
  int line = item_line_;
  for (std::size_t start = item_start_; static_cast<int>(lines.size()) < count; ++line) {
    const std::size_t end = line_end_from(start);
    const std::string_view text = std::string_view(bytes_).substr(start, end - start);
    if (text.find_first_of("0123456789") != std::string_view::npos) lines.push_back({line, text});
    if (end >= end_) break;
    start = after_line_end(end);
  }
  return lines;
}

std::size_t ItemReader::end_of_empty_cells() {
  // Every character from an earlier read position up to the one found then is an empty cell:
  // a row of many of them is scanned once, not once an item.
  std::size_t k = std::max(pos_, cells_end_);
  while (k < end_ && is_empty_cell(bytes_[k])) ++k;
  // In `1,,,2` the scan after the 1 starts at index 2 and stops at 4; the scan after the next,
  // empty item begins at 4 again, not at 3.
  cells_end_ = k;
  return k;
}

void ItemReader::skip_lines_without_items() {
  for (;;) {
    const std::size_t k = end_of_empty_cells();
    if (k >= end_) {
      pos_ = end_;
      return;
    }
    // The position stays ahead of the leading commas, so `,,4` still gives its two empty items.
    if (!is_line_end(bytes_[k])) return;
    pos_ = after_line_end(k);
  }
}

// Consumes one line end at most: an empty line that follows remains an item.
void ItemReader::skip_empty_rest_of_line() {
  const std::size_t k = end_of_empty_cells();
  if (k >= end_) {
    pos_ = end_;
  } else if (is_line_end(bytes_[k])) {
    pos_ = after_line_end(k);
  }
}

// Relies on item_line_ being set for the item at `pos`. Lines only grow, so one number is enough
// to remember which have been checked.
void ItemReader::check_semicolons(std::size_t pos) {
  if (item_line_ <= semicolons_checked_to_) return;
  semicolons_checked_to_ = item_line_;
  // Goes back to the start of the line, since quoted items ahead of this one were read without a
  // check.
  std::size_t start = pos;
  while (start > 0 && !is_line_end(bytes_[start - 1])) --start;
  const std::size_t end = line_end_from(pos);
  if (!separates_by_semicolons(std::string_view(bytes_).substr(start, end - start))) return;
  const std::string first = " LINE " + std::to_string(item_line_) + " OF THE " +
                            std::string(file_->name) + " SEPARATES ITS " +
                            std::string(file_->items) + " BY SEMICOLONS:";
  stop_after_lines(*console_, {first, file_->advice}, ErrorKind::kBadInput,
                   "Semicolons in the " + std::string(file_->error_name), kSemicolonsSite);
}

void ItemReader::skip_blanks() {
  while (pos_ < end_ && is_blank(bytes_[pos_])) ++pos_;
}

bool ItemReader::take_line_end() {
  if (pos_ >= end_) return false;
  if (bytes_[pos_] == '\r') {
    ++pos_;
    if (pos_ < end_ && bytes_[pos_] == '\n') ++pos_;
    return true;
  }
  if (bytes_[pos_] == '\n') {
    ++pos_;
    return true;
  }
  return false;
}

ItemReader::Item ItemReader::read_item(Kind kind) {
  skip_blanks();
  // Text made of blanks alone ends here; an empty line does not, as the position then stands on
  // its line end.
  if (at_end()) fatal(ErrorKind::kInputPastEnd, "2000:0010");
  item_line_ = line_at(pos_);
  item_start_ = pos_;
  // Reset for each item, because read_quoted leaves it alone even when it consumes a comma.
  ended_at_comma_ = false;
  Item item;
  // An input file's number may be quoted, as CSV quotes every cell.
  if (bytes_[pos_] == '"' && (kind == Kind::kText || file_ != nullptr)) {
    read_quoted(item);
  } else {
    if (file_ != nullptr) check_semicolons(pos_);
    read_plain(kind, item);
  }
  // Skipped when the item took its line end; otherwise the empty line in 1, CR LF, CR LF, 2 would
  // be lost as an item.
  if (file_ != nullptr && !item.took_line_end) skip_empty_rest_of_line();
  return item;
}

void ItemReader::read_quoted(Item& item) {
  item.quoted = true;
  ++pos_;  // the opening quote
  while (pos_ < end_ && bytes_[pos_] != '"') {
    const char c = bytes_[pos_];
    const bool lone_lf = c == '\n' && bytes_[pos_ - 1] != '\r';  // pos_ - 1 is at least the quote
    if (!lone_lf) item.chars += c;
    ++pos_;
  }
  if (at_end()) return;  // an unclosed quote runs to the end of the text
  ++pos_;                // the closing quote
  skip_blanks();
  // Anything else behind the quote is left for the next read: `"A"B,C` gives A, B and C.
  if (pos_ < end_ && bytes_[pos_] == ',') {
    ++pos_;
  } else {
    item.took_line_end = take_line_end();
  }
}

void ItemReader::read_plain(Kind kind, Item& item) {
  const std::size_t start = pos_;
  while (pos_ < end_) {
    const char c = bytes_[pos_];
    // A number ends at a blank or a tab, a text at a tab only (its blanks are its own).
    if (c == ',' || c == '\r' || c == '\n' || c == '\t' || (kind == Kind::kNumber && c == ' '))
      break;
    ++pos_;
  }
  item.chars.assign(bytes_, start, pos_ - start);
  if (at_end()) return;
  if (bytes_[pos_] == ',') {
    ++pos_;
    ended_at_comma_ = true;
  } else if (is_blank(bytes_[pos_])) {
    // Blanks and one comma make a single separator: `1  ,,2` reads as 1, an empty item and 2.
    skip_blanks();
    if (pos_ < end_ && bytes_[pos_] == ',') {
      ++pos_;
      ended_at_comma_ = true;
    } else {
      item.took_line_end = take_line_end();
    }
  } else {
    item.took_line_end = take_line_end();
  }
}

std::string ItemReader::read_text() {
  Item item = read_item(Kind::kText);
  if (item.quoted) return std::move(item.chars);
  return trimmed(item.chars);
}

// The result is a view into `item`, which must outlive it. An unquoted number has no blanks around
// it, since read_item skips those ahead and read_plain stops at the first one after.
std::string_view ItemReader::number_chars(const Item& item) {
  std::string_view chars = item.chars;
  if (!item.quoted) return chars;
  while (!chars.empty() && is_blank(chars.front())) chars.remove_prefix(1);
  while (!chars.empty() && is_blank(chars.back())) chars.remove_suffix(1);
  return chars;
}

NumberItem ItemReader::read_number_item() {
  const Item item = read_item(Kind::kNumber);
  const std::string_view chars = number_chars(item);
  const NumberPrefix number = scan_number(chars);
  const std::optional<float> value = number_to_single(number);
  if (!value) fatal(ErrorKind::kOverflow, "2000:0011");
  // For `1/2` the tail is `/2` and its digit sets the flag; for `12.3MM` it is `MM`. `H2O` holds a
  // digit too, but without a number in front the flag stays false.
  const std::string_view tail = chars.substr(number.length);
  const bool digit_after = tail.find_first_of("0123456789") != std::string_view::npos;
  return {number.found, *value, trimmed(chars), number.found && digit_after, item_line_};
}

float ItemReader::read_number() { return read_number_item().value; }

std::int16_t ItemReader::read_integer() {
  const Item item = read_item(Kind::kNumber);
  const std::optional<std::int16_t> value = number_to_int16(scan_number(number_chars(item)));
  if (!value) fatal(ErrorKind::kOverflow, "2000:0012");
  return *value;
}

}  // namespace robust
