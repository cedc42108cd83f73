#pragma once
#include <string>
#include <vector>

#include "platform/tcp_listener.h"
#include "platform/unique_fd.h"

namespace veltrano {

class PosixTcpListener : public TcpListener {
 public:
  // Listens on address:port (an IPv4 address, or "localhost"); throws
  // std::runtime_error when it cannot.
  PosixTcpListener(const std::string& address, int port);
  ~PosixTcpListener() override;
  PosixTcpListener(const PosixTcpListener&) = delete;
  PosixTcpListener& operator=(const PosixTcpListener&) = delete;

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
  UniqueFd listenFd_;
  std::vector<Connection> clients_;
  ClientId nextId_ = 1;
  std::vector<int> fds_;
  std::vector<NetworkEvent> dropped_;  // closed by send, reported by the next take
};

}  // namespace veltrano
