// The file item reader: the next field of an input file (the parameter file, the
// measured-data file, or a report file listed on the console).
//
// Items are separated by commas and line ends, numbers also by blanks; the division into
// lines is otherwise free. A tab is a blank. A line end is CR LF, a CR alone, or a lone LF (so
// that files written on Unix read like their DOS copies). Blanks ahead of an item are skipped.
// A text item that starts with a double quote runs to the next double quote, commas, tabs and
// line ends included (a lone LF inside it is dropped). After an item that ended at a blank or
// at its closing quote, further blanks and then one comma or one line end are consumed. NUL
// bytes are ignored wherever they stand, a Ctrl-Z (26) ends the text, and a UTF-8 byte-order
// mark at the very start is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace robust {

// A number item as read.
struct NumberItem {
  bool is_number = false;  // the item starts with a number ("12.3MM" does; "N/A", "-", "" not)
  float value = 0.0f;      // that number as a single; 0 when there is none
  std::string text;        // the item, without blanks and tabs around it
};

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

  std::string bytes_;  // the text without its NUL bytes, up to the first Ctrl-Z
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

}  // namespace robust
