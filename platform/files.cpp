#include "platform/files.h"

#include <cerrno>

namespace robust {

int read_to_end(int fd, std::string& bytes) {
  char chunk[65536];
  for (;;) {
    const long n = read_some(fd, chunk, sizeof chunk);
    if (n == 0) return 0;
    if (n < 0) return errno;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace robust
