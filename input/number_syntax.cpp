#include "input/number_syntax.h"

namespace robust {

NumberPrefix scan_number(std::string_view) { return {}; }
std::optional<std::int16_t> number_to_int16(const NumberPrefix&) { return 0; }
std::optional<float> number_to_single(const NumberPrefix&) { return 0.0f; }

}  // namespace robust
