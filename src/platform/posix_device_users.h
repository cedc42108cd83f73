// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who else has a serial device: the process holding its lock (flock, as
// listed in /proc/locks) and the processes that have it open (their
// descriptors under /proc/PID/fd), so that the program can name them rather
// than say "in use by another program".
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano::posix {

// "process 1234 (minicom)", the name as the process gives it
// (/proc/PID/comm); "process 1234" when it is not known.
std::string processText(pid_t pid);

// Whether a process of that number is running (one of another user's too).
bool processAlive(pid_t pid);

// The process that holds the flock of the device, if the kernel says.
std::optional<pid_t> flockHolder(const std::string& device);

// In the text of /proc/locks, the process holding an FLOCK on the file of
// that device number and inode ("1: FLOCK  ADVISORY  WRITE 8742 00:1e:3 0 EOF"
// is process 8742 on 0x00:0x1e, inode 3).
std::optional<pid_t> flockHolderInTable(std::string_view table, unsigned deviceMajor, unsigned deviceMinor,
                                        unsigned long inode);

// The other processes that have the device open, in order of their number:
// not this one, and not those that hold a pseudo-terminal's other end (the
// simulated radio, a relay), which are the line itself. Only the processes
// this user may look into are seen.
std::vector<pid_t> otherOpeners(const std::string& device);

}  // namespace veltrano::posix
