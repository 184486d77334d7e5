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
// The two input files are also read as spreadsheets write them (a reader made with an
// InputFileTexts): after an item, the rest of its line that holds nothing but blanks, tabs and
// commas holds no item (`WARPAGE,,,` reads as WARPAGE); a number item that begins with a
// double quote is read as a quoted item (`"0.349"` reads 0.349); and a line that holds a
// digit, a semicolon and a digit (blanks and tabs between), as CSV with decimal commas is
// written, ends the run when an unquoted item is first started on it. The listing of the
// report files reads them by the first rules only.
//
// Lines are counted from 1, each CR LF, lone CR and lone LF ending one (inside quotes too);
// the line of an item is the line of its first character after the blanks skipped ahead of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/utf8.h"

namespace robust {

class Printer;

// An input file as the console lines and the error reports of its checks name it. A second
// file read by the same rules (a confirmation file) brings its own.
struct InputFileTexts {
  std::string_view name;        // "DATA FILE", in the console lines
  std::string_view error_name;  // "data file", in the error reports
  std::string_view items;       // "VALUES": what its semicolons are said to separate
  std::string_view advice;      // the console line after the semicolons' line
};
inline constexpr InputFileTexts kParameterFileTexts{"PARAMETER FILE", "parameter file", "ITEMS",
                                                    " SEPARATE THEM BY COMMAS"};
inline constexpr InputFileTexts kDataFileTexts{
    "DATA FILE", "data file", "VALUES",
    " SEPARATE THEM BY BLANKS OR COMMAS AND WRITE 415.5, NOT 415,5"};

// A line of the text, for the checks that look at lines rather than items.
struct TextLine {
  int number = 0;         // counted from 1
  std::string_view text;  // without its line end; a view into the reader's text
};

// Whether a line holds numbers only: a digit, and every run of characters between blanks,
// tabs, commas and semicolons a number: an optional sign, digits with at most one point, an
// optional exponent (E or D in either case, an optional sign, digits); a number may stand
// between double quotes, as CSV quotes it. `12,5 13` is one; `12.05.2026`, `2026-05-12` and
// `MEASURED ON 12 MAY` are notes.
bool is_line_of_numbers(std::string_view line);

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
  // Ctrl-Z (26) on is not part of the text. Read by the first rules only (a report file).
  explicit ItemReader(std::string bytes);
  // An input file, read by the spreadsheets' rules too. A line of semicolons ends the run:
  // on `console` the lines " LINE n OF THE <name> SEPARATES ITS <items> BY SEMICOLONS:" and
  // the advice, then fatal "Semicolons in the <error name>".
  ItemReader(std::string bytes, const InputFileTexts& file, Printer& console);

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
  // Moves past the lines, from the read position on, that hold nothing but blanks, tabs and
  // commas (up to the end of the text when only those remain): an observation is never read
  // from such a line. The position stays where it is when the rest of its line holds more.
  void skip_lines_without_items();

  // A copy at the same position, read by the same rules, whose console lines go to `console`
  // instead: a look ahead that leaves this reader, and its console, as they are.
  ItemReader looking_ahead(Printer& console) const;

  // The line of the item read last (1 before the first).
  int line() const { return item_line_; }
  // Whether the text item read last was unquoted and a comma ended it (a title such as
  // `WELD, SERIES 2` is cut there).
  bool last_text_ended_at_comma() const { return ended_at_comma_; }
  // The encoding of the file's texts: kUtf8 when the text is valid UTF-8 as a whole.
  Encoding encoding() const { return encoding_; }

  // The first line from the read position on (the rest of the current line, then every later
  // line) that is a line of numbers (is_line_of_numbers): numbers left unread. Nothing when
  // there is none. The position does not move.
  std::optional<int> first_line_of_numbers() const;
  // Up to `count` lines that hold a digit, from the first character of the item read last on
  // (its line from there, then the lines after it); the position does not move.
  std::vector<TextLine> digit_lines_from_last_item(int count) const;

 private:
  enum class Kind { kText, kNumber };
  struct Item {
    std::string chars;
    bool quoted = false;
    bool took_line_end = false;  // the item's own line end was consumed with it
  };
  Item read_item(Kind kind);
  void read_quoted(Item& item);
  void read_plain(Kind kind, Item& item);
  // A number item's characters: a quoted one's content without the blanks and tabs around it.
  static std::string_view number_chars(const Item& item);
  // After an item: the rest of its line, when it holds nothing but blanks, tabs and commas.
  void skip_empty_rest_of_line();
  // The first character from the read position on that is not a blank, a tab or a comma.
  std::size_t end_of_empty_cells();
  // Ends the run when the line at `pos` separates its values by semicolons; each line once.
  void check_semicolons(std::size_t pos);
  void skip_blanks();
  // Consumes a line end at the read position, if one is there.
  bool take_line_end();
  // The line of the character at `pos`; `pos` never goes back between calls.
  int line_at(std::size_t pos);
  // The same without moving the count; `pos` is not before the counted part.
  int line_of(std::size_t pos) const;
  // The end of the line that holds `pos`: its first CR or LF, or the end of the text.
  std::size_t line_end_from(std::size_t pos) const;
  // The start of the next line after the line end at `end`.
  std::size_t after_line_end(std::size_t end) const;

  std::string bytes_;  // the text without its NUL bytes, up to the first Ctrl-Z
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  Encoding encoding_ = Encoding::kBytes;
  const InputFileTexts* file_ = nullptr;  // an input file: the spreadsheets' rules apply
  Printer* console_ = nullptr;            // where the semicolons' lines go
  int item_line_ = 1;
  std::size_t item_start_ = 0;
  bool ended_at_comma_ = false;
  int semicolons_checked_to_ = 0;  // the last line checked for semicolons
  std::size_t cells_end_ = 0;      // what end_of_empty_cells found last
  std::size_t counted_to_ = 0;  // line ends before this position are counted in counted_line_
  int counted_line_ = 1;
};

}  // namespace robust
