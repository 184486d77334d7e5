#include "input/item_reader.h"

#include <string_view>
#include <utility>

#include "core/run_end.h"
#include "input/number_syntax.h"

namespace robust {

namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A tab counts as a blank wherever blanks separate or pad items (files pasted from a
// spreadsheet hold tabs between their values).
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& chars) {
  std::size_t first = 0;
  while (first < chars.size() && is_blank(chars[first])) ++first;
  std::size_t last = chars.size();
  while (last > first && is_blank(chars[last - 1])) --last;
  return chars.substr(first, last - first);
}

}  // namespace

ItemReader::ItemReader(std::string bytes) : bytes_(std::move(bytes)) {
  // An editor's UTF-8 signature is no part of the text (it would end up in the first item).
  if (bytes_.starts_with(kByteOrderMark)) bytes_.erase(0, kByteOrderMark.size());
  const std::size_t eof_mark = bytes_.find(kCtrlZ);
  if (eof_mark != std::string::npos) bytes_.resize(eof_mark);
  std::erase(bytes_, '\0');
  end_ = bytes_.size();
  if (is_utf8(bytes_)) encoding_ = Encoding::kUtf8;
}

bool ItemReader::at_end() const { return pos_ >= end_; }

bool ItemReader::has_item() const {
  for (std::size_t k = pos_; k < end_; ++k)
    if (!is_blank(bytes_[k])) return true;
  return false;
}

int ItemReader::line_at(std::size_t pos) {
  for (; counted_to_ < pos && counted_to_ < end_; ++counted_to_) {
    const char c = bytes_[counted_to_];
    if (c == '\r' || (c == '\n' && (counted_to_ == 0 || bytes_[counted_to_ - 1] != '\r')))
      ++counted_line_;
  }
  return counted_line_;
}

std::optional<int> ItemReader::first_line_of_numbers() const {
  // Counted from the line of the read position on, without moving the reader's own count.
  int line = counted_line_;
  for (std::size_t k = counted_to_; k < pos_; ++k) {
    const char c = bytes_[k];
    if (c == '\r' || (c == '\n' && (k == 0 || bytes_[k - 1] != '\r'))) ++line;
  }
  bool digit = false;
  bool numbers_only = true;
  for (std::size_t k = pos_; k <= end_; ++k) {
    const char c = k < end_ ? bytes_[k] : '\n';
    if (c == '\n' && k > 0 && k < end_ && bytes_[k - 1] == '\r') continue;  // CR LF: one end
    if (c == '\r' || c == '\n') {
      if (digit && numbers_only) return line;
      ++line;
      digit = false;
      numbers_only = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else if (!is_blank(c) && std::string_view(",;.+-").find(c) == std::string_view::npos) {
      numbers_only = false;
    }
  }
  return std::nullopt;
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
  if (at_end()) fatal("Input past end of file", "2000:0010");
  item_line_ = line_at(pos_);
  ended_at_comma_ = false;
  Item item;
  if (kind == Kind::kText && bytes_[pos_] == '"') {
    read_quoted(item);
  } else {
    read_plain(kind, item);
  }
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
  if (pos_ < end_ && bytes_[pos_] == ',') {
    ++pos_;
  } else {
    take_line_end();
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
    skip_blanks();
    if (pos_ < end_ && bytes_[pos_] == ',') {
      ++pos_;
      ended_at_comma_ = true;
    } else {
      take_line_end();
    }
  } else {
    take_line_end();
  }
}

std::string ItemReader::read_text() {
  Item item = read_item(Kind::kText);
  if (item.quoted) return std::move(item.chars);
  return trimmed(item.chars);
}

NumberItem ItemReader::read_number_item() {
  const Item item = read_item(Kind::kNumber);
  const NumberPrefix number = scan_number(item.chars);
  const std::optional<float> value = number_to_single(number);
  if (!value) fatal("Overflow", "2000:0011");
  const std::string_view tail = std::string_view(item.chars).substr(number.length);
  const bool digit_after = tail.find_first_of("0123456789") != std::string_view::npos;
  return {number.found, *value, trimmed(item.chars), number.found && digit_after, item_line_};
}

float ItemReader::read_number() { return read_number_item().value; }

std::int16_t ItemReader::read_integer() {
  const Item item = read_item(Kind::kNumber);
  const std::optional<std::int16_t> value = number_to_int16(scan_number(item.chars));
  if (!value) fatal("Overflow", "2000:0012");
  return *value;
}

}  // namespace robust
