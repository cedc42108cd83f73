// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/refused_port_watch.h"

#include <algorithm>

#include "platform/platform_error.h"

namespace veltrano {

void RefusedPortWatch::open(const std::string& device) {
  try {
    port_.open(device);
  } catch (const PlatformError& e) {
    if (e.errorClass() == errorClass::permissionDenied &&
        std::find(refused_.begin(), refused_.end(), device) == refused_.end()) {
      refused_.push_back(device);
    }
    throw;
  }
}

}  // namespace veltrano
