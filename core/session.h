// The session driver: one analysis from the banner to the stop report.
#pragma once

#include "core/build_config.h"

namespace robust {

class Console;

// Runs one session on `console` and returns the exit status: 0 for a normal or early normal
// end, 1 after a fatal error. An interrupt is returned as Interrupted (thrown) after the
// terminal and the report files have been seen to; the caller re-raises it.
int run_session(const BuildConfig& config, Console& console);

// The program's main: signal handlers, the console on standard input and output, the session,
// and the end by a signal after an interrupt.
int program_main(const BuildConfig& config);

}  // namespace robust
