// The file system, as the programs use it: names in UTF-8, descriptors as ints, every byte
// read and written as it stands (no line-end or Ctrl-Z translation anywhere).
//
// POSIX: the descriptors of open(2). Windows: C runtime descriptors over Win32 handles, read
// and written with ReadFile and WriteFile; names are converted to UTF-16 for the wide-character
// calls, so any name the file system holds can be used.
//
// Functions that can fail return 0 or the errno value of the failure (or -1 with errno set,
// where a descriptor or a count is returned); the caller names the file in its message.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace robust {

// Opens an existing file for reading; -1 with errno set when it cannot be opened.
int open_for_reading(const std::string& name);
// Opens the system's null device for reading (an input that is at its end at once); -1 with
// errno set when it cannot be opened.
int open_null_device();
// Creates `name` for writing, failing with EEXIST when anything of that name exists: a file,
// a folder or a link, which is never followed.
int create_exclusively(const std::string& name);
// Closes `fd` (it is released even when the close reports an error); 0 or the errno.
int close_descriptor(int fd);

// Reads up to `size` bytes: the count, 0 at the end, -1 with errno set (EINTR is retried).
long read_some(int fd, char* buffer, std::size_t size);
// Writes all of `bytes`, through partial writes and interruptions; 0 or the errno.
int write_fully(int fd, std::string_view bytes);
// Everything from `fd` to its end, appended to `bytes`; 0 or the errno.
int read_to_end(int fd, std::string& bytes);

// Moves the position of the file `fd` back by `count` bytes, so that the next read gives them
// again; 0 or the errno.
int step_back(int fd, long count);

// Whether `a` and `b` are equal without regard to the case of ASCII letters.
bool same_without_case(std::string_view a, std::string_view b);

enum class FileKind { kRegular, kFolder, kOther };
// What `fd` is open on; kOther also when that cannot be told.
FileKind kind_of(int fd);

// Puts the file `from` in the place of `to`, replacing what has that name (in one step, also
// over an existing file); 0 or the errno.
int replace_file(const std::string& from, const std::string& to);
// Removes the file `name`; 0 or the errno (ENOENT when there was none).
int remove_file(const std::string& name);
// Why a new file could not take the place of what has the name `name` now: 0 when nothing has
// it or a file this process may write; EISDIR for a folder, EACCES for a file it may not write,
// EPERM (POSIX) for another user's file in a folder with the sticky bit.
int obstacle_at(const std::string& name);
// Gives the file `from` the name `to`, which nothing may have yet: EEXIST when something has
// it (it is never replaced), ENOENT when there is no file `from`; 0 or the errno.
int rename_to_new(const std::string& from, const std::string& to);
// Whether another program holds the file `name` open in a way that keeps a rename from
// replacing it: on Windows, opened without delete sharing (as a spreadsheet holds the file it
// shows). Never on POSIX, where an open file does not keep its name from being replaced.
bool held_open_elsewhere(const std::string& name);

// The one entry of the folder of `name` (up to its last "/") whose name equals the last part
// of `name` without regard to the case of ASCII letters; nothing when there is none or more
// than one. Where the file system itself ignores case (Windows), opening by the name already
// finds that entry, and this finds nothing more.
std::optional<std::string> find_without_case(const std::string& name);

// The length of the folder part of `name`, up to and including its last separator: "/" on
// POSIX; "/", "\\" or the colon of a drive ("C:") on Windows. 0 when the name has none.
std::size_t folder_part_length(std::string_view name);

// The id of this process, for names unique to the run.
long process_id();

// The full name of the current folder; empty when it cannot be told.
std::string current_folder();

}  // namespace robust
