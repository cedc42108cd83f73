// SPDX-License-Identifier: GPL-3.0-or-later
// Alt-S: the user's shell on the program's own terminal until it is left; the
// radio port stays open and nothing of the program's state changes.
#include <optional>
#include <string>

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

// The network clients while the shell runs, answered as behind any other
// screen: readings from what is kept, sets refused as busy.
class ClientsWhileShellRuns final : public ShellCompanion {
 public:
  ClientsWhileShellRuns(Context& cx, KeyWaitClients& clients) : cx_(cx), clients_(clients) {}
  std::span<const int> fds() const override { return clients_.fds(); }
  int msUntilDue() const override { return clients_.msUntilDue(); }
  void serve(std::span<const int> ready) override {
    clients_.fdsReady(ready);
    clients_.serve(cx_);
  }

 private:
  Context& cx_;
  KeyWaitClients& clients_;
};

struct ShellFailure {
  int errorClass = 0;  // 0: the shell ran
  std::string why;
};

// The terminal in its normal modes while the shell runs; the full screen again
// however the shell ends.
ShellFailure runShell(Context& cx) {
  cx.io.console.present();
  cx.io.console.suspend();
  ShellFailure failure;
  try {
    std::optional<ClientsWhileShellRuns> clients;
    if (cx.clients()) clients.emplace(cx, *cx.clients());
    cx.io.shell.runInteractive(greeting, clients ? &*clients : nullptr);
  } catch (const PlatformError& e) {
    failure = {e.errorClass(), e.what()};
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
  cx.actOnSignals();  // a hang-up or SIGTERM while the shell ran ends the program now
  if (failure.errorClass != 0) cx.raiseRunTimeError(failure.errorClass);
  cx.locate(1, 1);
  cx.colour(0, 0);
  cx.clearScreen();
  drawRadioFrame(cx);
  showHelpScreen1(cx);
  if (failure.errorClass != 0) showWhyNoShell(cx, failure.why);
}

}  // namespace veltrano
