#include "core/report_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/run_end.h"

namespace robust {
namespace {

constexpr const char* kCreateSite = "0100:0020";
constexpr const char* kWriteSite = "0100:0021";
constexpr const char* kCloseSite = "0100:0022";

// Creation order: file 7, the trace, is created last.
constexpr std::array<ReportFile, 9> kCreationOrder = {
    ReportFile::kFactors, ReportFile::kArray,   ReportFile::kLog,     ReportFile::kObservations,
    ReportFile::kSummary, ReportFile::kAnova,   ReportFile::kPooling, ReportFile::kEffects,
    ReportFile::kTrace};
// The files that carry a title block, in the order they receive it.
constexpr std::array<ReportFile, 8> kTitledFiles = {
    ReportFile::kFactors, ReportFile::kArray, ReportFile::kLog,     ReportFile::kObservations,
    ReportFile::kSummary, ReportFile::kAnova, ReportFile::kEffects, ReportFile::kTrace};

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

ReportFile file_of_digit(int digit) { return static_cast<ReportFile>(digit); }

}  // namespace

std::string report_title_line(const std::string& date, const std::string& time) {
  return " TAGUCHI METHOD.   L18 EXPT....VORN  " + date + "  " + time;
}

ReportFiles::~ReportFiles() { close_all_quietly(); }

std::string ReportFiles::file_name(ReportFile f) const {
  return base_name_ + std::to_string(digit_of(f)) + ".OUT";
}

void ReportFiles::open(const std::string& base_name) {
  base_name_ = base_name;
  for (ReportFile f : kCreationOrder) {
    File& file = slot(f);
    finish(file);  // a second open starts the set afresh
    const std::string name = file_name(f);
    file.fd = UniqueFd(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.fd.valid()) fatal("Cannot create " + name + ": " + reason(errno), kCreateSite);
  }
}

void ReportFiles::write_title_blocks(const std::string& title, const std::string& date,
                                     const std::string& time, Printer& console) {
  const std::string first_line = report_title_line(date, time);
  auto block = [&](Printer& p) {
    p.text(first_line).end_line();
    p.end_line();
    p.text(title).end_line();
    p.end_line();
  };
  for (ReportFile f : kTitledFiles) block(out(f));
  block(console);
  flush_all();
}

int ReportFiles::drain(File& file) {
  if (!file.fd.valid() || !file.printer.has_pending()) return 0;
  return write_fully(file.fd.get(), file.printer.take());
}

int ReportFiles::finish(File& file) {
  const int error = drain(file);
  const int close_error = file.fd.close();
  return error != 0 ? error : close_error;
}

void ReportFiles::flush_all() {
  for (int digit = 1; digit <= 9; ++digit) {
    const ReportFile f = file_of_digit(digit);
    const int error = drain(slot(f));
    if (error != 0) fatal("Cannot write " + file_name(f) + ": " + reason(error), kWriteSite);
  }
}

void ReportFiles::close_listed() {
  for (ReportFile f : kListedReportFiles) {
    const int error = finish(slot(f));
    if (error != 0) fatal("Cannot write " + file_name(f) + ": " + reason(error), kCloseSite);
  }
}

void ReportFiles::close_all() {
  ReportFile first_failed = ReportFile::kFactors;
  int first_error = 0;
  for (int digit = 1; digit <= 9; ++digit) {
    const ReportFile f = file_of_digit(digit);
    const int error = finish(slot(f));
    if (error != 0 && first_error == 0) {
      first_failed = f;
      first_error = error;
    }
  }
  if (first_error != 0)
    fatal("Cannot write " + file_name(first_failed) + ": " + reason(first_error), kCloseSite);
}

void ReportFiles::close_all_quietly() noexcept {
  for (File& file : files_) {
    try {
      finish(file);
    } catch (...) {
      // Out of memory while taking the buffer: still release the descriptor.
      file.fd.close();
    }
  }
}

}  // namespace robust
