#include "app/options.h"

namespace veltrano {

Options parseOptions(const std::vector<std::string>& arguments) {
  Options o;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    std::string value;
    std::string name = a;
    if (auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
    }
    if (name == "--com1" || name == "--com2" || name == "--com3" || name == "--com4") {
      if (name == a) {
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
          o.error = a + " needs a device";
          return o;
        }
        value = arguments[++i];
      }
      if (value.empty()) {
        o.error = name + " needs a device";
        return o;
      }
      o.portDevices[static_cast<std::size_t>(name[5] - '1')] = value;
    } else if (a == "--simulator") {
      o.simulator = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      o.error = "unknown option: " + a;
      return o;
    }
  }
  return o;
}

std::string usageText() {
  return "usage: veltrano [--com1 DEVICE] [--com2 DEVICE] [--com3 DEVICE] [--com4 DEVICE]\n"
         "                [--simulator] [--help] [--version]\n"
         "\n"
         "Drives a Kenwood TS-850S over its IF-232C serial interface (4800 baud, 8N2).\n"
         "The title screen asks which port the radio is on; ports 1 to 4 open the\n"
         "devices given here (default /dev/ttyS0 to /dev/ttyS3).\n"
         "  --simulator   every port reaches the built-in simulated TS-850S\n";
}

}  // namespace veltrano
