// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "sim/cat_text.h"
#include "sim/command_handlers.h"
#include "sim/handler_support.h"

namespace veltrano::sim::handlers {

bool setScan(RadioState& radio, std::string_view p) { return setSwitch(radio.scan, p); }
bool setAip(RadioState& radio, std::string_view p) { return setSwitch(radio.aip, p); }
bool setLock(RadioState& radio, std::string_view p) { return setSwitch(radio.frequencyLock, p); }
std::string readScan(const RadioState& radio, std::string_view) { return switchReply("SC", radio.scan); }
std::string readAip(const RadioState& radio, std::string_view) { return switchReply("MX", radio.aip); }
std::string readLock(const RadioState& radio, std::string_view) { return switchReply("LK", radio.frequencyLock); }

// Keying the transmitter stops a scan.
bool transmit(RadioState& radio, std::string_view) {
  radio.transmitting = true;
  radio.scan = false;
  return true;
}

bool receive(RadioState& radio, std::string_view) {
  radio.transmitting = false;
  return true;
}

// The voice unit reads out the frequency; nothing the computer can see
// changes.
bool voiceRecall(RadioState&, std::string_view) { return true; }

// AI1 and AI2 both make the radio report with an IF reply on every change;
// AI0 stops the reports. Hamlib sends AI0 when it opens the port.
bool setAutoInformation(RadioState& radio, std::string_view p) { return setInRange(radio.autoInformation, p, 0, 2); }

std::string readAutoInformation(const RadioState& radio, std::string_view) {
  return "AI" + digits(radio.autoInformation, 1);
}

std::string readIdentity(const RadioState&, std::string_view) { return "ID009"; }

// In memory mode TN changes the tone of the channel being worked on.
bool setTone(RadioState& radio, std::string_view p) {
  const std::optional<int> tone = parseInRange(p, 1, toneCount);
  if (!tone) {
    return false;
  }
  (inMemoryMode(radio) ? radio.memoryWorking.toneNumber : radio.toneNumber) = *tone;
  return true;
}

std::string readTone(const RadioState& radio, std::string_view) { return "TN" + digits(toneNumberNow(radio), 2); }

}  // namespace veltrano::sim::handlers
