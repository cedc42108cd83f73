/*
 * Runs the program as two nested loops steered by exceptions. ResumeMainCycle lands in the inner
 * loop, which goes back to polling with the state kept, while RestartProgram lands in the outer
 * one, which repeats the start-up. ProgramEnd is caught by neither, so it passes out of
 * startProgram to the caller.
 */
#include "link/program.h"

#include "commands/dispatcher.h"
#include "common/tones.h"
#include "display/help_screens.h"
#include "display/radio_frame.h"
#include "link/context.h"
#include "link/title_screen.h"
#include "link/transfers.h"

namespace veltrano {

namespace {

// Steps 1 to 13 of the start-up: title screen and port question, port test,
// the radio screen, and automatic information switched on.
void startUpSequence(Context& cx) {
  cx.disarmReception();
  cx.closeRadioPort();
  cx.colour(0, 0);
  cx.clearScreen();
  cx.colour(7, 0);
  // Must come before the title screen, which stores the port choice in this state, and before
  // setStartValues, whose values it would wipe.
  cx.state = ProgramState{};

  showTitleScreenAndAskPort(cx);

  cx.state.link.handlingInForce = ErrorHandling::portErrorPrompt;
  cx.openRadioPort();  // only a test of the port
  cx.closeRadioPort();

  cx.clearScreen();
  setStartValues(cx.state);
  drawRadioFrame(cx);
  showHelpScreen1(cx);

  cx.openRadioPort();
  for (const char* piece : {"A", "I", "1", ";"}) cx.writeToRadio(piece);
}

// Step 15: the pending command and the poll, then one key.
[[noreturn]] void mainCycle(Context& cx) {
  for (;;) {
    // The pending command is not cleared here, so it goes out again next cycle unless dispatchKey
    // changes it.
    cx.writeToRadio(cx.state.link.pendingCommand + pollString);
    dispatchKey(cx);
  }
}

}  // namespace

void setStartValues(ProgramState& state) {
  state.commands.toggleState = 1;
  state.display.blankLine = std::string(80, ' ');
  state.commands.tuningStep = 1;
  // The list counts from 0 and the table from 1: toneFrequencies[0] goes to toneTable[1].
  for (std::size_t i = 0; i < toneFrequencies.size(); ++i) state.link.toneTable[i + 1] = toneFrequencies[i];
}

void startProgram(Context& cx) {
  for (;;) {
    try {
      startUpSequence(cx);
      for (;;) {
        try {
          cx.armReception();
          mainCycle(cx);
        } catch (const ResumeMainCycle&) {
          cx.mainCycleResumed();
        }
      }
    } catch (const RestartProgram&) {
    }
  }
}

void restartProgram() { throw RestartProgram{}; }

void resumeMainCycle() { throw ResumeMainCycle{}; }

void quitProgram(Context& cx) {
  cx.disarmReception();
  cx.closeRadioPort();
  cx.locate(1, 1);
  cx.colour(7, 0);
  cx.clearScreen();
  cx.io.console.present();
  throw ProgramEnd{0};
}

void endProgramOnQuitAnswer(Context& cx) {
  cx.disarmReception();
  cx.colour(7, 0);
  cx.clearScreen();
  cx.io.console.present();
  throw ProgramEnd{0};
}

}  // namespace veltrano
