// SPDX-License-Identifier: GPL-3.0-or-later
// Alt-T: the computer's date and time for a moment in place of the radio's
// title on row 10; the radio display goes on following the radio meanwhile.
#include "common/date_time_text.h"
#include "core/context.h"
#include "utilities/utilities.h"

namespace veltrano {

namespace {
constexpr int dateTimeShownMs = 1500;
constexpr const char* radioTitle = "KENWOOD HF TRANSCEIVER TS-850S";
}  // namespace

void showDateTime(Context& cx) {
  cx.beep();
  const LocalDateTime now = cx.io.clock.localNow();
  cx.put(10, 26, 15, 0, "      " + dateText(now) + " " + timeText(now) + "     ");
  cx.pause(dateTimeShownMs);
  cx.put(10, 26, 1, 7, radioTitle);
}

}  // namespace veltrano
