#include "common/file_save.h"

#include "link/context.h"
#include "link/error_recovery.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace {

// Whatever stopped the save, the operator is told that it was not written.
int asWriteError(int errorClass) {
  switch (errorClass) {
    case errorClass::deviceIoError:
    case errorClass::diskFull:
    case errorClass::diskNotReady: return errorClass;
    default: return errorClass::deviceIoError;
  }
}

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

bool saveFileReplacing(Context& cx, const std::string& path, const std::vector<std::string>& lines) {
  int failure = 0;
  try {
    saveReplacing(cx.io.files, path, lines, [&] { cx.betweenSteps(); });
    return true;
  } catch (const PlatformError& e) {
    failure = e.errorClass();
  }
  raiseRunTimeError(cx, asWriteError(failure));
  return false;
}

}  // namespace veltrano
