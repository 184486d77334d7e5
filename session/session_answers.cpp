/*
 * Turns the command line's options and file names into the lines a user would otherwise type at
 * the dialogue's questions. An explicit answer comes first, then a default under --batch, and
 * otherwise nullopt, which leaves the question to the console. An empty string is therefore an
 * answer, the bare <ENTER> that takes a question's default, and must not be confused with nullopt.
 * refusal() needs the factors, so the session calls it after the parameter file is read and before
 * a report file is opened.
 */
#include "session/session_answers.h"

#include <vector>

namespace robust {
namespace {

// "0,0,0,0,0,0,0,0": every factor left out.
std::string zeros_line(const FactorSet& factors) {
  return levels_line(GivenLevels(static_cast<std::size_t>(factors.NF), 0));
}

std::string optimum_line(const FactorSet& factors, const Optimum& optimum) {
  GivenLevels levels;
  // OPTLEVEL is counted from 1 and GivenLevels from 0, so factor 1 becomes the first entry of the
  // line.
  for (int f = 1; f <= factors.NF; ++f) levels.push_back(optimum.OPTLEVEL[f]);
  return levels_line(levels);
}

std::optional<std::string> batch_default(const CommandLine& command, std::string line) {
  if (!command.batch) return std::nullopt;
  return line;
}

// Why the settings question refuses `levels` for these factors; empty when it takes them.
std::string misfit(const BuildConfig& config, const FactorSet& factors,
                   const GivenLevels& levels) {
  // The number of factors is judged first; the levels are not looked at when it already rules the
  // question out.
  if (!config.reports_nf(factors.NF))
    return std::string(config.program_name) + " asks for no settings with " +
           std::to_string(factors.NF) + " factors";
  return levels_misfit(factors, levels);
}

}  // namespace

std::string levels_line(const GivenLevels& levels) {
  std::string line;
  for (const std::int16_t level : levels) {
    if (!line.empty()) line += ',';
    line += std::to_string(level);
  }
  return line;
}

std::optional<std::string> DialogueAnswers::chart() const {
  if (command_.answers.chart) return *command_.answers.chart ? "1" : "0";
  return batch_default(command_, "");
}

std::optional<std::string> DialogueAnswers::parameter_file() const {
  if (command_.parameter_file) return command_.parameter_file;
  return batch_default(command_, "");
}

std::optional<std::string> DialogueAnswers::data_file() const {
  if (command_.data_file) return command_.data_file;
  return batch_default(command_, "");
}

std::optional<std::string> DialogueAnswers::sn_type() const {
  if (command_.answers.sn_type) return std::to_string(*command_.answers.sn_type);
  return batch_default(command_, "");
}

std::optional<std::string> DialogueAnswers::continue_entry() const {
  return batch_default(command_, "");
}

std::optional<std::string> DialogueAnswers::nominal(const FactorSet& factors) const {
  if (command_.answers.nominal) return levels_line(*command_.answers.nominal);
  return batch_default(command_, zeros_line(factors));
}

std::optional<std::string> DialogueAnswers::candidate(int pass, const FactorSet& factors,
                                                      const Optimum& optimum) const {
  const GivenAnswers& given = command_.answers;
  // Pass 0 is the optimum question and pass k takes settings[k - 1]: with two --setting entries,
  // passes 1 and 2 use them and pass 3 finds none left.
  if (pass == 0) {
    if (given.optimum) return levels_line(*given.optimum);
    if (given.optimum_best) return optimum_line(factors, optimum);
    // In a batch run with nominal settings but no --optimum, the optimum levels are compared, as
    // if "best" had been given.
    if (command_.batch && (given.nominal || !given.settings.empty()))
      return optimum_line(factors, optimum);
    return batch_default(command_, zeros_line(factors));
  }
  const auto k = static_cast<std::size_t>(pass - 1);
  if (k < given.settings.size()) return levels_line(given.settings[k]);
  // Once the settings are used up, a batch run answers zeros, which ends the comparison; otherwise
  // the console is asked for more.
  return batch_default(command_, zeros_line(factors));
}

std::optional<std::string> DialogueAnswers::refusal(const BuildConfig& config,
                                                    const FactorSet& factors) const {
  const GivenAnswers& given = command_.answers;
  // The pointers refer to the levels inside command_, so nothing is copied. The order of filling
  // decides which misfit is reported first.
  std::vector<std::pair<const char*, const GivenLevels*>> all;
  if (given.nominal) all.push_back({"--nominal", &*given.nominal});
  if (given.optimum) all.push_back({"--optimum", &*given.optimum});
  for (const GivenLevels& setting : given.settings) all.push_back({"--setting", &setting});
  for (const auto& [option, levels] : all) {
    const std::string why = misfit(config, factors, *levels);
    if (!why.empty()) return refused_value_message(option, levels_line(*levels), why);
  }
  // "best" has no levels to check yet, so only the number of factors can refuse it. The empty list
  // is harmless, because misfit() returns before reading it.
  if (given.optimum_best && !config.reports_nf(factors.NF))
    return refused_value_message("--optimum", "best", misfit(config, factors, {}));
  // The confirmation sheet asks no question: the parameter file alone decides.
  if (const std::optional<GivenLevels>& sheet = command_.confirm_sheet) {
    const std::string why = levels_misfit(factors, *sheet);
    if (!why.empty()) return refused_value_message("--confirm-sheet", levels_line(*sheet), why);
  }
  return std::nullopt;
}

}  // namespace robust
