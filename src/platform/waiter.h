#pragma once
// Blocking until something happens: a typed character, a character from the
// radio, a signal, a network client, or a time-out. An idle program sits
// here and uses no CPU.
#include <span>

namespace veltrano {

struct WaitRequest {
  int keyboardFd = -1;
  int serialFd = -1;   // -1 while the receive handler must not run
  std::span<const int> networkFds{};  // the rig server's port and clients
  int timeoutMs = -1;  // -1 waits without limit
};

class Waiter {
 public:
  virtual ~Waiter() = default;
  virtual void wait(const WaitRequest& request) = 0;
  // A termination signal (SIGINT, SIGTERM, SIGHUP) received, or 0.
  virtual int terminationSignal() const = 0;
};

}  // namespace veltrano
