// SPDX-License-Identifier: GPL-3.0-or-later
// The five on/off keys (RIT, scan, AIP, frequency lock, XIT) and F10.
#include <optional>
#include <string>
#include <string_view>

#include "commands/dialogs.h"
#include "core/context.h"

namespace veltrano {

namespace {

struct StatusWord {
  std::string_view command;
  int row, column, foreground;
  std::string_view text;
};

// The word each complete toggle command draws or erases; RIT and XIT have
// none, their markers follow the status reply.
constexpr StatusWord statusWords[] = {
    {"mx0;", 8, 13, 0, "   "},   {"mx1;", 8, 13, 12, "AIP"},   {"sc0;", 3, 72, 0, "    "},
    {"sc1;", 3, 72, 29, "SCAN"}, {"lk0;", 3, 52, 0, "      "}, {"lk1;", 3, 52, 12, "F.LOCK"},
};

void showStatusWord(Context& cx, const std::string& command) {
  for (const StatusWord& w : statusWords)
    if (w.command == command) cx.put(w.row, w.column, w.foreground, 0, w.text);
}

}  // namespace

void toggleFunction(Context& cx) {
  int& toggleState = cx.state.commands.toggleState;
  std::string& pending = cx.state.link.pendingCommand;
  pending += std::to_string(toggleState) + ";";
  showStatusWord(cx, pending);
  toggleState = toggleState == 0 ? 1 : 0;
}

// From the last good status; before there is one the key text stays.
void transmitReceiveToggle(Context& cx) {
  const std::optional<RadioStatus>& s = cx.state.radio.status;
  if (s) cx.state.link.pendingCommand = s->transmit ? "rx;" : "tx;";
}

}  // namespace veltrano
