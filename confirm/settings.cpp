/*
 * Asks for factor settings, predicts the S/N value of each from the level averages and writes the
 * comparison of a candidate with the nominal setting. SettingsDialogue keeps the nominal levels
 * and the number of passes: ask_nominal comes first, then next_pass is called until it returns
 * nullopt. Each pass it returns goes to write_pass_lines, which writes the settings and then the
 * figures of the S/N type, to the console and to the trace. Levels are entered and checked from
 * element 0 but stored from element 1, so that factor f is at index f.
 */
#include "confirm/settings.h"

#include <cassert>
#include <cmath>
#include <vector>

#include "format/number_form.h"
#include "input/console_entry.h"
#include "terminal/console.h"

namespace robust {
namespace {

// 10^v for a single v, computed in double and rounded once.
float power_of_ten(float v) { return static_cast<float>(std::pow(10.0, static_cast<double>(v))); }

// P(S) = 10^((-S) / 20): the response deviation that an S/N value S in dB stands for.
float deviation_of(float S) {
  // The division is done in single precision and only the power in double. 10 dB gives 10^-0.5 =
  // 0.316228 and 14 dB gives 0.199526, so a higher S/N value means a smaller deviation.
  const float exponent = (-S) / 20.0f;
  return power_of_ten(exponent);
}

// 10^(S / 20).
float level_of(float S) {
  // The reciprocal of deviation_of, apart from rounding: 14 dB gives 5.01187 here and 0.199526
  // there.
  const float exponent = S / 20.0f;
  return power_of_ten(exponent);
}

// Every level entered is one its factor has, or 0, which leaves the factor out.
bool levels_exist(const FactorSet& factors, const std::vector<std::int16_t>& levels) {
  // Entry k belongs to factor k + 1. The upper bound is the factor's own NLEV and not 3, so that
  // level 3 of a two-level factor, which has no average, never reaches predict_sn.
  for (std::size_t k = 0; k < levels.size(); ++k)
    if (levels[k] < 0 || levels[k] > factors.factor[k + 1].NLEV) return false;
  return true;
}

// The two forms differ in more than blanks: the file has a line of stars and the shorter label
// "(NEW SETTINGS)". OPTTEXT comes from the analysis and is the same in each pass, whatever
// candidate was entered.
void write_settings_lines(const PassBasis& basis, const SettingsPass& pass, Printer& console,
                          Printer& trace) {
  const std::string& OPTTEXT = basis.optimum.OPTTEXT;
  console.end_line();
  console.text(" ").end_line();
  console.text(" NOMINAL = (").text(pass.NOMTEXT).text(")").end_line();
  console.text(" ").text(OPTTEXT).end_line();
  console.text(" OPTINEW (NEW SETTINGS) = (").text(pass.NEWTEXT).text(")").end_line();
  console.end_line();

  trace.end_line();
  trace.text(" " + std::string(52, '*')).end_line();
  trace.text(" ").end_line();
  trace.text(" NOMINAL = (").text(pass.NOMTEXT).text(")").end_line();
  trace.text(" ").text(OPTTEXT).end_line();
  trace.text("  (NEW SETTINGS) = (").text(pass.NEWTEXT).text(")").end_line();
  trace.end_line();
}

// One type line in both forms: the file form has a leading blank and one blank before the
// trailing text. The texts hold the data file's name and unit, in that file's encoding `e`.
void write_type_line(Printer& console, Printer& trace, const std::string& head, float value,
                     Pattern pattern, const std::string& tail, Encoding e) {
  console.text(head, e).pattern(value, pattern).text(tail, e).end_line();
  trace.text(" ").text(head, e).pattern(value, pattern).text(" ").text(tail, e).end_line();
}

// Takes a head for each output because the larger-the-better type words its mean line differently
// in the file. The heads end in "=" without a blank, so the value stands one column further left
// than on the type lines.
void write_mean_line(Printer& console, Printer& trace, const std::string& console_head,
                     const std::string& trace_head, float value, Pattern pattern,
                     const std::string& tail, Encoding e) {
  console.text(console_head, e).pattern(value, pattern).text(tail, e).end_line();
  trace.text(" ").text(trace_head, e).pattern(value, pattern).text(" ").text(tail, e).end_line();
}

// The empty line of the console, a line holding one blank in the file.
void write_gap(Printer& console, Printer& trace) {
  console.end_line();
  trace.text(" ").end_line();
}

// Turns the S/N values back into deviations and shows their distances from YIDEAL. With YIDEAL 0,
// 10 dB for the nominal setting and 14 dB for the candidate show 0.32 and 0.20, an improvement of
// 0.12.
void write_smaller_the_better(const PassBasis& basis, const SettingsPass& pass, Printer& console,
                              Printer& trace) {
  const Encoding e = encoding_for(basis.response.utf8);
  const std::string& YNAME = basis.response.YNAME;
  const std::string& YUNIT = basis.response.YUNIT;
  const Observations& obs = basis.obs;
  const float nominal = deviation_of(pass.SNNOM);
  const float candidate = deviation_of(pass.SNOPT);
  const float dN = std::fabs(obs.YIDEAL - nominal);
  const float dO = std::fabs(obs.YIDEAL - candidate);
  // The overall mean S/N value goes through the same conversion, which makes this figure
  // comparable with the two above.
  const float dM = std::fabs(obs.YIDEAL - deviation_of(basis.anova.OVMEAN));
  write_type_line(console, trace, YNAME + " FOR NOMINAL = ", dN, Pattern::k5_2, YUNIT, e);
  write_type_line(console, trace, YNAME + " FOR OPTINEW = ", dO, Pattern::k5_2, YUNIT, e);
  write_gap(console, trace);
  // Deviations from an ideal value inside the observed range do not subtract meaningfully.
  // The improvement keeps its sign: a setting worse than the nominal one shows below 0.
  if (obs.YIDEAL >= obs.YMAX || obs.YIDEAL < obs.YMIN) {
    // Nominal minus candidate, though the label reads the other way round: a smaller distance is
    // the gain, so a positive figure means that the candidate is better.
    write_type_line(console, trace, " IMPROVEMENT = OPTINEW-NOMINAL = ", dN - dO,
                    Pattern::k5_2, YUNIT, e);
  }
  // Written whether or not the improvement was shown; without it two gaps follow each other.
  write_gap(console, trace);
  write_mean_line(console, trace, " MEAN " + YNAME + " =", " MEAN " + YNAME + " =", dM,
                  Pattern::k5_2, YUNIT, e);
}

// The deviation stands for the reciprocal of the response here, so the figures are inverted back:
// 10 dB gives 1 / 0.316228 = 3.16, 14 dB gives 5.01, and the improvement is 1.85. It is shown
// under no condition, unlike that of the smaller-the-better type.
void write_larger_the_better(const PassBasis& basis, const SettingsPass& pass, Printer& console,
                             Printer& trace) {
  const Encoding e = encoding_for(basis.response.utf8);
  const std::string& YNAME = basis.response.YNAME;
  const std::string& YUNIT = basis.response.YUNIT;
  const float YIDEAL = basis.obs.YIDEAL;  // 0 for this type
  const float nominal = deviation_of(pass.SNNOM);
  const float candidate = deviation_of(pass.SNOPT);
  const float lN = 1.0f / std::fabs(YIDEAL - nominal);
  const float lO = 1.0f / std::fabs(YIDEAL - candidate);
  const float lM = 1.0f / std::fabs(YIDEAL - deviation_of(basis.anova.OVMEAN));
  const float improvement = 1.0f / candidate - 1.0f / nominal;
  write_type_line(console, trace, YNAME + " FOR NOMINAL = ", lN, Pattern::k5_2, YUNIT, e);
  write_type_line(console, trace, YNAME + " FOR OPTINEW = ", lO, Pattern::k5_2, YUNIT, e);
  write_gap(console, trace);
  write_type_line(console, trace, " IMPROVEMENT = OPTINEW-NOMINAL = ", improvement,
                  Pattern::k5_2, YUNIT, e);
  write_gap(console, trace);
  write_mean_line(console, trace, " MEAN " + YNAME + " =", " MEAN " + YNAME + " UNIFORMITY =",
                  lM, Pattern::k5_2, YUNIT, e);
}

void write_nominal_the_best(const PassBasis& basis, const SettingsPass& pass, Printer& console,
                            Printer& trace) {
  const Encoding e = encoding_for(basis.response.utf8);
  const std::string& YNAME = basis.response.YNAME;
  const std::string& label = basis.response.ratio_label;
  const float nominal = level_of(pass.SNNOM);
  const float candidate = level_of(pass.SNOPT);
  const float fN = 1.0f / nominal;
  const float fO = 1.0f / candidate;
  const float fM = 1.0f / level_of(basis.anova.OVMEAN);
  // A quotient and not a difference: 5.01187 / 3.16228 = 1.5849. Above 1 the candidate varies less
  // than the nominal setting, below 1 it varies more.
  const float ratio = candidate / nominal;
  write_type_line(console, trace, YNAME + " FRACTIONAL VARIATION FOR NOMINAL = ", fN,
                  Pattern::k3_6, label, e);
  write_type_line(console, trace, YNAME + " FRACTIONAL VARIATION FOR OPTIMUM = ", fO,
                  Pattern::k3_6, label, e);
  write_type_line(console, trace, " IMPROVEMENT IN RATIO = OPTIMUM / NOMINAL = ", ratio,
                  Pattern::k3_4, " TIMES ", e);
  write_gap(console, trace);
  write_mean_line(console, trace, " MEAN FRACTIONAL VARIATION IN " + YNAME + " =",
                  " MEAN FRACTIONAL VARIATION IN " + YNAME + " =", fM, Pattern::k3_6, label, e);
}

}  // namespace

std::optional<std::string> settings_prompt(const BuildConfig& config, const FactorSet& factors,
                                           SettingsPrompt which) {
  const int nf = factors.NF;
  if (!config.reports_nf(nf)) return std::nullopt;
  const char* code = which == SettingsPrompt::kNominal   ? "NOM"
                     : which == SettingsPrompt::kOptimum ? "OPT"
                                                          : "NEW";
  std::string prompt = std::string(" ") + code + factors.factor[1].FLETTER;
  // Each separator brings the question mark of the letter before it. The last letter gets its mark
  // from the terminator, so a terminator has to begin with "?".
  for (int f = 2; f <= nf; ++f) prompt += std::string("?, ") + code + factors.factor[f].FLETTER;
  // The candidate terminators also tell the user which entry of zeros ends the dialogue; the
  // nominal question has no such way out.
  if (which == SettingsPrompt::kNominal)
    prompt += config.nominal_terminator;
  else
    prompt += nf == config.full_nf ? config.candidate_terminator_full
                                   : config.candidate_terminator_reduced;
  return prompt;
}

// Tests the count before the levels, so that the loop can index one level for each factor. Only
// the first misfit is reported: 3 for a two-level factor 1 gives "factor 1 has 2 levels", whatever
// follows it.
std::string levels_misfit(const FactorSet& factors, const std::vector<std::int16_t>& levels) {
  const std::string nf = std::to_string(factors.NF);
  if (levels.size() != static_cast<std::size_t>(factors.NF))
    return "the parameter file has " + nf + " factors: give " + nf + " levels";
  for (int f = 1; f <= factors.NF; ++f) {
    const FactorRecord& factor = factors.factor[f];
    if (levels[static_cast<std::size_t>(f - 1)] > factor.NLEV)
      return "factor " + std::to_string(f) + " has " + std::to_string(factor.NLEV) + " levels";
  }
  return "";
}

std::string settings_text(const FactorSet& factors, const SettingLevels& levels) {
  std::string text;
  // Only the last character of the formatted number is kept, which is the whole level as long as
  // levels have one digit. The blank after the last factor stays and shows before the closing
  // bracket.
  for (int f = 1; f <= factors.NF; ++f)
    text += factors.factor[f].FLETTER + free_form(std::int32_t{levels[f]}).back() + " ";
  return text;
}

float predict_sn(const Anova& anova, const SettingLevels& levels) {
  // The levels index the table of averages directly, so one out of range would read past its slot.
  // A build with NDEBUG drops this check; callers have to keep the range themselves.
  for (int f = 1; f <= kFactorSlots; ++f) assert(levels[f] >= 0 && levels[f] <= 3);
  const float OVMEAN = anova.OVMEAN;
  // Singles are added strictly in slot order, and another grouping can change the last digits.
  // With OVMEAN 10 and averages of 13 and 11 at level 1 of factors 2 and 3, the sum runs 10, 13,
  // 14. It covers the slots above NF as well, which add 0 because their averages equal OVMEAN.
  float sn = (anova.MFCT[1][levels[1]] - OVMEAN) + OVMEAN;
  for (int f = 2; f <= kFactorSlots; ++f) sn = sn + (anova.MFCT[f][levels[f]] - OVMEAN);
  return sn;
}

void write_pass_lines(const PassBasis& basis, const SettingsPass& pass, Printer& console,
                      Printer& trace) {
  write_settings_lines(basis, pass, console, trace);
  switch (basis.sn_type) {
    case SnType::kSmallerTheBetter:
      write_smaller_the_better(basis, pass, console, trace);
      break;
    case SnType::kLargerTheBetter:
      write_larger_the_better(basis, pass, console, trace);
      break;
    case SnType::kNominalTheBest:
      write_nominal_the_best(basis, pass, console, trace);
      break;
    case SnType::kFourth:
      break;  // its S/N form has no response figures to show
  }
}

// Keeps references, so the configuration, the factors and the analysis must outlive the dialogue;
// next_pass reads them anew each time.
SettingsDialogue::SettingsDialogue(const BuildConfig& config, const FactorSet& factors,
                                   const Anova& anova)
    : config_(config), factors_(factors), anova_(anova) {}

// Asks for one setting, unless the build has no prompt for NF: the levels then keep theirs.
// A level the factor does not have is refused like any entry that does not fit, and the entry
// is asked again without the prompt line.
bool SettingsDialogue::ask(SettingsPrompt which, Console& console, SettingLevels& levels,
                           const std::optional<std::string>& answer) {
  const std::optional<std::string> prompt = settings_prompt(config_, factors_, which);
  if (!prompt) return false;
  console.out().text(*prompt).end_line();
  // An answer given ahead serves the first attempt only. If it does not fit, later attempts read
  // the console, so the same refused line cannot come round again.
  for (bool first = true;; first = false) {
    std::vector<std::int16_t> entered =
        enter_integers(console, factors_.NF, first ? answer : std::nullopt);
    if (levels_exist(factors_, entered)) {
      // Copied only once the whole entry has passed, so a refused entry changes nothing. Slots
      // above NF are not touched.
      for (int f = 1; f <= factors_.NF; ++f) levels[f] = entered[f - 1];
      return true;
    }
    show_redo_from_start(console);
  }
}

// The heading is written even when the build has no prompt for NF; nominal_entered_ then stays
// false and nominal() gives nullopt.
void SettingsDialogue::ask_nominal(Console& console, const std::optional<std::string>& answer) {
  console.out().text(" GIVE  NOMINAL  SETTINGS").end_line();
  nominal_entered_ = ask(SettingsPrompt::kNominal, console, nominal_, answer);
}

bool SettingsDialogue::asks() const { return config_.reports_nf(factors_.NF); }

std::optional<SettingLevels> SettingsDialogue::nominal() const {
  if (!nominal_entered_) return std::nullopt;
  return nominal_;
}

std::optional<SettingsPass> SettingsDialogue::next_pass(Console& console,
                                                        const std::optional<std::string>& answer) {
  SettingsPass pass;
  pass.kind = passes_ == 0 ? SettingsPass::Kind::kOptimum : SettingsPass::Kind::kNew;
  if (passes_ == 0) {
    console.out().text(" GIVE THE OPTIMUM SETTINGS").end_line();
    ask(SettingsPrompt::kOptimum, console, pass.OPTINEW, answer);
  } else {
    console.out().text(std::string(53, '-')).end_line();
    console.out().end_line();
    console.out().text(" GIVE THE NEW SETTINGS").end_line();
    ask(SettingsPrompt::kNew, console, pass.OPTINEW, answer);
  }
  // Counted before the end is tested: the entry that ends the comparison is a pass too, and a
  // further call would ask for new settings.
  ++passes_;
  // The first two factors decide alone: 0,0,1,2 ends the comparison, 0,1,1,1 is an ordinary
  // candidate without factor 1. A build that asks nothing leaves both at 0 and ends here as well.
  if (pass.OPTINEW[1] == 0 && pass.OPTINEW[2] == 0) return std::nullopt;

  pass.NOMINAL = nominal_;
  if (config_.reports_nf(factors_.NF)) {
    pass.NOMTEXT = settings_text(factors_, pass.NOMINAL);
    pass.NEWTEXT = settings_text(factors_, pass.OPTINEW);
  }
  // Predicted again in each pass from the same levels, so the nominal value does not change
  // between candidates.
  pass.SNNOM = predict_sn(anova_, pass.NOMINAL);
  pass.SNOPT = predict_sn(anova_, pass.OPTINEW);
  return pass;
}

}  // namespace robust
