// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/device_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace veltrano::sim {

// Creates a symbolic link and removes it again, with path_ recording ownership: while it is not
// empty, this object has a link to remove. A move empties the source's path, so only the new
// holder removes the link.
DeviceLink::DeviceLink(const std::string& target, std::string linkPath) : path_(std::move(linkPath)) {
  struct stat existing {};
  // lstat examines the link itself, so a dangling one is replaced too.
  if (::lstat(path_.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
    ::unlink(path_.c_str());
  }
  if (::symlink(target.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    path_.clear();
    throw std::system_error(error, std::generic_category(), "symlink");
  }
}

DeviceLink::~DeviceLink() { remove(); }

DeviceLink::DeviceLink(DeviceLink&& other) noexcept : path_(std::exchange(other.path_, {})) {}

DeviceLink& DeviceLink::operator=(DeviceLink&& other) noexcept {
  if (this != &other) {
    // The link held so far must go before its path is overwritten, or it would stay behind.
    remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

void DeviceLink::remove() noexcept {
  if (!path_.empty()) {
    ::unlink(path_.c_str());
    path_.clear();
  }
}

}  // namespace veltrano::sim
