// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_save.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/context.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace {

// A save's new file beside the old one: closed, and then removed unless the
// save got to its end.
class NewFile {
 public:
  NewFile(FileSystem& files, const std::string& beside) : files_(files), handle_(files.createBeside(beside, path_)) {}
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    handle_.reset();
    if (!kept_) files_.remove(path_);
  }
  const FileSystem::Handle& handle() const { return handle_; }
  const std::string& path() const { return path_; }
  // Closed, and the close reported.
  void close() { files_.close(handle_); }
  void kept() { kept_ = true; }

 private:
  FileSystem& files_;
  std::string path_;  // before the handle: createBeside names it
  FileSystem::Handle handle_;
  bool kept_ = false;
};

// An append in progress: closed on every way out, and unless it got to its
// end the file is first cut back to the size it had. The end is a close that
// went through: a close can report a write that failed (EIO, ENOSPC, EDQUOT
// on some file systems), and then the append has failed as a whole.
class AppendedFile {
 public:
  AppendedFile(FileSystem& files, const std::string& path) : files_(files), handle_(files.openForAppending(path)) {}
  AppendedFile(const AppendedFile&) = delete;
  AppendedFile& operator=(const AppendedFile&) = delete;
  ~AppendedFile() {
    if (!handle_.isOpen() || !measured_) return;
    try {
      files_.truncate(handle_, sizeBefore_);
      files_.flushToDisk(handle_);
    } catch (const PlatformError&) {
    }
  }
  const FileSystem::Handle& handle() const { return handle_; }
  void measure() {
    sizeBefore_ = files_.sizeOf(handle_);
    measured_ = true;
  }
  // The close is made on the file's own handle while a second one stays
  // open, through which a failed close is cut back.
  void closeComplete() {
    FileSystem::Handle own = std::exchange(handle_, files_.duplicate(handle_));
    files_.close(own);
    handle_.reset();  // the first close has reported what there was to report
  }

 private:
  FileSystem& files_;
  FileSystem::Handle handle_;
  std::uint64_t sizeBefore_ = 0;
  bool measured_ = false;
};

}  // namespace

void saveReplacing(FileSystem& files, const std::string& path, const std::vector<std::string>& lines,
                   const std::function<void()>& betweenSteps) {
  auto step = [&] {
    if (betweenSteps) betweenSteps();
  };
  step();
  NewFile file(files, path);
  for (const std::string& line : lines) {
    step();
    files.write(file.handle(), line);
  }
  step();
  files.flushToDisk(file.handle());
  file.close();
  step();
  files.replace(file.path(), path);
  file.kept();
}

void appendFlushed(FileSystem& files, const std::string& path, const std::string& bytes, std::uint64_t cutFromEnd) {
  AppendedFile file(files, path);
  if (cutFromEnd > 0) {
    const std::uint64_t size = files.sizeOf(file.handle());
    files.truncate(file.handle(), size - std::min(size, cutFromEnd));
  }
  file.measure();
  if (!bytes.empty()) files.write(file.handle(), bytes);
  files.flushToDisk(file.handle());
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
