// terminal/output.h on Windows. A console takes the text as UTF-16 (WriteConsoleW), so that
// UTF-8 texts and the chart's Braille cells show whatever the console's code page; anything
// else (a file, a pipe) gets the bytes as they stand.
#include "terminal/output.h"

#include <io.h>
#include <windows.h>

#include <string>

#include "platform/files.h"

namespace robust {
namespace {

// Lenient: a byte that is not part of UTF-8 shows as U+FFFD, as on a UTF-8 terminal.
std::wstring console_text(std::string_view bytes) {
  const int size = static_cast<int>(bytes.size());
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, wide.data(), n);
  return wide;
}

}  // namespace

void write_all(int fd, std::string_view bytes) {
  if (bytes.empty()) return;
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0;
  if (!::GetConsoleMode(handle, &mode)) {
    (void)write_fully(fd, bytes);  // a failed write is given up, never retried in a loop
    return;
  }
  const std::wstring wide = console_text(bytes);
  std::size_t done = 0;
  while (done < wide.size()) {
    DWORD written = 0;
    if (!::WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(wide.size() - done),
                         &written, nullptr) ||
        written == 0)
      return;
    done += written;
  }
}

}  // namespace robust
