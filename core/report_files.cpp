/*
 * Moves report text from memory to disk in two steps: drain() empties a file's printer into the
 * descriptor of its temporary file, and finish() closes that file and renames it. A non-empty
 * temporary_name marks a file as still to be finished, so the closing calls can follow one another
 * or repeat and pass over what is done. Failures in open(), flush_all(), close_listed() and
 * close_all() leave through fatal(), which throws; close_after_failure() then settles the
 * remaining files.
 */
#include "core/report_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/atomic_file.h"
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

std::string partial_name(const std::string& name) { return name + ".partial"; }

// The inverse of digit_of(); the digit is not checked, so callers stay within 1 to 9.
ReportFile file_of_digit(int digit) { return static_cast<ReportFile>(digit); }

}  // namespace

std::string report_title_line(const std::string& date, const std::string& time) {
  return " TAGUCHI METHOD.   L18 EXPT....VORN  " + date + "  " + time;
}

ReportFiles::~ReportFiles() { close_after_failure(); }

// Base "KADO8" and kTrace give "KADO87.OUT".
std::string ReportFiles::file_name(ReportFile f) const {
  return base_name_ + std::to_string(digit_of(f)) + ".OUT";
}

void ReportFiles::open(const std::string& base_name) { open(base_name, kCreationOrder); }

void ReportFiles::open(const std::string& base_name, std::span<const ReportFile> which) {
  base_name_ = base_name;
  listed_in_place_ = false;
  const std::string unique = run_part();
  // Walking the fixed order instead of `which` makes the caller's order irrelevant and creates a
  // file listed twice only once.
  for (ReportFile f : kCreationOrder) {
    if (std::find(which.begin(), which.end(), f) == which.end()) continue;
    File& file = slot(f);
    const std::string name = file_name(f);
    // Checked up front because a temporary file can be created even when a folder holds the final
    // name; the rename would then fail only after the run's work.
    int error = obstacle_at(name);
    if (error == 0) {
      file.fd = create_temporary(name, unique, file.temporary_name);
      if (!file.fd.valid()) error = errno;
    }
    if (error != 0) {
      // Nothing has been written yet: the files made so far go again.
      for (File& made : files_) {
        if (made.temporary_name.empty()) continue;
        made.fd.close();
        remove_file(made.temporary_name);
        // With the name cleared, the destructor's finish() skips this file instead of trying to
        // keep it as .partial.
        made.temporary_name.clear();
      }
      fatal("Cannot create " + name + ": " + reason(error), kCreateSite);
    }
  }
}

void ReportFiles::write_title_blocks(const std::string& title, const std::string& date,
                                     const std::string& time, Printer& console) {
  const std::string first_line = report_title_line(date, time);
  // The printer's kind picks the line end, so one block serves both: CR LF in the files, LF on the
  // console.
  auto block = [&](Printer& p) {
    p.text(first_line).end_line();
    p.end_line();
    p.text(title).end_line();
    p.end_line();
  };
  for (ReportFile f : kTitledFiles) block(out(f));
  block(console);
}

int ReportFiles::drain(File& file) {
  if (!file.fd.valid() || !file.printer.has_pending()) return 0;
  const int error = write_fully(file.fd.get(), file.printer.pending());
  // Dropped even after a failed write, so the closing drain does not send the same text again.
  file.printer.discard_pending();
  if (error != 0) file.failed = true;
  return error;
}

int ReportFiles::finish(ReportFile f, bool keep_partial) {
  File& file = slot(f);
  if (file.temporary_name.empty()) return 0;
  int error = drain(file);
  const int close_error = file.fd.close();
  // `failed` outlasts this call: a file whose earlier flush failed still goes to .partial, even if
  // this drain and close succeed.
  if (close_error != 0) file.failed = true;
  if (error == 0) error = close_error;

  // Emptied before the renames, so a second finish() returns 0 at once.
  const std::string temporary = std::exchange(file.temporary_name, {});
  const std::string name = file_name(f);
  if (!keep_partial && !file.failed) {
    error = replace_file(temporary, name);
    if (error == 0) {
      remove_file(partial_name(name));  // a failed run's output is stale now
      return 0;
    }
  }
  // Also reached when the rename onto the final name failed; the temporary file is removed only if
  // it cannot become .partial either.
  if (replace_file(temporary, partial_name(name)) != 0) remove_file(temporary);
  return error;
}

void ReportFiles::flush_all() {
  for (int digit = 1; digit <= 9; ++digit) {
    const ReportFile f = file_of_digit(digit);
    const int error = drain(slot(f));
    // Stops at the first failure; files with higher digits keep their text pending until
    // close_after_failure() drains them.
    if (error != 0) fatal("Cannot write " + file_name(f) + ": " + reason(error), kWriteSite);
  }
}

void ReportFiles::close_listed() {
  for (ReportFile f : kListedReportFiles) {
    const int error = finish(f, false);
    if (error != 0) fatal("Cannot write " + file_name(f) + ": " + reason(error), kCloseSite);
  }
  // Set only after all seven succeed. If file 5 fails, 1 to 4 are already in place, and the flag,
  // still false, sends the rest to .partial.
  listed_in_place_ = true;
}

void ReportFiles::close_all() {
  ReportFile first_failed = ReportFile::kFactors;
  int first_error = 0;
  for (int digit = 1; digit <= 9; ++digit) {
    const ReportFile f = file_of_digit(digit);
    const int error = finish(f, false);
    // Remembers the lowest failing digit and goes on, since throwing here would leave the later
    // files unfinished.
    if (error != 0 && first_error == 0) {
      first_failed = f;
      first_error = error;
    }
  }
  if (first_error != 0)
    fatal("Cannot write " + file_name(first_failed) + ": " + reason(first_error), kCloseSite);
}

void ReportFiles::close_after_failure() noexcept {
  for (int digit = 1; digit <= 9; ++digit) {
    File& file = files_[digit - 1];
    try {
      finish(file_of_digit(digit), !listed_in_place_);
    } catch (...) {
      // Out of memory on the way: still release the descriptor and the temporary name.
      file.fd.close();
      if (!file.temporary_name.empty()) remove_file(file.temporary_name);
      file.temporary_name.clear();
    }
  }
}

}  // namespace robust
