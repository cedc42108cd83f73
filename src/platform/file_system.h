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
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform_error.h"

namespace veltrano {

class FileSystem {
 public:
  // An open file, closed on every way out: when the handle goes, or when
  // another is moved into it. Movable, not copyable; the close it makes by
  // itself never throws and reports nothing (where a failing close matters,
  // the end of an append, close() reports it). The file system outlives the
  // handles it gives.
  class Handle {
   public:
    Handle() = default;
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : files_(std::exchange(other.files_, nullptr)), id_(std::exchange(other.id_, -1)) {}
    Handle& operator=(Handle&& other) noexcept {
      if (this != &other) {
        reset();
        files_ = std::exchange(other.files_, nullptr);
        id_ = std::exchange(other.id_, -1);
      }
      return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool isOpen() const { return files_ != nullptr; }
    // The file system's own number for the file (a descriptor, on POSIX).
    int id() const { return id_; }
    // Closes the file now, quietly; the handle is empty after.
    void reset() noexcept {
      if (FileSystem* files = std::exchange(files_, nullptr)) files->closeFile(std::exchange(id_, -1));
    }

   private:
    friend class FileSystem;
    Handle(FileSystem& files, int id) : files_(&files), id_(id) {}
    FileSystem* files_ = nullptr;
    int id_ = -1;
  };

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
  virtual std::size_t read(const Handle& file, char* buffer, std::size_t size) = 0;
  virtual void write(const Handle& file, std::string_view bytes) = 0;  // all of them, or a failure
  virtual void flushToDisk(const Handle& file) = 0;
  virtual std::uint64_t sizeOf(const Handle& file) = 0;
  // Cuts an open file back to `size` bytes: an append that failed part way
  // takes back what it wrote.
  virtual void truncate(const Handle& file, std::uint64_t size) = 0;
  // A second handle on the same open file, closed on its own: it outlives a
  // close that fails, so what was written can still be taken back.
  virtual Handle duplicate(const Handle& file) = 0;
  // Closes the file now and throws when the close fails (a write the disk
  // refused late, on some file systems); the handle is empty after, even
  // then.
  void close(Handle& file) {
    if (!file.isOpen()) return;
    file.files_ = nullptr;
    if (std::optional<PlatformError> failure = closeFile(std::exchange(file.id_, -1))) throw *failure;
  }
  // A lock on one byte of an open file (its contents untouched), held until
  // it is unlocked, the handle is closed or the process ends however it
  // ends: so a lock says its holder is alive. The same byte locked through
  // another handle (another process, or the same one) refuses it: false.
  // The file must be open for writing.
  virtual bool tryLock(const Handle& file, std::uint64_t byte) = 0;
  virtual void unlock(const Handle& file, std::uint64_t byte) = 0;
  // Puts `from` in place of `to` in one step, and makes the change durable.
  virtual void replace(const std::string& from, const std::string& to) = 0;
  virtual void remove(const std::string& path) noexcept = 0;  // a cleanup: never fails

 protected:
  // The handle of a file this file system has just opened, by its number.
  Handle handleOf(int id) { return Handle(*this, id); }
  // Closes the file of that number, which is gone even when the close fails;
  // what went wrong, if anything.
  virtual std::optional<PlatformError> closeFile(int id) noexcept = 0;
};

}  // namespace veltrano
