// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/file_error_messages.h"

#include "core/context.h"
#include "core/transfers.h"
#include "display/screen_routines.h"

namespace veltrano {

// Reports a failed file operation on the prompt row, waits for Esc and then throws, so code after
// a call to either message function does not run.
void showFileMessageUntilEsc(Context& cx, const char* text) {
  clearPromptRow(cx);
  cx.put(promptRow, 1, 15, 4, text);
  cx.beep(2);
  while (cx.discardThenWaitKey() != "\x1b") {
  }
}

void fileNotFoundMessage(Context& cx) {
  showFileMessageUntilEsc(cx, " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME ");
  throw FileNotFoundShown{};
}

void writeErrorMessage(Context& cx) {
  showFileMessageUntilEsc(cx, " WRITE ERROR - PRESS ESC KEY TO RESUME ");
  // Cleared before the throw; the file-not-found message is still on the row when its transfer is
  // caught.
  clearPromptRow(cx);
  throw WriteErrorShown{};
}

}  // namespace veltrano
