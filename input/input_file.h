// Opening the input files by the names the user typed or the program derived.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/run_end.h"
#include "format/printer.h"

namespace robust {

// The bytes of an input file: the exact name, else the one entry in the same folder whose name
// matches it without regard to case (as the DOS habit of the file formats expects). Nothing
// when no such file exists, several match, it is a folder, or it cannot be opened or read.
std::optional<std::string> read_input_file(const std::string& name);

// Ends the run for a file that cannot be read: the console line " FILE NOT FOUND: " and the
// name looked up, then fatal "File not found" at `site`.
[[noreturn]] void end_with_file_not_found(const std::string& name, Site site, Printer& console);

// The text of the input file `name`, from its bytes: a file that begins with a UTF-16
// byte-order mark (either byte order, as a spreadsheet's "Unicode text" export writes it) is
// read as the UTF-8 text of its characters, the mark dropped; any other file is its bytes.
// Broken UTF-16 (an odd number of bytes, a lone surrogate) ends the run: the console line
// " THE FILE name IS NOT VALID UTF-16: SAVE IT AS UTF-8", then fatal "File not valid UTF-16".
std::string input_text_or_end(std::string bytes, const std::string& name, Printer& console);

// The text of the input file `name` (read_input_file, then input_text_or_end); a file that
// cannot be read ends the run: the console line " FILE NOT FOUND: " and the name looked up,
// then fatal "File not found" at `site`.
std::string read_input_file_or_end(const std::string& name, Site site, Printer& console);

// Whether `name` ends with `extension` (".PAR", ".DAT"), letters compared without regard to
// case: weld8.par, WELD8.PAR and Weld8.Par all end with ".PAR".
bool has_extension(std::string_view name, std::string_view extension);

}  // namespace robust
