#include "core/console.h"

#include <unistd.h>

#include <csignal>

#include "core/run_end.h"

namespace robust {

struct Console::TerminalMode {};

Console::Console(int in_fd, int out_fd)
    : in_fd_(in_fd), out_fd_(out_fd), interactive_(false) {}
Console::~Console() { flush(); }
void Console::flush() { write_all(printer_.take()); }
void Console::write_all(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(out_fd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}
void Console::clear_screen() {}
std::string Console::read_entry_line() {
  printer_.text("? ");
  flush();
  std::string line;
  char c;
  for (;;) {
    ssize_t n = ::read(in_fd_, &c, 1);
    if (n <= 0) {
      if (line.empty()) fatal("Input past end of file", "0100:0040");
      break;
    }
    if (c == '\n') break;
    line += c;
  }
  printer_.text(line).end_line();
  return line;
}
void Console::pause(int) { flush(); }
void Console::wait_for_fresh_key() { flush(); }
void Console::discard_typeahead() {}
void Console::write_raw(const std::string& bytes) { flush(); write_all(bytes); }
void Console::check_interrupt() const {}
void Console::restore_terminal() {}

void install_signal_handlers() {}
int pending_signal() { return 0; }
void reraise(int signo) {
  std::signal(signo, SIG_DFL);
  std::raise(signo);
  _exit(128 + signo);
}

}  // namespace robust
