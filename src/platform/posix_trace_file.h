// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CAT trace in a file: each line is appended with one write, stamped with
// the wall clock. The first failing write ends the trace and is kept, to be
// reported once the program has given the terminal back.
#include <string>

#include "platform/cat_trace.h"
#include "platform/unique_fd.h"

namespace veltrano {

class PosixTraceFile : public CatTrace {
 public:
  // Opens (creating it with mode 0644, less the umask) the file for
  // appending; throws std::runtime_error naming the file if it cannot.
  explicit PosixTraceFile(const std::string& path);
  PosixTraceFile(const PosixTraceFile&) = delete;
  PosixTraceFile& operator=(const PosixTraceFile&) = delete;
  ~PosixTraceFile() override;

  void record(TraceMark mark, std::string_view text) override;
  // Empty while every line has been written; else why the trace stopped.
  const std::string& failure() const { return failure_; }

 private:
  std::string path_;
  UniqueFd fd_;
  std::string failure_;
};

}  // namespace veltrano
