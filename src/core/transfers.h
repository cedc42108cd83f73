// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's non-local transfers. Each is thrown at one place and caught
// only where the program continues after it.

namespace veltrano {

class Context;

// All state discarded, start-up again from the title screen (the reset key,
// the port error prompt's "C"). Caught by startProgram.
struct RestartProgram {};

// Reception armed again and the main cycle continued, state and screen
// unchanged (after a reply that could not be decoded). Caught by startProgram.
struct ResumeMainCycle {};

// The program ends (the quit key, the port error prompt's "Q", a termination
// signal). Caught by main, which gives the terminal back.
struct ProgramEnd {
  int exitCode = 0;
};

// A file message has been shown and the operator has pressed Esc: the file
// work that failed is given up. Caught where that work was started, which
// goes on as its own screens need: the memory-channel database at the
// memory-file load or at its menu, the logbook at the radio screen.
struct FileErrorShown {};
// After the file-not-found message: a file to be read was not there.
struct FileNotFoundShown : FileErrorShown {};
// After the write-error message: a file could not be written.
struct WriteErrorShown : FileErrorShown {};

// Discards all state and runs the start-up again from the title screen.
[[noreturn]] void restartProgram();
// Arms reception again and continues with the main cycle.
[[noreturn]] void resumeMainCycle();

// The quit key: port closed, cursor home, colour 7 on 0, screen cleared, end.
[[noreturn]] void quitProgram(Context& cx);
// The port error prompt's "Q": colour 7 on 0, screen cleared, end.
[[noreturn]] void endProgramOnQuitAnswer(Context& cx);

}  // namespace veltrano
