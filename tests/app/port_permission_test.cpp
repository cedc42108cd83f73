// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_permission.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

// Checks the advice given when a serial device refuses access: which group the user is told to
// join, and that a device which is accessible or gone brings no advice.
TEST(PortPermission, HintNamesTheDeviceAndItsGroup) {
  struct Case {
    const char* group;
    const char* named;
  };
  // For root or no group name the hint falls back to dialout.
  const Case cases[] = {{"dialout", "dialout"}, {"uucp", "uucp"}, {"root", "dialout"}, {"", "dialout"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    EXPECT_EQ(permissionHint("/dev/ttyUSB0", c.group),
              std::string("veltrano: /dev/ttyUSB0: permission denied; add yourself to the ") + c.named +
                  " group (sudo usermod -aG " + c.named + " $USER) and log in again\n");
  }
}

TEST(PortPermission, DeviceThatIsThereForTheUserGetsNoHint) {
  // Refused because another program held it, or gone since.
  EXPECT_EQ(permissionHints({"/dev/null", "/nonexistent/ttyUSB9"}), "");
}

}  // namespace
}  // namespace veltrano
