// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/model_name.h"

#include "display/display_fixture.h"

namespace veltrano::testing {
namespace {

using ModelName = RadioScreen;

TEST_F(ModelName, NameOverTheFrameLabel) {
  rig.arrive("ID009;");
  EXPECT_EQ(at(10, 26, 31), "KENWOOD HF TRANSCEIVER TS-850S ");
  EXPECT_EQ(rig.fg(10, 49), 0);
  EXPECT_EQ(rig.bg(10, 49), 7);
  rig.arrive("ID004;");
  EXPECT_EQ(at(10, 26, 31), "KENWOOD HF TRANSCEIVER TS-440S ");
}

TEST_F(ModelName, UnlistedCodes) {
  rig.arrive("ID077;");  // begins with 0: nothing recognised before, nothing written
  EXPECT_EQ(at(10, 49, 8), "TS-850S ");
  rig.arrive("ID003;");
  EXPECT_EQ(at(10, 49, 7), "TS-711S");
  rig.arrive("ID088;");  // the name recognised before
  EXPECT_EQ(at(10, 49, 7), "TS-711S");
  rig.cx.put(10, 49, 0, 7, "xxxxxxx");
  rig.arrive("ID123;");     // not beginning with 0: nothing
  rig.arrive("FL002009;");  // other replies never write a name
  EXPECT_EQ(at(10, 49, 7), "xxxxxxx");
}

}  // namespace
}  // namespace veltrano::testing
