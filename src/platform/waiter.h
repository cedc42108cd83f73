// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Blocking until something happens: a typed character, a character from the
// radio, a signal, a network client, or a time-out. An idle program sits
// here and uses no CPU.
// Signals only record themselves and end the wait; the program acts on them
// in its own flow after the wait.
#include <span>

namespace veltrano {

struct WaitRequest {
  int keyboardFd = -1;                // -1 while no key may be taken
  int serialFd = -1;                  // -1 while the receive handler must not run
  int timeoutMs = -1;                 // -1 waits without limit
  std::span<const int> networkFds{};  // the rig server's port and clients
};

// What the user's job control asked for since the last look.
enum class JobControl {
  none,
  stop,       // Ctrl-Z: give the terminal back and stop until continued
  continued,  // continued after a stop the program did not make itself
};

class Waiter {
 public:
  virtual ~Waiter() = default;
  virtual void wait(const WaitRequest& request) = 0;
  // Of the last wait's networkFds, those it found ready: something to read,
  // a connection waiting, or the other end gone.
  virtual std::span<const int> readyNetworkFds() const = 0;
  // A termination signal (SIGINT, SIGQUIT, SIGTERM, SIGHUP) received, or 0.
  virtual int terminationSignal() const = 0;
  // Takes the job-control request recorded since the last call.
  virtual JobControl takeJobControl() = 0;
  // Stops the program, as a stop request asks, until it is continued.
  virtual void stopUntilContinued() = 0;
};

}  // namespace veltrano
