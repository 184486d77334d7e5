/*
 * Walks a JSON document recursively and appends its text to one string: write_value chooses by
 * type, and the array and object writers call it back one level deeper. A container's opening
 * bracket goes where the text stands, so the parent writes the indent before each value.
 * json_single works before that, on a single about to be stored in a document.
 */
#include "results/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace robust {
namespace {

using Json = nlohmann::ordered_json;

std::string shortest(double x) {
  if (!std::isfinite(x)) return "null";
  // The longest result, such as -2.2250738585072014e-308, has 24 characters, so to_chars cannot
  // run out of room.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

std::string quoted(const std::string& text) {
  // The replace handler matters: by default dump throws on invalid UTF-8. The false keeps
  // characters beyond ASCII unescaped.
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool is_scalar(const Json& value) { return !value.is_object() && !value.is_array(); }

void write_value(const Json& value, int depth, std::string& out);

void write_indent(int depth, std::string& out) { out.append(2 * depth, ' '); }

void write_array(const Json& array, int depth, std::string& out) {
  if (array.empty()) {
    out += "[]";
    return;
  }
  // One nested container is enough to put each element on its own line, even an empty one: [1, []]
  // is broken up.
  const bool one_line = std::all_of(array.begin(), array.end(), is_scalar);
  out += one_line ? "[" : "[\n";
  bool first = true;
  for (const Json& element : array) {
    if (!first) out += one_line ? ", " : ",\n";
    first = false;
    if (!one_line) write_indent(depth + 1, out);
    write_value(element, depth + 1, out);
  }
  if (!one_line) {
    out += "\n";
    write_indent(depth, out);
  }
  out += "]";
}

bool is_integer(const Json& value) { return value.is_number_integer(); }

void write_object(const Json& object, int depth, std::string& out) {
  if (object.empty()) {
    out += "{}";
    return;
  }
  // Stricter than for arrays: a single text, boolean or fraction among the members gives each
  // member its own line.
  const bool one_line = std::all_of(object.begin(), object.end(), is_integer);
  out += one_line ? "{" : "{\n";
  bool first = true;
  for (const auto& [key, member] : object.items()) {
    if (!first) out += one_line ? ", " : ",\n";
    first = false;
    if (!one_line) write_indent(depth + 1, out);
    out += quoted(key) + ": ";
    write_value(member, depth + 1, out);
  }
  if (!one_line) {
    out += "\n";
    write_indent(depth, out);
  }
  out += "}";
}

void write_value(const Json& value, int depth, std::string& out) {
  switch (value.type()) {
    case Json::value_t::object:
      return write_object(value, depth, out);
    case Json::value_t::array:
      return write_array(value, depth, out);
    case Json::value_t::string:
      out += quoted(value.get_ref<const std::string&>());
      return;
    case Json::value_t::number_float:
      out += shortest(value.get<double>());
      return;
    default:  // integers, booleans, null
      out += value.dump();
      return;
  }
}

}  // namespace

double json_single(float x) {
  // Infinity and NaN pass through as doubles, and shortest later writes them as null.
  if (!std::isfinite(x)) return x;
  // to_chars and from_chars, unlike strtod, do not depend on the locale.
  char buffer[32];
  // For 0.1f this writes 0.1, which is then parsed as the double 0.1; plain widening would give
  // 0.10000000149011612.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, x);
  double value = x;
  std::from_chars(buffer, written.ptr, value);
  return value;
}

std::string json_text(const nlohmann::ordered_json& document) {
  std::string out;
  write_value(document, 0, out);
  out += "\n";
  return out;
}

}  // namespace robust
