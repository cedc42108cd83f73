// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_permission.h"

#include "platform/posix_device_access.h"

namespace veltrano {

// Builds the advice text: permissionHints tests each refused device, looks up its group and
// appends one permissionHint line for it.
std::string permissionHint(const std::string& device, const std::string& group) {
  // Without this fallback the printed usermod command would name root, or no group at all.
  const std::string name = group.empty() || group == "root" ? "dialout" : group;
  return "veltrano: " + device + ": permission denied; add yourself to the " + name + " group (sudo usermod -aG " +
         name + " $USER) and log in again\n";
}

std::string permissionHints(const std::vector<std::string>& refusedDevices) {
  std::string out;
  for (const std::string& device : refusedDevices) {
    // A device listed twice gets two lines; if none lacks permission, the result stays empty.
    if (posix::lacksPermission(device)) out += permissionHint(device, posix::deviceGroup(device));
  }
  return out;
}

}  // namespace veltrano
