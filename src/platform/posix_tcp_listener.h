// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/peer_owners.h"
#include "platform/tcp_listener.h"
#include "platform/unique_fd.h"

namespace veltrano {

// Addresses from which connections keep being refused. A connection that comes
// from another address than the one it reached (127.0.0.2 to 127.0.0.1, or
// another computer) and whose address had `limit` refusals within a second
// is refused without asking who owns it, until that second is over. A
// connection to the address it comes from (127.0.0.1 to 127.0.0.1, as every
// client on this computer connects) is always looked up: every user of the
// computer shares that address, and the owner's client must not be taken
// for another's.
class RefusalMemory {
 public:
  using Address = std::array<unsigned char, 16>;
  static constexpr int limit = 10;
  static constexpr std::size_t kept = 64;  // addresses remembered at most
  bool refusesAtOnce(const Address& address, std::int64_t nowMs) const;
  void refused(const Address& address, std::int64_t nowMs);

 private:
  struct Entry {
    Address address;
    std::int64_t since;  // the second counted from here
    int refusals;
  };
  std::vector<Entry> entries_;
};

class PosixTcpListener : public TcpListener {
 public:
  // Who may connect: the user the program runs as (a connection from this
  // computer whose other end that user owns), or anyone who reaches the port.
  enum class Admit { owner, anyone };
  // At most this many waiting connections are taken at one wake-up, after
  // what the clients let in have sent: a burst of connections never holds up
  // the keyboard, the radio or the clients. The rest wait in the system's
  // queue, and the next wait tells of them again.
  static constexpr int connectionsPerWake = 8;
  // Listens on address:port (an IPv4 or IPv6 address, or "localhost"; port
  // 0: one the system chooses); throws std::runtime_error when it cannot.
  // Owners of connections are asked of `owners` and the time of `clock`;
  // without them, of the system (the owners only when they count).
  PosixTcpListener(const std::string& address, int port, Admit admit = Admit::owner, PeerOwners* owners = nullptr,
                   Clock* clock = nullptr);
  ~PosixTcpListener() override;
  PosixTcpListener(const PosixTcpListener&) = delete;
  PosixTcpListener& operator=(const PosixTcpListener&) = delete;

  int port() const;                              // the port listened on
  int refusedCount() const { return refused_; }  // connections closed at once, not the owner's

  std::span<const int> fds() const override { return fds_; }
  void markReady(std::span<const int> ready) override;
  std::vector<NetworkEvent> take() override;
  void send(ClientId client, std::string_view text) override;
  void drop(ClientId client) override;

 private:
  struct Connection {
    ClientId id;
    UniqueFd fd;
  };
  void refreshFds();
  Connection* find(ClientId client);
  void acceptWaiting(std::vector<NetworkEvent>& events);
  bool admitted(int fd, const sockaddr_storage& peer);
  UniqueFd listenFd_;
  Admit admit_;
  std::unique_ptr<PeerOwners> systemOwners_;
  std::unique_ptr<Clock> systemClock_;
  PeerOwners* owners_;
  Clock* clock_;
  RefusalMemory refusals_;
  int refused_ = 0;
  std::vector<Connection> clients_;
  ClientId nextId_ = 1;
  std::vector<int> fds_;
  std::vector<int> ready_;             // what the waits found ready since the last take
  std::vector<NetworkEvent> dropped_;  // closed by send, reported by the next take
};

}  // namespace veltrano
