#include "input/item_reader.h"

#include <fstream>
#include <sstream>

#include "core/run_end.h"

namespace robust {

ItemReader::ItemReader(std::string bytes) : bytes_(std::move(bytes)), end_(bytes_.size()) {}
std::string ItemReader::read_text() { return {}; }
float ItemReader::read_number() { return 0.0f; }
std::int16_t ItemReader::read_integer() { return 0; }
bool ItemReader::at_end() const { return pos_ >= end_; }

std::string read_input_file(const std::string& name, const char* site) {
  std::ifstream in(name, std::ios::binary);
  if (!in) fatal("File not found", site);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace robust
