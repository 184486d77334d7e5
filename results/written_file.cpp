/*
 * Hands the text to the atomic writer and turns a nonzero error code into a fatal error worded by
 * strerror.
 */
#include "results/written_file.h"

#include <cstring>

#include "platform/atomic_file.h"

namespace robust {

void write_whole_or_end(const std::string& name, std::string_view text, Site site) {
  const int error = write_file_atomically(name, text);
  if (error != 0)
    fatal(ErrorKind::kFileAccess, "Cannot write " + name + ": " + std::strerror(error), site);
}

}  // namespace robust
