// The entry point of robust8 and robust6, built once for each: ROBUST_FACTORS, 8 or 6, picks
// the program's build configuration.
#include <string>
#include <vector>

#include "core/build_config.h"
#include "platform/arguments.h"
#include "session/session.h"

namespace {

constexpr int kFactors = ROBUST_FACTORS;
static_assert(kFactors == 8 || kFactors == 6, "ROBUST_FACTORS is 8 (robust8) or 6 (robust6)");

}  // namespace

int main(int argc, char** argv) {
  const robust::BuildConfig& config =
      kFactors == 8 ? robust::config_8factor() : robust::config_6factor();
  const std::vector<std::string> arguments = robust::utf8_arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return robust::program_main(config, static_cast<int>(pointers.size()), pointers.data());
}
