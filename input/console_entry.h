// The console entry: one line typed by the user holding the value or values asked for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace robust {

class Console;

enum class ValueKind { kInteger, kSingle, kText };

struct EntryValue {
  std::int16_t integer = 0;
  float single = 0.0f;
  std::string text;
};

enum class EntryVerdict { kAccepted, kRedo, kOverflow };

// Parses one entry line for the kinds asked. On kAccepted `values` holds one value per kind;
// otherwise it is left unchanged.
EntryVerdict parse_entry(std::string_view line, std::span<const ValueKind> kinds,
                         std::vector<EntryValue>& values);

// Ask on the console until a line is accepted: "? " prompt, "Redo from start" (after
// "Overflow" for an overflow) on a rejected line. The end of the console input is the fatal
// "Input past end of file".
std::int16_t enter_integer(Console& console);
float enter_single(Console& console);
std::string enter_text(Console& console);
std::vector<std::int16_t> enter_integers(Console& console, int count);

}  // namespace robust
