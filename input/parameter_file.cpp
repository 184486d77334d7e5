/*
 * Asks at the console for the name of a parameter file, finds the file and reads a title, a factor
 * count and the factor descriptions from it into a FactorSet. obtain_parameter_file drives the
 * loop: base_name_for turns the typed name into a full and a shortened file name, and
 * read_parameter_file checks the items as it takes them. The items come in sequence from one
 * ItemReader, so the reading calls must stay in the order of the file. A kRejected verdict brings
 * the name question back, while the other verdicts return to the caller.
 */
#include "input/parameter_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "terminal/console.h"
#include "format/printer.h"
#include "input/console_entry.h"
#include "input/input_file.h"
#include "platform/files.h"
#include "input/item_reader.h"

namespace robust {
namespace {

constexpr const char* kOpenSite = "2000:0110";
constexpr std::string_view kExtension = ".PAR";
constexpr std::size_t kCutBaseName = 7;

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

// The program that writes Table 4.3, the optimum levels and the comparison for `nf` factors
// when this one does not.
std::string_view program_for(const BuildConfig& config, int nf) {
  // An empty result means that no note is needed: either this configuration reports `nf` itself,
  // or neither of the two others does.
  if (config.reports_nf(nf)) return {};
  for (const BuildConfig* other : {&config_8factor(), &config_6factor()})
    if (other->reports_nf(nf)) return other->program_name;
  return {};
}

void note_other_program(Printer& out, int nf, std::string_view program) {
  out.text(" NOTE: WITH " + std::to_string(nf) + " FACTORS, " + std::string(program) +
           " WRITES TABLE 4.3, THE OPTIMUM LEVELS")
      .end_line();
  line(out, " AND THE SETTINGS COMPARISON");
}

// The number of factors: the first number item that is not 0.
float read_factor_count(ItemReader& file) {
  // Starting at 0 forces at least one read; the items 0, 0, 7 give 7.
  float nf = 0.0f;
  while (nf == 0.0f) nf = file.read_number();
  return nf;
}

void reject_eighth_three_level(Printer& out) {
  line(out, " TOO  MANY  (3-LEVEL) FACTORS ?? ONLY 7 (3-LEVEL) FACTORS ALLOWED");
  line(out, " ?????");
}

void reject_second_two_level(Printer& out, const std::string& description, Encoding encoding) {
  out.text(" ERROR IN PARAMETER FILE!  PARAMETER  ")
      .text(description, encoding)
      .text(" SHOULD BE A 3-LEVEL FACTOR")
      .end_line();
  line(out, " ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE FIRST FACTOR");
  line(out, " =======");
}

// The plan has room for two or three levels only; any other count would leave the level
// tables and the analysis without a defined column or level.
void reject_level_count(Printer& out, const std::string& description, std::int16_t levels,
                        Encoding encoding) {
  out.text(" ERROR IN PARAMETER FILE!  PARAMETER  ")
      .text(description, encoding)
      .text(" HAS")
      .integer(levels)
      .text("LEVELS")
      .end_line();
  line(out, " ONLY 2 OR 3 LEVELS ALLOWED, AND 2 FOR THE FIRST FACTOR ONLY");
  line(out, " =======");
}

void reject_end_markers(Printer& out, const std::string& char1, const std::string& process,
                        Encoding encoding) {
  out.text(" CHAR1$  =").text(char1, encoding).zone().text(" PROCESS$ =").text(process, encoding)
      .end_line();
  line(out, " PARAMETER FILE HAVING MORE DATA ???");
  line(out, " ????");
}


// Reads factor f's items into `record`; false after the messages of a rejection.
bool read_factor(ItemReader& file, Printer& out, int f, FactorRecord& record) {
  const Encoding encoding = file.encoding();
  record.FLETTER = first_characters(file.read_text(), 1, encoding);
  record.FDESC = "  " + fit_to_width(file.read_text(), kFactorNameWidth, encoding);
  record.NLEV = file.read_integer();
  // Tested before the general level check so that a second 2-level factor gets its own message.
  // With f = 3, a count of 2 stops here and a count of 4 stops at the next test; with f = 1, a
  // count of 2 passes both.
  if (f > 1 && record.NLEV == 2) {
    reject_second_two_level(out, record.FDESC, encoding);
    return false;
  }
  if (record.NLEV != 2 && record.NLEV != 3) {
    reject_level_count(out, record.FDESC, record.NLEV, encoding);
    return false;
  }
  // The level count is 2 or 3 by now, which bounds the index into LTEXT. Levels are counted from
  // 1.
  for (int k = 1; k <= record.NLEV; ++k)
    record.LTEXT[k] = fit_to_width(file.read_text(), kLevelTextWidth, encoding);
  return true;
}

}  // namespace

// Splits off the folder, then removes the extension if one was typed and otherwise supplies .PAR.
// Once past the length check, FLANGES1 gives the file name FLANGES1.PAR and the cut file name
// FLANGES.PAR; for WELD8 both names are the same.
BaseNameResult base_name_for(const std::string& typed_name) {
  BaseNameResult r;
  const std::size_t leaf = folder_part_length(typed_name);
  r.folder = typed_name.substr(0, leaf);
  r.base_name = typed_name.substr(leaf);
  // The extension as typed: of weld8.par and WELD8.PAR side by side, each name opens its own.
  std::string extension(kExtension);
  if (has_extension(r.base_name, kExtension)) {
    extension = r.base_name.substr(r.base_name.size() - kExtension.size());
    r.base_name.resize(r.base_name.size() - kExtension.size());
  }
  // Only the flag is set in this result, so the caller must test too_long before using any name.
  if (r.base_name.size() > kMaxBaseNameLength) return {.too_long = true};
  r.file_name = r.folder + r.base_name + extension;
  // Seven characters of a name typed in UTF-8, never part of one.
  r.cut_base_name = first_characters(r.base_name, kCutBaseName,
                                     encoding_for(is_utf8(r.base_name)));
  r.cut_file_name = r.folder + r.cut_base_name + extension;
  return r;
}

ParameterVerdict read_parameter_file(const BuildConfig& config, ItemReader& file, Printer& out,
                                     FactorSet& factors) {
  // Only the folder and base name, which the caller has already set, carry over. Everything else
  // starts from its defaults, so nothing from a previously rejected file remains.
  FactorSet fresh;
  fresh.base_name = std::move(factors.base_name);
  fresh.folder = std::move(factors.folder);
  fresh.utf8 = file.encoding() == Encoding::kUtf8;
  factors = std::move(fresh);

  factors.TITLE = file.read_text();
  // Taken before any further read, while the title is still the last text. It is needed only if
  // the count turns out to be out of range, to explain a likely cause.
  const bool title_cut_at_comma = file.last_text_ended_at_comma();
  const float count = read_factor_count(file);
  // 4.5 is out of range here, while 5.5 passes and is stopped by the whole-number test below. This
  // verdict ends the asking in obtain_parameter_file, whereas kRejected repeats it.
  if (count < 5.0f || count > 8.0f) {
    report_factor_count(out, count, "  IS OUT OF RANGE (5 TO 8)");
    if (title_cut_at_comma)
      line(out, "  A TITLE THAT HOLDS A COMMA MUST STAND BETWEEN DOUBLE QUOTES");
    return ParameterVerdict::kFactorsOutOfRange;
  }
  // Every later phase counts whole factors; a fractional count would leave one half-read.
  if (count != std::trunc(count)) {
    report_factor_count(out, count, "  IS NOT A WHOLE NUMBER");
    return ParameterVerdict::kRejected;
  }
  factors.NF = static_cast<int>(count);
  out.text(" NF =").integer(factors.NF).end_line();
  // The note is information only; reading goes on with the same count.
  if (const std::string_view other = program_for(config, factors.NF); !other.empty())
    note_other_program(out, factors.NF, other);

  const int nf = factors.NF;
  bool first_has_two_levels = false;
  for (int f = 1; f <= nf; ++f) {
    // Eight factors are accepted only as one 2-level factor followed by seven 3-level ones. If
    // factor 1 has three levels, the loop stops here before any item of factor 8 is read.
    if (f == 8 && !first_has_two_levels) {
      reject_eighth_three_level(out);
      return ParameterVerdict::kRejected;
    }
    if (!read_factor(file, out, f, factors.factor[f]))
      return ParameterVerdict::kRejected;
    if (f == 1 && factors.factor[1].NLEV == 2) first_has_two_levels = true;
  }
  // Factor slots are counted from 1, so with NF = 6 this blanks slots 7 up to and including
  // kFactorSlots.
  for (int f = nf + 1; f <= kFactorSlots; ++f) factors.factor[f] = FactorRecord{};

  // Two closing items must each read exactly "0". If the file describes more factors than its
  // count says, the next factor's items land here and the file is rejected.
  const std::string char1 = file.read_text();
  const std::string process = file.read_text();
  if (char1 != "0" || process != "0") {
    reject_end_markers(out, char1, process, file.encoding());
    return ParameterVerdict::kRejected;
  }
  return ParameterVerdict::kAccepted;
}

ParameterVerdict obtain_parameter_file(const BuildConfig& config, Console& console,
                                       FactorSet& factors,
                                       const std::optional<std::string>& answer) {
  for (bool first = true;; first = false) {
    ask_for_name(config, console);
    // The supplied answer serves the first round only; reusing it after a rejection would repeat
    // the same failure endlessly.
    std::string typed = enter_text_or(console, first ? answer : std::nullopt);
    if (typed.empty()) typed = std::string(config.default_parameter_file);
    const BaseNameResult name = base_name_for(typed);
    if (name.too_long) {
      line(console.out(), " FILENAME TOO LONG, AT MOST " + std::to_string(kMaxBaseNameLength) +
                              " CHARACTERS BEFORE .PAR ");
      continue;
    }
    // Stored before the file is read because read_parameter_file keeps these two fields when it
    // resets the rest.
    factors.folder = name.folder;
    factors.base_name = name.base_name;
    std::string found = name.file_name;
    std::optional<std::string> bytes = read_input_file(found);
    // The shortened name is tried only if it differs from the full one, and the full name has
    // priority. When it succeeds, base_name and `found` follow the file actually opened.
    if (!bytes && name.cut_base_name != name.base_name) {
      bytes = read_input_file(name.cut_file_name);
      if (bytes) {
        factors.base_name = name.cut_base_name;
        found = name.cut_file_name;
      }
    }
    // This call must not return, since `bytes` is dereferenced right after it. The message gives
    // the full name, not the shortened one.
    if (!bytes) end_with_file_not_found(name.file_name, kOpenSite, console.out());
    ItemReader file(input_text_or_end(std::move(*bytes), found, console.out()),
                    kParameterFileTexts, console.out());
    const ParameterVerdict verdict = read_parameter_file(config, file, console.out(), factors);
    // A rejected file is dropped with `file`, and the name is asked again.
    if (verdict != ParameterVerdict::kRejected) return verdict;
  }
}

}  // namespace robust
