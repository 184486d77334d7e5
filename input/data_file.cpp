/*
 * Leads from the question about a file name to a reader standing just past the response name and
 * unit. open_data_file shows the prompts, turns the answer into a name and hands it to
 * read_data_file, which loads the file and fills the response fields. One ItemReader carries the
 * position, so read_observation_header must come after the response header and before the
 * observations are read.
 */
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

std::string read_non_empty_text(ItemReader& data) {
  // Starts empty so that at least one item is read; only a non-empty item or the reader itself
  // ends the loop.
  std::string text;
  while (text.empty()) text = data.read_text();
  return text;
}

}  // namespace

std::string data_file_name_for(const std::string& typed_name, const std::string& default_stem) {
  if (typed_name.empty()) return default_stem + std::string(kExtension);
  if (has_extension(typed_name, kExtension)) return typed_name;
  return typed_name + std::string(kExtension);
}

std::string centred_response_name(const std::string& name, Encoding encoding) {
  const std::string kept = first_characters(name, kResponseNameWidth, encoding);
  // Dividing as float keeps the half: a name 7 wide leaves 5 / 2 = 2.5, which nearbyint takes to 2
  // in the default rounding mode, and one 5 wide leaves 3.5, taken to 4. fit_to_width then fills
  // the right side.
  const float half = static_cast<float>(kResponseNameWidth - text_width(kept, encoding)) / 2.0f;
  const auto lead = static_cast<std::size_t>(std::nearbyint(half));
  return fit_to_width(std::string(lead, ' ') + kept, kResponseNameWidth, encoding);
}

void read_response_header(ItemReader& data, Response& response) {
  const Encoding encoding = data.encoding();
  response.utf8 = encoding == Encoding::kUtf8;
  response.YNAME = centred_response_name(read_non_empty_text(data), encoding);
  // The extra column pays for the leading blank, so the unit itself keeps kUnitWidth characters.
  response.YUNIT = fit_to_width(" " + read_non_empty_text(data), 1 + kUnitWidth, encoding);
  // Cut from YUNIT, blank included, which leaves six characters for the unit.
  response.YUNIT7 = first_characters(response.YUNIT, 7, encoding);
  response.ratio_label = " stdev/u RATIO";
}

ItemReader open_data_file(const std::string& default_stem, Console& console, Response& response,
                          const std::optional<std::string>& answer) {
  console.out().text("  TYPE THE FILENAME.EXT  WHICH CONTAINS MEASURED ").text(" DATA").end_line();
  console.out()
      .text("  <CR> TO READ FROM THE DEFAULT FILE '")
      .text(default_stem)
      .text(kExtension)
      .text("'")
      .end_line();
  const std::string name = data_file_name_for(enter_text_or(console, answer), default_stem);
  return read_data_file(name, console.out(), console.out(), response);
}

ItemReader read_data_file(const std::string& name, Printer& console, Printer& lines,
                          Response& response) {
  ItemReader data(read_input_file_or_end(name, kOpenSite, console), kDataFileTexts, lines);
  read_response_header(data, response);
  return data;
}

ObservationHeader read_observation_header(ItemReader& data) {
  // A count of 0 marks "not read yet", so items 0, 0, 3 give a count of 3 and the next item
  // becomes the ideal value.
  ObservationHeader header;
  while (header.count == 0.0f) header.count = data.read_number();
  header.ideal_item = data.read_number_item();
  header.ideal = header.ideal_item.value;
  return header;
}


}  // namespace robust
