#include "display/screen_routines.h"

#include "link/context.h"

namespace veltrano {

void clearMessageRow(Context& cx) { cx.put(messageRow, 1, 3, 3, cx.state.display.blankLine); }

void clearPromptRow(Context& cx) { cx.put(promptRow, 1, 3, 3, cx.state.display.blankLine); }

}  // namespace veltrano
