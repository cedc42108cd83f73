// The file adapter on real files in a directory of the test's own.
#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

int classOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const PlatformError& e) {
    return e.errorClass();
  }
  return 0;
}

TEST(PosixFileSystem, ErrnoValuesMapToTheErrorClasses) {
  const struct {
    int errnoValue, errorClass;
  } cases[] = {{ENOENT, 53}, {EIO, 57}, {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {ENXIO, 71}, {ENOMEDIUM, 71}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errnoValue);
    EXPECT_EQ(posix::fileErrorClass(c.errnoValue), c.errorClass);
  }
  EXPECT_NE(posix::fileErrorClass(ENAMETOOLONG), 53);
}

TEST(PosixFileSystem, AMissingFileIsClass53) {
  TempDir dir;
  PosixFileSystem files;
  EXPECT_EQ(classOf([&] { files.openForReading(dir / "absent.str"); }), errorClass::fileNotFound);
}

TEST(PosixFileSystem, ASaveBesideReplacesTheOldFileWithItsMode) {
  TempDir dir;
  const std::string target = dir / "contest.str";
  { std::ofstream(target) << "old"; }
  ::chmod(target.c_str(), 0640);
  PosixFileSystem files;
  std::string temp;
  const int fd = files.createBeside(target, temp);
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
    const int fd = files.openForAppending(log);
    files.write(fd, line);
    files.close(fd);
  }
  const int fd = files.openForReading(log);
  char buffer[4];
  EXPECT_EQ(files.read(fd, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "a\r\nb");
  EXPECT_EQ(files.read(fd, buffer, 4), 2u);
  EXPECT_EQ(files.read(fd, buffer, 4), 0u);
  files.close(fd);
}

TEST(PosixFileSystem, AnAppendedFileKnowsItsSizeAndIsCutBackToIt) {
  TempDir dir;
  const std::string log = dir / "logbook.lgb";
  PosixFileSystem files;
  const int fd = files.openForAppending(log);  // created
  EXPECT_EQ(files.sizeOf(fd), 0u);
  files.write(fd, "a\r\n");
  EXPECT_EQ(files.sizeOf(fd), 3u);
  files.write(fd, "half a rec");
  files.truncate(fd, 3);
  files.write(fd, "b\r\n");  // still at the end
  files.close(fd);
  EXPECT_EQ(contentOf(log), "a\r\nb\r\n");
  EXPECT_EQ(classOf([&] { files.openForAppending(dir / "no-such-dir/logbook.lgb"); }), errorClass::fileNotFound);
}

// A file-size limit (ulimit -f) is a full disk to the program, not its end.
TEST(PosixFileSystem, AFileSizeLimitIsAWriteErrorNotTheEndOfTheProgram) {
  TempDir dir;
  PosixFileSystem files;
  int fd = -1;
  int failure = 0;
  {
    const FileSizeLimit limit(100);
    ASSERT_TRUE(limit.inForce());
    fd = files.openForAppending(dir / "big");
    failure = classOf([&] { files.write(fd, std::string(1000, 'x')); });
  }
  files.close(fd);
  EXPECT_EQ(failure, errorClass::diskFull);
}

}  // namespace
}  // namespace veltrano
