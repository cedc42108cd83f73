// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/program.h"

#include "commands/dispatcher.h"
#include "core/context.h"
#include "core/transfers.h"
#include "display/help_screens.h"
#include "display/radio_frame.h"
#include "link/cycle_exchange.h"
#include "link/error_recovery.h"
#include "link/link_watch.h"
#include "link/receive_handler.h"
#include "link/title_screen.h"
#include "logbook/logbook_journal.h"
#include "logbook/logbook_state.h"
#include "memory_db/memory_file.h"

namespace veltrano {

namespace {

// From nothing to a radio screen on a live link: a clean state, the title
// screen and its port question, a trial opening of the chosen port (a port
// that fails is caught here, by the port error prompt, before anything is
// drawn), the radio frame with the first help screen, and the port opened for
// the run with the radio's automatic information switched on, so that turns
// of its own knobs show on the screen too.
void startUpSequence(Context& cx) {
  cx.startUpBegins();
  cx.disarmReception();
  cx.closeRadioPort();
  cx.colour(0, 0);
  cx.clearScreen();
  cx.colour(7, 0);
  // The journals this copy holds stay its own through a reset.
  JournalHold journals = std::move(cx.state.logbook->journals);
  cx.state = ProgramState{};
  cx.state.logbook->journals = std::move(journals);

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
  cx.state.link.portSharedWith = cx.io.serial.opening().sharedWith;
  // A character a write: the radio gathers a command from the characters as
  // they come, so it takes the four as one "AI1;", and each write is a step
  // behind which the receive handler may take what the radio sent while the
  // port was closed. The tests that read the trace hold the four writes.
  for (const char* piece : {"A", "I", "1", ";"}) cx.writeToRadio(piece);
}

}  // namespace

// The program's heartbeat: whatever the last key queued goes out with the
// poll, the radio's answer is awaited (the receive handler draws it), then one
// key is taken. Every command reaches the radio at the top of a cycle, so
// exactly one key is acted on per poll.
void mainCycle(Context& cx) {
  for (;;) {
    // Row 14 says how the link is, also after a key's screen covered it.
    showLinkLine(cx);
    sendPendingCommandAndPoll(cx);
    awaitPollAnswer(cx);
    dispatchKey(cx);
  }
}

ProgramHooks programHooks() {
  ProgramHooks hooks;
  hooks.receiveHandler = receiveHandler;
  hooks.redrawFromKeptReplies = redrawFromKeptReplies;
  hooks.runTimeError = raiseRunTimeErrorInForce;
  hooks.replyQuietMs = replyQuietMs;
  hooks.linkWatchDueMs = linkWatchDueMs;
  hooks.linkWatch = watchLink;
  hooks.channelNote = channelNote;
  return hooks;
}

void setStartValues(ProgramState& state) {
  state.commands.toggleState = 1;
  state.display.blankLine = std::string(80, ' ');
  state.commands.tuningStep = 1;
}

void startProgram(Context& cx) {
  try {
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
  } catch (const ProgramEnd&) {
    // A termination signal ends the program wherever it is: the port is
    // closed behind the receive command here (the quit paths have closed
    // it already).
    cx.disarmReception();
    cx.closeRadioPort();
    throw;
  }
}

}  // namespace veltrano
