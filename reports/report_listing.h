// The listing of the report files on the console at the end of the analysis.
#pragma once

namespace robust {

class Console;
class ReportFiles;

// Shows files 1, 2, 3, 4, 5, 6 and 9 on the console (they must be closed), each read back
// item by item as texts, as the file-item reader sees them: blanks around each line removed,
// one console line per comma-separated part, at most 1000 items, the item that reaches the end
// of the file (always its last, blank line) not shown. A pause of 5 seconds, ended early by a
// key, follows each of the files 1 to 6. Fatal "Cannot read <name>: <reason>" when a file
// cannot be opened or read.
void list_report_files(const ReportFiles& files, Console& console);

}  // namespace robust
