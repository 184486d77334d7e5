// The page's summary of what the analysis found: which factors to set for robustness, which
// to adjust the mean with, which to set by cost or convenience, and how the effects were
// judged.
#include <vector>

#include "results/html_escape.h"
#include "results/html_table.h"
#include "results/page_number.h"
#include "results/page_sections.h"

namespace robust {
namespace {

// Slots count from 1 and come out in ascending order, so the letters in the summary follow the
// order of the factors. A role that no factor has gives an empty list, which roles_text tests to
// choose or leave out a sentence.
std::vector<int> factors_in(const PageBasis& b, Role role) {
  std::vector<int> slots;
  for (int f = 1; f <= b.nf(); ++f)
    if (b.stats.roles[f] == role) slots.push_back(f);
  return slots;
}

// "its" or "their", "moves" or "move" ...
const char* one_or_many(const std::vector<int>& slots, const char* one, const char* many) {
  // The singular goes with a list of exactly one slot. An empty list would take the plural, so
  // roles_text asks for a wording only after it has found the list not empty.
  return slots.size() == 1 ? one : many;
}

// Builds up to three sentences, one for each role, as plain text that summary_section escapes.
// With factor A for robustness, B and C for adjustment and no others, the first sentence says "its
// levels move", the second "they move", and the third is left out.
std::string roles_text(const PageBasis& b) {
  const std::vector<int> robustness = factors_in(b, Role::kRobustness);
  const std::vector<int> adjustment = factors_in(b, Role::kAdjustment);
  const std::vector<int> none = factors_in(b, Role::kNone);
  std::string text;
  // No robustness factor is a result in itself and gets its own sentence. The adjustment factors
  // and those without effect still follow it, since a factor can move the mean without moving the
  // S/N ratio.
  if (robustness.empty()) {
    text = "No factor's effect on the S/N ratio was found, so no factor is set for robustness.";
  } else {
    // The clause on the optimum is added only for a complete analysis; otherwise the sentence ends
    // after the S/N ratio.
    text = "Set " + b.letters(robustness) + " for robustness: " +
           one_or_many(robustness, "its levels move", "their levels move") +
           " the S/N ratio" +
           (b.complete ? ", and the optimum takes the level with the highest S/N ratio." : ".");
  }
  if (!adjustment.empty())
    text += " Adjust the mean with " + b.letters(adjustment) + ": " +
            one_or_many(adjustment, "it moves", "they move") + " the mean, not the S/N ratio.";
  if (!none.empty())
    text += " " + b.letters(none) + " showed no effect: set " +
            one_or_many(none, "it", "them") + " by cost or convenience.";
  return text;
}

// The pair of levels of factors 1 and 2 whose S/N cell is the highest.
struct CellLevels {
  // Levels count from 1, so the starting pair is a real cell and the search needs no special first
  // step.
  int a = 1;
  int b = 1;
};

// The comparison is strict, so of equal cells the first one met wins, level 1 of factor 1 before
// level 2. With 20, 22, 22 in the first row and 19, 22, 21 in the second, the best moves from 1 1
// to 1 2 and stays there.
CellLevels best_cell_levels(const InteractionCells& cells) {
  CellLevels best;
  for (int a = 1; a <= 2; ++a)
    for (int l = 1; l <= 3; ++l)
      if (cells[a][l] > cells[best.a][best.b]) best = {a, l};
  return best;
}

// Levels 2 and 3 of factors lettered A and B give "A2 B3". The slots 1 and 2 are fixed, because
// the interaction is that of the first two factors.
std::string pair_text(const PageBasis& b, int level_a, int level_b) {
  return b.letter[1] + std::to_string(level_a) + " " + b.letter[2] + std::to_string(level_b);
}

// "A1 B3 (24.08 dB)", and where the optimum levels, each factor's own best level, set another
// pair, that they do: with the interaction the pair is the better choice.
std::string best_cell(const PageBasis& b) {
  // The cells are read without a test, so a caller must know that they exist; interaction_text
  // returns before this call when they do not.
  const InteractionCells& cells = *b.stats.sn_cells;
  const CellLevels best = best_cell_levels(cells);
  std::string text =
      pair_text(b, best.a, best.b) + " (" + fixed_text(cells[best.a][best.b], 2) + " dB)";
  const auto& optimum = b.st.optimum.OPTLEVEL;
  // An optimum level below 1 names no level, so no comparison is printed for it. Otherwise one
  // differing level is enough: with A1 B3 as the best cell and A2 B3 as the optimum, the text
  // warns that A2 B3 was put together factor by factor and advises A1 B3.
  if (optimum[1] >= 1 && optimum[2] >= 1 && (optimum[1] != best.a || optimum[2] != best.b))
    text += ". The optimum levels below take each factor's best level on its own, " +
            pair_text(b, optimum[1], optimum[2]) + "; set " + pair_text(b, best.a, best.b) +
            " instead and compare it as a new setting";
  return text;
}

// An empty result means that there is nothing to say about an interaction, because its test row or
// its cells are absent, and the paragraph is then left out. That differs from an interaction
// tested and not found, which gets a sentence.
std::string interaction_text(const PageBasis& b) {
  const std::optional<EffectRow>& sn = b.stats.sn_effects.interaction;
  if (!sn || !b.stats.sn_cells) return "";
  // A null pointer stands for "not tested on the mean". The test of mean_tested() has to come
  // first, since observation_anova is dereferenced right after it.
  const EffectRow* mean = b.mean_tested() && b.stats.observation_anova->interaction
                             ? &*b.stats.observation_anova->interaction
                             : nullptr;
  const std::string pair = b.letter[1] + " and " + b.letter[2];
  std::string text;
  // The S/N ratio and the mean are judged apart, so either sentence can stand alone or both can
  // follow each other. Only the S/N sentence names a best pair.
  if (sn->significant)
    text = pair + " interact on the S/N ratio: set them together; their best pair of levels is " +
           best_cell(b) + ".";
  if (mean != nullptr && mean->significant)
    text += (text.empty() ? "" : " ") + pair + " interact on the mean: adjust them together.";
  // Still empty here means that neither test was significant. The mean is mentioned only if it was
  // tested, so that an untested effect is not reported as absent.
  if (text.empty())
    text = "No interaction of " + pair + " (L18 columns 1 and 2) was found" +
           (mean != nullptr ? " on the S/N ratio or on the mean." : " on the S/N ratio.");
  return text;
}

// decimals_for takes a set of values, so the single variance is wrapped in an array of one.
std::string variance_text(double variance) {
  const double shown[] = {variance};
  return fixed_text(variance, decimals_for(shown, 4));
}

// The first part tells how the S/N effects were judged, the second how those on the mean were; the
// two are chosen independently of each other.
std::string method_text(const PageBasis& b) {
  const EffectTest& sn = b.stats.sn_effects;
  std::string text;
  if (sn.method == EffectMethod::kReplicate) {
    // sn.error is read in this branch alone, as the randomization test has no error term to show.
    // The bytes C2 B2 are the superscript two in UTF-8, for dB squared.
    text = "The effects on the S/N ratio were tested against its replicate error: how far an "
           "experiment's S/N ratio moves between its own observations (" +
           std::string(b.st.sn_type == SnType::kNominalTheBest ? "the normal-theory variance"
                                                                 : "the jackknife") +
           "), averaged over the 18 experiments: " + variance_text(sn.error->variance) +
           " dB\xC2\xB2 on " + fixed_text(sn.error->dof, 0) + " degrees of freedom.";
  } else {
    // Two different situations lead to the randomization test: a single observation per
    // experiment, or several that yield no usable error. The reader is told which one applies.
    text = b.st.response.NOBS == 1
               ? "With one observation per experiment there is no replicate error, so the "
                 "effects on the S/N ratio were judged by the randomization test."
               : "The observations leave no replicate error of the S/N ratios (each experiment's "
                 "observations are equal, or one cannot be left out), so the effects on the S/N "
                 "ratio were judged by the randomization test.";
    text += " That test is weak: it judges each factor against the S/N ratios shuffled at "
            "random, so the other factors' real effects count as noise, and when several act "
            "at once it may find none of them. Two or more observations per experiment give a "
            "sharper test.";
  }
  // The order of the tests matters: an analysis of the observations may exist without the mean
  // having been tested, which is the second case, and the last case is left for runs with no such
  // analysis.
  if (b.mean_tested())
    text += " The effects on the mean were tested against the variation within the experiments.";
  else if (b.stats.observation_anova)
    text += " Every experiment's observations are equal, so there is no variation within the "
            "experiments to test the effects on the mean against: they are not tested.";
  else
    text += " With one observation per experiment the effects on the mean are not tested.";
  return text;
}

// kNone leaves the switch and shares the return below it, so every path returns a text.
const char* role_words(Role role) {
  switch (role) {
    case Role::kRobustness: return "robustness";
    case Role::kAdjustment: return "adjustment";
    case Role::kNone: break;
  }
  return "no effect found";
}

// Takes a pointer so that a factor without a row and a row without a Holm p-value end in the same
// "none" cell. The class "found" marks the significant ones.
TableCell holm_cell(const EffectRow* row) {
  if (row == nullptr || !row->p_holm) return none_cell();
  return {p_text(*row->p_holm), row->significant ? "num found" : "num"};
}

// One row per factor, those without an effect included. When the observations were not analysed
// the mean's row pointer is null, and holm_cell fills that column with its "none" cell.
std::string roles_table(const PageBasis& b) {
  HtmlTable table("roles", "data", "The factors' roles");
  table.head({"Factor", "Role", "S/N ratio: p (Holm)", "Mean: p (Holm)"});
  for (int f = 1; f <= b.nf(); ++f) {
    const Role role = b.stats.roles[f];
    const EffectRow* mean =
        b.stats.observation_anova ? b.stats.observation_anova->factor(f) : nullptr;
    table.row(b.factor_html(f),
              {text_cell(role_words(role), std::string("role ") + role_name(role)),
               holm_cell(b.stats.sn_effects.factor(f)), holm_cell(mean)},
              role == Role::kNone ? "" : "significant");
  }
  return table.html();
}

}  // namespace

// The text builders return plain text, which is escaped here once as a whole; escaping inside them
// as well would show entities to the reader. roles_table already returns markup and must go in
// unescaped.
void summary_section(const PageBasis& b, std::string& out) {
  std::string body = "<p class=\"summary\" id=\"roles-summary\">" + html_escaped(roles_text(b)) +
                     "</p>\n";
  const std::string interaction = interaction_text(b);
  if (!interaction.empty())
    body += "<p class=\"summary\" id=\"interaction-summary\">" + html_escaped(interaction) +
            "</p>\n";
  body += "<p id=\"method\">" + html_escaped(method_text(b)) + "</p>\n" + roles_table(b);
  // The note names the interaction only when the design has one, because it then counts among the
  // effects that the Holm adjustment runs over.
  put_section(out, 
      "summary", "What the analysis found", body,
      std::string("An effect counts as found when its p-value, Holm-adjusted over the factors") +
          (b.interaction() ? " and the interaction" : "") +
          " of the same test, is below 0.05. The two steps of a robust design: set the "
          "robustness factors at their best S/N levels, then bring the mean onto its target "
          "with the adjustment factors, which leave the S/N ratio as it is; the others may be "
          "set by cost or convenience. The pooled analysis further down, the reports' own "
          "practice, has no part in this summary.");
}

}  // namespace robust
