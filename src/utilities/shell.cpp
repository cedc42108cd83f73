// Alt-S: the user's shell on the program's own terminal until it is left; the
// radio port stays open and nothing of the program's state changes.
#include <optional>

#include "display/help_screens.h"
#include "display/radio_frame.h"
#include "display/screen_routines.h"
#include "core/context.h"
#include "core/program_hooks.h"
#include "platform/platform_error.h"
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
  void serve() override { clients_.serve(cx_); }

 private:
  Context& cx_;
  KeyWaitClients& clients_;
};

// The terminal in its normal modes while the shell runs; the full screen again
// however the shell ends.
int runShell(Context& cx) {
  cx.io.console.present();
  cx.io.console.suspend();
  int failure = 0;
  try {
    std::optional<ClientsWhileShellRuns> clients;
    if (cx.clients()) clients.emplace(cx, *cx.clients());
    cx.io.shell.runInteractive(greeting, clients ? &*clients : nullptr);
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
