// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/serial_line.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <optional>
#include <string>

#include "platform/unique_fd.h"

namespace veltrano::sim {
namespace {

using Clock = std::chrono::steady_clock;

struct Outgoing {
  Clock::time_point readyAt;
  std::string text;
};

class Loop {
 public:
  Loop(PseudoTerminal& line, int stopFd, Transceiver& radio, const LineSettings& settings, const TraceSink& trace)
      : line_(line), master_(line.master()), stop_(stopFd), radio_(radio), settings_(settings), trace_(trace) {}

  void run() {
    lookForPrograms();
    while (true) {
      const Clock::time_point now = Clock::now();
      queue(now, radio_.advance(sinceStart(now)));
      writeDue(now);
      if (!wait(now)) {
        return;
      }
    }
  }

 private:
  Millis sinceStart(Clock::time_point t) const { return std::chrono::duration_cast<Millis>(t - start_); }

  // Follows the programs opening and closing the port.
  void lookForPrograms() {
    if (noteOpenings()) {
      readWhatTheLastProgramLeft();
    }
  }

  // Takes the openings and closings announced so far; true when the last
  // program has closed the port and none has opened it since.
  bool noteOpenings() {
    const PseudoTerminal::Openings openings = line_.takeOpenings();
    if (openings.closed) {
      pending_.clear();  // what the radio had still to send is lost
      line_.discardUnread();
    }
    programThere_ = openings.programThere;
    return openings.closed && !openings.programThere;
  }

  // What the program wrote before it closed the port still reaches the
  // radio, and the answers go nowhere, unless the next program has opened
  // the port meanwhile.
  void readWhatTheLastProgramLeft() {
    while (std::optional<std::string> answer = readCommands()) {
      noteOpenings();
      queue(Clock::now() + settings_.latency, std::move(*answer));
    }
    if (!programThere_) {
      line_.releaseExclusiveUse();
    }
  }

  void queue(Clock::time_point readyAt, std::string text) {
    if (!text.empty() && programThere_) {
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
      nextCharacter_ = sendAt + characterTime;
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
      const ssize_t n = retryOnEintr([&] { return ::write(master_, text.data() + done, text.size() - done); });
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else {
        break;  // the slave's buffer is full or nobody listens: the rest is lost
      }
    }
    if (trace_ && done > 0) {
      trace_(Direction::fromRadio, std::string_view(text).substr(0, done));
    }
  }

  Clock::time_point deadline(Clock::time_point now) const {
    Clock::time_point next = start_ + radio_.nextEvent();
    if (!pending_.empty()) {
      const Clock::time_point ready = pending_.front().readyAt;
      next = std::min(next, settings_.pacing ? std::max(ready, nextCharacter_) : ready);
    }
    return std::max(next, now);
  }

  // Waits for characters, the stop signal or the next deadline; false once
  // stopped.
  bool wait(Clock::time_point now) {
    const auto timeout = deadline(now) - now;
    const timespec ts{static_cast<time_t>(timeout / std::chrono::seconds(1)),
                      static_cast<long>((timeout % std::chrono::seconds(1)) / std::chrono::nanoseconds(1))};
    std::array<pollfd, 3> fds{pollfd{stop_, POLLIN, 0}, pollfd{line_.openingsFd(), POLLIN, 0},
                              pollfd{master_, POLLIN, 0}};
    if (::ppoll(fds.data(), fds.size(), &ts, nullptr) < 0) {
      return errno == EINTR;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      return false;
    }
    if ((fds[1].revents & POLLIN) != 0) {
      lookForPrograms();
    }
    if ((fds[2].revents & POLLIN) != 0) {
      readAvailable();
    }
    return true;
  }

  // A program opens the port before it writes, so a look at the openings
  // after each read tells whom the answer is for: the program there now, or
  // nobody when the one that wrote has gone. (What arrives in one read may
  // come from two programs, one closing and the next opening.)
  void readAvailable() {
    std::optional<std::string> answer = readCommands();
    if (!answer) {
      return;
    }
    if (noteOpenings()) {
      readWhatTheLastProgramLeft();
      return;
    }
    queue(Clock::now() + settings_.latency, std::move(*answer));
  }

  // Hands what the program wrote to the radio and gives the radio's answer;
  // nothing when there was nothing to read.
  std::optional<std::string> readCommands() {
    std::array<char, 512> buffer{};
    const ssize_t n = ::read(master_, buffer.data(), buffer.size());
    if (n <= 0) {
      return std::nullopt;
    }
    const std::string_view text(buffer.data(), static_cast<std::size_t>(n));
    if (trace_) {
      trace_(Direction::fromComputer, text);
    }
    return radio_.receive(text, sinceStart(Clock::now()));
  }

  PseudoTerminal& line_;
  int master_;
  int stop_;
  Transceiver& radio_;
  const LineSettings& settings_;
  const TraceSink& trace_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point nextCharacter_ = start_;
  std::deque<Outgoing> pending_;
  bool programThere_ = false;
};

}  // namespace

void runSerialLine(PseudoTerminal& line, int stopFd, Transceiver& radio, const LineSettings& settings,
                   const TraceSink& trace) {
  Loop(line, stopFd, radio, settings, trace).run();
}

}  // namespace veltrano::sim
