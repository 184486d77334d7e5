// The keys of terminal/terminal_input.h from a Windows console: its key-event records, read
// with ReadConsoleInputW, become the bytes a terminal would send for the same keys
// (terminal/key_events.h) and go through the same decoder.
#include "terminal/terminal_input.h"

#include <io.h>
#include <windows.h>

#include <csignal>
#include <string_view>

#include "core/run_end.h"
#include "terminal/key_events.h"
#include "terminal/windows/stop_event.h"
#include "terminal/signals.h"

namespace robust {
namespace {

constexpr char kCtrlC = 3;
constexpr DWORD kRecordsPerRead = 64;

// The process has one console input; a surrogate pair may be split across two reads.
KeyEventTranslator& translator() {
  static KeyEventTranslator t;
  return t;
}

ConsoleKeyEvent key_event_of(const KEY_EVENT_RECORD& record) {
  ConsoleKeyEvent event;
  event.key_down = record.bKeyDown != 0;
  event.repeat_count = record.wRepeatCount;
  event.virtual_key = record.wVirtualKeyCode;
  event.character = static_cast<char16_t>(record.uChar.UnicodeChar);
  event.control_keys = record.dwControlKeyState;
  return event;
}

}  // namespace

// The key events carry UTF-16, which the translator gives as UTF-8.
Encoding TerminalInput::typed_encoding() const { return Encoding::kUtf8; }

bool TerminalInput::fill(int timeout_ms) {
  throw_if_signalled();
  if (ended_) return false;
  const HANDLE in = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  HANDLE waits[2] = {in, static_cast<HANDLE>(stop_event())};
  const DWORD count = waits[1] != nullptr ? 2 : 1;
  const DWORD ready = ::WaitForMultipleObjects(
      count, waits, FALSE, timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms));
  throw_if_signalled();
  if (ready == WAIT_TIMEOUT) return false;
  if (ready != WAIT_OBJECT_0) {
    ended_ = true;
    return false;
  }
  DWORD waiting = 0;
  if (!::GetNumberOfConsoleInputEvents(in, &waiting)) {
    ended_ = true;
    return false;
  }
  if (waiting == 0) return false;
  INPUT_RECORD records[kRecordsPerRead];
  DWORD read = 0;
  if (!::ReadConsoleInputW(in, records, waiting < kRecordsPerRead ? waiting : kRecordsPerRead,
                           &read)) {
    ended_ = true;
    return false;
  }
  std::string got;
  for (DWORD k = 0; k < read; ++k) {
    if (records[k].EventType == WINDOW_BUFFER_SIZE_EVENT) note_window_resized();
    if (records[k].EventType != KEY_EVENT) continue;  // focus, menu, mouse
    got += translator().bytes_of(key_event_of(records[k].Event.KeyEvent));
  }
  // Ctrl-C comes as a control event; a console that gives it as a key still stops the run.
  if (got.find(kCtrlC) != std::string::npos) throw Interrupted{SIGINT};
  typed_ahead_.append(got);
  if (job_hook_ && job_signals_pending()) job_hook_();
  return !got.empty();
}

}  // namespace robust
