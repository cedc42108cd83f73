// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bench's one thread: everything it plays (the program's terminal, the
// line, the radio) is an actor that says what it waits for and when it is due.
#include <poll.h>

#include <functional>
#include <vector>

#include "timing.h"

namespace bench {

class Actor {
 public:
  virtual ~Actor() = default;
  // Descriptors to wait on now.
  virtual void want(std::vector<pollfd>& fds) = 0;
  // Called after every wait with the descriptors' results (those it wanted
  // come in the same order) and the time.
  virtual void act(const pollfd* results, Ns now) = 0;
  // When it must act next without a descriptor waking it; 0 for never.
  virtual Ns dueAt() const { return 0; }
};

class EventLoop {
 public:
  void add(Actor& actor) { actors_.push_back(&actor); }
  void remove(Actor& actor);
  // Runs until done() holds (checked after every wait, and every 5 ms at
  // least) or the deadline; true if done() held.
  bool runUntil(
      Ns deadline, const std::function<bool()>& done = [] { return false; });
  bool runFor(
      Ns duration, const std::function<bool()>& done = [] { return false; }) {
    return runUntil(nowNs() + duration, done);
  }

 private:
  std::vector<Actor*> actors_;
};

}  // namespace bench
