// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "sim/serial_line.h"

namespace veltrano::sim {

// One line of the traffic trace, e.g. `pc -> radio  "FA;"`, with control
// characters written as \xNN so that every byte on the line is visible.
std::string traceLine(Direction direction, std::string_view characters);

}  // namespace veltrano::sim
