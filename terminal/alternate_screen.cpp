#include "terminal/alternate_screen.h"

#include "terminal/console.h"

namespace robust {
namespace {

constexpr const char* kEnterAlternateScreen = "\x1b[?1049h";
constexpr const char* kLeaveAlternateScreen = "\x1b[?1049l";

}  // namespace

AlternateScreen::AlternateScreen(Console& console) : console_(console) {
  if (!console_.screen_controls()) return;
  console_.write_raw(kEnterAlternateScreen);
  entered_ = true;
}

void AlternateScreen::leave() {
  if (!entered_) return;
  entered_ = false;
  console_.write_raw(kLeaveAlternateScreen);
}

}  // namespace robust
