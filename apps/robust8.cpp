// robust8: the 8-factor build.
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/session.h"
#include "platform/arguments.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = robust::utf8_arguments(argc, argv);
  // The pointers borrow the buffers of the strings in `arguments`, so that vector has to stay
  // alive and unchanged until program_main returns.
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return robust::program_main(robust::config_8factor(), static_cast<int>(pointers.size()),
                              pointers.data());
}
