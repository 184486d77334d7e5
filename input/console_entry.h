// The console entry: one line typed by the user holding the value or values asked for.
#pragma once

#include <cstdint>
#include <optional>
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

// Parses one entry line for the kinds asked, left to right. Blanks and tabs around each field
// are skipped. A text is either quoted (up to the next double quote or the end of the line) or
// runs to the next comma or the end of the line, without its trailing blanks; a number is the
// longest number at that place (none reads as 0). A comma must follow every value but the
// last, and the end of the line the last: otherwise kRedo. A number too large for its kind
// gives kOverflow, unless an earlier field already failed. An empty line is accepted for one
// value only. On kAccepted `values` holds one value per kind; otherwise it is left unchanged.
EntryVerdict parse_entry(std::string_view line, std::span<const ValueKind> kinds,
                         std::vector<EntryValue>& values);

// Ask on the console until a line is accepted: "? " prompt, "Redo from start" (after
// "Overflow" for an overflow) on a rejected line. The end of the console input is the fatal
// "Input past end of file".
// The answer to a rejected entry line: a new line, "Redo from start", a new line. Also used by
// callers that reject an accepted line for reasons of their own (a level out of range).
void show_redo_from_start(Console& console);

// `answer`, when given, is the entry line answered ahead (an option of the command line): it
// is shown after "? " as a typed line is and read as one; were it refused, the entry would be
// asked again on the console as after a typed line.
std::int16_t enter_integer(Console& console, const std::optional<std::string>& answer = {});
// As enter_integer, but an empty line gives `empty_value` (a typed 0 stays 0).
std::int16_t enter_integer_or(Console& console, std::int16_t empty_value,
                              const std::optional<std::string>& answer = {});
float enter_single(Console& console, const std::optional<std::string>& answer = {});
std::string enter_text(Console& console);
// A text entry answered ahead, by a file name on the command line: the prompt "? ", the answer
// and its line end are shown as if it had been typed (control characters shown as "?"), and
// the answer is returned as it stands, not parsed, so that a comma or a quote in it stays.
// Without an answer, enter_text.
std::string enter_text_or(Console& console, const std::optional<std::string>& answer);
std::vector<std::int16_t> enter_integers(Console& console, int count,
                                         const std::optional<std::string>& answer = {});

}  // namespace robust
