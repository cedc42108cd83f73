// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_device_users.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace veltrano::posix {

namespace {

// Works out from /proc which processes have locked or opened a device. The lock search matches the
// device file's own identity against the lock table, while the search for openers walks the
// descriptors of each listed process and compares device numbers. Files and directories that
// cannot be read come back empty, so such a process is passed over without an error. The answers
// are snapshots: a process may exit or close the device meanwhile.
std::string readSmallFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The numbered entries of a /proc directory: processes, or descriptors.
std::vector<long> numberedEntries(const std::string& directory) {
  std::vector<long> numbers;
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return numbers;
  while (const dirent* entry = ::readdir(dir)) {
    long n = 0;
    const char* name = entry->d_name;
    const char* end = name + std::char_traits<char>::length(name);
    // Requiring ptr == end rejects a name like "12ab", of which from_chars would accept the
    // leading digits.
    if (auto [ptr, ec] = std::from_chars(name, end, n); ec == std::errc() && ptr == end) numbers.push_back(n);
  }
  ::closedir(dir);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Pseudo-terminal devices: the slaves' majors and the multiplexer itself.
constexpr unsigned ptySlaveMajorFirst = 136, ptySlaveMajorLast = 143;
bool isPtySlave(dev_t rdev) { return major(rdev) >= ptySlaveMajorFirst && major(rdev) <= ptySlaveMajorLast; }
// Each major covers 256 slaves: major 137, minor 4 gives (137 - 136) * 256 + 4 = 260.
long ptyIndex(dev_t rdev) { return static_cast<long>((major(rdev) - ptySlaveMajorFirst) * 256 + minor(rdev)); }
bool isPtyMultiplexer(dev_t rdev) { return major(rdev) == 5 && minor(rdev) == 2; }

// The pseudo-terminal a master descriptor belongs to ("tty-index:" in its fdinfo).
long masterIndex(const std::string& fdinfo) {
  const std::string text = readSmallFile(fdinfo);
  const std::size_t at = text.find("tty-index:");
  if (at == std::string::npos) return -1;
  std::size_t from = text.find_first_not_of(" \t", at + 10);
  if (from == std::string::npos) return -1;
  // Stays -1 when no digits follow the label, the same result as a missing label.
  long n = -1;
  std::from_chars(text.data() + from, text.data() + text.size(), n);
  return n;
}

}  // namespace

std::string processText(pid_t pid) {
  std::string name = readSmallFile("/proc/" + std::to_string(pid) + "/comm");
  while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
  return "process " + std::to_string(pid) + (name.empty() ? "" : " (" + name + ")");
}

// Signal 0 sends nothing and only checks that the process exists; EPERM means it does, under
// another user. Zero and negative numbers are refused first because kill takes them as process
// groups.
bool processAlive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

std::optional<pid_t> flockHolderInTable(std::string_view table, unsigned deviceMajor, unsigned deviceMinor,
                                        unsigned long inode) {
  std::istringstream lines{std::string(table)};
  for (std::string line; std::getline(lines, line);) {
    if (line.find("->") != std::string::npos) continue;  // a process waiting behind the holder
    std::istringstream words(line);
    std::string number, kind, advisory, mode, pid, file;
    if (!(words >> number >> kind >> advisory >> mode >> pid >> file) || kind != "FLOCK") continue;
    unsigned fileMajor = 0, fileMinor = 0;
    unsigned long ino = 0;
    // Device numbers are hexadecimal but the inode is decimal: "00:1e:3" reads as 0, 30 and 3.
    if (std::sscanf(file.c_str(), "%x:%x:%lu", &fileMajor, &fileMinor, &ino) != 3) continue;
    long holder = 0;
    if (fileMajor != deviceMajor || fileMinor != deviceMinor || ino != inode) continue;
    if (std::from_chars(pid.data(), pid.data() + pid.size(), holder).ec == std::errc())
      return static_cast<pid_t>(holder);
  }
  return std::nullopt;
}

std::optional<pid_t> flockHolder(const std::string& device) {
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0) return std::nullopt;
  // Uses st_dev, the filesystem holding the device file, not st_rdev, because the table identifies
  // locked files by filesystem and inode.
  return flockHolderInTable(readSmallFile("/proc/locks"), major(st.st_dev), minor(st.st_dev), st.st_ino);
}

std::vector<pid_t> otherOpeners(const std::string& device) {
  struct stat target {};
  if (::stat(device.c_str(), &target) != 0 || !S_ISCHR(target.st_mode)) return {};
  const bool pty = isPtySlave(target.st_rdev);
  const long index = pty ? ptyIndex(target.st_rdev) : -1;
  const pid_t self = ::getpid();
  std::vector<pid_t> openers;
  for (const long pid : numberedEntries("/proc")) {
    if (pid == self) continue;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    bool opens = false, holdsOtherEnd = false;
    for (const long fd : numberedEntries(fds)) {
      struct stat st {};
      const std::string link = fds + "/" + std::to_string(fd);
      // stat follows the link to the opened file; a descriptor closed since the listing fails here
      // and is skipped.
      if (::stat(link.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) continue;
      if (st.st_rdev == target.st_rdev) opens = true;
      if (pty && isPtyMultiplexer(st.st_rdev) &&
          masterIndex("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd)) == index)
        holdsOtherEnd = true;
    }
    // Decided only after all descriptors are seen, since the multiplexer may come after the slave
    // in the list.
    if (opens && !holdsOtherEnd) openers.push_back(static_cast<pid_t>(pid));
  }
  return openers;
}

}  // namespace veltrano::posix
