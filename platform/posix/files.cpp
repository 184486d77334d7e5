/*
 * Wraps the POSIX calls on files, folders and descriptors. Opening functions return a descriptor,
 * or -1 with the cause in errno; those that write, rename or remove return 0 or the errno value
 * itself. Reads and writes interrupted by a signal are repeated here, so callers do not see EINTR
 * from them.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace robust {
namespace {

struct DirectoryCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using Directory = std::unique_ptr<DIR, DirectoryCloser>;


}  // namespace

int open_for_reading(const std::string& name) {
  return ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

int open_null_device() { return open_for_reading("/dev/null"); }

// O_EXCL makes the call fail with EEXIST when anything has the name, even a dangling link. The
// umask narrows the 0666.
int create_exclusively(const std::string& name) {
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// Linux releases the descriptor also when close reports EINTR.
int close_descriptor(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

long read_some(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

// One write may take only part of the bytes: if 4 of 10 go out, the next round starts at the
// fifth.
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

FileKind kind_of(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return FileKind::kOther;
  if (S_ISREG(info.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(info.st_mode)) return FileKind::kFolder;
  return FileKind::kOther;
}

int replace_file(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int remove_file(const std::string& name) { return ::unlink(name.c_str()) == 0 ? 0 : errno; }

int obstacle_at(const std::string& name) {
  struct stat info {};
  // A name that stat cannot reach counts as no obstacle, which covers the usual case of a new
  // file.
  if (::stat(name.c_str(), &info) != 0) return 0;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (::access(name.c_str(), W_OK) != 0) return errno;
  // In a folder with the sticky bit (as /tmp, or a shared folder), only the owner of the file
  // or of the folder may replace it: a rename by anyone else fails.
  const std::size_t folder_length = folder_part_length(name);
  // The folder part keeps its slash, so "/run" gives "/"; a bare name is looked up in the current
  // folder.
  const std::string folder = folder_length == 0 ? "." : name.substr(0, folder_length);
  struct stat parent {};
  if (::stat(folder.c_str(), &parent) != 0 || !(parent.st_mode & S_ISVTX)) return 0;
  const uid_t me = ::geteuid();
  struct stat entry {};
  // lstat, because a rename replaces a link itself, not its target: the owner of the link is what
  // counts.
  if (me != 0 && parent.st_uid != me && ::lstat(name.c_str(), &entry) == 0 && entry.st_uid != me)
    return EPERM;
  return 0;
}

// A second link, then the first one removed: link() never replaces what has the name.
int rename_to_new(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return 0;
    // Saved before the unlink below, which may overwrite errno.
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  // These two answers are final; other errors go on to the plain rename.
  if (errno == EEXIST || errno == ENOENT) return errno;
  // A file system without hard links (FAT): a plain rename, once nothing has the name.
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool held_open_elsewhere(const std::string&) { return false; }

std::optional<std::string> find_without_case(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
  // The prefix stays empty for a bare name, so the result has the same form as the name asked for,
  // without a "./" in front.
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
  // With both "a.OUT" and "A.out" in the folder, a search for "a.out" is ambiguous and finds
  // nothing.
  if (matches != 1) return std::nullopt;
  return found;
}

int step_back(int fd, long count) {
  return ::lseek(fd, -static_cast<off_t>(count), SEEK_CUR) < 0 ? errno : 0;
}

// The length includes the slash: "out/run" gives 4, "run" gives 0.
std::size_t folder_part_length(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

long process_id() { return static_cast<long>(::getpid()); }

std::string current_folder() {
  std::string name(256, '\0');
  for (;;) {
    if (::getcwd(name.data(), name.size())) {
      name.resize(std::char_traits<char>::length(name.c_str()));
      return name;
    }
    // ERANGE means the buffer is too small, so it doubles from 256; another failure gives an empty
    // name.
    if (errno != ERANGE) return {};
    name.resize(name.size() * 2);
  }
}

}  // namespace robust
