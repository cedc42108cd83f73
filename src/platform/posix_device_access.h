// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether this user may use a device, and which group would let them.
#include <string>

namespace veltrano::posix {

// True if the device exists and this user may not open it for reading and writing.
bool lacksPermission(const std::string& device);
// The name of the group that owns the device ("dialout"); empty if unknown.
std::string deviceGroup(const std::string& device);

}  // namespace veltrano::posix
