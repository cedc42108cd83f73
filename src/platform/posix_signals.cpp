#include "platform/posix_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cerrno>

namespace veltrano::posix {

namespace {
int wakePipe[2] = {-1, -1};
volatile std::sig_atomic_t termination = 0;
volatile std::sig_atomic_t resized = 0;

void onSignal(int sig) {
  int saved = errno;
  if (sig == SIGWINCH) {
    resized = 1;
  } else {
    termination = sig;
  }
  if (wakePipe[1] >= 0) {
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(wakePipe[1], &b, 1);
  }
  errno = saved;
}
}  // namespace

void installSignalHandlers() {
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
  }
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) ::sigaction(sig, &sa, nullptr);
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

int terminationSignal() { return termination; }

bool takeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

}  // namespace veltrano::posix
