/*
 * Holds the two sets of constants that tell the 8-factor and the 6-factor program apart. Each set
 * is built on the first call of its function and handed out by reference, so callers share one
 * unchanging object.
 */
#include "core/build_config.h"

// The project's version comes from the build.
#ifndef ROBUST_VERSION
#error "ROBUST_VERSION is not defined"
#endif

namespace robust {

const BuildConfig& config_8factor() {
  // The initialisers must keep the order in which BuildConfig declares its members. The texts are
  // views of string literals, which live as long as the program, so nothing here owns memory.
  static const BuildConfig config{
      .module_name = "QZ18X78",
      .default_parameter_file = "KADO8.PAR",
      .full_nf = 8,
      .reduced_nf = 7,
      .log_full = {8, 108, 36},
      .log_reduced = {7, 96, 31},
      .opttext_blank_after_last_when_reduced = false,
      .nominal_terminator = "?; ",
      .candidate_terminator_full = "? else 0,0,0,0,0,0,0,0",
      .candidate_terminator_reduced = "? else 0,0,0,0,0,0,0",
      .program_name = "robust8",
      .version = ROBUST_VERSION,
  };
  return config;
}

const BuildConfig& config_6factor() {
  static const BuildConfig config{
      .module_name = "QZ18X56",
      .default_parameter_file = "KADO6.PAR",
      .full_nf = 6,
      .reduced_nf = 5,
      .log_full = {6, 84, 26},
      .log_reduced = {5, 72, 26},
      .opttext_blank_after_last_when_reduced = true,
      .nominal_terminator = "? ",
      .candidate_terminator_full = "? else 0,0,0,0,0,0",
      .candidate_terminator_reduced = "? else 0,0,0,0,0,0",
      .program_name = "robust6",
      .version = ROBUST_VERSION,
  };
  return config;
}

}  // namespace robust
