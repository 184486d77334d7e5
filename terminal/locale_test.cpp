/*
 * Checks which variable decides and how its code set is read, with a table of values passed as
 * arguments, so the process's own environment plays no part.
 */
#include "terminal/locale.h"

#include <gtest/gtest.h>

namespace robust {
namespace {

TEST(LocaleCodeSet, TheFirstSetVariableDecides) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  };
  // Empty strings are passed over like null, but "C" decides although it names no code set: LANG
  // is not consulted.
  const Case cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},
      {nullptr, "en_US.utf8", nullptr, true},
      {"", "", "de_DE.UTF-8@euro", true},
      {"C", nullptr, "en_US.UTF-8", false},  // LC_ALL overrides LANG
      {nullptr, "POSIX", "en_US.UTF-8", false},
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, nullptr, "en_US", false},
      {nullptr, nullptr, "UTF-8", false},  // a language, not a code set
      {nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    // Streaming a null char pointer is undefined, so null prints as "-".
    EXPECT_EQ(names_utf8_locale(c.lc_all, c.lc_ctype, c.lang), c.utf8)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace robust
