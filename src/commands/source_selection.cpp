// SPDX-License-Identifier: GPL-3.0-or-later
// F1 and F2: where the radio receives and transmits from; F3: the memory
// channel by number.
#include <optional>
#include <string>

#include "commands/dialogs.h"
#include "common/key_waits.h"
#include "common/text.h"
#include "core/context.h"
#include "display/screen_routines.h"

namespace veltrano {

namespace {

constexpr int markerColumn = 59;
constexpr int firstSourceRow = 4;  // VFO A, then VFO B and the memory channel line
constexpr const char* transmitSourceMarker = "\x11";
constexpr const char* transmitSourceCommands[] = {"ft0;", "ft1;", "ft2;"};

// The memory channel: read first (the channel the radio reported last, its
// split half as the radio has it), then received on.
std::string receiveSourceCommand(const std::optional<RadioStatus>& s, char choice) {
  if (choice == '1') return "fr0;";
  if (choice == '2') return "fr1;";
  if (!s) return "fr2;";
  return "mr" + std::string(s->split ? "1" : "0") + " " + twoDigits(s->memoryChannel) + ";" + "fr2;";
}

// The marker on the row of the chosen source (0: none), blanks on the others.
void showTransmitSourceMarker(Context& cx, int markedRow) {
  if (markedRow != 0) cx.put(markedRow, markerColumn, 11, 0, transmitSourceMarker);
  for (int row = firstSourceRow; row < firstSourceRow + 3; ++row)
    if (row != markedRow) cx.put(row, markerColumn, 0, 0, " ");
}

}  // namespace

void sourceSelection(Context& cx) {
  clearMessageRow(cx);
  cx.put(messageRow, 1, 15, 3, " FUNCTION:  (1) VFO-A      (2) VFO-B      (3) MEMORY     ?");
  const char choice = waitForOfferedKey(cx, "123", TypedAhead::discarded)[0];
  const int place = choice - '1';
  std::string& pending = cx.state.link.pendingCommand;
  if (pending == "ft") {
    pending = transmitSourceCommands[place];
    showTransmitSourceMarker(cx, firstSourceRow + place);
  } else {
    pending = receiveSourceCommand(cx.state.radio.status, choice);
    showTransmitSourceMarker(cx, 0);
  }
  clearMessageRow(cx);
}

void memoryChannelSelection(Context& cx) {
  cx.put(messageRow, 2, 15, 3, "MEMORY CHANNEL (Enter 2 Digits) ? :");
  std::string channel;
  for (int column = 37; column <= 38; ++column) {
    channel += waitForOfferedKey(cx, "0123456789");
    cx.put(messageRow, column, 15, 3, channel.substr(channel.size() - 1));
  }
  // The last ";" is an empty command, which the radio passes over without an
  // answer: should a line glitch have left characters in the radio's command
  // buffer, it ends them there, and the poll that follows is read cleanly.
  cx.state.link.pendingCommand = "mc " + channel + ";" + "fr2;" + ";";
  clearMessageRow(cx);
}

}  // namespace veltrano
