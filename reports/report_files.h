// The nine report files of a run: base name, digit 1 to 9, ".OUT"; lines end with CR LF.
//
// Each file is named by its ReportFile. What the tables print goes into the file's Printer
// and reaches the disk at flush_all() (the driver calls it after every phase) and at the
// closes. The files are written through POSIX descriptors, every write in full; a file that
// cannot be created or written is a fatal error that names it, so a run never ends as a
// success after a lost write.
//
// A run never destroys the reports of an earlier one, and the nine names always hold the
// reports of one run. Each file is written under a temporary name in the same folder (its
// name, a part unique to the run, ".tmp"; created exclusively, so nothing of that name is
// ever followed or overwritten) and renamed onto its name when it is complete: files 1 to 6
// and 9 at close_listed(), files 7 and 8 at close_all(), or at the end after a failure once
// the listed files are in place. Before the first of them is renamed, every name the run
// will take is checked (a folder, a file the run may not write, on Windows a file another
// program holds open): when one cannot be replaced, none is. An earlier report that a new
// one replaces is kept aside (its name, the run's part, ".old") until all of the run's files
// are in place; should a rename fail, or file 7 or 8 fail to be written or renamed after the
// listed files went in place, the earlier reports come back under their names. A run that
// does not put its files in place keeps what it wrote as BASEn.OUT.partial beside the
// earlier reports. Once all are in place, the earlier reports set aside and the stale
// BASEn.OUT.partial files of the set are removed.
//
// Lifecycle: open() creates all nine; close_listed() puts 1 to 6 and 9 in place, which the
// listing (reports/report_listing.h) then reads back; 7 and 8 stay open until close_all() or the
// end after a failure (close_after_failure(), also run by the destructor). Before open() the
// printers exist and collect text, but nothing is written anywhere.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "format/printer.h"
#include "platform/unique_fd.h"

namespace robust {

// The report files by content; the value is the digit in the file's name.
enum class ReportFile {
  kFactors = 1,       // Table 4.1, control factors and their levels
  kArray = 2,         // Table 4.2, L18 orthogonal array and factor assignment
  kLog = 3,           // Table 4.3, experimenter's log
  kObservations = 4,  // Table 4.4, the observations at the test points
  kSummary = 5,       // Table 4.5, data summary by experiments
  kAnova = 6,         // Table 4.6, factor-level averages and analysis of variance
  kTrace = 7,         // the trace of the run and the settings comparison
  kPooling = 8,       // the pooling of error
  kEffects = 9,       // Table 4.9, summary of factor effects
};

constexpr int digit_of(ReportFile f) { return static_cast<int>(f); }

// The files closed before the listing and shown by it, in that order.
inline constexpr std::array<ReportFile, 7> kListedReportFiles = {
    ReportFile::kFactors, ReportFile::kArray,   ReportFile::kLog,    ReportFile::kObservations,
    ReportFile::kSummary, ReportFile::kAnova, ReportFile::kEffects};

// The name of report file `f` of the run whose base name is given: BASEn.OUT.
std::string report_file_name(const std::string& base_name, ReportFile f);

// " TAGUCHI METHOD.   L18 EXPT....VORN  MM-DD-YYYY  HH:MM:SS": the first line of every
// title block.
std::string report_title_line(const std::string& date, const std::string& time);

// The console line that names a report another program holds open, shown before the error
// report "Report file in use" and kept as that error's cause.
std::string held_open_line(const std::string& report_name);

class ReportFiles {
 public:
  ReportFiles() = default;
  ~ReportFiles();  // close_after_failure() for whatever is still open
  ReportFiles(const ReportFiles&) = delete;
  ReportFiles& operator=(const ReportFiles&) = delete;

  // Creates the nine files, under their temporary names, in the order 1, 2, 3, 4, 5, 6, 8, 9,
  // 7. Fatal "Cannot create <name>: <reason>" when a file cannot be created, or when its name
  // is taken by something the run could not replace (a folder, a file it may not write).
  void open(const std::string& base_name);
  // Only the files `which`, in the same order (the plan before the experiments: 1, 2, 3). The
  // printers of the others collect text that goes nowhere, and the closes pass them by.
  void open(const std::string& base_name, std::span<const ReportFile> which);
  // The title block (report title line with `date` and `time`, empty line, title, empty line)
  // to files 1, 2, 3, 4, 5, 6, 9 and 7, then the same four lines to `console`. File 8
  // receives none. The blocks reach the files with the next flush_all(), together with what
  // follows them in the same phase.
  void write_title_blocks(const std::string& title, const std::string& date,
                          const std::string& time, Printer& console);

  Printer& out(ReportFile f) { return slot(f).printer; }
  // Writes what the printers of the open files hold. Fatal "Cannot write <name>: <reason>"
  // when a write fails (a full disk, a file too large).
  void flush_all();

  // Flushes and closes files 1, 2, 3, 4, 5, 6 and 9, checks the names of all the open files,
  // and puts the seven in place. Every file is seen to even when one fails; then fatal with
  // the first failure, and none is in place: "Cannot write <name>: <reason>", "Cannot
  // replace <name>: <reason>" (a name the run cannot take, found by the check or by the
  // rename), or "Report file in use" (held_open_report() names it).
  void close_listed();
  // Flushes and closes every file still open and puts it in place, as close_listed() does;
  // after a failure the files close_listed() put in place go back too.
  void close_all();
  // The end of a run through a fatal error or an interrupt: flushes and closes every file
  // still open, without a fatal error of its own. Before close_listed() every file is kept as
  // .partial; after it files 7 and 8 are put in place as close_all() puts them, and a failure
  // there puts back the listed files (held_open_report() then names a report held open).
  void close_after_failure() noexcept;

  std::string file_name(ReportFile f) const { return report_file_name(base_name_, f); }
  // The report another program held open when a close found one, so that the run's files did
  // not take their names (on Windows): the run ends with "Report file in use".
  const std::optional<std::string>& held_open_report() const { return held_open_report_; }

  // For the tests: what tells that another program holds a report open (by default
  // held_open_elsewhere(), platform/files.h), on a system that has no such thing.
  using HeldOpenCheck = bool (*)(const std::string& name);
  void check_held_open_with(HeldOpenCheck check) { held_open_ = check; }

 private:
  struct File {
    UniqueFd fd;
    std::string temporary_name;  // empty when the file is not open or no longer pending
    std::string aside_name;      // the earlier report it replaced, kept until all are in place
    bool in_place = false;       // renamed onto its name, and the set not yet complete
    bool failed = false;         // a write failed: the file is kept as .partial
    Printer printer{Printer::Kind::kReportFile};
  };
  struct Failure;  // which file kept a group from going in place, and why

  File& slot(ReportFile f) { return files_[digit_of(f) - 1]; }
  const File& slot(ReportFile f) const { return files_[digit_of(f) - 1]; }
  bool any_pending() const;
  // Writes what the file's printer holds; returns 0 or the errno of the failure.
  static int drain(File& file);
  // The steps of putting `group` in place: drains and closes its files; checks the name of
  // every file still pending, in the group or not; renames the group's files onto their
  // names, each earlier report moved aside first.
  Failure complete(std::span<const ReportFile> group);
  Failure check_names() const;
  Failure rename_into_place(std::span<const ReportFile> group);
  // Those steps; after a failure abandon() has run, and the failure is returned. Once no
  // file is pending, commit().
  Failure put_in_place(std::span<const ReportFile> group);
  // The files renamed onto their names go to their .partial names and the earlier reports
  // come back; then every pending file is closed and kept as .partial.
  void abandon();
  // Every file in place: the earlier reports set aside and stale .partial files are removed.
  void commit();
  [[noreturn]] void fail(const Failure& failure);

  std::string base_name_;
  std::string run_part_;
  bool listed_in_place_ = false;
  HeldOpenCheck held_open_ = held_open_elsewhere;
  std::optional<std::string> held_open_report_;
  std::array<File, 9> files_{};  // by digit - 1
};

}  // namespace robust
