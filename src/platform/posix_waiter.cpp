// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_waiter.h"

#include <poll.h>

#include <initializer_list>
#include <vector>

#include "platform/posix_signals.h"

namespace veltrano {

// Gathers the signal, keyboard, serial and network descriptors into one poll, and keeps the ready
// network ones until the next wait clears them. Signal state stays with the posix functions, which
// the other methods ask.
void PosixWaiter::wait(const WaitRequest& request) {
  std::vector<pollfd> fds;
  const int signalFd = posix::signalWakeFd();
  // The signal descriptor goes in first, so that fds.front() is that one below whenever signalFd
  // is not negative.
  for (int fd : {signalFd, request.keyboardFd, request.serialFd}) {
    if (fd >= 0) fds.push_back(pollfd{fd, POLLIN, 0});
  }
  const std::size_t firstNetwork = fds.size();
  for (int fd : request.networkFds) fds.push_back(pollfd{fd, POLLIN, 0});
  readyNetwork_.clear();
  if (posix::terminationSignal() != 0 || posix::jobControlPending()) return;
  ::poll(fds.data(), static_cast<nfds_t>(fds.size()), request.timeoutMs);  // EINTR simply ends the wait
  for (std::size_t i = firstNetwork; i < fds.size(); ++i)
    if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readyNetwork_.push_back(fds[i].fd);
  // The signal pipe is read only when a signal has written to it.
  if (signalFd >= 0 && (fds.front().revents & POLLIN)) posix::drainSignalWake();
}

int PosixWaiter::terminationSignal() const { return posix::terminationSignal(); }

JobControl PosixWaiter::takeJobControl() {
  if (posix::takeStopRequest()) {
    // A stop outranks a continue: one already pending is consumed here, or the next call would
    // report it as continued.
    posix::takeContinued();
    return JobControl::stop;
  }
  return posix::takeContinued() ? JobControl::continued : JobControl::none;
}

void PosixWaiter::stopUntilContinued() { posix::stopUntilContinued(); }

}  // namespace veltrano
