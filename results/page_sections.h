// The sections of the HTML page (html_page.h), each a function of the run's records that
// appends one <section> to the page: a heading, its tables or plots, and a note saying how to
// read it.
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

// Appends <section id="ID"><h2>HEADING</h2>BODY<p class="note">NOTE</p></section>; the
// heading and the note are plain text, the body markup.
void put_section(std::string& out, std::string_view id, std::string_view heading,
                 std::string_view body, std::string_view note);

// In the page's order; each appends its section (or nothing) to `out`.
void run_section(const PageBasis& b, std::string& out);       // program, date, S/N type, response
void factors_section(const PageBasis& b, std::string& out);   // the factors and their levels
void plan_section(const PageBasis& b, std::string& out);      // the plan with the observations
void summary_section(const PageBasis& b, std::string& out);   // the effects found, the roles
void response_section(const PageBasis& b, std::string& out);  // the response tables
void plots_section(const PageBasis& b, std::string& out);     // main-effects, interaction plots
void anova_section(const PageBasis& b, std::string& out);     // the reports' ANOVA, the pooled
void verdict_section(const PageBasis& b, std::string& out);   // the additivity verdict
void prediction_section(const PageBasis& b, std::string& out);    // the optimum, the settings
void confirmation_section(const PageBasis& b, std::string& out);  // the run of --confirm

// The additivity verdict as the page says it: "excellent additivity" ...
std::string verdict_words(Verdict verdict);

}  // namespace robust
