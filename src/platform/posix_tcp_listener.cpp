// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_tcp_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/posix_clock.h"
#include "platform/posix_peer_owner.h"
#include "platform/unique_fd.h"

namespace veltrano {

namespace {

// The most taken from one client in one go, so one busy client cannot hold
// up the others or the keyboard.
constexpr std::size_t readChunk = 4096;

std::runtime_error failure(const std::string& what) { return std::runtime_error(what + ": " + std::strerror(errno)); }

// An address in its IPv6 form (IPv4 as ::ffff:a.b.c.d).
RefusalMemory::Address addressOf(const sockaddr_storage& end) {
  RefusalMemory::Address a{};
  if (end.ss_family == AF_INET6) {
    std::memcpy(a.data(), &reinterpret_cast<const sockaddr_in6&>(end).sin6_addr, 16);
  } else if (end.ss_family == AF_INET) {
    a[10] = a[11] = 0xff;
    std::memcpy(a.data() + 12, &reinterpret_cast<const sockaddr_in&>(end).sin_addr, 4);
  }
  return a;
}

constexpr std::int64_t secondMs = 1000;

}  // namespace

// Changes nothing, so refusals made at once do not lengthen the second. With the tenth refusal at
// 400 ms of a second begun at 0, a connection at 999 ms is refused here and one at 1000 ms is
// looked up again.
bool RefusalMemory::refusesAtOnce(const Address& address, std::int64_t nowMs) const {
  for (const Entry& e : entries_)
    if (e.address == address) return e.refusals >= limit && nowMs - e.since < secondMs;
  return false;
}

void RefusalMemory::refused(const Address& address, std::int64_t nowMs) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.address == address; });
  if (it == entries_.end()) {
    if (entries_.size() < kept) {
      it = entries_.insert(entries_.end(), Entry{address, nowMs, 0});
    } else {
      // The one whose second began longest ago makes way.
      it = std::min_element(entries_.begin(), entries_.end(),
                            [](const Entry& a, const Entry& b) { return a.since < b.since; });
      *it = Entry{address, nowMs, 0};
    }
  }
  // A second that is over starts afresh from this refusal, which the next line counts as its
  // first. Entries just made have since equal to nowMs and pass by.
  if (nowMs - it->since >= secondMs) *it = Entry{address, nowMs, 0};
  ++it->refusals;
}

// The system's own helpers are made only where the caller gave none, and the plain pointers then
// serve both cases. With Admit::anyone and no owners given, owners_ stays null.
PosixTcpListener::PosixTcpListener(const std::string& address, int port, Admit admit, PeerOwners* owners, Clock* clock)
    : admit_(admit),
      systemOwners_(owners || admit == Admit::anyone ? nullptr : std::make_unique<PosixPeerOwners>()),
      systemClock_(clock ? nullptr : std::make_unique<PosixClock>()),
      owners_(owners ? owners : systemOwners_.get()),
      clock_(clock ? clock : systemClock_.get()) {
  sockaddr_storage where{};
  socklen_t length = 0;
  // inet_pton reads numeric addresses only, so this one name is translated by hand, and to IPv4
  // alone: "localhost" does not listen on ::1.
  const std::string numeric = address == "localhost" ? "127.0.0.1" : address;
  const auto networkPort = htons(static_cast<std::uint16_t>(port));
  auto& v4 = reinterpret_cast<sockaddr_in&>(where);
  auto& v6 = reinterpret_cast<sockaddr_in6&>(where);
  if (::inet_pton(AF_INET, numeric.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = networkPort;
    length = sizeof v4;
  } else if (::inet_pton(AF_INET6, numeric.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = networkPort;
    length = sizeof v6;
  } else {
    throw std::runtime_error("not an IP address: " + address);
  }
  listenFd_.reset(::socket(where.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!listenFd_.valid()) throw failure("socket");
  const int yes = 1;
  ::setsockopt(listenFd_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // An IPv6 address is that address alone, never the IPv4 ones too.
  if (where.ss_family == AF_INET6) ::setsockopt(listenFd_.get(), IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
  if (::bind(listenFd_.get(), reinterpret_cast<const sockaddr*>(&where), length) != 0 ||
      ::listen(listenFd_.get(), 16) != 0) {
    throw failure("cannot listen on " + address + ":" + std::to_string(port));
  }
  refreshFds();
}

PosixTcpListener::~PosixTcpListener() = default;

// Asked of the socket, since with port 0 the system's choice is known only there; 0 when the
// question fails.
int PosixTcpListener::port() const {
  sockaddr_storage where{};
  socklen_t length = sizeof where;
  if (::getsockname(listenFd_.get(), reinterpret_cast<sockaddr*>(&where), &length) != 0) return 0;
  return ntohs(where.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(where).sin6_port
                                           : reinterpret_cast<const sockaddr_in&>(where).sin_port);
}

bool PosixTcpListener::admitted(int fd, const sockaddr_storage& peer) {
  // Must stay ahead of the lookup below, as owners_ may be null in this mode.
  if (admit_ == Admit::anyone) return true;
  // Anyone else on this computer could retune the radio or key the
  // transmitter; a client whose owner cannot be found is not let in either.
  sockaddr_storage self{};
  socklen_t length = sizeof self;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &length) != 0 || self.ss_family != peer.ss_family)
    return false;
  // The cheapest test first: an address refused again and again just now.
  const RefusalMemory::Address from = addressOf(peer);
  // Only addresses other than the one reached are remembered, so another user's refusals on the
  // shared address cannot shut out the owner's client.
  const bool fromElsewhere = from != addressOf(self);
  const std::int64_t now = clock_->monotonicMs();
  if (fromElsewhere && refusals_.refusesAtOnce(from, now)) return false;
  const std::optional<uid_t> owner = owners_->ownerOf(peer, self);
  if (owner && *owner == ::geteuid()) return true;
  if (fromElsewhere) refusals_.refused(from, now);
  return false;
}

// To be called after every change to clients_. A span handed out by fds() views this vector, so it
// must be fetched again afterwards.
void PosixTcpListener::refreshFds() {
  fds_.assign(1, listenFd_.get());
  for (const Connection& c : clients_) fds_.push_back(c.fd.get());
}

// The pointer holds only until clients_ changes, for an insertion or erasure may move the
// connections.
PosixTcpListener::Connection* PosixTcpListener::find(ClientId client) {
  for (Connection& c : clients_)
    if (c.id == client) return &c;
  return nullptr;
}

// Marks from several waits add up until take() empties them, each descriptor once.
void PosixTcpListener::markReady(std::span<const int> ready) {
  for (int fd : ready)
    if (std::find(ready_.begin(), ready_.end(), fd) == ready_.end()) ready_.push_back(fd);
}

void PosixTcpListener::acceptWaiting(std::vector<NetworkEvent>& events) {
  // Refused connections count towards the limit too, so a burst of them also ends the loop after
  // eight.
  for (int taken = 0; taken < connectionsPerWake; ++taken) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int c = retryOnEintr([&] {
      return ::accept4(listenFd_.get(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    });
    if (c < 0) return;  // EAGAIN: no more waiting; other errors: try at the next wake
    UniqueFd connection(c);
    if (!admitted(c, peer)) {
      ++refused_;
      // Reset rather than closed in turn: nothing of it stays behind here.
      const linger reset{1, 0};
      ::setsockopt(c, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      continue;  // closed here
    }
    const int yes = 1;
    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // Ids count upwards and are not handed out again, unlike descriptor numbers, which the system
    // reuses once closed.
    const ClientId id = nextId_++;
    clients_.push_back({id, std::move(connection)});
    events.push_back({NetworkEvent::Kind::connected, id, {}});
  }
}

// Closings left by send() are reported first, then data, then closings found here, and new
// connections last. A newcomer's data therefore comes in a later take, after its connected event.
// A mark gone stale does no harm: the sockets do not block, and EAGAIN is passed over.
std::vector<NetworkEvent> PosixTcpListener::take() {
  std::vector<NetworkEvent> events = std::move(dropped_);
  dropped_.clear();
  const std::vector<int> ready = std::exchange(ready_, {});
  auto isReady = [&](int fd) { return std::find(ready.begin(), ready.end(), fd) != ready.end(); };
  // What the clients let in have sent comes before anyone new.
  std::vector<ClientId> gone;
  for (const Connection& c : clients_) {
    if (!isReady(c.fd.get())) continue;
    // One read per client and take; the rest stays in the socket, which the next wait finds
    // readable again. 10000 waiting bytes need at least three takes.
    char buffer[readChunk];
    const ssize_t n = retryOnEintr([&] { return ::recv(c.fd.get(), buffer, sizeof buffer, 0); });
    if (n > 0) {
      events.push_back({NetworkEvent::Kind::received, c.id, std::string(buffer, static_cast<std::size_t>(n))});
    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      // Only noted here, because drop() erases from clients_ and would upset the loop running over
      // it.
      gone.push_back(c.id);
    }
  }
  for (ClientId c : gone) {
    drop(c);
    events.push_back({NetworkEvent::Kind::closed, c, {}});
  }
  if (isReady(listenFd_.get())) acceptWaiting(events);
  refreshFds();
  return events;
}

// Never waits for a slow client: when its socket buffer is full, the send fails with EAGAIN and
// the client is dropped, the rest of the text with it.
void PosixTcpListener::send(ClientId client, std::string_view text) {
  const Connection* c = find(client);
  if (!c) return;
  while (!text.empty()) {
    const ssize_t n =
        retryOnEintr([&] { return ::send(c->fd.get(), text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT); });
    if (n <= 0) {
      // This leaves c dangling, so nothing may use it afterwards. The closed event waits in
      // dropped_ for the next take().
      drop(client);
      dropped_.push_back({NetworkEvent::Kind::closed, client, {}});
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Makes no event itself; callers inside the class that need one add it. An unknown id is ignored.
void PosixTcpListener::drop(ClientId client) {
  const auto it = std::find_if(clients_.begin(), clients_.end(), [&](const Connection& c) { return c.id == client; });
  if (it == clients_.end()) return;
  clients_.erase(it);  // closes it
  refreshFds();
}

}  // namespace veltrano
