// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/screen_routines.h"

#include "core/context.h"

namespace veltrano {

// Clears and writes the rows that dialogs and messages share, and records what holds the message
// row. Live dialogs are counted and a standing message sets a flag; either one makes the row held,
// which keeps the status drawing off it.
void clearMessageRow(Context& cx) { cx.put(messageRow, 1, 3, 3, cx.state.display.blankLine); }

void clearPromptRow(Context& cx) { cx.put(promptRow, 1, 3, 3, cx.state.display.blankLine); }

void clearDialogRow(Context& cx, int row) {
  if (row == promptRow)
    clearPromptRow(cx);
  else
    clearMessageRow(cx);
}

// A count, not a flag, so that of two nested dialogs the outer one still holds the row when the
// inner ends.
MessageRowDialog::MessageRowDialog(Context& cx) : cx_(cx) { ++cx_.state.display.messageRowDialogs; }

MessageRowDialog::~MessageRowDialog() {
  // A restart may have begun the state afresh meanwhile.
  int& dialogs = cx_.state.display.messageRowDialogs;
  // Without this test a count already reset to 0 would fall to -1, and the next dialog would bring
  // it only to 0 and not hold the row.
  if (dialogs > 0) --dialogs;
}

void showStandingMessage(Context& cx, const std::string& text, int foreground, int background) {
  clearMessageRow(cx);
  cx.put(messageRow, 1, foreground, background, text);
  cx.state.display.messageStanding = true;
}

void endStandingMessage(Context& cx) {
  if (!cx.state.display.messageStanding) return;
  cx.state.display.messageStanding = false;
  clearMessageRow(cx);
}

bool messageRowHeld(const Context& cx) {
  const DisplayState& d = cx.state.display;
  return d.messageRowDialogs > 0 || d.messageStanding;
}

}  // namespace veltrano
