// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who owns the other end of a TCP connection, when that end is on this
// computer: the rig server lets in only the user running the program.
#include <sys/socket.h>
#include <sys/types.h>

#include <optional>

namespace veltrano {

class PeerOwners {
 public:
  virtual ~PeerOwners() = default;
  // For a connection whose far end is `peer` and whose end here is `self`
  // (as getpeername and getsockname give them, one family): the user whose
  // socket that far end is; nothing when it is not on this computer, is
  // already closed, or the system does not say.
  virtual std::optional<uid_t> ownerOf(const sockaddr_storage& peer, const sockaddr_storage& self) = 0;
};

}  // namespace veltrano
