// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace veltrano::sim {

// A command as the radio sees it: its two letters in upper case and the
// parameters exactly as sent.
struct Command {
  std::string name;
  std::string parameters;
};

// Collects the characters from the computer into commands. Blanks, carriage
// returns and line feeds in front of a command are stray and skipped, and an
// empty command (";;") is no command at all; blanks inside a command belong
// to its parameters.
class CommandFramer {
 public:
  // Takes one character; gives the command it completes, if any. A command
  // whose first two characters are not letters comes out with an empty name.
  std::optional<Command> take(char c);

 private:
  // The radio's input buffer is short; whatever overruns it is lost and the
  // command is answered as unknown.
  static constexpr std::size_t bufferSize = 64;
  std::string pending_;
  bool overrun_ = false;
};

}  // namespace veltrano::sim
