// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The UUCP lock file of a serial device, as minicom, picocom and the other
// terminal programs keep it: LCK..ttyUSB0 in /run/lock (or /var/lock) holds
// the process id of the program that has the port, as ten characters and a
// line end. A lock whose process has gone is stale and taken over.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace veltrano::posix {

// "LCK..ttyUSB0" for the device a path leads to (/dev/ttyUSB0 itself, or a
// link to it such as /dev/serial/by-id/usb-FTDI_...): the name after the
// last "/" of the real device, as the other programs name it.
std::string lockFileName(const std::string& realDevice);

class UucpLock {
 public:
  // Where lock files are looked for, and made in the first of them that
  // takes one.
  explicit UucpLock(std::vector<std::string> directories = {"/run/lock", "/var/lock"});
  UucpLock(const UucpLock&) = delete;
  UucpLock& operator=(const UucpLock&) = delete;
  ~UucpLock() { release(); }

  // Takes the lock of the device (its real path). Gives the process that
  // holds it when that process is alive; nothing when the lock is this
  // object's now, or when no directory takes a lock file (then the port
  // goes on without one, and path() is empty).
  std::optional<pid_t> take(const std::string& realDevice);
  // Removes the lock file this object made; nothing if it made none.
  void release() noexcept;
  const std::string& path() const { return path_; }

 private:
  std::vector<std::string> directories_;
  std::string path_;
};

}  // namespace veltrano::posix
