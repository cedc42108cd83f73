// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program says, after its end, about ports it was not allowed to open.
#include <string>
#include <vector>

namespace veltrano {

// "veltrano: /dev/ttyUSB0: permission denied; add yourself to the dialout
// group (sudo usermod -aG dialout $USER) and log in again\n". The group is
// the device's own; "dialout" where it has none but root.
std::string permissionHint(const std::string& device, const std::string& group);

// The hints for those of the refused devices that this user lacks the
// permission for (a device refused because another program holds it gets none).
std::string permissionHints(const std::vector<std::string>& refusedDevices);

}  // namespace veltrano
