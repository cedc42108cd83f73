// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig_server/rig_status.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "cat/status_fields.h"
#include "core/program_state.h"

namespace veltrano {

namespace {

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

long number(std::string_view s) {
  long n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

RigStatus statusReplyAlone(const ProgramState& state) {
  RigStatus s;
  const std::string& status = state.replies.whole.status;
  if (status.size() != statusReplyLength) return s;
  const StatusFields f = decodeStatus(status);
  const std::string_view hz = f.frequencyHz;
  const std::string_view offset = std::string_view(f.offsetHz).substr(1);
  const char sign = f.offsetHz[0];
  if (!allDigits(hz) || !allDigits(offset) || (sign != '+' && sign != '-')) return s;
  s.offsetHz = static_cast<int>(number(offset)) * (sign == '-' ? -1 : 1);
  s.rit = f.rit == "1";
  s.xit = f.xit == "1";
  s.transmitting = f.transmit == "1";
  s.mode = f.mode[0];
  s.function = f.function[0];
  s.split = f.split == "1";
  if (allDigits(f.memoryChannel)) s.memoryChannel = static_cast<int>(number(f.memoryChannel));
  if (allDigits(f.toneNumber)) s.toneNumber = static_cast<int>(number(f.toneNumber));
  // The radio shows the receive frequency with the RIT offset and the
  // transmit frequency with the XIT offset; the VFO itself is unshifted.
  const bool shifted = s.transmitting ? s.xit : s.rit;
  s.hz = number(hz) - (shifted ? s.offsetHz : 0);
  s.known = true;
  return s;
}

RigStatus rigStatusFrom(const ProgramState& state) {
  RigStatus s = statusReplyAlone(state);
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
    std::replace(kept->begin(), kept->end(), '*', ' ');
  }
  s.aipReply = r.aip;
  s.lockReply = r.lock;
  s.vfoAReply = r.vfoA;
  s.vfoBReply = r.vfoB;
  return s;
}

}  // namespace veltrano
