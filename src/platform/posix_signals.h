// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signals only record themselves (and wake the waiter through a pipe); the
// program acts on them in its own flow.
#include <csignal>

namespace veltrano::posix {

// Before the terminal is taken: ncurses then leaves these signals to us.
void installSignalHandlers();
int signalWakeFd();  // readable after any recorded signal
void drainSignalWake();
int terminationSignal();   // SIGINT, SIGQUIT, SIGTERM or SIGHUP received, or 0
bool takeResize();         // a SIGWINCH since the last call
bool takeStopRequest();    // a SIGTSTP (Ctrl-Z) since the last call
bool takeContinued();      // a SIGCONT since the last call
bool jobControlPending();  // a stop request or a continuation not yet taken
// Stops the process with the default action of SIGTSTP and returns once it
// is continued (at once when nobody could continue it: an orphaned process
// group discards the stop).
void stopUntilContinued();

// While one lives, a child that stops, continues or ends wakes the waits on
// signalWakeFd() (which it makes if need be); waitpid() tells what changed.
class ChildChanges {
 public:
  ChildChanges();
  ~ChildChanges();
  ChildChanges(const ChildChanges&) = delete;
  ChildChanges& operator=(const ChildChanges&) = delete;

 private:
  struct sigaction saved_ {};
};

}  // namespace veltrano::posix
