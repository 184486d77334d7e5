/*
 * Remembers in one flag whether the switch was made, so that leaving happens once and only after
 * entering.
 */
#include "terminal/alternate_screen.h"

#include "terminal/console.h"

namespace robust {

AlternateScreen::AlternateScreen(Console& console) : console_(console) {
  if (!console_.screen_controls()) return;
  console_.enter_alternate_screen();
  entered_ = true;
}

void AlternateScreen::leave() {
  if (!entered_) return;
  entered_ = false;
  console_.leave_alternate_screen();
}

}  // namespace robust
