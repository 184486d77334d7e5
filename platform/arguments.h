// The program's command-line arguments in UTF-8, as every name in the programs is.
#pragma once

#include <string>
#include <vector>

namespace robust {

// POSIX: argv as it stands. Windows: the console's wide-character command line, so that a
// name beyond the ANSI code page (the C runtime's argv) arrives whole.
std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace robust
