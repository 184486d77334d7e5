#include "input/data_file.h"

#include <cmath>
#include <string_view>

#include "format/printer.h"
#include "input/console_entry.h"
#include "input/input_file.h"
#include "terminal/console.h"

namespace robust {
namespace {

constexpr const char* kOpenSite = "2000:0120";
constexpr std::string_view kExtension = ".DAT";
constexpr std::size_t kNameWidth = 12;

std::string fit(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

std::string read_non_empty_text(ItemReader& data) {
  std::string text;
  while (text.empty()) text = data.read_text();
  return text;
}

}  // namespace

std::string data_file_name_for(const std::string& typed_name, const std::string& base_name) {
  if (typed_name.empty()) return base_name + std::string(kExtension);
  if (has_extension(typed_name, kExtension)) return typed_name;
  return typed_name + std::string(kExtension);
}

std::string centred_response_name(const std::string& name) {
  const std::string kept = name.substr(0, kNameWidth);
  const float half = static_cast<float>(kNameWidth - kept.size()) / 2.0f;
  const auto lead = static_cast<std::size_t>(std::nearbyint(half));
  return fit(std::string(lead, ' ') + kept, kNameWidth);
}

void read_response_header(ItemReader& data, Response& response) {
  response.YNAME = centred_response_name(read_non_empty_text(data));
  response.YUNIT = fit(" " + read_non_empty_text(data), kNameWidth);
  response.YUNIT7 = response.YUNIT.substr(0, 7);
  response.ratio_label = " stdev/u RATIO";
}

ItemReader open_data_file(const std::string& base_name, Console& console, Response& response,
                          const std::optional<std::string>& answer) {
  console.out().text("  TYPE THE FILENAME.EXT  WHICH CONTAINS MEASURED ").text(" DATA").end_line();
  console.out()
      .text("  <CR> TO READ FROM THE DEFAULT FILE '")
      .text(base_name)
      .text(kExtension)
      .text("'")
      .end_line();
  const std::string name = data_file_name_for(enter_text_or(console, answer), base_name);
  ItemReader data(read_input_file_or_end(name, kOpenSite, console.out()));
  read_response_header(data, response);
  return data;
}

ObservationHeader read_observation_header(ItemReader& data) {
  ObservationHeader header;
  while (header.count == 0.0f) header.count = data.read_number();
  header.ideal = data.read_number();
  return header;
}


}  // namespace robust
