// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/error_recovery.h"

#include "core/context.h"
#include "core/transfers.h"
#include "display/screen_routines.h"
#include "link/file_error_messages.h"
#include "link/link_watch.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace {

// Once the radio screen stands, a port that has gone is opened again by
// itself; not under the database screens, where the memory-file loader is
// sending channels and is to stop, as before the radio screen stood.
bool portReopensByItself(const Context& cx) { return cx.receptionArmed() && !cx.state.replies.databaseScreenActive; }

}  // namespace

void raiseRunTimeErrorInForce(Context& cx, ErrorKind failure) {
  // Once the radio screen stands, a port that has gone is opened again by
  // itself, also before the radio has first answered.
  const bool portGoneMidRun = failure == ErrorKind::deviceGone && portReopensByItself(cx);
  if (cx.state.link.handlingInForce == ErrorHandling::portErrorPrompt && !portGoneMidRun) portErrorPrompt(cx);
  handleRunTimeError(cx, failure);
}

namespace {

// A reply completed before any status reply: ask for one, then start the
// main cycle again.
[[noreturn]] void askForStatusAndResume(Context& cx) {
  cx.writeToRadio("if;");
  cx.state.replies.replyBuffer.clear();
  resumeMainCycle();
}

// Above the prompt, the device and what happened to it in the system's
// words; below it, what to do about a port in use or a radio that never
// raised clear-to-send.
void showWhatThePortSaid(Context& cx, const PortFailure& failure) {
  if (failure.text.empty()) return;
  std::string text = " " + failure.text;
  for (char& c : text)
    if (c < 0x20 || c > 0x7e) c = '?';
  cx.put(10, 3, 14, 0, text.substr(0, 77));
  const char* hint =
      failure.kind == ErrorKind::deviceTimeout ? " Is the radio on? A cable without RTS/CTS needs --no-handshake."
      : failure.kind == ErrorKind::deviceInUse ? " Quit the program that has it, or choose another Comport."
                                               : nullptr;
  if (hint) cx.put(18, 3, 14, 0, hint);
}

// Any other failure: nothing is shown, the routine goes on after the
// operation that failed.
void returnToFailedRoutine(Context& cx) {
  clearMessageRow(cx);
  cx.locate(messageRow, 2);
  cx.colour(15, 3);
}

}  // namespace

// Each branch ends by itself: the file messages and the port prompt go on
// elsewhere, the status request resumes the main cycle, and the last returns
// to the failed routine.
void handleRunTimeError(Context& cx, ErrorKind failure) {
  Context::ErrorHandlingScope handling(cx);
  switch (failure) {
    case ErrorKind::fileNotFound:
      fileNotFoundMessage(cx);
      break;
    case ErrorKind::ioError:
    case ErrorKind::diskFull:
    case ErrorKind::diskNotReady:
      writeErrorMessage(cx);
      break;
    case ErrorKind::deviceTimeout:  // no clear-to-send: let the operator pick a port again
      portErrorPrompt(cx);
      break;
    case ErrorKind::deviceGone:  // the serial link itself: opened again by itself
      if (!portReopensByItself(cx)) portErrorPrompt(cx);
      portGone(cx);
      break;
    case ErrorKind::noStatusYet:
      askForStatusAndResume(cx);
      break;
    case ErrorKind::otherFailure:
    case ErrorKind::noSuchDevice:
    case ErrorKind::deviceInUse:
    case ErrorKind::permissionDenied:
      returnToFailedRoutine(cx);
      break;
  }
}

void portErrorPrompt(Context& cx) {
  Context::ErrorHandlingScope handling(cx);
  cx.closeRadioPort();
  cx.clearScreen();
  cx.colour(15, 0);
  cx.locate(12, 3);
  cx.print(" An I/O ERROR was detected in trying to initialize the Comport you selected.");
  cx.locate(14, 11);
  cx.printLine(" Choose alternate Comport and/or check wiring from IF-232C. ");
  cx.locate(16, 23);
  cx.printLine(" Press C to continue or Q to quit. ");
  showWhatThePortSaid(cx, cx.state.link.lastPortFailure);
  for (;;) {
    std::string key = cx.discardThenWaitKey();
    if (key == "q" || key == "Q") endProgramOnQuitAnswer(cx);
    if (key == "c" || key == "C") restartProgram();
  }
}

}  // namespace veltrano
