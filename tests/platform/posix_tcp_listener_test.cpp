// SPDX-License-Identifier: GPL-3.0-or-later
// The rig server's port on the loopback: who is let in, found the way an
// ident daemon finds a connection's owner, and clients told apart by numbers
// that a new connection never gets again.
#include "platform/posix_tcp_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/posix_peer_owner.h"
#include "support/fake_platform.h"

namespace veltrano {
namespace {

// A client socket connected to the loopback port; -1 if it could not connect.
int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<std::uint16_t>(port));
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A client on 127.0.0.1 whose own end is on `from` (127.0.0.2, say).
int connectFrom(const char* from, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in own{};
  own.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &own.sin_addr);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<std::uint16_t>(port));
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0 ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int portOf(int fd) {
  sockaddr_storage end{};
  socklen_t length = sizeof end;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&end), &length);
  return ntohs(end.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(end).sin6_port
                                         : reinterpret_cast<const sockaddr_in&>(end).sin_port);
}

// The same on the IPv6 loopback, ::1.
int connectTo6(int port) {
  const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in6 where{};
  where.sin6_family = AF_INET6;
  where.sin6_port = htons(static_cast<std::uint16_t>(port));
  where.sin6_addr = in6addr_loopback;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ipv6Loopback() {
  const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in6 where{};
  where.sin6_family = AF_INET6;
  where.sin6_addr = in6addr_loopback;
  const bool there = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
  if (fd >= 0) ::close(fd);
  return there;
}

// Waits on the listener's descriptors as the program does, at most 100 ms,
// marks those found ready, and takes what happened.
std::vector<NetworkEvent> waitAndTake(PosixTcpListener& listener) {
  std::vector<pollfd> fds;
  for (int fd : listener.fds()) fds.push_back({fd, POLLIN, 0});
  ::poll(fds.data(), fds.size(), 100);
  std::vector<int> ready;
  for (const pollfd& p : fds)
    if (p.revents != 0) ready.push_back(p.fd);
  listener.markReady(ready);
  return listener.take();
}

// Takes the listener's events until one of the kind comes, for at most 5 s.
std::vector<NetworkEvent> takeUntil(PosixTcpListener& listener, NetworkEvent::Kind kind) {
  std::vector<NetworkEvent> all;
  for (int i = 0; i < 50; ++i) {
    for (NetworkEvent& e : waitAndTake(listener)) all.push_back(std::move(e));
    for (const NetworkEvent& e : all)
      if (e.kind == kind) return all;
  }
  return all;
}

// What a client reads until the server closes it, for at most 5 s; "open"
// if the server keeps it open.
std::string readUntilClosed(int fd) {
  std::string got;
  for (int i = 0; i < 50; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return got;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got + "open";
}

TEST(SocketTable, TheOwnerIsTheUserOfTheLineWithBothEnds) {
  const std::string table =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
      "   0: 0100007F:11B4 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 41111 1\n"
      "   1: 0100007F:11B4 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1000        0 41112 1\n"
      "   2: 0100007F:D431 0100007F:11B4 01 00000000:00000000 00:00000000 00000000  1001        0 41113 1\n"
      "   3: 0100007F:D432 0100007F:11B4 06 00000000:00000000 03:00000CB6 00000000     0        0 0 3\n";
  struct Row {
    const char* name;
    const char* ownEnd;
    const char* farEnd;
    std::optional<uid_t> owner;
  } rows[] = {
      {"the client's end", "0100007F:D431", "0100007F:11B4", 1001},
      {"the server's end", "0100007F:11B4", "0100007F:D431", 1000},
      {"a socket already closed has no owner", "0100007F:D432", "0100007F:11B4", std::nullopt},
      {"not in the table", "0100007F:D433", "0100007F:11B4", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.owner, ownerInSocketTable(table, row.ownEnd, row.farEnd));
  }
}

TEST(PosixTcpListener, TheUserRunningTheProgramIsLetIn) {
  PosixTcpListener listener("127.0.0.1", 0);
  const int client = connectTo(listener.port());
  ASSERT_GE(client, 0);
  const auto events = takeUntil(listener, NetworkEvent::Kind::connected);
  ASSERT_EQ(1u, events.size());
  listener.send(events[0].client, "ok\n");
  listener.drop(events[0].client);
  EXPECT_EQ("ok\n", readUntilClosed(client));
  EXPECT_EQ(0, listener.refusedCount());
  ::close(client);
}

TEST(PosixTcpListener, WhatIsNotAnAddressIsSaid) {
  for (const char* wrong : {"::1::2", "example.org", "127.0.0.256", ""}) {
    SCOPED_TRACE(wrong);
    EXPECT_THROW(PosixTcpListener(wrong, 0), std::runtime_error);
  }
}

// A client under another user's number, in a child of its own; what it read
// before the server closed it, or "open". Only root can take another number.
std::string anotherUsersClient(PosixTcpListener& listener, std::vector<NetworkEvent>& events,
                               int (*connect)(int) = connectTo) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const int fd = connect(listener.port());
    const std::string got = fd < 0 ? "no connection" : readUntilClosed(fd);
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], got.data(), got.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  // Served until the child has its verdict.
  std::string got;
  for (int i = 0; i < 100; ++i) {
    for (NetworkEvent& e : waitAndTake(listener)) events.push_back(std::move(e));
    for (const NetworkEvent& e : events)
      if (e.kind == NetworkEvent::Kind::connected) listener.drop(e.client);
    pollfd p{pipeFds[0], POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) break;
  }
  char buffer[64];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return got;
}

TEST(PosixTcpListener, AnotherUserIsClosedOutUnlessAnyoneIsLetIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run a client as another user (nobody, 65534)";
  {
    PosixTcpListener listener("127.0.0.1", 0);
    std::vector<NetworkEvent> events;
    EXPECT_EQ("", anotherUsersClient(listener, events));  // closed at once, nothing said
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(1, listener.refusedCount());
  }
  // On ::1 the owner is looked up in the kernel's IPv6 table.
  if (ipv6Loopback()) {
    PosixTcpListener listener("::1", 0);
    std::vector<NetworkEvent> events;
    EXPECT_EQ("", anotherUsersClient(listener, events, connectTo6));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(1, listener.refusedCount());
  }
  {
    PosixTcpListener listener("127.0.0.1", 0, PosixTcpListener::Admit::anyone);
    std::vector<NetworkEvent> events;
    anotherUsersClient(listener, events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(NetworkEvent::Kind::connected, events[0].kind);
    EXPECT_EQ(0, listener.refusedCount());
  }
}

TEST(PosixTcpListener, TheUserIsLetInOnTheIpv6Loopback) {
  std::optional<PosixTcpListener> listener;
  try {
    listener.emplace("::1", 0);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no IPv6 loopback here: " << e.what();
  }
  const int client = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in6 where{};
  where.sin6_family = AF_INET6;
  where.sin6_port = htons(static_cast<std::uint16_t>(listener->port()));
  where.sin6_addr = in6addr_loopback;
  ASSERT_EQ(0, ::connect(client, reinterpret_cast<const sockaddr*>(&where), sizeof where));
  const auto events = takeUntil(*listener, NetworkEvent::Kind::connected);
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(0, listener->refusedCount());
  ::close(client);
}

TEST(PosixTcpListener, ANewClientIsNeverTakenForOneThatLeft) {
  PosixTcpListener listener("127.0.0.1", 0);
  const int first = connectTo(listener.port());
  const ClientId firstId = takeUntil(listener, NetworkEvent::Kind::connected).at(0).client;
  ::close(first);
  takeUntil(listener, NetworkEvent::Kind::closed);
  // The descriptor the first had is free again, and the next client gets it.
  const int second = connectTo(listener.port());
  const auto events = takeUntil(listener, NetworkEvent::Kind::connected);
  ASSERT_EQ(1u, events.size());
  EXPECT_NE(firstId, events[0].client);
  // A late drop of the first leaves the second alone.
  listener.drop(firstId);
  listener.send(events[0].client, "still here\n");
  listener.drop(events[0].client);
  EXPECT_EQ("still here\n", readUntilClosed(second));
  ::close(second);
}

// A connection on the loopback, both ends in this process: the client's
// socket and the one the server accepted.
struct LoopbackPair {
  int client = -1, server = -1;
  sockaddr_storage clientEnd{}, serverEnd{};  // as the client's socket and the server's own socket see themselves
  LoopbackPair(int family, const char* listenOn, const char* connectTo, int clientFamily) {
    const int listener = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_storage where{};
    socklen_t length = family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    where.ss_family = static_cast<sa_family_t>(family);
    ::inet_pton(family, listenOn,
                family == AF_INET6 ? static_cast<void*>(&reinterpret_cast<sockaddr_in6&>(where).sin6_addr)
                                   : static_cast<void*>(&reinterpret_cast<sockaddr_in&>(where).sin_addr));
    if (::bind(listener, reinterpret_cast<sockaddr*>(&where), length) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&where), &length) != 0) {
      ::close(listener);
      return;
    }
    const std::uint16_t port = family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(where).sin6_port
                                                  : reinterpret_cast<sockaddr_in&>(where).sin_port;
    sockaddr_in6 target6{};
    sockaddr_in target4{};
    if (clientFamily == AF_INET6) {
      target6.sin6_family = AF_INET6;
      target6.sin6_port = port;
      ::inet_pton(AF_INET6, connectTo, &target6.sin6_addr);
    } else {
      target4.sin_family = AF_INET;
      target4.sin_port = port;
      ::inet_pton(AF_INET, connectTo, &target4.sin_addr);
    }
    client = ::socket(clientFamily, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = clientFamily == AF_INET6
                               ? ::connect(client, reinterpret_cast<const sockaddr*>(&target6), sizeof target6) == 0
                               : ::connect(client, reinterpret_cast<const sockaddr*>(&target4), sizeof target4) == 0;
    server = connected ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    ::close(listener);
    socklen_t size = sizeof clientEnd;
    ::getsockname(client, reinterpret_cast<sockaddr*>(&clientEnd), &size);
    size = sizeof serverEnd;
    ::getsockname(server, reinterpret_cast<sockaddr*>(&serverEnd), &size);
  }
  ~LoopbackPair() {
    for (int fd : {client, server})
      if (fd >= 0) ::close(fd);
  }
  bool ok() const { return server >= 0; }
  // The server's view of the far end: getpeername on its socket.
  sockaddr_storage serverPeer() const {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    ::getpeername(server, reinterpret_cast<sockaddr*>(&peer), &size);
    return peer;
  }
};

// The kernel's own answer for a real connection: the client's socket by its
// two ends, with our user number and that socket's inode; once the client
// has closed it, nobody owns it.
TEST(SocketDiag, TheKernelNamesTheOwnerOfOneLoopbackSocket) {
  const UniqueFd netlink(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (!netlink.valid()) GTEST_SKIP() << "no sock_diag netlink here";
  struct Row {
    const char* name;
    int family;
    const char* listenOn;
    const char* connectTo;
    int clientFamily;
  } rows[] = {
      {"127.0.0.1", AF_INET, "127.0.0.1", "127.0.0.1", AF_INET},
      {"::1", AF_INET6, "::1", "::1", AF_INET6},
      {"an IPv6 client on an IPv4 port", AF_INET, "127.0.0.1", "::ffff:127.0.0.1", AF_INET6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoopbackPair pair(row.family, row.listenOn, row.connectTo, row.clientFamily);
    if (!pair.ok()) {
      ADD_FAILURE() << "no loopback connection";
      continue;
    }
    struct stat client {};
    ASSERT_EQ(0, ::fstat(pair.client, &client));
    const sockaddr_storage peer = pair.serverPeer();
    const SocketDiagAnswer answer = askSocketDiag(netlink.get(), peer, pair.serverEnd);
    EXPECT_EQ(SocketDiagAnswer::Kind::found, answer.kind);
    EXPECT_EQ(::geteuid(), answer.uid);
    EXPECT_EQ(client.st_ino, answer.inode);
    PosixPeerOwners owners;
    EXPECT_EQ(std::optional<uid_t>(::geteuid()), owners.ownerOf(peer, pair.serverEnd));
    EXPECT_TRUE(owners.asksTheKernel());
    ::close(std::exchange(pair.client, -1));
    EXPECT_EQ(std::nullopt, owners.ownerOf(peer, pair.serverEnd));
    EXPECT_TRUE(owners.asksTheKernel());
  }
}

// The listener takes only what the wait found ready: a connection waiting
// and a client's line stay where they are until then.
TEST(PosixTcpListener, OnlyWhatTheWaitFoundReadyIsTaken) {
  PosixTcpListener listener("127.0.0.1", 0);
  const int client = connectTo(listener.port());
  ASSERT_GE(client, 0);
  EXPECT_TRUE(listener.take().empty());
  const auto connected = takeUntil(listener, NetworkEvent::Kind::connected);
  ASSERT_EQ(1u, connected.size());
  ASSERT_EQ(2, ::send(client, "f\n", 2, 0));
  EXPECT_TRUE(listener.take().empty());
  const auto received = takeUntil(listener, NetworkEvent::Kind::received);
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ("f\n", received[0].bytes);
  ::close(client);
}

// Another user's burst of connections: each wake-up takes a few of them,
// after what the owner's client sent; from an address other than the one
// it reaches, one refused ten times in a second is refused without asking
// who owns it for the rest of that second. None is let in.
TEST(PosixTcpListener, ABurstOfRefusedConnectionsComesAfterTheClientsAndIsSoonNotLookedUp) {
  testing::FakePeerOwners owners;
  testing::FakeClock clock;
  owners.otherwise = ::geteuid() + 1;
  PosixTcpListener listener("127.0.0.1", 0, PosixTcpListener::Admit::owner, &owners, &clock);
  const int owner = connectTo(listener.port());
  ASSERT_GE(owner, 0);
  owners.byPort[portOf(owner)] = ::geteuid();
  ASSERT_EQ(1u, takeUntil(listener, NetworkEvent::Kind::connected).size());
  std::vector<int> burst;
  for (int i = 0; i < 12; ++i) burst.push_back(connectFrom("127.0.0.2", listener.port()));
  ASSERT_EQ(4, ::send(owner, "T 0\n", 4, 0));
  // The owner's line arrives; the wait then finds both ready.
  std::vector<NetworkEvent> events;
  for (int i = 0; i < 50 && events.empty(); ++i) events = waitAndTake(listener);
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(NetworkEvent::Kind::received, events[0].kind);
  EXPECT_EQ(PosixTcpListener::connectionsPerWake, listener.refusedCount());
  for (int i = 0; i < 50 && listener.refusedCount() < 12; ++i) EXPECT_TRUE(waitAndTake(listener).empty());
  EXPECT_EQ(12, listener.refusedCount());
  EXPECT_EQ(1 + RefusalMemory::limit, owners.lookups);
  // From 127.0.0.1 itself, as every client here connects, each is asked about.
  for (int i = 0; i < 3; ++i) burst.push_back(connectTo(listener.port()));
  for (int i = 0; i < 50 && listener.refusedCount() < 15; ++i) EXPECT_TRUE(waitAndTake(listener).empty());
  EXPECT_EQ(4 + RefusalMemory::limit, owners.lookups);
  // A second on, 127.0.0.2 is asked about again.
  clock.ms += 1000;
  burst.push_back(connectFrom("127.0.0.2", listener.port()));
  for (int i = 0; i < 50 && listener.refusedCount() < 16; ++i) EXPECT_TRUE(waitAndTake(listener).empty());
  EXPECT_EQ(5 + RefusalMemory::limit, owners.lookups);
  for (int fd : burst) ::close(fd);
  ::close(owner);
}

}  // namespace
}  // namespace veltrano
