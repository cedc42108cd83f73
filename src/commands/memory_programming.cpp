// SPDX-License-Identifier: GPL-3.0-or-later
// C: write the memory channel the radio reported last, from the active VFO
// (dump) or from a typed frequency and mode (keyed in).
#include "commands/memory_programming.h"

#include <optional>
#include <string>

#include "cat/frequency_units.h"
#include "commands/dialogs.h"
#include "common/key_waits.h"
#include "common/text.h"
#include "core/context.h"
#include "dialogs/frequency_questions.h"
#include "display/screen_routines.h"

namespace veltrano {

namespace {

// The tone number a write carries: the one last decoded (a VFO in FM, a
// memory read); outside FM none is, so the one the status carries. The radio
// refuses a write without one.
std::string toneNumberToStore(const ProgramState& s, const RadioStatus& status) {
  if (!s.display.currentToneNumber.empty()) return s.display.currentToneNumber;
  return twoDigits(status.toneNumber);
}

// The tone flag answered at the Y/N question; yes is refused while split is off.
std::string storeToneAnswer(Context& cx) {
  cx.put(messageRow, 1, 15, 3, cx.state.display.blankLine);
  cx.put(messageRow, 2, 15, 3, " Store displayed PL Tone  (Y)es  (N)o  ?");
  for (;;) {
    const std::string key = waitForOfferedKey(cx, "YyNn");
    if (key == "N" || key == "n") return "0";
    const std::optional<RadioStatus>& status = cx.state.radio.status;
    if (status && status->split) return "1";
    cx.locate(messageRow, 46);
    cx.beep(2);
    cx.put(messageRow, 46, 15, 4, " Split must be on to store tone ");
  }
}

// The channel the radio reported last, written from the active VFO as the
// last good status shows it at the moment the command is built; nothing
// without one.
std::optional<ChannelRecord> dumpActiveVfo(Context& cx) {
  const std::string toneOn = storeToneAnswer(cx);
  if (!cx.state.radio.status) return std::nullopt;
  const RadioStatus& s = *cx.state.radio.status;
  return ChannelRecord{.split = s.split ? "1" : "0",
                       .channel = twoDigits(s.memoryChannel),
                       .frequency = hzField(unshiftedHz(s) / 10),
                       .mode = std::string(1, s.mode),
                       .lockout = "0",
                       .toneOn = toneOn,
                       .toneNumber = toneNumberToStore(cx.state, s),
                       .notes = {}};
}

std::optional<ChannelRecord> keyedInFrequency(Context& cx) {
  const ChannelFrequencyAndMode typed = enterChannelFrequencyAndMode(cx, messageRow);
  if (!cx.state.radio.status) return std::nullopt;
  const RadioStatus& s = *cx.state.radio.status;
  return ChannelRecord{.split = "0",
                       .channel = twoDigits(s.memoryChannel),
                       .frequency = "000" + typed.channelFrequencyDigits + "0",
                       .mode = typed.mode,
                       .lockout = "0",
                       .toneOn = "0",
                       .toneNumber = toneNumberToStore(cx.state, s),
                       .notes = {}};
}

// The channel data, from whichever source the operator picks.
std::optional<ChannelRecord> askChannelData(Context& cx) {
  for (;;) {
    cx.put(messageRow, 2, 15, 3, "(D)UMP ACTIVE VFO OR (K)EYED IN FREQ. TO MEMORY ?");
    const std::string key = cx.waitKey();
    if (key == "D" || key == "d") return dumpActiveVfo(cx);
    if (key == "K" || key == "k") return keyedInFrequency(cx);
  }
}

}  // namespace

void memoryChannelProgramming(Context& cx) {
  const std::optional<ChannelRecord> channel = askChannelData(cx);
  clearMessageRow(cx);
  if (!channel) {
    cx.beep(3);  // no good status yet: no channel to write
    return;
  }
  std::string command = memoryWriteCommand(*channel);
  if (channel->split == "0") command = memoryClearCommand(*channel) + command;
  cx.state.link.pendingCommand = command;
}

}  // namespace veltrano
