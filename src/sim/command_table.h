// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sim/radio_state.h"

namespace veltrano::sim {

// Applies a set command's parameters; false means a bad parameter, in which
// case the handler has changed nothing.
using SetHandler = bool (*)(RadioState& radio, std::string_view parameters);
// Builds a read command's reply, without its ";"; an empty reply means a
// bad parameter.
using ReadHandler = std::string (*)(const RadioState& radio, std::string_view parameters);

// One command the radio knows: its two letters, the shape of the parameters
// of its set form and of its read form (see fitsShape), and what each does.
// A form whose handler is null does not exist.
struct CommandRow {
  std::string_view name;
  std::string_view setShape;
  SetHandler set;
  std::string_view readShape;
  ReadHandler read;
};

std::span<const CommandRow> commandTable();
const CommandRow* findCommand(std::string_view name);

struct CommandResult {
  bool accepted = false;  // false: the radio answers "?;"
  std::string reply;      // empty for a set command
};

// Runs one command given as its upper-case letters and its parameters.
CommandResult runCommand(RadioState& radio, std::string_view name, std::string_view parameters);

}  // namespace veltrano::sim
