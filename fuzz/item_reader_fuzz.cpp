// Reads number and text items in an order chosen by the input until the end of the file; a
// number item read with its text must be 0 when it holds no number, its text trimmed.
// The first bytes choose the order; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/run_end.h"
#include "input/item_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint16_t order = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  robust::ItemReader reader(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  try {
    for (int k = 0; !reader.at_end(); ++k) {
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
  return 0;
}
