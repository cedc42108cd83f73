// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include <gtest/gtest.h>

#include <regex>

namespace veltrano {
namespace {

// Feeds argument lists to parseOptions and checks the Options it returns. Values not given keep
// their defaults, or those of the Options passed as second argument, and a bad command line is
// reported as text in error. The warnings about an exposed rig server are made from the parsed
// Options, and the help text is held against the program's own lists of options and settings. The
// tests share no state and can run in any order.
TEST(Options, PortDevicesAndFlags) {
  Options o = parseOptions({"--com1", "/dev/ttyUSB0", "--com3=/tmp/radio", "--simulator"});
  EXPECT_TRUE(o.error.empty());
  EXPECT_EQ(o.portDevices[0], "/dev/ttyUSB0");
  // COM2 was not named, so it keeps its default; the device of COMn is at index n - 1.
  EXPECT_EQ(o.portDevices[1], "/dev/ttyS1");
  EXPECT_EQ(o.portDevices[2], "/tmp/radio");
  EXPECT_TRUE(o.simulator);
  EXPECT_TRUE(parseOptions({"--help"}).help);
  EXPECT_TRUE(parseOptions({"-h"}).help);
  EXPECT_TRUE(parseOptions({"--version"}).version);
  EXPECT_TRUE(parseOptions({"--list-ports"}).listPorts);
  EXPECT_EQ(parseOptions({"--trace", "cat.trace"}).traceFile, "cat.trace");
  EXPECT_EQ(parseOptions({"--trace=/tmp/cat.trace"}).traceFile, "/tmp/cat.trace");
  EXPECT_EQ(parseOptions({}).traceFile, "");  // no trace unless asked for
}

// A switch that a settings file may have turned on is turned off again by
// "=no" on the command line; --list-ports=names is the list for completion.
TEST(Options, SwitchesTakeYesOrNoJoined) {
  // Stands for what a settings file turned on; the arguments are then applied over it.
  Options file;
  file.simulator = file.rigServer = file.verify = true;
  // --adx=no passes without --export-adif, while a plain --adx there is an error.
  const Options o = parseOptions({"--simulator=no", "--rig-server=no", "--verify=yes", "--adx=no"}, file);
  EXPECT_EQ(o.error, "");
  EXPECT_FALSE(o.simulator);
  EXPECT_FALSE(o.rigServer);
  EXPECT_TRUE(o.verify);
  EXPECT_FALSE(o.adx);
  EXPECT_TRUE(parseOptions({"--rig-server=yes"}).rigServer);
  EXPECT_FALSE(parseOptions({"--list-ports"}).listPortNames);
  EXPECT_TRUE(parseOptions({"--list-ports=names"}).listPortNames);
  // The word names counts only when joined by =; on its own it is a stray argument.
  EXPECT_EQ(parseOptions({"--list-ports", "names"}).error, "unexpected argument 'names'");
}

TEST(Options, FileTools) {
  // The logbook name is optional. The next argument begins with --, so it is not taken as the name
  // and logbook.lgb stands.
  const Options adif = parseOptions({"--export-adif", "--utc-offset", "+02:00"});
  EXPECT_TRUE(adif.exportAdif);
  EXPECT_EQ(adif.adifLogbook, "logbook.lgb");
  EXPECT_EQ(adif.utcOffset, "+02:00");
  EXPECT_EQ(parseOptions({"--export-adif", "old.lgb"}).adifLogbook, "old.lgb");
  EXPECT_EQ(parseOptions({"--export-adif=x.lgb"}).adifLogbook, "x.lgb");
  const Options adx = parseOptions({"--export-adif", "old.lgb", "--output", "old.adx", "--adx"});
  EXPECT_EQ(adx.adifLogbook, "old.lgb");
  EXPECT_EQ(adx.adifOutput, "old.adx");
  EXPECT_TRUE(adx.adx);
  EXPECT_EQ(parseOptions({"--export-csv", "a.str"}).exportCsv, "a.str");
  // Takes two values, the CSV to read and the memory file to write; leaving out the second is an
  // error.
  const Options import = parseOptions({"--import-csv", "list.csv", "a.str"});
  EXPECT_EQ(import.importCsv, "list.csv");
  EXPECT_EQ(import.importTarget, "a.str");
  EXPECT_FALSE(parseOptions({"--import-csv", "list.csv"}).error.empty());
}

TEST(Options, RigServerPlace) {
  struct Case {
    std::vector<std::string> arguments;
    bool on;
    std::string address;
    int port;
  };
  const Case cases[] = {
      {{}, false, "127.0.0.1", 4532},
      {{"--rig-server"}, true, "127.0.0.1", 4532},
      {{"--rig-server", "4533"}, true, "127.0.0.1", 4533},
      {{"--rig-server=0.0.0.0:4000"}, true, "0.0.0.0", 4000},
      {{"--rig-server", "--simulator"}, true, "127.0.0.1", 4532},
      {{"--rig-server=[::1]:4533"}, true, "::1", 4533},
      {{"--rig-server", "[::1]"}, true, "::1", 4532},
      {{"--rig-server", "::1"}, true, "::1", 4532},
      {{"--rig-server=fe80::1:4000"}, true, "fe80::1:4000", 4532},  // an IPv6 address alone: bracket it to give a port
  };
  for (const Case& c : cases) {
    // back() needs at least one element, so the empty command line gets a name of its own.
    SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments.back());
    const Options o = parseOptions(c.arguments);
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_EQ(o.rigServer, c.on);
    EXPECT_EQ(o.rigServerAddress, c.address);
    EXPECT_EQ(o.rigServerPort, c.port);
  }
  const Options vfoMode = parseOptions({"--rig-server", "--rig-server-vfo-mode"});
  EXPECT_TRUE(vfoMode.rigServerVfoMode);
  EXPECT_EQ(vfoMode.rigServerPort, 4532);
  EXPECT_FALSE(parseOptions({"--rig-server"}).rigServerVfoMode);
  // 99999 is past 65535, the highest port number. The next ones fail on a port that is no number,
  // an empty port, a missing closing bracket and a bracketed text that is not an IPv6 address.
  EXPECT_FALSE(parseOptions({"--rig-server=99999"}).error.empty());
  EXPECT_FALSE(parseOptions({"--rig-server=host:x"}).error.empty());
  EXPECT_FALSE(parseOptions({"--rig-server=[::1]:"}).error.empty());
  EXPECT_FALSE(parseOptions({"--rig-server=[::1"}).error.empty());
  EXPECT_FALSE(parseOptions({"--rig-server=[nohost]:4532"}).error.empty());
  EXPECT_EQ(16, parseOptions({"--rig-server"}).rigServerClients);
  EXPECT_EQ(40, parseOptions({"--rig-server", "--rig-server-clients", "40"}).rigServerClients);
  EXPECT_EQ(200, parseOptions({"--rig-server-clients=200"}).rigServerClients);
}

// A rig server beyond the user's own clients on this computer is said so,
// with what it lays open.
TEST(Options, RigServerWarningNamesWhatIsLaidOpen) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> said;  // empty: no warning
  } cases[] = {
      {{"--rig-server"}, {}},
      {{"--rig-server=127.0.0.2:4000"}, {}},
      {{"--rig-server=localhost:4000"}, {}},
      {{"--rig-server=[::1]:4000"}, {}},
      {{"--rig-server=[::]:4000"}, {"[::]:4000", "other computers"}},
      {{"--rig-server=0.0.0.0:4000"}, {"0.0.0.0:4000", "other computers", "transmitter", "--rig-server-any-user"}},
      {{"--rig-server=192.168.1.5:4532", "--rig-server-any-user"}, {"192.168.1.5:4532", "lets everyone in"}},
      {{"--rig-server", "--rig-server-any-user"}, {"every user of this computer", "127.0.0.1:4532"}},
      {{"--rig-server-any-user"}, {}},  // no server, nothing laid open
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    SCOPED_TRACE(line);
    const Options o = parseOptions(c.arguments);
    ASSERT_TRUE(o.error.empty()) << o.error;
    const std::string warning = rigServerWarning(o);
    // Compares two booleans: a warning must appear exactly when the case lists text for it.
    EXPECT_EQ(c.said.empty(), warning.empty()) << warning;
    for (const std::string& text : c.said) EXPECT_NE(std::string::npos, warning.find(text)) << warning;
    // The radio screen says it too, for as long as the program runs, in the
    // room right of the title bar's name.
    const std::string shown = rigServerScreenWarning(o);
    EXPECT_EQ(c.said.empty(), shown.empty()) << shown;
    EXPECT_LE(shown.size(), 36u);
  }
}

TEST(Options, BadCommandLinesAreErrors) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  // An empty joined value counts as missing for --com4=, but as a bad place for --rig-server=. A
  // joined -3 is read as the value and fails the range. -h has no joined form, so -h=me is unknown
  // as a whole, unlike --help=me. --output is refused beside --export-csv too, since it goes with
  // the ADIF export.
  const Case cases[] = {
      {{"--com5", "x"}, "unrecognized option '--com5'"},
      {{"--com2"}, "option '--com2' requires an argument"},
      {{"--com4="}, "option '--com4' requires an argument"},
      {{"--trace"}, "option '--trace' requires an argument"},
      {{"--list-ports=yes"}, "option '--list-ports' takes only =names, not 'yes'"},
      {{"--version=1"}, "option '--version' doesn't allow an argument"},
      {{"--simulator=maybe"}, "option '--simulator' takes only =yes or =no"},
      {{"--rig-server=maybe"}, "option '--rig-server' needs [ADDRESS:]PORT, not 'maybe'"},
      {{"--config", "a.conf", "--no-config"}, "options '--config' and '--no-config' exclude each other"},
      {{"--config"}, "option '--config' requires an argument"},
      {{"--help=me"}, "option '--help' doesn't allow an argument"},
      {{"-h=me"}, "unrecognized option '-h=me'"},
      {{"--import-csv"}, "option '--import-csv' requires an argument"},
      {{"--rig-server="}, "option '--rig-server' needs [ADDRESS:]PORT, not ''"},
      {{"--rig-server-clients=0"}, "option '--rig-server-clients' needs a number from 1 to 200, not '0'"},
      {{"--rig-server-clients", "201"}, "option '--rig-server-clients' needs a number from 1 to 200, not '201'"},
      {{"--rig-server-clients=-3"}, "option '--rig-server-clients' needs a number from 1 to 200, not '-3'"},
      {{"--rig-server-clients"}, "option '--rig-server-clients' requires an argument"},
      {{"--frobnicate=1"}, "unrecognized option '--frobnicate=1'"},
      {{"-x"}, "unrecognized option '-x'"},
      {{"radio"}, "unexpected argument 'radio'"},
      {{"--export-adif", "--utc-offset", "noon"},
       "option '--utc-offset' needs an offset such as +02:00 or -5, not 'noon'"},
      {{"--adx"}, "options '--output' and '--adx' go with '--export-adif'"},
      {{"--output", "x.adx", "--export-csv", "a.str"}, "options '--output' and '--adx' go with '--export-adif'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    EXPECT_EQ(parseOptions(c.arguments).error, c.error);
  }
  EXPECT_EQ(commandLineErrorText("unrecognized option '-x'"),
            "veltrano: unrecognized option '-x'\nTry 'veltrano --help' for more information.\n");
}

// GNU style: a usage line, then every option the parser takes with what it does.
TEST(Options, HelpNamesEveryOptionAndTheDialoutGroup) {
  const std::string help = helpText();
  EXPECT_TRUE(help.starts_with("Usage: veltrano [OPTION]...\n")) << help;
  for (const std::string_view option : optionNames()) {
    SCOPED_TRACE(option);
    // The blanks on both sides keep --rig-server from being found inside --rig-server-clients.
    EXPECT_NE(help.find(" " + std::string(option) + " "), std::string::npos);
  }
  // Searches from the Settings heading on, so that a name among the options above does not count.
  // Without that heading substr throws and the test fails.
  const std::string settings = help.substr(help.find("\nSettings: "));
  for (const std::string_view setting : settingNames()) {
    SCOPED_TRACE(setting);
    EXPECT_NE(settings.find(std::string(setting)), std::string::npos);
  }
  for (const char* text : {"--com1 DEVICE", "--trace FILE", "-h, --help", "dialout"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(help.find(text), std::string::npos);
  }
  // Walks the text line by line, from at to the line break at end; 79 characters fit a terminal of
  // 80 columns.
  for (std::size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1) {
    EXPECT_LE(end - at, 79u) << help.substr(at, end - at);
  }
  EXPECT_TRUE(std::regex_search(versionText(), std::regex("^veltrano [0-9]+\\.[0-9]+\\.[0-9]+\nCopyright \\(C\\) "
                                                          "[0-9]{4} .*\nLicense .*\n.*\nThere is NO WARRANTY.*\n$")))
      << versionText();
}

}  // namespace
}  // namespace veltrano

namespace veltrano {
namespace {

// com1Given tells a port named on the command line from the default one, which the device path
// alone cannot show.
TEST(Options, TheMemoryToolsTakeAFileAndKnowWhetherThePortWasGiven) {
  const Options backup = parseOptions({"--com1", "/dev/ttyUSB0", "--read-memories", "b.str", "--verify"});
  EXPECT_EQ(backup.error, "");
  EXPECT_EQ(backup.readMemories, "b.str");
  EXPECT_TRUE(backup.verify);
  EXPECT_TRUE(backup.com1Given);
  const Options restore = parseOptions({"--write-memories=b.str", "--simulator"});
  EXPECT_EQ(restore.writeMemories, "b.str");
  EXPECT_FALSE(restore.com1Given);
  EXPECT_FALSE(restore.verify);
  EXPECT_EQ(parseOptions({"--read-memories"}).error, "option '--read-memories' requires an argument");
}

}  // namespace
}  // namespace veltrano
