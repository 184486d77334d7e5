/*
 * Runs html_escaped() over a table of texts and compares the whole result, covering markup,
 * quotes, control characters and malformed UTF-8.
 */
#include "results/html_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace robust {
namespace {

struct EscapeCase {
  const char* name;
  // A std::string, not a pointer, because ControlsReplaced holds a NUL in the middle, where a
  // pointer's text would end.
  std::string text;
  std::string escaped;
};

// Some literals are split after a hex escape because the next letter is a hex digit too: "\x9CF"
// would read as one escape. The bytes C0 BC are an overlong form of '<', so they must become two
// replacements and not a character reference.
const EscapeCase kEscapeCases[] = {
    {"Plain", "WARPAGE 0.1 MM", "WARPAGE 0.1 MM"},
    {"Markup", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"Ampersand", "A&B &amp;", "A&amp;B &amp;amp;"},
    {"BothQuotes", "say \"it's\"", "say &quot;it&#39;s&quot;"},
    {"AttributeBreakout", "x\" onload=\"y", "x&quot; onload=&quot;y"},
    {"Utf8Kept", "PR\xC3\x9C" "FUNG 20 \xC2\xB0" "C \xE2\x82\xAC \xF0\x9F\x94\xA7",
     "PR\xC3\x9C" "FUNG 20 \xC2\xB0" "C \xE2\x82\xAC \xF0\x9F\x94\xA7"},
    {"TabAndLineFeedKept", "a\tb\nc", "a\tb\nc"},
    {"ControlsReplaced", std::string("a\x1b[2Jb\x7f") + '\0' + "\r",
     "a\xEF\xBF\xBD[2Jb\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"C1ControlReplaced", "a\xC2\x81" "b\xC2\xA0", "a\xEF\xBF\xBD" "b\xC2\xA0"},
    {"InvalidBytesReplaced", "a\xFF" "b\xC3", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
    {"SurrogateReplaced", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"OverlongLessThanReplaced", "\xC0\xBC", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"Empty", "", ""},
};

class HtmlEscape : public testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscape, ShowsTheTextAsTyped) {
  EXPECT_EQ(html_escaped(GetParam().text), GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(Texts, HtmlEscape, testing::ValuesIn(kEscapeCases),
                         [](const testing::TestParamInfo<EscapeCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace robust
