// The printing rules shared by the console and the report files.
//
// A Printer is one output destination's line discipline: it keeps the current column, applies
// the print-zone and column rules, and, on the console only, the 80-column room check. It does
// no I/O: the characters it produces collect in its buffer, and its owner (the console or a
// report file) drains them with take().
//
// Console: 80 columns, room check before each item, line end "\n". A text longer than the
// line, written at column 1, goes out unchanged and the screen carries it onto the next row;
// the column follows the screen (100 characters leave it at column 21).
// Report file: no line width (the column rule wraps at 255), no room check, line end CR LF;
// only characters from code 32 up advance the column, which is 8 bits wide.
//
// Print zones are 14 columns wide (items start at 15, 29, 43, 57, ...); on the console a zone
// that would leave less than 14 columns ends the line instead, so the last zone is at 57.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/number_form.h"
#include "format/utf8.h"

namespace robust {

class Printer {
 public:
  enum class Kind { kConsole, kReportFile };

  explicit Printer(Kind kind);

  // A text item, written unchanged (after the console's room check).
  Printer& text(std::string_view s);
  // A text of an input file, written unchanged; with kUtf8 each character (not each byte)
  // takes one column, for the room check and for the column and zone rules after it.
  Printer& text(std::string_view s, Encoding encoding);
  // A single in the free number form followed by one blank.
  Printer& number(float x);
  template <typename T>
  Printer& number(T) = delete;  // say integer() for whole numbers, or convert explicitly
  // A whole number (16-bit values, and the 32-bit EFFPCT and FRATIO) in the free number form
  // followed by one blank.
  Printer& integer(std::int32_t v);
  // A single with one of the three patterns: only the field, no blank, no room check.
  Printer& pattern(float x, Pattern p);
  // The next-print-zone separator.
  Printer& zone();
  // The column rule: move to column n (1-based).
  Printer& tab(int n);
  // A line end; always written, whatever the column.
  Printer& end_line();
  // Bytes past the printing rules, as they stand; the column stays where it is (a console
  // entry's echo, which the line end after it brings back to column 1).
  Printer& raw(std::string_view bytes);

  // Current column, 1 at the start of a line.
  int column() const { return used_ + 1; }
  Kind kind() const { return kind_; }

  // Hands over what was produced since the last call.
  std::string take();
  bool has_pending() const { return !buffer_.empty(); }
  // For an owner that writes the output itself: pending() is what was produced since the
  // last take() or discard_pending(); discard_pending() drops it, and the buffer keeps its
  // room for the next phase.
  std::string_view pending() const { return buffer_; }
  void discard_pending() { buffer_.clear(); }

 private:
  // Appends s and advances the column (console: every character, wrapping at 80; report
  // file: only characters from code 32 up, the counter wrapping at 256).
  void write(std::string_view s, Encoding encoding = Encoding::kBytes);
  // The console's room check: ends a non-empty line that cannot hold `length` more columns.
  void make_room(std::size_t length);
  // A number's form followed by one blank, checked for room as one text item.
  Printer& item_and_blank(std::string_view s);

  Kind kind_;
  int used_ = 0;  // columns already used on the current line
  std::string buffer_;
};

}  // namespace robust
