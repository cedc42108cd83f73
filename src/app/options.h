// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: veltrano [--com1 DEVICE] .. [--com4 DEVICE] [--simulator] [--no-handshake]
// [--trace FILE] [--list-ports]
// [--export-adif [FILE] [--utc-offset OFFSET] [--output FILE.adi|FILE.adx] [--adx]]
// [--export-csv NAME.str] [--import-csv FILE.csv NAME.str]
// [--read-memories NAME.str | --write-memories NAME.str [--empty-transmit-halves]] [--verify]
// [--rig-server [[ADDR:]PORT]] [--rig-server-any-user] [--rig-server-clients N]
// [--rig-server-vfo-mode]
// [--help] [--version] [--config FILE | --no-config] [--show-config]
// The settings among them may stand in a settings file as "name = value"
// lines; the command line wins over the file.
#include <array>
#include <functional>
#include <map>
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
  int rigServerClients = 16;  // served at once, 1 to maxRigServerClients
  // Hamlib's VFO mode, as rigctld -o: its clients then name the VFO in every command.
  bool rigServerVfoMode = false;
  bool listPorts = false;
  bool listPortNames = false;  // --list-ports=names: the device names alone, for shell completion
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
  // A restore may empty transmit halves the radio holds and the file lacks.
  bool emptyTransmitHalves = false;
  bool com1Given = false;  // by the command line or the settings file
  bool help = false;
  bool version = false;
  // The settings file: another one (--config), none (--no-config), and what
  // is in force printed instead of running (--show-config).
  std::string configFile;
  bool noConfig = false;
  bool showConfig = false;
  // The settings file looked for (empty: none), and whether it was there.
  std::string settingsFile;
  bool settingsFileRead = false;
  // Where each setting that is not at its default came from, by its name
  // ("com1"): "command line", or "settings file, line N".
  std::map<std::string, std::string, std::less<>> origins;
  std::string error;  // not empty: the command line or the settings file was wrong
};

// Each client is a descriptor the program's waits watch: far fewer than the
// 1024 a process may have open by default.
inline constexpr int maxRigServerClients = 200;

// The command line over `base` (the defaults, or what a settings file gave).
Options parseOptions(const std::vector<std::string>& arguments, Options base = {});
// The "name = value" lines of a settings file over `o`, the names being those
// of the long options that are settings; blank lines and lines starting with
// "#" are passed over. A line that is wrong sets o.error to "FILE:LINE: why".
void readSettings(std::string_view text, const std::string& file, Options& o);
std::vector<std::string_view> optionNames();   // every long option parseOptions takes
std::vector<std::string_view> settingNames();  // those a settings file may hold, without "--"
// --show-config: the settings file, then each setting in force, "name = value"
// and where it came from.
std::string settingsText(const Options& o);
// What the rig server lays open, if more than the user's own clients on
// this computer: a warning to print, or empty.
std::string rigServerWarning(const Options& o);
// The same in a few words for the radio screen, where it stands while the
// program runs; empty where there is nothing to warn of.
std::string rigServerScreenWarning(const Options& o);
bool loopbackAddress(const std::string& address);  // 127.0.0.0/8, ::1 or "localhost"
std::string helpText();                            // --help
std::string versionText();                         // --version
// After a wrong command line: the error and where to read more.
std::string commandLineErrorText(const std::string& error);

}  // namespace veltrano
