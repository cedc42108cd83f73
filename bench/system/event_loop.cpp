#include "event_loop.h"

#include <algorithm>

namespace bench {

void EventLoop::remove(Part& part) { parts_.erase(std::remove(parts_.begin(), parts_.end(), &part), parts_.end()); }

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
    for (Part* p : parts_) {
      first.push_back(fds.size());
      p->want(fds);
      if (Ns due = p->dueAt(); due > 0) wake = std::min(wake, due);
    }
    const Ns wait = std::max<Ns>(0, wake - now);
    const timespec ts{static_cast<time_t>(wait / kSecond), static_cast<long>(wait % kSecond)};
    ::ppoll(fds.data(), fds.size(), &ts, nullptr);
    now = nowNs();
    for (std::size_t i = 0; i < parts_.size(); ++i) parts_[i]->act(fds.data() + first[i], now);
  }
}

}  // namespace bench
