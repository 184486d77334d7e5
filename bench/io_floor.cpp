// The I/O floor of the session benchmark: a program that does nothing but the input and output
// of a recorded session, each with the fewest system calls.
//
// usage: io_floor (r NAME SIZE | w NAME BYTES | W NAME BYTES)...
//
// The steps run in their order. "r NAME SIZE" reads SIZE bytes of NAME in one read (open,
// read, close); "w NAME BYTES" creates or truncates NAME and writes BYTES in one write (open,
// write, close). NAME "-" is standard input or standard output, used as it is. "W NAME BYTES"
// is the least a write that never destroys an earlier NAME needs: BYTES to a new temporary
// file (open, write, close), then renamed onto NAME. The bytes to write come in the argument
// itself, so that the floor reads nothing the session does not. Any step that does not go
// exactly as recorded ends the program with status 1.
//
// Only POSIX calls and no C++ library: the floor is linked fully static where the toolchain
// can, so that its start is the cheapest a program has here.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Big enough for the inputs of the example; in the zero-filled data, so only what a read
// touches is ever resident.
constexpr std::size_t kMaxRead = 1 << 20;
char g_buffer[kMaxRead];

bool is_stdio(const char* name) { return std::strcmp(name, "-") == 0; }

bool read_step(const char* name, const char* size_text) {
  const long size = std::strtol(size_text, nullptr, 10);
  if (size < 0 || static_cast<std::size_t>(size) > kMaxRead) return false;
  const int fd = is_stdio(name) ? 0 : ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t n = ::read(fd, g_buffer, static_cast<std::size_t>(size));
  if (fd != 0) ::close(fd);
  return n == size;
}

bool write_step(const char* name, const char* bytes) {
  const std::size_t size = std::strlen(bytes);
  const int fd =
      is_stdio(name) ? 1 : ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const ssize_t n = ::write(fd, bytes, size);
  const bool closed = fd == 1 || ::close(fd) == 0;
  return closed && n == static_cast<ssize_t>(size);
}

bool replace_step(const char* name, const char* bytes) {
  char temporary[4096];
  const std::size_t length = std::strlen(name);
  constexpr char kSuffix[] = ".floor.tmp";
  if (length + sizeof kSuffix > sizeof temporary) return false;
  std::memcpy(temporary, name, length);
  std::memcpy(temporary + length, kSuffix, sizeof kSuffix);
  const std::size_t size = std::strlen(bytes);
  const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const ssize_t n = ::write(fd, bytes, size);
  const bool closed = ::close(fd) == 0;
  return closed && n == static_cast<ssize_t>(size) && ::rename(temporary, name) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc % 3 != 1) return 1;
  for (int k = 1; k + 2 < argc; k += 3) {
    const char* what = argv[k];
    const bool ok = std::strcmp(what, "r") == 0   ? read_step(argv[k + 1], argv[k + 2])
                    : std::strcmp(what, "w") == 0 ? write_step(argv[k + 1], argv[k + 2])
                    : std::strcmp(what, "W") == 0 ? replace_step(argv[k + 1], argv[k + 2])
                                                  : false;
    if (!ok) return 1;
  }
  return 0;
}
