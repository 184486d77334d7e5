// The file item reader: the next field of an input file (the parameter file, the
// measured-data file, or a report file listed on the console).
//
// Items are separated by commas and line ends, numbers also by blanks; the division into
// lines is otherwise free. A tab is a blank, and it also ends a text item that is not quoted
// (a row pasted from a spreadsheet reads cell by cell). A line end is CR LF, a CR alone, or a
// lone LF (so that files written on Unix read like their DOS copies). Blanks ahead of an item
// are skipped.
// A text item that starts with a double quote runs to the next double quote, commas, tabs and
// line ends included (a lone LF inside it is dropped). After an item that ended at a blank or
// at its closing quote, further blanks and then one comma or one line end are consumed. NUL
// bytes are ignored wherever they stand, a Ctrl-Z (26) ends the text, and a UTF-8 byte-order
// mark at the very start is skipped.
//
// Lines are counted from 1, each CR LF, lone CR and lone LF ending one (inside quotes too);
// the line of an item is the line of its first character after the blanks skipped ahead of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "format/utf8.h"

namespace robust {

// A number item as read.
struct NumberItem {
  bool is_number = false;  // the item starts with a number ("12.3MM" does; "N/A", "-", "" not)
  float value = 0.0f;      // that number as a single; 0 when there is none
  std::string text;        // the item, without blanks and tabs around it
  // A digit stands after the number ("45O.2", "415.5;420.1", "1/2"): the item is no reading,
  // unlike a unit after it ("12.3MM").
  bool digit_after_number = false;
  int line = 0;  // the line the item stands on
};

// Whether a number item is one measured value: a number, and no second number hidden behind
// it.
inline bool is_plain_number(const NumberItem& item) {
  return item.is_number && !item.digit_after_number;
}

class ItemReader {
 public:
  // The file's bytes: a byte-order mark in front is skipped, and everything from the first
  // Ctrl-Z (26) on is not part of the text.
  explicit ItemReader(std::string bytes);

  // The next text item: unquoted, with its leading and trailing blanks and tabs removed;
  // quoted, the characters between the quotes as they stand.
  // Fatal "Input past end of file" when nothing is left.
  std::string read_text();
  // The next number item: its longest number prefix as a single, 0 for a non-number.
  // Fatal "Input past end of file" when nothing is left, "Overflow" beyond the single range.
  float read_number();
  // The same item, telling a non-number from 0 (fatal in the same cases).
  NumberItem read_number_item();
  // A number item converted to a 16-bit integer (half to even); fatal "Overflow" outside.
  std::int16_t read_integer();
  // True when no character remains before the end of the text. An item consumes its own line
  // end, so this is true right after an item followed by nothing but its line end.
  bool at_end() const;
  // True when an item can be read: something else than blanks and tabs remains.
  bool has_item() const;

  // The line of the item read last (1 before the first).
  int line() const { return item_line_; }
  // Whether the text item read last was unquoted and a comma ended it (a title such as
  // `WELD, SERIES 2` is cut there).
  bool last_text_ended_at_comma() const { return ended_at_comma_; }
  // The encoding of the file's texts: kUtf8 when the text is valid UTF-8 as a whole.
  Encoding encoding() const { return encoding_; }

  // The first line from the read position on (the rest of the current line, then every later
  // line) that holds a digit and nothing but digits, blanks, tabs, commas, semicolons, points
  // and signs: numbers left unread. Nothing when there is none. The position does not move.
  std::optional<int> first_line_of_numbers() const;

 private:
  enum class Kind { kText, kNumber };
  struct Item {
    std::string chars;
    bool quoted = false;
  };
  Item read_item(Kind kind);
  void read_quoted(Item& item);
  void read_plain(Kind kind, Item& item);
  void skip_blanks();
  // Consumes a line end at the read position, if one is there.
  bool take_line_end();
  // The line of the character at `pos`; `pos` never goes back between calls.
  int line_at(std::size_t pos);

  std::string bytes_;  // the text without its NUL bytes, up to the first Ctrl-Z
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  Encoding encoding_ = Encoding::kBytes;
  int item_line_ = 1;
  bool ended_at_comma_ = false;
  std::size_t counted_to_ = 0;  // line ends before this position are counted in counted_line_
  int counted_line_ = 1;
};

}  // namespace robust
