/*
 * Writes a whole file by filling a temporary neighbour and renaming it over the target. The two
 * parts are linked by errno: the creating functions leave it set on failure, and the writer turns
 * it into its return value.
 */
#include "core/atomic_file.h"

#include <cerrno>

namespace robust {
namespace {

// Tries of a new temporary name when one is taken.
constexpr int kTemporaryNameTries = 100;

}  // namespace

std::string run_part() { return "." + std::to_string(process_id()); }

UniqueFd create_temporary(const std::string& name, std::string& created) {
  return create_temporary(name, run_part(), created);
}

UniqueFd create_temporary(const std::string& name, std::string_view run_part,
                          std::string& created) {
  const std::string stem = name + std::string(run_part);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    created = stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".tmp";
    UniqueFd fd(create_exclusively(created));
    if (fd.valid() || errno != EEXIST) return fd;
  }
  // Set again explicitly, since the caller reads errno for an invalid descriptor.
  errno = EEXIST;
  return UniqueFd();
}

int write_file_atomically(const std::string& name, std::string_view bytes) {
  if (const int error = obstacle_at(name); error != 0) return error;
  std::string temporary;
  UniqueFd fd = create_temporary(name, temporary);
  if (!fd.valid()) return errno;
  int error = write_fully(fd.get(), bytes);
  const int close_error = fd.close();
  // The write's error wins over the close's; either one prevents the rename, so only complete data
  // takes the name.
  if (error == 0) error = close_error;
  if (error == 0) error = replace_file(temporary, name);
  if (error != 0) remove_file(temporary);
  return error;
}

}  // namespace robust
