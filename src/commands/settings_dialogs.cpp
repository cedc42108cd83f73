// SPDX-License-Identifier: GPL-3.0-or-later
// F, P and W: the IF filters, the CW pitch and the passband (slope tune).
#include <string>

#include "commands/dialogs.h"
#include "common/key_waits.h"
#include "core/context.h"
#include "display/screen_routines.h"

namespace veltrano {

namespace {

// Codes for the answers "1", "2", ... of each question.
constexpr const char* filterCodes883[] = {"002", "007", "009", "010"};  // NONE 2.7K 500 HZ 270 HZ
constexpr const char* filterCodes455[] = {"002", "005", "007", "009"};  // 12K 6K 2.7K 500 HZ
constexpr const char* pitchCodes[] = {"02", "04", "06", "08", "12"};    // 500 600 700 800 1000 HZ
constexpr const char* passbandPresets[] = {
    "sh00;sl00;",  // WIDE
    "sh07;sl07;",  // MEDIUM
    "sh12;sl12;",  // NARROW
    "sh07;sl00;",  // HI-CUT
    "sh00;sl07;",  // LOW-CUT
};

// Asks on the message row and returns the place of the answer among digits.
std::size_t askDigit(Context& cx, const char* question, std::string_view digits) {
  cx.put(messageRow, 2, 15, 3, question);
  return offeredIndex(digits, waitForOfferedKey(cx, digits));
}

}  // namespace

void filterSelection(Context& cx) {
  const std::size_t first = askDigit(cx, "8.83 I.F. : (1) NONE   (2) 2.7K   (3) 500 HZ   (4) 270 HZ  ?", "1234");
  clearMessageRow(cx);
  const std::size_t second = askDigit(cx, "455 I.F. : (1) 12K   (2) 6K   (3) 2.7K   (4) 500 HZ  ?", "1234");
  clearMessageRow(cx);
  cx.state.link.pendingCommand = std::string("FL") + filterCodes883[first] + filterCodes455[second] + ";" + "fl;";
}

void cwPitchSelection(Context& cx) {
  clearMessageRow(cx);
  const std::size_t pitch =
      askDigit(cx, "CW PITCH:  (1) 500 HZ   (2) 600 HZ   (3) 700 HZ   (4) 800 HZ   (5) 1000 HZ ?", "12345");
  clearMessageRow(cx);
  cx.state.link.pendingCommand = std::string("pt") + pitchCodes[pitch] + ";" + "pt;";
}

void passbandSelection(Context& cx) {
  cx.put(messageRow, 2, 15, 3, " (D)isplay  or  (S)et  Passband ?");
  const std::string key = waitForOfferedKey(cx, "DdSs");
  if (key == "D" || key == "d") {
    cx.state.link.pendingCommand = "sl;sh;";
    clearMessageRow(cx);
    return;
  }
  const std::size_t preset =
      askDigit(cx, "PB WIDTH:  (1) WIDE   (2) MEDIUM   (3) NARROW   (4) HI-CUT   (5) LOW-CUT  ?", "12345");
  clearMessageRow(cx);
  // The last ";" is an empty command, which the radio passes over without an
  // answer; it ends whatever a line glitch may have left in the radio's
  // command buffer (as after "fr2;" in memoryChannelSelection).
  cx.state.link.pendingCommand = std::string(passbandPresets[preset]) + "sl;" + "sh;" + ";";
}

}  // namespace veltrano
