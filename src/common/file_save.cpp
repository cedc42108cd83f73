// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_save.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/context.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace {

// The new file is closed and removed unless the save got to its end.
class NewFile {
 public:
  NewFile(FileSystem& files, FileSystem::Handle handle, std::string path)
      : files_(files), handle_(handle), path_(std::move(path)) {}
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (handle_ >= 0) {
      try {
        files_.close(handle_);
      } catch (const PlatformError&) {
      }
    }
    if (!kept_) files_.remove(path_);
  }
  void closed() { handle_ = -1; }
  void kept() { kept_ = true; }

 private:
  FileSystem& files_;
  FileSystem::Handle handle_;
  std::string path_;
  bool kept_ = false;
};

// An append in progress: closed on every way out, and unless it got to its
// end the file is first cut back to the size it had. The end is a close that
// went through: a close can report a write that failed (EIO, ENOSPC, EDQUOT
// on some file systems), and then the append has failed as a whole.
class AppendedFile {
 public:
  AppendedFile(FileSystem& files, FileSystem::Handle handle) : files_(files), handle_(handle) {}
  AppendedFile(const AppendedFile&) = delete;
  AppendedFile& operator=(const AppendedFile&) = delete;
  ~AppendedFile() {
    if (!open_) return;
    try {
      if (measured_) {
        files_.truncate(handle_, sizeBefore_);
        files_.flushToDisk(handle_);
      }
    } catch (const PlatformError&) {
    }
    try {
      files_.close(handle_);
    } catch (const PlatformError&) {
    }
  }
  void measure() {
    sizeBefore_ = files_.sizeOf(handle_);
    measured_ = true;
  }
  // The close is made on the file's own handle while a second one stays
  // open, through which a failed close is cut back.
  void closeComplete() {
    const FileSystem::Handle spare = files_.duplicate(handle_);
    const FileSystem::Handle own = std::exchange(handle_, spare);
    files_.close(own);
    open_ = false;
    try {
      files_.close(spare);  // the first close has reported what there was to report
    } catch (const PlatformError&) {
    }
  }

 private:
  FileSystem& files_;
  FileSystem::Handle handle_;
  std::uint64_t sizeBefore_ = 0;
  bool measured_ = false;
  bool open_ = true;
};

}  // namespace

void saveReplacing(FileSystem& files, const std::string& path, const std::vector<std::string>& lines,
                   const std::function<void()>& betweenSteps) {
  auto step = [&] {
    if (betweenSteps) betweenSteps();
  };
  step();
  std::string tempPath;
  const FileSystem::Handle handle = files.createBeside(path, tempPath);
  NewFile file(files, handle, tempPath);
  for (const std::string& line : lines) {
    step();
    files.write(handle, line);
  }
  step();
  files.flushToDisk(handle);
  file.closed();
  files.close(handle);
  step();
  files.replace(tempPath, path);
  file.kept();
}

void appendFlushed(FileSystem& files, const std::string& path, const std::string& bytes, std::uint64_t cutFromEnd) {
  const FileSystem::Handle handle = files.openForAppending(path);
  AppendedFile file(files, handle);
  if (cutFromEnd > 0) {
    const std::uint64_t size = files.sizeOf(handle);
    files.truncate(handle, size - std::min(size, cutFromEnd));
  }
  file.measure();
  if (!bytes.empty()) files.write(handle, bytes);
  files.flushToDisk(handle);
  file.closeComplete();
}

bool appendToFile(Context& cx, const std::string& path, const std::string& bytes, std::uint64_t cutFromEnd) {
  // Replies are handled before the append, not in the middle of it: a
  // recovery that cut it short would leave the operator untold.
  return cx.guardedWrite([&] { appendFlushed(cx.io.files, path, bytes, cutFromEnd); });
}

bool saveFileReplacing(Context& cx, const std::string& path, const std::vector<std::string>& lines) {
  return cx.guardedWrite([&] { saveReplacing(cx.io.files, path, lines, [&] { cx.betweenSteps(); }); });
}

}  // namespace veltrano
