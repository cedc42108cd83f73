// SPDX-License-Identifier: GPL-3.0-or-later
// Up and Down: move the active VFO by the tuning step; "=": copy the active
// VFO's frequency and mode into the other VFO. Both work from the last status
// reply and leave the decoded values alone.
#include <cmath>
#include <cstdlib>
#include <string>

#include "cat/frequency_units.h"
#include "commands/dialogs.h"
#include "common/text.h"
#include "core/context.h"

namespace veltrano {

namespace {

// The RIT/XIT offset in 10-Hz units: "+0.12 KHZ" is +12; 0 unless the sign
// is "+" or "-".
TenHz offsetTenHz(const std::string& offsetText) {
  const std::string sign = mid(offsetText, 1, 1);
  if (sign != "+" && sign != "-") return 0;
  const std::string digits = mid(offsetText, 2, 1) + mid(offsetText, 4, 1) + mid(offsetText, 5, 1);
  const TenHz size = fieldNumber(digits, -99, 999).value_or(0);
  return sign == "+" ? size : -size;
}

// The frequency shown, less the RIT offset while RIT is on.
TenHz baseFrequency(const DisplayState& d) {
  const TenHz shown = std::llround(d.frequencyValue);
  if (d.ritChar == "0") return shown;
  return shown - offsetTenHz(d.offsetText);
}

}  // namespace

void tuneUpDown(Context& cx) {
  const DisplayState& d = cx.state.display;
  std::string letters;
  if (d.functionChar == "0") letters = "fa";
  if (d.functionChar == "1") letters = "fb";
  if (letters.empty()) return;  // memory channel: "up;" or "dn;" goes out as it is
  std::string& pending = cx.state.link.pendingCommand;
  const TenHz step = cx.state.commands.tuningStep;
  const TenHz tuned = std::llabs(baseFrequency(d) + (pending == "up;" ? step : -step));
  if (!tunableOnTheRadio(tuned)) {
    pending.clear();
    cx.beep(3);
    return;
  }
  pending = letters + hzField(tuned) + ";";
}

void copyActiveVfo(Context& cx) {
  const DisplayState& d = cx.state.display;
  const TenHz base = baseFrequency(d);
  std::string command;
  if (d.functionChar == "0") command = "FB" + hzField(base) + ";" + "fr1;" + "md" + d.modeChar + ";" + "fr0;";
  if (d.functionChar == "1") command = "FA" + hzField(base) + ";" + "fr0;" + "md" + d.modeChar + ";" + "fr1;";
  if (command.empty() || !tunableOnTheRadio(base)) {
    cx.beep(3);
    return;
  }
  cx.state.link.pendingCommand = command;
}

}  // namespace veltrano
