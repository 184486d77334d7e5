// Files that take the place of an earlier file of their name only once they are complete.
//
// Such a file is written under a temporary name in the same folder (its name, the process id,
// ".tmp"; created exclusively, so an existing file or link of that name is never followed or
// overwritten) and renamed onto its name at the end. Until then an earlier file of the name
// stays as it was, and a run that fails halfway never leaves half a file under the name.
// The report files (reports/report_files.h) and the results file are written this way.
//
// Every function returns 0 or the errno of the failure; the caller names the file in its
// message.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/unique_fd.h"

namespace robust {

// write_fully() and obstacle_at() (platform/files.h) come with this header. A rename would
// replace even a file the user may not write, so obstacle_at() refuses that as creating it
// would be (and a folder: EISDIR).

// Creates `name` + "." + the process id + ".tmp" (or, when that is taken, with "-1", "-2" ...
// before ".tmp") exclusively for writing. Returns the descriptor and sets `created` to its
// name; or an invalid descriptor with errno set.
UniqueFd create_temporary(const std::string& name, std::string& created);
// The same with the part unique to the run given: "." and the process id (run_part()), taken
// once by a caller that makes many files.
std::string run_part();
UniqueFd create_temporary(const std::string& name, std::string_view run_part,
                          std::string& created);

// Moves the file `name` out of the way of a new file of its name, to keep it until the new one
// is sure to stay: under `name` + `run_part` + ".old" (or, when that is taken, with "-1",
// "-2" ... before ".old"), a name nothing had, which it sets `aside` to. Returns 0, ENOENT
// when there is no file `name`, or the errno; `name` is left as it was after a failure.
int move_aside(const std::string& name, std::string_view run_part, std::string& aside);

// Writes `bytes` as the whole file `name`: under a temporary name, renamed into place when
// written and closed. After a failure nothing remains of the temporary file and an earlier
// file `name` is untouched.
int write_file_atomically(const std::string& name, std::string_view bytes);

}  // namespace robust
