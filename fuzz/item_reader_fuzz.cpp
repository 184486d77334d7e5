// Reads number and text items in an order chosen by the input until the end of the file; a
// number item read with its text must be 0 when it holds no number, its text trimmed.
// The first bytes choose the order; the rest is the file, read once as a report file is
// listed and once as an input file (empty cells at line ends, quoted numbers, semicolons,
// the lines the data checks look at).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/run_end.h"
#include "format/printer.h"
#include "input/item_reader.h"

namespace {

void read_all(robust::ItemReader& reader, std::uint16_t order, bool input_file) {
  try {
    for (int k = 0; !reader.at_end(); ++k) {
      if (input_file && k % 3 == 0) reader.skip_lines_without_items();
      if (reader.at_end()) break;
      switch ((order >> (k % 8 * 2)) & 3) {
        case 0: (void)reader.read_text(); break;
        case 1: (void)reader.read_number(); break;
        case 2: (void)reader.read_integer(); break;
        default: {
          const robust::NumberItem item = reader.read_number_item();
          if (!item.is_number && item.value != 0.0f) __builtin_trap();
          const std::string& t = item.text;
          if (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.back() == ' ' ||
                             t.back() == '\t'))
            __builtin_trap();
          // The lines ahead never go back before the item's own line.
          if (input_file && k < 64) {
            for (const robust::TextLine& line : reader.digit_lines_from_last_item(18))
              if (line.number < item.line) __builtin_trap();
            if (const auto rest = reader.first_line_of_numbers(); rest && *rest < item.line)
              __builtin_trap();
          }
          break;
        }
      }
      if (k > 100000000) __builtin_trap();  // an item that consumes nothing would loop here
    }
    // Reading past the end must be the fatal error, never a crash.
    (void)reader.read_text();
    __builtin_trap();
  } catch (const robust::FatalError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint16_t order = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  robust::ItemReader listing(bytes);
  read_all(listing, order, false);
  robust::Printer console(robust::Printer::Kind::kConsole);
  robust::ItemReader input(bytes, robust::kDataFileTexts, console);
  read_all(input, order, true);
  return 0;
}
