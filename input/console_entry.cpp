#include "input/console_entry.h"

#include "input/number_syntax.h"
#include "terminal/console.h"

namespace robust {

namespace {

std::size_t skip_blanks_and_tabs(std::string_view line, std::size_t pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  return pos;
}

// A text field at `pos`: a quoted one runs to the next double quote (which is skipped) or the
// end of the line; any other to the next comma or the end of the line, without its trailing
// blanks.
std::string take_text(std::string_view line, std::size_t& pos) {
  if (pos < line.size() && line[pos] == '"') {
    const std::size_t close = line.find('"', pos + 1);
    const std::size_t stop = close == std::string_view::npos ? line.size() : close;
    std::string text(line.substr(pos + 1, stop - pos - 1));
    pos = close == std::string_view::npos ? line.size() : close + 1;
    return text;
  }
  std::size_t stop = line.find(',', pos);
  if (stop == std::string_view::npos) stop = line.size();
  std::size_t last = stop;
  while (last > pos && line[last - 1] == ' ') --last;
  std::string text(line.substr(pos, last - pos));
  pos = stop;
  return text;
}

}  // namespace

EntryVerdict parse_entry(std::string_view line, std::span<const ValueKind> kinds,
                         std::vector<EntryValue>& values) {
  std::vector<EntryValue> parsed(kinds.size());
  std::size_t pos = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    pos = skip_blanks_and_tabs(line, pos);
    EntryValue& value = parsed[k];
    if (kinds[k] == ValueKind::kText) {
      value.text = take_text(line, pos);
    } else {
      // No number here leaves the value 0 and the position; what follows decides.
      const NumberPrefix number = scan_number(line.substr(pos));
      if (kinds[k] == ValueKind::kInteger) {
        const std::optional<std::int16_t> v = number_to_int16(number);
        if (!v) return EntryVerdict::kOverflow;
        value.integer = *v;
      } else {
        const std::optional<float> v = number_to_single(number);
        if (!v) return EntryVerdict::kOverflow;
        value.single = *v;
      }
      pos += number.length;
    }
    pos = skip_blanks_and_tabs(line, pos);
    const bool last = k + 1 == kinds.size();
    if (last ? pos != line.size() : (pos >= line.size() || line[pos] != ',')) {
      return EntryVerdict::kRedo;
    }
    ++pos;  // the comma between two values
  }
  values = std::move(parsed);
  return EntryVerdict::kAccepted;
}

namespace {

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The answer given ahead, shown as the console shows a typed line: "? ", its text (control
// characters as "?") and a line end.
void echo_answer(Console& console, const std::string& answer) {
  std::string echo = answer;
  for (char& ch : echo)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
  // The echo goes past the printing rules, as a typed line's does.
  console.out().text("? ");
  console.check_interrupt();
  console.write_raw(echo);
  console.out().end_line();
  console.flush();
}

// Reads entry lines until one is accepted for `kinds`, the first the answer when one is given;
// `blank` tells whether that line held nothing but blanks.
std::vector<EntryValue> enter(Console& console, std::span<const ValueKind> kinds,
                              bool* blank = nullptr,
                              const std::optional<std::string>& answer = {}) {
  std::vector<EntryValue> values;
  bool answered = answer.has_value();
  for (;;) {
    if (answered) echo_answer(console, *answer);
    const std::string line = answered ? *answer : console.read_entry_line();
    answered = false;
    const EntryVerdict verdict = parse_entry(line, kinds, values);
    if (blank != nullptr) *blank = is_blank(line);
    if (verdict == EntryVerdict::kAccepted) return values;
    if (verdict == EntryVerdict::kOverflow) console.out().end_line().text("Overflow");
    show_redo_from_start(console);
  }
}

}  // namespace

void show_redo_from_start(Console& console) {
  console.out().end_line().text("Redo from start").end_line();
}

std::int16_t enter_integer(Console& console, const std::optional<std::string>& answer) {
  constexpr ValueKind kinds[] = {ValueKind::kInteger};
  return enter(console, kinds, nullptr, answer)[0].integer;
}

std::int16_t enter_integer_or(Console& console, std::int16_t empty_value,
                              const std::optional<std::string>& answer) {
  constexpr ValueKind kinds[] = {ValueKind::kInteger};
  bool blank = false;
  const std::int16_t value = enter(console, kinds, &blank, answer)[0].integer;
  return blank ? empty_value : value;
}

float enter_single(Console& console, const std::optional<std::string>& answer) {
  constexpr ValueKind kinds[] = {ValueKind::kSingle};
  return enter(console, kinds, nullptr, answer)[0].single;
}

std::string enter_text(Console& console) {
  constexpr ValueKind kinds[] = {ValueKind::kText};
  return std::move(enter(console, kinds)[0].text);
}

std::string enter_text_or(Console& console, const std::optional<std::string>& answer) {
  if (!answer) return enter_text(console);
  echo_answer(console, *answer);
  return *answer;
}

std::vector<std::int16_t> enter_integers(Console& console, int count,
                                         const std::optional<std::string>& answer) {
  const std::vector<ValueKind> kinds(static_cast<std::size_t>(count < 0 ? 0 : count),
                                     ValueKind::kInteger);
  const std::vector<EntryValue> values = enter(console, kinds, nullptr, answer);
  std::vector<std::int16_t> result;
  result.reserve(values.size());
  for (const EntryValue& v : values) result.push_back(v.integer);
  return result;
}

}  // namespace robust
