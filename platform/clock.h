// The system clock: the local date and time of day.
#pragma once

namespace robust {

struct LocalTime {
  int year;    // four digits
  int month;   // 1 to 12
  int day;     // 1 to 31
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int second;  // 0 to 59 (60 in a leap second, where the system shows one)
};

LocalTime local_time();

}  // namespace robust
