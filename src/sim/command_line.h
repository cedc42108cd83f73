// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "sim/embedded_radio.h"

namespace veltrano::sim {

// What ts850sim was asked to do.
struct CommandLine {
  SimulatorOptions options;
  std::string linkPath;  // empty: no symbolic link
  bool trace = false;
};

struct Usage {
  std::string text;
  bool error = false;  // false: --help or --version was asked for; the text goes to stdout
};

std::variant<CommandLine, Usage> parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace veltrano::sim
