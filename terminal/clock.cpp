/*
 * Reads the local time once, so that date and time belong to the same moment, and pads both with
 * zeros.
 */
#include "terminal/clock.h"

#include <cstdio>

#include "platform/clock.h"

namespace robust {

Timestamp now() {
  const LocalTime local = local_time();
  char date[40];
  char time[40];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", local.month, local.day, local.year);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.hour, local.minute, local.second);
  return {date, time};
}

}  // namespace robust
