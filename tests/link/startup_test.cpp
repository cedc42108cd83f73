#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

TEST(StartUp, FirstBytesAreAutomaticInformationThenThePoll) {
  Rig rig;
  rig.key("1");
  EXPECT_EQ(rig.runProgram(), -1);
  EXPECT_EQ(rig.serial.wire, "AI1;FL;PT;SL; SH;IF;");
  ASSERT_GE(rig.serial.writes.size(), 5u);
  EXPECT_EQ((std::vector<std::string>(rig.serial.writes.begin(), rig.serial.writes.begin() + 5)),
            (std::vector<std::string>{"A", "I", "1", ";", "FL;PT;SL; SH;IF;"}));
}

}  // namespace
}  // namespace veltrano::testing
