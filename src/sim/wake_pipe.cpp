// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/wake_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace veltrano::sim {

// Uses a non-blocking pipe as a wake-up flag: unread bytes mean notified, and the flag stays set
// until drain empties the pipe.
WakePipe::WakePipe() {
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  read_.reset(ends[0]);
  write_.reset(ends[1]);
}

void WakePipe::notify() const noexcept {
  const char byte = 1;
  // A full pipe refuses the byte, but those already unread signal the wake-up.
  [[maybe_unused]] const ssize_t written = ::write(write_.get(), &byte, 1);
}

bool WakePipe::notified() const {
  pollfd probe{read_.get(), POLLIN, 0};
  return ::poll(&probe, 1, 0) > 0 && (probe.revents & POLLIN) != 0;
}

void WakePipe::drain() const noexcept {
  char buffer[64];
  // Ends when the emptied pipe gives -1 instead of blocking.
  while (::read(read_.get(), buffer, sizeof buffer) > 0) {
  }
}

}  // namespace veltrano::sim
