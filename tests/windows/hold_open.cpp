// Holds a file open as a spreadsheet holds the file it shows: for reading, sharing reading and
// writing but not deletion, so that no other program can rename or replace the file meanwhile.
// For the runs of tests/windows/compare_runs.py under Wine.
//
//     hold_open NAME
//
// Writes "held" and a line end once the file is open, then holds it until its standard input
// ends. Exit status 1 when the file cannot be opened, 2 for another command line.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hold_open NAME\n");
    return 2;
  }
  const HANDLE file = ::CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_open: cannot open %s (error %lu)\n", argv[1], ::GetLastError());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  char buffer[256];
  DWORD got = 0;
  while (::ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
  }
  ::CloseHandle(file);
  return 0;
}
