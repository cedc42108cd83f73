// SPDX-License-Identifier: GPL-3.0-or-later
#include "event_loop.h"

#include <algorithm>

namespace bench {

// Drives the actors in turns: each names its descriptors and due time, one ppoll sleeps until the
// earliest need, then every actor acts, ready or not. The list holds plain pointers, so an actor
// must be removed before it is destroyed if the loop runs again.
void EventLoop::remove(Actor& actor) {
  actors_.erase(std::remove(actors_.begin(), actors_.end(), &actor), actors_.end());
}

bool EventLoop::runUntil(Ns deadline, const std::function<bool()>& done) {
  std::vector<pollfd> fds;
  std::vector<std::size_t> first;
  for (;;) {
    if (done()) return true;
    Ns now = nowNs();
    if (now >= deadline) return false;
    fds.clear();
    first.clear();
    // The condition is looked at again at least this often.
    Ns wake = std::min(deadline, now + 5 * kMs);
    for (Actor* p : actors_) {
      // Marks where this actor's results begin, since each may add any number of descriptors.
      first.push_back(fds.size());
      p->want(fds);
      if (Ns due = p->dueAt(); due > 0) wake = std::min(wake, due);
    }
    const Ns wait = std::max<Ns>(0, wake - now);
    const timespec ts{static_cast<time_t>(wait / kSecond), static_cast<long>(wait % kSecond)};
    ::ppoll(fds.data(), fds.size(), &ts, nullptr);
    now = nowNs();
    for (std::size_t i = 0; i < actors_.size(); ++i) actors_[i]->act(fds.data() + first[i], now);
  }
}

}  // namespace bench
