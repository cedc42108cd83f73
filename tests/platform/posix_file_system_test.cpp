// SPDX-License-Identifier: GPL-3.0-or-later
// The file adapter on real files in a directory of the test's own.
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/platform_error.h"
#include "support/file_size_limit.h"
#include "support/temp_directory.h"

namespace veltrano {
namespace {

namespace fs = std::filesystem;

using TempDir = testing::TempDirectory;
using testing::FileSizeLimit;

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::optional<ErrorKind> kindOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const PlatformError& e) {
    return e.kind();
  }
  return std::nullopt;
}

// The same as a number that can be a child process's exit status: 0 when
// the step went through.
int numberOf(const std::function<void()>& step) {
  const std::optional<ErrorKind> kind = kindOf(step);
  return kind ? errorNumber(*kind) : 0;
}

TEST(PosixFileSystem, ErrnoValuesMapToTheErrorKinds) {
  const struct {
    int errnoValue;
    ErrorKind kind;
  } cases[] = {{ENOENT, ErrorKind::fileNotFound},   {EIO, ErrorKind::ioError},    {ENOSPC, ErrorKind::diskFull},
               {EDQUOT, ErrorKind::diskFull},       {EFBIG, ErrorKind::diskFull}, {ENXIO, ErrorKind::diskNotReady},
               {ENOMEDIUM, ErrorKind::diskNotReady}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errnoValue);
    EXPECT_EQ(posix::fileErrorKind(c.errnoValue), c.kind);
  }
  EXPECT_NE(posix::fileErrorKind(ENAMETOOLONG), ErrorKind::fileNotFound);
}

TEST(PosixFileSystem, AMissingFileIsNotFound) {
  TempDir dir;
  PosixFileSystem files;
  EXPECT_EQ(kindOf([&] { files.openForReading(dir / "absent.str"); }), ErrorKind::fileNotFound);
}

TEST(PosixFileSystem, ASaveBesideReplacesTheOldFileWithItsMode) {
  TempDir dir;
  const std::string target = dir / "contest.str";
  { std::ofstream(target) << "old"; }
  ::chmod(target.c_str(), 0640);
  PosixFileSystem files;
  std::string temp;
  FileSystem::Handle fd = files.createBeside(target, temp);
  EXPECT_EQ(fs::path(temp).parent_path(), dir.path());
  files.write(fd, "new\r\n");
  files.flushToDisk(fd);
  files.close(fd);
  EXPECT_EQ(contentOf(target), "old");
  files.replace(temp, target);
  EXPECT_EQ(contentOf(target), "new\r\n");
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(PosixFileSystem, AppendingKeepsWhatIsThereAndReadingComesInChunks) {
  TempDir dir;
  const std::string log = dir / "logbook.lgb";
  PosixFileSystem files;
  for (const char* line : {"a\r\n", "b\r\n"}) {
    FileSystem::Handle fd = files.openForAppending(log);
    files.write(fd, line);
    files.close(fd);
  }
  FileSystem::Handle fd = files.openForReading(log);
  char buffer[4];
  EXPECT_EQ(files.read(fd, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "a\r\nb");
  EXPECT_EQ(files.read(fd, buffer, 4), 2u);
  EXPECT_EQ(files.read(fd, buffer, 4), 0u);
  files.close(fd);
}

// A handle closes its file once, by whichever handle holds it when it goes;
// a close asked for leaves it empty.
TEST(PosixFileSystem, AHandleClosesItsFileWhenItGoes) {
  TempDir dir;
  PosixFileSystem files;
  const auto isOpen = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };
  int fd = -1;
  {
    FileSystem::Handle first = files.openForAppending(dir / "logbook.lck");
    fd = first.id();
    FileSystem::Handle held = std::move(first);
    EXPECT_FALSE(first.isOpen());
    first = FileSystem::Handle();  // an empty handle going closes nothing
    EXPECT_TRUE(isOpen(fd));
    EXPECT_EQ(held.id(), fd);
  }
  EXPECT_FALSE(isOpen(fd));

  FileSystem::Handle reader = files.openForReading(dir / "logbook.lck");
  fd = reader.id();
  reader = files.openForReading(dir / "logbook.lck");  // the first is closed as the second takes its place
  EXPECT_NE(reader.id(), fd);
  EXPECT_FALSE(isOpen(fd));
  files.close(reader);
  EXPECT_FALSE(reader.isOpen());
  files.close(reader);  // nothing left to close
}

TEST(PosixFileSystem, AnAppendedFileKnowsItsSizeAndIsCutBackToIt) {
  TempDir dir;
  const std::string log = dir / "logbook.lgb";
  PosixFileSystem files;
  FileSystem::Handle fd = files.openForAppending(log);  // created
  EXPECT_EQ(files.sizeOf(fd), 0u);
  files.write(fd, "a\r\n");
  EXPECT_EQ(files.sizeOf(fd), 3u);
  files.write(fd, "half a rec");
  files.truncate(fd, 3);
  files.write(fd, "b\r\n");  // still at the end
  files.close(fd);
  EXPECT_EQ(contentOf(log), "a\r\nb\r\n");
  EXPECT_EQ(kindOf([&] { files.openForAppending(dir / "no-such-dir/logbook.lgb"); }), ErrorKind::fileNotFound);
}

// A file-size limit (ulimit -f) is a full disk to the program, not its end.
TEST(PosixFileSystem, AFileSizeLimitIsAWriteErrorNotTheEndOfTheProgram) {
  TempDir dir;
  PosixFileSystem files;
  FileSystem::Handle fd;
  std::optional<ErrorKind> failure;
  {
    const FileSizeLimit limit(100);
    ASSERT_TRUE(limit.inForce());
    fd = files.openForAppending(dir / "big");
    failure = kindOf([&] { files.write(fd, std::string(1000, 'x')); });
  }
  files.close(fd);
  EXPECT_EQ(failure, ErrorKind::diskFull);
}

// An append and a save as the program makes them; the failure's number, 0
// when they went through.
int appendThrough(PosixFileSystem& files, const std::string& path, const std::string& bytes) {
  return numberOf([&] {
    FileSystem::Handle fd = files.openForAppending(path);
    files.write(fd, bytes);
    files.close(fd);
  });
}

int saveThrough(PosixFileSystem& files, const std::string& path, const std::string& bytes) {
  std::string temp;
  return numberOf([&] {
    FileSystem::Handle fd = files.createBeside(path, temp);
    files.write(fd, bytes);
    files.flushToDisk(fd);
    files.close(fd);
    files.replace(temp, path);
  });
}

std::vector<std::string> namesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

constexpr uid_t nobody = 65534;

// Runs `step` in a child process under the uid and gid of nobody (the test
// runs as root); the child's exit code.
int asNobody(const std::function<int()>& step) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(99);
    ::_exit(step());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// The link rule, for the logbook's append and a memory file's save alike: a
// link is written through only when it is the user's own link to the user's
// own regular file; every other link is refused and nothing is written.
TEST(PosixFileSystem, AWriteFollowsOnlyTheUsersOwnLinkToTheUsersOwnFile) {
  const bool root = ::geteuid() == 0;
  const struct Case {
    const char* name;
    std::function<void(const TempDir&)> setUp;  // makes "name" in the directory
    bool followed;
    bool needsRoot;
  } cases[] = {
      {"the user's link to the user's file", [](const TempDir& d) { fs::create_symlink("target", d / "name"); }, true,
       false},
      {"a dangling link",
       [](const TempDir& d) {
         fs::remove(d / "target");
         fs::create_symlink("target", d / "name");
       },
       false, false},
      {"a link to a directory",
       [](const TempDir& d) {
         fs::remove(d / "target");
         fs::create_directory(d / "target");
         fs::create_symlink("target", d / "name");
       },
       false, false},
      {"a link to a FIFO",
       [](const TempDir& d) {
         fs::remove(d / "target");
         ::mkfifo((d / "target").c_str(), 0600);
         fs::create_symlink("target", d / "name");
       },
       false, false},
      {"a link that another user made",
       [](const TempDir& d) {
         fs::create_symlink("target", d / "name");
         ::lchown((d / "name").c_str(), nobody, nobody);
       },
       false, true},
      {"the user's link to another user's file",
       [](const TempDir& d) {
         ::chown((d / "target").c_str(), nobody, nobody);
         fs::create_symlink("target", d / "name");
       },
       false, true},
  };
  for (const Case& c : cases) {
    for (const bool save : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (save ? ", saved" : ", appended"));
      if (c.needsRoot && !root) {
        std::printf("skipped: '%s' needs root to make another user's file\n", c.name);
        continue;
      }
      TempDir dir;
      dir.write("target", "a\r\n");
      c.setUp(dir);
      const std::vector<std::string> before = namesIn(dir);
      PosixFileSystem files;
      const int failure =
          save ? saveThrough(files, dir / "name", "b\r\n") : appendThrough(files, dir / "name", "b\r\n");
      EXPECT_TRUE(fs::is_symlink(dir / "name"));  // the link itself is never replaced
      EXPECT_EQ(namesIn(dir), before);            // nothing created, nothing left beside
      if (c.followed) {
        EXPECT_EQ(failure, 0);
        EXPECT_EQ(dir.read("target"), save ? "b\r\n" : "a\r\nb\r\n");
      } else {
        EXPECT_EQ(failure, errorNumber(ErrorKind::permissionDenied));
        if (fs::is_regular_file(dir / "target")) {
          EXPECT_EQ(dir.read("target"), "a\r\n");
        }
      }
    }
  }
}

// Where the user could not write into the file (mode 0444), a save does not
// replace it either.
TEST(PosixFileSystem, ASaveIsRefusedWhereWritingIntoTheFileWouldBe) {
  TempDir dir;
  dir.write("locked.str", "old\r\n");
  ::chmod((dir / "locked.str").c_str(), 0444);
  auto attempt = [&] {
    PosixFileSystem files;
    return saveThrough(files, dir / "locked.str", "new\r\n");
  };
  int failure = 0;
  if (::geteuid() == 0) {  // root may write anything: try it as another user
    ::chown(dir.path().c_str(), nobody, nobody);
    ::chown((dir / "locked.str").c_str(), nobody, nobody);
    failure = asNobody(attempt);
  } else {
    failure = attempt();
  }
  EXPECT_EQ(failure, errorNumber(ErrorKind::permissionDenied));
  EXPECT_EQ(dir.read("locked.str"), "old\r\n");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"locked.str"});
}

// Run under sudo, a save leaves the user's file the user's, with its group
// and mode; where the owner could not be kept the save is refused.
TEST(PosixFileSystem, ASaveKeepsOwnerGroupAndModeOrIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: files of another user are made with chown";
  TempDir dir;
  dir.write("users.str", "old\r\n");
  ::chown((dir / "users.str").c_str(), nobody, nobody);
  ::chmod((dir / "users.str").c_str(), 0640);
  PosixFileSystem files;
  EXPECT_EQ(saveThrough(files, dir / "users.str", "new\r\n"), 0);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "users.str").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, nobody);
  EXPECT_EQ(st.st_gid, nobody);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.read("users.str"), "new\r\n");

  // Nobody may write root's file (0666) in nobody's directory, but could not
  // make the new file root's: refused, the file as it was.
  ::chown(dir.path().c_str(), nobody, nobody);
  dir.write("roots.str", "old\r\n");
  ::chmod((dir / "roots.str").c_str(), 0666);
  EXPECT_EQ(asNobody([&] {
              PosixFileSystem theirs;
              return saveThrough(theirs, dir / "roots.str", "new\r\n");
            }),
            errorNumber(ErrorKind::permissionDenied));
  EXPECT_EQ(dir.read("roots.str"), "old\r\n");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"roots.str", "users.str"}));
}

// A lock on a byte of a file says its holder is alive: another handle is
// refused it, another byte is free, and the lock goes with the handle or
// with the process that held it, however that ended.
TEST(PosixFileSystem, AByteLockIsRefusedToOthersAndGoesWithItsHolder) {
  TempDir dir;
  PosixFileSystem files;
  FileSystem::Handle mine = files.openForAppending(dir / "logbook.lck");
  FileSystem::Handle other = files.openForAppending(dir / "logbook.lck");
  EXPECT_TRUE(files.tryLock(mine, 1));
  EXPECT_TRUE(files.tryLock(mine, 1));  // held already
  EXPECT_FALSE(files.tryLock(other, 1));
  EXPECT_TRUE(files.tryLock(other, 2));
  files.unlock(mine, 1);
  EXPECT_TRUE(files.tryLock(other, 1));
  files.close(other);
  EXPECT_TRUE(files.tryLock(mine, 2));

  const pid_t child = ::fork();
  if (child == 0) {
    PosixFileSystem theirs;
    const FileSystem::Handle h = theirs.openForAppending(dir / "logbook.lck");
    ::_exit(theirs.tryLock(h, 5) && !theirs.tryLock(h, 2) ? 0 : 1);  // ends with its lock held
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(files.tryLock(mine, 5));
  files.close(mine);
}

// A save makes a new file: another hard link keeps the old contents.
TEST(PosixFileSystem, ASaveLeavesAnotherHardLinkWithTheOldContents) {
  TempDir dir;
  dir.write("a.str", "old\r\n");
  fs::create_hard_link(dir / "a.str", dir / "b.str");
  PosixFileSystem files;
  EXPECT_EQ(saveThrough(files, dir / "a.str", "new\r\n"), 0);
  EXPECT_EQ(dir.read("a.str"), "new\r\n");
  EXPECT_EQ(dir.read("b.str"), "old\r\n");
}

// A FIFO or a device is no data file: opening it neither waits nor reads
// without end; it is not found, and nothing is appended to it.
TEST(PosixFileSystem, OnlyRegularFilesAreOpened) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  PosixFileSystem files;
  for (const std::string& path :
       {dir / "fifo", std::string("/dev/zero"), std::string("/dev/urandom"), dir / "folder"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(kindOf([&] { files.openForReading(path); }), ErrorKind::fileNotFound);
  }
  for (const std::string& path : {dir / "fifo", std::string("/dev/null"), dir / "folder"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(kindOf([&] { files.openForAppending(path); }), ErrorKind::permissionDenied);
  }
  EXPECT_EQ(saveThrough(files, dir / "fifo", "x"), errorNumber(ErrorKind::permissionDenied));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

// A save killed between creating its temporary file and the rename leaves it
// behind; the next save of the same name clears it, and nothing else.
TEST(PosixFileSystem, TheNextSaveRemovesTemporariesAKilledSaveLeft) {
  TempDir dir;
  dir.write("net.str", "old\r\n");
  for (const char* name : {".net.str.Ab3xY9", ".net.str.000000"}) dir.write(name, "half");
  for (const char* name : {".net.str.keep", ".other.str.Ab3xY9", ".net.str.Ab3xY9z"}) dir.write(name, "theirs");
  PosixFileSystem files;
  EXPECT_EQ(saveThrough(files, dir / "net.str", "new\r\n"), 0);
  EXPECT_EQ(namesIn(dir),
            (std::vector<std::string>{".net.str.Ab3xY9z", ".net.str.keep", ".other.str.Ab3xY9", "net.str"}));
}

}  // namespace
}  // namespace veltrano
