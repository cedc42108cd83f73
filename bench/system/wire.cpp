// SPDX-License-Identifier: GPL-3.0-or-later
#include "wire.h"

#include <unistd.h>

#include <algorithm>

namespace bench {

void Wire::want(std::vector<pollfd>& fds) {
  const Ns now = nowNs();
  // A direction listens only while its line is free; otherwise it is due.
  fds.push_back({toRadio_.freeAt <= now ? toRadio_.from : -1, POLLIN, 0});
  fds.push_back({toProgram_.freeAt <= now ? toProgram_.from : -1, POLLIN, 0});
}

Ns Wire::dueAt() const {
  Ns due = 0;
  auto earliest = [&](Ns t) { due = due == 0 ? t : std::min(due, t); };
  for (const Direction* d : {&toRadio_, &toProgram_}) {
    if (!d->inFlight.empty()) earliest(d->inFlight.front().first);
    if (d->freeAt > nowNs()) earliest(d->freeAt);
  }
  return due;
}

void Wire::act(const pollfd* results, Ns now) {
  deliver(toRadio_, now);
  deliver(toProgram_, now);
  if (results[0].revents & POLLIN || toRadio_.freeAt <= now) take(toRadio_, now);
  if (results[1].revents & POLLIN || toProgram_.freeAt <= now) take(toProgram_, now);
}

void Wire::take(Direction& d, Ns now) {
  if (d.freeAt > now) return;
  if (d.toRadio) mostQueued_ = std::max(mostQueued_, port_.unread());
  char c;
  if (::read(d.from, &c, 1) != 1) {
    d.idle = true;
    return;
  }
  // A character that waited for the line starts the moment the line was
  // free; one that finds the line idle starts now.
  const Ns start = d.idle ? now : d.freeAt;
  d.idle = false;
  d.freeAt = start + kCharacterNs;
  d.inFlight.emplace_back(d.freeAt, c);
}

void Wire::deliver(Direction& d, Ns now) {
  while (!d.inFlight.empty() && d.inFlight.front().first <= now) {
    const char c = d.inFlight.front().second;
    d.inFlight.pop_front();
    writeAll(d.to, std::string(1, c));
    carried_.push_back({now, c, d.toRadio});
  }
}

// The command up to its ";", then what came back up to the end of the first
// status reply after it.
int charactersToConfirm(const std::vector<Carried>& carried, std::size_t from) {
  int command = 0, answer = 0;
  bool commandDone = false;
  std::string reply;
  for (std::size_t i = from; i < carried.size(); ++i) {
    const Carried& c = carried[i];
    if (c.toRadio && !commandDone) {
      ++command;
      commandDone = c.c == ';';
    } else if (!c.toRadio && commandDone) {
      ++answer;
      reply += c.c;
      if (c.c == ';') {
        if (reply.rfind("IF", 0) == 0) return command + answer;
        reply.clear();
      }
    }
  }
  return -1;
}

}  // namespace bench
