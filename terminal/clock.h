// Today's date and the time of day, as the banner and the report title line show them.
#pragma once

#include <string>

namespace robust {

struct Timestamp {
  std::string date;  // MM-DD-YYYY
  std::string time;  // HH:MM:SS, 24-hour clock
};

Timestamp now();

}  // namespace robust
