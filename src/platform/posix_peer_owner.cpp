// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_peer_owner.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace veltrano {

namespace {

// The kernel writes each 32-bit word of an address as the number it holds
// in memory, and the port as a number.
std::string tableForm(const in6_addr& address, std::uint16_t networkPort) {
  // On a little-endian machine the bytes 7F 00 00 01 become the word 0100007F, so the text matches
  // the kernel's without any byte swapping.
  std::uint32_t words[4];
  std::memcpy(words, address.s6_addr, sizeof words);
  // The text needs 32 hex digits, a colon, 4 digits and the terminator: 38 of the 48 characters.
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
  // Both sides are in network order, so the four bytes go over unchanged.
  std::memcpy(&a.s6_addr[12], &address.s_addr, 4);
  return a;
}

// A table that cannot be opened gives no lines, and so no owner.
std::optional<uid_t> ownerInFile(const char* path, const std::string& ownEnd, const std::string& farEnd) {
  std::ifstream in(path);
  return ownerInSocketTable(in, ownEnd, farEnd);
}

// These casts hold only once ss_family has been checked, as the callers here do.
const sockaddr_in& v4(const sockaddr_storage& s) { return reinterpret_cast<const sockaddr_in&>(s); }
const sockaddr_in6& v6(const sockaddr_storage& s) { return reinterpret_cast<const sockaddr_in6&>(s); }

}  // namespace

// Scans the rows for the first whose two ends both match. The ends are compared as text, so they
// must have the upper-case, zero-padded form that tableForm makes.
std::optional<uid_t> ownerInSocketTable(std::istream& table, std::string_view ownEnd, std::string_view farEnd) {
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...
    std::istringstream words(line);
    std::string w[10];
    int n = 0;
    while (n < 10 && words >> w[n]) ++n;
    // A row with fewer than ten words is skipped, which keeps w[7] and w[9] filled below.
    if (n < 10 || w[1] != ownEnd || w[2] != farEnd) continue;
    if (w[9] == "0") return std::nullopt;  // closed: nobody owns it any more
    char* end = nullptr;
    const unsigned long uid = std::strtoul(w[7].c_str(), &end, 10);
    // A user field with anything after its digits gives no owner rather than a partly read number.
    if (*end != 0) return std::nullopt;
    return static_cast<uid_t>(uid);
  }
  return std::nullopt;
}

std::optional<uid_t> ownerInSocketTable(std::string_view table, std::string_view ownEnd, std::string_view farEnd) {
  std::istringstream in{std::string(table)};
  return ownerInSocketTable(in, ownEnd, farEnd);
}

// Sends one request and reads until a reply with its sequence number settles the matter. Only
// unavailable tells ownerOf, after the interface has been proven, to turn to the tables.
SocketDiagAnswer askSocketDiag(int netlinkFd, const sockaddr_storage& ownEnd, const sockaddr_storage& farEnd) {
  using Kind = SocketDiagAnswer::Kind;
  // Shared by all calls, so that a reply left over on the socket carries a different number from
  // the current request.
  static std::uint32_t sequence = 0;
  struct {
    nlmsghdr header;
    inet_diag_req_v2 body;
  } request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  request.header.nlmsg_flags = NLM_F_REQUEST;  // one socket, not a dump of all
  request.header.nlmsg_seq = ++sequence;
  request.body.sdiag_family = static_cast<std::uint8_t>(ownEnd.ss_family);
  request.body.sdiag_protocol = IPPROTO_TCP;
  // Every bit set, so no TCP state is ruled out.
  request.body.idiag_states = ~0U;
  inet_diag_sockid& id = request.body.id;
  // Without a cookie the socket is identified by its addresses and ports alone.
  id.idiag_cookie[0] = id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  if (ownEnd.ss_family == AF_INET && farEnd.ss_family == AF_INET) {
    // Ports and addresses stay in network order in both structures, so nothing is converted.
    id.idiag_sport = v4(ownEnd).sin_port;
    id.idiag_dport = v4(farEnd).sin_port;
    std::memcpy(id.idiag_src, &v4(ownEnd).sin_addr, 4);
    std::memcpy(id.idiag_dst, &v4(farEnd).sin_addr, 4);
  } else if (ownEnd.ss_family == AF_INET6 && farEnd.ss_family == AF_INET6) {
    id.idiag_sport = v6(ownEnd).sin6_port;
    id.idiag_dport = v6(farEnd).sin6_port;
    std::memcpy(id.idiag_src, &v6(ownEnd).sin6_addr, 16);
    std::memcpy(id.idiag_dst, &v6(farEnd).sin6_addr, 16);
  } else {
    // Ends of different families cannot be one connection. Answering absent rather than
    // unavailable keeps a proven netlink socket in use.
    return {Kind::absent};
  }
  // The port id stays zero, which addresses the kernel.
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (retryOnEintr([&] {
        return ::sendto(netlinkFd, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel),
                        sizeof kernel);
      }) != static_cast<ssize_t>(sizeof request))
    return {Kind::unavailable};
  // The kernel answers while it takes the question: the answer is waiting.
  alignas(nlmsghdr) char buffer[2048];
  // A datagram holding only late answers leads to another recv; MSG_DONTWAIT ends the loop once
  // nothing is queued.
  for (;;) {
    const ssize_t got = retryOnEintr([&] { return ::recv(netlinkFd, buffer, sizeof buffer, MSG_DONTWAIT); });
    if (got <= 0) return {Kind::unavailable};
    const auto size = static_cast<std::size_t>(got);
    for (std::size_t at = 0; at + NLMSG_HDRLEN <= size;) {
      const auto* h = reinterpret_cast<const nlmsghdr*>(buffer + at);
      // A length shorter than a header or running past the received bytes ends this datagram,
      // before any payload is read.
      if (h->nlmsg_len < NLMSG_HDRLEN || at + h->nlmsg_len > size) break;
      // Messages start on 4-byte boundaries: one of 21 bytes moves the offset by 24. It advances
      // before the sequence check so that continue reaches the next message.
      at += NLMSG_ALIGN(h->nlmsg_len);
      if (h->nlmsg_seq != request.header.nlmsg_seq) continue;  // the late answer to an earlier question
      if (h->nlmsg_type == NLMSG_ERROR && h->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))) {
        const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
        // Netlink reports errors as negative errno values.
        return {error->error == -ENOENT ? Kind::absent : Kind::unavailable};
      }
      if (h->nlmsg_type == SOCK_DIAG_BY_FAMILY && h->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
        const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
        // The reply may describe another socket, such as a listener whose far port is 0; that is
        // not the connection asked about.
        if (socket->id.idiag_sport != id.idiag_sport || socket->id.idiag_dport != id.idiag_dport) return {Kind::absent};
        return {Kind::found, socket->idiag_uid, socket->idiag_inode};
      }
      return {Kind::unavailable};
    }
  }
}

// If the socket cannot be made, netlink_ is invalid and ownerOf reads the tables from the start.
PosixPeerOwners::PosixPeerOwners()
    : netlink_(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_SOCK_DIAG)) {}

// The peer's socket has the ends the other way round from ours, so peer is passed as the own end
// and self as the far end.
std::optional<uid_t> PosixPeerOwners::ownerOf(const sockaddr_storage& peer, const sockaddr_storage& self) {
  using Kind = SocketDiagAnswer::Kind;
  if (netlink_.valid() && !proven_) {
    // Here the ends are in our own order, to find this program's side of the connection.
    const SocketDiagAnswer ours = askSocketDiag(netlink_.get(), self, peer);
    proven_ = ours.kind == Kind::found;
    // The socket is made only in the constructor, so dropping it settles on the tables for the
    // life of this object.
    if (!proven_) netlink_.reset();
  }
  if (netlink_.valid()) {
    const SocketDiagAnswer answer = askSocketDiag(netlink_.get(), peer, self);
    // A socket with inode 0 has no owner, whatever uid came with it.
    if (answer.kind == Kind::found) return answer.inode != 0 ? std::optional<uid_t>(answer.uid) : std::nullopt;
    if (answer.kind == Kind::absent) return std::nullopt;
    // Reached only on unavailable: this look-up and the later ones use the tables.
    netlink_.reset();
  }
  return fromTables(peer, self);
}

// Both ends must be of one family; other pairs and families have no owner here.
std::optional<uid_t> PosixPeerOwners::fromTables(const sockaddr_storage& peer, const sockaddr_storage& self) const {
  if (peer.ss_family != self.ss_family) return std::nullopt;
  if (peer.ss_family == AF_INET) {
    const sockaddr_in &p = v4(peer), &s = v4(self);
    if (auto owner = ownerInFile("/proc/net/tcp", tableForm(p.sin_addr, p.sin_port), tableForm(s.sin_addr, s.sin_port)))
      return owner;
    // A client on an IPv6 socket reaches an IPv4 port with mapped addresses.
    return ownerInFile("/proc/net/tcp6", tableForm(mapped(p.sin_addr), p.sin_port),
                       tableForm(mapped(s.sin_addr), s.sin_port));
  }
  // IPv6 ends, mapped ones included, are looked up only in the IPv6 table.
  if (peer.ss_family == AF_INET6) {
    const sockaddr_in6 &p = v6(peer), &s = v6(self);
    return ownerInFile("/proc/net/tcp6", tableForm(p.sin6_addr, p.sin6_port), tableForm(s.sin6_addr, s.sin6_port));
  }
  return std::nullopt;
}

}  // namespace veltrano
