// The style sheet of the HTML page, for the screen and for printing on A4.
#pragma once

#include <string_view>

namespace robust {

std::string_view page_style();

}  // namespace robust
