// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated TS-850S behind the fake serial port: what the program writes
// goes to the radio's own command handling, and the radio's answers wait on
// the port for the receive handler.
#include <string>
#include <vector>

#include "sim/transceiver.h"
#include "support/fake_platform.h"

namespace veltrano::testing {

class SimulatedRadio {
 public:
  // Answers every write of the rig's program from now on; the radio's time
  // is the rig's clock.
  explicit SimulatedRadio(TestRig& rig, sim::TransceiverSettings settings = {});
  SimulatedRadio(const SimulatedRadio&) = delete;
  SimulatedRadio& operator=(const SimulatedRadio&) = delete;

  // One command as the program sent it, up to and with its ";", and what the
  // radio sent back while taking it.
  struct Exchange {
    std::string command;
    std::string answer;
  };
  const std::vector<Exchange>& exchanges() const { return exchanges_; }
  // The commands the radio answered with "?;".
  std::vector<std::string> refused() const;

  sim::RadioState& state() { return radio_.state(); }

 private:
  std::string take(std::string_view written);

  TestRig& rig_;
  sim::Transceiver radio_;
  std::string command_;
  std::vector<Exchange> exchanges_;
};

}  // namespace veltrano::testing
