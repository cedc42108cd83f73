// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace veltrano::posix {

namespace {
// Turns signals into flags that the program reads in its own flow, with a pipe to wake whoever is
// waiting. The handler sets its flag before it writes the byte, so a waiter that wakes finds the
// flag set. Drain the pipe before taking the flags: the other way round, a signal landing in
// between loses its wake-up.
int wakePipe[2] = {-1, -1};
volatile std::sig_atomic_t termination = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t continued = 0;

// A signal may land between a failed call and the look at its errno, hence the saving. A full pipe
// loses the byte harmlessly, since those unread still wake the waiter.
void onSignal(int sig) {
  int saved = errno;
  switch (sig) {
    case SIGWINCH:
      resized = 1;
      break;
    case SIGTSTP:
      stopRequested = 1;
      break;
    case SIGCONT:
      continued = 1;
      break;
    case SIGCHLD:
      break;  // the wake alone
    default:
      termination = sig;
      break;
  }
  if (wakePipe[1] >= 0) {
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(wakePipe[1], &b, 1);
  }
  errno = saved;
}

// Several signals before one take count as one.
bool take(volatile std::sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

void makeWakePipe() {
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
  }
}
}  // namespace

void installSignalHandlers() {
  makeWakePipe();
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT}) ::sigaction(sig, &sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  // A file-size limit makes a write fail (a full disk to the program), not the program end.
  ::signal(SIGXFSZ, SIG_IGN);
}

int signalWakeFd() { return wakePipe[0]; }

void drainSignalWake() {
  char buf[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], buf, sizeof buf) > 0) {
  }
}

// Reading does not clear it; a later termination signal replaces an earlier one.
int terminationSignal() { return termination; }

bool takeResize() { return take(resized); }

bool takeStopRequest() { return take(stopRequested); }

bool takeContinued() { return take(continued); }

bool jobControlPending() { return stopRequested || continued; }

void stopUntilContinued() {
  struct sigaction stop {
  }, ours{};
  // With onSignal still in place, the raise would only set a flag and return.
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &ours);
  ::raise(SIGTSTP);  // stops here; SIGCONT carries on from this point
  ::sigaction(SIGTSTP, &ours, nullptr);
  // The continuation is this stop's own, and a Ctrl-Z typed meanwhile is spent.
  continued = 0;
  stopRequested = 0;
}

ChildChanges::ChildChanges() {
  makeWakePipe();
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGCHLD, &sa, &saved_);
}

ChildChanges::~ChildChanges() { ::sigaction(SIGCHLD, &saved_, nullptr); }

}  // namespace veltrano::posix
