// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: veltrano [--com1 DEVICE] .. [--com4 DEVICE] [--simulator] [--no-handshake]
// [--trace FILE] [--list-ports]
// [--export-adif [FILE] [--utc-offset OFFSET] [--output FILE.adi|FILE.adx] [--adx]]
// [--export-csv NAME.str] [--import-csv FILE.csv NAME.str]
// [--read-memories NAME.str | --write-memories NAME.str [--verify]]
// [--rig-server [[ADDR:]PORT]] [--rig-server-any-user] [--help] [--version]
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

struct Options {
  std::array<std::string, 4> portDevices{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  bool simulator = false;  // all four ports reach the built-in simulated radio
  // The port runs without RTS/CTS flow control (a three-wire cable).
  bool noHandshake = false;
  std::string traceFile;  // not empty: the CAT trace is appended to this file
  // The network rig server for Hamlib's "NET rigctl" clients; off unless asked for.
  bool rigServer = false;
  std::string rigServerAddress = "127.0.0.1";
  int rigServerPort = 4532;
  // Off: only the user running the program, from this computer, may connect.
  bool rigServerAnyUser = false;
  bool listPorts = false;
  // The file tools: each does its job without the screen and exits.
  bool exportAdif = false;
  std::string adifLogbook = "logbook.lgb";
  std::string utcOffset;   // empty: the computer's time zone
  std::string adifOutput;  // empty: standard output
  bool adx = false;
  std::string exportCsv;  // a memory file
  std::string importCsv;  // a CSV file, written to importTarget
  std::string importTarget;
  // The radio's memories without the screen, on --com1 or --simulator.
  std::string readMemories;   // into this memory file
  std::string writeMemories;  // from this memory file
  bool verify = false;        // read back what was written
  bool com1Given = false;
  bool help = false;
  bool version = false;
  std::string error;  // not empty: the command line was wrong
};

Options parseOptions(const std::vector<std::string>& arguments);
std::vector<std::string_view> optionNames();  // every long option parseOptions takes
// What the rig server lays open, if more than the user's own clients on
// this computer: a warning to print, or empty.
std::string rigServerWarning(const Options& o);
bool loopbackAddress(const std::string& address);  // 127.0.0.0/8, ::1 or "localhost"
std::string helpText();                            // --help
std::string versionText();                         // --version
// After a wrong command line: the error and where to read more.
std::string commandLineErrorText(const std::string& error);

}  // namespace veltrano
