/*
 * Loads a whole input file into memory, trying the exact name first and a match in another letter
 * case second. Failures come back as an empty optional, which read_input_file_or_end turns into a
 * console line and the end of the run.
 */
#include "input/input_file.h"

#include <cerrno>
#include <utility>

#include "core/unique_fd.h"
#include "platform/files.h"

namespace robust {

namespace {


}  // namespace

bool has_extension(std::string_view name, std::string_view extension) {
  // The length test must come first: with a shorter name the subtraction would wrap around.
  return name.size() >= extension.size() &&
         same_without_case(name.substr(name.size() - extension.size()), extension);
}

std::optional<std::string> read_input_file(const std::string& name) {
  // A NUL in a typed name would silently open the file named by the part before it.
  if (name.find('\0') != std::string::npos) return std::nullopt;

  UniqueFd file(open_for_reading(name));
  // Another case is tried just for a missing file; one that exists but cannot be opened is not
  // replaced by a namesake.
  if (!file.valid() && errno == ENOENT) {
    if (const std::optional<std::string> other = find_without_case(name)) {
      file = UniqueFd(open_for_reading(*other));
    }
  }
  if (!file.valid() || kind_of(file.get()) == FileKind::kFolder) return std::nullopt;

  std::string bytes;
  if (read_to_end(file.get(), bytes) != 0) return std::nullopt;
  return bytes;
}

void end_with_file_not_found(const std::string& name, Site site, Printer& console) {
  console.text(" FILE NOT FOUND: ").text(name).end_line();
  fatal("File not found", site);
}

std::string read_input_file_or_end(const std::string& name, Site site, Printer& console) {
  std::optional<std::string> bytes = read_input_file(name);
  if (!bytes) end_with_file_not_found(name, site, console);
  return std::move(*bytes);
}

}  // namespace robust
