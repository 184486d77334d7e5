/*
 * Checks the JSON writer through its two public functions. A table of numbers pairs each value
 * with its exact text, a loop sends singles through json_single and json_text and back, and the
 * remaining tests compare the layout and the encoding of texts byte for byte. A deliberate change
 * of layout therefore means changing the expected strings here.
 */
#include "results/json_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace robust {
namespace {

using Json = nlohmann::ordered_json;

// The value is already JSON, so singles, doubles and integers share one test body. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct NumberCase {
  const char* name;
  Json value;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NumberCase.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberText : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, IsTheShortestExactDecimal) {
  const NumberCase& c = GetParam();
  // Even a bare number is a whole document and ends with a line end.
  EXPECT_EQ(json_text(c.value), c.text + "\n");
}

// Singles go in through json_single and come out with the digits that identify the single;
// doubles with the digits that identify the double.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberText,
    testing::Values(
        NumberCase{"SingleObservation", json_single(0.248f), "0.248"},
        NumberCase{"SingleTenth", json_single(0.1f), "0.1"},
        NumberCase{"SingleNegative", json_single(-0.35f), "-0.35"},
        NumberCase{"SingleSnRatio", json_single(9.151896f), "9.151896"},
        NumberCase{"SingleNeedingNineDigits", json_single(0.15849999f), "0.15849999"},
        NumberCase{"SingleWhole", json_single(100.0f), "100"},
        NumberCase{"SingleSmall", json_single(1e-5f), "1e-05"},
        NumberCase{"SingleLargest", json_single(std::numeric_limits<float>::max()),
                   "3.4028235e+38"},
        NumberCase{"SingleSmallestSubnormal", json_single(1e-45f), "1e-45"},
        NumberCase{"DoubleSum", Json(0.1 + 0.2), "0.30000000000000004"},
        NumberCase{"DoubleThird", Json(1.0 / 3), "0.3333333333333333"},
        // nlohmann/json's own output of this one has a digit too many: 4.1752050594835004e+78
        NumberCase{"DoubleWhereGrisu2IsLonger", Json(4.1752050594835e+78),
                   "4.1752050594835e+78"},
        NumberCase{"NotANumberIsNull", Json(std::nan("")), "null"},
        NumberCase{"InfinityIsNull", Json(std::numeric_limits<double>::infinity()), "null"},
        NumberCase{"Integer", Json(-32768), "-32768"}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST(JsonSingle, ReadsBackAsTheSameSingle) {
  // The values include edges of the single format: 1e-38f and 3e-45f are subnormal, and 16777216
  // is 2^24, above which not every whole number is a single.
  for (const float x : {0.248f, 13.818403f, 254.67236f, 1e-38f, 3e-45f, 16777216.0f}) {
    const double d = json_single(x);
    // Two ways back are checked: narrowing the stored double, and parsing the written text
    // directly as a single.
    EXPECT_EQ(static_cast<float>(d), x) << x;
    const std::string text = json_text(Json(d));
    float back = 0;
    // Parsing stops at the line end that json_text appends, so the whole text can be passed.
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, x) << text;
  }
}

TEST(JsonText, LayoutOfADocument) {
  Json doc = Json::object();
  doc["schema"] = 1;
  doc["title"] = "A \"B\" \\ C\x01";
  doc["levels"] = Json::array({1, 2, 3});
  doc["empty"] = Json::array();
  doc["none"] = nullptr;
  // A braced list whose elements are all pairs starting with a text becomes an object, not an
  // array of arrays. Its members are integers, so it stays on one line, unlike the objects in
  // "rows".
  doc["keys"] = {{"A", 1}, {"#2", 3}};
  doc["rows"] = Json::array({{{"letter", "A"}, {"ok", true}}, {{"letter", "B"}, {"ok", false}}});
  doc["nested"] = {{"inner", Json::object()}};
  EXPECT_EQ(json_text(doc),
            "{\n"
            "  \"schema\": 1,\n"
            "  \"title\": \"A \\\"B\\\" \\\\ C\\u0001\",\n"
            "  \"levels\": [1, 2, 3],\n"
            "  \"empty\": [],\n"
            "  \"none\": null,\n"
            "  \"keys\": {\"A\": 1, \"#2\": 3},\n"
            "  \"rows\": [\n"
            "    {\n"
            "      \"letter\": \"A\",\n"
            "      \"ok\": true\n"
            "    },\n"
            "    {\n"
            "      \"letter\": \"B\",\n"
            "      \"ok\": false\n"
            "    }\n"
            "  ],\n"
            "  \"nested\": {\n"
            "    \"inner\": {}\n"
            "  }\n"
            "}\n");
}

TEST(JsonText, TextsStayUtf8AndAnInvalidByteIsReplaced) {
  // The literal is split after \x9C because a hex escape takes in every hex digit that follows,
  // and the F would be one.
  EXPECT_EQ(json_text(Json("PR\xC3\x9C" "FUNG")), "\"PR\xC3\x9C" "FUNG\"\n");
  // The byte FF cannot occur in UTF-8; the three expected bytes encode U+FFFD.
  EXPECT_EQ(json_text(Json("A\xFF")), "\"A\xEF\xBF\xBD\"\n");
}

}  // namespace
}  // namespace robust
