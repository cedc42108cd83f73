// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/command_line.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "version.h"

namespace veltrano::sim {
namespace {

// Turns the argument list into either a filled CommandLine or a Usage text to print.
// parseCommandLine walks the arguments once, left to right: options that stand alone are handled
// first, then the next argument is taken as a value, which --link keeps as text and the rest must
// pass through number and applyNumber. A repeated option keeps its last value. The first request
// for help or version, or the first error, ends the walk.
constexpr const char* usageText =
    "Usage: ts850sim [OPTION]...\n"
    "Simulate a Kenwood TS-850S transceiver on a pseudo-terminal, for any program\n"
    "that talks to the radio over its serial port. Prints the device's path and runs\n"
    "until interrupted (SIGINT, SIGTERM or SIGHUP).\n"
    "\n"
    "      --link PATH         also make PATH a symbolic link to the device\n"
    "      --trace             print the traffic both ways on standard output\n"
    "      --seed N            seed of the S-meter's random walk (default 1)\n"
    "      --no-pacing         send replies at once instead of at 4800 baud\n"
    "      --latency MS        delay before each reply (default 20)\n"
    "      --meter-ms MS       how often the S-meter moves (default 1000)\n"
    "      --scan-ms MS        how often a scan steps (default 500)\n"
    "      --error-every N     answer E; in place of every Nth command\n"
    "      --busy-every N      answer O; in place of every Nth command\n"
    "      --drop-every N      lose every Nth character sent\n"
    "      --silent-every N    ignore every Nth command and go silent ...\n"
    "      --silent-ms MS      ... for this long (default 2000)\n"
    "      --repeat-replies N  send every answer to a command N times\n"
    "  -h, --help              display this help and exit\n"
    "      --version           output version information and exit\n"
    "\n"
    "Example: ts850sim --link /tmp/ts850 & veltrano --com1 /tmp/ts850\n";

// The whole text must be a non-negative decimal number that fits a long: "12ms", "-5", "+5", an
// empty text and an overflowing one all give nullopt.
std::optional<long> number(const std::string& text) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0) {
    return std::nullopt;
  }
  return value;
}

// The true flag marks the text as an error, which sets it apart from the help and version texts.
Usage usageError(const std::string& message) {
  return {message + "\nTry 'ts850sim --help' for more information.\n", true};
}

// Applies one option that takes a number; false if the name is not one.
bool applyNumber(CommandLine& line, const std::string& name, long value) {
  SimulatorOptions& o = line.options;
  const int count = static_cast<int>(value);
  if (name == "--seed") {
    o.radio.seed = static_cast<std::uint32_t>(value);
  } else if (name == "--latency") {
    o.line.latency = Millis(value);
  } else if (name == "--meter-ms") {
    // A period of 0 is raised to 1 ms, so the meter period stays positive; the scan period is
    // treated alike.
    o.radio.meterPeriod = Millis(std::max(1L, value));
  } else if (name == "--scan-ms") {
    o.radio.scanPeriod = Millis(std::max(1L, value));
  } else if (name == "--error-every") {
    o.radio.faults.errorEvery = count;
  } else if (name == "--busy-every") {
    o.radio.faults.busyEvery = count;
  } else if (name == "--drop-every") {
    o.radio.faults.dropEvery = count;
  } else if (name == "--silent-every") {
    o.radio.faults.silentEvery = count;
  } else if (name == "--silent-ms") {
    o.radio.faults.silentFor = Millis(value);
  } else if (name == "--repeat-replies") {
    o.radio.faults.repeatReplies = count;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::variant<CommandLine, Usage> parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  // The field's own default is 0, so the 2000 ms promised in the usage text is set here, before
  // the loop, where --silent-ms can still replace it.
  line.options.radio.faults.silentFor = Millis(2000);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    // Help counts only where an option name is expected: in "--seed --help" the second word is
    // taken as the seed's value and refused as not a number.
    if (name == "--help" || name == "-h") {
      return Usage{usageText, false};
    }
    if (name == "--version") {
      return Usage{std::string("ts850sim ") + programVersion + "\n" + copyrightLines, false};
    }
    if (name == "--trace") {
      line.trace = true;
      continue;
    }
    if (name == "--no-pacing") {
      line.options.line.pacing = false;
      continue;
    }
    // Options that stand alone have been dealt with above, so a last argument reaching this point
    // is either unknown or lacks its value; the message covers both.
    if (i + 1 >= arguments.size()) {
      return usageError("ts850sim: unknown option or missing value: " + name);
    }
    // Advancing i here keeps the value from being read as an option on the next turn.
    const std::string& value = arguments[++i];
    if (name == "--link") {
      line.linkPath = value;
      continue;
    }
    const std::optional<long> n = number(value);
    if (!n) {
      return usageError("ts850sim: " + name + " needs a number, not " + value);
    }
    if (!applyNumber(line, name, *n)) {
      return usageError("ts850sim: unknown option: " + name);
    }
  }
  return line;
}

}  // namespace veltrano::sim
