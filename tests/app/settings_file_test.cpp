// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: its lines, where it is looked for, the command line over
// it, and what --show-config prints.
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/platform_error.h"
#include "support/fake_platform.h"

namespace veltrano {
namespace {

// Turns settings text and command lines into Options and prints them back, checking values, error
// texts and the recorded origin of each setting. fromFile gives text straight to readSettings; the
// tests of optionsInForce keep their files in a FakeFileSystem, where a failure to open or read
// can be forced and files left open are counted. This path is both a key in that file map and the
// argument that names the default settings file, so the two must stay the same.
const std::string usual = "/home/ham/.config/veltrano/veltrano.conf";

// The name given here is only a label for the error messages. Options starts from its defaults, so
// whatever the text does not mention keeps them.
Options fromFile(const std::string& text) {
  Options o;
  readSettings(text, "f.conf", o);
  return o;
}

TEST(SettingsFile, EveryWrongLineIsNamedWithItsLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"com5 = /dev/ttyUSB0", "f.conf:1: unknown setting 'com5'"},
      {"# the station\n\ncom1 /dev/ttyUSB0\n",
       "f.conf:3: not a setting of the form 'name = value': 'com1 /dev/ttyUSB0'"},
      {"com1 = /dev/ttyUSB0\r\n--com2 = /dev/ttyUSB1\r\n", "f.conf:2: unknown setting '--com2'"},
      {"= /dev/ttyUSB0", "f.conf:1: unknown setting ''"},
      {"h = yes", "f.conf:1: unknown setting 'h'"},
      {"simulator = maybe", "f.conf:1: 'simulator' takes yes or no, not 'maybe'"},
      {"simulator", "f.conf:1: not a setting of the form 'name = value': 'simulator'"},
      {"trace =", "f.conf:1: 'trace' needs a value"},
      {"rig-server = ", "f.conf:1: 'rig-server' needs a value"},
      {"utc-offset = noon", "f.conf:1: 'utc-offset' needs an offset such as +02:00 or -5, not 'noon'"},
      {"rig-server = 99999", "f.conf:1: 'rig-server' needs [ADDRESS:]PORT, not '99999'"},
      {"rig-server-clients = 0", "f.conf:1: 'rig-server-clients' needs a number from 1 to 200, not '0'"},
      // What the program is to do this once is no setting.
      {"help = yes", "f.conf:1: 'help' is not a setting: give --help on the command line"},
      {"list-ports = yes", "f.conf:1: 'list-ports' is not a setting: give --list-ports on the command line"},
      {"export-adif = logbook.lgb", "f.conf:1: 'export-adif' is not a setting: give --export-adif on the command line"},
      {"output = log.adx", "f.conf:1: 'output' is not a setting: give --output on the command line"},
      {"write-memories = a.str",
       "f.conf:1: 'write-memories' is not a setting: give --write-memories on the command line"},
      {"config = other.conf", "f.conf:1: 'config' is not a setting: give --config on the command line"},
      {"no-config = yes", "f.conf:1: 'no-config' is not a setting: give --no-config on the command line"},
      {"show-config = yes", "f.conf:1: 'show-config' is not a setting: give --show-config on the command line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The whole message is compared, so a new wording in the reader needs the same change in this
    // table.
    EXPECT_EQ(fromFile(c.text).error, c.error);
  }
}

TEST(SettingsFile, LinesGiveTheSettingsAndWhereEachCameFrom) {
  // The com1 line has blanks in front, a tab before the "=", and blanks and a carriage return at
  // its end, none of which may reach the value. The blank inside "cat trace" must stay.
  const Options o = fromFile(
      "# the station\n"
      "  com1\t=  /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0  \r\n"
      "rig-server = 127.0.0.1:4600\n"
      "\n"
      "trace = /var/tmp/cat trace\n"
      "simulator = yes\n"
      "simulator = no\n"
      "utc-offset = +01:00");  // no line end at the end
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.portDevices[0], "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0");
  EXPECT_TRUE(o.com1Given);
  EXPECT_TRUE(o.rigServer);
  EXPECT_EQ(o.rigServerPort, 4600);
  EXPECT_EQ(o.traceFile, "/var/tmp/cat trace");
  EXPECT_FALSE(o.simulator);  // the later line holds
  EXPECT_EQ(o.utcOffset, "+01:00");
  const std::map<std::string, std::string, std::less<>> origins{{"com1", "settings file, line 2"},
                                                                {"rig-server", "settings file, line 3"},
                                                                {"trace", "settings file, line 5"},
                                                                {"simulator", "settings file, line 7"},
                                                                {"utc-offset", "settings file, line 8"}};
  EXPECT_EQ(o.origins, origins);
}

// The first argument is used as it is when it is an absolute path, the second only after ".config"
// is added. An empty result means that there is no place to look, and optionsInForce takes it
// without an error.
TEST(SettingsFile, UsualPlace) {
  EXPECT_EQ(usualSettingsFile("/tmp/x", "/home/ham"), "/tmp/x/veltrano/veltrano.conf");
  EXPECT_EQ(usualSettingsFile(nullptr, "/home/ham"), usual);
  EXPECT_EQ(usualSettingsFile("", "/home/ham"), usual);
  EXPECT_EQ(usualSettingsFile("config", "/home/ham"), usual);  // not an absolute path: passed over
  EXPECT_EQ(usualSettingsFile(nullptr, ""), "");
  EXPECT_EQ(usualSettingsFile(nullptr, nullptr), "");
}

// The file first, then the command line over it; --config and --no-config
// choose the file.
TEST(SettingsFile, TheCommandLineWinsOverTheFile) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string com1;
    bool simulator;
    std::string traceFile;
    // The path that was chosen, kept even when reading it failed; empty when no file is used.
    std::string settingsFile;
    std::string error;
  };
  const std::string other = "/srv/radio.conf";
  // A file named by --config takes the place of the usual one and is not laid over it: com1 falls
  // back to /dev/ttyS0 since the other file does not set it. A wrong command line ends the work
  // before any file is read, so the last row shows defaults and no settings file.
  const Case cases[] = {
      {"file alone", {}, "/dev/ttyUSB0", true, "", usual, ""},
      {"command line over it", {"--com1", "/dev/ttyUSB1", "--simulator=no"}, "/dev/ttyUSB1", false, "", usual, ""},
      {"--config", {"--config", other}, "/dev/ttyS0", false, "other.trace", other, ""},
      {"--config over by the command line", {"--config=" + other, "--trace", "t"}, "/dev/ttyS0", false, "t", other, ""},
      {"--no-config", {"--no-config"}, "/dev/ttyS0", false, "", "", ""},
      {"--config missing",
       {"--config", "/nowhere.conf"},
       "/dev/ttyS0",
       false,
       "",
       "/nowhere.conf",
       "cannot read the settings file /nowhere.conf: not found"},
      {"a wrong command line first", {"--com9"}, "/dev/ttyS0", false, "", "", "unrecognized option '--com9'"},
  };
  // One file system serves all the rows, so the count of open files at the end covers the failed
  // rows as well.
  testing::FakeFileSystem files;
  files.files[usual] = "com1 = /dev/ttyUSB0\nsimulator = yes\n";
  files.files[other] = "trace = other.trace\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Options o = optionsInForce(c.arguments, files, usual);
    EXPECT_EQ(o.error, c.error);
    EXPECT_EQ(o.portDevices[0], c.com1);
    EXPECT_EQ(o.simulator, c.simulator);
    EXPECT_EQ(o.traceFile, c.traceFile);
    EXPECT_EQ(o.settingsFile, c.settingsFile);
  }
  EXPECT_EQ(files.openFiles(), 0u);
}

TEST(SettingsFile, AMissingUsualFileIsNoneAndAnyOtherFailureIsAnError) {
  testing::FakeFileSystem files;
  // The usual path is not in the map yet. Its absence is no error, unlike that of a file named by
  // --config in the test above.
  Options o = optionsInForce({"--com1", "/dev/ttyUSB0"}, files, usual);
  EXPECT_EQ(o.error, "");
  EXPECT_FALSE(o.settingsFileRead);
  EXPECT_EQ(o.portDevices[0], "/dev/ttyUSB0");
  EXPECT_EQ(optionsInForce({}, files, "").error, "");  // no HOME: no file

  // A file that is there must be right: from here on the usual file holds a wrong line.
  files.files[usual] = "com5 = /dev/ttyUSB0\n";
  EXPECT_EQ(optionsInForce({}, files, usual).error, usual + ":1: unknown setting 'com5'");
  // Neither the help nor the version, nor --no-config, read it.
  EXPECT_TRUE(optionsInForce({"--help"}, files, usual).help);
  // The wrong line is still in the file, so an empty error shows that the file was not read.
  EXPECT_EQ(optionsInForce({"--version"}, files, usual).error, "");
  EXPECT_EQ(optionsInForce({"--no-config"}, files, usual).error, "");

  // One byte over the limit, 65537 in all. The text is a single comment, so nothing but its length
  // can cause the error.
  files.files[usual] = std::string(64 * 1024 + 1, '#');
  EXPECT_EQ(optionsInForce({}, files, usual).error, "cannot read the settings file " + usual + ": longer than 64 KiB");
  // A valid file again, so that the errors below can come only from the forced failures.
  files.files[usual] = "com1 = /dev/ttyUSB0\n";
  files.failRead = ErrorKind::ioError;
  EXPECT_EQ(optionsInForce({}, files, usual).error, "cannot read the settings file " + usual + ": read failed");
  // Cleared first, so that the next error is the one from opening.
  files.failRead = std::nullopt;
  files.failOpen = ErrorKind::permissionDenied;
  EXPECT_EQ(optionsInForce({}, files, usual).error, "cannot read the settings file " + usual + ": cannot open");
  // The forced read failure comes after a successful open, so this also shows that the file is
  // closed on that path.
  EXPECT_EQ(files.openFiles(), 0u);
}

TEST(SettingsFile, ShowConfigNamesEachSettingAndWhereItCameFrom) {
  testing::FakeFileSystem files;
  files.files[usual] =
      "com1 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0\n"
      "rig-server = yes\n"
      "utc-offset = +01:00\n";
  // rig-server is in the file and on the command line: both its value and its origin must be those
  // of the command line, while com1 and utc-offset keep their line numbers.
  const Options o =
      optionsInForce({"--show-config", "--com2", "/dev/ttyUSB1", "--rig-server=[::1]:4600"}, files, usual);
  ASSERT_EQ(o.error, "");
  EXPECT_TRUE(o.showConfig);
  // The origins line up in one column. The com1 path is too long for it and is followed by two
  // blanks instead, which the last test relies on to find the end of a value.
  EXPECT_EQ(settingsText(o),
            "settings file: /home/ham/.config/veltrano/veltrano.conf\n"
            "com1 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0  settings file, line 1\n"
            "com2 = /dev/ttyUSB1                     command line\n"
            "com3 = /dev/ttyS2                       default\n"
            "com4 = /dev/ttyS3                       default\n"
            "simulator = no                          default\n"
            "no-handshake = no                       default\n"
            "trace =                                 default\n"
            "utc-offset = +01:00                     settings file, line 3\n"
            "adx = no                                default\n"
            "verify = no                             default\n"
            "rig-server = [::1]:4600                 command line\n"
            "rig-server-any-user = no                default\n"
            "rig-server-clients = 16                 default\n"
            "rig-server-vfo-mode = no                default\n");
  // The path is still shown when no file is there, and the defaults follow it.
  EXPECT_TRUE(settingsText(optionsInForce({}, files, "/nowhere.conf"))
                  .starts_with("settings file: /nowhere.conf (not there)\ncom1 = /dev/ttyS0  "));
  EXPECT_TRUE(
      settingsText(optionsInForce({"--no-config"}, files, usual)).starts_with("settings file: none (--no-config)\n"));
}

// Each setting, written in the file as --show-config prints it, reads back
// the same: a setting added to the options needs a row here.
TEST(SettingsFile, EverySettingReadsBackAsShown) {
  // Samples should differ from the defaults, such as 40 clients against 16 or yes against no;
  // otherwise a line without effect would show the same value.
  const std::map<std::string, std::string> samples{
      {"com1", "/dev/ttyUSB0"},
      {"com2", "/dev/ttyUSB1"},
      {"com3", "/dev/ttyACM0"},
      {"com4", "/tmp/ts850"},
      {"simulator", "yes"},
      {"trace", "cat.trace"},
      {"utc-offset", "-05:00"},
      {"adx", "yes"},
      {"verify", "yes"},
      {"rig-server", "[::1]:4533"},
      {"rig-server-any-user", "yes"},
      {"rig-server-clients", "40"},
      {"no-handshake", "yes"},
      {"rig-server-vfo-mode", "yes"},
  };
  std::set<std::string> settings;
  for (const std::string_view name : settingNames()) settings.emplace(name);
  std::set<std::string> sampled;
  for (const auto& [name, value] : samples) sampled.insert(name);
  // Compared as sets, so order does not matter, but a setting without a sample fails and so does a
  // sample without a setting.
  EXPECT_EQ(settings, sampled);
  for (const auto& [name, value] : samples) {
    SCOPED_TRACE(name);
    const Options o = fromFile(name + " = " + value + "\n");
    ASSERT_EQ(o.error, "");
    const std::string shown = settingsText(o);
    // The line end in front ties the name to the start of a line, and " = " behind it keeps
    // "rig-server" from matching "rig-server-clients". The heading line makes this work for the
    // first setting too.
    const std::size_t at = shown.find("\n" + name + " = ");
    ASSERT_NE(at, std::string::npos) << shown;
    // at is the line end before the wanted line, so the text starts one further and stops before
    // the next line end.
    const std::string line = shown.substr(at + 1, shown.find('\n', at + 1) - at - 1);
    // The two blanks mark the end of the value: a shown "400" would not pass for "40".
    EXPECT_TRUE(line.starts_with(name + " = " + value + "  ")) << line;
    EXPECT_TRUE(line.ends_with("  settings file, line 1")) << line;
  }
}

}  // namespace
}  // namespace veltrano
