/*
 * Closes any descriptor already held before taking over the new one.
 */
#include "sim/unique_fd.h"

#include <unistd.h>

namespace veltrano::sim {

void UniqueFd::reset(int fd) noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = fd;
}

}  // namespace veltrano::sim
