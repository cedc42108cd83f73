// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/simulated_radio.h"

namespace veltrano::testing {

// Cuts the program's writes into commands at each ";" and logs each with its answer, which
// refused() later searches.
SimulatedRadio::SimulatedRadio(TestRig& rig, sim::TransceiverSettings settings) : rig_(rig), radio_(settings) {
  // The responder keeps this object's address, so the object must outlive the rig's last write.
  rig_.serial.responder = [this](std::string_view written) { return take(written); };
}

std::string SimulatedRadio::take(std::string_view written) {
  std::string answers;
  for (char c : written) {
    // One byte at a time, so that "IF;ID;" in one write still gives each command its own answer.
    const std::string answer = radio_.receive(std::string_view(&c, 1), sim::Millis(rig_.clock.ms));
    answers += answer;
    // Kept between calls: "IF" and then ";" log one "IF;".
    command_ += c;
    if (c == ';') {
      exchanges_.push_back({command_, answer});
      command_.clear();
    }
  }
  return answers;
}

std::vector<std::string> SimulatedRadio::refused() const {
  std::vector<std::string> out;
  for (const Exchange& e : exchanges_)
    if (e.answer.find("?;") != std::string::npos) out.push_back(e.command);
  return out;
}

}  // namespace veltrano::testing
