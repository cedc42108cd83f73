#include "platform/posix_waiter.h"

#include <poll.h>

#include <initializer_list>
#include <vector>

#include "platform/posix_signals.h"

namespace veltrano {

void PosixWaiter::wait(const WaitRequest& request) {
  std::vector<pollfd> fds;
  for (int fd : {request.keyboardFd, request.serialFd, posix::signalWakeFd()}) {
    if (fd >= 0) fds.push_back(pollfd{fd, POLLIN, 0});
  }
  for (int fd : request.networkFds) fds.push_back(pollfd{fd, POLLIN, 0});
  if (posix::terminationSignal() != 0 || posix::jobControlPending()) return;
  ::poll(fds.data(), static_cast<nfds_t>(fds.size()), request.timeoutMs);  // EINTR simply ends the wait
  posix::drainSignalWake();
}

int PosixWaiter::terminationSignal() const { return posix::terminationSignal(); }

JobControl PosixWaiter::takeJobControl() {
  if (posix::takeStopRequest()) {
    posix::takeContinued();
    return JobControl::stop;
  }
  return posix::takeContinued() ? JobControl::continued : JobControl::none;
}

void PosixWaiter::stopUntilContinued() { posix::stopUntilContinued(); }

}  // namespace veltrano
