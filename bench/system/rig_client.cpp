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

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The FA command that sets VFO A to hz, as it goes to the radio.
std::string faCommand(long hz) {
  char text[20];
  std::snprintf(text, sizeof text, "FA%011ld;", hz);
  return text;
}

}  // namespace

RigClient::~RigClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool RigClient::connect(int port) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopback(port);
  return ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool RigClient::connectWithin(EventLoop& loop, int port, Ns timeout) {
  const Ns giveUp = nowNs() + timeout;
  while (!connect(port)) {
    if (nowNs() >= giveUp) return false;
    loop.runFor(50 * kMs);
  }
  return true;
}

void RigClient::act(const pollfd* results, Ns) {
  if ((results[0].revents & POLLIN) == 0) return;
  char buffer[512];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
}

int freeTcpPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(0);
  socklen_t size = sizeof address;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

void waitForQuietLine(EventLoop& loop, const Wire& wire, Ns quiet, Ns timeout) {
  loop.runFor(timeout, [&] { return wire.idle() && nowNs() - wire.lastCarriedAt() >= quiet; });
}

SetThenRead setThenRead(EventLoop& loop, const Wire& wire, RigClient& client, int runs) {
  SetThenRead result;
  auto answer = [&](const std::string& line) {
    client.got.clear();
    client.send(line);
    return loop.runFor(5 * kSecond, [&] { return client.got.find('\n') != std::string::npos; });
  };
  for (int i = 0; i < runs && result.checked; ++i) {
    waitForQuietLine(loop, wire, 100 * kMs, 5 * kSecond);
    const long hz = 14'195'000 + 10 * (i % 2 + 1);
    const std::size_t carriedBefore = wire.carried().size();
    const Ns setAt = nowNs();
    result.checked = answer("F " + std::to_string(hz) + "\n") && client.got == "RPRT 0\n";
    result.checked = result.checked && answer("f\n");
    const Ns readAt = nowNs();
    result.checked = result.checked && client.got == std::to_string(hz) + "\n";
    std::string toRadio, toProgram;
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
  result.checked = tcpPort > 0 && client.connectWithin(loop, tcpPort, 5 * kSecond);
  if (result.checked) {
    loop.add(client);
    result = setThenRead(loop, wire, client, runs);
    loop.remove(client);
  }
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
  for (const std::string& line : kind.before) result.checked = result.checked && answered(line);
  for (int i = 0; i < runs && result.checked && !kind.lines.empty(); ++i) {
    waitForQuietLine(loop, wire, 150 * kMs, 5 * kSecond);
    const Ns sentAt = nowNs();
    result.checked = answered(kind.lines[static_cast<std::size_t>(i) % kind.lines.size()]);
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
  results.resize(kinds.size(), TimedSets{{}, false});
  stop(rigctld);
  return results;
}

}  // namespace bench
