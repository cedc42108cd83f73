// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "processes.h"

namespace bench {

namespace {

// Times sets and reads sent to a rig server over loopback TCP and checks them against the
// characters the wire carried. The event loop calls RigClient::act, which gathers replies in got;
// a measurement clears got, sends, then runs the loop until the line ends it expects are there. A
// client must therefore be in the loop before it is measured, and it is removed again before it
// goes out of scope. The rigctld functions wrap the same measurements: pick a port, start the
// server, connect, measure, stop it.
sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The FA command that sets VFO A to hz, as it goes to the radio.
std::string faCommand(long hz) {
  // The command is 14 characters and a terminator: 14195010 becomes FA00014195010;.
  char text[20];
  std::snprintf(text, sizeof text, "FA%011ld;", hz);
  return text;
}

}  // namespace

RigClient::~RigClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool RigClient::connect(int port) {
  // Each try gets a new socket, since one whose connect failed cannot be relied on for another.
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopback(port);
  return ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool RigClient::connectWithin(EventLoop& loop, int port, Ns timeout) {
  const Ns giveUp = nowNs() + timeout;
  while (!connect(port)) {
    if (nowNs() >= giveUp) return false;
    // Runs the loop instead of sleeping, so its other actors are still served while the server
    // starts.
    loop.runFor(50 * kMs);
  }
  return true;
}

void RigClient::act(const pollfd* results, Ns) {
  // want adds one descriptor, so results[0] is this client's.
  if ((results[0].revents & POLLIN) == 0) return;
  char buffer[512];
  // Whatever exceeds the buffer stays in the socket, and the next poll reports it again.
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
}

int freeTcpPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(0);
  socklen_t size = sizeof address;
  int port = -1;
  // Binding to port 0 lets the kernel choose a free port, and getsockname tells which. The socket
  // is then closed so that the server can bind the number; on failure the result is -1, which the
  // callers here test for.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

void waitForQuietLine(EventLoop& loop, const Wire& wire, Ns quiet, Ns timeout) {
  // A time-out is not reported: the caller goes on even if the line is still busy.
  loop.runFor(timeout, [&] { return wire.idle() && nowNs() - wire.lastCarriedAt() >= quiet; });
}

SetThenRead setThenRead(EventLoop& loop, const Wire& wire, RigClient& client, int runs) {
  SetThenRead result;
  // Clearing first means that a line end found in got belongs to this request.
  auto answer = [&](const std::string& line) {
    client.got.clear();
    client.send(line);
    return loop.runFor(5 * kSecond, [&] { return client.got.find('\n') != std::string::npos; });
  };
  for (int i = 0; i < runs && result.checked; ++i) {
    waitForQuietLine(loop, wire, 100 * kMs, 5 * kSecond);
    // Even runs use 14195010 and odd ones 14195020, so each run changes the frequency the run
    // before it set.
    const long hz = 14'195'000 + 10 * (i % 2 + 1);
    // The wire's record keeps growing; this index marks where the run's characters begin.
    const std::size_t carriedBefore = wire.carried().size();
    const Ns setAt = nowNs();
    // After a wrong answer the read is skipped, and the loop ends once this run's figures are
    // stored.
    result.checked = answer("F " + std::to_string(hz) + "\n") && client.got == "RPRT 0\n";
    result.checked = result.checked && answer("f\n");
    const Ns readAt = nowNs();
    result.checked = result.checked && client.got == std::to_string(hz) + "\n";
    std::string toRadio, toProgram;
    // Characters carried after the read was answered do not belong to the exchange and are left
    // out.
    for (std::size_t c = carriedBefore; c < wire.carried().size() && wire.carried()[c].at <= readAt; ++c) {
      (wire.carried()[c].toRadio ? toRadio : toProgram) += wire.carried()[c].c;
    }
    result.checked = result.checked && toRadio.find(faCommand(hz)) != std::string::npos;
    result.crossed.push_back(static_cast<int>(toRadio.size() + toProgram.size()));
    result.floorCharacters.push_back(charactersToConfirm(wire.carried(), carriedBefore));
    result.ms.push_back(toMs(readAt - setAt));
  }
  return result;
}

SetThenRead rigctldSetThenRead(EventLoop& loop, const Wire& wire, const std::string& device, int runs) {
  const int tcpPort = freeTcpPort();
  Child rigctld = spawnWithOutput(
      {"/usr/bin/rigctld", "-m", "2009", "-r", device, "-s", "4800", "-T", "127.0.0.1", "-t", std::to_string(tcpPort)});
  RigClient client;
  SetThenRead result;
  // Without a port no connection is tried, and the result goes back unchecked and without times.
  result.checked = tcpPort > 0 && client.connectWithin(loop, tcpPort, 5 * kSecond);
  if (result.checked) {
    loop.add(client);
    result = setThenRead(loop, wire, client, runs);
    loop.remove(client);
  }
  // Reached whether or not the client connected, so the server does not keep running on the
  // device.
  stop(rigctld);
  return result;
}

TimedSets timeSets(EventLoop& loop, const Wire& wire, RigClient& client, const SetKind& kind, int runs) {
  TimedSets result;
  auto answered = [&](const std::string& line) {
    client.got.clear();
    client.send(line + "\n");
    return loop.runFor(5 * kSecond, [&] { return client.got.find('\n') != std::string::npos; }) &&
           client.got == "RPRT 0\n";
  };
  // Once one preparing line fails, the rest are not sent and no run is timed.
  for (const std::string& line : kind.before) result.checked = result.checked && answered(line);
  // A kind without lines only does its preparation, as for turning split off; the test also keeps
  // the modulo below from dividing by zero.
  for (int i = 0; i < runs && result.checked && !kind.lines.empty(); ++i) {
    waitForQuietLine(loop, wire, 150 * kMs, 5 * kSecond);
    const Ns sentAt = nowNs();
    result.checked = answered(kind.lines[static_cast<std::size_t>(i) % kind.lines.size()]);
    // A failed run's time is stored too, so ms counts only together with checked.
    result.ms.push_back(toMs(nowNs() - sentAt));
  }
  return result;
}

std::vector<TimedSets> rigctldTimedSets(EventLoop& loop, const Wire& wire, const std::string& device,
                                        const std::vector<SetKind>& kinds, int runs) {
  const int tcpPort = freeTcpPort();
  Child rigctld = spawnWithOutput(
      {"/usr/bin/rigctld", "-m", "2009", "-r", device, "-s", "4800", "-T", "127.0.0.1", "-t", std::to_string(tcpPort)});
  RigClient client;
  std::vector<TimedSets> results;
  if (tcpPort > 0 && client.connectWithin(loop, tcpPort, 5 * kSecond)) {
    loop.add(client);
    for (const SetKind& kind : kinds) results.push_back(timeSets(loop, wire, client, kind, runs));
    loop.remove(client);
  }
  // Kinds that were not measured get an unchecked entry, so the caller can index the results by
  // kind even if the server never answered.
  results.resize(kinds.size(), TimedSets{{}, false});
  stop(rigctld);
  return results;
}

std::vector<std::unique_ptr<RigClient>> connectClients(EventLoop& loop, int port, int count) {
  std::vector<std::unique_ptr<RigClient>> clients;
  for (int k = 0; k < count; ++k) {
    // Held by pointer, so a client stays at the address the loop was given while the vector grows.
    clients.push_back(std::make_unique<RigClient>());
    if (!clients.back()->connectWithin(loop, port, 5 * kSecond)) {
      // The client that failed was not yet added to the loop, so it is dropped before the others
      // are removed.
      clients.pop_back();
      removeClients(loop, clients);
      return {};
    }
    loop.add(*clients.back());
  }
  return clients;
}

void removeClients(EventLoop& loop, const std::vector<std::unique_ptr<RigClient>>& clients) {
  for (const auto& c : clients) loop.remove(*c);
}

SetsAtOnce setsAtOnce(EventLoop& loop, const Wire& wire, const std::vector<std::unique_ptr<RigClient>>& clients,
                      int setters, int runs) {
  SetsAtOnce result;
  const auto count = static_cast<std::size_t>(setters);
  // With too few clients no run starts, which keeps clients[k] in range.
  result.checked = clients.size() >= count;
  for (int i = 0; i < runs && result.checked; ++i) {
    waitForQuietLine(loop, wire, 150 * kMs, 5 * kSecond);
    const std::size_t carriedBefore = wire.carried().size();
    std::vector<long> hz;
    for (std::size_t k = 0; k < count; ++k) {
      // Setters are 10 kHz apart and runs alternate by 10 Hz: setter 2 sends 14220010 in run 0 and
      // 14220020 in run 1. An FA command on the wire can thus be matched to its setter.
      hz.push_back(14'200'000 + 10'000 * static_cast<long>(k) + 10 * (i % 2 + 1));
      clients[k]->got.clear();
    }
    const Ns sentAt = nowNs();
    // All lines go out before the loop runs again, so no answer is handled between them.
    for (std::size_t k = 0; k < count; ++k) clients[k]->send("F " + std::to_string(hz[k]) + "\n");
    std::vector<Ns> answeredAt(count, 0);
    result.checked = loop.runFor(10 * kSecond, [&] {
      bool all = true;
      for (std::size_t k = 0; k < count; ++k) {
        // 0 stands for no answer yet; the time is noted the first time this condition sees the
        // line end.
        if (answeredAt[k] == 0 && clients[k]->got.find('\n') != std::string::npos) answeredAt[k] = nowNs();
        // The pass goes on after a client without an answer, so that later clients' times are not
        // noted late.
        all = all && answeredAt[k] != 0;
      }
      return all;
    });
    std::string toRadio;
    for (std::size_t c = carriedBefore; c < wire.carried().size(); ++c)
      if (wire.carried()[c].toRadio) toRadio += wire.carried()[c].c;
    Ns last = 0;
    // Stops after the first wrong answer, so the times of later setters are missing from an
    // unchecked run.
    for (std::size_t k = 0; k < count && result.checked; ++k) {
      result.checked = clients[k]->got == "RPRT 0\n" && toRadio.find(faCommand(hz[k])) != std::string::npos;
      result.eachMs.push_back(toMs(answeredAt[k] - sentAt));
      last = std::max(last, answeredAt[k]);
    }
    result.lastMs.push_back(toMs(last - sentAt));
  }
  return result;
}

Burst burstOfSets(EventLoop& loop, const Wire& wire, RigClient& client, int count, int perSecond) {
  Burst result;
  waitForQuietLine(loop, wire, 150 * kMs, 5 * kSecond);
  client.got.clear();
  auto lines = [&] { return static_cast<int>(std::count(client.got.begin(), client.got.end(), '\n')); };
  long hz = 0;
  Ns lastSentAt = 0;
  for (int i = 0; i < count; ++i) {
    // Tuning upwards 10 Hz a line, as a knob does.
    hz = 14'100'000 + 10 * i;
    client.send("F " + std::to_string(hz) + "\n");
    lastSentAt = nowNs();
    // Counted from the line just sent, so a delay shifts the later lines instead of bunching them.
    // At 30 a second the gap is about 33 ms; perSecond must not be 0.
    loop.runUntil(lastSentAt + kSecond / perSecond);
  }
  // Answers that came in while lines were still being sent count as well, since got was not
  // cleared in between.
  result.checked = loop.runFor(60 * kSecond, [&] { return lines() >= count; });
  // The moment the wait ended: the last answer if all came, otherwise the time-out.
  Ns lastAnswerAt = nowNs();
  // Takes got apart at its line ends; text after the last one is ignored.
  for (std::size_t at = 0, end; (end = client.got.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = client.got.substr(at, end - at);
    if (line == "RPRT 0") {
      ++result.done;
    } else if (line == "RPRT -14") {
      ++result.refused;
    } else {
      result.checked = false;
    }
  }
  // Also fails if more answers came than lines were sent.
  result.checked = result.checked && result.done + result.refused == count;
  result.lastAnswerMs = toMs(lastAnswerAt - lastSentAt);
  client.got.clear();
  client.send("f\n");
  result.checked = result.checked && loop.runFor(5 * kSecond, [&] { return lines() >= 1; });
  // Compares the whole text, so a late answer to a set in front of the frequency makes this false.
  result.endedOnLast = client.got == std::to_string(hz) + "\n";
  return result;
}

namespace {

Child startRigctld(const std::string& device, int tcpPort) {
  return spawnWithOutput(
      {"/usr/bin/rigctld", "-m", "2009", "-r", device, "-s", "4800", "-T", "127.0.0.1", "-t", std::to_string(tcpPort)});
}

}  // namespace

SetsAtOnce rigctldSetsAtOnce(EventLoop& loop, const Wire& wire, const std::string& device, int clients, int setters,
                             int runs) {
  const int tcpPort = freeTcpPort();
  Child rigctld = startRigctld(device, tcpPort);
  // Starts unchecked, so a missing port or a client that could not connect is not taken for a good
  // result.
  SetsAtOnce result{{}, {}, false};
  if (tcpPort > 0) {
    const std::vector<std::unique_ptr<RigClient>> connected = connectClients(loop, tcpPort, clients);
    if (!connected.empty()) result = setsAtOnce(loop, wire, connected, setters, runs);
    removeClients(loop, connected);
  }
  stop(rigctld);
  return result;
}

Burst rigctldBurst(EventLoop& loop, const Wire& wire, const std::string& device, int count, int perSecond) {
  const int tcpPort = freeTcpPort();
  Child rigctld = startRigctld(device, tcpPort);
  RigClient client;
  Burst result;
  result.checked = tcpPort > 0 && client.connectWithin(loop, tcpPort, 5 * kSecond);
  if (result.checked) {
    loop.add(client);
    result = burstOfSets(loop, wire, client, count, perSecond);
    loop.remove(client);
  }
  stop(rigctld);
  return result;
}

}  // namespace bench
