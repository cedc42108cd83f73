// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who owns the other end of a TCP connection made from this computer. The
// kernel is asked about that one socket through its sock_diag netlink
// interface (as ss asks it): the client's socket is the one whose own end is
// our peer and whose far end is us, and the answer carries its owner's user
// number and its inode. Where that interface is missing, the kernel's tables
// of every TCP socket, /proc/net/tcp and /proc/net/tcp6, are read instead, as
// an ident daemon reads them: slower, and more so the more sockets the
// computer has.
#include <sys/socket.h>
#include <sys/types.h>

#include <cstdint>
#include <istream>
#include <optional>
#include <string_view>

#include "platform/peer_owners.h"
#include "platform/unique_fd.h"

namespace veltrano {

// The kernel's answer about the TCP socket with the given own and far ends.
struct SocketDiagAnswer {
  enum class Kind {
    found,
    absent,       // no such socket on this computer
    unavailable,  // the kernel did not answer the question
  };
  Kind kind = Kind::unavailable;
  uid_t uid = 0;
  std::uint64_t inode = 0;  // 0: closed, and nobody owns it any more
};

// Asks on a NETLINK_SOCK_DIAG socket; both ends of one family (AF_INET or
// AF_INET6).
SocketDiagAnswer askSocketDiag(int netlinkFd, const sockaddr_storage& ownEnd, const sockaddr_storage& farEnd);

class PosixPeerOwners final : public PeerOwners {
 public:
  PosixPeerOwners();
  std::optional<uid_t> ownerOf(const sockaddr_storage& peer, const sockaddr_storage& self) override;
  // False once the kernel's tables in /proc are read instead.
  bool asksTheKernel() const { return netlink_.valid(); }

 private:
  std::optional<uid_t> fromTables(const sockaddr_storage& peer, const sockaddr_storage& self) const;
  UniqueFd netlink_;
  // The interface answers "no such socket" also where it cannot look at TCP
  // sockets at all; the first look-up asks for our own end too, which is
  // always there, to tell the two apart.
  bool proven_ = false;
};

// In one of those tables, the owner of the socket whose own end and far end
// are as given, in the table's form ("0100007F:1194").
std::optional<uid_t> ownerInSocketTable(std::istream& table, std::string_view ownEnd, std::string_view farEnd);
std::optional<uid_t> ownerInSocketTable(std::string_view table, std::string_view ownEnd, std::string_view farEnd);

}  // namespace veltrano
