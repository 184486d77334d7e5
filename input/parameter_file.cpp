#include "input/parameter_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "terminal/console.h"
#include "format/printer.h"
#include "input/console_entry.h"
#include "input/input_file.h"
#include "input/item_reader.h"

namespace robust {
namespace {

constexpr const char* kOpenSite = "2000:0110";
constexpr std::string_view kExtension = ".PAR";
constexpr std::size_t kMaxNameWithExtension = 11;
constexpr std::size_t kMaxBaseName = 7;

// Cut or padded with blanks to `width` characters.
std::string fit(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

void line(Printer& out, std::string_view text) { out.text(text).end_line(); }

void ask_for_name(const BuildConfig& config, Console& console) {
  line(console.out(), "  TYPE THE FILENAME.EXT  WHICH CONTAINS PARAMETER DATA");
  console.out()
      .text("  <CR> TO READ FROM THE DEFAULT FILE '")
      .text(config.default_parameter_file)
      .text("' ")
      .end_line();
}

void report_factor_count(Printer& out, float nf, std::string_view verdict) {
  out.text("  NUMBER OF FACTORS =").number(nf).text(verdict).end_line();
  line(out, "  CHECK YOUR .PAR FILE  FOR NUMBER OF FACTORS");
}

// The number of factors: the first number item that is not 0.
float read_factor_count(ItemReader& file) {
  float nf = 0.0f;
  while (nf == 0.0f) nf = file.read_number();
  return nf;
}

void reject_eighth_three_level(Printer& out) {
  line(out, " TOO  MANY  (3-LEVEL) FACTORS ?? ONLY 7 (3-LEVEL) FACTORS ALLOWED");
  line(out, " ?????");
}

void reject_second_two_level(Printer& out, const std::string& description) {
  out.text(" ERROR IN PARAMETER FILE!  PARAMETER  ")
      .text(description)
      .text(" SHOULD BE A 3-LEVEL FACTOR")
      .end_line();
  line(out, " ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE FIRST FACTOR");
  line(out, " =======");
}

// The plan has room for two or three levels only; any other count would leave the level
// tables and the analysis without a defined column or level.
void reject_level_count(Printer& out, const std::string& description, std::int16_t levels) {
  out.text(" ERROR IN PARAMETER FILE!  PARAMETER  ")
      .text(description)
      .text(" HAS")
      .integer(levels)
      .text("LEVELS")
      .end_line();
  line(out, " ONLY 2 OR 3 LEVELS ALLOWED, AND 2 FOR THE FIRST FACTOR ONLY");
  line(out, " =======");
}

void reject_end_markers(Printer& out, const std::string& char1, const std::string& process) {
  out.text(" CHAR1$  =").text(char1).zone().text(" PROCESS$ =").text(process).end_line();
  line(out, " PARAMETER FILE HAVING MORE DATA ???");
  line(out, " ????");
}

void make_default(FactorRecord& record) {
  record.FLETTER = " ";
  record.FDESC = std::string(12, ' ');
  record.NLEV = 3;
  for (int k = 1; k <= 3; ++k) record.LTEXT[k] = std::string(6, ' ');
}

// Reads factor f's items into `record`; false after the messages of a rejection.
bool read_factor(ItemReader& file, Printer& out, int f, FactorRecord& record) {
  record.FLETTER = file.read_text().substr(0, 1);
  record.FDESC = "  " + fit(file.read_text(), 10);
  record.NLEV = file.read_integer();
  if (f > 1 && record.NLEV == 2) {
    reject_second_two_level(out, record.FDESC);
    return false;
  }
  if (record.NLEV != 2 && record.NLEV != 3) {
    reject_level_count(out, record.FDESC, record.NLEV);
    return false;
  }
  for (int k = 1; k <= record.NLEV; ++k) record.LTEXT[k] = fit(file.read_text(), 6);
  return true;
}

}  // namespace

BaseNameResult base_name_for(const std::string& typed_name) {
  if (has_extension(typed_name, kExtension)) {
    if (typed_name.size() > kMaxNameWithExtension) return {true, "", ""};
    // At most 11 characters: the part before the extension is the whole base name.
    return {false, typed_name.substr(0, typed_name.size() - kExtension.size()), typed_name};
  }
  std::string base_name = typed_name.substr(0, std::min(kMaxBaseName, typed_name.size()));
  std::string file_name = base_name + std::string(kExtension);
  return {false, std::move(base_name), std::move(file_name)};
}

ParameterVerdict read_parameter_file(ItemReader& file, Printer& out, FactorSet& factors) {
  const std::string base_name = factors.base_name;
  factors = FactorSet{};
  factors.base_name = base_name;

  factors.TITLE = file.read_text();
  const float count = read_factor_count(file);
  if (count < 5.0f || count > 8.0f) {
    report_factor_count(out, count, "  IS OUT OF RANGE (5 TO 8)");
    return ParameterVerdict::kFactorsOutOfRange;
  }
  // Every later phase counts whole factors; a fractional count would leave one half-read.
  if (count != std::trunc(count)) {
    report_factor_count(out, count, "  IS NOT A WHOLE NUMBER");
    return ParameterVerdict::kRejected;
  }
  factors.NF = static_cast<int>(count);
  out.text(" NF =").integer(factors.NF).end_line();

  const int nf = factors.NF;
  bool first_has_two_levels = false;
  for (int f = 1; f <= nf; ++f) {
    if (f == 8 && !first_has_two_levels) {
      reject_eighth_three_level(out);
      return ParameterVerdict::kRejected;
    }
    if (!read_factor(file, out, f, factors.factor[f]))
      return ParameterVerdict::kRejected;
    if (f == 1 && factors.factor[1].NLEV == 2) first_has_two_levels = true;
  }
  for (int f = nf + 1; f <= kFactorSlots; ++f) make_default(factors.factor[f]);

  const std::string char1 = file.read_text();
  const std::string process = file.read_text();
  if (char1 != "0" || process != "0") {
    reject_end_markers(out, char1, process);
    return ParameterVerdict::kRejected;
  }
  return ParameterVerdict::kAccepted;
}

ParameterVerdict obtain_parameter_file(const BuildConfig& config, Console& console,
                                       FactorSet& factors,
                                       const std::optional<std::string>& answer) {
  for (bool first = true;; first = false) {
    ask_for_name(config, console);
    std::string typed = enter_text_or(console, first ? answer : std::nullopt);
    if (typed.empty()) typed = std::string(config.default_parameter_file);
    const BaseNameResult name = base_name_for(typed);
    if (name.too_long) {
      line(console.out(), " FILENAME TOO LONG, ONLY ???????.PAR ALLOWED ");
      continue;
    }
    factors.base_name = name.base_name;
    ItemReader file(read_input_file_or_end(name.file_name, kOpenSite, console.out()));
    const ParameterVerdict verdict = read_parameter_file(file, console.out(), factors);
    // A rejected file is dropped with `file`, and the name is asked again.
    if (verdict != ParameterVerdict::kRejected) return verdict;
  }
}

}  // namespace robust
