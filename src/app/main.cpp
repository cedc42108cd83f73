// veltrano: a terminal front panel for the Kenwood TS-850S.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "link/context.h"
#include "link/program.h"
#include "link/rig_server.h"
#include "link/transfers.h"
#include "platform/posix_clock.h"
#include "platform/posix_file_system.h"
#include "platform/posix_serial_port.h"
#include "platform/posix_shell.h"
#include "platform/posix_signals.h"
#include "platform/posix_tcp_listener.h"
#include "platform/posix_waiter.h"
#include "platform/terminal_console.h"
#include "platform/terminal_keyboard.h"
#include "sim/embedded_radio.h"

int main(int argc, char** argv) {
  using namespace veltrano;
  Options options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::fprintf(stderr, "veltrano: %s\n%s", options.error.c_str(), usageText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("veltrano 0.1.0");
    return 0;
  }

  Settings settings;
  settings.portDevices = options.portDevices;

  // With --simulator a simulated TS-850S runs inside the program on a
  // pseudo-terminal, and every port choice reaches it.
  std::unique_ptr<sim::EmbeddedRadio> radio;
  if (options.simulator) {
    try {
      // The needle moves every few seconds: with automatic information on,
      // each move is an IF report, and each report clears the message row.
      sim::SimulatorOptions simulated;
      simulated.radio.meterPeriod = sim::Millis{4000};
      radio = std::make_unique<sim::EmbeddedRadio>(simulated);
      radio->start();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "veltrano: cannot start the simulated radio: %s\n", e.what());
      return 1;
    }
    settings.portDevices.fill(radio->devicePath());
  }

  std::unique_ptr<PosixTcpListener> listener;
  if (options.rigServer) {
    try {
      listener = std::make_unique<PosixTcpListener>(options.rigServerAddress, options.rigServerPort);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "veltrano: rig server: %s\n", e.what());
      return 1;
    }
  }

  posix::installSignalHandlers();
  PosixClock clock;
  PosixSerialPort serial;
  PosixWaiter waiter;
  PosixFileSystem files;
  PosixShell shell;
  try {
    TerminalConsole console;
    TerminalKeyboard keyboard(clock);
    Platform platform{console, keyboard, serial, clock, waiter, files, shell};
    Context cx(platform, settings);
    std::unique_ptr<RigServer> rigServer;
    if (listener) {
      rigServer = std::make_unique<RigServer>(*listener, clock);
      cx.attachRigServer(rigServer.get());
    }
    startProgram(cx);
  } catch (const ProgramEnd& end) {
    restoreTerminal();
    return end.exitCode;
  } catch (const std::exception& e) {
    restoreTerminal();
    std::fprintf(stderr, "veltrano: %s\n", e.what());
    return 1;
  }
}
