// SPDX-License-Identifier: GPL-3.0-or-later
// ts850sim: a simulated TS-850S on a pseudo-terminal, for any program that
// talks to the radio over its serial port.

#include <signal.h>

#include <iostream>
#include <optional>
#include <system_error>
#include <variant>

#include "sim/command_line.h"
#include "sim/device_link.h"
#include "sim/embedded_radio.h"
#include "sim/traffic_trace.h"

namespace {

using namespace veltrano::sim;

sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

int run(CommandLine line) {
  if (line.trace) {
    line.options.trace = [](Direction direction, std::string_view text) {
      std::cout << traceLine(direction, text) << std::endl;
    };
  }
  // Block the stop signals before the radio's thread exists, so that only
  // sigwait below receives them.
  const sigset_t signals = stopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  EmbeddedRadio radio(line.options);
  std::optional<DeviceLink> link;
  if (!line.linkPath.empty()) {
    link.emplace(radio.devicePath(), line.linkPath);
  }
  radio.start();
  std::cout << radio.devicePath() << std::endl;

  int received = 0;
  sigwait(&signals, &received);
  radio.stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  auto parsed = parseCommandLine(arguments);
  if (const Usage* usage = std::get_if<Usage>(&parsed)) {
    (usage->error ? std::cerr : std::cout) << usage->text;
    return usage->error ? 2 : 0;
  }
  try {
    return run(std::get<CommandLine>(std::move(parsed)));
  } catch (const std::system_error& error) {
    std::cerr << "ts850sim: " << error.what() << '\n';
    return 1;
  }
}
