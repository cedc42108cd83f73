// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_radio.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "timing.h"

namespace bench {

// Plays the radio's side of a pseudo-terminal for the event loop. Bytes read in act gather in
// command_ until a ";" passes them to answer, which replies at once. During a flood, refill queues
// status replies in outgoing_, and act writes them out either by the clock or whenever the port
// has room, as startFlood chose.
std::string statusReply(long hz) {
  std::string digits = std::to_string(hz);
  // Pads to 11 digits: 14195000 has 8, so three zeros give 00014195000. The min keeps the unsigned
  // subtraction from wrapping on longer numbers.
  digits.insert(0, 11 - std::min<std::size_t>(11, digits.size()), '0');
  return "IF" + digits + "     +000000 0002000008 ;";
}

void BenchRadio::want(std::vector<pollfd>& fds) {
  short events = POLLIN;
  // A paced flood is woken by dueAt instead; asking for POLLOUT there would end every wait at once
  // while the port has room.
  if (flooding_ && !paced_) events |= POLLOUT;
  fds.push_back({port_.master(), events, 0});
}

Ns BenchRadio::dueAt() const { return flooding_ && paced_ ? nextCharacterAt_ : 0; }

void BenchRadio::act(const pollfd* results, Ns now) {
  if (results[0].revents & POLLIN) {
    char buffer[4096];
    const ssize_t n = ::read(port_.master(), buffer, sizeof buffer);
    for (ssize_t i = 0; i < n; ++i) {
      received += buffer[i];
      lastReceivedAt = now;
      if (buffer[i] == ';') {
        if (answers) answer(command_);
        command_.clear();
      } else {
        command_ += buffer[i];
      }
    }
  }
  if (!flooding_) return;
  if (paced_) {
    // One character per character time; a late wake sends what is due.
    std::size_t due = 0;
    // Steps from the schedule, not from now, so late wakes do not add up: waking two character
    // times late makes three characters due.
    while (nextCharacterAt_ <= now) {
      ++due;
      nextCharacterAt_ += kCharacterNs;
    }
    if (due == 0) return;
    while (outgoing_.size() < due) refill();
    const ssize_t n = ::write(port_.master(), outgoing_.data(), due);
    if (n > 0) outgoing_.erase(0, static_cast<std::size_t>(n));
    return;
  }
  if (results[0].revents & POLLOUT) {
    while (outgoing_.size() < 8192) refill();
    const ssize_t n = ::write(port_.master(), outgoing_.data(), outgoing_.size());
    // A short write leaves the rest at the front, so the next one continues in the middle of a
    // reply.
    if (n > 0) outgoing_.erase(0, static_cast<std::size_t>(n));
  }
}

void BenchRadio::refill() {
  hz += 10;
  outgoing_ += statusReply(hz);
  ++floodReplies_;
  // The length of one statusReply: 2 letters, 11 digits and 25 fixed characters. Counted when
  // queued, not when written.
  floodCharacters_ += 38;
}

void BenchRadio::startFlood(bool paced, Ns now) {
  flooding_ = true;
  paced_ = paced;
  nextCharacterAt_ = now;
  floodReplies_ = 0;
  floodCharacters_ = 0;
}

void BenchRadio::stopFlood() {
  // The replies already begun go out whole, so that the last one counts.
  flooding_ = false;
  if (!outgoing_.empty()) writeAll(port_.master(), outgoing_);
  outgoing_.clear();
}

void BenchRadio::send(const std::string& text) { writeAll(port_.master(), text); }

void BenchRadio::answer(const std::string& raw) {
  std::string command = raw;
  // A command of spaces alone becomes empty here and matches no name below.
  command.erase(0, command.find_first_not_of(' '));
  std::string name = command.substr(0, 2);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "IF") send(statusReply(hz));
  if (name == "FL") send("FL002009;");
  if (name == "PT") send("PT04;");
  if (name == "SL") send("SL07;");
  if (name == "SH") send("SH07;");
  if (name == "SM") send("SM0005;");
  if (name == "ID") send("ID009;");
  // "FA" and 11 digits, the ";" already dropped by act; a bare "FA" gets no reply.
  if ((name == "FA") && command.size() == 13) {
    hz = std::atol(command.c_str() + 2);
    send(statusReply(hz));  // automatic information reports the change
  }
}

}  // namespace bench
