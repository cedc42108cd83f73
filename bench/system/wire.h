// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial line at 4800 baud between the program's port and a radio: the
// bench relays every character, one per character time in each direction,
// and keeps what it carried. A character written by the program waits in the
// port's pseudo-terminal until the line takes it, so what is queued there is
// what a real port would hold; it reaches the other end one character time
// after it left.
#include <deque>
#include <string>
#include <vector>

#include "event_loop.h"
#include "ptys.h"

namespace bench {

struct Carried {
  Ns at;  // when it reached the other end
  char c;
  bool toRadio;
};

class Wire : public Actor {
 public:
  // The program opens port.device(); radioFd is the radio's side (a port
  // opened on the simulated radio's device).
  Wire(RadioPty& port, int radioFd) : port_(port), radioFd_(radioFd) {}
  void want(std::vector<pollfd>& fds) override;
  void act(const pollfd* results, Ns now) override;
  Ns dueAt() const override;

  const std::vector<Carried>& carried() const { return carried_; }
  int mostQueued() const { return mostQueued_; }  // characters waiting in the port, at most
  void resetMostQueued() { mostQueued_ = 0; }
  Ns lastCarriedAt() const { return carried_.empty() ? 0 : carried_.back().at; }
  bool idle() const { return toRadio_.inFlight.empty() && toProgram_.inFlight.empty(); }

 private:
  struct Direction {
    int from = -1, to = -1;
    bool toRadio = false;
    Ns freeAt = 0;     // when the line can take the next character
    bool idle = true;  // nothing was waiting when the line last became free
    std::deque<std::pair<Ns, char>> inFlight;
  };
  void take(Direction& d, Ns now);
  void deliver(Direction& d, Ns now);

  RadioPty& port_;
  int radioFd_;
  Direction toRadio_{port_.master(), radioFd_, true, 0, true, {}};
  Direction toProgram_{radioFd_, port_.master(), false, 0, true, {}};
  std::vector<Carried> carried_;
  int mostQueued_ = 0;
};

// The line's characters, from `from` on, that a command and the radio's
// confirmation of it need: the first command written, and what came back
// until the first status reply after it was whole; -1 if none came.
int charactersToConfirm(const std::vector<Carried>& carried, std::size_t from);

}  // namespace bench
