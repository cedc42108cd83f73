// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_port_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <utility>

#include "platform/posix_device_users.h"
#include "platform/unique_fd.h"

namespace veltrano::posix {

namespace {

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The process id a lock file holds: ten characters, blanks first, and a
// line end (older programs wrote the number alone); 0 if it holds none.
pid_t lockHolder(const std::string& path) {
  UniqueFd fd(retryOnEintr([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); }));
  if (!fd.valid()) return 0;
  char text[64];
  const ssize_t n = retryOnEintr([&] { return ::read(fd.get(), text, sizeof text - 1); });
  if (n <= 0) return 0;
  const char* at = text;
  const char* end = text + n;
  while (at < end && (*at == ' ' || *at == '\t')) ++at;
  long pid = 0;
  if (std::from_chars(at, end, pid).ec != std::errc() || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

// Makes the lock file with this process's id; false if one is there already
// or the directory takes none.
bool makeLock(const std::string& path, int& error) {
  UniqueFd fd(
      retryOnEintr([&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644); }));
  if (!fd.valid()) {
    error = errno;
    return false;
  }
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
  if (retryOnEintr([&] { return ::write(fd.get(), text, static_cast<std::size_t>(length)); }) != length) {
    error = errno;
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string lockFileName(const std::string& realDevice) {
  const std::size_t slash = realDevice.rfind('/');
  return "LCK.." + (slash == std::string::npos ? realDevice : realDevice.substr(slash + 1));
}

UucpLock::UucpLock(std::vector<std::string> directories) : directories_(std::move(directories)) {}

std::optional<pid_t> UucpLock::take(const std::string& realDevice) {
  release();
  const std::string name = lockFileName(realDevice);
  // Another program's lock in any of the directories counts; a stale one is
  // removed where it can be.
  for (const std::string& directory : directories_) {
    if (!isDirectory(directory)) continue;
    const std::string path = directory + "/" + name;
    const pid_t holder = lockHolder(path);
    if (holder == 0 && ::access(path.c_str(), F_OK) != 0) continue;
    // Our own id in it is a lock of an earlier process that had that id
    // (this one has released its own above).
    if (holder != ::getpid() && processAlive(holder)) return holder;
    ::unlink(path.c_str());
  }
  for (const std::string& directory : directories_) {
    if (!isDirectory(directory)) continue;
    const std::string path = directory + "/" + name;
    int error = 0;
    if (makeLock(path, error)) {
      path_ = path;
      return std::nullopt;
    }
    // Another program made it meanwhile.
    if (error == EEXIST) {
      if (const pid_t holder = lockHolder(path); processAlive(holder)) return holder;
    }
  }
  return std::nullopt;
}

void UucpLock::release() noexcept {
  if (path_.empty()) return;
  // Only a file that still holds this process's id is ours to remove.
  if (lockHolder(path_) == ::getpid()) ::unlink(path_.c_str());
  path_.clear();
}

}  // namespace veltrano::posix
