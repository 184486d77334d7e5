// Parses an arbitrary entry line for an arbitrary list of value kinds.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "input/console_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int count = data[0] % 9;  // up to eight values, as the settings entries ask
  std::vector<robust::ValueKind> kinds;
  for (int k = 0; k < count; ++k) {
    kinds.push_back(static_cast<robust::ValueKind>((data[0] >> 4) % 3 == 0 ? (k % 3) : (data[0] >> 4) % 3));
  }
  if (count == 0) kinds.push_back(robust::ValueKind::kText);
  std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<robust::EntryValue> values;
  const robust::EntryVerdict verdict = robust::parse_entry(line, kinds, values);
  if (verdict == robust::EntryVerdict::kAccepted && values.size() != kinds.size()) __builtin_trap();
  if (verdict != robust::EntryVerdict::kAccepted && !values.empty()) __builtin_trap();
  return 0;
}
