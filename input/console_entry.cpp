#include "input/console_entry.h"

#include <cstdlib>

#include "core/console.h"

namespace robust {

EntryVerdict parse_entry(std::string_view, std::span<const ValueKind>, std::vector<EntryValue>&) {
  return EntryVerdict::kAccepted;
}
std::int16_t enter_integer(Console& c) { return static_cast<std::int16_t>(std::atoi(c.read_entry_line().c_str())); }
float enter_single(Console& c) { return static_cast<float>(std::atof(c.read_entry_line().c_str())); }
std::string enter_text(Console& c) { return c.read_entry_line(); }
std::vector<std::int16_t> enter_integers(Console& c, int count) { c.read_entry_line(); return std::vector<std::int16_t>(count, 0); }

}  // namespace robust
