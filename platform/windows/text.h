// UTF-8 and UTF-16, and Win32 error codes as errno values, for the Windows implementations.
#pragma once

#include <string>
#include <string_view>

namespace robust {

// `text` in UTF-16; false when it is not valid UTF-8 (such a name cannot be on the disk).
bool to_utf16(std::string_view text, std::wstring& wide);
// `wide` in UTF-8; an unpaired surrogate becomes U+FFFD.
std::string to_utf8(std::wstring_view wide);

// The errno value closest to the Win32 error `error` (GetLastError()).
int errno_of_win32(unsigned long error);

}  // namespace robust
