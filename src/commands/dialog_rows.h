#pragma once
// The two rows the dialogs ask on: the message row (13) and the prompt row (2).
#include "display/screen_routines.h"

namespace veltrano {

inline void clearDialogRow(Context& cx, int row) {
  if (row == promptRow)
    clearPromptRow(cx);
  else
    clearMessageRow(cx);
}

}  // namespace veltrano
