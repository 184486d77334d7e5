// The parameter file: the name dialogue, the base name, reading and validation.
#pragma once

#include <string>

#include "core/build_config.h"
#include "core/run_state.h"

namespace robust {

class Console;

// Asks for the parameter file until one passes every check, and fills `factors` (base name,
// TITLE, NF, the records 1..NF from the file and the default records above NF). Throws
// EarlyEnd after its messages when NF is out of range; fatal when a file cannot be opened or
// ends too early.
void obtain_parameter_file(const BuildConfig& config, Console& console, FactorSet& factors);

// The base name for a typed parameter file name; too_long for a ".PAR" name of more than 11
// characters.
struct BaseNameResult {
  bool too_long = false;
  std::string base_name;
};
BaseNameResult base_name_for(const std::string& typed_name);

}  // namespace robust
