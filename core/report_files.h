// The nine report files of a run: base name, digit 1 to 9, ".OUT"; lines end with CR LF.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "format/printer.h"

namespace robust {

class Console;

class ReportFiles {
 public:
  ReportFiles();
  ~ReportFiles();  // flushes and closes what is still open (never throws)
  ReportFiles(const ReportFiles&) = delete;
  ReportFiles& operator=(const ReportFiles&) = delete;

  // Creates the nine files in the order 1, 2, 3, 4, 5, 6, 8, 9, 7 (an existing file is
  // replaced). Fatal when a file cannot be created.
  void open(const std::string& base_name);
  // The title block (report title line with `date` and `time`, empty line, title, empty line)
  // to files 1, 2, 3, 4, 5, 6, 9 and 7, then the same four lines to the console.
  void write_title_blocks(const std::string& title, const std::string& date,
                          const std::string& time, Console& console);

  // The printer of report file n (1..9). What it holds is written to the file by flush_all(),
  // which the driver calls after every phase, and by the closes.
  Printer& out(int n);
  // Writes what the printers of the open files hold; fatal when a write fails.
  void flush_all();

  // Closes files 1, 2, 3, 4, 5, 6 and 9, in that order.
  void close_listed();
  // Shows files 1, 2, 3, 4, 5, 6 and 9 on the console, read back item by item, with a pause
  // of 5 seconds after each of the files 1 to 6.
  void list_on_console(Console& console) const;
  // Flushes and closes every file still open; fatal on a failed write.
  void close_all();
  // Flushes and closes every file still open, ignoring failures (used while the run ends
  // through an error or an interrupt).
  void close_all_quietly() noexcept;

  std::string file_name(int n) const;

 private:
  struct File;
  std::string base_name_;
  std::array<std::unique_ptr<File>, 10> files_;
};

}  // namespace robust
