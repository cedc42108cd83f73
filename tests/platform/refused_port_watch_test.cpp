// SPDX-License-Identifier: GPL-3.0-or-later
// Ports refused for lack of permission are noted for the hint after the end.
#include "platform/refused_port_watch.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/fake_platform.h"

namespace veltrano {
namespace {

// Opens devices through a RefusedPortWatch laid over a fake serial port and checks what the watch
// remembers. Each test sets the fake's next outcome, calls open(), then reads the watch's lists.
// Failures still reach the caller as PlatformError, so noting them must not swallow them.
TEST(RefusedPortWatch, NotesEachDeviceRefusedForPermissionOnce) {
  struct Case {
    const char* device;
    std::optional<ErrorKind> failOpen;
  };
  const Case opens[] = {
      {"/dev/ttyUSB0", ErrorKind::permissionDenied},
      {"/dev/ttyS0", ErrorKind::noSuchDevice},
      {"/dev/ttyUSB0", ErrorKind::permissionDenied},
      {"/dev/ttyACM0", ErrorKind::permissionDenied},
      {"/dev/ttyS1", std::nullopt},
  };
  testing::FakeSerial serial;
  RefusedPortWatch watch(serial);
  for (const Case& c : opens) {
    SCOPED_TRACE(c.device);
    // Set before each open, because the fake's outcome holds until it is changed.
    serial.failOpen = c.failOpen;
    std::optional<ErrorKind> thrown;
    try {
      watch.open(c.device);
    } catch (const PlatformError& e) {
      thrown = e.kind();
    }
    // An open that succeeds leaves `thrown` empty, so this one comparison covers both outcomes.
    EXPECT_EQ(thrown, c.failOpen);
  }
  // Five opens leave two names, in order of first refusal: the second /dev/ttyUSB0 adds nothing,
  // /dev/ttyS0 failed for another reason and /dev/ttyS1 opened.
  EXPECT_EQ(watch.refusedDevices(), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyACM0"}));
  EXPECT_TRUE(watch.isOpen());
  watch.write("IF;");
  EXPECT_EQ(serial.wire, "IF;");
}

TEST(RefusedPortWatch, NotesWhoHadAPortInUseAndWhoSharedOneOpened) {
  testing::FakeSerial serial;
  RefusedPortWatch watch(serial);
  serial.failOpen = ErrorKind::deviceInUse;
  // Three failures on one device must give a single line in notes().
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_THROW(watch.open("/dev/ttyUSB0"), PlatformError);
  serial.failOpen = std::nullopt;
  serial.openingNotes.sharedWith = "process 4321 (rigctld)";
  watch.open("/dev/ttyUSB1");
  EXPECT_EQ(watch.notes(), (std::vector<std::string>{
                               "veltrano: /dev/ttyUSB0: cannot open\n",
                               "veltrano: warning: /dev/ttyUSB1 was open in process 4321 (rigctld) too, which may "
                               "take the radio's replies or send it commands\n",
                           }));
  // A port in use is not a refusal for permission, so it stays out of this list.
  EXPECT_TRUE(watch.refusedDevices().empty());
}

}  // namespace
}  // namespace veltrano
