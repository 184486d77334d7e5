#include "platform/files.h"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <fcntl.h>

#include "platform/windows/text.h"

namespace robust {
namespace {

// errno from the last Win32 error; returns -1 for the callers that return a descriptor.
int fail_with_last_error() {
  errno = errno_of_win32(::GetLastError());
  return -1;
}

// A C runtime descriptor over `handle` (which it then owns), binary: the runtime translates
// nothing, and every read and write goes to the handle itself.
int descriptor_of(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return fail_with_last_error();
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// The name in UTF-16, or false with errno set (a name that is not UTF-8 names no file).
bool wide_name(const std::string& name, std::wstring& wide) {
  if (name.find('\0') != std::string::npos || !to_utf16(name, wide) || wide.empty()) {
    errno = ENOENT;
    return false;
  }
  return true;
}

}  // namespace

int open_for_reading(const std::string& name) {
  std::wstring wide;
  if (!wide_name(name, wide)) return -1;
  return descriptor_of(::CreateFileW(wide.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

int open_null_device() { return open_for_reading("NUL"); }

// CREATE_NEW fails on anything of the name, a link included, and never follows it.
int create_exclusively(const std::string& name) {
  std::wstring wide;
  if (!wide_name(name, wide)) return -1;
  return descriptor_of(::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

int close_descriptor(int fd) { return ::_close(fd) == 0 ? 0 : errno; }

long read_some(int fd, char* buffer, std::size_t size) {
  const HANDLE handle = handle_of(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  const DWORD want = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
  DWORD got = 0;
  if (::ReadFile(handle, buffer, want, &got, nullptr)) return static_cast<long>(got);
  // The writing end of a pipe was closed: the end of the input.
  if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
  return fail_with_last_error();
}

int write_fully(int fd, std::string_view bytes) {
  const HANDLE handle = handle_of(fd);
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  while (!bytes.empty()) {
    const DWORD want = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), want, &written, nullptr))
      return errno_of_win32(::GetLastError());
    if (written == 0) return EIO;
    bytes.remove_prefix(written);
  }
  return 0;
}

FileKind kind_of(int fd) {
  const HANDLE handle = handle_of(fd);
  if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK)
    return FileKind::kOther;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return FileKind::kOther;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::kFolder
                                                            : FileKind::kRegular;
}

// Write-through: the new report is on the disk when it has taken the name.
int replace_file(const std::string& from, const std::string& to) {
  std::wstring wide_from;
  std::wstring wide_to;
  if (!wide_name(from, wide_from) || !wide_name(to, wide_to)) return errno;
  if (::MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  return errno_of_win32(::GetLastError());
}

int remove_file(const std::string& name) {
  std::wstring wide;
  if (!wide_name(name, wide)) return errno;
  return ::DeleteFileW(wide.c_str()) ? 0 : errno_of_win32(::GetLastError());
}

int obstacle_at(const std::string& name) {
  std::wstring wide;
  if (!wide_name(name, wide)) return 0;
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
  if (attributes & FILE_ATTRIBUTE_READONLY) return EACCES;
  return 0;
}

int rename_to_new(const std::string& from, const std::string& to) {
  std::wstring wide_from;
  std::wstring wide_to;
  if (!wide_name(from, wide_from) || !wide_name(to, wide_to)) return errno;
  if (::MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
  return errno_of_win32(::GetLastError());
}

// A rename needs the right to delete: an open that asks for it fails while another program
// holds the file without FILE_SHARE_DELETE.
bool held_open_elsewhere(const std::string& name) {
  std::wstring wide;
  if (!wide_name(name, wide)) return false;
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
    return false;
  }
  const DWORD error = ::GetLastError();
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

std::optional<std::string> find_without_case(const std::string&) { return std::nullopt; }

int step_back(int fd, long count) {
  LARGE_INTEGER back{};
  back.QuadPart = -static_cast<LONGLONG>(count);
  if (::SetFilePointerEx(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), back, nullptr,
                         FILE_CURRENT))
    return 0;
  return EIO;
}

std::size_t folder_part_length(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  if (separator != std::string_view::npos) return separator + 1;
  return name.size() >= 2 && name[1] == ':' ? 2 : 0;
}

long process_id() { return static_cast<long>(::GetCurrentProcessId()); }

std::string current_folder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(name.size()), name.data());
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return to_utf8(name);
    }
    name.resize(length);  // the size it needs, its terminating NUL included
  }
}

}  // namespace robust
