// robust6: the 6-factor build.
#include "core/build_config.h"
#include "core/session.h"

int main(int argc, char** argv) {
  return robust::program_main(robust::config_6factor(), argc, argv);
}
