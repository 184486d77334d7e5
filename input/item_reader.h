// The file item reader: the next field of an input file (the parameter file, the
// measured-data file, or a report file listed on the console).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace robust {

class ItemReader {
 public:
  // The file's bytes; everything from the first Ctrl-Z (26) on is not part of its text.
  explicit ItemReader(std::string bytes);

  // The next text item: leading blanks and tabs removed, and trailing blanks unless quoted.
  // Fatal "Input past end of file" when nothing is left.
  std::string read_text();
  // The next number item: its longest number prefix as a single, 0 for a non-number.
  // Fatal "Input past end of file" when nothing is left, "Overflow" beyond the single range.
  float read_number();
  // A number item converted to a 16-bit integer (half to even); fatal "Overflow" outside.
  std::int16_t read_integer();
  // True when no character remains before the end of the text.
  bool at_end() const;

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// Opens an input file by the name as typed or derived: the exact name, else the one file in
// the same folder whose name matches it without regard to case. Returns its bytes; fatal
// "File not found" when it cannot be opened or read.
std::string read_input_file(const std::string& name, const char* site);

}  // namespace robust
