// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig_server/rig_status.h"

#include <algorithm>
#include <utility>

#include "core/program_state.h"

namespace veltrano {

namespace {

// The digits are characters, so '0' for VFO A differs from the zero that RigStatus starts with and
// that a value outside the three cases gives.
char functionDigit(RadioFunction f) {
  switch (f) {
    case RadioFunction::vfoA:
      return '0';
    case RadioFunction::vfoB:
      return '1';
    case RadioFunction::memory:
      return '2';
  }
  return 0;
}

}  // namespace

RigStatus statusAloneFrom(const ProgramState& state) {
  RigStatus s;
  const std::optional<RadioStatus>& status = state.radio.status;
  // Without a good status the defaults go back with known false, so a caller must check known
  // before it trusts a zero frequency or a false switch.
  if (!status) return s;
  s.offsetHz = status->offsetHz;
  s.rit = status->rit;
  s.xit = status->xit;
  s.transmitting = status->transmit;
  s.mode = status->mode;
  s.function = functionDigit(status->function);
  s.split = status->split;
  s.memoryChannel = status->memoryChannel;
  s.toneNumber = status->toneNumber;
  s.hz = unshiftedHz(*status);
  s.vfoModesShown = state.display.vfoModes;
  s.known = true;
  return s;
}

// The replies are copied even while no good status is in, so known being false does not mean that
// the reply fields are empty.
RigStatus rigStatusFrom(const ProgramState& state) {
  RigStatus s = statusAloneFrom(state);
  const ReplyState::Whole& r = state.replies.whole;
  s.filterReply = r.filter;
  s.sMeterReply = r.sMeter;
  s.pitchReply = r.pitch;
  s.slopeLowReply = r.slopeLow;
  s.slopeHighReply = r.slopeHigh;
  s.meterReply = r.meter;
  s.meterCommand = state.commands.lastMeterCommand;
  // The reply buffer keeps a received blank as "*"; a client gets the blank.
  for (auto [kept, reply] : {std::pair{&s.askedReply, &r.asked}, std::pair{&s.memoryReply, &r.memory},
                             std::pair{&s.memorySplitReply, &r.memorySplit}}) {
    *kept = *reply;
    // Works on the copies, one character for one, so the program's own buffer keeps its "*" and
    // the field positions hold: "MR0*05" becomes "MR0 05".
    std::replace(kept->begin(), kept->end(), '*', ' ');
  }
  s.aipReply = r.aip;
  s.lockReply = r.lock;
  s.vfoAReply = r.vfoA;
  s.vfoBReply = r.vfoB;
  return s;
}

}  // namespace veltrano
