// The sections of the HTML page (html_page.h), each a function of the run's records that
// returns one <section>: a heading, its tables or plots, and a note saying how to read it.
//
// The texts of the input files are taken once into PageBasis as UTF-8 without their padding
// blanks, and escaped where they are written.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/build_config.h"
#include "core/run_state.h"
#include "results/run_statistics.h"

namespace robust {

struct PageBasis {
  const BuildConfig& config;
  const RunState& st;
  const RunStatistics& stats;
  bool complete;  // the analysis went past the additivity verdict
  std::array<std::string, kFactorSlots + 1> key;     // results_json.h's factor keys
  std::array<std::string, kFactorSlots + 1> letter;  // FLETTER
  std::array<std::string, kFactorSlots + 1> name;    // FDESC
  std::array<std::array<std::string, 4>, kFactorSlots + 1> level_text;  // LTEXT, 1..3
  std::string response;  // YNAME
  std::string unit;      // YUNIT

  int nf() const { return st.factors.NF; }
  int levels(int f) const { return st.factors.factor[f].NLEV; }
  // The optimum level of factor f, 0 before it is chosen (the early end).
  int optimum(int f) const { return complete ? st.optimum.OPTLEVEL[f] : 0; }
  bool interaction() const { return nf() >= 2 && levels(1) == 2; }
  // The effects on the mean were tested: two or more observations per experiment, not all
  // equal within every experiment.
  bool mean_tested() const {
    return stats.observation_anova && stats.observation_anova->tested();
  }
  // "A1 B3 C1 ...": the levels by letter, "–" for a factor left out.
  std::string levels_text(const SettingLevels& levels) const;
  // Factor f as a row header: its letter in bold and its name, escaped.
  std::string factor_html(int f) const;
  // "B, C, E": the letters of `slots`.
  std::string letters(const std::vector<int>& slots) const;
  // "A × B", the interaction of factors 1 and 2.
  std::string interaction_name() const;
};

PageBasis page_basis(const BuildConfig& config, const RunState& st, const RunStatistics& stats,
                     bool complete);

// <section id="ID"><h2>HEADING</h2>BODY<p class="note">NOTE</p></section>; the heading and
// the note are plain text, the body markup.
std::string page_section(std::string_view id, std::string_view heading, const std::string& body,
                         std::string_view note);

// In the page's order.
std::string run_section(const PageBasis& b);       // program, date, S/N type, response
std::string factors_section(const PageBasis& b);   // the factors and their levels
std::string plan_section(const PageBasis& b);      // the plan with the observations
std::string summary_section(const PageBasis& b);   // the effects found and the factors' roles
std::string response_section(const PageBasis& b);  // the response tables
std::string plots_section(const PageBasis& b);     // the main-effects and interaction plots
std::string anova_section(const PageBasis& b);     // the reports' ANOVA and the pooled one
std::string verdict_section(const PageBasis& b);   // the additivity verdict in words
std::string prediction_section(const PageBasis& b);  // the optimum and the settings
std::string confirmation_section(const PageBasis& b);  // --confirm: the confirmation run

// The additivity verdict as the page says it: "excellent additivity" ...
std::string verdict_words(Verdict verdict);

}  // namespace robust
