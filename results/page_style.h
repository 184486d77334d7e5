// The style sheet of the HTML pages, for the screen and for printing on A4, and the head
// that every page of the program starts with.
#pragma once

#include <string>
#include <string_view>

#include "core/build_config.h"

namespace robust {

std::string_view page_style();

// The <head> element: UTF-8, a policy that lets nothing but the inline styles run or load
// (even in a page changed by hand), the program as generator, `title` (escaped here), and
// the style sheet followed by `extra_style`.
std::string page_head(const BuildConfig& config, std::string_view title,
                      std::string_view extra_style = {});

}  // namespace robust
