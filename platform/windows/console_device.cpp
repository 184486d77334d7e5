#include "platform/console_device.h"

#include <io.h>
#include <windows.h>

#include <string>

namespace robust {
namespace {

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// The variable `name` of the process's environment, empty when it is not set.
std::wstring environment_value(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);  // with its closing null
  if (size == 0) return L"";
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}

}  // namespace

// _isatty also says yes for NUL and the other character devices; only a console has a mode.
bool is_console(int fd) {
  DWORD mode = 0;
  const HANDLE handle = handle_of(fd);
  return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

int console_columns(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(handle_of(fd), &info)) return 80;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? columns : 80;
}

// The visible window of the screen buffer, not the buffer, which may be far longer.
ConsoleSize console_size(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ConsoleSize size;
  if (!::GetConsoleScreenBufferInfo(handle_of(fd), &info)) return size;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns > 0 && rows > 0) {
    size.columns = columns;
    size.rows = rows;
  }
  return size;
}

bool console_renders_escapes(int fd) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle_of(fd), &mode) != 0 &&
         (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

// The Windows Terminal gives every session a WT_SESSION (a GUID); Visual Studio Code names
// itself in TERM_PROGRAM.
bool console_shows_braille() {
  return !environment_value(L"WT_SESSION").empty() ||
         environment_value(L"TERM_PROGRAM") == L"vscode";
}

}  // namespace robust
