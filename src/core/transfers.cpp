// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfers.h"

#include "core/context.h"

namespace veltrano {

// Leaves the running code by throwing, so no call here returns; both quits stop reception and
// present the cleared screen first, since nothing after a throw runs.
void restartProgram() { throw RestartProgram{}; }

void resumeMainCycle() { throw ResumeMainCycle{}; }

void quitProgram(Context& cx) {
  cx.disarmReception();
  cx.closeRadioPort();
  cx.locate(1, 1);
  cx.colour(7, 0);
  cx.clearScreen();
  cx.io.console.present();
  throw ProgramEnd{0};
}

void endProgramOnQuitAnswer(Context& cx) {
  cx.disarmReception();
  cx.colour(7, 0);
  cx.clearScreen();
  cx.io.console.present();
  throw ProgramEnd{0};
}

}  // namespace veltrano
