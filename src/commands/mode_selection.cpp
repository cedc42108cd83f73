// SPDX-License-Identifier: GPL-3.0-or-later
// F4: the operating mode by its digit.
#include "commands/dialogs.h"
#include "common/key_waits.h"
#include "core/context.h"
#include "display/screen_routines.h"

namespace veltrano {

void modeSelection(Context& cx) {
  clearMessageRow(cx);
  cx.put(messageRow, 1, 15, 3, " MODE:  (1) LSB     (2) USB     (3) CW     (4) FM     (5) AM     (6) FSK     ?");
  cx.state.link.pendingCommand = "md" + waitForOfferedKey(cx, "123456", TypedAhead::discarded) + ";";
  clearMessageRow(cx);
}

}  // namespace veltrano
