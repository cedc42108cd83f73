// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's terminal as the bench sees it: every byte the program writes
// is counted and drawn on a VtScreen; keys are typed into it.
#include <functional>
#include <string>

#include "event_loop.h"
#include "vt_screen.h"

namespace bench {

class TerminalView : public Actor {
 public:
  explicit TerminalView(int masterFd) : fd_(masterFd) {}
  void want(std::vector<pollfd>& fds) override { fds.push_back({fd_, POLLIN, 0}); }
  void act(const pollfd* results, Ns now) override;

  void type(const std::string& keys);  // returns once written
  const VtScreen& screen() const { return screen_; }
  VtScreen& screen() { return screen_; }
  long long bytes() const { return bytes_; }
  Ns lastOutputAt() const { return lastOutputAt_; }
  bool closed() const { return closed_; }
  // Runs after every piece of output has been drawn.
  std::function<void(Ns)> onOutput;

 private:
  int fd_;
  VtScreen screen_;
  long long bytes_ = 0;
  Ns lastOutputAt_ = 0;
  bool closed_ = false;
};

// The radio screen's VFO A frequency field (row 4, column 48), e.g. " 14.195.00".
std::string frequencyField(const VtScreen& screen);
// The field for a frequency in hertz, as the program shows it.
std::string frequencyFieldFor(long hz);

}  // namespace bench
