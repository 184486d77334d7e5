// The parameter file: the name dialogue, the base name, reading and validation.
//
// The file holds, as free-format items: the run title; the number of factors (zeros ahead of
// it skipped); per factor its letter, description, number of levels and one text per level;
// and the two end markers "0", "0". Only the first factor may have two levels, and with eight
// factors it must.
#pragma once

#include <optional>
#include <string>

#include "core/build_config.h"
#include "core/run_state.h"

namespace robust {

class Console;
class ItemReader;
class Printer;

enum class ParameterVerdict {
  kAccepted,
  kRejected,            // messages written; the name is asked again
  kFactorsOutOfRange,   // messages written; the program ends early
};

// Asks for the parameter file until one passes every check, and fills `factors` (base name,
// TITLE, NF, the records 1..NF from the file and the default records above NF). Returns
// kAccepted, or kFactorsOutOfRange after its messages when NF is out of range; fatal when a
// file cannot be opened or ends too early. `answer`, a name from the command line, answers
// the first question as if typed; a name asked again is read from the console.
ParameterVerdict obtain_parameter_file(const BuildConfig& config, Console& console,
                                       FactorSet& factors,
                                       const std::optional<std::string>& answer = std::nullopt);

// The base name for a typed parameter file name, and the name of the file to open. A name
// that ends with ".PAR" in any letter case (weld8.par) is opened as typed, its base name the
// part in front of the extension, and is too long beyond 11 characters; any other name is cut
// to 7 characters and opened with ".PAR" appended (EXPERIMENT: EXPERIM.PAR).
struct BaseNameResult {
  bool too_long = false;
  std::string base_name;
  std::string file_name;
};
BaseNameResult base_name_for(const std::string& typed_name);

// Reads and validates one parameter file from `file`, writing " NF =" and the messages of a
// rejection to `out`. Starts from a fresh factor set (keeping only the base name), so nothing
// of an earlier attempt survives. Fatal when the file ends too early.
ParameterVerdict read_parameter_file(ItemReader& file, Printer& out, FactorSet& factors);

}  // namespace robust
