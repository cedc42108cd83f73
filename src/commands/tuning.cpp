// SPDX-License-Identifier: GPL-3.0-or-later
// Up and Down: move the active VFO by the tuning step; "=": copy the active
// VFO's frequency and mode into the other VFO. Both work from the last good
// status, and do nothing before there is one.
#include <cstdlib>
#include <optional>
#include <string>

#include "cat/frequency_units.h"
#include "commands/dialogs.h"
#include "core/context.h"

namespace veltrano {

namespace {

// The frequency the active VFO is tuned to, in 10-Hz units: the status's,
// less the RIT offset while RIT is on.
TenHz baseFrequency(const RadioStatus& s) {
  const TenHz shown = s.frequencyHz / 10;
  return s.rit ? shown - s.offsetHz / 10 : shown;
}

}  // namespace

void tuneUpDown(Context& cx) {
  std::string& pending = cx.state.link.pendingCommand;
  const std::optional<RadioStatus>& s = cx.state.radio.status;
  if (!s) {
    // No good status yet: nothing to tune from.
    pending.clear();
    cx.beep(3);
    return;
  }
  std::string letters;
  if (s->function == RadioFunction::vfoA) letters = "fa";
  if (s->function == RadioFunction::vfoB) letters = "fb";
  if (letters.empty()) return;  // memory channel: "up;" or "dn;" goes out as it is
  const TenHz step = cx.state.commands.tuningStep;
  const TenHz tuned = std::llabs(baseFrequency(*s) + (pending == "up;" ? step : -step));
  if (!tunableOnTheRadio(tuned)) {
    pending.clear();
    cx.beep(3);
    return;
  }
  pending = letters + hzField(tuned) + ";";
}

void copyActiveVfo(Context& cx) {
  const std::optional<RadioStatus>& s = cx.state.radio.status;
  std::string command;
  TenHz base = 0;
  if (s) {
    base = baseFrequency(*s);
    const std::string mode = "md" + std::string(1, s->mode) + ";";
    if (s->function == RadioFunction::vfoA) command = "FB" + hzField(base) + ";" + "fr1;" + mode + "fr0;";
    if (s->function == RadioFunction::vfoB) command = "FA" + hzField(base) + ";" + "fr0;" + mode + "fr1;";
  }
  if (command.empty() || !tunableOnTheRadio(base)) {
    cx.beep(3);
    return;
  }
  cx.state.link.pendingCommand = command;
}

}  // namespace veltrano
