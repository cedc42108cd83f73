// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/date_time_text.h"

#include <cstdio>

namespace veltrano {

namespace {
// Two digits; a value out of its range still gives two characters.
int twoDigits(int value) { return value < 0 ? 0 : value % 100; }
}  // namespace

std::string dateText(const LocalDateTime& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", twoDigits(now.month), twoDigits(now.day),
                now.year < 0 ? 0 : now.year % 10000);
  return text;
}

std::string timeText(const LocalDateTime& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", twoDigits(now.hour), twoDigits(now.minute), twoDigits(now.second));
  return text;
}

}  // namespace veltrano
