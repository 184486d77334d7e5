#include "format/printer.h"

namespace robust {
namespace {

constexpr int kConsoleWidth = 80;
constexpr int kZoneWidth = 14;
// The column rule of a report file wraps at 255; its column counter is 8 bits wide.
constexpr int kReportTabWrap = 255;
constexpr int kReportColumnModulus = 256;

}  // namespace

Printer::Printer(Kind kind) : kind_(kind) {}

void Printer::write(std::string_view s, Encoding encoding) {
  buffer_ += s;
  if (kind_ == Kind::kConsole) {
    used_ += static_cast<int>(text_width(s, encoding));
    // The screen wraps a long line onto the next row; a full row stays full until the next
    // character arrives.
    if (used_ > kConsoleWidth) used_ = (used_ - 1) % kConsoleWidth + 1;
    return;
  }
  // Counted first, then wrapped once: the same as wrapping at each character.
  int printable = 0;
  for (char ch : s) printable += static_cast<unsigned char>(ch) >= 32;
  // A UTF-8 character's continuation bytes (all above 127) share its one column.
  if (encoding == Encoding::kUtf8)
    printable -= static_cast<int>(s.size() - text_width(s, encoding));
  used_ = (used_ + printable) % kReportColumnModulus;
}

void Printer::make_room(std::size_t length) {
  if (kind_ != Kind::kConsole || used_ == 0) return;
  if (length > static_cast<std::size_t>(kConsoleWidth - used_)) end_line();
}

Printer& Printer::text(std::string_view s) {
  make_room(s.size());
  write(s);
  return *this;
}

Printer& Printer::text(std::string_view s, Encoding encoding) {
  make_room(text_width(s, encoding));
  write(s, encoding);
  return *this;
}

// The form and its blank as one item (the room check counts both), without joining them.
Printer& Printer::number(float x) { return item_and_blank(free_form(x)); }

Printer& Printer::integer(std::int32_t v) { return item_and_blank(free_form(v)); }

Printer& Printer::item_and_blank(std::string_view s) {
  make_room(s.size() + 1);
  write(s);
  write(" ");
  return *this;
}

Printer& Printer::raw(std::string_view bytes) {
  buffer_ += bytes;
  return *this;
}

Printer& Printer::pattern(float x, Pattern p) {
  write(pattern_form(x, p));
  return *this;
}

Printer& Printer::zone() {
  const int blanks = kZoneWidth - used_ % kZoneWidth;
  if (kind_ == Kind::kConsole && used_ + blanks + kZoneWidth > kConsoleWidth) return end_line();
  write(std::string(blanks, ' '));
  return *this;
}

Printer& Printer::tab(int n) {
  if (n < 1) n = 1;
  const int wrap = kind_ == Kind::kConsole ? kConsoleWidth : kReportTabWrap;
  const int target = (n - 1) % wrap;
  if (target < used_) end_line();
  write(std::string(target - used_, ' '));
  return *this;
}

Printer& Printer::end_line() {
  buffer_ += kind_ == Kind::kConsole ? "\n" : "\r\n";
  used_ = 0;
  return *this;
}

std::string Printer::take() {
  std::string out;
  out.swap(buffer_);
  return out;
}

}  // namespace robust
