// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's date and time as the logbook records them and Alt-T shows
// them: month-day-year ("12-20-2026") and the time of day on the 24-hour
// clock ("21:05:09").
#include <string>

#include "platform/clock.h"

namespace veltrano {

std::string dateText(const LocalDateTime& now);  // 10 characters
std::string timeText(const LocalDateTime& now);  // 8 characters

}  // namespace veltrano
