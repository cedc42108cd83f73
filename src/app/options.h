#pragma once
// The command line: veltrano [--com1 DEVICE] .. [--com4 DEVICE] [--simulator]
//                            [--rig-server[=[ADDR:]PORT]] [--help] [--version]
#include <array>
#include <string>
#include <vector>

namespace veltrano {

struct Options {
  std::array<std::string, 4> portDevices{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  bool simulator = false;  // all four ports reach the built-in simulated radio
  // The network rig server for Hamlib's "NET rigctl" clients; off unless asked for.
  bool rigServer = false;
  std::string rigServerAddress = "127.0.0.1";
  int rigServerPort = 4532;
  bool help = false;
  bool version = false;
  std::string error;  // not empty: the command line was wrong
};

Options parseOptions(const std::vector<std::string>& arguments);
std::string usageText();

}  // namespace veltrano
