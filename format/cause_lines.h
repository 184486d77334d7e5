// The end of a run after the console lines that name its cause.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_end.h"
#include "format/printer.h"

namespace robust {

// Writes each of `lines` to the console as one line, then ends the run with the fatal error
// of `kind` with `message` at `site`, the lines kept as its cause (cause_of) for the line on
// standard error.
[[noreturn]] void stop_after_lines(Printer& console, std::initializer_list<std::string_view> lines,
                                   ErrorKind kind, std::string message, Site site);
[[noreturn]] void stop_after_lines(Printer& console, const std::vector<std::string>& lines,
                                   ErrorKind kind, std::string message, Site site);

}  // namespace robust
