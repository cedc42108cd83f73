// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_trace_file.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/unique_fd.h"

namespace veltrano {

namespace {

// Appends each record, stamped with the wall-clock time, to a file opened once, and stops for good
// at the first write that fails. A write that takes only part of the line is carried on from where
// it ended. A failure closes the descriptor and leaves its reason in failure_, and later records
// then return at once.
std::int64_t wallClockMs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

// Non-blocking, so that a trace on a pipe nobody reads fails instead of
// holding up the radio link.
PosixTraceFile::PosixTraceFile(const std::string& path) : path_(path) {
  fd_.reset(retryOnEintr(
      [&] { return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644); }));
  if (!fd_.valid()) throw std::runtime_error("cannot open the trace " + path + ": " + std::strerror(errno));
}

PosixTraceFile::~PosixTraceFile() = default;

void PosixTraceFile::record(TraceMark mark, std::string_view text) {
  if (!fd_.valid()) return;
  const std::string line = traceLine(wallClockMs(), mark, text);
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = retryOnEintr([&] { return ::write(fd_.get(), rest.data(), rest.size()); });
    if (n > 0) {
      rest.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    // A write that returns 0 sets no errno, hence EIO. The message comes before the reset, since
    // closing may change errno.
    failure_ = "the trace " + path_ + " stopped: " + std::strerror(n < 0 ? errno : EIO);
    fd_.reset();
    return;
  }
}

}  // namespace veltrano
