// SPDX-License-Identifier: GPL-3.0-or-later
// Up and Down: move the active VFO by the tuning step; "=": copy the active
// VFO's frequency and mode into the other VFO. Both work from the last good
// status, and do nothing before there is one. F6 and F7: the RIT/XIT offset
// down or up by the radio's own step.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "cat/frequency_units.h"
#include "cat/radio_facts.h"
#include "commands/dialogs.h"
#include "core/context.h"

namespace veltrano {

namespace {

// The frequency the VFO on the screen's active line is tuned to, in 10-Hz
// units: the status's, less the offset the radio adds to it (RIT while it
// receives, XIT while it transmits). Transmitting in split, that is the
// transmit VFO, whose frequency the status then shows.
TenHz baseFrequency(const RadioStatus& s) { return unshiftedHz(s) / 10; }

// The most commands one cycle sends for a held key that the radio steps by
// itself: presses beyond them come faster than the line carries the steps.
constexpr int mostRadioSteps = 12;

// Presses of a key the radio steps by itself (RU and RD, and UP and DN on a
// memory channel; none takes a count): one command a press, in one write.
// The radio reports every step by itself with a status reply, 38 characters
// a step, far more than the commands; for more than one press its reports
// are off meanwhile, and the poll's status shows where the steps went.
std::string radioSteps(const std::string& command, int presses) {
  presses = std::min(presses, mostRadioSteps);
  if (presses <= 1) return command;
  std::string text = "AI0;";
  for (int i = 0; i < presses; ++i) text += command;
  return text + "AI1;";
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
  const char* letters = nullptr;
  if (shownFunction(*s) == RadioFunction::vfoA) letters = "fa";
  if (shownFunction(*s) == RadioFunction::vfoB) letters = "fb";
  const int presses = cx.state.commands.presses();
  if (!letters) {
    // Memory channel: the radio's own "up;" or "dn;", one a press.
    pending = radioSteps(pending, presses);
    return;
  }
  // Press by press, as far as the radio tunes: a held key stops at the edge
  // of the range; a press that finds no step left there beeps.
  const TenHz step = cx.state.commands.tuningStep;
  const TenHz signedStep = pending == "up;" ? step : -step;
  TenHz tuned = baseFrequency(*s);
  int taken = 0;
  for (; taken < presses; ++taken) {
    const TenHz next = std::llabs(tuned + signedStep);
    if (!tunableOnTheRadio(next)) break;
    tuned = next;
  }
  if (taken == 0) {
    pending.clear();
    cx.beep(3);
    return;
  }
  pending = std::string(letters) + hzField(tuned) + ";";
}

void offsetStep(Context& cx) {
  std::string& pending = cx.state.link.pendingCommand;  // "rd;" or "ru;"
  int presses = cx.state.commands.presses();
  if (const std::optional<RadioStatus>& s = cx.state.radio.status) {
    // The radio holds the offset at its limit: no more commands than still
    // move it, and one at least, as a single press sends.
    const long room = radioOffsetLimitHz + (pending == "ru;" ? -s->offsetHz : s->offsetHz);
    const long moving = (room + radioOffsetStepHz - 1) / radioOffsetStepHz;
    presses = static_cast<int>(std::clamp(moving, 1L, static_cast<long>(presses)));
  }
  pending = radioSteps(pending, presses);
}

void copyActiveVfo(Context& cx) {
  const std::optional<RadioStatus>& s = cx.state.radio.status;
  std::string command;
  TenHz base = 0;
  // Not while the radio transmits: the copy switches its receiver (FR) to
  // the other VFO and back, which moves the transmitter with it.
  if (s && !s->transmit) {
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
