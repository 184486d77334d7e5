/*
 * Takes a run's report files from creation to their final names, so that a failed run does not
 * cost the user the earlier reports. Output gathers in each file's printer and is drained to a
 * temporary file. Closing a group completes its files, checks the names, moves earlier reports
 * aside and renames the new ones into place. The earlier reports are deleted only when no file is
 * pending; until then a failure can bring them back, and the run's own output is kept under
 * .partial names.
 */
#include "reports/report_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/run_end.h"
#include "platform/atomic_file.h"

namespace robust {
namespace {

constexpr const char* kCreateSite = "0100:0020";
constexpr const char* kWriteSite = "0100:0021";
constexpr const char* kCloseSite = "0100:0022";
constexpr const char* kReplaceSite = "0100:0024";
constexpr const char* kInUseSite = "0100:0025";

// Creation order: file 7, the trace, is created last.
constexpr std::array<ReportFile, 9> kCreationOrder = {
    ReportFile::kFactors, ReportFile::kArray,   ReportFile::kLog,     ReportFile::kObservations,
    ReportFile::kSummary, ReportFile::kAnova,   ReportFile::kPooling, ReportFile::kEffects,
    ReportFile::kTrace};
// Unlike in the creation order, the trace comes seventh here. Flushing, checking, abandoning and
// committing all follow this order.
constexpr std::array<ReportFile, 9> kByDigit = {
    ReportFile::kFactors, ReportFile::kArray,   ReportFile::kLog,   ReportFile::kObservations,
    ReportFile::kSummary, ReportFile::kAnova,   ReportFile::kTrace, ReportFile::kPooling,
    ReportFile::kEffects};
// The files that carry a title block, in the order they receive it.
constexpr std::array<ReportFile, 8> kTitledFiles = {
    ReportFile::kFactors, ReportFile::kArray, ReportFile::kLog,     ReportFile::kObservations,
    ReportFile::kSummary, ReportFile::kAnova, ReportFile::kEffects, ReportFile::kTrace};

std::string reason(int error) { return std::strerror(error); }

std::string partial_name(const std::string& name) { return name + ".partial"; }

// A file is pending from its creation until its temporary name is cleared, which happens when it
// takes its final name, becomes a .partial or is removed.
bool pending(const auto& file) { return !file.temporary_name.empty(); }

// The file goes to its .partial name; where even that fails, it goes.
void keep_as_partial(const std::string& temporary, const std::string& name) {
  if (replace_file(temporary, partial_name(name)) != 0) remove_file(temporary);
}

}  // namespace

// The result of a closing step. It converts to true when something failed, so the steps can be
// chained with "if (!failure)". A file found in use by check_names carries error 0, as no call has
// failed yet.
struct ReportFiles::Failure {
  enum class Kind { kNone, kWrite, kReplace, kInUse };
  Kind kind = Kind::kNone;
  ReportFile file = ReportFile::kFactors;
  int error = 0;
  explicit operator bool() const { return kind != Kind::kNone; }
};

std::string report_title_line(const std::string& date, const std::string& time) {
  return " TAGUCHI METHOD.   L18 EXPT....VORN  " + date + "  " + time;
}

// After a successful close_all nothing is pending or in place, so this changes no file.
ReportFiles::~ReportFiles() { close_after_failure(); }

// The base name "RUN" and the digit 7 give "RUN7.OUT".
std::string report_file_name(const std::string& base_name, ReportFile f) {
  return base_name + std::to_string(digit_of(f)) + ".OUT";
}

void ReportFiles::open(const std::string& base_name) { open(base_name, kCreationOrder); }

void ReportFiles::open(const std::string& base_name, std::span<const ReportFile> which) {
  base_name_ = base_name;
  run_part_ = run_part();
  listed_in_place_ = false;
  held_open_report_.reset();
  // Walking the fixed order makes the order of `which` irrelevant, and a file listed twice is
  // still created once.
  for (ReportFile f : kCreationOrder) {
    if (std::find(which.begin(), which.end(), f) == which.end()) continue;
    File& file = slot(f);
    const std::string name = file_name(f);
    // Checked before the run computes anything, so that a name that cannot be replaced is reported
    // now and not at the end.
    int error = obstacle_at(name);
    if (error == 0) {
      file.fd = create_temporary(name, run_part_, file.temporary_name);
      if (!file.fd.valid()) error = errno;
    }
    if (error != 0) {
      // Nothing has been written yet: the files made so far go again.
      for (File& made : files_) {
        if (!pending(made)) continue;
        made.fd.close();
        remove_file(made.temporary_name);
        made.temporary_name.clear();
      }
      fatal(ErrorKind::kFileAccess, "Cannot create " + name + ": " + reason(error), kCreateSite);
    }
  }
}

// The blocks go into the printers' buffers and reach the disk with the next drain. The pooling
// file gets none.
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
}

bool ReportFiles::any_pending() const {
  return std::any_of(files_.begin(), files_.end(), [](const File& f) { return pending(f); });
}

int ReportFiles::drain(File& file) {
  if (!file.fd.valid() || !file.printer.has_pending()) return 0;
  const int error = write_fully(file.fd.get(), file.printer.pending());
  // Discarded also after a failed write, so that a later drain does not write the same bytes
  // again; `failed` keeps the fact for complete().
  file.printer.discard_pending();
  if (error != 0) file.failed = true;
  return error;
}

void ReportFiles::flush_all() {
  for (ReportFile f : kByDigit) {
    const int error = drain(slot(f));
    if (error != 0)
      fatal(ErrorKind::kFileAccess, "Cannot write " + file_name(f) + ": " + reason(error),
            kWriteSite);
  }
}

// Goes on after a failure, so that each pending file of the group is drained and closed, but
// reports only the first one. A write error takes precedence over the close error of the same
// file.
ReportFiles::Failure ReportFiles::complete(std::span<const ReportFile> group) {
  Failure first;
  for (ReportFile f : group) {
    File& file = slot(f);
    if (!pending(file)) continue;
    int error = drain(file);
    const int close_error = file.fd.close();
    if (close_error != 0) file.failed = true;
    if (error == 0) error = close_error;
    if (error == 0 && file.failed) error = EIO;  // an earlier write of it failed
    if (error != 0 && !first) first = {Failure::Kind::kWrite, f, error};
  }
  return first;
}

// Looks at all pending files, not only the group being closed: a blocked name in a later group is
// found before the first rename.
ReportFiles::Failure ReportFiles::check_names() const {
  for (ReportFile f : kByDigit) {
    if (!pending(slot(f))) continue;
    const std::string name = file_name(f);
    if (const int error = obstacle_at(name); error != 0)
      return {Failure::Kind::kReplace, f, error};
    if (held_open_(name)) return {Failure::Kind::kInUse, f, 0};
  }
  return {};
}

ReportFiles::Failure ReportFiles::rename_into_place(std::span<const ReportFile> group) {
  for (ReportFile f : group) {
    File& file = slot(f);
    if (!pending(file)) continue;
    const std::string name = file_name(f);
    std::string aside;
    // Moving the earlier report aside keeps it recoverable. ENOENT only means there was none, and
    // the rename goes ahead.
    int error = move_aside(name, run_part_, aside);
    if (error == ENOENT) aside.clear();  // no earlier report of the name
    if (error == 0 || error == ENOENT) {
      error = replace_file(file.temporary_name, name);
      // The new file did not get the name, so the earlier report takes it back.
      if (error != 0 && !aside.empty()) replace_file(aside, name);
    }
    if (error != 0) {
      return {held_open_(name) ? Failure::Kind::kInUse : Failure::Kind::kReplace, f, error};
    }
    file.temporary_name.clear();
    // The aside name and the in_place flag are what abandon() needs to undo this rename and
    // commit() to make it final.
    file.aside_name = std::move(aside);
    file.in_place = true;
  }
  return {};
}

// The order matters: the data must be written and closed without error, and the names found free,
// before a rename touches an earlier report.
ReportFiles::Failure ReportFiles::put_in_place(std::span<const ReportFile> group) {
  Failure failure = complete(group);
  if (!failure) failure = check_names();
  if (!failure) failure = rename_into_place(group);
  if (failure) {
    abandon();
    return failure;
  }
  // After the listed group other files may still be pending. The earlier reports then stay aside,
  // so that a failure in the rest can still restore them.
  if (!any_pending()) commit();
  return {};
}

// Undoes the files already in place first, then closes the pending ones and keeps them as
// .partial. Both marks are cleared on the way, so a second call finds nothing to do.
void ReportFiles::abandon() {
  for (ReportFile f : kByDigit) {
    File& file = slot(f);
    if (!file.in_place) continue;
    const std::string name = file_name(f);
    // Where the run's file cannot leave the name, the earlier one stays aside, kept.
    if (replace_file(name, partial_name(name)) == 0 && !file.aside_name.empty())
      replace_file(file.aside_name, name);
    file.aside_name.clear();
    file.in_place = false;
  }
  // The result is ignored because the run has already failed; the call still drains the buffers,
  // so the .partial files hold as much output as could be written.
  complete(kByDigit);
  for (ReportFile f : kByDigit) {
    File& file = slot(f);
    if (!pending(file)) continue;
    keep_as_partial(std::exchange(file.temporary_name, {}), file_name(f));
  }
  listed_in_place_ = false;
}

std::string held_open_line(const std::string& report_name) {
  return " " + report_name + " IS OPEN IN ANOTHER PROGRAM: CLOSE IT AND RUN THE ANALYSIS AGAIN";
}

// Past this point the earlier reports are gone and abandon() can no longer bring them back.
void ReportFiles::commit() {
  for (ReportFile f : kByDigit) {
    File& file = slot(f);
    if (!file.in_place) continue;
    if (!file.aside_name.empty()) remove_file(std::exchange(file.aside_name, {}));
    remove_file(partial_name(file_name(f)));  // a failed run's output is stale now
    file.in_place = false;
  }
}

// The first two cases have no break: they count on fatal() not returning.
void ReportFiles::fail(const Failure& failure) {
  const std::string name = file_name(failure.file);
  switch (failure.kind) {
    case Failure::Kind::kInUse:
      held_open_report_ = name;
      fatal(ErrorKind::kFileAccess, "Report file in use", kInUseSite,
            cause_of({held_open_line(name)}));
    case Failure::Kind::kReplace:
      fatal(ErrorKind::kFileAccess, "Cannot replace " + name + ": " + reason(failure.error),
            kReplaceSite);
    case Failure::Kind::kWrite:
    case Failure::Kind::kNone:
      break;
  }
  fatal(ErrorKind::kFileAccess, "Cannot write " + name + ": " + reason(failure.error), kCloseSite);
}

void ReportFiles::close_listed() {
  if (const Failure failure = put_in_place(kListedReportFiles)) fail(failure);
  // Set only after success. From here on, close_after_failure() completes the set instead of
  // abandoning it.
  listed_in_place_ = true;
}

void ReportFiles::close_all() {
  if (const Failure failure = put_in_place(kByDigit)) fail(failure);
}

void ReportFiles::close_after_failure() noexcept {
  try {
    // Without the listed files in place there is no usable set, so everything goes back or becomes
    // .partial.
    if (!listed_in_place_) {
      abandon();
      return;
    }
    // Files 7 and 8 complete the set, whatever ended the run.
    const Failure failure = put_in_place(kByDigit);
    // A name that fail() has already recorded is not overwritten.
    if (failure.kind == Failure::Kind::kInUse && !held_open_report_)
      held_open_report_ = file_name(failure.file);
  } catch (...) {
    // Out of memory on the way: still release the descriptors and the temporary names.
    for (File& file : files_) {
      file.fd.close();
      if (pending(file)) remove_file(file.temporary_name);
      file.temporary_name.clear();
    }
  }
}

}  // namespace robust
