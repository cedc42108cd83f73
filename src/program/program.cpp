#include "program/program.h"

#include "commands/dispatcher.h"
#include "cat/tones.h"
#include "display/help_screens.h"
#include "display/radio_frame.h"
#include "core/context.h"
#include "link/cycle_exchange.h"
#include "link/error_recovery.h"
#include "link/receive_handler.h"
#include "link/title_screen.h"
#include "logbook/logbook_journal.h"
#include "core/transfers.h"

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
  setStartValues(cx.state);
  drawRadioFrame(cx);
  showHelpScreen1(cx);
  takeBackJournal(cx);

  cx.openRadioPort();
  for (const char* piece : {"A", "I", "1", ";"}) cx.writeToRadio(piece);
}

// Step 15: the pending command and the poll, the radio's answer, then one key.
[[noreturn]] void mainCycle(Context& cx) {
  for (;;) {
    sendPendingCommandAndPoll(cx);
    awaitPollAnswer(cx);
    dispatchKey(cx);
  }
}

}  // namespace

ProgramHooks programHooks() {
  ProgramHooks hooks;
  hooks.receiveHandler = receiveHandler;
  hooks.redrawFromKeptReplies = redrawFromKeptReplies;
  hooks.runTimeError = raiseRunTimeErrorInForce;
  hooks.replyQuietMs = replyQuietMs;
  return hooks;
}

void setStartValues(ProgramState& state) {
  state.commands.toggleState = 1;
  state.display.blankLine = std::string(80, ' ');
  state.commands.tuningStep = 1;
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

}  // namespace veltrano
