#pragma once
// The command line: veltrano [--com1 DEVICE] .. [--com4 DEVICE] [--simulator] [--help] [--version]
#include <array>
#include <string>
#include <vector>

namespace veltrano {

struct Options {
  std::array<std::string, 4> portDevices{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  bool simulator = false;  // all four ports reach the built-in simulated radio
  bool help = false;
  bool version = false;
  std::string error;  // not empty: the command line was wrong
};

Options parseOptions(const std::vector<std::string>& arguments);
std::string usageText();

}  // namespace veltrano
