#include "input/data_file.h"

namespace robust {

ItemReader open_data_file(const std::string&, Console&, Response&) { return ItemReader(""); }
std::string data_file_name_for(const std::string& typed_name, const std::string&) { return typed_name; }
void read_observation_header(ItemReader&, Response&) {}
float next_observation(ItemReader& data) { return data.read_number(); }

}  // namespace robust
