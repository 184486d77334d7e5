// The run state: every value of one analysis, created when the program starts and dropped
// when it ends. Each phase reads the records earlier phases filled and computes its own; the
// printers of the console and the report files only read them.
//
// Indices are 1-based as in the tables of the reports: experiments 1 to 18, observations 1 to
// NOBS, factor slots 1 to 8, levels 1 to 3 (level 0 of MFCT holds the overall mean), L18
// columns 1 to 8. Arrays are sized one larger and element 0 is unused unless said otherwise.
//
// Counts and indices (NF, NOBS, NLEV, DOF, NPL, levels) are integers from the place where they
// are read and checked on; every value the arithmetic of the reports works on is a single
// (binary32) and is computed in single precision, one rounding per operation.
//
// Glossary: the names the reports and the trace print, and what they stand for.
//   NF          number of factors, 5 to 8                       FactorSet
//   FLETTER     a factor's letter                               FactorRecord
//   FDESC       two blanks and its description cut to 10        FactorRecord
//   NLEV        its number of levels, 2 (factor 1 only) or 3    FactorRecord
//   LTEXT(l)    its level texts, 6 characters                   FactorRecord
//   FCOL        the L18 column that carries it (0: none)        FactorRecord
//   DOF, NPL    its degrees of freedom, experiments per level   FactorRecord, AnovaRow
//   TITLE       the run title, the parameter file's first item  FactorSet
//   YNAME       the response name, centred in 12                Response
//   YUNIT       a blank and the unit, 12 characters; YUNIT7 its first 7
//   NOBS        observations per experiment, 1 to 10            Response
//   LCODE       the L18 levels coded -1, 0, +1                  PlanCoding
//   LNUM        the L18 levels numbered 1, 2, 3                 PlanCoding
//   y           an observation as read                          Observations
//   TCVALUE     an observation's distance |YIDEAL - y|          Observations
//   YIDEAL      the working ideal value (0 unless smaller-the-better)
//   YMAX, YMIN  the extremes of the observations as read        Observations
//   SNVAL       an experiment's S/N ratio in dB                 SnSummary
//   YMEAN       an experiment's mean distance                   SnSummary
//   MFCT(s, l)  the level averages of S/N by slot and level     Anova
//   OVMEAN      the overall mean of the level averages          Anova
//   FACTLABEL   a factor's letter, "." and FDESC                Anova
//   FACTSQ      a factor's sum of squares                       AnovaRow
//   MEANSQ      FACTSQ / DOF                                    AnovaRow
//   EFFPCT      a factor's contribution in percent              AnovaRow
//   FRATIO      a factor's F ratio, MEANSQ / MEANERRSQ          AnovaRow
//   LEVSE       the standard error of one level average         AnovaRow
//   TOTSUMSQ    the total sum of squares                        Anova
//   TOTFACTSQ   the sum of every FACTSQ                         Anova
//   ERRSQ       TOTSUMSQ - TOTFACTSQ, signed, shown as |ERRSQ|  Anova
//   DOFERR      the error's degrees of freedom                  Anova
//   MEANERRSQ   |ERRSQ| / DOFERR                                Anova
//   ADDRATIO    |ERRSQ| / (DOFERR * TOTFACTSQ)                  Anova
//   POOLABLE    a factor may be pooled into the error           Pooling
//   POOLPOSSIBLE  at least one factor is poolable               Pooling
//   OPTLEVEL    a factor's optimum level                        Optimum
//   OPTMARK     "*" at the optimum level of Table 4.9           Optimum
//   OPTTEXT     the optimum-levels text of the trace            Optimum
//   MAXFACT, MINFACT  the chart's S/N range                     Optimum
//   NOMTEXT, NEWTEXT, SNNOM, SNOPT  a pass of the settings comparison  SettingsPass
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace robust {

inline constexpr int kExperiments = 18;
inline constexpr int kFactorSlots = 8;
inline constexpr int kColumns = 8;
inline constexpr int kMaxObservations = 10;
inline constexpr int kMfctSlots = 10;  // 8 factor slots and the two interaction slots

enum class SnType : std::int16_t {
  kSmallerTheBetter = 1,
  kLargerTheBetter = 2,
  kNominalTheBest = 3,
  kFourth = 4,  // accepted at the prompt though the menu does not list it: 10 log10(mean)
};

// The widths the parameter file's texts are cut or padded to.
inline constexpr std::size_t kFactorNameWidth = 10;  // a factor's description
inline constexpr std::size_t kLevelTextWidth = 6;    // a level text

// One control factor (or a default factor above NF).
struct FactorRecord {
  std::string FLETTER = " ";  // at most one character
  std::string FDESC = "  " + std::string(kFactorNameWidth, ' ');  // two blanks and the name
  std::int16_t NLEV = 3;
  std::array<std::string, 4> LTEXT = {"", std::string(kLevelTextWidth, ' '),
                                      std::string(kLevelTextWidth, ' '),
                                      std::string(kLevelTextWidth, ' ')};  // 1..3
  int FCOL = 0;  // L18 column 1..8; 0 when the factor has no column
  int DOF = 2;   // degrees of freedom
  int NPL = 6;   // experiments at each level

  // The description as the parameter file gives it, cut or padded to kFactorNameWidth:
  // FDESC without its two blanks.
  std::string_view name() const { return std::string_view(FDESC).substr(2); }
};

// The longest base name: the report names and their temporary names still fit the file
// systems' 255 bytes.
inline constexpr std::size_t kMaxBaseNameLength = 200;

// What the parameter file gives.
struct FactorSet {
  std::string base_name;  // stem of every report file's name, up to kMaxBaseNameLength
  std::string folder;     // the parameter file's folder, up to its last "/"; "" for the current
  bool utf8 = false;      // the file's texts are UTF-8: cut, padded and counted in characters
  std::string TITLE;
  int NF = 0;  // 5 to 8 once accepted
  std::array<FactorRecord, kFactorSlots + 1> factor{};  // 1..8
};

// The widths the measured-data file's header texts are cut or padded to.
inline constexpr std::size_t kResponseNameWidth = 12;  // YNAME, centred in it
inline constexpr std::size_t kUnitWidth = 11;          // the unit, after YUNIT's blank

// What the measured-data file's header gives.
struct Response {
  std::string YNAME;        // kResponseNameWidth characters, centred
  std::string YUNIT;        // a blank and the unit, kUnitWidth characters
  std::string YUNIT7;       // first 7 characters of YUNIT
  std::string ratio_label;  // " stdev/u RATIO"
  int NOBS = 0;             // 1 to 10 once accepted
  float ideal_as_read = 0.0f;
  bool utf8 = false;        // the file's texts are UTF-8: cut, padded and counted in characters

  // The unit as the file gives it, cut or padded to kUnitWidth: YUNIT without its blank.
  std::string_view unit() const { return std::string_view(YUNIT).substr(1); }
};

// The L18 array in its coded (-1, 0, +1) and numbered (1, 2, 3) forms.
struct PlanCoding {
  std::array<std::array<int, kColumns + 1>, kExperiments + 1> LCODE{};
  std::array<std::array<int, kColumns + 1>, kExperiments + 1> LNUM{};
};

struct Observations {
  // y(i, k): observation k of experiment i as read, and TCVALUE(i, k) = |YIDEAL - y|.
  std::array<std::array<float, kMaxObservations + 1>, kExperiments + 1> y{};
  std::array<std::array<float, kMaxObservations + 1>, kExperiments + 1> TCVALUE{};
  // The line of the measured-data file that observation k of experiment i stands on.
  std::array<std::array<int, kMaxObservations + 1>, kExperiments + 1> line{};
  // Whether the file lays out one experiment a line, judged from its first data lines when
  // the first observation is read: every experiment must then stand on a line of its own.
  bool one_experiment_a_line = false;
  float YIDEAL = 0.0f;
  float YMAX = -1e15f;
  float YMIN = 1e15f;
};

struct SnSummary {
  std::array<float, kExperiments + 1> SNVAL{};
  std::array<float, kExperiments + 1> YMEAN{};
};

// One factor's row of the analysis of variance. EFFPCT and FRATIO are whole numbers; they are
// held in 32 bits so that a very small error (a very large F ratio) is shown rather than
// ending the analysis.
struct AnovaRow {
  float FACTSQ = 0.0f;
  int DOF = 0;
  float MEANSQ = 0.0f;
  std::int32_t EFFPCT = 0;
  std::int32_t FRATIO = 0;
  float LEVSE = 0.0f;
};

enum class Verdict { kExcellent, kPoor, kFailure };

// The level averages and the analysis of variance.
struct Anova {
  // MFCT(s, l): slots 1..10, levels 0..3. Level 0 of a factor slot and every level of a
  // neutral slot hold OVMEAN. With a two-level factor 1, slots NF+1 and NF+2 first receive
  // the interaction cells of columns 1 and 2.
  std::array<std::array<float, 4>, kMfctSlots + 1> MFCT{};
  float OVMEAN = 0.0f;
  std::array<std::string, kFactorSlots + 1> FACTLABEL{};  // 1..8, 14 characters
  std::array<AnovaRow, kFactorSlots + 1> row{};           // 1..NF
  float TOTSUMSQ = 0.0f;
  float TOTFACTSQ = 0.0f;
  float ERRSQ = 0.0f;  // signed; shown and divided as |ERRSQ|
  std::int16_t DOFERR = 0;
  float MEANERRSQ = 0.0f;
  float ADDRATIO = 0.0f;
  Verdict verdict = Verdict::kExcellent;
};

// Which factors could be pooled into the error. The analysis never pools: every figure of the
// reports uses the unpooled error.
struct Pooling {
  std::array<bool, kFactorSlots + 1> POOLABLE{};  // 1..NF
  bool POOLPOSSIBLE = false;
};

struct Optimum {
  std::array<std::int16_t, kFactorSlots + 1> OPTLEVEL{};  // 1..NF
  std::string OPTTEXT;
  float MAXFACT = 0.0f;  // the chart's range, set only when the chart is drawn
  float MINFACT = 0.0f;

  // "*" at the optimum level of factor f, " " at its other levels.
  const char* OPTMARK(int f, int level) const { return OPTLEVEL[f] == level ? "*" : " "; }
};

// A level per factor slot, 1..8 (element 0 unused); 0 leaves the factor out.
using SettingLevels = std::array<std::int16_t, kFactorSlots + 1>;

// One pass of the settings comparison: the nominal settings against a candidate.
struct SettingsPass {
  enum class Kind { kOptimum, kNew };
  Kind kind = Kind::kOptimum;
  SettingLevels NOMINAL{};
  SettingLevels OPTINEW{};
  std::string NOMTEXT;  // "A1 B2 ... " (empty for numbers of factors without a prompt)
  std::string NEWTEXT;
  float SNNOM = 0.0f;
  float SNOPT = 0.0f;
};

struct RunState {
  bool GRAPHIC = false;
  SnType sn_type = SnType::kSmallerTheBetter;
  FactorSet factors;
  Response response;
  PlanCoding plan;
  Observations obs;
  SnSummary sn;
  Anova anova;
  Pooling pooling;
  Optimum optimum;
  // The settings comparison: the nominal levels once entered (none when the build asks
  // nothing for NF), and each pass that was not the end.
  std::optional<SettingLevels> nominal;
  std::vector<SettingsPass> passes;
  // The date and time of the report title line, taken when the report files are opened.
  std::string report_date;  // MM-DD-YYYY
  std::string report_time;  // HH:MM:SS
};

}  // namespace robust
