// The results file and the pages, written whole beside the report files.
#pragma once

#include <string>
#include <string_view>

#include "core/run_end.h"

namespace robust {

// Writes `text` as the file `name` (platform/atomic_file.h): an earlier file of the name stays
// as it was until the new one is complete. A failure is fatal "Cannot write NAME: reason" at
// `site`, the earlier file then unchanged.
void write_whole_or_end(const std::string& name, std::string_view text, Site site);

}  // namespace robust
