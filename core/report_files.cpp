#include "core/report_files.h"

#include <fstream>

#include "core/console.h"

namespace robust {

struct ReportFiles::File {
  std::ofstream stream;
  Printer printer{Printer::Kind::kReportFile};
};

ReportFiles::ReportFiles() = default;
ReportFiles::~ReportFiles() { close_all_quietly(); }
void ReportFiles::open(const std::string& base_name) {
  base_name_ = base_name;
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 7}) {
    files_[n] = std::make_unique<File>();
    files_[n]->stream.open(file_name(n), std::ios::binary);
  }
}
void ReportFiles::write_title_blocks(const std::string&, const std::string&, const std::string&, Console&) {}
Printer& ReportFiles::out(int n) { return files_[n]->printer; }
void ReportFiles::flush_all() {
  for (auto& f : files_) if (f) f->stream << f->printer.take();
}
void ReportFiles::close_listed() {
  for (int n : {1, 2, 3, 4, 5, 6, 9}) { if (files_[n]) { files_[n]->stream << files_[n]->printer.take(); files_[n].reset(); } }
}
void ReportFiles::list_on_console(Console&) const {}
void ReportFiles::close_all() { flush_all(); for (auto& f : files_) f.reset(); }
void ReportFiles::close_all_quietly() noexcept { close_all(); }
std::string ReportFiles::file_name(int n) const { return base_name_ + std::to_string(n) + ".OUT"; }

}  // namespace robust
