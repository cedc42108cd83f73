#include "app/options.h"

namespace veltrano {

namespace {

// "[ADDR:]PORT" into the options; false if it is not one.
bool readRigServerPlace(const std::string& text, Options& o) {
  const std::size_t colon = text.rfind(':');
  const std::string port = colon == std::string::npos ? text : text.substr(colon + 1);
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  const int number = std::stoi(port);
  if (number < 1 || number > 65535) return false;
  if (colon != std::string::npos) {
    if (colon == 0) return false;
    o.rigServerAddress = text.substr(0, colon);
  }
  o.rigServerPort = number;
  return true;
}

}  // namespace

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
    } else if (name == "--rig-server") {
      // The place is optional: "--rig-server", "--rig-server=PLACE", or
      // "--rig-server PLACE" when the next word reads as one.
      o.rigServer = true;
      if (name != a) {
        if (!readRigServerPlace(value, o)) {
          o.error = "--rig-server needs [ADDRESS:]PORT, not " + value;
          return o;
        }
      } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-") &&
                 readRigServerPlace(arguments[i + 1], o)) {
        ++i;
      }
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
         "                [--simulator] [--rig-server[=[ADDRESS:]PORT]] [--help] [--version]\n"
         "\n"
         "Drives a Kenwood TS-850S over its IF-232C serial interface (4800 baud, 8N2).\n"
         "The title screen asks which port the radio is on; ports 1 to 4 open the\n"
         "devices given here (default /dev/ttyS0 to /dev/ttyS3).\n"
         "  --simulator   every port reaches the built-in simulated TS-850S\n"
         "  --rig-server  shares the radio with Hamlib clients (radio \"NET rigctl\",\n"
         "                model 2) on ADDRESS:PORT, by default 127.0.0.1:4532\n";
}

}  // namespace veltrano
