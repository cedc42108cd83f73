// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's outer frame: start-up, the main cycle, and its re-entry points.
#include <string>

namespace veltrano {

class Context;
struct ProgramState;
struct ProgramHooks;

// The receive handler, the error handling and the reply pacing, as the
// context runs them between steps.
ProgramHooks programHooks();

// Runs the start-up sequence and then the main cycle; leaves only by ProgramEnd.
[[noreturn]] void startProgram(Context& cx);

// The cycle the program runs once the radio screen stands, until a transfer
// leaves it: the pending command and the poll, the radio's answer, one key.
[[noreturn]] void mainCycle(Context& cx);

// The start values of a freshly discarded state, set before the radio frame
// is drawn: toggleState 1, blankLine and tuningStep 1 (10 Hz).
void setStartValues(ProgramState& state);

}  // namespace veltrano
