// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/file_system.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace posix {
// What a failed file operation's errno says went wrong.
ErrorKind fileErrorKind(int errnoValue);
}  // namespace posix

// For a save, call createBeside, write, flushToDisk and then replace, passing the tempPath that
// createBeside gave. Flushing first puts the contents on disk before the rename makes them visible
// under the real name.
class PosixFileSystem : public FileSystem {
 public:
  Handle openForReading(const std::string& path) override;
  Handle openForAppending(const std::string& path) override;
  // The temporary file lies in the directory of the resolved target, because replace refuses a
  // source from another directory.
  Handle createBeside(const std::string& beside, std::string& tempPath) override;
  std::size_t read(const Handle& file, char* buffer, std::size_t size) override;
  void write(const Handle& file, std::string_view bytes) override;
  void flushToDisk(const Handle& file) override;
  std::uint64_t sizeOf(const Handle& file) override;
  void truncate(const Handle& file, std::uint64_t size) override;
  Handle duplicate(const Handle& file) override;
  bool tryLock(const Handle& file, std::uint64_t byte) override;
  void unlock(const Handle& file, std::uint64_t byte) override;
  void replace(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) noexcept override;

 protected:
  // Being noexcept, it returns the close error for the caller to handle.
  std::optional<PlatformError> closeFile(int fd) noexcept override;
};

}  // namespace veltrano
