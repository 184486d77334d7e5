// The closing block's lines that tell a user where help is: the manual, the options, the
// README, the examples and the project, each beginning with seven blanks. They follow the
// system the build is for: on POSIX the manual page and the installed examples, on Windows the
// files of the program's folder, as the zip holds them.
#pragma once

#include <string>
#include <vector>

#include "core/build_config.h"
#include "platform/host_system.h"

namespace robust {

std::vector<std::string> contact_block(const BuildConfig& config,
                                       HostSystem system = kHostSystem);

}  // namespace robust
