// SPDX-License-Identifier: GPL-3.0-or-later
// Connection admission: how long a new client of the rig server waits for its
// first answer, what the program spends letting it in, and how big the
// program grows, with the machine holding 200 TCP sockets and then 10,000
// (loopback connections that child processes of the bench hold open, as a
// busy machine's other programs do). The program asks the kernel about the
// one connection, so neither figure may grow with the machine's sockets.
// Hamlib's rigctld on a simulated radio is timed the same way beside it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "rig_client.h"
#include "scenarios.h"

namespace bench {

namespace {

// The TCP sockets of the machine, as the kernel lists them.
int machineSockets() {
  int count = 0;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) ++count;
  }
  return count;
}

// Loopback connections held open by a child process: both ends of each, and
// its listening socket. The child ends when the bench closes its end of their
// socket pair (or ends).
class HeldSockets {
 public:
  explicit HeldSockets(int connections) {
    int ends[2];
    if (connections <= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ends[0]);
      holdInChild(connections, ends[1]);
    }
    ::close(ends[1]);
    if (pid_ < 0) {
      ::close(ends[0]);
      return;
    }
    link_ = ends[0];
    char ready = 0;
    ok_ = ::read(link_, &ready, 1) == 1 && ready == 'k';
  }
  ~HeldSockets() {
    if (link_ >= 0) ::close(link_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  HeldSockets(const HeldSockets&) = delete;
  HeldSockets& operator=(const HeldSockets&) = delete;
  bool ok() const { return ok_; }

  // The most connections one process can hold: two descriptors each.
  static int perProcess() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<int>(std::min<rlim_t>(limit.rlim_max, 1 << 20) - 64) / 2;
  }

 private:
  [[noreturn]] static void holdInChild(int connections, int report) {
    // Nothing of the bench's stays open in it but its end of the pair.
    ::close_range(3, static_cast<unsigned>(report) - 1, 0);
    ::close_range(static_cast<unsigned>(report) + 1, ~0U, 0);
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof where;
    bool ok = listener >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&where), size) == 0 &&
              ::listen(listener, 64) == 0 && ::getsockname(listener, reinterpret_cast<sockaddr*>(&where), &size) == 0;
    for (int i = 0; ok && i < connections; ++i) {
      const int client = ::socket(AF_INET, SOCK_STREAM, 0);
      ok = client >= 0 && ::connect(client, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
      const int server = ok ? ::accept(listener, nullptr, nullptr) : -1;
      ok = ok && server >= 0;
      // Closed with a reset when the child ends, so that they leave nothing
      // waiting out its time behind them.
      const linger reset{1, 0};
      for (int fd : {client, server})
        if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    const char verdict = ok ? 'k' : 'x';
    [[maybe_unused]] ssize_t n = ::write(report, &verdict, 1);
    char end;
    while (::read(report, &end, 1) > 0) {
    }
    ::_exit(0);
  }

  pid_t pid_ = -1;
  int link_ = -1;
  bool ok_ = false;
};

// Enough held connections, in as many children as it takes, that the machine
// has at least `sockets` TCP sockets.
bool holdUntil(int sockets, std::vector<std::unique_ptr<HeldSockets>>& held) {
  for (int missing = sockets - machineSockets(); missing > 0 && held.size() < 64;
       missing = sockets - machineSockets()) {
    const int connections = std::min(HeldSockets::perProcess(), (missing + 2) / 2);
    if (connections <= 0) return false;
    held.push_back(std::make_unique<HeldSockets>(connections));
    if (!held.back()->ok()) return false;
  }
  return machineSockets() >= sockets;
}

// A client that connects, asks one line, and hangs up politely: it stops
// sending and waits for the server to close its end before closing its own.
class PoliteClient : public Actor {
 public:
  ~PoliteClient() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool connect(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
  }
  void want(std::vector<pollfd>& fds) override { fds.push_back({fd_, static_cast<short>(closed ? 0 : POLLIN), 0}); }
  void act(const pollfd* results, Ns) override {
    if (closed || (results[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
    char buffer[512];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    if (n <= 0) closed = true;
  }
  void send(const std::string& line) { writeAll(fd_, line); }
  void hangUp() { ::shutdown(fd_, SHUT_WR); }
  std::string got;
  bool closed = false;

 private:
  int fd_ = -1;
};

struct Admissions {
  std::vector<double> ms;  // from connect to the first answer
  double cpuUsPerConnection = 0;
  long peakKb = 0;
  int unanswered = 0;
};

// `count` times: a new client connects, asks "\chk_vfo" (what a Hamlib client
// asks first) and hangs up once answered.
Admissions admit(EventLoop& loop, int port, pid_t server, int count) {
  Admissions a;
  const CpuTime before = cpuTime(server);
  for (int i = 0; i < count; ++i) {
    PoliteClient client;
    const Ns start = nowNs();
    if (!client.connect(port)) {
      ++a.unanswered;
      continue;
    }
    loop.add(client);
    client.send("\\chk_vfo\n");
    if (loop.runFor(5 * kSecond, [&] { return client.got.find('\n') != std::string::npos || client.closed; }) &&
        !client.got.empty())
      a.ms.push_back(toMs(nowNs() - start));
    else
      ++a.unanswered;
    client.hangUp();
    loop.runFor(kSecond, [&] { return client.closed; });
    loop.remove(client);
  }
  const CpuTime after = cpuTime(server);
  a.cpuUsPerConnection = static_cast<double>(after.ns - before.ns) / 1000.0 / static_cast<double>(std::max(1, count));
  a.peakKb = peakRssKb(server);
  return a;
}

std::string describe(const Admissions& a) {
  return fixed(median(a.ms), 2) + " ms to the first answer, " + fixed(a.cpuUsPerConnection, 0) +
         " us CPU a connection, peak " + fixed(static_cast<double>(a.peakKb) / 1024.0, 1) + " MB";
}

}  // namespace

std::vector<Row> admissionRows(const Setup& setup) {
  const int count = setup.quick ? 10 : 40;
  const int levels[] = {200, 10'000};
  EventLoop loop;
  const int tcpPort = freeTcpPort(), rigctldPort = freeTcpPort();
  SimulatedRadio radio(setup);
  Child rigctld = spawnWithOutput({"/usr/bin/rigctld", "-m", "2009", "-r", radio.device, "-s", "4800", "-T",
                                   "127.0.0.1", "-t", std::to_string(rigctldPort)});
  RigClient probe;
  bool started = !radio.device.empty() && probe.connectWithin(loop, rigctldPort, 5 * kSecond);
  ProgramOnTerminal program(loop,
                            {setup.program, "--simulator", "--rig-server", "127.0.0.1:" + std::to_string(tcpPort)});
  started = started && program.waitForTitle(5 * kSecond) && program.chooseCom1(5 * kSecond);
  std::vector<std::unique_ptr<HeldSockets>> held;
  std::vector<Row> rows;
  Admissions atFirst;
  for (int level : levels) {
    const bool holding = started && holdUntil(level, held);
    const int sockets = machineSockets();
    const Admissions ours = admit(loop, tcpPort, program.child.pid, holding ? count : 0);
    const Admissions theirs = admit(loop, rigctldPort, rigctld.pid, holding ? count : 0);
    Row row{"rig-server admission, " + std::to_string(sockets) + " TCP sockets on the machine", describe(ours), "",
            "rigctld -m 2009: " + describe(theirs) + "; medians of " + std::to_string(count)};
    // rigctld now and then loses a connection that follows another closely
    // (its thread of the last one closes a descriptor twice): said, not failed.
    row.checked = holding && ours.unanswered == 0 && !ours.ms.empty() && !theirs.ms.empty();
    if (theirs.unanswered > 0) row.against += "; rigctld lost " + std::to_string(theirs.unanswered);
    if (level == levels[0]) {
      atFirst = ours;
      row.goal = "first answer within 1 ms";
      row.met = median(ours.ms) <= 1.0;
    } else {
      // Nothing of it may grow with the machine's sockets.
      row.goal = "as at " + std::to_string(levels[0]) + " sockets: within 1 ms, 50 us a connection, 0.5 MB";
      row.met = median(ours.ms) <= median(atFirst.ms) + 1.0 &&
                ours.cpuUsPerConnection <= atFirst.cpuUsPerConnection + 50 && ours.peakKb <= atFirst.peakKb + 512;
    }
    rows.push_back(row);
  }
  held.clear();
  program.quit();
  stop(rigctld);
  return rows;
}

}  // namespace bench
