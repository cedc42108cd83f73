// Command to confirmed display: Up pressed on the radio screen until the
// screen shows the new frequency, with the simulated radio behind a 4800-baud
// line. The floor is the line's own time for the characters that had to pass:
// the command to the radio and the status report that confirms it. Hamlib's
// rigctld then sets and reads back a frequency on the same radio and line.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ptys.h"
#include "scenarios.h"
#include "wire.h"

namespace bench {

namespace {

std::vector<std::string> quietRadio() { return {"--no-pacing", "--latency", "0", "--meter-ms", "3600000"}; }

// Waits until the line has carried nothing for a while.
void waitForQuietLine(EventLoop& loop, const Wire& wire, Ns quiet, Ns timeout) {
  loop.runFor(timeout, [&] { return wire.idle() && nowNs() - wire.lastCarriedAt() >= quiet; });
}

// The line's characters for one press: the command up to its ";", then what
// came back up to the end of the first status reply after it.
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

// rigctld's network port, as a line-by-line client.
class RigctldClient : public Actor {
 public:
  bool connect(int port) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RigctldClient() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void want(std::vector<pollfd>& fds) override { fds.push_back({fd_, POLLIN, 0}); }
  void act(const pollfd* results, Ns) override {
    if ((results[0].revents & POLLIN) == 0) return;
    char buffer[512];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
  }
  void send(const std::string& line) { writeAll(fd_, line); }
  std::string got;

 private:
  int fd_ = -1;
};

}  // namespace

std::vector<Row> confirmedDisplayRows(const Setup& setup) {
  const int presses = setup.quick ? 4 : 10;
  SimulatedRadio sim(setup, quietRadio());
  const int radioFd = sim.device.empty() ? -1 : openLikeAPort(sim.device);
  RadioPty port;
  Wire wire(port, radioFd);
  EventLoop loop;
  loop.add(wire);
  bool checked = radioFd >= 0 && port.ok();
  std::vector<double> programMs, floorMs;
  {
    ProgramOnTerminal program(loop, {setup.program, "--com1", port.device()});
    checked = checked && program.waitForTitle(5 * kSecond) && program.chooseCom1(5 * kSecond);
    for (int i = 0; i < presses && checked; ++i) {
      waitForQuietLine(loop, wire, 100 * kMs, 5 * kSecond);
      program.settle(50 * kMs, 2 * kSecond);
      const std::string before = frequencyField(program.view.screen());
      const std::size_t carriedBefore = wire.carried().size();
      const bool up = i % 2 == 0;
      const Ns pressedAt = nowNs();
      program.view.type(up ? "\x1b[A" : "\x1b[B");
      Ns shownAt = 0;
      program.view.onOutput = [&](Ns now) {
        if (shownAt == 0 && frequencyField(program.view.screen()) != before) shownAt = now;
      };
      checked = loop.runFor(3 * kSecond, [&] { return shownAt != 0; });
      program.view.onOutput = nullptr;
      waitForQuietLine(loop, wire, 100 * kMs, 5 * kSecond);
      const int characters = charactersToConfirm(wire.carried(), carriedBefore);
      checked = checked && characters > 0;
      programMs.push_back(toMs(shownAt - pressedAt));
      floorMs.push_back(toMs(characters * kCharacterNs));
    }
    program.quit();
  }
  const double program = median(programMs), floor = median(floorMs);

  // The same radio and line through rigctld: set a frequency, read it back.
  std::vector<double> rigctldMs;
  bool rigctldChecked = checked;
  {
    const int tcpPort = 45000 + static_cast<int>(::getpid() % 10000);
    Child rigctld = spawnWithOutput({"/usr/bin/rigctld", "-m", "2009", "-r", port.device(), "-s", "4800", "-T",
                                     "127.0.0.1", "-t", std::to_string(tcpPort)});
    RigctldClient client;
    bool connected = false;
    for (int attempt = 0; attempt < 100 && !connected; ++attempt) {
      loop.runFor(50 * kMs);
      connected = client.connect(tcpPort);
    }
    rigctldChecked = rigctldChecked && connected;
    if (connected) loop.add(client);
    for (int i = 0; i < presses && rigctldChecked; ++i) {
      waitForQuietLine(loop, wire, 100 * kMs, 5 * kSecond);
      const long hz = 14'195'000 + 10 * (i % 2 + 1);
      client.got.clear();
      const Ns setAt = nowNs();
      client.send("F " + std::to_string(hz) + "\n");
      rigctldChecked = loop.runFor(5 * kSecond, [&] { return client.got.find('\n') != std::string::npos; });
      rigctldChecked = rigctldChecked && client.got == "RPRT 0\n";
      client.got.clear();
      client.send("f\n");
      rigctldChecked = rigctldChecked && loop.runFor(5 * kSecond, [&] { return client.got.find('\n') != std::string::npos; });
      rigctldMs.push_back(toMs(nowNs() - setAt));
      rigctldChecked = rigctldChecked && client.got == std::to_string(hz) + "\n";
    }
    if (connected) loop.remove(client);
    stop(rigctld);
  }
  const double rigctld = median(rigctldMs);
  if (radioFd >= 0) ::close(radioFd);
  return {{"command to confirmed display", fixed(program, 1) + " ms",
           "within 3 ms of the floor; below rigctld",
           "wire floor " + fixed(floor, 1) + " ms; rigctld -m 2009 set then get: " + fixed(rigctld, 1) +
               " ms; medians of " + std::to_string(presses),
           program <= floor + 3 && program < rigctld, checked && rigctldChecked}};
}

}  // namespace bench
