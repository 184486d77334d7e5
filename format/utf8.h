// UTF-8 texts: the sequence check, and cuts, padding and widths counted in characters.
//
// The input files hold their texts in UTF-8 when the file is valid UTF-8 as a whole; any other
// file is read byte by byte, every byte one character. The functions here that take an
// `Encoding` count characters (code points) for kUtf8 and bytes for kBytes, so a text from a
// file of either kind is cut, padded and measured by its own file's rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace robust {

enum class Encoding { kBytes, kUtf8 };

// The length of the UTF-8 sequence at `pos`: its full length when it is complete and well
// formed (no overlong form, no surrogate, nothing above U+10FFFF); 0 when it is malformed;
// -1 when it is a well-formed start that the end of the text cuts short.
int utf8_sequence_length(std::string_view text, std::size_t pos);

// Whether the whole text is well-formed UTF-8 (plain ASCII is).
bool is_utf8(std::string_view text);

// The number of characters of `text`: its bytes for kBytes; for kUtf8 its bytes less the
// continuation bytes (10xxxxxx), which is its number of code points when it is well formed.
std::size_t text_width(std::string_view text, Encoding encoding);

// `text` cut to its first `width` characters, never inside a character.
std::string first_characters(std::string_view text, std::size_t width, Encoding encoding);

// `text` cut or padded with blanks to `width` characters.
std::string fit_to_width(std::string_view text, std::size_t width, Encoding encoding);

}  // namespace robust
