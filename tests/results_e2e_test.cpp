// The results file end to end. BASE.json of the KADO8 example is read back by an independent
// JSON parser (python3's json module, strict: valid UTF-8, no NaN, no key twice) and every
// member is checked against the figures of the report files, or against what is worked out
// by hand from them and from the example's data file where the reports do not show it. Then:
// a run that ends at the additivity verdict, texts that are not UTF-8, the closing list, and
// the ends at which no results file is written or its writing fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/python_readback.h"
#include "tests/pty_harness.h"

namespace robust::e2e {
namespace {

// ---------------------------------------------------------------------------------------
// Figures of the report files.

std::string trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// One unit of the last digit a report shows: 0.01 for "14.51", 1 for "20".
double unit_of(const std::string& shown) {
  const std::size_t point = shown.find('.');
  if (point == std::string::npos) return 1;
  return std::pow(10.0, -static_cast<double>(shown.size() - point - 1));
}

// A figure as a report shows it, and how far it may lie from the exact value.
struct Shown {
  double value;
  double tolerance;
};

// The six- and eight-character forms show a few digits: one unit of the last.
Shown six(const std::string& field) {
  const std::string t = trim(field);
  return {std::stod(t), unit_of(t)};
}

// The free number form shows seven significant digits of the single.
Shown free_form(const std::string& field) {
  const double v = std::stod(trim(field));
  return {v, 1e-6 * std::fabs(v) + 1e-12};
}

#define EXPECT_SHOWN(actual, shown)                                              \
  do {                                                                           \
    const Shown s_ = (shown);                                                    \
    EXPECT_NEAR((actual), s_.value, s_.tolerance) << #actual " against " #shown; \
  } while (0)

std::vector<std::string> report(const RunResult& r, const std::string& name) {
  const auto it = r.files.find(name);
  if (it == r.files.end()) {
    ADD_FAILURE() << name << " was not written";
    return {};
  }
  return crlf_lines(it->second);
}

// The groups of every line that matches `re` (element 0 the whole line), as copies.
using Groups = std::vector<std::string>;
std::vector<Groups> matches(const std::vector<std::string>& lines, const std::regex& re) {
  std::vector<Groups> found;
  for (const std::string& line : lines) {
    std::smatch m;
    if (!std::regex_match(line, m, re)) continue;
    found.emplace_back(m.begin(), m.end());
  }
  return found;
}

// What the reports and the data file of the KADO8 run give, read from their texts.
struct Kado8Reports {
  // Table 4.1: per factor 1..8 the letter, description and level texts.
  std::string letter[9];
  std::string name[9];
  std::vector<std::string> level_text[9];
  int column[9] = {};                    // Table 4.2's assignment
  int level[19][9] = {};                 // Table 4.5: the level of each column per experiment
  Shown mean[19], sn_summary[19];        // Table 4.5's Mean and S/N columns
  std::vector<std::string> observation[19];  // the data file's items as they stand
  Shown snval[19];                       // the trace's SNVAL
  Shown mfct[9][4];                      // the trace's MFCT
  Shown ovmean;                          // the trace's OVERALL AVERAGE
  // Table 4.6
  Shown average[9][4];
  int dof[9] = {};
  Shown factsq[9], meansq[9];
  int effpct[9] = {}, fratio[9] = {};
  Shown errsq, totsumsq, totfactsq, meanerrsq;
  int doferr = 0;
  std::vector<std::string> poolable;  // file 8
  std::map<std::string, int> optimum;  // Table 4.9's optimum-levels line
  std::string verdict_percent;         // the console's verdict line
  // The trace's passes: the nominal and candidate texts, the two response lines.
  std::vector<std::string> nominal_text, candidate_text;
  std::vector<Shown> nominal_warpage, candidate_warpage;
};

Kado8Reports read_kado8(const RunResult& r) {
  Kado8Reports k;
  const std::vector<std::string> t1 = report(r, "KADO81.OUT");
  int f = 0;
  for (const std::string& line : t1) {
    if (line.size() < 56 || line.substr(0, 6) != "    | " || line[7] != '.') continue;
    ++f;
    k.letter[f] = line.substr(6, 1);
    k.name[f] = trim(line.substr(11, 10));
    for (int at : {27, 38, 49})
      if (!trim(line.substr(at, 6)).empty()) k.level_text[f].push_back(trim(line.substr(at, 6)));
  }
  EXPECT_EQ(f, 8) << "Table 4.1";

  const std::vector<std::string> t2 = report(r, "KADO82.OUT");
  for (std::size_t n = 1; n < t2.size(); ++n) {
    if (!t2[n].starts_with("    |  No.")) continue;
    const std::string& numbers = t2[n - 1];
    for (std::size_t at = 10; at < t2[n].size(); ++at) {
      if (t2[n][at] == ' ' || t2[n][at] == '|') continue;
      for (int g = 1; g <= 8; ++g)
        if (k.letter[g] == t2[n].substr(at, 1)) k.column[g] = numbers[at] - '0';
    }
  }

  const std::regex row5(R"(    \|  (\d+) +((?:\d   ){7}\d) +(\S+) +(\S+) \|)");
  for (const Groups& m : matches(report(r, "KADO85.OUT"), row5)) {
    const int i = std::stoi(m[1]);
    const std::string levels = m[2];
    for (int c = 1; c <= 8; ++c) k.level[i][c] = levels[4 * (c - 1)] - '0';
    k.mean[i] = six(m[3]);
    k.sn_summary[i] = six(m[4]);
  }

  const std::vector<std::string> trace = report(r, "KADO87.OUT");
  for (const Groups& m : matches(trace, std::regex(R"( SNVAL\( (\d+) \)= (\S+) )")))
    k.snval[std::stoi(m[1])] = free_form(m[2]);
  for (const Groups& m :
       matches(trace, std::regex(R"(MFCT\( (\d) , (\d) \)= (\S+) )")))
    k.mfct[std::stoi(m[1])][std::stoi(m[2])] = free_form(m[3]);
  for (const Groups& m : matches(trace, std::regex(R"( OVERALL AVERAGE =  (\S+) )")))
    k.ovmean = free_form(m[1]);
  for (const Groups& m : matches(trace, std::regex(R"( NOMINAL = \((.*)\))")))
    k.nominal_text.push_back(m[1]);
  for (const Groups& m : matches(trace, std::regex(R"(  \(NEW SETTINGS\) = \((.*)\))")))
    k.candidate_text.push_back(m[1]);
  for (const Groups& m : matches(trace, std::regex(R"( +WARPAGE +FOR NOMINAL = +(\S+) .*)")))
    k.nominal_warpage.push_back(six(m[1]));
  for (const Groups& m : matches(trace, std::regex(R"( +WARPAGE +FOR OPTINEW = +(\S+) .*)")))
    k.candidate_warpage.push_back(six(m[1]));

  const std::vector<std::string> t6 = report(r, "KADO86.OUT");
  f = 0;
  for (const std::string& line : t6) {
    if (line.size() != 78 || line.substr(0, 3) != "|  " || line[4] != '.') continue;
    ++f;
    for (int l = 1; l <= 3; ++l) {
      const std::string field = trim(line.substr(19 + 8 * (l - 1), 8));
      if (!field.empty()) k.average[f][l] = six(field);
    }
    k.dof[f] = std::stoi(line.substr(45, 6));
    k.factsq[f] = six(line.substr(51, 8));
    k.meansq[f] = six(line.substr(59, 8));
    k.effpct[f] = std::stoi(line.substr(67, 4));
    k.fratio[f] = std::stoi(line.substr(71, 6));
  }
  EXPECT_EQ(f, 8) << "Table 4.6";
  for (const Groups& m : matches(
           t6, std::regex(R"( ERRSQ = (\S+)  TOTSUMSQ = (\S+)  TOTFACTSQ = (\S+) )"))) {
    k.errsq = free_form(m[1]);
    k.totsumsq = free_form(m[2]);
    k.totfactsq = free_form(m[3]);
  }
  for (const Groups& m : matches(
           t6, std::regex(R"( DEG-FREE FOR ERROR = (\d+) .*MEAN \(UNPOOLED\) SQ ERR = (\S+) *)"))) {
    k.doferr = std::stoi(m[1]);
    k.meanerrsq = six(m[2]);
  }

  const std::regex poolable(R"( THE  FACTOR (.)-.* CAN BE POOLED AS ERROR)");
  for (const Groups& m : matches(report(r, "KADO88.OUT"), poolable)) k.poolable.push_back(m[1]);

  for (const Groups& m :
       matches(report(r, "KADO89.OUT"), std::regex(R"(     OPTIMUM  LEVELS  --->   (.*))"))) {
    const std::string entries = m[1];
    const std::regex entry(R"(([A-Z]) (\d))");
    for (auto it = std::sregex_iterator(entries.begin(), entries.end(), entry);
         it != std::sregex_iterator(); ++it)
      k.optimum[(*it)[1]] = std::stoi((*it)[2]);
  }

  std::smatch m;
  const std::regex verdict(R"(ANOVA ERROR IS very low +([-.0-9]+) *% INDICATING excellent)");
  if (std::regex_search(r.transcript, m, verdict)) k.verdict_percent = m[1];

  // The data file: after the name, the unit, the count and the ideal value, 18 lines of four.
  const std::vector<std::string> dat = lines(read_file(source_dir() + "/examples/KADO8.DAT"));
  for (int i = 1; i <= 18; ++i) {
    std::string line = dat[3 + i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      k.observation[i].push_back(trim(line.substr(start, comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return k;
}

// ---------------------------------------------------------------------------------------
// The KADO8 example with --json.

// No chart, the default files, smaller-the-better; the settings comparison: nominal, the
// optimum pass with the optimum levels, a new setting, one that leaves factor B out, zeros.
RunResult kado8_run() {
  return run({.program = robust8(),
              .args = {"--json"},
              .input = script({"0", "", "", "", "", "1,2,2,2,2,2,2,2", "1,3,1,2,3,3,3,3",
                               "2,3,1,2,3,1,2,3", "1,0,1,2,3,3,3,3", "0,0,0,0,0,0,0,0"}),
              .example_files = {"KADO8.PAR", "KADO8.DAT"}});
}

class Kado8Results : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new RunResult(kado8_run());
    if (have_python() && run_->files.contains("KADO8.json")) {
      const std::optional<Flat> flat = read_back(*run_, "KADO8.json");
      if (flat) doc_ = new Flat(*flat);
    }
    reports_ = new Kado8Reports(read_kado8(*run_));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete doc_;
    delete reports_;
  }
  void SetUp() override {
    if (!have_python()) GTEST_SKIP() << "python3 is missing: BASE.json is not read back";
    ASSERT_EQ(run_->exit_status, 0) << run_->transcript;
    ASSERT_NE(doc_, nullptr) << "KADO8.json missing or unreadable";
  }
  const Flat& doc() const { return *doc_; }
  const Kado8Reports& k() const { return *reports_; }
  static std::string at(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
  }

  static RunResult* run_;
  static Flat* doc_;
  static Kado8Reports* reports_;
};

RunResult* Kado8Results::run_ = nullptr;
Flat* Kado8Results::doc_ = nullptr;
Kado8Reports* Kado8Results::reports_ = nullptr;

TEST_F(Kado8Results, TheRunAndItsInputs) {
  EXPECT_EQ(doc().integer("schema"), 3);
  EXPECT_EQ(doc().text("program"), "robust8");
  EXPECT_TRUE(std::regex_match(doc().text("version"), std::regex(R"(\d+\.\d+(\.\d+)?)")));
  EXPECT_EQ(doc().text("module"), "QZ18X78");
  // the report title line's date and time
  const std::string title_line = report(*run_, "KADO81.OUT")[0];
  EXPECT_EQ(title_line, " TAGUCHI METHOD.   L18 EXPT....VORN  " + doc().text("date") + "  " +
                            doc().text("time"));
  EXPECT_EQ(doc().text("title"), "INJECTION MOULDING OF A PUMP HOUSING - WARPAGE OF THE FLANGE");
  EXPECT_EQ(doc().text("base_name"), "KADO8");
  EXPECT_EQ(doc().integer("sn_type"), 1);
  EXPECT_EQ(doc().text("sn_type_name"), "smaller-the-better");
  EXPECT_EQ(doc().text("response.name"), "WARPAGE");
  EXPECT_EQ(doc().text("response.unit"), "MM");
  EXPECT_EQ(doc().integer("response.observations_per_experiment"), 4);
  EXPECT_EQ(doc().num("response.ideal_value"), 0);
  EXPECT_EQ(doc().num("response.working_ideal"), 0);

  ASSERT_EQ(doc().size("factors"), 8u);
  for (int f = 1; f <= 8; ++f) {
    const std::string p = at("factors", f - 1);
    SCOPED_TRACE(p);
    EXPECT_EQ(doc().integer(p + ".slot"), f);
    EXPECT_EQ(doc().text(p + ".letter"), k().letter[f]);
    EXPECT_EQ(doc().text(p + ".key"), k().letter[f]);
    EXPECT_EQ(doc().text(p + ".name"), k().name[f]);
    ASSERT_EQ(doc().size(p + ".levels"), k().level_text[f].size());
    for (std::size_t l = 0; l < k().level_text[f].size(); ++l)
      EXPECT_EQ(doc().text(at(p + ".levels", l)), k().level_text[f][l]);
    EXPECT_EQ(doc().integer(p + ".column"), k().column[f]);
    EXPECT_EQ(doc().integer(p + ".dof"), k().dof[f]);
  }
}

// Observations as the data file has them (the shortest decimal of each single is the item
// itself: 0.248, 0.16), the mean of the four, Table 4.5's mean and S/N, the trace's SNVAL.
TEST_F(Kado8Results, TheExperiments) {
  ASSERT_EQ(doc().size("experiments"), 18u);
  for (int i = 1; i <= 18; ++i) {
    const std::string p = at("experiments", i - 1);
    SCOPED_TRACE(p);
    EXPECT_EQ(doc().integer(p + ".number"), i);
    for (int f = 1; f <= 8; ++f)
      EXPECT_EQ(doc().integer(at(p + ".levels", f - 1)), k().level[i][k().column[f]]);
    ASSERT_EQ(doc().size(p + ".observations"), 4u);
    double sum = 0;
    for (int n = 0; n < 4; ++n) {
      const double item = std::stod(k().observation[i][n]);
      EXPECT_EQ(doc().num(at(p + ".observations", n)), item) << k().observation[i][n];
      sum += item;
    }
    EXPECT_NEAR(doc().num(p + ".mean"), sum / 4, 1e-7);
    EXPECT_SHOWN(doc().num(p + ".distance_mean"), k().mean[i]);
    EXPECT_SHOWN(doc().num(p + ".sn"), k().sn_summary[i]);
    EXPECT_SHOWN(doc().num(p + ".sn"), k().snval[i]);
  }
  EXPECT_SHOWN(doc().num("overall_mean_sn"), k().ovmean);
  // the float forms of the file itself
  const std::string& text = run_->files.at("KADO8.json");
  EXPECT_NE(text.find("\"observations\": [0.192, 0.248, 0.209, 0.207]"), std::string::npos);
  EXPECT_NE(text.find("\"observations\": [0.152, 0.169, 0.153, 0.16]"), std::string::npos);
  EXPECT_EQ(text.find("0.24799999"), std::string::npos);
}

// Delta and rank as defined: largest minus smallest average, rank 1 for the largest delta,
// ties by the lower slot.
void expect_table(const Flat& doc, const std::string& table,
                  const std::vector<std::vector<double>>& averages, double tolerance) {
  std::vector<double> delta;
  for (std::size_t f = 0; f < averages.size(); ++f) {
    const std::string p = table + "[" + std::to_string(f) + "]";
    SCOPED_TRACE(p);
    ASSERT_EQ(doc.size(p + ".averages"), averages[f].size());
    for (std::size_t l = 0; l < averages[f].size(); ++l)
      EXPECT_NEAR(doc.num(p + ".averages[" + std::to_string(l) + "]"), averages[f][l], tolerance);
    const auto [low, high] = std::minmax_element(averages[f].begin(), averages[f].end());
    delta.push_back(*high - *low);
    EXPECT_NEAR(doc.num(p + ".delta"), delta.back(), 2 * tolerance);
  }
  for (std::size_t f = 0; f < delta.size(); ++f) {
    long rank = 1;
    for (std::size_t g = 0; g < delta.size(); ++g)
      if (delta[g] > delta[f] || (delta[g] == delta[f] && g < f)) ++rank;
    EXPECT_EQ(doc.integer(table + "[" + std::to_string(f) + "].rank"), rank) << f;
  }
}

// The S/N table against the trace's level averages; the mean table worked out from the data
// file's observations and Table 4.5's levels; the interaction cells from the trace's SNVAL.
TEST_F(Kado8Results, TheResponseTablesAndTheInteraction) {
  std::vector<std::vector<double>> sn(8), mean(8);
  double ybar[19];
  for (int i = 1; i <= 18; ++i) {
    ybar[i] = 0;
    for (const std::string& item : k().observation[i]) ybar[i] += std::stod(item) / 4;
  }
  for (int f = 1; f <= 8; ++f) {
    EXPECT_EQ(doc().text(at("response_table_sn", f - 1) + ".letter"), k().letter[f]);
    EXPECT_EQ(doc().text(at("response_table_mean", f - 1) + ".letter"), k().letter[f]);
    for (int l = 1; l <= static_cast<int>(k().level_text[f].size()); ++l) {
      sn[f - 1].push_back(k().mfct[f][l].value);
      EXPECT_SHOWN(k().mfct[f][l].value, k().average[f][l]);  // the trace agrees with Table 4.6
      double sum = 0;
      int count = 0;
      for (int i = 1; i <= 18; ++i) {
        if (k().level[i][k().column[f]] != l) continue;
        sum += ybar[i];
        ++count;
      }
      mean[f - 1].push_back(sum / count);
    }
  }
  expect_table(doc(), "response_table_sn", sn, 2e-5);
  expect_table(doc(), "response_table_mean", mean, 1e-6);

  EXPECT_EQ(doc().text("interaction.letters[0]"), "A");
  EXPECT_EQ(doc().text("interaction.letters[1]"), "B");
  for (int a = 1; a <= 2; ++a) {
    for (int b = 1; b <= 3; ++b) {
      const int first = 9 * (a - 1) + 3 * (b - 1) + 1;  // experiments first..first+2
      const double cell =
          (k().snval[first].value + k().snval[first + 1].value + k().snval[first + 2].value) / 3;
      EXPECT_NEAR(doc().num("interaction.cells[" + std::to_string(a - 1) + "][" +
                            std::to_string(b - 1) + "]"),
                  cell, 1e-4);
    }
  }
}

TEST_F(Kado8Results, TheAnalysisOfVariance) {
  for (int f = 1; f <= 8; ++f) {
    const std::string p = at("anova.factors", f - 1);
    SCOPED_TRACE(p);
    EXPECT_EQ(doc().text(p + ".letter"), k().letter[f]);
    EXPECT_SHOWN(doc().num(p + ".ss"), k().factsq[f]);
    EXPECT_EQ(doc().integer(p + ".dof"), k().dof[f]);
    EXPECT_SHOWN(doc().num(p + ".ms"), k().meansq[f]);
    EXPECT_EQ(doc().integer(p + ".contribution_percent"), k().effpct[f]);
    EXPECT_EQ(doc().integer(p + ".f"), k().fratio[f]);
    // sqrt(MEANERRSQ / NPL), 9 experiments per level for A, 6 for the others
    const double npl = f == 1 ? 9 : 6;
    EXPECT_NEAR(doc().num(p + ".level_se"), std::sqrt(k().meanerrsq.value / npl), 1e-3);
    const bool poolable = std::find(k().poolable.begin(), k().poolable.end(), k().letter[f]) !=
                          k().poolable.end();
    EXPECT_EQ(doc().boolean(p + ".poolable"), poolable);
  }
  EXPECT_EQ(k().poolable, (std::vector<std::string>{"D", "H"}));
  EXPECT_SHOWN(doc().num("anova.error.ss"), k().errsq);
  EXPECT_EQ(doc().integer("anova.error.dof"), k().doferr);
  EXPECT_SHOWN(doc().num("anova.error.ms"), k().meanerrsq);
  EXPECT_SHOWN(doc().num("anova.total_ss"), k().totsumsq);
  EXPECT_SHOWN(doc().num("anova.total_factor_ss"), k().totfactsq);
  // the console's percentage; and |ERRSQ| / (DOFERR * TOTFACTSQ) from Table 4.6's footer
  EXPECT_SHOWN(100 * doc().num("anova.additivity_ratio"), six(k().verdict_percent));
  EXPECT_NEAR(doc().num("anova.additivity_ratio"),
              k().errsq.value / (k().doferr * k().totfactsq.value), 1e-7);
  EXPECT_EQ(doc().text("anova.verdict"), "excellent");
}

// The sums of squares in double, read back against the S/N ratios of the file itself: the
// total is the centred sum of experiments[].sn, each factor's sum of squares the centred sum
// of its level averages, the error the rest. On this well-conditioned example they agree
// with the reports' single-precision figures to their own rounding: within 1e-5 for the
// factors and the total; the error, a small difference of two large sums, within 1e-3.
TEST_F(Kado8Results, TheDoubleSumsOfSquares) {
  EXPECT_FALSE(doc().boolean("anova.precision_warning"));
  std::vector<double> sn(19);
  double mean = 0;
  for (int i = 1; i <= 18; ++i) {
    // the single that the shortest decimal stands for
    sn[i] = static_cast<float>(doc().num(at("experiments", i - 1) + ".sn"));
    mean += sn[i] / 18;
  }
  double total = 0;
  for (int i = 1; i <= 18; ++i) total += (sn[i] - mean) * (sn[i] - mean);
  EXPECT_NEAR(doc().num("anova.double.total_ss"), total, 1e-12 * total);
  EXPECT_NEAR(doc().num("anova.double.total_ss"), doc().num("anova.total_ss"), 1e-5 * total);
  double factors = 0;
  for (int f = 1; f <= 8; ++f) {
    const std::string p = at("anova.double.factors", f - 1);
    SCOPED_TRACE(p);
    double sum[4] = {}, count[4] = {};
    for (int i = 1; i <= 18; ++i) {
      const long l =
          doc().integer(at("experiments", i - 1) + ".levels[" + std::to_string(f - 1) + "]");
      sum[l] += sn[i] - mean;
      ++count[l];
    }
    double ss = 0;
    for (int l = 1; l <= 3; ++l)
      if (count[l] > 0) ss += count[l] * (sum[l] / count[l]) * (sum[l] / count[l]);
    factors += ss;
    EXPECT_NEAR(doc().num(p + ".ss"), ss, 1e-12 * total);
    const double reports = doc().num(at("anova.factors", f - 1) + ".ss");
    EXPECT_NEAR(doc().num(p + ".ss"), reports, 1e-5 * reports);
    EXPECT_NEAR(doc().num(p + ".contribution_percent"), 100 * ss / total, 1e-9);
    EXPECT_EQ(doc().text(p + ".key"), k().letter[f]);
  }
  const double error = doc().num("anova.double.error_ss");
  EXPECT_GE(error, 0);
  EXPECT_NEAR(error, total - factors, 1e-12 * total);
  EXPECT_NEAR(error, doc().num("anova.error.ss"), 1e-3 * error);
  // The pooled error and every F from it: D and H join the error of the doubles.
  const double pooled = error + doc().num("anova.double.factors[3].ss") +
                        doc().num("anova.double.factors[7].ss");
  EXPECT_NEAR(doc().num("pooled_anova.error.ss"), pooled, 1e-12 * total);
  for (std::size_t n = 0; n < doc().size("pooled_anova.factors"); ++n) {
    const std::string p = at("pooled_anova.factors", n);
    EXPECT_NEAR(doc().num(p + ".f"),
                doc().num(p + ".ss") / doc().integer(p + ".dof") / (pooled / 6), 1e-9)
        << p;
  }
}

// Student's t with 6 degrees of freedom: P(F(1, 6) > x) = P(|t| > sqrt(x))
// = 1 - sin(th) (1 + cos^2(th) / 2 + 3 cos^4(th) / 8), th = atan(sqrt(x / 6)).
double upper_tail_1_6(double x) {
  const double th = std::atan(std::sqrt(x / 6));
  const double c2 = std::cos(th) * std::cos(th);
  return 1 - std::sin(th) * (1 + c2 / 2 + 3 * c2 * c2 / 8);
}
// P(F(2, d) > x) = (1 + 2x / d)^(-d / 2).
double upper_tail_2(double x, double d) { return std::pow(1 + 2 * x / d, -d / 2); }

// D and H pooled (file 8): SSe' = |ERRSQ| + FACTSQ(D) + FACTSQ(H) on 2 + 2 + 2 = 6 degrees of
// freedom; F0.95(1, 6) = 5.99 and F0.95(2, 6) = 5.14 from the printed tables.
TEST_F(Kado8Results, ThePooledAnalysisOfVariance) {
  ASSERT_EQ(doc().size("pooled_anova.pooled"), 2u);
  EXPECT_EQ(doc().text("pooled_anova.pooled[0]"), "D");
  EXPECT_EQ(doc().text("pooled_anova.pooled[1]"), "H");
  const double ss = k().errsq.value + k().factsq[4].value + k().factsq[8].value;
  const double ve = ss / 6;
  EXPECT_NEAR(doc().num("pooled_anova.error.ss"), ss, 0.003);
  EXPECT_EQ(doc().integer("pooled_anova.error.dof"), 6);
  EXPECT_NEAR(doc().num("pooled_anova.error.ms"), ve, 0.001);

  const int tested[] = {1, 2, 3, 5, 6, 7};
  ASSERT_EQ(doc().size("pooled_anova.factors"), 6u);
  double contributions = 0;
  for (std::size_t n = 0; n < 6; ++n) {
    const int f = tested[n];
    const std::string p = at("pooled_anova.factors", n);
    SCOPED_TRACE(p);
    EXPECT_EQ(doc().text(p + ".letter"), k().letter[f]);
    EXPECT_SHOWN(doc().num(p + ".ss"), k().factsq[f]);
    EXPECT_EQ(doc().integer(p + ".dof"), k().dof[f]);
    EXPECT_SHOWN(doc().num(p + ".ms"), k().meansq[f]);
    const double F = k().meansq[f].value / ve;
    EXPECT_NEAR(doc().num(p + ".f"), F, 2e-3 * F);
    const double f_json = doc().num(p + ".f");
    const double p_value = f == 1 ? upper_tail_1_6(f_json) : upper_tail_2(f_json, 6);
    EXPECT_NEAR(doc().num(p + ".p"), p_value, 1e-9);
    EXPECT_NEAR(doc().num(p + ".f_critical_95"), f == 1 ? 5.99 : 5.14, 0.005);
    EXPECT_EQ(doc().boolean(p + ".significant"), p_value < 0.05);
    const double pure = k().factsq[f].value - k().dof[f] * ve;
    const double shown = k().factsq[f].tolerance + 0.005;  // as far as Table 4.6 shows it
    EXPECT_NEAR(doc().num(p + ".pure_ss"), pure, shown);
    EXPECT_NEAR(doc().num(p + ".contribution_percent"), 100 * pure / k().totsumsq.value,
                100 * shown / k().totsumsq.value);
    contributions += doc().num(p + ".contribution_percent");
  }
  EXPECT_NEAR(doc().num("pooled_anova.error.contribution_percent"), 100 - contributions, 1e-9);
  // F of F (4.53 < 5.14) is the one effect not significant
  EXPECT_FALSE(doc().boolean("pooled_anova.factors[4].significant"));
}

// The jackknife variance of the smaller-the-better S/N ratio of one experiment's observations
// as the data file has them: each left out in turn, -10 log10(mean of the squares of the
// others), (n - 1) / n times the sum of their squared deviations from their mean.
double jackknife(const std::vector<std::string>& items) {
  const std::size_t n = items.size();
  std::vector<double> left_out;
  for (std::size_t k = 0; k < n; ++k) {
    double squares = 0;
    for (std::size_t j = 0; j < n; ++j)
      if (j != k) squares += std::stod(items[j]) * std::stod(items[j]);
    left_out.push_back(-10 * std::log10(squares / (n - 1)));
  }
  double mean = 0;
  for (const double s : left_out) mean += s / n;
  double sum = 0;
  for (const double s : left_out) sum += (s - mean) * (s - mean);
  return (n - 1.0) / n * sum;
}

// What the KADO8 data give by hand, for the effects and the predictions: the replicate
// variance of the S/N ratios, the S/N ratios and the experiment means with their level and
// cell averages.
struct Kado8Figures {
  double replicate = 0;      // on 18 * 3 = 54 degrees of freedom
  double sn[19] = {}, ybar[19] = {};
  double sn_grand = 0, mean_grand = 0;
  double sn_level[9][4] = {}, mean_level[9][4] = {};
  double sn_cell[3][4] = {}, mean_cell[3][4] = {};  // factors A and B, columns 1 and 2
};

Kado8Figures kado8_figures(const Kado8Reports& k) {
  Kado8Figures x;
  for (int i = 1; i <= 18; ++i) {
    x.replicate += jackknife(k.observation[i]) / 18;
    x.sn[i] = k.snval[i].value;
    for (const std::string& item : k.observation[i]) x.ybar[i] += std::stod(item) / 4;
    x.sn_grand += x.sn[i] / 18;
    x.mean_grand += x.ybar[i] / 18;
  }
  for (int i = 1; i <= 18; ++i) {
    for (int f = 1; f <= 8; ++f) {
      const int l = k.level[i][k.column[f]];
      const double per_level = f == 1 ? 9 : 6;
      x.sn_level[f][l] += x.sn[i] / per_level;
      x.mean_level[f][l] += x.ybar[i] / per_level;
    }
    const int a = k.level[i][1];
    const int b = k.level[i][2];
    x.sn_cell[a][b] += x.sn[i] / 3;
    x.mean_cell[a][b] += x.ybar[i] / 3;
  }
  return x;
}

// F0.95(1, 54) = t0.975(54)^2 and F0.95(1, 2) from the printed tables.
constexpr double kF154 = 2.0049 * 2.0049;
constexpr double kF12 = 4.3027 * 4.3027;

// Against the replicate variance V of the S/N ratios, 0.1201 dB^2 on 54 degrees of freedom,
// every factor's F = (SS / DOF) / V is far beyond its 5 % point but D's and H's (about 5.8
// and 5.0, p = (1 + 2F / 54)^-27 of F(2, 54), about 0.005 and 0.01), which Holm's 2 and 1
// keep below 0.05; so is the A x B interaction's, SS_AB = 3 * the sum of the squared
// residuals cell - row - column + mean of the six cells. Every factor moves the S/N ratio:
// all eight are robustness factors. On the mean, against the pure error, all but H.
TEST_F(Kado8Results, TheEffectsAndTheRoles) {
  const Kado8Figures x = kado8_figures(k());
  EXPECT_EQ(doc().text("effects.sn.method"), "replicate");
  EXPECT_NEAR(doc().num("effects.sn.error.variance"), x.replicate, 1e-4 * x.replicate);
  EXPECT_EQ(doc().integer("effects.sn.error.dof"), 54);
  std::vector<double> p;
  for (int f = 1; f <= 8; ++f) {
    const std::string row = at("effects.sn.factors", f - 1);
    SCOPED_TRACE(row);
    EXPECT_EQ(doc().text(row + ".key"), k().letter[f]);
    const double ss = doc().num(at("anova.double.factors", f - 1) + ".ss");
    EXPECT_EQ(doc().num(row + ".ss"), ss);
    EXPECT_EQ(doc().integer(row + ".dof"), k().dof[f]);
    const double F = ss / k().dof[f] / x.replicate;
    EXPECT_NEAR(doc().num(row + ".f"), F, 1e-3 * F);
    if (k().dof[f] == 2) {
      EXPECT_NEAR(doc().num(row + ".p"), std::pow(1 + 2 * F / 54, -27), 1e-5);
    }
    p.push_back(doc().num(row + ".p"));
    EXPECT_TRUE(doc().boolean(row + ".significant"));
  }
  double residuals = 0;
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 3; ++b) {
      const double r = x.sn_cell[a][b] - x.sn_level[1][a] - x.sn_level[2][b] + x.sn_grand;
      residuals += r * r;
    }
  const std::string ab = "effects.interaction.sn.factors[0]";
  EXPECT_EQ(doc().text(ab + ".key"), "A\xC3\x97" "B");
  EXPECT_NEAR(doc().num(ab + ".ss"), 3 * residuals, 1e-4);
  const double F = 3 * residuals / 2 / x.replicate;
  EXPECT_NEAR(doc().num(ab + ".p"), std::pow(1 + 2 * F / 54, -27), 1e-9);
  EXPECT_TRUE(doc().boolean(ab + ".significant"));
  p.push_back(doc().num(ab + ".p"));
  // Holm over the nine: the largest p, H's, times 1; D's, the second largest, times 2
  std::vector<double> sorted = p;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_NEAR(doc().num("effects.sn.factors[3].p_holm"), 2 * sorted[7], 1e-12);
  EXPECT_NEAR(doc().num("effects.sn.factors[7].p_holm"), 2 * sorted[7], 1e-12);
  EXPECT_LT(2 * sorted[7], 0.05);

  EXPECT_EQ(doc().text("effects.mean.method"), "replicate");
  EXPECT_EQ(doc().num("effects.mean.error.variance"), doc().num("anova_observations.error.ms"));
  for (int f = 1; f <= 8; ++f) {
    const std::string row = at("effects.mean.factors", f - 1);
    EXPECT_EQ(doc().boolean(row + ".significant"), f != 8) << row;
    EXPECT_EQ(doc().num(row + ".p_holm"), doc().num(at("anova_observations.factors", f - 1) +
                                                     ".p_holm"));
    EXPECT_EQ(doc().text(at("effects.roles", f - 1) + ".role"), "robustness");
    EXPECT_EQ(doc().text(at("effects.roles", f - 1) + ".key"), k().letter[f]);
  }
  EXPECT_TRUE(doc().boolean("effects.interaction.mean.factors[0].significant"));
  EXPECT_TRUE(doc().is_null("randomization"));  // not the verdict, not run
}

// A prediction at `levels` (per factor 1..8, 0 leaving it out), from the effects found.
// The S/N ratio: every factor and the cell of A and B, DOF 17, leave no residual, so the
// error is the replicate variance on 54; at a setting that sets A and B the cell and the
// other six factors (n_eff 18 / 18), else the main effects of those it sets. The mean: the
// cell and C to G (DOF 15); its residual, H's mean square of the experiment means in the
// units of the observations (4 * 6 * the sum over H's levels of (average - mean)^2 / 2), is
// larger than the pure error: on 2 degrees of freedom; n_eff = 72 / (1 + DOF used).
void expect_prediction(const Flat& doc, const Kado8Reports& k, const std::string& p,
                       const std::vector<int>& levels) {
  SCOPED_TRACE(p);
  const Kado8Figures x = kado8_figures(k);
  const bool cell = levels[0] != 0 && levels[1] != 0;
  double sn = x.sn_grand, mean = x.mean_grand, sn_dof = 0, mean_dof = 0;
  std::vector<std::string> sn_used, mean_used;
  if (cell) {
    sn += x.sn_cell[levels[0]][levels[1]] - x.sn_grand;
    mean += x.mean_cell[levels[0]][levels[1]] - x.mean_grand;
    sn_dof = mean_dof = 5;
    sn_used = mean_used = {"A", "B"};
  }
  for (int f = cell ? 3 : 1; f <= 8; ++f) {
    const int l = levels[f - 1];
    if (l == 0) continue;
    sn += x.sn_level[f][l] - x.sn_grand;
    sn_dof += k.dof[f];
    sn_used.push_back(k.letter[f]);
    if (f == 8) continue;  // no effect on the mean
    mean += x.mean_level[f][l] - x.mean_grand;
    mean_dof += k.dof[f];
    mean_used.push_back(k.letter[f]);
  }
  const double sn_n_eff = 18 / (1 + sn_dof);
  EXPECT_NEAR(doc.num(p + ".sn"), sn, 1e-4);
  EXPECT_NEAR(doc.num(p + ".n_eff"), sn_n_eff, 1e-12);
  EXPECT_EQ(doc.boolean(p + ".interaction_used"), cell);
  EXPECT_EQ(doc.text(p + ".error.source"), "replicate");
  EXPECT_EQ(doc.integer(p + ".error.dof"), 54);
  EXPECT_NEAR(doc.num(p + ".error.variance"), x.replicate, 1e-4 * x.replicate);
  EXPECT_NEAR(doc.num(p + ".sn_ci95"), std::sqrt(kF154 * x.replicate / sn_n_eff), 1e-3);
  EXPECT_NEAR(doc.num(p + ".sn_ci95_confirmation"),
              std::sqrt(kF154 * x.replicate * (1 / sn_n_eff + 1)), 1e-3);
  ASSERT_EQ(doc.size(p + ".factors_used"), sn_used.size());
  for (std::size_t n = 0; n < sn_used.size(); ++n)
    EXPECT_EQ(doc.text(p + ".factors_used[" + std::to_string(n) + "]"), sn_used[n]);

  double h = 0;
  for (int l = 1; l <= 3; ++l)
    h += (x.mean_level[8][l] - x.mean_grand) * (x.mean_level[8][l] - x.mean_grand);
  const double ve = 4 * 6 * h / 2;
  const double mean_n_eff = 72 / (1 + mean_dof);
  EXPECT_NEAR(doc.num(p + ".mean"), mean, 1e-6);
  EXPECT_NEAR(doc.num(p + ".mean_n_eff"), mean_n_eff, 1e-12);
  EXPECT_EQ(doc.text(p + ".mean_error.source"), "residual");
  EXPECT_EQ(doc.integer(p + ".mean_error.dof"), 2);
  EXPECT_NEAR(doc.num(p + ".mean_error.variance"), ve, 1e-6 * ve);
  EXPECT_GT(ve, doc.num("anova_observations.error.ms"));
  EXPECT_NEAR(doc.num(p + ".mean_ci95"), std::sqrt(kF12 * ve / mean_n_eff), 1e-4);
  EXPECT_NEAR(doc.num(p + ".mean_ci95_confirmation"),
              std::sqrt(kF12 * ve * (1 / mean_n_eff + 1.0 / 4)), 1e-4);
  ASSERT_EQ(doc.size(p + ".mean_factors_used"), mean_used.size());
  for (std::size_t n = 0; n < mean_used.size(); ++n)
    EXPECT_EQ(doc.text(p + ".mean_factors_used[" + std::to_string(n) + "]"), mean_used[n]);
}

// The prediction of the pooled analysis at `levels`, from the trace's level averages, the
// data file's means and the pooled error above.
void expect_pooled_prediction(const Flat& doc, const Kado8Reports& k, const std::string& p,
                              const std::vector<int>& levels) {
  SCOPED_TRACE(p);
  double ybar[19], grand = 0;
  for (int i = 1; i <= 18; ++i) {
    ybar[i] = 0;
    for (const std::string& item : k.observation[i]) ybar[i] += std::stod(item) / 4;
    grand += ybar[i] / 18;
  }
  double sn = k.ovmean.value, mean = grand, dof = 0;
  std::vector<std::string> used;
  for (int f = 1; f <= 8; ++f) {
    const int l = levels[f - 1];
    if (l == 0 || f == 4 || f == 8) continue;  // left out, or pooled
    used.push_back(k.letter[f]);
    sn += k.mfct[f][l].value - k.ovmean.value;
    double sum = 0;
    for (int i = 1; i <= 18; ++i)
      if (k.level[i][k.column[f]] == l) sum += ybar[i];
    mean += sum / (f == 1 ? 9 : 6) - grand;
    dof += k.dof[f];
  }
  const double n_eff = 18 / (1 + dof);
  const double ve = (k.errsq.value + k.factsq[4].value + k.factsq[8].value) / 6;
  const double f16 = 5.987;  // F0.95(1, 6)
  EXPECT_EQ(doc.text(p + ".label"), "optimistic");
  EXPECT_NEAR(doc.num(p + ".sn"), sn, 1e-4);
  EXPECT_NEAR(doc.num(p + ".mean"), mean, 1e-6);
  EXPECT_NEAR(doc.num(p + ".n_eff"), n_eff, 1e-12);
  EXPECT_NEAR(doc.num(p + ".sn_ci95"), std::sqrt(f16 * ve / n_eff), 2e-3);
  EXPECT_NEAR(doc.num(p + ".sn_ci95_confirmation"), std::sqrt(f16 * ve * (1 / n_eff + 1)), 2e-3);
  ASSERT_EQ(doc.size(p + ".factors_used"), used.size());
  for (std::size_t n = 0; n < used.size(); ++n)
    EXPECT_EQ(doc.text(p + ".factors_used[" + std::to_string(n) + "]"), used[n]);
}

// The reports' own prediction, from every factor set.
void expect_reports_prediction(const Flat& doc, const Kado8Reports& k, const std::string& p,
                               const std::vector<int>& levels) {
  double sn_all = k.ovmean.value;
  for (int f = 1; f <= 8; ++f)
    if (levels[f - 1] != 0) sn_all += k.mfct[f][levels[f - 1]].value - k.ovmean.value;
  EXPECT_NEAR(doc.num(p + ".sn_all_factors"), sn_all, 1e-4) << p;
}

std::vector<int> levels_of(const Flat& doc, const std::string& p, const Kado8Reports& k) {
  std::vector<int> levels;
  EXPECT_EQ(doc.size(p), 8u) << p;
  for (int f = 1; f <= 8; ++f)
    levels.push_back(static_cast<int>(doc.integer(p + "." + k.letter[f])));
  return levels;
}

// "A1 B2 ..." of the trace.
std::vector<int> levels_of_text(const std::string& text) {
  std::vector<int> levels;
  for (std::size_t at = 1; at < text.size(); at += 3) levels.push_back(text[at] - '0');
  return levels;
}

// Table 4.9's optimum levels; the prediction there.
TEST_F(Kado8Results, TheOptimum) {
  const std::vector<int> levels = levels_of(doc(), "optimum.levels", k());
  for (int f = 1; f <= 8; ++f) EXPECT_EQ(levels[f - 1], k().optimum.at(k().letter[f])) << f;
  expect_prediction(doc(), k(), "optimum.prediction", levels);
  expect_pooled_prediction(doc(), k(), "optimum.prediction_pooled", levels);
  expect_reports_prediction(doc(), k(), "optimum.prediction", levels);
}

// The nominal setting and the three candidates of the trace, in their order; the reports' S/N
// of each also through the response the trace shows for it, 10^(-S/20).
TEST_F(Kado8Results, TheSettings) {
  ASSERT_EQ(k().nominal_text.size(), 3u);
  ASSERT_EQ(doc().size("settings"), 4u);
  const char* kinds[] = {"nominal", "optimum", "new", "new"};
  for (std::size_t n = 0; n < 4; ++n) {
    const std::string p = at("settings", n);
    EXPECT_EQ(doc().text(p + ".kind"), kinds[n]);
    const std::vector<int> levels = levels_of(doc(), p + ".levels", k());
    const std::vector<int> traced =
        levels_of_text(n == 0 ? k().nominal_text[0] : k().candidate_text[n - 1]);
    EXPECT_EQ(levels, traced) << p;
    expect_prediction(doc(), k(), p + ".prediction", levels);
    expect_pooled_prediction(doc(), k(), p + ".prediction_pooled", levels);
    expect_reports_prediction(doc(), k(), p + ".prediction", levels);
    const double shown =
        n == 0 ? k().nominal_warpage[0].value : k().candidate_warpage[n - 1].value;
    EXPECT_NEAR(std::pow(10.0, -doc().num(p + ".prediction.sn_all_factors") / 20), shown, 0.006)
        << p;
  }
  EXPECT_EQ(doc().text("end"), "normal");
}

// The closing list names the file after file 9, in the same column.
TEST(ResultsE2e, TheClosingListNamesTheFile) {
  const RunResult r = kado8_run();
  const std::string indent(26, ' ');
  EXPECT_NE(r.transcript.find(indent + "KADO89.OUT\n" + indent + "KADO8.json\n" + indent +
                              "     ^ FILE NUMBERS 1-9 APPENDED\n \n \n"),
            std::string::npos)
      << r.transcript;
}

// ---------------------------------------------------------------------------------------
// An early end at the additivity verdict: the fourth form, one observation per experiment,
// y = 10^(S/10) for S = 40 40 40 10 10 10 10 10 10 20 20 20 30 30 30 10 10 10. By hand:
// OVMEAN 20; column 2 (B) 30 20 10, every other column 20 at each level; FACTSQ(B) = 6 * 200
// = 1200, the others 0; TOTSUMSQ = 3 * 400 + 9 * 100 + 3 * 100 = 2400; |ERRSQ| 1200 on 2
// degrees of freedom; ADDRATIO = 1200 / (2 * 1200) = 0.5, the failure. Means: B 5050 505 10,
// A (30000 + 60) / 9 = 3340 and (300 + 3000 + 30) / 9 = 370, the others 1855 at each level.

std::string failure_par(const std::string& title) {
  std::string text = title + "\r\n8\r\nA,SUPPLIER,2,ONE,TWO\r\n";
  for (char letter = 'B'; letter <= 'H'; ++letter)
    text += std::string(1, letter) + ",SETTING " + letter + ",3,LOW,MID,HIGH\r\n";
  return text + "0,0\r\n";
}

std::string failure_dat() {
  const int s[18] = {40, 40, 40, 10, 10, 10, 10, 10, 10, 20, 20, 20, 30, 30, 30, 10, 10, 10};
  std::string text = "LIFE\r\nH\r\n1\r\n0\r\n";
  for (int v : s) text += std::to_string(static_cast<long>(std::pow(10, v / 10))) + "\r\n";
  return text;
}

TEST(ResultsE2e, AnEarlyEndAtTheAdditivityVerdictWritesWhatWasComputed) {
  if (!have_python()) GTEST_SKIP() << "python3 is missing: BASE.json is not read back";
  const RunResult r = run({.program = robust8(),
                           .args = {"--json", "LIFE.PAR", "LIFE.DAT"},
                           .input = script({"0", "4"}),
                           .files = {{"LIFE.PAR", failure_par("LIFE TEST")},
                                     {"LIFE.DAT", failure_dat()}}});
  EXPECT_EQ(r.exit_status, 3);
  EXPECT_NE(r.transcript.find("% INDICATING failure OF ADDITIVITY"), std::string::npos);
  EXPECT_EQ(r.transcript.find("YOUR OUTPUT FILES"), std::string::npos);
  for (const auto& [name, content] : r.files) EXPECT_FALSE(name.ends_with(".tmp")) << name;
  ASSERT_TRUE(r.files.contains("LIFE.json"));
  const std::optional<Flat> flat = read_back(r, "LIFE.json");
  ASSERT_TRUE(flat);
  const Flat& doc = *flat;
  EXPECT_EQ(doc.text("end"), "additivity failure");
  EXPECT_EQ(doc.integer("sn_type"), 4);
  EXPECT_EQ(doc.text("anova.verdict"), "failure");
  EXPECT_EQ(doc.num("anova.additivity_ratio"), 0.5);
  EXPECT_EQ(doc.num("anova.total_ss"), 2400);
  EXPECT_EQ(doc.num("anova.error.ss"), 1200);
  EXPECT_EQ(doc.integer("anova.error.dof"), 2);
  EXPECT_EQ(doc.num("anova.error.ms"), 600);
  EXPECT_EQ(doc.num("anova.factors[1].ss"), 1200);
  for (int f = 0; f < 8; ++f) {
    const std::string p = "anova.factors[" + std::to_string(f) + "]";
    for (const char* member : {".contribution_percent", ".f", ".level_se", ".poolable"})
      EXPECT_TRUE(doc.is_null(p + member)) << p << member;
  }
  for (const char* member : {"pooled_anova", "optimum", "settings"})
    EXPECT_TRUE(doc.is_null(member)) << member;

  EXPECT_EQ(doc.num("overall_mean_sn"), 20);
  EXPECT_EQ(doc.num("response_table_sn[1].averages[0]"), 30);
  EXPECT_EQ(doc.num("response_table_sn[1].averages[2]"), 10);
  EXPECT_EQ(doc.integer("response_table_sn[1].rank"), 1);
  EXPECT_NEAR(doc.num("response_table_mean[1].averages[0]"), 5050, 1e-9);
  EXPECT_NEAR(doc.num("response_table_mean[1].averages[1]"), 505, 1e-9);
  EXPECT_NEAR(doc.num("response_table_mean[0].averages[0]"), 3340, 1e-9);
  EXPECT_NEAR(doc.num("response_table_mean[0].averages[1]"), 370, 1e-9);
  EXPECT_NEAR(doc.num("response_table_mean[4].averages[2]"), 1855, 1e-9);
  // ranks: B (5040), A (2970), then the six ties in slot order
  const long ranks[] = {2, 1, 3, 4, 5, 6, 7, 8};
  for (int f = 0; f < 8; ++f)
    EXPECT_EQ(doc.integer("response_table_mean[" + std::to_string(f) + "].rank"), ranks[f]) << f;
  // cells (1, b): 40, 10, 10; (2, b): 20, 30, 10
  const double cells[2][3] = {{40, 10, 10}, {20, 30, 10}};
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 3; ++b)
      EXPECT_EQ(doc.num("interaction.cells[" + std::to_string(a) + "][" + std::to_string(b) + "]"),
                cells[a][b]);
}

// ---------------------------------------------------------------------------------------
// S/N ratios that spread little around a large mean: larger-the-better, one observation per
// experiment, y = 10^(S/20) for S = 39.9 + 0.02 d with the deviations d of the statistics'
// worked example, 5 4 3 0 -1 -2 -2 -3 -4 3 2 1 2 1 0 -2 -3 -4, so every S/N ratio lies
// between 39.82 and 40.00 dB. Centred sums by hand, 0.02^2 = 0.0004 times those of the worked
// example: total 132 * 0.0004 = 0.0528, factor B 108 * 0.0004 = 0.0432, factor C
// 12 * 0.0004 = 0.0048, every other factor 0, error 0.0528 - 0.048 = 0.0048. Single
// precision, where the squares of S/N ratios near 40 are summed to about 28,700, leaves
// TOTSUMSQ below TOTFACTSQ.

const int kSmallSpread[18] = {5, 4, 3, 0, -1, -2, -2, -3, -4, 3, 2, 1, 2, 1, 0, -2, -3, -4};

std::string small_spread_dat() {
  std::string text = "YIELD\r\nPCT\r\n1\r\n0\r\n";
  char number[32];
  for (int d : kSmallSpread) {
    std::snprintf(number, sizeof number, "%.7g", std::pow(10.0, (39.9 + 0.02 * d) / 20));
    text += std::string(number) + "\r\n";
  }
  return text;
}

RunResult small_spread_run(const std::vector<std::string>& args) {
  std::vector<std::string> all = args;
  all.insert(all.end(), {"SPREAD.PAR", "SPREAD.DAT"});
  return run({.program = robust8(),
              .args = all,
              .input = script({"0", "2", "", "1,1,1,1,1,1,1,1", "0,0,0,0,0,0,0,0"}),
              .files = {{"SPREAD.PAR", failure_par("SMALL SPREAD")},
                        {"SPREAD.DAT", small_spread_dat()}}});
}

const char* const kPrecisionWarning[] = {
    " WARNING: THE ERROR SUM OF SQUARES CAME OUT NEGATIVE IN SINGLE PRECISION:",
    " THE ERROR, THE F RATIOS AND THE VERDICT ARE UNRELIABLE FOR THESE DATA"};

// The index of the line after the `nth` (1, 2 ...) line that begins with `prefix`.
std::size_t after_nth(const std::vector<std::string>& text, const std::string& prefix, int nth) {
  for (std::size_t n = 0; n < text.size(); ++n)
    if (text[n].starts_with(prefix) && --nth == 0) return n + 1;
  return text.size();
}

TEST(ResultsE2e, SingleLosingTheErrorIsWarnedAndTheResultsUseDoubles) {
  if (!have_python()) GTEST_SKIP() << "python3 is missing: BASE.json is not read back";
  const RunResult r = small_spread_run({"--json"});
  ASSERT_EQ(r.exit_status, 0) << r.transcript;

  // The console: directly after the second " ERRSQ =" line, before the verdict block.
  const std::vector<std::string> console = lines(r.transcript);
  const std::size_t at = after_nth(console, " ERRSQ =", 2);
  ASSERT_LT(at + 3, console.size()) << r.transcript;
  EXPECT_EQ(console[at], kPrecisionWarning[0]);
  EXPECT_EQ(console[at + 1], kPrecisionWarning[1]);
  EXPECT_EQ(console[at + 2], "");
  EXPECT_EQ(console[at + 3], " ++++++");
  // File 6: directly after its " ERRSQ =" line; no other report has them.
  const std::vector<std::string> file6 = crlf_lines(r.files.at("SPREAD6.OUT"));
  const std::size_t at6 = after_nth(file6, " ERRSQ =", 1);
  ASSERT_LT(at6 + 2, file6.size());
  EXPECT_EQ(file6[at6], kPrecisionWarning[0]);
  EXPECT_EQ(file6[at6 + 1], kPrecisionWarning[1]);
  EXPECT_EQ(file6[at6 + 2], "");
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "SPREAD" + std::to_string(n) + ".OUT";
    const std::string& content = r.files.at(name);
    std::size_t count = 0;
    for (std::size_t p = content.find("WARNING"); p != std::string::npos;
         p = content.find("WARNING", p + 1))
      ++count;
    EXPECT_EQ(count, n == 6 ? 1u : 0u) << name;
  }

  const std::optional<Flat> flat = read_back(r, "SPREAD.json");
  ASSERT_TRUE(flat);
  const Flat& doc = *flat;
  EXPECT_TRUE(doc.boolean("anova.precision_warning"));
  // The reports' own figures stay as single precision made them: TOTSUMSQ below the factors.
  EXPECT_LT(doc.num("anova.total_ss"), doc.num("anova.total_factor_ss"));
  // The sums by hand; each S/N ratio is a single within 4e-6 dB of 39.9 + 0.02 d.
  const double tolerance = 2e-3;  // relative
  EXPECT_NEAR(doc.num("anova.double.total_ss"), 0.0528, 0.0528 * tolerance);
  EXPECT_NEAR(doc.num("anova.double.error_ss"), 0.0048, 0.0048 * tolerance);
  const double ss[8] = {0, 0.0432, 0.0048, 0, 0, 0, 0, 0};
  for (int f = 0; f < 8; ++f) {
    const std::string p = "anova.double.factors[" + std::to_string(f) + "]";
    EXPECT_NEAR(doc.num(p + ".ss"), ss[f], 0.0432 * 1e-6 + ss[f] * tolerance) << p;
    EXPECT_NEAR(doc.num(p + ".contribution_percent"), 100 * ss[f] / 0.0528, 0.1) << p;
    EXPECT_EQ(doc.text(p + ".letter"), std::string(1, static_cast<char>('A' + f)));
    EXPECT_EQ(doc.text(p + ".key"), std::string(1, static_cast<char>('A' + f)));
  }
  // The pooled analysis starts from them: the error of the doubles plus the factors pooled.
  double pooled_ss = doc.num("anova.double.error_ss");
  for (std::size_t n = 0; n < doc.size("pooled_anova.pooled"); ++n) {
    const char key = doc.text("pooled_anova.pooled[" + std::to_string(n) + "]")[0];
    pooled_ss += doc.num("anova.double.factors[" + std::to_string(key - 'A') + "].ss");
  }
  EXPECT_NEAR(doc.num("pooled_anova.error.ss"), pooled_ss, 1e-15);
}

// With one observation per experiment the randomization test is the verdict. It draws its
// shuffles from a fixed seed: the same inputs give the same file, byte for byte, on every run
// (the date and time aside). The figures do not depend on the build either: the sanitizer
// build runs this test too, and its file is the same.
TEST(ResultsE2e, TheSameInputsGiveTheSameFile) {
  const RunResult first = small_spread_run({"--json"});
  const RunResult second = small_spread_run({"--json"});
  ASSERT_TRUE(first.files.contains("SPREAD.json"));
  ASSERT_TRUE(second.files.contains("SPREAD.json"));
  const std::string text = mask_clock(first.files.at("SPREAD.json"));
  EXPECT_EQ(text, mask_clock(second.files.at("SPREAD.json")));
  EXPECT_NE(text.find("\"permutations\": 9999"), std::string::npos);
  EXPECT_NE(text.find("\"method\": \"randomization\""), std::string::npos);
}

// A title, a factor name and a level text in Windows-1252 (Ü DC, Ä C4, ° B0) come out in
// UTF-8, which python3 reads strictly.
TEST(ResultsE2e, TextsThatAreNotUtf8AreReadAsWindows1252) {
  if (!have_python()) GTEST_SKIP() << "python3 is missing: BASE.json is not read back";
  std::string par = failure_par("PR\xDC" "FUNG DER W\xC4RME");
  par.replace(par.find("SETTING B,3,LOW"), 15, "W\xC4RME,3,20 \xB0" "C");
  const RunResult r = run({.program = robust8(),
                           .args = {"--json", "LIFE.PAR", "LIFE.DAT"},
                           .input = script({"0", "4"}),
                           .files = {{"LIFE.PAR", par}, {"LIFE.DAT", failure_dat()}}});
  ASSERT_TRUE(r.files.contains("LIFE.json")) << r.transcript;
  const std::optional<Flat> flat = read_back(r, "LIFE.json");
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->text("title"), "PR\xC3\x9C" "FUNG DER W\xC3\x84RME");
  EXPECT_EQ(flat->text("factors[1].name"), "W\xC3\x84RME");
  EXPECT_EQ(flat->text("factors[1].levels[0]"), "20 \xC2\xB0" "C");
  // the reports keep the bytes of the input files
  EXPECT_NE(r.files.at("LIFE1.OUT").find("PR\xDC" "FUNG DER W\xC4RME"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// When no results file is written, and when writing it fails.

const std::vector<std::string> kDialogue = {"0", "", "", "", "", "1,2,2,2,2,2,2,2",
                                            "0,0,0,0,0,0,0,0"};

bool has_results_or_temporary(const RunResult& r) {
  for (const auto& [name, content] : r.files)
    if (name.find(".json") != std::string::npos || name.ends_with(".tmp")) return true;
  return false;
}

TEST(ResultsE2e, NoFileWithoutTheOption) {
  const RunResult r = run({.program = robust8(),
                           .input = script(kDialogue),
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_FALSE(has_results_or_temporary(r));
  EXPECT_EQ(r.transcript.find("KADO8.json"), std::string::npos);
}

// The console input ends in the settings comparison: the fatal error writes no results file,
// and an earlier one stays as it was.
TEST(ResultsE2e, NoFileAfterAFatalError) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--json"},
                           .input = script({"0", "", "", "", "", "1,2,2,2,2,2,2,2"}),
                           .files = {{"KADO8.json", "EARLIER"}},
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.transcript.find("Input past end of file"), std::string::npos);
  EXPECT_EQ(r.files.at("KADO8.json"), "EARLIER");
  for (const auto& [name, content] : r.files) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

// A folder of the file's name: a fatal error naming the file and the reason; the reports are
// complete and in place.
TEST(ResultsE2e, AFailedWriteIsFatalAndNamesTheFile) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--json"},
                           .input = script(kDialogue),
                           .example_files = {"KADO8.PAR", "KADO8.DAT"},
                           .prepare = [](const std::string& folder) {
                             ::mkdir((folder + "/KADO8.json").c_str(), 0755);
                           }});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_TRUE(std::regex_search(
      r.transcript, std::regex("\nCannot write KADO8.json: Is a directory in module QZ18X78  at "
                               "address [0-9A-F]{4}:[0-9A-F]{4}\n")))
      << r.transcript;
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(r.files.contains("KADO8" + std::to_string(n) + ".OUT"));
  for (const auto& [name, content] : r.files) {
    EXPECT_FALSE(name.ends_with(".tmp")) << name;
    EXPECT_FALSE(name.ends_with(".partial")) << name;
  }
}

// A full disk, as the file size limit makes it: the earlier results file stays.
TEST(ResultsE2e, AWriteCutShortKeepsTheEarlierFile) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--json"},
                           .input = script(kDialogue),
                           .files = {{"KADO8.json", "EARLIER"}},
                           .example_files = {"KADO8.PAR", "KADO8.DAT"},
                           .file_size_limit = 6000});  // above every report, below the results
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.transcript.find("Cannot write KADO8.json: File too large"), std::string::npos)
      << r.transcript;
  EXPECT_EQ(r.files.at("KADO8.json"), "EARLIER");
  for (const auto& [name, content] : r.files) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

// Ctrl-C at the settings comparison, on a terminal, the reports already in place: the run
// ends by SIGINT and writes neither the results file nor the page. The pauses of the listing
// are ended by Ctrl-U, which stays typed ahead and clears the empty entry line that takes it.
TEST(ResultsE2e, NoFileAfterAnInterrupt) {
  pty::PtySpec spec;
  spec.command = {robust8(), "--json", "--html"};
  spec.example_files = {"KADO8.PAR", "KADO8.DAT"};
  pty::PtyRun run(spec);
  ASSERT_TRUE(run.answer({{pty::kChartQuestion, "0\r"},
                          {pty::kKado8ParameterQuestion, "\r"},
                          {pty::kKado8DataQuestion, "\r"},
                          {pty::kSnTypeQuestion, "\r"}}));
  ASSERT_TRUE(run.expect(" TYPE A <CR> OR <ENTER> TO PROCEED")) << run.screen();
  run.type("\x15");  // ends the wait; cleared from the next entry
  ASSERT_TRUE(run.expect(" TYPE A <CR>  OR  <ENTER>  TO CONTINUE\n? ")) << run.screen();
  run.type("\r");
  bool asked = false;
  for (int tries = 0; tries < 100 && !asked; ++tries) {
    run.type("\x15");
    asked = run.expect(" GIVE  NOMINAL  SETTINGS", 200);
  }
  ASSERT_TRUE(asked) << run.screen();
  run.settle();
  run.type("\x03");
  EXPECT_EQ(run.wait().signal, SIGINT) << run.screen();
  const std::map<std::string, std::string> files = run.files();
  EXPECT_TRUE(files.contains("KADO81.OUT"));
  for (const auto& [name, content] : files) {
    EXPECT_EQ(name.find(".json"), std::string::npos) << name;
    EXPECT_EQ(name.find(".html"), std::string::npos) << name;
    EXPECT_FALSE(name.ends_with(".tmp")) << name;
  }
}

}  // namespace
}  // namespace robust::e2e
