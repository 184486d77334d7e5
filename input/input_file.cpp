/*
 * Turns a file name into the text of the file, or ends the run with a console line that names it.
 * read_input_file only reports failure, by an empty optional, while the functions ending in
 * "_or_end" do not return on failure. Bytes are loaded whole before input_text_or_end looks for a
 * UTF-16 mark, so later readers work on one string.
 */
#include "input/input_file.h"

#include <cerrno>
#include <utility>

#include "format/cause_lines.h"
#include "format/utf16.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

namespace robust {

namespace {

constexpr const char* kBrokenUtf16Site = "2000:0016";

}  // namespace

bool has_extension(std::string_view name, std::string_view extension) {
  // The length test must come first: for a shorter name the subtraction would wrap around and
  // substr would throw.
  return name.size() >= extension.size() &&
         same_without_case(name.substr(name.size() - extension.size()), extension);
}

std::optional<std::string> read_input_file(const std::string& name) {
  // A NUL in a typed name would silently open the file named by the part before it.
  if (name.find('\0') != std::string::npos) return std::nullopt;

  UniqueFd file(open_for_reading(name));
  // Only a missing name leads to the search by case; a file that exists but can't be opened is not
  // replaced by a similarly named one.
  if (!file.valid() && errno == ENOENT) {
    if (const std::optional<std::string> other = find_without_case(name)) {
      file = UniqueFd(open_for_reading(*other));
    }
  }
  // A folder can be opened for reading on POSIX, so the kind is checked on the descriptor,
  // whichever name opened it.
  if (!file.valid() || kind_of(file.get()) == FileKind::kFolder) return std::nullopt;

  std::string bytes;
  if (read_to_end(file.get(), bytes) != 0) return std::nullopt;
  return bytes;
}

void end_with_file_not_found(const std::string& name, Site site, Printer& console) {
  stop_after_lines(console, {" FILE NOT FOUND: " + name}, ErrorKind::kFileNotFound,
                   std::string(text_of(ErrorKind::kFileNotFound)), site);
}

std::string input_text_or_end(std::string bytes, const std::string& name, Printer& console) {
  if (!starts_with_utf16_mark(bytes)) return bytes;
  std::optional<std::string> text = utf8_from_utf16(bytes);
  if (!text) {
    // A line of the file rules, not of the data checks: no cause for standard error.
    console.text(" THE FILE " + name + " IS NOT VALID UTF-16: SAVE IT AS UTF-8").end_line();
    fatal(ErrorKind::kBadInput, "File not valid UTF-16", kBrokenUtf16Site);
  }
  return std::move(*text);
}

std::string read_input_file_or_end(const std::string& name, Site site, Printer& console) {
  std::optional<std::string> bytes = read_input_file(name);
  // Does not return, so `bytes` holds a value below.
  if (!bytes) end_with_file_not_found(name, site, console);
  return input_text_or_end(std::move(*bytes), name, console);
}

}  // namespace robust
