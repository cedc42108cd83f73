// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/date_time_text.h"

#include <cstdio>

namespace veltrano {

namespace {
// A value for two places of a date or time: one out of its range still
// gives two characters.
int twoPlaces(int value) { return value < 0 ? 0 : value % 100; }
}  // namespace

std::string dateText(const LocalDateTime& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", twoPlaces(now.month), twoPlaces(now.day),
                now.year < 0 ? 0 : now.year % 10000);
  return text;
}

std::string timeText(const LocalDateTime& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", twoPlaces(now.hour), twoPlaces(now.minute), twoPlaces(now.second));
  return text;
}

}  // namespace veltrano
