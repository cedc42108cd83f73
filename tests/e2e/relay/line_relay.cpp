// SPDX-License-Identifier: GPL-3.0-or-later
// line_relay: a serial line that misbehaves, for the end-to-end tests. It
// sits between a program and a radio (the simulated one): the program opens
// a pseudo-terminal of the relay's, named by a link such as a /dev/serial/by-id
// name, and the relay passes the bytes on both ways, losing, garbling or
// holding back some of the radio's on the way, refusing every command in the
// radio's place, swallowing everything as a radio that is switched off, or
// going away as an unplugged USB adapter does and coming back under the same
// names.
//
//   line_relay --radio DEVICE --link PATH [--link PATH] [--control FIFO]
//              [--seed N] [--drop PERCENT] [--corrupt PERCENT]
//              [--gaps MIN_MS MAX_MS] [--refuse] [--silent]
//
// Each line written to the control FIFO changes the line while it runs:
// "unplug MS" (gone for MS milliseconds), "silent on|off", "refuse on|off",
// "drop PERCENT", "corrupt PERCENT", "gaps MIN_MS MAX_MS". The relay prints
// one line on standard output for every change and for every batch the
// program writes ("pc: TEXT"), with the milliseconds since its start, and
// "ready DEVICE" each time its device is there.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point started = Clock::now();
long long nowMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count(); }

volatile sig_atomic_t stopRequested = 0;
void onStop(int) { stopRequested = 1; }

void say(const std::string& line) {
  std::printf("%lld %s\n", nowMs(), line.c_str());
  std::fflush(stdout);
}

std::string shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f)
      out += static_cast<char>(c);
    else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

void makeRaw(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return;
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD | CSTOPB;
  ::cfsetispeed(&tio, B4800);
  ::cfsetospeed(&tio, B4800);
  ::tcsetattr(fd, TCSANOW, &tio);
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, 100);
  }
}

struct Settings {
  std::string radio, control;
  std::vector<std::string> links;
  unsigned seed = 1;
  double dropPercent = 0, corruptPercent = 0;
  int gapMinMs = 0, gapMaxMs = 0;
  bool refuse = false, silent = false;
};

// The program's side: a pseudo-terminal whose slave the relay keeps open
// itself (so that the master sees no hang-up while no program has it), and
// the links that name it.
class ProgramSide {
 public:
  explicit ProgramSide(std::vector<std::string> links) : links_(std::move(links)) {}
  ~ProgramSide() { unplug(); }
  bool plugIn() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return false;
    const char* name = ::ptsname(master_);
    if (!name) return false;
    device_ = name;
    slave_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) return false;
    makeRaw(slave_);
    for (const std::string& link : links_) {
      const std::string temporary = link + ".new";
      ::unlink(temporary.c_str());
      if (::symlink(device_.c_str(), temporary.c_str()) != 0 || ::rename(temporary.c_str(), link.c_str()) != 0)
        return false;
    }
    say("ready " + device_);
    return true;
  }
  // As an adapter pulled out: the device and its names go.
  void unplug() {
    for (const std::string& link : links_) ::unlink(link.c_str());
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
  }
  int master() const { return master_; }
  bool there() const { return master_ >= 0; }

 private:
  std::vector<std::string> links_;
  std::string device_;
  int master_ = -1, slave_ = -1;
};

class Relay {
 public:
  explicit Relay(Settings settings) : s_(std::move(settings)), random_(s_.seed), program_(s_.links) {}

  int run() {
    radio_ = ::open(s_.radio.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (radio_ < 0) {
      std::fprintf(stderr, "line_relay: %s: %s\n", s_.radio.c_str(), std::strerror(errno));
      return 1;
    }
    makeRaw(radio_);
    if (!s_.control.empty()) {
      ::unlink(s_.control.c_str());
      if (::mkfifo(s_.control.c_str(), 0600) != 0) return 1;
      // Opened for writing too, so that a writer going never ends the reading.
      control_ = ::open(s_.control.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    if (!program_.plugIn()) return 1;
    while (!stopRequested) step();
    program_.unplug();
    if (!s_.control.empty()) ::unlink(s_.control.c_str());
    return 0;
  }

 private:
  void step() {
    const long long now = nowMs();
    if (!program_.there() && now >= backAtMs_) program_.plugIn();
    deliver(now);
    long long due = -1;
    if (!program_.there()) due = backAtMs_;
    if (!toProgram_.empty() && (due < 0 || toProgram_.front().first < due)) due = toProgram_.front().first;
    pollfd fds[3] = {{program_.master(), POLLIN, 0}, {radio_, POLLIN, 0}, {control_, POLLIN, 0}};
    const int timeout = due < 0 ? 1000 : static_cast<int>(std::max(0LL, due - now));
    if (::poll(fds, 3, timeout) <= 0) return;
    if (fds[0].revents & POLLIN) fromProgram();
    if (fds[1].revents & POLLIN) fromRadio();
    if (fds[2].revents & POLLIN) fromControl();
  }

  void fromProgram() {
    char buffer[1024];
    const ssize_t n = ::read(program_.master(), buffer, sizeof buffer);
    if (n <= 0) return;
    const std::string bytes(buffer, static_cast<std::size_t>(n));
    say("pc: " + shown(bytes));
    if (s_.silent) return;
    if (s_.refuse) {
      // Every command, wherever it ends, is refused at once.
      for (char c : bytes)
        if (c == ';') toProgram_.emplace_back(nowMs(), '?'), toProgram_.emplace_back(nowMs(), ';');
      return;
    }
    writeAll(radio_, bytes);
  }

  void fromRadio() {
    char buffer[1024];
    const ssize_t n = ::read(radio_, buffer, sizeof buffer);
    if (n <= 0) return;
    if (s_.silent || s_.refuse || !program_.there()) return;
    std::uniform_real_distribution<double> percent(0, 100);
    long long at = std::max(nowMs(), toProgram_.empty() ? 0LL : toProgram_.back().first);
    for (ssize_t i = 0; i < n; ++i) {
      char c = buffer[i];
      if (percent(random_) < s_.dropPercent) continue;
      if (percent(random_) < s_.corruptPercent)
        c = static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7e)(random_));
      // A gap now and then inside what the radio sends, as a slow adapter
      // or a radio busy with its knobs leaves one.
      if (s_.gapMaxMs > 0 && std::uniform_int_distribution<int>(0, 7)(random_) == 0)
        at += std::uniform_int_distribution<int>(s_.gapMinMs, s_.gapMaxMs)(random_);
      toProgram_.emplace_back(at, c);
    }
    deliver(nowMs());
  }

  void deliver(long long now) {
    std::string bytes;
    while (!toProgram_.empty() && toProgram_.front().first <= now) {
      bytes += toProgram_.front().second;
      toProgram_.pop_front();
    }
    if (!bytes.empty() && program_.there()) writeAll(program_.master(), bytes);
  }

  void fromControl() {
    char buffer[512];
    const ssize_t n = ::read(control_, buffer, sizeof buffer);
    if (n <= 0) return;
    pendingControl_.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pendingControl_.find('\n')) != std::string::npos;) {
      const std::string line = pendingControl_.substr(0, end);
      pendingControl_.erase(0, end + 1);
      command(line);
    }
  }

  void command(const std::string& line) {
    std::istringstream words(line);
    std::string what, value, more;
    words >> what >> value >> more;
    if (what == "unplug") {
      program_.unplug();
      toProgram_.clear();
      backAtMs_ = nowMs() + std::atol(value.c_str());
    } else if (what == "silent") {
      s_.silent = value == "on";
    } else if (what == "refuse") {
      s_.refuse = value == "on";
    } else if (what == "drop") {
      s_.dropPercent = std::atof(value.c_str());
    } else if (what == "corrupt") {
      s_.corruptPercent = std::atof(value.c_str());
    } else if (what == "gaps") {
      s_.gapMinMs = std::atoi(value.c_str());
      s_.gapMaxMs = std::atoi(more.c_str());
    } else {
      say("unknown: " + line);
      return;
    }
    say("done: " + line);
  }

  Settings s_;
  std::mt19937 random_;
  ProgramSide program_;
  int radio_ = -1, control_ = -1;
  long long backAtMs_ = 0;
  std::deque<std::pair<long long, char>> toProgram_;
  std::string pendingControl_;
};

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto next = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : std::string(); };
    if (a == "--radio")
      s.radio = next();
    else if (a == "--link")
      s.links.push_back(next());
    else if (a == "--control")
      s.control = next();
    else if (a == "--seed")
      s.seed = static_cast<unsigned>(std::atol(next().c_str()));
    else if (a == "--drop")
      s.dropPercent = std::atof(next().c_str());
    else if (a == "--corrupt")
      s.corruptPercent = std::atof(next().c_str());
    else if (a == "--gaps") {
      s.gapMinMs = std::atoi(next().c_str());
      s.gapMaxMs = std::atoi(next().c_str());
    } else if (a == "--refuse")
      s.refuse = true;
    else if (a == "--silent")
      s.silent = true;
    else {
      std::fprintf(stderr, "line_relay: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (s.radio.empty() || s.links.empty()) {
    std::fprintf(stderr, "usage: line_relay --radio DEVICE --link PATH [options]\n");
    return 2;
  }
  struct sigaction stop {};
  stop.sa_handler = onStop;
  ::sigaction(SIGTERM, &stop, nullptr);
  ::sigaction(SIGINT, &stop, nullptr);
  ::sigaction(SIGHUP, &stop, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  return Relay(std::move(s)).run();
}
