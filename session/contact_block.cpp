/*
 * Fills five fixed lines with the program name and, on Windows, the default parameter file; the
 * system argument alone picks the set, so either text can be built on either host.
 */
#include "session/contact_block.h"

namespace robust {

std::vector<std::string> contact_block(const BuildConfig& config, HostSystem system) {
  const std::string program(config.program_name);
  if (system == HostSystem::kWindows) {
    const std::string par(config.default_parameter_file);
    // Drops the last four characters, so the configured name must end in a dot and three letters:
    // KADO8.PAR becomes KADO8, then KADO8.DAT.
    const std::string dat = par.substr(0, par.size() - 4) + ".DAT";
    return {
        "       MANUAL   : " + program + "-manual.html IN THE PROGRAM'S FOLDER",
        "       OPTIONS  : " + program + " --help",
        "       README   : README.txt IN THE PROGRAM'S FOLDER (STARTING, FILES, REPORTS)",
        "       EXAMPLES : " + par + ", " + dat + " IN THE PROGRAM'S FOLDER (A RUN TO TRY)",
        "       PROJECT  : THE ROBUST8 / ROBUST6 PROJECT (SEE README.txt, LICENSE.txt)",
    };
  }
  return {
      "       MANUAL   : man " + program,
      "       OPTIONS  : " + program + " --help",
      "       README   : README.md OF THE SOURCES (INPUT FILES, REPORTS, CHECKS)",
      "       EXAMPLES : share/doc/robust/examples (A WHOLE RUN TO COPY AND TRY)",
      "       PROJECT  : THE ROBUST8 / ROBUST6 PROJECT (SEE ITS README.md)",
  };
}

}  // namespace robust
