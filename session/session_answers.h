// The answers of a run's dialogue given ahead: by the options of the command line, and with
// --batch the default answer of every question no option answers.
//
// Each answer is the entry line a user would type at that question ("1", "", "1,2,2,2,2,2,2,2");
// the entry shows it after "? " as typed and reads it as a typed line, so a run with options
// shows and writes exactly what the run that types those lines does. nullopt: the question is
// asked on the console.
//
// The defaults of --batch are the answers of Enter: no chart, the default files, S/N type 1,
// continue. The settings comparison has none: the nominal settings are all 0 and the optimum
// settings all 0, which ends the comparison at once, unless a settings option is given; then
// the optimum settings are the optimum levels of Table 4.9 (--optimum best), and after the
// last --setting the comparison ends with zeros.
#pragma once

#include <optional>
#include <string>

#include "confirm/settings.h"
#include "core/build_config.h"
#include "core/run_state.h"
#include "session/command_line.h"

namespace robust {

// The levels as an entry line: "1,2,2,2".
std::string levels_line(const GivenLevels& levels);

class DialogueAnswers {
 public:
  explicit DialogueAnswers(const CommandLine& command) : command_(command) {}

  std::optional<std::string> chart() const;
  std::optional<std::string> parameter_file() const;
  std::optional<std::string> data_file() const;
  std::optional<std::string> sn_type() const;
  // The answer at " TYPE A <CR>  OR  <ENTER>  TO CONTINUE".
  std::optional<std::string> continue_entry() const;
  std::optional<std::string> nominal(const FactorSet& factors) const;
  // Pass 0 is the optimum settings, pass k >= 1 the k-th new settings.
  std::optional<std::string> candidate(int pass, const FactorSet& factors,
                                       const Optimum& optimum) const;

  // Once the parameter file is accepted: the message of the first given setting that its
  // question would refuse (a count of levels other than NF, a level the factor does not
  // have, a build that asks for no settings with NF factors), then of the confirmation
  // sheet's setting that the parameter file does not fit (levels_misfit, confirm/settings.h), as the command
  // line's refusals read; nullopt when every one fits.
  std::optional<std::string> refusal(const BuildConfig& config, const FactorSet& factors) const;

 private:
  const CommandLine& command_;
};

}  // namespace robust
