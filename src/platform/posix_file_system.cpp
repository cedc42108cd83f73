// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform_error.h"
#include "platform/unique_fd.h"

namespace veltrano {

namespace posix {

ErrorKind fileErrorKind(int e) {
  switch (e) {
    case ENOENT:
      return ErrorKind::fileNotFound;
    case EIO:
      return ErrorKind::ioError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorKind::diskFull;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EAGAIN:
      return ErrorKind::diskNotReady;
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorKind::permissionDenied;
    default:
      return ErrorKind::otherFailure;
  }
}

}  // namespace posix

namespace {

[[noreturn]] void failWith(int e, const std::string& what) {
  throw PlatformError(posix::fileErrorKind(e), what + ": " + std::strerror(e));
}

[[noreturn]] void fail(const std::string& what) { failWith(errno, what); }

// A name the program will not write through (a link it does not follow, a
// device, a file it may not write, an owner it cannot keep): refused before
// anything is written, with the reason.
[[noreturn]] void refuse(const std::string& path, const char* reason) {
  throw PlatformError(ErrorKind::permissionDenied, path + ": " + reason);
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void syncDirectory(const std::string& directory) {
  const UniqueFd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

// New files get what the user's umask allows a plain file, as any editor would.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Where a write to `path` lands. A plain name is written itself. A symbolic
// link is followed only when it is the user's own link to the user's own
// regular file (for root: a link and a file of one owner), so that nobody
// who can put a link into the directory can make the program write into
// another of the user's files; any other link, a dangling one included, is
// refused. Only regular files are written.
struct WriteTarget {
  std::string path;
  bool exists = false;
  struct stat st {};
};

WriteTarget writeTarget(const std::string& path) {
  WriteTarget target{path};
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT) return target;  // a new file
    fail(path);
  }
  target.exists = true;
  target.st = link;
  if (S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr || ::stat(resolved, &target.st) != 0) {
      refuse(path, "a link to nothing");
    }
    const uid_t user = ::geteuid();
    if (!S_ISREG(target.st.st_mode)) refuse(path, "a link to something that is not a plain file");
    if (link.st_uid != target.st.st_uid || (user != 0 && target.st.st_uid != user)) {
      refuse(path, "a link that is not the user's own, or to a file of another user");
    }
    target.path = resolved;
  }
  if (!S_ISREG(target.st.st_mode)) refuse(path, "not a plain file");
  return target;
}

// Temporary files of an earlier save of the same name that never got to its
// rename (the program was killed): mkostemp's six letters and digits after
// ".NAME.", regular files of the user's own.
void removeStaleTemporaries(const std::string& directory, const std::string& base) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  const std::string prefix = "." + base + ".";
  const uid_t user = ::geteuid();
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool letters = true;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
      const char c = name[i];
      letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    }
    struct stat st {};
    if (letters && ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == user) {
      stale.push_back(name);
    }
  }
  for (const std::string& name : stale) ::unlinkat(::dirfd(dir), name.c_str(), 0);
  ::closedir(dir);
}

// Opened without waiting (a FIFO or a device would block the open itself),
// then held to be the regular file that was looked at, and put back to
// blocking reads and writes.
UniqueFd openRegular(const std::string& path, int flags, const struct stat* expected) {
  UniqueFd fd(retryOnEintr([&] { return ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC); }));
  if (!fd.valid()) fail(path);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) fail(path);
  if (!S_ISREG(st.st_mode) || (expected && !sameFile(st, *expected))) {
    refuse(path, "not the plain file it was a moment ago");
  }
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (status >= 0) ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

}  // namespace

FileSystem::Handle PosixFileSystem::openForReading(const std::string& path) {
  // Only a regular file is read: a directory, a FIFO or a device (which could
  // block the open, or never end) is no data file of that name.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) fail(path);
  if (!S_ISREG(st.st_mode)) failWith(ENOENT, path + " (not a plain file)");
  return handleOf(openRegular(path, O_RDONLY, &st).release());
}

FileSystem::Handle PosixFileSystem::openForAppending(const std::string& path) {
  const WriteTarget target = writeTarget(path);
  if (target.exists) return handleOf(openRegular(target.path, O_WRONLY | O_APPEND | O_NOFOLLOW, &target.st).release());
  // O_EXCL: a link put in its place meanwhile is not followed.
  UniqueFd fd(retryOnEintr(
      [&] { return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); }));
  if (!fd.valid()) fail(path);
  // A new file's name survives a power cut only once its directory is on disk.
  syncDirectory(directoryOf(path));
  return handleOf(fd.release());
}

FileSystem::Handle PosixFileSystem::createBeside(const std::string& beside, std::string& tempPath) {
  const WriteTarget target = writeTarget(beside);
  // Where the file itself could not be written, a save may not replace it.
  if (target.exists && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) fail(beside);
  const std::string directory = directoryOf(target.path);
  removeStaleTemporaries(directory, baseNameOf(target.path));
  std::string pattern = directory + "/." + baseNameOf(target.path) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.valid()) fail(beside);
  tempPath = name.data();
  // The saved file keeps the owner, group and mode of the one it replaces; a
  // save that could not keep them is refused rather than hand the file to
  // someone else or lock its owner out.
  if (target.exists) {
    struct stat made {};
    const bool keptOwner =
        ::fstat(fd.get(), &made) == 0 && ((made.st_uid == target.st.st_uid && made.st_gid == target.st.st_gid) ||
                                          ::fchown(fd.get(), target.st.st_uid, target.st.st_gid) == 0);
    if (!keptOwner) {
      ::unlink(tempPath.c_str());
      refuse(beside, "its owner and group cannot be kept");
    }
  }
  ::fchmod(fd.get(), target.exists ? (target.st.st_mode & 07777) : newFileMode());
  return handleOf(fd.release());
}

std::size_t PosixFileSystem::read(const Handle& file, char* buffer, std::size_t size) {
  const ssize_t n = retryOnEintr([&] { return ::read(file.id(), buffer, size); });
  if (n < 0) fail("read");
  return static_cast<std::size_t>(n);
}

void PosixFileSystem::write(const Handle& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = retryOnEintr([&] { return ::write(file.id(), bytes.data(), bytes.size()); });
    if (n < 0) fail("write");
    if (n == 0) failWith(ENOSPC, "write");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PosixFileSystem::flushToDisk(const Handle& file) {
  if (::fsync(file.id()) != 0 && errno != EINVAL && errno != EROFS) fail("fsync");
}

std::uint64_t PosixFileSystem::sizeOf(const Handle& file) {
  struct stat st {};
  if (::fstat(file.id(), &st) != 0) fail("fstat");
  return static_cast<std::uint64_t>(st.st_size);
}

void PosixFileSystem::truncate(const Handle& file, std::uint64_t size) {
  if (retryOnEintr([&] { return ::ftruncate(file.id(), static_cast<off_t>(size)); }) != 0) fail("ftruncate");
}

FileSystem::Handle PosixFileSystem::duplicate(const Handle& file) {
  const int fd = ::fcntl(file.id(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) fail("dup");
  return handleOf(fd);
}

std::optional<PlatformError> PosixFileSystem::closeFile(int fd) noexcept {
  const int e = UniqueFd(fd).closeReporting();
  if (e == 0) return std::nullopt;
  return PlatformError(posix::fileErrorKind(e), std::string("close: ") + std::strerror(e));
}

namespace {

// An open-file-description lock: it belongs to the handle, not the process,
// so two handles in one process exclude each other too, and it goes when
// the handle is closed or the process ends.
int lockOneByte(int fd, short type, std::uint64_t byte) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(byte);
  lock.l_len = 1;
  return retryOnEintr([&] { return ::fcntl(fd, F_OFD_SETLK, &lock); });
}

}  // namespace

bool PosixFileSystem::tryLock(const Handle& file, std::uint64_t byte) {
  if (lockOneByte(file.id(), F_WRLCK, byte) == 0) return true;
  if (errno == EAGAIN || errno == EACCES) return false;
  fail("lock");
}

void PosixFileSystem::unlock(const Handle& file, std::uint64_t byte) {
  if (lockOneByte(file.id(), F_UNLCK, byte) != 0) fail("unlock");
}

void PosixFileSystem::replace(const std::string& from, const std::string& to) {
  // Onto the file the save was made for: a followed link stays a link.
  const WriteTarget target = writeTarget(to);
  if (directoryOf(target.path) != directoryOf(from)) refuse(to, "the link was changed during the save");
  if (::rename(from.c_str(), target.path.c_str()) != 0) fail(to);
  // The new directory entry survives a power cut only once the directory is on disk.
  syncDirectory(directoryOf(target.path));
}

void PosixFileSystem::remove(const std::string& path) noexcept { ::unlink(path.c_str()); }

}  // namespace veltrano
