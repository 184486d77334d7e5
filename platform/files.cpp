/*
 * Holds the helpers built without direct system calls: one drains a descriptor through read_some,
 * the other compares text byte by byte.
 */
#include "platform/files.h"

#include <cerrno>

namespace robust {

int read_to_end(int fd, std::string& bytes) {
  char chunk[65536];
  for (;;) {
    const long n = read_some(fd, chunk, sizeof chunk);
    if (n == 0) return 0;
    // Chunks read before the failure stay in bytes.
    if (n < 0) return errno;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

bool same_without_case(std::string_view a, std::string_view b) {
  // Only A to Z are folded; bytes of non-ASCII UTF-8 letters must match exactly.
  const auto lower = [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

}  // namespace robust
