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

#include "platform/unique_fd.h"

namespace veltrano {

namespace {

// The most taken from one client in one go, so one busy client cannot hold
// up the others or the keyboard.
constexpr std::size_t readChunk = 4096;

std::runtime_error failure(const std::string& what) { return std::runtime_error(what + ": " + std::strerror(errno)); }

}  // namespace

PosixTcpListener::PosixTcpListener(const std::string& address, int port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<std::uint16_t>(port));
  const std::string numeric = address == "localhost" ? "127.0.0.1" : address;
  if (::inet_pton(AF_INET, numeric.c_str(), &where.sin_addr) != 1)
    throw std::runtime_error("not an IPv4 address: " + address);
  listenFd_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!listenFd_.valid()) throw failure("socket");
  const int yes = 1;
  ::setsockopt(listenFd_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(listenFd_.get(), reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
      ::listen(listenFd_.get(), 16) != 0) {
    throw failure("cannot listen on " + address + ":" + std::to_string(port));
  }
  refreshFds();
}

PosixTcpListener::~PosixTcpListener() = default;

void PosixTcpListener::refreshFds() {
  fds_.assign(1, listenFd_.get());
  for (const UniqueFd& c : clients_) fds_.push_back(c.get());
}

std::vector<UniqueFd>::iterator PosixTcpListener::findClient(int client) {
  return std::find_if(clients_.begin(), clients_.end(), [&](const UniqueFd& c) { return c.get() == client; });
}

std::vector<NetworkEvent> PosixTcpListener::take() {
  std::vector<NetworkEvent> events = std::move(dropped_);
  dropped_.clear();
  for (;;) {
    const int c =
        retryOnEintr([&] { return ::accept4(listenFd_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); });
    if (c < 0) break;  // EAGAIN: no more waiting; other errors: try at the next wake
    const int yes = 1;
    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    clients_.emplace_back(c);
    events.push_back({NetworkEvent::Kind::connected, c, {}});
  }
  std::vector<int> gone;
  for (const UniqueFd& client : clients_) {
    const int c = client.get();
    char buffer[readChunk];
    const ssize_t n = retryOnEintr([&] { return ::recv(c, buffer, sizeof buffer, 0); });
    if (n > 0) {
      events.push_back({NetworkEvent::Kind::received, c, std::string(buffer, static_cast<std::size_t>(n))});
    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      gone.push_back(c);
    }
  }
  for (int c : gone) {
    drop(c);
    events.push_back({NetworkEvent::Kind::closed, c, {}});
  }
  refreshFds();
  return events;
}

void PosixTcpListener::send(int client, std::string_view text) {
  if (findClient(client) == clients_.end()) return;
  while (!text.empty()) {
    const ssize_t n =
        retryOnEintr([&] { return ::send(client, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT); });
    if (n <= 0) {
      drop(client);
      dropped_.push_back({NetworkEvent::Kind::closed, client, {}});
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PosixTcpListener::drop(int client) {
  const auto it = findClient(client);
  if (it == clients_.end()) return;
  clients_.erase(it);  // closes it
  refreshFds();
}

}  // namespace veltrano
