// The constants and texts in which the 8-factor program robust8 and the 6-factor program
// robust6 differ. Everything else is shared; each program's entry point picks its set.
#pragma once

#include <string_view>

namespace robust {

struct ExperimentersLogShape {
  int nf;            // number of factors this shape is for
  int width;         // W: length of every box line
  int title_column;  // T: column of the title text
};

struct BuildConfig {
  std::string_view module_name;             // "QZ18X78": banner, stop and error reports
  std::string_view default_parameter_file;  // "KADO8.PAR"
  // The two numbers of factors for which the experimenter's log (Table 4.3), the
  // optimum-levels line and text, and the settings prompts are written: 8 and 7, or 6 and 5.
  int full_nf;
  int reduced_nf;
  ExperimentersLogShape log_full;     // for full_nf
  ExperimentersLogShape log_reduced;  // for reduced_nf
  // Whether the last entry of the optimum-levels text keeps its blank with reduced_nf.
  bool opttext_blank_after_last_when_reduced;
  std::string_view nominal_terminator;          // "?; " or "? "
  std::string_view candidate_terminator_full;   // "? else 0,0,0,0,0,0,0,0"
  std::string_view candidate_terminator_reduced;
  std::string_view program_name;  // "robust8": the help, the version and command-line errors
  std::string_view version;       // the project's version, "1.0"

  // True for the numbers of factors whose log, optimum line and prompts are written.
  bool reports_nf(int nf) const { return nf == full_nf || nf == reduced_nf; }
};

const BuildConfig& config_8factor();
const BuildConfig& config_6factor();

}  // namespace robust
