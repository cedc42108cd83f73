#include "sim/serial_line.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <string>

namespace veltrano::sim {
namespace {

using Clock = std::chrono::steady_clock;

// While nobody has the slave open the master reports a hangup at once on
// every poll; the loop then looks again this often for a program to open it.
constexpr auto kReopenCheck = std::chrono::milliseconds(10);

struct Outgoing {
  Clock::time_point readyAt;
  std::string text;
};

class Loop {
 public:
  Loop(int masterFd, int stopFd, Transceiver& radio, const LineSettings& settings, const TraceSink& trace)
      : master_(masterFd), stop_(stopFd), radio_(radio), settings_(settings), trace_(trace) {}

  void run() {
    while (true) {
      const Clock::time_point now = Clock::now();
      checkHangup();
      queue(now, radio_.advance(sinceStart(now)));
      writeDue(now);
      if (!wait(now)) {
        return;
      }
    }
  }

 private:
  Millis sinceStart(Clock::time_point t) const { return std::chrono::duration_cast<Millis>(t - start_); }

  void checkHangup() {
    pollfd probe{master_, POLLIN, 0};
    ::poll(&probe, 1, 0);
    const bool hungUp = (probe.revents & POLLHUP) != 0;
    const bool justClosed = hungUp && !hungUp_;
    hungUp_ = hungUp;
    if (justClosed) {
      // What the program wrote before it closed the port still reaches the
      // radio; what the radio had still to send is lost.
      while (readAvailable()) {
      }
      pending_.clear();
      ::tcflush(master_, TCIOFLUSH);
    }
  }

  void queue(Clock::time_point readyAt, std::string text) {
    if (!text.empty() && !hungUp_) {
      pending_.push_back({readyAt, std::move(text)});
    }
  }

  // Sends what is due: everything at once without pacing, otherwise one
  // character per character time, catching up if the loop woke late.
  void writeDue(Clock::time_point now) {
    std::string burst;
    while (!pending_.empty() && pending_.front().readyAt <= now) {
      Outgoing& front = pending_.front();
      if (!settings_.pacing) {
        burst += front.text;
        pending_.pop_front();
        continue;
      }
      const Clock::time_point sendAt = std::max(nextCharacter_, front.readyAt);
      if (sendAt > now) {
        break;
      }
      burst += front.text.front();
      front.text.erase(0, 1);
      nextCharacter_ = sendAt + kCharacterTime;
      if (front.text.empty()) {
        pending_.pop_front();
      }
    }
    if (!burst.empty()) {
      writeAll(burst);
    }
  }

  void writeAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(master_, text.data() + done, text.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;  // the slave's buffer is full or nobody listens: the rest is lost
      }
    }
    if (trace_ && done > 0) {
      trace_(Direction::FromRadio, std::string_view(text).substr(0, done));
    }
  }

  Clock::time_point deadline(Clock::time_point now) const {
    Clock::time_point next = start_ + radio_.nextEvent();
    if (!pending_.empty()) {
      const Clock::time_point ready = pending_.front().readyAt;
      next = std::min(next, settings_.pacing ? std::max(ready, nextCharacter_) : ready);
    }
    if (hungUp_) {
      next = std::min(next, now + kReopenCheck);
    }
    return std::max(next, now);
  }

  // Waits for characters, the stop signal or the next deadline; false once
  // stopped.
  bool wait(Clock::time_point now) {
    const auto timeout = deadline(now) - now;
    const timespec ts{static_cast<time_t>(timeout / std::chrono::seconds(1)),
                      static_cast<long>((timeout % std::chrono::seconds(1)) / std::chrono::nanoseconds(1))};
    std::array<pollfd, 2> fds{pollfd{stop_, POLLIN, 0}, pollfd{master_, POLLIN, 0}};
    const nfds_t count = hungUp_ ? 1 : 2;
    if (::ppoll(fds.data(), count, &ts, nullptr) < 0) {
      return errno == EINTR;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      return false;
    }
    if (count == 2 && (fds[1].revents & POLLIN) != 0) {
      readAvailable();
    }
    return true;
  }

  // Gives false when there was nothing to read.
  bool readAvailable() {
    std::array<char, 512> buffer{};
    const ssize_t n = ::read(master_, buffer.data(), buffer.size());
    if (n <= 0) {
      return false;
    }
    const std::string_view text(buffer.data(), static_cast<std::size_t>(n));
    if (trace_) {
      trace_(Direction::FromComputer, text);
    }
    const Clock::time_point now = Clock::now();
    queue(now + settings_.latency, radio_.receive(text, sinceStart(now)));
    return true;
  }

  int master_;
  int stop_;
  Transceiver& radio_;
  const LineSettings& settings_;
  const TraceSink& trace_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point nextCharacter_ = start_;
  std::deque<Outgoing> pending_;
  bool hungUp_ = false;
};

}  // namespace

void runSerialLine(int masterFd, int stopFd, Transceiver& radio, const LineSettings& settings,
                   const TraceSink& trace) {
  Loop(masterFd, stopFd, radio, settings, trace).run();
}

}  // namespace veltrano::sim
