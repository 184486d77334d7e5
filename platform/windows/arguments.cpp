/*
 * Rebuilds the arguments as UTF-8 from the process's wide command line instead of argv.
 */
#include "platform/arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/windows/text.h"

namespace robust {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // If the split fails, argv is passed on unconverted.
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int k = 0; k < count; ++k) arguments.push_back(to_utf8(wide[k]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace robust
