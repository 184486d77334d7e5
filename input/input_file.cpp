#include "input/input_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "core/unique_fd.h"

namespace robust {

namespace {

struct DirectoryCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using Directory = std::unique_ptr<DIR, DirectoryCloser>;

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_without_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (ascii_lower(a[k]) != ascii_lower(b[k])) return false;
  }
  return true;
}

// The one entry of the name's folder whose name equals the name's last part without regard
// to case; nothing when there is none or more than one.
std::optional<std::string> case_folded_match(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
  const std::string prefix = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
  if (leaf.empty()) return std::nullopt;

  const Directory dir(::opendir(folder.c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (same_without_case(entry->d_name, leaf)) {
      ++matches;
      found = prefix + entry->d_name;
    }
  }
  if (matches != 1) return std::nullopt;
  return found;
}

UniqueFd open_for_reading(const std::string& name) {
  return UniqueFd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
}

}  // namespace

bool has_extension(std::string_view name, std::string_view extension) {
  return name.size() >= extension.size() &&
         same_without_case(name.substr(name.size() - extension.size()), extension);
}

std::optional<std::string> read_input_file(const std::string& name) {
  // A NUL in a typed name would silently open the file named by the part before it.
  if (name.find('\0') != std::string::npos) return std::nullopt;

  UniqueFd file = open_for_reading(name);
  if (!file.valid() && errno == ENOENT) {
    if (const std::optional<std::string> other = case_folded_match(name)) {
      file = open_for_reading(*other);
    }
  }
  if (!file.valid()) return std::nullopt;

  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;

  std::string bytes;
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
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
