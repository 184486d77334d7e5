#include "format/printer.h"

namespace robust {

Printer::Printer(Kind kind) : kind_(kind) {}
Printer& Printer::text(std::string_view s) { buffer_ += s; used_ += static_cast<int>(s.size()); return *this; }
Printer& Printer::number(float x) { return text(free_form(x) + " "); }
Printer& Printer::integer(std::int32_t v) { return text(free_form(v) + " "); }
Printer& Printer::pattern(float x, Pattern p) { return text(pattern_form(x, p)); }
Printer& Printer::zone() { return text(" "); }
Printer& Printer::tab(int) { return *this; }
Printer& Printer::end_line() { buffer_ += kind_ == Kind::kConsole ? "\n" : "\r\n"; used_ = 0; return *this; }
std::string Printer::take() { std::string out; out.swap(buffer_); return out; }

}  // namespace robust
