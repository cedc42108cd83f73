// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_device_access.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace veltrano::posix {

// Asks the system about a device file's permissions and group. Only a permission errno counts as
// lacking access, so a missing device gives false.
bool lacksPermission(const std::string& device) {
  if (::access(device.c_str(), R_OK | W_OK) == 0) return false;
  return errno == EACCES || errno == EPERM;
}

std::string deviceGroup(const std::string& device) {
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0) return {};
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  // An ID with no group entry returns 0 but leaves found null, hence both tests.
  if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  return found->gr_name;
}

}  // namespace veltrano::posix
