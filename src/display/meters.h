// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
namespace veltrano {

class Context;

// How long the S-meter bar and the meter reading stand before the refresh
// goes on; the reading must stay long enough to be read.
inline constexpr int sMeterPauseMs = 120;
inline constexpr int meterReadingPauseMs = 600;

// The S-meter scale on every refresh, and its bar when an SM reply has just completed.
void drawSMeter(Context& cx);
// The transmit meter's reading bar when an RM reply has just completed.
void showMeterReading(Context& cx);

}  // namespace veltrano
