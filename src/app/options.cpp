// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <optional>
#include <string_view>

#include "logbook/adif_export.h"
#include "version.h"

namespace veltrano {

namespace {

bool ipv6Address(const std::string& text) {
  in6_addr a{};
  return ::inet_pton(AF_INET6, text.c_str(), &a) == 1;
}

// "[ADDR:]PORT" into the options; false if it is not one. An IPv6 address
// stands in brackets before a port ("[::1]:4532"), or alone.
bool readRigServerPlace(const std::string& text, Options& o) {
  std::string address;
  std::string port = text;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string::npos || close == 1) return false;
    address = text.substr(1, close - 1);
    if (close + 1 == text.size())
      port.clear();
    else if (text[close + 1] == ':')
      port = text.substr(close + 2);
    else
      return false;
    if (!ipv6Address(address) || (port.empty() && close + 1 != text.size())) return false;
  } else if (ipv6Address(text)) {
    address = text;
    port.clear();
  } else if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
    if (colon == 0) return false;
    address = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (!port.empty()) {
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const int number = std::stoi(port);
    if (number < 1 || number > 65535) return false;
    o.rigServerPort = number;
  } else if (address.empty()) {
    return false;
  }
  if (!address.empty()) o.rigServerAddress = address;
  return true;
}

// The words of the command line after the one being read.
class Words {
 public:
  Words(const std::vector<std::string>& words, std::size_t& at) : words_(words), at_(at) {}
  const std::string* next() const { return at_ + 1 < words_.size() ? &words_[at_ + 1] : nullptr; }
  std::string take() { return words_[++at_]; }

 private:
  const std::vector<std::string>& words_;
  std::size_t& at_;
};

// What may follow an option's name, joined to it by "=" or as the next word.
enum class Value {
  none,      // nothing: a joined value is an error
  required,  // a joined value, else the next word, whatever it is; never empty
  optional,  // a joined value, or the next word when takesNextWord accepts it
};

using ValueGiven = std::optional<std::string>;

// One option: the flag it sets and the text it fills, and for the few that
// need more, a step of their own (an error text, or empty).
struct OptionRow {
  std::string_view name;
  std::string_view shortName = {};  // a one-letter form, if any
  Value value = Value::none;
  bool Options::*flag = nullptr;
  std::string Options::*text = nullptr;
  std::string (*more)(Options&, const ValueGiven&, Words&) = nullptr;
  bool (*takesNextWord)(const std::string& word) = nullptr;
};

template <std::size_t port>
std::string setPortDevice(Options& o, const ValueGiven& device, Words&) {
  o.portDevices[port] = *device;
  if (port == 0) o.com1Given = true;
  return "";
}

std::string takeImportTarget(Options& o, const ValueGiven&, Words& rest) {
  if (!rest.next()) return "option '--import-csv' requires a CSV file and a memory file";
  o.importTarget = rest.take();
  return "";
}

std::string setRigServerPlace(Options& o, const ValueGiven& place, Words&) {
  if (place && !readRigServerPlace(*place, o)) {
    return "option '--rig-server' needs [ADDRESS:]PORT, not '" + *place + "'";
  }
  return "";
}

std::string checkUtcOffset(Options&, const ValueGiven& offset, Words&) {
  if (!adif::parseUtcOffset(*offset))
    return "option '--utc-offset' needs an offset such as +02:00 or -5, not '" + *offset + "'";
  return "";
}

bool notAnOption(const std::string& word) { return !word.starts_with("-"); }

bool aRigServerPlace(const std::string& word) {
  Options scratch;
  return notAnOption(word) && readRigServerPlace(word, scratch);
}

constexpr OptionRow optionTable[] = {
    {.name = "--com1", .value = Value::required, .more = setPortDevice<0>},
    {.name = "--com2", .value = Value::required, .more = setPortDevice<1>},
    {.name = "--com3", .value = Value::required, .more = setPortDevice<2>},
    {.name = "--com4", .value = Value::required, .more = setPortDevice<3>},
    {.name = "--simulator", .flag = &Options::simulator},
    {.name = "--no-handshake", .flag = &Options::noHandshake},
    {.name = "--trace", .value = Value::required, .text = &Options::traceFile},
    {.name = "--list-ports", .flag = &Options::listPorts},
    {.name = "--export-adif",
     .value = Value::optional,
     .flag = &Options::exportAdif,
     .text = &Options::adifLogbook,
     .takesNextWord = notAnOption},
    {.name = "--utc-offset", .value = Value::required, .text = &Options::utcOffset, .more = checkUtcOffset},
    {.name = "--output", .value = Value::required, .text = &Options::adifOutput},
    {.name = "--adx", .flag = &Options::adx},
    {.name = "--export-csv", .value = Value::required, .text = &Options::exportCsv},
    {.name = "--import-csv", .value = Value::required, .text = &Options::importCsv, .more = takeImportTarget},
    {.name = "--read-memories", .value = Value::required, .text = &Options::readMemories},
    {.name = "--write-memories", .value = Value::required, .text = &Options::writeMemories},
    {.name = "--verify", .flag = &Options::verify},
    {.name = "--rig-server",
     .value = Value::optional,
     .flag = &Options::rigServer,
     .more = setRigServerPlace,
     .takesNextWord = aRigServerPlace},
    {.name = "--rig-server-any-user", .flag = &Options::rigServerAnyUser},
    {.name = "--help", .shortName = "-h", .flag = &Options::help},
    {.name = "--version", .flag = &Options::version},
};

const OptionRow* findOption(std::string_view name) {
  for (const OptionRow& row : optionTable) {
    if (row.name == name || (!row.shortName.empty() && row.shortName == name)) return &row;
  }
  return nullptr;
}

// The option's value as the command line gives it; an error text, or empty.
std::string readValue(const OptionRow& row, const std::string& name, ValueGiven& value, Words& rest) {
  switch (row.value) {
    case Value::none:
      if (value) return "option '" + name + "' doesn't allow an argument";
      break;
    case Value::required:
      if (!value && rest.next()) value = rest.take();
      if (!value || value->empty()) return "option '" + name + "' requires an argument";
      break;
    case Value::optional:
      if (!value && rest.next() && row.takesNextWord(*rest.next())) value = rest.take();
      break;
  }
  return "";
}

}  // namespace

bool loopbackAddress(const std::string& address) {
  if (address == "localhost" || address == "::1") return true;
  in_addr a{};
  return ::inet_pton(AF_INET, address.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

std::string rigServerWarning(const Options& o) {
  if (!o.rigServer) return "";
  const bool v6 = o.rigServerAddress.find(':') != std::string::npos;
  const std::string place =
      (v6 ? "[" + o.rigServerAddress + "]" : o.rigServerAddress) + ":" + std::to_string(o.rigServerPort);
  if (!loopbackAddress(o.rigServerAddress)) {
    return "veltrano: warning: the rig server on " + place +
           " can be reached from other computers; whoever is let in can tune the radio and key its "
           "transmitter" +
           (o.rigServerAnyUser ? std::string(", and --rig-server-any-user lets everyone in\n")
                               : std::string("; only this computer's user running veltrano is let in "
                                             "without --rig-server-any-user\n"));
  }
  if (o.rigServerAnyUser)
    return "veltrano: warning: with --rig-server-any-user every user of this computer can tune the radio "
           "and key its transmitter through " +
           place + "\n";
  return "";
}

std::vector<std::string_view> optionNames() {
  std::vector<std::string_view> names;
  for (const OptionRow& row : optionTable) names.push_back(row.name);
  return names;
}

Options parseOptions(const std::vector<std::string>& arguments) {
  Options o;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Only a long option joins its value with "=".
    const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
    const std::string name = word.substr(0, equals);
    const OptionRow* row = findOption(name);
    if (!row) {
      o.error = (word.starts_with("-") ? "unrecognized option '" : "unexpected argument '") + word + "'";
      return o;
    }
    ValueGiven value;
    if (equals != std::string::npos) value = word.substr(equals + 1);
    Words rest(arguments, i);
    o.error = readValue(*row, name, value, rest);
    if (o.error.empty()) {
      if (row->flag) o.*row->flag = true;
      if (row->text && value) o.*row->text = *value;
      if (row->more) o.error = row->more(o, value, rest);
    }
    if (!o.error.empty()) return o;
  }
  if ((!o.adifOutput.empty() || o.adx) && !o.exportAdif)
    o.error = "options '--output' and '--adx' go with '--export-adif'";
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
         "      --no-handshake  no RTS/CTS flow control, for a three-wire cable (receive,\n"
         "                        transmit, ground) whose clear-to-send never rises\n"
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
         "      --read-memories NAME.str  read the radio's 100 memory channels into the\n"
         "                        memory file NAME.str (a backup) and exit\n"
         "      --write-memories NAME.str  write the memory file NAME.str into the\n"
         "                        radio's memory channels (a restore) and exit; both\n"
         "                        use the radio on --com1 DEVICE or --simulator\n"
         "      --verify        with either: read back what was written and compare\n"
         "      --rig-server [[ADDRESS:]PORT]  share the radio with Hamlib clients\n"
         "                        (radio \"NET rigctl\", model 2) on ADDRESS:PORT, by\n"
         "                        default 127.0.0.1:4532; only connections from\n"
         "                        this computer by the user running veltrano\n"
         "      --rig-server-any-user  let every client that reaches the port in,\n"
         "                        other users and other computers too\n"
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
         "1 when nothing could be done; the memory tools with 0 when every channel\n"
         "was done, 3 when some channel was not (each is named), 1 when nothing was.\n"
         "See veltrano(1) for the keys.\n";
}

std::string versionText() { return std::string("veltrano ") + programVersion + "\n" + copyrightLines; }

std::string commandLineErrorText(const std::string& error) {
  return "veltrano: " + error + "\nTry 'veltrano --help' for more information.\n";
}

}  // namespace veltrano
