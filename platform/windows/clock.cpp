/*
 * Reads all local time fields in one call, so they agree.
 */
#include "platform/clock.h"

#include <windows.h>

namespace robust {

LocalTime local_time() {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace robust
