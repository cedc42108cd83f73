// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/unique_fd.h"

namespace veltrano::sim {

// A pseudo-terminal pair standing in for the radio's serial cable. The radio
// holds the master side; any program opens the slave device as if it were
// the serial port. The slave starts in raw mode (no echo, no line editing,
// no CR/LF translation) at 4800 baud, 8 data bits, 2 stop bits.
//
// The radio keeps a descriptor of the slave open itself, so the master does
// not report a hang-up while no program has the port and the radio can sleep
// until something happens; who opens and closes the slave it learns from the
// file system's notifications instead.
class PseudoTerminal {
 public:
  // Throws std::system_error when the system has no pseudo-terminal (or no
  // notification watch) to give.
  static PseudoTerminal open();

  int master() const { return master_.get(); }
  const std::string& slavePath() const { return slavePath_; }

  // Readable when a program has opened or closed the slave.
  int openingsFd() const { return watch_.get(); }
  struct Openings {
    bool programThere = false;  // some program has the slave open now
    bool closed = false;        // the last program had closed it since the previous look
  };
  // Takes the notifications that have arrived.
  Openings takeOpenings();

  // What the radio sent that no program has read is gone.
  void discardUnread();
  // A program's exclusive hold (TIOCEXCL) is lifted, also when it ended
  // without lifting it.
  void releaseExclusiveUse();

 private:
  PseudoTerminal(UniqueFd master, UniqueFd slave, UniqueFd watch, std::string slavePath);
  UniqueFd master_;
  UniqueFd slave_;
  UniqueFd watch_;
  std::string slavePath_;
  int programs_ = 0;  // opens less closes by other descriptors than the radio's own
};

}  // namespace veltrano::sim
