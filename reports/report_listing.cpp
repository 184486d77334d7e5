/*
 * Shows the report files one after another on the console. Each file is read whole, closed again,
 * then cut into text items that are printed one to a line, so nothing is shown of a file that
 * fails to read.
 */
#include "reports/report_listing.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "core/run_end.h"
#include "input/item_reader.h"
#include "platform/files.h"
#include "platform/unique_fd.h"
#include "reports/report_files.h"
#include "terminal/console.h"

namespace robust {
namespace {

constexpr const char* kReadSite = "0100:0023";
constexpr int kMaxListedItems = 1000;
constexpr int kListingPauseSeconds = 5;

// The whole file; fatal when it cannot be opened or read.
std::string read_report(const std::string& name) {
  UniqueFd fd(open_for_reading(name));
  std::string bytes;
  // A failed open leaves its reason in errno, while read_to_end returns its own; both end in the
  // same message.
  const int error = fd.valid() ? read_to_end(fd.get(), bytes) : errno;
  if (error != 0)
    fatal(ErrorKind::kFileAccess, "Cannot read " + name + ": " + std::strerror(error),
          kReadSite);
  return bytes;
}

void list_one(std::string bytes, Console& console) {
  ItemReader items(std::move(bytes));
  for (int k = 1; k <= kMaxListedItems && !items.at_end(); ++k) {
    std::string item = items.read_text();
    // Tested after the read, since only reading an item shows whether it was the last.
    if (items.at_end()) break;  // the file's last line, always a blank one
    console.out().text(item, items.encoding()).end_line();
  }
}

}  // namespace

void list_report_files(const ReportFiles& files, Console& console) {
  for (ReportFile f : kListedReportFiles) {
    list_one(read_report(files.file_name(f)), console);
    if (f != ReportFile::kEffects) console.pause(kListingPauseSeconds);
  }
}

}  // namespace robust
