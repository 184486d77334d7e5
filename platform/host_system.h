// The system the programs are built for. The texts that tell a user what to type or where to
// look (the help, the closing block, the manual) follow its conventions; everything the
// programs compute and write is the same on both.
#pragma once

namespace robust {

enum class HostSystem { kPosix, kWindows };

#ifdef _WIN32
inline constexpr HostSystem kHostSystem = HostSystem::kWindows;
#else
inline constexpr HostSystem kHostSystem = HostSystem::kPosix;
#endif

}  // namespace robust
