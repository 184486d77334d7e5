// The confirmation on the console (--confirm), after the settings comparison and before the
// closing list of the output files; the report files do not hold it.
//
//   (an empty line)
//    CONFIRMATION EXPERIMENTS OF KADO8.CNF AT A1 B3 C1 D2 E3 F3 G3 H3
//       EXPERIMENT    S/N RATIO, dB            MEAN, MM
//                1            24.94              0.0565
//                2            24.21              0.0615
//                3            24.85              0.0570
//          AVERAGE            24.67              0.0583
//    (a blank)
//                         MEASURED   PREDICTED   95 % INTERVAL FOR 3 EXPERIMENTS
//    S/N RATIO, dB           24.67       24.84   24.04 TO 25.64
//    MEAN, MM               0.0583     -0.0592   -0.1281 TO 0.0097
//    (a blank)
//    S/N RATIO: WITHIN ITS INTERVAL
//     the additive model holds at this setting
//    MEAN: NOT JUDGED: PREDICTED BELOW 0, WHERE NO OBSERVATION OF THE STUDY IS
//    (a blank)
//    NOMINAL SETTING A1 B2 C2 D2 E2 F2 G2 H2: PREDICTED S/N RATIO 14.75 dB
//    GAIN OVER IT: MEASURED 9.92 dB, PREDICTED 10.09 dB
//
// A figure outside its interval: "MEAN: OUTSIDE ITS INTERVAL", then the verdict's words on two
// lines, cut after their colon. Without an interval: "NOT JUDGED: NO ERROR TO MAKE AN
// INTERVAL OF", and "NONE" in its place. Without a nominal setting: "GAIN: NOT MEASURED, NO
// NOMINAL SETTINGS WERE ENTERED". S/N ratios with two decimals, means with the decimals that
// show four significant digits of the largest; the unit as the data file has it, "MEAN" alone
// without one. Every line but the first, which names the file, fits in 79 columns.
#pragma once

#include <string>
#include <vector>

#include "core/run_state.h"
#include "format/printer.h"
#include "results/confirmation.h"

namespace robust {

std::vector<std::string> confirmation_lines(const Confirmation& confirmation,
                                            const FactorSet& factors, const Response& response);

// The lines on the console, each counted in characters where it is UTF-8.
void write_confirmation(const Confirmation& confirmation, const FactorSet& factors,
                        const Response& response, Printer& console);

}  // namespace robust
