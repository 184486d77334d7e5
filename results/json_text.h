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
#include <cstddef>
#include <string>
#include <utility>

namespace robust {

// The double nearest to the shortest decimal that reads back as the single `x`; json_text
// writes that decimal (0.248 for the single 0.248).
double json_single(float x);

// An object built member by member in the order they are added, each value moved in: what
// nlohmann's initializer lists do at a fraction of the cost (they build a two-element array
// for every member, copy every value that is not a temporary and look for each key among
// the earlier members). No key is looked for: the results file's keys are distinct by
// construction, and a repeated one would stand twice.
//   return JsonObject(2).add("ss", ss).add("dof", dof).done();
class JsonObject {
 public:
  explicit JsonObject(std::size_t members) {
    json_.get_ref<nlohmann::ordered_json::object_t&>().reserve(members);
  }
  JsonObject& add(const char* key, nlohmann::ordered_json value) {
    json_.get_ref<nlohmann::ordered_json::object_t&>().emplace_back(key, std::move(value));
    return *this;
  }
  nlohmann::ordered_json done() { return std::move(json_); }

 private:
  nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
};

// An empty array with room for `elements`.
inline nlohmann::ordered_json json_array(std::size_t elements) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  array.get_ref<nlohmann::ordered_json::array_t&>().reserve(elements);
  return array;
}

// The document as text, ending with a line end: two blanks of indent per level, members in
// the document's order, an array of numbers, texts or nulls and an object of integers on one
// line, texts in UTF-8 as they stand (an invalid byte, which the results file never holds, as
// U+FFFD), a number that is not finite as null.
std::string json_text(const nlohmann::ordered_json& document);

}  // namespace robust
