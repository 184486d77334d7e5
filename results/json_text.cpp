/*
 * Writes a JSON document as text by walking its tree: write_value picks the writer by a node's
 * type, and the array and object writers call it again for their members, one level deeper. They
 * append to one string that json_text creates and returns. json_single works at the other end,
 * preparing a binary32 value before it goes into the document.
 */
#include "results/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace robust {
namespace {

using Json = nlohmann::ordered_json;

// JSON has no infinity or NaN, so both become null. The shortest form of a double takes at most 24
// characters, as in -2.2250738585072014e-308, so the buffer suffices and the error code of
// to_chars is not looked at.
void write_shortest(double x, std::string& out) {
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  char buffer[32];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

// The longest 64-bit integers, signed or unsigned, take 20 characters.
template <typename Integer>
void write_integer(Integer n, std::string& out) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

// Printable ASCII other than the quote and the backslash stands in a JSON text as it is.
bool needs_no_escape(const std::string& text) {
  // A byte of a multi-byte UTF-8 character fails this test whether char is signed (it is negative)
  // or unsigned (it is above 0x7F), so such texts take the library's path.
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
  });
}

// The text in quotes, escaped as nlohmann/json escapes it (the rare texts that need it are
// left to the library).
void write_quoted(const std::string& text, std::string& out) {
  if (!needs_no_escape(text)) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

bool is_scalar(const Json& value) { return !value.is_object() && !value.is_array(); }

void write_value(const Json& value, int depth, std::string& out);

void write_indent(int depth, std::string& out) { out.append(2 * depth, ' '); }

void write_array(const Json& array, int depth, std::string& out) {
  if (array.empty()) {
    out += "[]";
    return;
  }
  // One nested array or object, even an empty one, puts each element on its own line.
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

// True for signed and unsigned integers alike, as nlohmann/json defines it.
bool is_integer(const Json& value) { return value.is_number_integer(); }

void write_object(const Json& object, int depth, std::string& out) {
  if (object.empty()) {
    out += "{}";
    return;
  }
  const bool one_line = std::all_of(object.begin(), object.end(), is_integer);
  out += one_line ? "{" : "{\n";
  bool first = true;
  for (const auto& [key, member] : object.get_ref<const Json::object_t&>()) {
    if (!first) out += one_line ? ", " : ",\n";
    first = false;
    if (!one_line) write_indent(depth + 1, out);
    write_quoted(key, out);
    out += ": ";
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
      return write_quoted(value.get_ref<const std::string&>(), out);
    case Json::value_t::number_float:
      return write_shortest(value.get<double>(), out);
    // Signed and unsigned stay apart so that a value above the int64 range keeps its digits.
    case Json::value_t::number_integer:
      return write_integer(value.get<std::int64_t>(), out);
    case Json::value_t::number_unsigned:
      return write_integer(value.get<std::uint64_t>(), out);
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::null:
      out += "null";
      return;
    default:
      out += value.dump();
      return;
  }
}

}  // namespace

double json_single(float x) {
  if (!std::isfinite(x)) return x;
  // to_chars and from_chars, unlike strtod, do not depend on the locale.
  char buffer[32];
  // The shortest digits of the single are read back as a double: 0.1f gives "0.1" and so the
  // double 0.1, where a plain conversion would give 0.10000000149011612.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, x);
  double value = x;
  std::from_chars(buffer, written.ptr, value);
  return value;
}

std::string json_text(const nlohmann::ordered_json& document) {
  std::string out;
  out.reserve(64 * 1024);  // the example's file is 31 KB: one allocation in most runs
  write_value(document, 0, out);
  out += "\n";
  return out;
}

}  // namespace robust
