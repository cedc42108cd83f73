// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A listening TCP port and the clients connected to it, seen as numbered
// byte streams. Nothing here waits: the program waits on fds() with
// everything else, says which were ready, then takes what happened.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// A client's number, never given to another client in the same run (a
// descriptor number is reused as soon as it is closed).
using ClientId = std::uint64_t;

struct NetworkEvent {
  enum class Kind { connected, received, closed };
  Kind kind;
  ClientId client;
  std::string bytes;  // what arrived, for received
};

class TcpListener {
 public:
  virtual ~TcpListener() = default;
  // The descriptors to wait on: the listening socket and every client.
  virtual std::span<const int> fds() const = 0;
  // After a wait on them: those of fds() the wait found ready. take() looks
  // at these alone, and never at a client with nothing to read.
  virtual void markReady(std::span<const int> ready) = 0;
  // What the clients marked ready sent and which of them went away, then the
  // new clients, each in order.
  virtual std::vector<NetworkEvent> take() = 0;
  // Sends without waiting; a client that does not take its answers is dropped.
  virtual void send(ClientId client, std::string_view text) = 0;
  virtual void drop(ClientId client) = 0;
};

}  // namespace veltrano
