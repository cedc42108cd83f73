// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files in the current directory (or where a typed path points): plain byte
// files read in chunks, written, made durable and renamed. Only regular files
// are read or written, and a write follows a symbolic link only when it is
// the user's own link to the user's own file. Every failure throws
// PlatformError saying what went wrong: a missing file (fileNotFound), a
// device error (ioError), a full disk or a file-size limit (diskFull), a
// device that is not ready (diskNotReady), or another kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrano {

class FileSystem {
 public:
  using Handle = int;

  virtual ~FileSystem() = default;
  // Never waits: what is not a regular file is not found (fileNotFound).
  virtual Handle openForReading(const std::string& path) = 0;
  // Created when missing (and then made durable in its directory); every
  // write lands at the end.
  virtual Handle openForAppending(const std::string& path) = 0;
  // A new, empty file in the directory of `beside`, for a save that replaces
  // `beside` by a rename once it is complete; its name is returned in tempPath.
  // It has the owner, group and mode of the file it will replace; a file the
  // user could not write is refused. Temporary files left by a save of the
  // same name that never finished are removed first.
  virtual Handle createBeside(const std::string& beside, std::string& tempPath) = 0;
  // Up to `size` bytes; 0 at the end of the file.
  virtual std::size_t read(Handle file, char* buffer, std::size_t size) = 0;
  virtual void write(Handle file, std::string_view bytes) = 0;  // all of them, or a failure
  virtual void flushToDisk(Handle file) = 0;
  virtual std::uint64_t sizeOf(Handle file) = 0;
  // Cuts an open file back to `size` bytes: an append that failed part way
  // takes back what it wrote.
  virtual void truncate(Handle file, std::uint64_t size) = 0;
  // A second handle on the same open file, closed on its own: it outlives a
  // close that fails, so what was written can still be taken back.
  virtual Handle duplicate(Handle file) = 0;
  virtual void close(Handle file) = 0;  // the handle is gone even when it fails
  // A lock on one byte of an open file (its contents untouched), held until
  // it is unlocked, the handle is closed or the process ends however it
  // ends: so a lock says its holder is alive. The same byte locked through
  // another handle (another process, or the same one) refuses it: false.
  // The file must be open for writing.
  virtual bool tryLock(Handle file, std::uint64_t byte) = 0;
  virtual void unlock(Handle file, std::uint64_t byte) = 0;
  // Puts `from` in place of `to` in one step, and makes the change durable.
  virtual void replace(const std::string& from, const std::string& to) = 0;
  virtual void remove(const std::string& path) noexcept = 0;  // a cleanup: never fails
};

}  // namespace veltrano
