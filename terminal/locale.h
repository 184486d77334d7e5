// Whether the locale of the environment names the UTF-8 code set: the terminal then shows
// and types UTF-8. The program sets no locale of its own; it reads the variables.
#pragma once

namespace robust {

// UTF-8 when the effective character-type locale, from LC_ALL, LC_CTYPE or LANG (the first of
// them set and not empty), names the UTF-8 code set. Null or empty arguments are unset.
bool names_utf8_locale(const char* lc_all, const char* lc_ctype, const char* lang);
// The same for this process's environment.
bool environment_names_utf8_locale();

}  // namespace robust
