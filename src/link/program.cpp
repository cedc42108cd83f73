#include "link/program.h"

#include "commands/dispatcher.h"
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
  cx.state = ProgramState{};

  showTitleScreenAndAskPort(cx);

  cx.state.link.handlingInForce = ErrorHandling::portErrorPrompt;
  cx.openRadioPort();  // only a test of the port
  cx.closeRadioPort();

  cx.clearScreen();
  cx.state.commands.toggleState = 1;
  cx.state.display.blankLine = std::string(80, ' ');
  cx.state.commands.tuningStep = 1;
  drawRadioFrame(cx);
  showHelpScreen1(cx);
  loadToneTable(cx);

  cx.openRadioPort();
  for (const char* piece : {"A", "I", "1", ";"}) cx.writeToRadio(piece);
}

// Step 15: the pending command and the poll, then one key.
[[noreturn]] void mainCycle(Context& cx) {
  for (;;) {
    cx.writeToRadio(cx.state.link.pendingCommand + pollString);
    dispatchKey(cx);
  }
}

}  // namespace

void loadToneTable(Context& cx) {
  constexpr float tones[38] = {67.0f,  71.9f,  74.4f,  77.0f,  79.7f,  82.5f,  85.4f,  88.5f,
                               91.5f,  94.8f,  97.4f,  100.0f, 103.5f, 107.2f, 110.9f, 114.8f,
                               118.8f, 123.0f, 127.3f, 131.8f, 136.5f, 141.3f, 146.2f, 151.4f,
                               156.7f, 162.2f, 167.9f, 173.8f, 179.9f, 186.2f, 192.8f, 203.5f,
                               210.7f, 218.1f, 225.7f, 233.6f, 241.8f, 250.3f};
  for (std::size_t i = 0; i < 38; ++i) cx.state.link.toneTable[i + 1] = tones[i];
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
