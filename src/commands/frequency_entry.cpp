// A and B: a new frequency for VFO A or VFO B, typed in megahertz.
#include "commands/frequency_entry.h"

#include <string>
#include <string_view>

#include "commands/dialog_rows.h"
#include "commands/dialogs.h"
#include "link/context.h"

namespace veltrano {

namespace {

constexpr int echoColumn = 47;
constexpr std::size_t longestEntry = 8;
constexpr char enterKey = '\r';

bool isFrequencyCharacter(const std::string& key) {
  return key.size() == 1 && key[0] >= '.' && key[0] <= '9';  // ".", "/", "0" to "9"
}

struct VfoPrompt {
  std::string_view prefix;
  std::string_view text;
};
constexpr VfoPrompt vfoPrompts[] = {
    {"FA", "ENTER VFO:A FREQUENCY (use one decimal pt) :"},
    {"FB", "ENTER VFO:B FREQUENCY (use one decimal pt) :"},
};

}  // namespace

TenHz readTypedFrequency(Context& cx, int row) {
  std::string typed;
  cx.locate(row, echoColumn);
  while (typed.size() < longestEntry) {
    const std::string key = cx.waitKey();
    if (key.size() == 1 && key[0] == enterKey) break;
    if (!isFrequencyCharacter(key)) continue;
    cx.put(row, echoColumn + static_cast<int>(typed.size()), 15, 3, key);
    typed += key;
  }
  clearDialogRow(cx, row);
  return typedFrequencyTenHz(typed);
}

void frequencyEntry(Context& cx) {
  std::string& pending = cx.state.link.pendingCommand;
  const std::string prefix = pending;
  for (const VfoPrompt& p : vfoPrompts)
    if (p.prefix == prefix) cx.put(messageRow, 2, 15, 3, p.text);
  pending.clear();
  const TenHz frequency = readTypedFrequency(cx, messageRow);
  if (inFrequencyRange(frequency)) pending = prefix + hzField(frequency) + ";";
}

}  // namespace veltrano
