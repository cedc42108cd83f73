// SPDX-License-Identifier: GPL-3.0-or-later
// C: write the memory channel the radio reported last, from the active VFO
// (dump) or from a typed frequency and mode (keyed in).
#include "commands/memory_programming.h"

#include <string>

#include "cat/status_fields.h"
#include "commands/dialogs.h"
#include "common/key_waits.h"
#include "core/context.h"
#include "dialogs/frequency_questions.h"
#include "display/screen_routines.h"

namespace veltrano {

namespace {

std::string frequencyField(const std::string& sevenDigits) { return "000" + sevenDigits + "0"; }

// The tone number a write carries: the one last decoded (a VFO in FM, a
// memory read); outside FM none is, so the one the last whole status reply
// carries (never one still arriving, whose places are not yet the fields');
// before any status reply "01". The radio refuses a write without one.
std::string toneNumberToStore(const ProgramState& s) {
  if (!s.display.currentToneNumber.empty()) return s.display.currentToneNumber;
  const std::string& status = s.replies.whole.status;
  const std::string reported = status.size() == statusReplyLength ? decodeStatus(status).toneNumber : "";
  return reported.size() == 2 ? reported : "01";
}

// The tone flag answered at the Y/N question; yes is refused while split is off.
std::string storeToneAnswer(Context& cx) {
  cx.put(messageRow, 1, 15, 3, cx.state.display.blankLine);
  cx.put(messageRow, 2, 15, 3, " Store displayed PL Tone  (Y)es  (N)o  ?");
  for (;;) {
    const std::string key = waitForOfferedKey(cx, "YyNn");
    if (key == "N" || key == "n") return "0";
    if (cx.state.display.splitChar != "0") return "1";
    cx.locate(messageRow, 46);
    cx.beep(2);
    cx.put(messageRow, 46, 15, 4, " Split must be on to store tone ");
  }
}

ChannelRecord dumpActiveVfo(Context& cx) {
  const std::string toneOn = storeToneAnswer(cx);
  const DisplayState& d = cx.state.display;
  return ChannelRecord{.split = d.splitChar,
                       .channel = d.memoryChannel,
                       .frequency = frequencyField(d.frequencyDigits),
                       .mode = d.modeChar,
                       .lockout = "0",
                       .toneOn = toneOn,
                       .toneNumber = toneNumberToStore(cx.state),
                       .notes = {}};
}

ChannelRecord keyedInFrequency(Context& cx) {
  const ChannelFrequencyAndMode typed = enterChannelFrequencyAndMode(cx, messageRow);
  const DisplayState& d = cx.state.display;
  return ChannelRecord{.split = "0",
                       .channel = d.memoryChannel,
                       .frequency = frequencyField(typed.channelFrequencyDigits),
                       .mode = typed.mode,
                       .lockout = "0",
                       .toneOn = "0",
                       .toneNumber = toneNumberToStore(cx.state),
                       .notes = {}};
}

// The channel data, from whichever source the operator picks.
ChannelRecord askChannelData(Context& cx) {
  for (;;) {
    cx.put(messageRow, 2, 15, 3, "(D)UMP ACTIVE VFO OR (K)EYED IN FREQ. TO MEMORY ?");
    const std::string key = cx.waitKey();
    if (key == "D" || key == "d") return dumpActiveVfo(cx);
    if (key == "K" || key == "k") return keyedInFrequency(cx);
  }
}

}  // namespace

void memoryChannelProgramming(Context& cx) {
  const ChannelRecord channel = askChannelData(cx);
  clearMessageRow(cx);
  std::string command = memoryWriteCommand(channel);
  if (channel.split == "0") command = memoryClearCommand(channel) + command;
  cx.state.link.pendingCommand = command;
}

}  // namespace veltrano
