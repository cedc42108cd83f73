// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file-size limit (as ulimit -f sets it) on this test process for as long
// as the object lives, with SIGXFSZ ignored so that a write past the limit
// fails with EFBIG instead of ending the process. Both are given back when it
// goes, however the test leaves the scope (a failed ASSERT included).
#include <sys/resource.h>

#include <csignal>

namespace veltrano::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = bytes;
    inForce_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    if (inForce_) ::setrlimit(RLIMIT_FSIZE, &old_);
    if (previousHandler_ != SIG_ERR) std::signal(SIGXFSZ, previousHandler_);
  }

  bool inForce() const { return inForce_; }

 private:
  rlimit old_{};
  void (*previousHandler_)(int) = SIG_ERR;
  bool inForce_ = false;
};

}  // namespace veltrano::testing
