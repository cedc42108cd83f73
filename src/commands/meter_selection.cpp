// SPDX-License-Identifier: GPL-3.0-or-later
// S: the transmit meter the radio shows, stepped SWR, COMP, ALC, none; R: read it.
#include <string>
#include <string_view>

#include "commands/dialogs.h"
#include "core/context.h"

namespace veltrano {

namespace {

struct ScalePiece {
  int row, column, foreground;
  std::string_view text;
};

struct MeterStep {
  std::string_view after;  // lastMeterCommand
  std::string_view next;
  ScalePiece erase, draw[2];
};

// The horizontal lines are code page 437 character 196.
constexpr std::string_view alcLine = "\xC4\xC4\xC4\xC4- alc \xC4\xC4\xC4\xC4-";

constexpr MeterStep meterSteps[] = {
    {"rm0;", "rm1;", {}, {{6, 6, 15, "swr"}, {7, 9, 15, " 1 1.5  2  3"}}},
    {"rm1;", "rm2;", {6, 5, 0, "                   "}, {{7, 6, 15, "comp 10   20   dB"}, {}}},
    {"rm2;", "rm3;", {7, 5, 0, "                   "}, {{6, 6, 12, alcLine}, {}}},
    {"rm3;", "rm0;", {6, 5, 0, "                  "}, {{}, {}}},
};

// An empty lastMeterCommand counts as "rm0;": the first press selects SWR.
const MeterStep& stepAfter(const std::string& last) {
  for (const MeterStep& s : meterSteps)
    if (s.after == last) return s;
  return meterSteps[0];
}

void drawPiece(Context& cx, const ScalePiece& p) {
  if (!p.text.empty()) cx.put(p.row, p.column, p.foreground, 0, p.text);
}

}  // namespace

void meterSelection(Context& cx) {
  const MeterStep& step = stepAfter(cx.state.commands.lastMeterCommand);
  cx.state.link.pendingCommand = std::string(step.next);
  drawPiece(cx, step.erase);
  for (const ScalePiece& p : step.draw) drawPiece(cx, p);
  cx.state.commands.lastMeterCommand = cx.state.link.pendingCommand;
}

void meterRead(Context& cx) { cx.state.link.pendingCommand = "rm;"; }

}  // namespace veltrano
