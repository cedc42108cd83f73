// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <string>

#include "sim/cat_text.h"
#include "sim/command_handlers.h"
#include "sim/handler_support.h"

namespace veltrano::sim::handlers {
namespace {

// Sets and reads receive-side settings held in RadioState. A setter stores a value only after its
// parameter has been checked: filter codes against the filterCodes list, the others against a
// range. A reader joins the command's letters with the stored digits, except that the meter
// reading is worked out on each read from the transmit state and the chosen meter.
bool knownFilter(std::string_view code) {
  const std::optional<long> value = parseDigits(code);
  return value && std::find(filterCodes.begin(), filterCodes.end(), *value) != filterCodes.end();
}

// The transmit meters read nothing while the radio receives.
int meterReading(const RadioState& radio) {
  if (!radio.transmitting) {
    return 0;
  }
  // Indexed by meterFunction, which setMeterFunction keeps within 0 to 3; widening that range
  // needs another entry here.
  constexpr std::array readings{0, 2, 12, 8};  // none, SWR 1.2, COMP 12 dB, ALC within its zone
  return readings[radio.meterFunction];
}

}  // namespace

bool setFilters(RadioState& radio, std::string_view p) {
  // Both halves are checked before either is stored, so a bad second code leaves the first filter
  // unchanged too.
  if (!knownFilter(p.substr(0, 3)) || !knownFilter(p.substr(3, 3))) {
    return false;
  }
  radio.filter883 = static_cast<int>(*parseDigits(p.substr(0, 3)));
  radio.filter455 = static_cast<int>(*parseDigits(p.substr(3, 3)));
  return true;
}

std::string readFilters(const RadioState& radio, std::string_view) {
  return "FL" + digits(radio.filter883, 3) + digits(radio.filter455, 3);
}

bool setPitch(RadioState& radio, std::string_view p) { return setInRange(radio.pitchCode, p, 0, maxPitchCode); }
std::string readPitch(const RadioState& radio, std::string_view) { return "PT" + digits(radio.pitchCode, 2); }
bool setSlopeLow(RadioState& radio, std::string_view p) { return setInRange(radio.slopeLow, p, 0, maxSlope); }
bool setSlopeHigh(RadioState& radio, std::string_view p) { return setInRange(radio.slopeHigh, p, 0, maxSlope); }
std::string readSlopeLow(const RadioState& radio, std::string_view) { return "SL" + digits(radio.slopeLow, 2); }
std::string readSlopeHigh(const RadioState& radio, std::string_view) { return "SH" + digits(radio.slopeHigh, 2); }
std::string readSMeter(const RadioState& radio, std::string_view) { return "SM" + digits(radio.sMeter, 4); }

bool setMeterFunction(RadioState& radio, std::string_view p) { return setInRange(radio.meterFunction, p, 0, 3); }

std::string readMeter(const RadioState& radio, std::string_view) {
  // With function 2 the value is 12 while transmitting and 0 while receiving.
  return "RM" + digits(radio.meterFunction, 1) + digits(meterReading(radio), 4);
}

}  // namespace veltrano::sim::handlers
