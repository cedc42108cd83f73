#include "app/options.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

TEST(Options, PortDevicesAndFlags) {
  Options o = parseOptions({"--com1", "/dev/ttyUSB0", "--com3=/tmp/radio", "--simulator"});
  EXPECT_TRUE(o.error.empty());
  EXPECT_EQ(o.portDevices[0], "/dev/ttyUSB0");
  EXPECT_EQ(o.portDevices[1], "/dev/ttyS1");
  EXPECT_EQ(o.portDevices[2], "/tmp/radio");
  EXPECT_TRUE(o.simulator);
  EXPECT_TRUE(parseOptions({"--help"}).help);
  EXPECT_TRUE(parseOptions({"--version"}).version);
}

TEST(Options, BadCommandLinesAreErrors) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--com5", "x"}, {"--com2"}, {"--com4="}, {"-x"}, {"radio"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_FALSE(parseOptions(args).error.empty());
  }
}

}  // namespace
}  // namespace veltrano
