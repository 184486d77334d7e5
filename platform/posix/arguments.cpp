/*
 * Copies the argument bytes unchanged; nothing here checks their encoding.
 */
#include "platform/arguments.h"

namespace robust {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace robust
