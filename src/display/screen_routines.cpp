#include "display/screen_routines.h"

#include "core/context.h"

namespace veltrano {

void clearMessageRow(Context& cx) { cx.put(messageRow, 1, 3, 3, cx.state.display.blankLine); }

void clearPromptRow(Context& cx) { cx.put(promptRow, 1, 3, 3, cx.state.display.blankLine); }

void clearDialogRow(Context& cx, int row) {
  if (row == promptRow)
    clearPromptRow(cx);
  else
    clearMessageRow(cx);
}

}  // namespace veltrano
