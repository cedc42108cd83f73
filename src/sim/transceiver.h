// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/command_framer.h"
#include "sim/fault_options.h"
#include "sim/radio_state.h"
#include "sim/s_meter_walk.h"

namespace veltrano::sim {

using Millis = std::chrono::milliseconds;

struct TransceiverSettings {
  std::uint32_t seed = 1;
  FaultOptions faults;
  Millis meterPeriod{1000};  // how often the S-meter moves
  Millis scanPeriod{500};    // how often a running scan moves on
};

// The radio itself, without the serial line: characters in, characters out.
// Time is given by the caller (milliseconds since power-on), so everything
// it does is reproducible.
class Transceiver {
 public:
  explicit Transceiver(TransceiverSettings settings = {});

  // Takes characters from the computer; gives what the radio sends back:
  // replies, error answers and, with auto information on, IF reports.
  std::string receive(std::string_view characters, Millis now);
  // Lets time pass up to now: the S-meter moves, a scan steps on. Gives any
  // IF reports that auto information sends for it.
  std::string advance(Millis now);
  // When advance next has something to do.
  Millis nextEvent() const;

  const RadioState& state() const { return radio_; }
  RadioState& state() { return radio_; }

 private:
  std::string execute(const Command& command, Millis now);
  // The answer a fault option gives in place of the command, if one does.
  std::optional<std::string> faultAnswer(Millis now);
  std::string reportIfChanged(const std::string& before) const;
  // An answer as often as the repeat fault says.
  std::string repeated(const std::string& answer) const;
  void scanStep();
  std::string send(std::string text);

  TransceiverSettings settings_;
  RadioState radio_;
  CommandFramer framer_;
  SMeterWalk meter_;
  Millis nextMeter_;
  Millis nextScan_{0};
  Millis silentUntil_{-1};
  long commandsCounted_ = 0;
  long charactersSent_ = 0;
};

}  // namespace veltrano::sim
