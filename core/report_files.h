// The nine report files of a run: base name, digit 1 to 9, ".OUT"; lines end with CR LF.
//
// Each file is addressed by its number. What the tables print goes into the file's Printer
// and reaches the disk at flush_all() (the driver calls it after every phase) and at the
// closes. The files are written through POSIX descriptors, every write in full; a file that
// cannot be created or written is a fatal error that names it, so a run never ends as a
// success after a lost write.
//
// Lifecycle: open() creates all nine; close_listed() closes 1 to 6 and 9, which
// list_on_console() then reads back; 7 and 8 stay open until close_all() or the end of the
// run. Before open() the printers exist and collect text, but nothing is written anywhere.
#pragma once

#include <array>
#include <string>

#include "format/printer.h"

namespace robust {

class Console;

// " TAGUCHI METHOD.   L18 EXPT....VORN  MM-DD-YYYY  HH:MM:SS": the first line of every
// title block.
std::string report_title_line(const std::string& date, const std::string& time);

class ReportFiles {
 public:
  ReportFiles();
  ~ReportFiles();  // flushes and closes what is still open (never throws)
  ReportFiles(const ReportFiles&) = delete;
  ReportFiles& operator=(const ReportFiles&) = delete;

  // Creates the nine files in the order 1, 2, 3, 4, 5, 6, 8, 9, 7 (an existing file is
  // replaced). Fatal "Cannot create <name>: <reason>" when a file cannot be created.
  void open(const std::string& base_name);
  // The title block (report title line with `date` and `time`, empty line, title, empty line)
  // to files 1, 2, 3, 4, 5, 6, 9 and 7, then the same four lines to the console. File 8
  // receives none.
  void write_title_blocks(const std::string& title, const std::string& date,
                          const std::string& time, Console& console);

  // The printer of report file n (1..9).
  Printer& out(int n);
  // Writes what the printers of the open files hold. Fatal "Cannot write <name>: <reason>"
  // when a write fails (a full disk, a file too large).
  void flush_all();

  // Flushes and closes files 1, 2, 3, 4, 5, 6 and 9, in that order; fatal on a failure.
  void close_listed();
  // Shows files 1, 2, 3, 4, 5, 6 and 9 on the console, each read back item by item as texts
  // (at most 1000 items; the item that reaches the end of the file is not shown), one item
  // per line, with a pause of 5 seconds after each of the files 1 to 6. Fatal
  // "Cannot read <name>: <reason>" when a file cannot be opened or read.
  void list_on_console(Console& console) const;
  // Flushes and closes every file still open. Every file is seen to even when one fails;
  // then fatal with the first failure.
  void close_all();
  // Flushes and closes every file still open, ignoring failures (used while the run ends
  // through an error or an interrupt).
  void close_all_quietly() noexcept;

  std::string file_name(int n) const;

 private:
  struct File {
    int fd = -1;  // -1 when not open
    Printer printer{Printer::Kind::kReportFile};
  };

  File& file(int n);
  // Writes what file n's printer holds; returns 0 or the errno of the failure.
  int drain(File& f);
  // Drains and closes file n; returns 0 or the errno of the first failure.
  int finish(int n);

  std::string base_name_;
  std::array<File, 10> files_{};  // 1..9
};

}  // namespace robust
