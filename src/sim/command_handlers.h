// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "sim/radio_state.h"

// The handlers behind the rows of the command table, one group per file.
namespace veltrano::sim::handlers {

// Frequency, mode and source (command_handlers_tuning.cpp).
bool setVfoA(RadioState& radio, std::string_view p);
bool setVfoB(RadioState& radio, std::string_view p);
std::string readVfoA(const RadioState& radio, std::string_view p);
std::string readVfoB(const RadioState& radio, std::string_view p);
bool setMode(RadioState& radio, std::string_view p);
std::string readMode(const RadioState& radio, std::string_view p);
bool stepUp(RadioState& radio, std::string_view p);
bool stepDown(RadioState& radio, std::string_view p);
bool setReceiveSource(RadioState& radio, std::string_view p);
bool setTransmitSource(RadioState& radio, std::string_view p);
std::string readReceiveSource(const RadioState& radio, std::string_view p);
std::string readTransmitSource(const RadioState& radio, std::string_view p);
std::string readInformation(const RadioState& radio, std::string_view p);

// Memory channels (command_handlers_memory.cpp).
bool selectChannel(RadioState& radio, std::string_view p);
// Ignores p and pads the channel to two digits after a blank, so channel 7 reads "MC 07".
std::string readChannel(const RadioState& radio, std::string_view p);
// The first character of p picks the half and the third and fourth the channel; the second is not
// looked at. If either field fails to parse the reply is an empty string. The channel in use stays
// as it is.
std::string readMemory(const RadioState& radio, std::string_view p);
// Fields are cut from fixed positions, so p must already have its full length. Everything is
// parsed before the radio is touched: a false return leaves the memories as they were. A tone
// switched on with number 0 is refused, unless the frequency is zero, which erases before mode and
// tone are checked. Writing to the channel in use recalls it again, so the radio doesn't go on
// working with the old contents.
bool writeMemory(RadioState& radio, std::string_view p);

// RIT, XIT and their offset (command_handlers_offset.cpp).
bool setRit(RadioState& radio, std::string_view p);
// Changes the switch alone; the offset, which RIT shares, keeps its value.
bool setXit(RadioState& radio, std::string_view p);
std::string readRit(const RadioState& radio, std::string_view p);
std::string readXit(const RadioState& radio, std::string_view p);
// A step at the upper limit is clamped and still returns true, so the sender isn't told that
// nothing moved.
bool offsetUp(RadioState& radio, std::string_view p);
bool offsetDown(RadioState& radio, std::string_view p);
// Leaves the RIT and XIT switches alone. As the steps are relative, a known offset is reached by
// clearing first: RC and then five RU give +100 Hz.
bool offsetClear(RadioState& radio, std::string_view p);

// Switches and settings (command_handlers_settings.cpp).
bool setScan(RadioState& radio, std::string_view p);
bool setAip(RadioState& radio, std::string_view p);
bool setLock(RadioState& radio, std::string_view p);
std::string readScan(const RadioState& radio, std::string_view p);
std::string readAip(const RadioState& radio, std::string_view p);
std::string readLock(const RadioState& radio, std::string_view p);
bool transmit(RadioState& radio, std::string_view p);
bool receive(RadioState& radio, std::string_view p);
bool voiceRecall(RadioState& radio, std::string_view p);
bool setAutoInformation(RadioState& radio, std::string_view p);
std::string readAutoInformation(const RadioState& radio, std::string_view p);
std::string readIdentity(const RadioState& radio, std::string_view p);
bool setTone(RadioState& radio, std::string_view p);
std::string readTone(const RadioState& radio, std::string_view p);

// Filters, pitch, slope and meters (command_handlers_receiver.cpp).
bool setFilters(RadioState& radio, std::string_view p);
std::string readFilters(const RadioState& radio, std::string_view p);
bool setPitch(RadioState& radio, std::string_view p);
std::string readPitch(const RadioState& radio, std::string_view p);
bool setSlopeLow(RadioState& radio, std::string_view p);
bool setSlopeHigh(RadioState& radio, std::string_view p);
std::string readSlopeLow(const RadioState& radio, std::string_view p);
std::string readSlopeHigh(const RadioState& radio, std::string_view p);
std::string readSMeter(const RadioState& radio, std::string_view p);
bool setMeterFunction(RadioState& radio, std::string_view p);
std::string readMeter(const RadioState& radio, std::string_view p);

}  // namespace veltrano::sim::handlers
