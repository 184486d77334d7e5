/*
 * Prints the cause lines, then raises the fatal error that carries them; the overloads differ only
 * in list type and cause helper.
 */
#include "format/cause_lines.h"

#include <utility>

namespace robust {

void stop_after_lines(Printer& console, std::initializer_list<std::string_view> lines,
                      ErrorKind kind, std::string message, Site site) {
  // Printing has to come first, because fatal does not return.
  for (std::string_view line : lines) console.text(line).end_line();
  fatal(kind, std::move(message), site, cause_of(lines));
}

void stop_after_lines(Printer& console, const std::vector<std::string>& lines,
                      ErrorKind kind, std::string message, Site site) {
  for (const std::string& line : lines) console.text(line).end_line();
  fatal(kind, std::move(message), site, cause_of_lines(lines));
}

}  // namespace robust
