// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A radio the bench plays itself on a pseudo-terminal: it answers the
// program's poll and frequency commands at once, or floods the line with
// status (IF) replies, each 10 Hz above the last.
#include <string>

#include "event_loop.h"
#include "ptys.h"

namespace bench {

// A complete IF reply with its ";", VFO A in USB at the given frequency.
std::string statusReply(long hz);

class BenchRadio : public Actor {
 public:
  explicit BenchRadio(RadioPty& port) : port_(port) {}
  void want(std::vector<pollfd>& fds) override;
  void act(const pollfd* results, Ns now) override;
  Ns dueAt() const override;

  long hz = 14'195'000;  // what its replies report
  bool answers = true;   // answers what the program asks
  std::string received;  // everything the program sent
  Ns lastReceivedAt = 0;
  void send(const std::string& text);  // at once

  // The flood: status replies back to back, at the line's pace or as fast as
  // the program takes them.
  void startFlood(bool paced, Ns now);
  void stopFlood();
  long floodReplies() const { return floodReplies_; }
  long long floodCharacters() const { return floodCharacters_; }

 private:
  void answer(const std::string& command);
  void refill();
  RadioPty& port_;
  std::string command_;
  bool flooding_ = false, paced_ = false;
  Ns nextCharacterAt_ = 0;
  std::string outgoing_;
  long floodReplies_ = 0;
  long long floodCharacters_ = 0;
};

}  // namespace bench
