#include "app/options.h"

#include "logbook/adif_export.h"
#include "version.h"

namespace veltrano {

namespace {

// "[ADDR:]PORT" into the options; false if it is not one.
bool readRigServerPlace(const std::string& text, Options& o) {
  const std::size_t colon = text.rfind(':');
  const std::string port = colon == std::string::npos ? text : text.substr(colon + 1);
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  const int number = std::stoi(port);
  if (number < 1 || number > 65535 || colon == 0) return false;
  if (colon != std::string::npos) o.rigServerAddress = text.substr(0, colon);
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
    const bool joined = a.starts_with("--") && a.find('=') != std::string::npos;
    if (joined) {
      name = a.substr(0, a.find('='));
      value = a.substr(a.find('=') + 1);
    }
    const bool takesValue = name == "--com1" || name == "--com2" || name == "--com3" || name == "--com4" ||
                            name == "--trace" || name == "--utc-offset" || name == "--export-csv" ||
                            name == "--import-csv" || name == "--output";
    if (takesValue) {
      if (!joined) {
        if (i + 1 >= arguments.size()) {
          o.error = "option '" + name + "' requires an argument";
          return o;
        }
        value = arguments[++i];
      }
      if (value.empty()) {
        o.error = "option '" + name + "' requires an argument";
        return o;
      }
      if (name == "--trace") {
        o.traceFile = value;
      } else if (name == "--utc-offset") {
        if (!adif::parseUtcOffset(value)) {
          o.error = "option '--utc-offset' needs an offset such as +02:00 or -5, not '" + value + "'";
          return o;
        }
        o.utcOffset = value;
      } else if (name == "--output") {
        o.adifOutput = value;
      } else if (name == "--export-csv") {
        o.exportCsv = value;
      } else if (name == "--import-csv") {
        if (i + 1 >= arguments.size()) {
          o.error = "option '--import-csv' requires a CSV file and a memory file";
          return o;
        }
        o.importCsv = value;
        o.importTarget = arguments[++i];
      } else {
        o.portDevices[static_cast<std::size_t>(name[5] - '1')] = value;
      }
    } else if (name == "--rig-server") {
      // The place is optional: "--rig-server", "--rig-server=PLACE", or
      // "--rig-server PLACE" when the next word reads as one.
      o.rigServer = true;
      if (joined) {
        if (!readRigServerPlace(value, o)) {
          o.error = "option '--rig-server' needs [ADDRESS:]PORT, not '" + value + "'";
          return o;
        }
      } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-") &&
                 readRigServerPlace(arguments[i + 1], o)) {
        ++i;
      }
    } else if (a == "--adx") {
      o.adx = true;
    } else if (a == "--simulator") {
      o.simulator = true;
    } else if (a == "--list-ports") {
      o.listPorts = true;
    } else if (name == "--export-adif") {
      o.exportAdif = true;
      if (joined) {
        o.adifLogbook = value;
      } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
        o.adifLogbook = arguments[++i];
      }
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (joined && (name == "--simulator" || name == "--list-ports" || name == "--adx" || name == "--help" ||
                          name == "--version")) {
      o.error = "option '" + name + "' doesn't allow an argument";
      return o;
    } else {
      o.error = (a.starts_with("-") ? "unrecognized option '" : "unexpected argument '") + a + "'";
      return o;
    }
  }
  if ((!o.adifOutput.empty() || o.adx) && !o.exportAdif) o.error = "options '--output' and '--adx' go with '--export-adif'";
  return o;
}

std::string helpText() {
  return "Usage: veltrano [OPTION]...\n"
         "Drive a Kenwood TS-850S transceiver over its IF-232C serial interface from an\n"
         "80x25 colour terminal. The title screen asks which of four ports the radio is\n"
         "on; the port runs at 4800 baud, 8 data bits, no parity, 2 stop bits.\n"
         "\n"
         "      --com1 DEVICE   device of port choice 1 (default /dev/ttyS0)\n"
         "      --com2 DEVICE   device of port choice 2 (default /dev/ttyS1)\n"
         "      --com3 DEVICE   device of port choice 3 (default /dev/ttyS2)\n"
         "      --com4 DEVICE   device of port choice 4 (default /dev/ttyS3)\n"
         "      --simulator     every port choice reaches a simulated TS-850S built in\n"
         "      --trace FILE    append every byte sent to and received from the radio\n"
         "                        to FILE, with the time (UTC) and the direction\n"
         "      --list-ports    list the serial ports of this computer and exit\n"
         "      --export-adif [FILE]  write the logbook FILE (default logbook.lgb) as\n"
         "                        ADIF 3.1 to standard output and exit\n"
         "      --utc-offset OFFSET  the logbook's local time is UTC+OFFSET (+02:00,\n"
         "                        -5); by default the computer's time zone (TZ)\n"
         "      --output FILE   write the ADIF to FILE instead: ADX (XML, UTF-8) when\n"
         "                        FILE ends in .adx, ADI otherwise\n"
         "      --adx           write ADX, which keeps notes with their letters in\n"
         "                        COMMENT_INTL; ADI spells them in ASCII\n"
         "      --export-csv NAME.str  write the memory file as CSV in CHIRP's columns\n"
         "                        to standard output and exit\n"
         "      --import-csv FILE.csv NAME.str  write the channels of a CHIRP CSV file\n"
         "                        to the memory file NAME.str and exit\n"
         "      --rig-server [[ADDRESS:]PORT]  share the radio with Hamlib clients\n"
         "                        (radio \"NET rigctl\", model 2) on ADDRESS:PORT, by\n"
         "                        default 127.0.0.1:4532\n"
         "  -h, --help          display this help and exit\n"
         "      --version       output version information and exit\n"
         "\n"
         "A USB-serial adapter is usually /dev/ttyUSB0: veltrano --com1 /dev/ttyUSB0.\n"
         "Opening a serial port needs membership of its group, on Debian dialout:\n"
         "sudo usermod -aG dialout $USER, then log in again.\n"
         "\n"
         "Exit status: 0 after the quit key, 1 if the program could not start,\n"
         "2 for a wrong command line, 128+N after signal N. The file tools exit\n"
         "with 0 when every line was taken, 3 when some were reported and left out,\n"
         "1 when nothing could be done.\n"
         "See veltrano(1) for the keys.\n";
}

std::string versionText() {
  return std::string("veltrano ") + programVersion + "\n" + copyrightLines;
}

std::string commandLineErrorText(const std::string& error) {
  return "veltrano: " + error + "\nTry 'veltrano --help' for more information.\n";
}

}  // namespace veltrano
