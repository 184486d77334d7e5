#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace robust {
namespace {

// Tries of a new temporary name when one is taken.
constexpr int kTemporaryNameTries = 100;

}  // namespace

int write_fully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // no progress on a regular file: do not spin
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int obstacle_at(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return 0;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (::access(name.c_str(), W_OK) != 0) return errno;
  return 0;
}

std::string run_part() { return "." + std::to_string(::getpid()); }

UniqueFd create_temporary(const std::string& name, std::string& created) {
  return create_temporary(name, run_part(), created);
}

UniqueFd create_temporary(const std::string& name, std::string_view run_part,
                          std::string& created) {
  const std::string stem = name + std::string(run_part);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    created = stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".tmp";
    UniqueFd fd(::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.valid() || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return UniqueFd();
}

int write_file_atomically(const std::string& name, std::string_view bytes) {
  if (const int error = obstacle_at(name); error != 0) return error;
  std::string temporary;
  UniqueFd fd = create_temporary(name, temporary);
  if (!fd.valid()) return errno;
  int error = write_fully(fd.get(), bytes);
  const int close_error = fd.close();
  if (error == 0) error = close_error;
  if (error == 0 && ::rename(temporary.c_str(), name.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

}  // namespace robust
