#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/platform_error.h"

namespace veltrano {

namespace posix {

int fileErrorClass(int e) {
  switch (e) {
    case ENOENT: return errorClass::fileNotFound;
    case EIO: return errorClass::deviceIoError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errorClass::diskFull;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EAGAIN: return errorClass::diskNotReady;
    case EACCES:
    case EPERM:
    case EROFS: return errorClass::permissionDenied;
    default: return errorClass::badFileName;
  }
}

}  // namespace posix

namespace {

[[noreturn]] void fail(const std::string& what) {
  const int e = errno;
  throw PlatformError(posix::fileErrorClass(e), what + ": " + std::strerror(e));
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
  const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// New files get what the user's umask allows a plain file, as any editor would.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileSystem::Handle PosixFileSystem::openForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(path);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    fail(path);
  }
  return fd;
}

FileSystem::Handle PosixFileSystem::openForAppending(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    // A new file's name survives a power cut only once its directory is on disk.
    if (fd >= 0) syncDirectory(directoryOf(path));
  }
  if (fd < 0) fail(path);
  return fd;
}

FileSystem::Handle PosixFileSystem::createBeside(const std::string& beside, std::string& tempPath) {
  std::string pattern = directoryOf(beside) + "/." + baseNameOf(beside) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) fail(beside);
  tempPath = name.data();
  // The saved file keeps the mode of the one it replaces.
  struct stat st {};
  const mode_t mode = ::stat(beside.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
  ::fchmod(fd, mode);
  return fd;
}

std::size_t PosixFileSystem::read(Handle file, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(file, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) fail("read");
  }
}

void PosixFileSystem::write(Handle file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(file, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write");
    }
    if (n == 0) {
      errno = ENOSPC;
      fail("write");
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PosixFileSystem::flushToDisk(Handle file) {
  if (::fsync(file) != 0 && errno != EINVAL && errno != EROFS) fail("fsync");
}

std::uint64_t PosixFileSystem::sizeOf(Handle file) {
  struct stat st {};
  if (::fstat(file, &st) != 0) fail("fstat");
  return static_cast<std::uint64_t>(st.st_size);
}

void PosixFileSystem::truncate(Handle file, std::uint64_t size) {
  while (::ftruncate(file, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) fail("ftruncate");
  }
}

void PosixFileSystem::close(Handle file) {
  if (::close(file) != 0 && errno != EINTR) fail("close");
}

void PosixFileSystem::replace(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) fail(to);
  // The new directory entry survives a power cut only once the directory is on disk.
  syncDirectory(directoryOf(to));
}

void PosixFileSystem::remove(const std::string& path) noexcept { ::unlink(path.c_str()); }

}  // namespace veltrano
