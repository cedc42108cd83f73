// Alt-S: the user's shell on the program's own terminal until it is left; the
// radio port stays open and nothing of the program's state changes.
#include "display/help_screens.h"
#include "display/radio_frame.h"
#include "display/screen_routines.h"
#include "core/context.h"
#include "platform/platform_error.h"
#include "utilities/utilities.h"

namespace veltrano {

namespace {
constexpr const char* greeting = "Enter 'EXIT' to return to VELTRANO";

// The terminal in its normal modes while the shell runs; the full screen again
// however the shell ends.
int runShell(Context& cx) {
  cx.io.console.present();
  cx.io.console.suspend();
  int failure = 0;
  try {
    cx.io.shell.runInteractive(greeting);
  } catch (const PlatformError& e) {
    failure = e.errorClass();
  }
  cx.io.console.resume();
  return failure;
}
}  // namespace

void runUserShell(Context& cx) {
  cx.colour(15, 0);
  cx.clearScreen();
  cx.locate(promptRow, 1);
  cx.print(greeting);
  if (const int failure = runShell(cx); failure != 0) cx.raiseRunTimeError(failure);
  cx.locate(1, 1);
  cx.colour(0, 0);
  cx.clearScreen();
  drawRadioFrame(cx);
  showHelpScreen1(cx);
}

}  // namespace veltrano
