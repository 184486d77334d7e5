// The text of a JSON document with every number in its shortest exact form.
//
// nlohmann/json builds the document and escapes its strings; its own number output (Grisu2)
// round-trips but is not always the shortest decimal (4.1752050594835004e+78 for
// 4.1752050594835e+78), and a binary32 value stored in it as a double shows all the digits of
// that double (0.24799999594688416 for the single 0.248). So a binary32 value goes into the
// document as json_single(x), and json_text writes every floating-point number as the
// shortest decimal that reads back as the same double (std::to_chars).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace robust {

// The double nearest to the shortest decimal that reads back as the single `x`; json_text
// writes that decimal (0.248 for the single 0.248).
double json_single(float x);

// The document as text, ending with a line end: two blanks of indent per level, members in
// the document's order, an array of numbers, texts or nulls and an object of integers on one
// line, texts in UTF-8 as they stand (an invalid byte, which the results file never holds, as
// U+FFFD), a number that is not finite as null.
std::string json_text(const nlohmann::ordered_json& document);

}  // namespace robust
