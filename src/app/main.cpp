// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano: a terminal front panel for the Kenwood TS-850S.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/file_tools.h"
#include "app/options.h"
#include "app/port_permission.h"
#include "app/radio_memory_tools.h"
#include "app/serial_port_list.h"
#include "app/settings_file.h"
#include "core/context.h"
#include "core/transfers.h"
#include "platform/posix_clock.h"
#include "platform/posix_file_system.h"
#include "platform/posix_serial_port.h"
#include "platform/posix_shell.h"
#include "platform/posix_signals.h"
#include "platform/posix_tcp_listener.h"
#include "platform/posix_trace_file.h"
#include "platform/posix_waiter.h"
#include "platform/refused_port_watch.h"
#include "platform/terminal_console.h"
#include "platform/terminal_keyboard.h"
#include "platform/traced_serial_port.h"
#include "program/program.h"
#include "rig_server/rig_server.h"
#include "sim/embedded_radio.h"

namespace {

using namespace veltrano;

int listPorts(bool namesAlone) {
  const PortListing listing = listSerialPorts();
  if (!listing.error.empty()) {
    std::fprintf(stderr, "veltrano: %s\n", listing.error.c_str());
    return 1;
  }
  std::fputs((namesAlone ? portNamesText(listing) : portListText(listing)).c_str(), stdout);
  return 0;
}

// The program on the terminal until it ends; its exit status.
int runProgram(Settings settings, SerialPort& serial, TcpListener* listener, RigServerLimits limits, CatTrace* trace) {
  posix::installSignalHandlers();
  PosixClock clock;
  PosixWaiter waiter;
  PosixFileSystem files;
  PosixShell shell;
  try {
    TerminalConsole console;
    TerminalKeyboard keyboard(clock);
    Platform platform{console, keyboard, serial, clock, waiter, files, shell};
    Context cx(platform, std::move(settings), programHooks());
    std::unique_ptr<RigServer> rigServer;
    if (listener) {
      rigServer = std::make_unique<RigServer>(*listener, clock, limits, trace);
      cx.attachClients(rigServer.get());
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

// --read-memories or --write-memories on the radio's port; the exit status.
int runMemoryTool(const Options& options, const std::string& device, SerialPort& port) {
  posix::installSignalHandlers();
  PosixClock clock;
  PosixWaiter waiter;
  try {
    port.open(device);
  } catch (const PlatformError& e) {
    std::fprintf(stderr, "veltrano: %s: %s\n", device.c_str(), e.what());
    return 1;
  }
  const RadioLink radio{port, waiter, clock};
  const TransmitHalves halves = options.emptyTransmitHalves ? TransmitHalves::mayBeEmptied : TransmitHalves::kept;
  const int status = options.readMemories.empty()
                         ? writeMemories(radio, options.writeMemories, options.verify, {}, halves)
                         : readMemories(radio, options.readMemories, options.verify);
  port.close();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) makes a write fail, which every tool reports
  // as the screen does, instead of ending the program with a file half made.
  std::signal(SIGXFSZ, SIG_IGN);
  PosixFileSystem settingsFiles;
  Options options = optionsInForce(std::vector<std::string>(argv + 1, argv + argc), settingsFiles,
                                   usualSettingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
  if (!options.error.empty()) {
    std::fputs(commandLineErrorText(options.error).c_str(), stderr);
    return 2;
  }
  if (options.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(versionText().c_str(), stdout);
    return 0;
  }
  if (options.showConfig) {
    std::fputs(settingsText(options).c_str(), stdout);
    return 0;
  }
  if (options.listPorts) return listPorts(options.listPortNames);
  if (options.exportAdif) return exportAdif({options.adifLogbook, options.utcOffset, options.adifOutput, options.adx});
  if (!options.exportCsv.empty()) return exportCsv(options.exportCsv);
  if (!options.importCsv.empty()) return importCsv(options.importCsv, options.importTarget);
  const bool memoryTool = !options.readMemories.empty() || !options.writeMemories.empty();
  if (memoryTool && !options.com1Given && !options.simulator) {
    std::fputs(commandLineErrorText("the radio's memories need the radio: --com1 DEVICE or --simulator").c_str(),
               stderr);
    return 2;
  }

  // The trace, the simulated radio and the network port are set up before
  // the screen takes the terminal, so that one that fails is said plainly here.
  std::unique_ptr<PosixTraceFile> trace;
  std::unique_ptr<sim::EmbeddedRadio> radio;
  std::unique_ptr<PosixTcpListener> listener;
  const char* settingUp = "";
  try {
    if (!options.traceFile.empty()) trace = std::make_unique<PosixTraceFile>(options.traceFile);
    // With --simulator a simulated TS-850S runs inside the program on a
    // pseudo-terminal, and every port choice reaches it.
    if (options.simulator) {
      settingUp = "cannot start the simulated radio: ";
      // The needle moves every few seconds; it is read with SM and, as on
      // the radio, brings no IF report of its own.
      sim::SimulatorOptions simulated;
      simulated.radio.meterPeriod = sim::Millis{4000};
      radio = std::make_unique<sim::EmbeddedRadio>(simulated);
      radio->start();
    }
    if (options.rigServer) {
      settingUp = "rig server: ";
      listener = std::make_unique<PosixTcpListener>(
          options.rigServerAddress, options.rigServerPort,
          options.rigServerAnyUser ? PosixTcpListener::Admit::anyone : PosixTcpListener::Admit::owner);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "veltrano: %s%s\n", settingUp, e.what());
    return 1;
  }

  // Before the screen is taken, on the screen while it runs, and again after.
  std::fputs(rigServerWarning(options).c_str(), stderr);

  Settings settings;
  settings.portDevices = options.portDevices;
  settings.rigServerWarning = rigServerScreenWarning(options);
  if (radio) settings.portDevices.fill(radio->devicePath());

  PosixPortOptions portOptions;
  portOptions.hardwareHandshake = !options.noHandshake;
  PosixSerialPort device(portOptions);
  RefusedPortWatch watched(device);
  std::optional<TracedSerialPort> traced;
  if (trace) traced.emplace(watched, *trace);
  SerialPort& port = traced ? static_cast<SerialPort&>(*traced) : watched;
  const int status =
      memoryTool ? runMemoryTool(options, settings.portDevices[0], port)
                 : runProgram(std::move(settings), port, listener.get(),
                              RigServerLimits{.clients = options.rigServerClients, .vfoMode = options.rigServerVfoMode},
                              trace.get());

  // Said once the terminal is back, where the operator can read it.
  std::fputs(rigServerWarning(options).c_str(), stderr);
  std::fputs(permissionHints(watched.refusedDevices()).c_str(), stderr);
  // A memory tool has said already why it could not open the port.
  for (const std::string& note : watched.notes())
    if (!memoryTool || note.starts_with("veltrano: warning: ")) std::fputs(note.c_str(), stderr);
  if (trace && !trace->failure().empty()) std::fprintf(stderr, "veltrano: %s\n", trace->failure().c_str());
  return status;
}
