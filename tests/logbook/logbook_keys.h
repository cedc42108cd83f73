// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys and entries for the logbook tests.
#include <string>

#include "commands/command_rig.h"
#include "logbook/logbook_state.h"

namespace veltrano::testing {

inline const std::string altE = extendedKey(scanCode::altE);
inline const std::string altV = extendedKey(scanCode::altV);
inline const std::string altA = extendedKey(scanCode::altA);
inline const std::string altD = extendedKey(scanCode::altD);
inline const std::string altT = extendedKey(scanCode::altT);

// Alt-E with the three answers, each ended by Enter.
inline Keys logContact(const std::string& callsign, const std::string& report, const std::string& notes = "") {
  return {altE, callsign + "\r", report + "\r", notes + "\r"};
}

// A contact as the entry dialog stores it, numbered n in its call sign.
inline LogEntry contact(int n) {
  return LogEntry{"K" + std::to_string(n),    " 14.195.00", "USB", "12-20-2026", "21:05:09", "59",
                  "note " + std::to_string(n)};
}

}  // namespace veltrano::testing
