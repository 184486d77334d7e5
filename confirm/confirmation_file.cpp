#include "confirm/confirmation_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "confirm/settings.h"
#include "core/run_end.h"
#include "format/printer.h"
#include "input/data_layout.h"
#include "input/input_file.h"

namespace robust {
namespace {

constexpr int kLayoutLines = 18;
constexpr std::size_t kShownLength = 20;  // of an item quoted in a refusal
constexpr std::size_t kShownSetting = 40;

// A rule of the file broken: its refusal, thrown to the one place that returns it.
struct Refusal {
  std::string text;
};

[[noreturn]] void refuse(std::string text) { throw Refusal{std::move(text)}; }

std::string line_of_file(int line) {
  return "LINE " + std::to_string(line) + " OF THE " + std::string(kConfirmationFileTexts.name);
}

// The lines a shared rule wrote for the console, as one line: each without its leading
// blank, joined by a blank; the error's own message when it wrote none.
std::string refusal_of(const FatalError& error, Printer& lines, int line) {
  std::vector<std::string> written;
  const std::string text = lines.take();
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string one = text.substr(start, end - start);
    if (!one.empty() && one.back() == '\r') one.pop_back();
    if (!one.empty()) written.push_back(std::move(one));
    start = end + 1;
  }
  if (!written.empty()) return cause_of_lines(written);
  std::string message = error.message;
  std::transform(message.begin(), message.end(), message.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return line_of_file(line) + ": " + message;
}

std::string quoted(const std::string& text, Encoding encoding, std::size_t length) {
  return "\"" + first_characters(text, length, encoding) + "\"";
}

// The level an item gives, 0 to 3; nullopt for anything else.
std::optional<std::int16_t> level_of(const NumberItem& item) {
  if (!is_plain_number(item) || std::floor(item.value) != item.value) return std::nullopt;
  if (item.value < 0.0f || item.value > 3.0f) return std::nullopt;
  return static_cast<std::int16_t>(item.value);
}

class Reader {
 public:
  Reader(std::string bytes, const FactorSet& factors, int nobs, Printer& lines)
      : data_(std::move(bytes), kConfirmationFileTexts, lines), factors_(factors), nobs_(nobs) {}

  ConfirmationFile read() {
    read_setting();
    for (int i = 1; read_experiment(i); ++i) {
    }
    if (file_.experiments.empty())
      refuse("THE " + std::string(kConfirmationFileTexts.name) +
             " HOLDS NO OBSERVATIONS AFTER THE SETTING ON LINE " +
             std::to_string(file_.setting_line));
    return std::move(file_);
  }

  int line() const { return data_.line(); }

 private:
  // The next item, or nothing at the end of the file; lines without items are passed by.
  std::optional<NumberItem> next_item() {
    if (pending_) return std::exchange(pending_, std::nullopt);
    data_.skip_lines_without_items();
    if (!data_.has_item()) return std::nullopt;
    return data_.read_number_item();
  }

  // The items of the first line that holds one; the item after them, on a later line, is
  // kept for the first observation.
  void read_setting() {
    std::optional<NumberItem> item = next_item();
    if (!item) refuse("THE " + std::string(kConfirmationFileTexts.name) + " IS EMPTY: IT HOLDS NO SETTING");
    const int line = item->line;
    file_.setting_line = line;
    std::vector<NumberItem> items;
    while (item && item->line == line) {
      items.push_back(std::move(*item));
      item = next_item();
    }
    pending_ = std::move(item);
    check_setting(items, line);
  }

  void check_setting(const std::vector<NumberItem>& items, int line) {
    std::string shown;
    for (const NumberItem& item : items) shown += (shown.empty() ? "" : ",") + item.text;
    const std::string head = line_of_file(line) + " HOLDS THE SETTING " +
                             quoted(shown, data_.encoding(), kShownSetting) + ": ";
    std::vector<std::int16_t> levels;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const std::optional<std::int16_t> level = level_of(items[k]);
      if (!level) refuse(head + "LEVEL " + std::to_string(k + 1) + " IS NOT A LEVEL 1 TO 3");
      levels.push_back(*level);
    }
    std::string misfit = levels_misfit(factors_, levels);
    std::transform(misfit.begin(), misfit.end(), misfit.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (!misfit.empty()) refuse(head + misfit);
    for (std::size_t f = 1; f <= levels.size(); ++f) {
      if (levels[f - 1] == 0)
        refuse(head + "LEVEL 0 LEAVES FACTOR " + std::to_string(f) +
               " OUT: A CONFIRMATION EXPERIMENT SETS EVERY FACTOR");
      file_.levels[f] = levels[f - 1];
    }
  }

  // Experiment i, or false when the file ends before it.
  bool read_experiment(int i) {
    std::vector<float> values;
    int first_line = 0;
    for (int k = 1; k <= nobs_; ++k) {
      const std::optional<NumberItem> item = next_item();
      if (!item) {
        if (k == 1) return false;
        refuse(layout_slip(i, k, nobs_, -1, first_line, 0, kConfirmationFileTexts).substr(1));
      }
      check_number(*item, i, k);
      if (k == 1) first_line = item->line;
      if (i == 1 && k == 1) judge_the_layout();
      const int previous = i > 1 ? last_line_ : 0;
      const std::string slip =
          layout_slip(i, k, nobs_, item->line, first_line, previous, kConfirmationFileTexts);
      if (!slip.empty()) refuse(slip.substr(1));
      values.push_back(item->value);
      last_line_ = item->line;
    }
    file_.experiments.push_back(std::move(values));
    file_.lines.push_back(first_line);
    return true;
  }

  void check_number(const NumberItem& item, int i, int k) {
    if (is_plain_number(item)) return;
    const std::string which = line_of_file(item.line) + ": OBSERVATION " + std::to_string(k) +
                              " OF EXPERIMENT " + std::to_string(i);
    if (item.text.empty()) refuse(which + " IS AN EMPTY FIELD");
    refuse(which + " IS NOT A NUMBER: " + quoted(item.text, data_.encoding(), kShownLength));
  }

  // From the first data lines, with the first observation read: a layout that would read
  // other numbers as observations is refused as in the data file.
  void judge_the_layout() {
    const LayoutJudgement judgement = judge_layout(
        data_.digit_lines_from_last_item(kLayoutLines), nobs_, kConfirmationFileTexts);
    if (!judgement.refusal.empty()) refuse(cause_of_lines(judgement.refusal));
  }

  ItemReader data_;
  const FactorSet& factors_;
  int nobs_;
  std::optional<NumberItem> pending_;
  int last_line_ = 0;
  ConfirmationFile file_;
};

}  // namespace

ConfirmationRead read_confirmation_bytes(std::string bytes, const std::string& name,
                                         const FactorSet& factors, int nobs) {
  // The shared rules write their console lines here, to be said in the refusal instead.
  Printer lines(Printer::Kind::kConsole);
  std::optional<Reader> reader;
  try {
    reader.emplace(input_text_or_end(std::move(bytes), name, lines), factors, nobs, lines);
    return {reader->read(), {}};
  } catch (const Refusal& refusal) {
    return {std::nullopt, refusal.text};
  } catch (const FatalError& error) {
    return {std::nullopt, refusal_of(error, lines, reader ? reader->line() : 1)};
  }
}

ConfirmationRead read_confirmation_file(const std::string& name, const FactorSet& factors,
                                        int nobs) {
  const std::optional<std::string> bytes = read_input_file(name);
  if (!bytes) return {std::nullopt, "FILE NOT FOUND"};
  return read_confirmation_bytes(*bytes, name, factors, nobs);
}

}  // namespace robust
