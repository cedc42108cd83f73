#pragma once
// The program's outer frame: start-up, the main cycle, and its re-entry points.
#include <string>

namespace veltrano {

class Context;
struct ProgramState;

// What every cycle sends after the pending command (note the blank after "SL;").
inline constexpr const char* pollString = "FL;PT;SL; SH;IF;";

// Runs the start-up sequence and then the main cycle; leaves only by ProgramEnd.
[[noreturn]] void startProgram(Context& cx);

// Discards all state and runs the start-up again from the title screen.
[[noreturn]] void restartProgram();
// Arms reception again and continues with the main cycle.
[[noreturn]] void resumeMainCycle();

// The quit key: port closed, cursor home, colour 7 on 0, screen cleared, end.
[[noreturn]] void quitProgram(Context& cx);
// The port error prompt's "Q": colour 7 on 0, screen cleared, end.
[[noreturn]] void endProgramOnQuitAnswer(Context& cx);

// The start values of a freshly discarded state, set before the radio frame
// is drawn: toggleState 1, blankLine, tuningStep 1 (10 Hz) and the 38 tone
// frequencies (index 1 to 38 is the radio's two-digit tone number).
void setStartValues(ProgramState& state);

}  // namespace veltrano
