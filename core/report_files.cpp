#include "core/report_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "core/run_end.h"
#include "input/item_reader.h"
#include "terminal/console.h"

namespace robust {
namespace {

constexpr const char* kCreateSite = "0100:0020";
constexpr const char* kWriteSite = "0100:0021";
constexpr const char* kCloseSite = "0100:0022";
constexpr const char* kReadSite = "0100:0023";

// Creation order: file 7, the trace, is created last.
constexpr std::initializer_list<int> kCreationOrder = {1, 2, 3, 4, 5, 6, 8, 9, 7};
// The files that carry a title block, in the order they receive it.
constexpr std::initializer_list<int> kTitledFiles = {1, 2, 3, 4, 5, 6, 9, 7};
// The files closed before the listing and shown by it.
constexpr std::initializer_list<int> kListedFiles = {1, 2, 3, 4, 5, 6, 9};

constexpr int kMaxListedItems = 1000;
constexpr int kListingPauseSeconds = 5;

std::string reason(int error) { return std::strerror(error); }

// Returns 0 or the errno of the failure.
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

// The whole file, or the errno of the failure in `error`.
std::string read_whole(const std::string& name, int& error) {
  error = 0;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return {};
  }
  std::string bytes;
  char chunk[8192];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      bytes.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    break;
  }
  ::close(fd);
  return bytes;
}

// The listing shows a report line as the file-item reader sees it: blanks around it
// removed, one console line per comma-separated part.
void list_one(const std::string& bytes, Console& console) {
  ItemReader items(bytes);
  for (int k = 1; k <= kMaxListedItems && !items.at_end(); ++k) {
    std::string item = items.read_text();
    if (items.at_end()) break;  // the file's last line, always a blank one
    console.out().text(item).end_line();
  }
}

}  // namespace

std::string report_title_line(const std::string& date, const std::string& time) {
  return " TAGUCHI METHOD.   L18 EXPT....VORN  " + date + "  " + time;
}

ReportFiles::ReportFiles() = default;

ReportFiles::~ReportFiles() { close_all_quietly(); }

std::string ReportFiles::file_name(int n) const {
  return base_name_ + std::to_string(n) + ".OUT";
}

ReportFiles::File& ReportFiles::file(int n) {
  if (n < 1 || n > 9) fatal("Bad file number", kWriteSite);
  return files_[n];
}

Printer& ReportFiles::out(int n) { return file(n).printer; }

void ReportFiles::open(const std::string& base_name) {
  base_name_ = base_name;
  for (int n : kCreationOrder) {
    File& f = files_[n];
    if (f.fd >= 0) finish(n);  // a second open starts the set afresh
    const std::string name = file_name(n);
    f.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (f.fd < 0) fatal("Cannot create " + name + ": " + reason(errno), kCreateSite);
  }
}

void ReportFiles::write_title_blocks(const std::string& title, const std::string& date,
                                     const std::string& time, Console& console) {
  const std::string first_line = report_title_line(date, time);
  auto block = [&](Printer& p) {
    p.text(first_line).end_line();
    p.end_line();
    p.text(title).end_line();
    p.end_line();
  };
  for (int n : kTitledFiles) block(out(n));
  block(console.out());
  flush_all();
}

int ReportFiles::drain(File& f) {
  if (f.fd < 0 || !f.printer.has_pending()) return 0;
  return write_fully(f.fd, f.printer.take());
}

int ReportFiles::finish(int n) {
  File& f = files_[n];
  if (f.fd < 0) return 0;
  int error = drain(f);
  // The descriptor is released even when close reports an error (also EINTR on Linux).
  if (::close(f.fd) != 0 && error == 0 && errno != EINTR) error = errno;
  f.fd = -1;
  return error;
}

void ReportFiles::flush_all() {
  for (int n = 1; n <= 9; ++n) {
    const int error = drain(files_[n]);
    if (error != 0) fatal("Cannot write " + file_name(n) + ": " + reason(error), kWriteSite);
  }
}

void ReportFiles::close_listed() {
  for (int n : kListedFiles) {
    const int error = finish(n);
    if (error != 0) fatal("Cannot write " + file_name(n) + ": " + reason(error), kCloseSite);
  }
}

void ReportFiles::list_on_console(Console& console) const {
  for (int n : kListedFiles) {
    const std::string name = file_name(n);
    int error = 0;
    const std::string bytes = read_whole(name, error);
    if (error != 0) fatal("Cannot read " + name + ": " + reason(error), kReadSite);
    list_one(bytes, console);
    if (n != 9) console.pause(kListingPauseSeconds);
  }
}

void ReportFiles::close_all() {
  int first_failed = 0;
  int first_error = 0;
  for (int n = 1; n <= 9; ++n) {
    const int error = finish(n);
    if (error != 0 && first_error == 0) {
      first_failed = n;
      first_error = error;
    }
  }
  if (first_error != 0)
    fatal("Cannot write " + file_name(first_failed) + ": " + reason(first_error), kCloseSite);
}

void ReportFiles::close_all_quietly() noexcept {
  for (int n = 1; n <= 9; ++n) {
    try {
      finish(n);
    } catch (...) {
      // Out of memory while taking the buffer: still release the descriptor.
      if (files_[n].fd >= 0) ::close(files_[n].fd);
      files_[n].fd = -1;
    }
  }
}

}  // namespace robust
