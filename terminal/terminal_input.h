// Keys from an interactive terminal in raw mode, with the keys typed ahead.
//
// Every look at the terminal moves what it has into a buffer of bytes typed ahead, from which
// keys are decoded when they are asked for; a key pressed during a pause thus stays for the
// next entry. A recorded stop signal, or a Ctrl-C among the bytes read, throws Interrupted.
// A Ctrl-Z among the bytes read asks for a suspend (terminal/signals.h) and is no key; the
// bytes around it stay typed ahead. After every look at the terminal, the job signals
// recorded meanwhile go to the owner's hook, which may suspend the program or draw the screen
// again before the wait goes on.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "format/utf8.h"
#include "terminal/key_decoder.h"

namespace robust {

class TerminalInput {
 public:
  // Reads from `fd`, which it uses but does not own.
  explicit TerminalInput(int fd) : fd_(fd) {}

  // Waits up to `timeout_ms` (-1: without limit) for input or a stop signal and takes what
  // the terminal has. Returns whether bytes arrived.
  bool fill(int timeout_ms);
  // Something typed ahead is waiting: bytes, or keys decoded and not yet taken.
  bool has_typed_ahead() const;
  // The end of the input, or a failed read: nothing more will come.
  bool ended() const { return ended_; }
  // Takes what the terminal has, and drops it with everything typed ahead.
  void discard_typed_ahead();
  // The next key, waited for as long as it takes; nothing at the end of the input.
  std::optional<Key> next_key();
  // What the typed characters are: UTF-8 on a Windows console (its key events) and on a
  // POSIX terminal whose locale is UTF-8 (terminal/locale.h); elsewhere the bytes of the
  // locale's own 8-bit code set.
  Encoding typed_encoding() const;

  // Called, when set, once job signals are recorded (terminal/signals.h).
  void on_job_signals(std::function<void()> hook) { job_hook_ = std::move(hook); }

 private:
  int next_byte_within(int timeout_ms);
  void take(std::string_view bytes);

  int fd_;
  std::function<void()> job_hook_;
  bool ended_ = false;
  std::string typed_ahead_;  // bytes read from the terminal and not yet decoded
  KeyDecoder decoder_;
};

}  // namespace robust
