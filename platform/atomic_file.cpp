#include "platform/atomic_file.h"

#include <cerrno>

namespace robust {
namespace {

// Tries of a new name when one is taken.
constexpr int kNewNameTries = 100;

// Gives `make` the names `stem` + `suffix`, then `stem` + "-1" + `suffix`, "-2" ... while it
// fails with EEXIST (the name is taken); sets `name` to the last one tried and returns what
// `make` returned for it, 0 or an errno.
template <typename Make>
int with_new_name(const std::string& stem, std::string_view suffix, std::string& name,
                  Make make) {
  for (int attempt = 0; attempt < kNewNameTries; ++attempt) {
    name = stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + std::string(suffix);
    const int error = make(name);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

}  // namespace

std::string run_part() { return "." + std::to_string(process_id()); }

UniqueFd create_temporary(const std::string& name, std::string& created) {
  return create_temporary(name, run_part(), created);
}

UniqueFd create_temporary(const std::string& name, std::string_view run_part,
                          std::string& created) {
  UniqueFd fd;
  const int error =
      with_new_name(name + std::string(run_part), ".tmp", created, [&](const std::string& n) {
        fd = UniqueFd(create_exclusively(n));
        return fd.valid() ? 0 : errno;
      });
  if (error != 0) errno = error;
  return fd;
}

int move_aside(const std::string& name, std::string_view run_part, std::string& aside) {
  return with_new_name(name + std::string(run_part), ".old", aside,
                       [&](const std::string& n) { return rename_to_new(name, n); });
}

int write_file_atomically(const std::string& name, std::string_view bytes) {
  if (const int error = obstacle_at(name); error != 0) return error;
  std::string temporary;
  UniqueFd fd = create_temporary(name, temporary);
  if (!fd.valid()) return errno;
  int error = write_fully(fd.get(), bytes);
  const int close_error = fd.close();
  if (error == 0) error = close_error;
  if (error == 0) error = replace_file(temporary, name);
  if (error != 0) remove_file(temporary);
  return error;
}

}  // namespace robust
