// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_peer_owner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace veltrano {

namespace {

// The kernel writes each 32-bit word of an address as the number it holds
// in memory, and the port as a number.
std::string tableForm(const in6_addr& address, std::uint16_t networkPort) {
  std::uint32_t words[4];
  std::memcpy(words, address.s6_addr, sizeof words);
  char text[48];
  std::snprintf(text, sizeof text, "%08X%08X%08X%08X:%04X", words[0], words[1], words[2], words[3], ntohs(networkPort));
  return text;
}

std::string tableForm(const in_addr& address, std::uint16_t networkPort) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X:%04X", address.s_addr, ntohs(networkPort));
  return text;
}

// An IPv4 end as an IPv6 socket sees it (::ffff:a.b.c.d).
in6_addr mapped(const in_addr& address) {
  in6_addr a{};
  a.s6_addr[10] = 0xff;
  a.s6_addr[11] = 0xff;
  std::memcpy(&a.s6_addr[12], &address.s_addr, 4);
  return a;
}

std::string readAll(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<uid_t> ownerInSocketTable(std::string_view table, std::string_view ownEnd, std::string_view farEnd) {
  std::istringstream lines{std::string(table)};
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; w.size() < 10 && words >> word;) w.push_back(word);
    if (w.size() < 10 || w[1] != ownEnd || w[2] != farEnd) continue;
    if (w[9] == "0") return std::nullopt;  // closed: nobody owns it any more
    char* end = nullptr;
    const unsigned long uid = std::strtoul(w[7].c_str(), &end, 10);
    if (*end != 0) return std::nullopt;
    return static_cast<uid_t>(uid);
  }
  return std::nullopt;
}

std::optional<uid_t> localPeerOwner(int connectedFd) {
  sockaddr_storage peer{}, self{};
  socklen_t peerLength = sizeof peer, selfLength = sizeof self;
  if (::getpeername(connectedFd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
      ::getsockname(connectedFd, reinterpret_cast<sockaddr*>(&self), &selfLength) != 0 ||
      peer.ss_family != self.ss_family)
    return std::nullopt;
  if (peer.ss_family == AF_INET) {
    const auto& p = reinterpret_cast<const sockaddr_in&>(peer);
    const auto& s = reinterpret_cast<const sockaddr_in&>(self);
    if (auto owner = ownerInSocketTable(readAll("/proc/net/tcp"), tableForm(p.sin_addr, p.sin_port),
                                        tableForm(s.sin_addr, s.sin_port)))
      return owner;
    // A client on an IPv6 socket reaches an IPv4 port with mapped addresses.
    return ownerInSocketTable(readAll("/proc/net/tcp6"), tableForm(mapped(p.sin_addr), p.sin_port),
                              tableForm(mapped(s.sin_addr), s.sin_port));
  }
  if (peer.ss_family == AF_INET6) {
    const auto& p = reinterpret_cast<const sockaddr_in6&>(peer);
    const auto& s = reinterpret_cast<const sockaddr_in6&>(self);
    return ownerInSocketTable(readAll("/proc/net/tcp6"), tableForm(p.sin6_addr, p.sin6_port),
                              tableForm(s.sin6_addr, s.sin6_port));
  }
  return std::nullopt;
}

}  // namespace veltrano
