// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Descriptors owned by one object and closed on every way out, and system
// calls taken up again when a signal cut them short. Header-only: the
// simulated radio uses them too and links nothing of the program.
#include <unistd.h>

#include <cerrno>

namespace veltrano {

// Owns one open file descriptor and closes it.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes what it held (a close is never repeated: on Linux the descriptor
  // is gone even when close() reports EINTR) and takes `fd`.
  void reset(int fd = -1) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now and tells how it went: 0, or the errno of a failed close
  // (a delayed write error on some file systems). EINTR counts as closed.
  int closeReporting() noexcept {
    if (fd_ < 0) return 0;
    const int result = ::close(release());
    return result == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

// Runs a system call until a signal no longer cuts it short; its own result
// (with errno set as the call left it).
template <class Call>
auto retryOnEintr(Call&& call) {
  for (;;) {
    auto result = call();
    if (!(result < 0 && errno == EINTR)) return result;
  }
}

}  // namespace veltrano
