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

// The names for a typed parameter file name. The name may hold a folder part, up to its last
// "/" (on Windows also "\\" or a drive's colon); the base name is the last part without its ".PAR" (in any letter case), and the file
// looked up is the folder part, the base name and ".PAR" (as typed, when it was). When that
// file is not found, the
// base name cut to 7 characters is tried the same way (the 8.3 habit: EXPERIMENT finds
// EXPERIM.PAR). A base name longer than kMaxBaseNameLength is too long.
struct BaseNameResult {
  bool too_long = false;
  std::string folder;  // with its last separator ("/"; on Windows "\\" too); empty for the
                       // current folder
  std::string base_name;
  std::string file_name;
  std::string cut_base_name;
  std::string cut_file_name;
};
BaseNameResult base_name_for(const std::string& typed_name);

// Reads and validates one parameter file from `file`, writing " NF =" and the messages of a
// rejection to `out`. Starts from a fresh factor set (keeping only the base name and the
// folder), so nothing of an earlier attempt survives. Texts are cut and padded in characters
// when the file is UTF-8. Fatal when the file ends too early.
//
// A number of factors this build writes no Table 4.3, optimum levels or settings comparison
// for (5 or 6 in robust8, 7 or 8 in robust6) is accepted with a note naming the other program.
// A count out of range after a title that a comma cut short gets a hint about the quotes.
ParameterVerdict read_parameter_file(const BuildConfig& config, ItemReader& file, Printer& out,
                                     FactorSet& factors);

}  // namespace robust
