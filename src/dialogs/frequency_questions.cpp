// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency questions that the C key and the memory-file record dialogs share.
#include "dialogs/frequency_questions.h"

#include <string>

#include "cat/frequency_units.h"
#include "common/key_waits.h"
#include "core/context.h"
#include "display/screen_routines.h"

namespace veltrano {

namespace {

constexpr int echoColumn = 47;
constexpr std::size_t longestEntry = 8;
constexpr char enterKey = '\r';

bool isFrequencyCharacter(const std::string& key) {
  return key.size() == 1 && key[0] >= '.' && key[0] <= '9';  // ".", "/", "0" to "9"
}

// A frequency a memory channel can hold, typed behind the prompt: one the
// radio tunes, or it is asked again (the radio would refuse the channel).
std::string askChannelFrequency(Context& cx, int row) {
  for (;;) {
    clearDialogRow(cx, row);
    cx.locate(row, 2);
    cx.colour(15, 3);
    cx.beep(1);
    cx.put(row, 2, 15, 3, "ENTER FREQUENCY (use one decimal pt) :");
    const TenHz frequency = readTypedFrequency(cx, row);
    if (tunableOnTheRadio(frequency)) {
      std::string digits = tenHzDigits(frequency);
      return std::string(7 - digits.size(), '0') + digits;
    }
    cx.beep(3);
  }
}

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

ChannelFrequencyAndMode enterChannelFrequencyAndMode(Context& cx, int row) {
  ChannelFrequencyAndMode answer;
  answer.channelFrequencyDigits = askChannelFrequency(cx, row);
  clearDialogRow(cx, row);
  cx.locate(row, 2);
  cx.colour(15, 3);
  cx.beep(2);
  cx.put(row, 2, 15, 3, "MODE:  (1) LSB   (2) USB   (3) CW   (4) FM   (5) AM   (6) FSK  ?");
  answer.mode = waitForOfferedKey(cx, "123456");
  clearDialogRow(cx, row);
  return answer;
}

}  // namespace veltrano
