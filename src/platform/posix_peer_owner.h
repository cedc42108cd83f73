// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who owns the other end of a TCP connection made from this computer. The
// kernel lists every TCP socket in /proc/net/tcp and /proc/net/tcp6 with its
// two ends, its owner's user number and its inode, as an ident daemon reads
// them: the client's socket is the one whose own end is our peer and whose
// far end is us.
#include <sys/types.h>

#include <optional>
#include <string_view>

namespace veltrano {

// The user who owns the other end of the connected socket; nothing when it
// is not on this computer or the kernel does not say (no /proc, or a socket
// already closed, which has no inode).
std::optional<uid_t> localPeerOwner(int connectedFd);

// In one of those tables, the owner of the socket whose own end and far end
// are as given, in the table's form ("0100007F:1194").
std::optional<uid_t> ownerInSocketTable(std::string_view table, std::string_view ownEnd, std::string_view farEnd);

}  // namespace veltrano
