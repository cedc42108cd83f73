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
  void send(int client, std::string_view text) override;
  void drop(int client) override;

 private:
  void refreshFds();
  std::vector<UniqueFd>::iterator findClient(int client);
  UniqueFd listenFd_;
  std::vector<UniqueFd> clients_;  // a client's number is its descriptor
  std::vector<int> fds_;
  std::vector<NetworkEvent> dropped_;  // closed by send, reported by the next take
};

}  // namespace veltrano
