#pragma once

#include <string>

#include "sim/unique_fd.h"

namespace veltrano::sim {

// A pseudo-terminal pair standing in for the radio's serial cable. The radio
// holds the master side; any program opens the slave device as if it were
// the serial port. The slave starts in raw mode (no echo, no line editing,
// no CR/LF translation) at 4800 baud, 8 data bits, 2 stop bits.
class PseudoTerminal {
 public:
  // Throws std::system_error when the system has no pseudo-terminal to give.
  static PseudoTerminal open();

  int master() const { return master_.get(); }
  const std::string& slavePath() const { return slavePath_; }

 private:
  PseudoTerminal(UniqueFd master, std::string slavePath);
  UniqueFd master_;
  std::string slavePath_;
};

}  // namespace veltrano::sim
