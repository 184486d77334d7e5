/*
 * Builds the console block as a vector of lines and then prints it. confirmation_lines first
 * settles the mean's label, encoding and decimals in one Columns, so that the experiments' table
 * and the summary show the mean alike. The add_ functions then append to the same vector in the
 * order of display, which makes the order of their calls the layout. write_confirmation alone
 * touches the printer, so the text can be had without a console.
 */
#include "results/confirmation_lines.h"

#include <string_view>

#include "confirm/settings.h"
#include "results/page_number.h"

namespace robust {
namespace {

constexpr int kSnDecimals = 2;
constexpr int kMeanDigits = 4;
constexpr std::size_t kNumberColumn = 12;  // the experiments' and the summary's figures
constexpr std::size_t kLabelWidth = 18;    // the summary's row names

// Pads on the left up to `width`, counted as `encoding` says, so that a unit with multi-byte
// characters does not shift its column. Text that is already as wide comes back whole, never cut;
// the comparison comes first because the unsigned subtraction would wrap on longer text.
std::string right(const std::string& text, std::size_t width, Encoding encoding = Encoding::kBytes) {
  const std::size_t length = text_width(text, encoding);
  return length >= width ? text : std::string(width - length, ' ') + text;
}

std::string left(const std::string& text, std::size_t width, Encoding encoding) {
  const std::size_t length = text_width(text, encoding);
  return length >= width ? text : text + std::string(width - length, ' ');
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // An empty or all-blank text must leave here, as substr from npos would throw. Otherwise "  MM
  // " has its first letter at 2 and its last at 3, so 3 - 2 + 1 = 2 characters are kept.
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// "A1 B3 C1 D2": the settings text without its final blank.
std::string setting_text(const FactorSet& factors, const SettingLevels& levels) {
  std::string text = settings_text(factors, levels);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

struct Columns {
  std::string mean_label;  // "MEAN, MM"
  Encoding encoding;       // of the data file's texts
  int mean_decimals;
};

Columns columns_of(const Confirmation& c, const Response& response) {
  const std::string unit = trimmed(response.YUNIT);
  // Each mean that can be shown goes into the choice of decimals: the average, the prediction, the
  // interval's bounds if there are any, and the experiments' own. One number of decimals then
  // serves both tables.
  std::vector<double> means = {c.mean.measured, c.mean.predicted};
  if (c.mean.interval) means.insert(means.end(), {c.mean.interval->low, c.mean.interval->high});
  for (const ConfirmationExperiment& e : c.experiments) means.push_back(e.mean);
  return {unit.empty() ? "MEAN" : "MEAN, " + unit, encoding_for(response.utf8),
          decimals_for(means, kMeanDigits)};
}

void add_experiments(const Confirmation& c, const Columns& col, std::vector<std::string>& out) {
  out.push_back("    EXPERIMENT" + right("S/N RATIO, dB", 17) +
                right(col.mean_label, 20, col.encoding));
  // The widths 14, 17 and 20 repeat those of the heading, where "    EXPERIMENT" is itself 14
  // characters long; change both together or the columns part.
  const auto row = [&](const std::string& head, double sn, double mean) {
    out.push_back(right(head, 14) + right(fixed_text(sn, kSnDecimals), 17) +
                  right(fixed_text(mean, col.mean_decimals), 20));
  };
  for (std::size_t i = 0; i < c.experiments.size(); ++i)
    row(std::to_string(i + 1), c.experiments[i].sn, c.experiments[i].mean);
  // The averages are taken from the confirmation as they stand and not computed again from the
  // rows above.
  row("AVERAGE", c.sn.measured, c.mean.measured);
}

void add_summary(const Confirmation& c, const Columns& col, std::vector<std::string>& out) {
  const int r = c.runs();
  out.push_back(std::string(kLabelWidth, ' ') + right("MEASURED", kNumberColumn) +
                right("PREDICTED", kNumberColumn) + "   95 % INTERVAL FOR " + std::to_string(r) +
                (r == 1 ? " EXPERIMENT" : " EXPERIMENTS"));
  // The two bounds get the same decimals as the measured and predicted figures, so that a reader
  // can compare them digit by digit.
  const auto row = [&](const std::string& label, const ConfirmedFigure& figure, int decimals) {
    const std::string interval =
        figure.interval ? fixed_text(figure.interval->low, decimals) + " TO " +
                              fixed_text(figure.interval->high, decimals)
                        : "NONE";
    // The leading blank counts in the label's width: " S/N RATIO, dB" is 14 characters and gets 4
    // blanks to reach 18. The three blanks before the interval match those before its heading.
    out.push_back(left(" " + label, kLabelWidth, col.encoding) +
                  right(fixed_text(figure.measured, decimals), kNumberColumn) +
                  right(fixed_text(figure.predicted, decimals), kNumberColumn) + "   " + interval);
  };
  row("S/N RATIO, dB", c.sn, kSnDecimals);
  row(col.mean_label, c.mean, col.mean_decimals);
}

// The verdict of one figure: within or outside, with the verdict's words below, the longer
// cut after its colon to fit the console; or why it is not judged.
void add_verdict(const std::string& what, const ConfirmedFigure& figure, bool below_zero,
                 std::vector<std::string>& out) {
  // An existing verdict goes first; below_zero is looked at only when there is none, and then
  // merely picks the reason to print.
  if (figure.within) {
    out.push_back(" " + what + (*figure.within ? ": WITHIN ITS INTERVAL" : ": OUTSIDE ITS INTERVAL"));
    const std::string_view words = *figure.within ? kModelHolds : kLookBeforeAdopting;
    const std::size_t colon = words.find(": ");
    if (colon == std::string_view::npos) {
      out.push_back("  " + std::string(words));
    } else {
      // The first piece keeps its colon (colon + 1), and the second starts after the blank that
      // follows it (colon + 2).
      out.push_back("  " + std::string(words.substr(0, colon + 1)));
      out.push_back("  " + std::string(words.substr(colon + 2)));
    }
  } else if (below_zero) {
    out.push_back(" " + what + ": NOT JUDGED: PREDICTED BELOW 0, WHERE NO OBSERVATION OF THE STUDY IS");
  } else {
    out.push_back(" " + what + ": NOT JUDGED: NO ERROR TO MAKE AN INTERVAL OF");
  }
}

void add_gain(const Confirmation& c, const FactorSet& factors, std::vector<std::string>& out) {
  // Both are needed: the levels to name the setting and its predicted ratio to subtract.
  if (!c.nominal || !c.nominal_sn) {
    out.push_back(" GAIN: NOT MEASURED, NO NOMINAL SETTINGS WERE ENTERED");
    return;
  }
  out.push_back(" NOMINAL SETTING " + setting_text(factors, *c.nominal) + ": PREDICTED S/N RATIO " +
                fixed_text(*c.nominal_sn, kSnDecimals) + " dB");
  // Both gains are differences from the nominal setting's prediction, not from a measurement
  // there. With 11.875 measured, 12 predicted and 7.5 at the nominal setting they are 4.375, shown
  // as 4.38, and 4.50. The subtraction comes before the rounding.
  out.push_back(" GAIN OVER IT: MEASURED " + fixed_text(c.sn.measured - *c.nominal_sn, kSnDecimals) +
                " dB, PREDICTED " + fixed_text(c.sn.predicted - *c.nominal_sn, kSnDecimals) +
                " dB");
}

}  // namespace

std::vector<std::string> confirmation_lines(const Confirmation& c, const FactorSet& factors,
                                            const Response& response) {
  const Columns col = columns_of(c, response);
  std::vector<std::string> out = {
      "", " CONFIRMATION EXPERIMENTS OF " + c.file + " AT " + setting_text(factors, c.levels)};
  add_experiments(c, col, out);
  out.push_back(" ");
  add_summary(c, col, out);
  out.push_back(" ");
  // A ratio in dB may well be negative, so the reason "predicted below 0" is ruled out here and
  // left to the mean.
  add_verdict("S/N RATIO", c.sn, false, out);
  add_verdict("MEAN", c.mean, c.mean_flags.mean_below_zero_for_positive_data, out);
  out.push_back(" ");
  add_gain(c, factors, out);
  return out;
}

void write_confirmation(const Confirmation& confirmation, const FactorSet& factors,
                        const Response& response, Printer& console) {
  // The encoding is decided line by line: a file name or a unit that is not UTF-8 makes its own
  // lines count in bytes and leaves the others alone.
  for (const std::string& line : confirmation_lines(confirmation, factors, response))
    console.text(line, is_utf8(line) ? Encoding::kUtf8 : Encoding::kBytes).end_line();
}

}  // namespace robust
