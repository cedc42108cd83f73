// SPDX-License-Identifier: GPL-3.0-or-later
// Alt-S: the user's shell on the program's own terminal until it is left; the
// radio port stays open, the radio's reports are kept and the network
// clients served meanwhile, and nothing else of the program's state changes.
#include <optional>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/program_hooks.h"
#include "display/help_screens.h"
#include "display/radio_frame.h"
#include "display/screen_routines.h"
#include "platform/platform_error.h"
#include "platform/text_screen.h"
#include "utilities/utilities.h"

namespace veltrano {

namespace {
constexpr const char* greeting = "Enter 'EXIT' to return to VELTRANO";

// The radio link while the shell has the terminal: the radio's reports are
// taken and kept, the network clients served as behind any screen (their
// commands go to the radio with their polls), and nothing is drawn. A
// failure of the port is held until the shell has ended.
class RadioWhileShellRuns final : public ShellCompanion {
 public:
  explicit RadioWhileShellRuns(Context& cx) : cx_(cx) {}
  std::span<const int> fds() const override {
    fds_.clear();
    if (KeyWaitClients* clients = cx_.clients())
      for (int fd : clients->fds()) fds_.push_back(fd);
    if (cx_.receptionMayRun() && !cx_.failureHeld()) fds_.push_back(cx_.io.serial.fd());
    return fds_;
  }
  int msUntilDue() const override {
    int due = cx_.clients() ? cx_.clients()->msUntilDue() : -1;
    Context::FailuresHeld held(cx_);
    const int heldBack = cx_.msUntilHeldBackDue();
    if (heldBack >= 0 && (due < 0 || heldBack < due)) due = heldBack;
    return due;
  }
  void serve(std::span<const int> ready) override { cx_.serveWhileTerminalLent(ready); }

 private:
  Context& cx_;
  mutable std::vector<int> fds_;
};

struct ShellFailure {
  std::optional<ErrorKind> kind;  // none: the shell ran
  std::string why;
};

// The terminal in its normal modes while the shell runs; the full screen again
// however the shell ends.
ShellFailure runShell(Context& cx) {
  cx.io.console.present();
  cx.io.console.suspend();
  ShellFailure failure;
  // The radio's replies are kept meanwhile, never drawn: the screen is the shell's.
  cx.state.display.radioScreenHidden = true;
  try {
    RadioWhileShellRuns radio(cx);
    cx.io.shell.runInteractive(greeting, &radio);
  } catch (const PlatformError& e) {
    failure = {e.kind(), e.what()};
  }
  cx.io.console.resume();
  return failure;
}

// Why the shell did not start, on the message row until the next key: the
// system's words (a path and its error) with anything but plain ASCII shown
// as "?", cut to the row.
void showWhyNoShell(Context& cx, const std::string& why) {
  std::string text = " NO SHELL: " + why;
  for (char& c : text)
    if (c < 0x20 || c > 0x7e) c = '?';
  text = text.substr(0, screenColumns - 1) + " ";
  cx.beep(3);
  showStandingMessage(cx, text, 15, 4);
}
}  // namespace

void runUserShell(Context& cx) {
  cx.colour(15, 0);
  cx.clearScreen();
  cx.locate(promptRow, 1);
  cx.print(greeting);
  const ShellFailure failure = runShell(cx);
  cx.actOnSignals();    // a hang-up or SIGTERM while the shell ran ends the program now
  cx.raiseHeldError();  // the port failed while the shell ran
  if (failure.kind) cx.raiseRunTimeError(*failure.kind);
  cx.locate(1, 1);
  cx.colour(0, 0);
  cx.clearScreen();
  drawRadioFrame(cx);
  showHelpScreen1(cx);
  cx.state.display.radioScreenHidden = false;
  cx.redrawRadioDisplay();
  if (failure.kind) showWhyNoShell(cx, failure.why);
}

}  // namespace veltrano
