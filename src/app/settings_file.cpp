// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_file.h"

#include <optional>

#include "platform/platform_error.h"

namespace veltrano {

namespace {

// A settings file is a few lines; anything this long is something else.
constexpr std::size_t largestSettingsFile = 64 * 1024;

// The file's text, or why it could not be read. `missing` tells a file
// that is not there (a non-plain file counts as not there).
std::optional<std::string> readSettingsText(FileSystem& files, const std::string& path, std::string& why,
                                            bool& missing) {
  // Tells a failure to open from a later one: only a file that never opened can count as missing.
  bool opened = false;
  try {
    FileSystem::Handle file = files.openForReading(path);
    opened = true;
    std::string text;
    char buffer[4096];
    while (const std::size_t n = files.read(file, buffer, sizeof buffer)) {
      text.append(buffer, n);
      // Testing after each block keeps an endless source from filling memory: at most one buffer
      // is held beyond the limit. Exactly 65536 bytes still pass.
      if (text.size() > largestSettingsFile)
        throw PlatformError(ErrorKind::otherFailure, path + ": longer than 64 KiB");
    }
    files.close(file);
    return text;
  } catch (const PlatformError& e) {
    missing = !opened && e.kind() == ErrorKind::fileNotFound;
    why = e.what();
    return std::nullopt;
  }
}

}  // namespace

std::string usualSettingsFile(const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
    return std::string(xdgConfigHome) + "/veltrano/veltrano.conf";
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/veltrano/veltrano.conf";
  return "";
}

Options optionsInForce(const std::vector<std::string>& arguments, FileSystem& files, const std::string& usualFile) {
  Options commandLine = parseOptions(arguments);
  // These cases return before the file is touched, so a broken settings file cannot stand in the
  // way of --help or --version.
  if (!commandLine.error.empty() || commandLine.help || commandLine.version || commandLine.noConfig) return commandLine;
  Options base;
  base.settingsFile = commandLine.configFile.empty() ? usualFile : commandLine.configFile;
  if (base.settingsFile.empty()) return commandLine;
  std::string why;
  bool missing = false;
  const std::optional<std::string> text = readSettingsText(files, base.settingsFile, why, missing);
  // Only the usual file may be absent. One that exists but cannot be read is an error, and so is a
  // missing file named by --config.
  if (!text && !(missing && commandLine.configFile.empty())) {
    base.error = "cannot read the settings file " + why;
    return base;
  }
  if (text) {
    readSettings(*text, base.settingsFile, base);
    if (!base.error.empty()) return base;
    base.settingsFileRead = true;
  }
  // The arguments are parsed a second time, now starting from the file's values, so that what the
  // command line gives replaces them. The first pass was needed to learn which file to read.
  return parseOptions(arguments, std::move(base));
}

}  // namespace veltrano
