// The run state: every value of one analysis, created when the program starts and dropped
// when it ends. Each phase reads the fields earlier phases filled and fills its own.
//
// Indices are 1-based as in the tables of the reports: experiments 1 to 18, observations 1 to
// NOBS, factor slots 1 to 8, levels 1 to 3 (level 0 of MFCT holds the overall mean), L18
// columns 1 to 8. Arrays are sized one larger and element 0 is unused unless said otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

// One control factor (or a default factor above NF).
struct FactorRecord {
  std::string FLETTER = " ";                // at most one character
  std::string FDESC = std::string(12, ' ');  // two blanks and 10 characters
  std::int16_t NLEV = 3;
  std::array<std::string, 4> LTEXT{"", "      ", "      ", "      "};  // 1..3, 6 characters
  int FCOL = 0;      // L18 column 1..8; 0 when the factor has no column
  float DOF = 2.0f;  // degrees of freedom
  float NPL = 6.0f;  // experiments at each level
};

// What the parameter file gives.
struct FactorSet {
  std::string base_name;  // stem of every file name, at most 7 characters
  std::string TITLE;
  float NF = 0.0f;  // 5 to 8 once accepted
  std::array<FactorRecord, kFactorSlots + 1> factor{};  // 1..8

  int nf() const { return static_cast<int>(NF); }
};

// What the measured-data file's header gives.
struct Response {
  std::string YNAME;        // 12 characters, centred
  std::string YUNIT;        // 12 characters: a blank and the unit
  std::string YUNIT7;       // first 7 characters of YUNIT
  std::string ratio_label;  // " stdev/u RATIO"
  float NOBS = 0.0f;
  float ideal_as_read = 0.0f;
};

// The L18 array in its coded (-1, 0, +1) and numbered (1, 2, 3) forms.
struct PlanCoding {
  std::array<std::array<float, kColumns + 1>, kExperiments + 1> LCODE{};
  std::array<std::array<float, kColumns + 1>, kExperiments + 1> LNUM{};
};

struct Observations {
  // TCVALUE(i, k) = |YIDEAL - y| for observation k of experiment i.
  std::array<std::array<float, kMaxObservations + 1>, kExperiments + 1> TCVALUE{};
  float YIDEAL = 0.0f;
  float YMAX = -1e15f;
  float YMIN = 1e15f;
};

struct SnSummary {
  std::array<float, kExperiments + 1> SNVAL{};
  std::array<float, kExperiments + 1> YMEAN{};
};

// EFFPCT and FRATIO are whole numbers; they are held in 32 bits so that a very small error
// (a very large F ratio) is shown rather than ending the analysis.
struct AnovaRow {
  float FACTSQ = 0.0f;
  float DOF = 0.0f;
  float MEANSQ = 0.0f;
  std::int32_t EFFPCT = 0;
  std::int32_t FRATIO = 0;
  float LEVSE = 0.0f;
  bool POOLABLE = false;
  std::int16_t OPTLEVEL = 0;
};

struct Anova {
  // MFCT(s, l): slots 1..10, levels 0..3. Level 0 of a factor slot and every level of a
  // neutral slot hold OVMEAN. With a two-level factor 1, slots NF+1 and NF+2 first receive
  // the interaction cells of columns 1 and 2.
  std::array<std::array<float, 4>, kMfctSlots + 1> MFCT{};
  float OVMEAN = 0.0f;
  std::array<AnovaRow, kFactorSlots + 1> row{};      // 1..NF
  std::array<std::string, kFactorSlots + 1> FACTLABEL{};  // 1..8, 14 characters
  float TOTSUMSQ = 0.0f;
  float TOTFACTSQ = 0.0f;
  float ERRSQ = 0.0f;  // signed; shown and divided as |ERRSQ|
  std::int16_t DOFERR = 0;
  float MEANERRSQ = 0.0f;
  float ADDRATIO = 0.0f;
  bool POOLPOSSIBLE = false;
};

struct Optimum {
  std::array<std::array<std::string, 4>, kFactorSlots + 1> OPTMARK;  // "*" or " "
  std::string OPTTEXT;
  float MAXFACT = 0.0f;
  float MINFACT = 0.0f;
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
  Optimum optimum;
};

}  // namespace robust
