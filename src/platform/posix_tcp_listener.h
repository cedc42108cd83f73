// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "platform/tcp_listener.h"
#include "platform/unique_fd.h"

namespace veltrano {

class PosixTcpListener : public TcpListener {
 public:
  // Who may connect: the user the program runs as (a connection from this
  // computer whose other end that user owns), or anyone who reaches the port.
  enum class Admit { owner, anyone };
  // Listens on address:port (an IPv4 or IPv6 address, or "localhost"; port
  // 0: one the system chooses); throws std::runtime_error when it cannot.
  PosixTcpListener(const std::string& address, int port, Admit admit = Admit::owner);
  ~PosixTcpListener() override;
  PosixTcpListener(const PosixTcpListener&) = delete;
  PosixTcpListener& operator=(const PosixTcpListener&) = delete;

  int port() const;                              // the port listened on
  int refusedCount() const { return refused_; }  // connections closed at once, not the owner's

  std::span<const int> fds() const override { return fds_; }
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
  bool admitted(int fd) const;
  UniqueFd listenFd_;
  Admit admit_;
  int refused_ = 0;
  std::vector<Connection> clients_;
  ClientId nextId_ = 1;
  std::vector<int> fds_;
  std::vector<NetworkEvent> dropped_;  // closed by send, reported by the next take
};

}  // namespace veltrano
