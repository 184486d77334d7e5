// Text for an HTML page: what the page shows as typed, never as markup.
//
// The texts of the input files (a title, a factor name, a level text) go into the page
// through these functions only, both as element content and as attribute values.
#pragma once

#include <string>
#include <string_view>

namespace robust {

// `text` (UTF-8) with & < > " ' as character references, so that it reads as typed in element
// content and in an attribute value in either kind of quotes, in HTML and in inline SVG alike.
// A control character (below U+0020 other than tab and line feed, U+007F, U+0080 to U+009F)
// has no place in a page and becomes U+FFFD; so does a byte that is not valid UTF-8.
std::string html_escaped(std::string_view text);

}  // namespace robust
