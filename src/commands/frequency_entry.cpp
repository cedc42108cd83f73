// SPDX-License-Identifier: GPL-3.0-or-later
// A and B: a new frequency for VFO A or VFO B, typed in megahertz.

#include <string>
#include <string_view>

#include "commands/dialogs.h"
#include "core/context.h"
#include "dialogs/frequency_questions.h"
#include "display/screen_routines.h"

namespace veltrano {

namespace {

struct VfoPrompt {
  std::string_view prefix;
  std::string_view text;
};
constexpr VfoPrompt vfoPrompts[] = {
    {"FA", "ENTER VFO:A FREQUENCY (use one decimal pt) :"},
    {"FB", "ENTER VFO:B FREQUENCY (use one decimal pt) :"},
};

}  // namespace

void frequencyEntry(Context& cx) {
  std::string& pending = cx.state.link.pendingCommand;
  const std::string prefix = pending;
  for (const VfoPrompt& p : vfoPrompts)
    if (p.prefix == prefix) cx.put(messageRow, 2, 15, 3, p.text);
  pending.clear();
  const TenHz frequency = readTypedFrequency(cx, messageRow);
  if (tunableOnTheRadio(frequency)) pending = prefix + hzField(frequency) + ";";
}

}  // namespace veltrano
