// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/status_display.h"

#include "cat/radio_facts.h"
#include "cat/status_fields.h"
#include "common/text.h"
#include "core/context.h"
#include "display/filter_display.h"
#include "display/meters.h"
#include "display/model_name.h"
#include "display/screen_routines.h"
#include "platform/platform_error.h"
#include "platform/text_screen.h"

namespace veltrano {

namespace {

// Seven places of 10-Hz units, a sign in the first.
constexpr int lowestFrequencyDigits = -999999;
constexpr int highestFrequencyDigits = 9999999;
constexpr int lastChannel = 99;
constexpr int toneCount = 38;
// A memory read reply carries the channel's tone number at positions 21-22.
constexpr std::size_t memoryReadTonePosition = 21;

constexpr std::size_t frequencyWidth = 10;
constexpr std::size_t channelWidth = 2;
constexpr std::size_t offsetWidth = 9;

// The colour of each mode's name on the radio screen.
struct ModeColour {
  char digit;
  int colour;
};
constexpr ModeColour modeColours[] = {{'1', 14}, {'2', 10}, {'3', 13}, {'4', 11}, {'5', 12},
                                      {'6', 15}, {'7', 13}, {'8', 4},  {'9', 15}};
constexpr std::size_t modeWidth = 5;

// What the tone area shows for a reply, in the order the cases are tested.
enum class ToneShown {
  memoryToneOff,  // memory channel, tone off
  emptyChannel,   // memory channel below 1 kHz
  memoryTone,     // memory channel: " TONE " and the tone last known
  none,           // a VFO outside FM
  vfoInFm,        // a VFO in FM: the tone number of this reply
};

ToneShown toneShownFor(const StatusFields& f) {
  if (f.function == "2") {
    if (f.tone == "0") return ToneShown::memoryToneOff;
    if (f.belowKilohertz == "00000000") return ToneShown::emptyChannel;
    return ToneShown::memoryTone;
  }
  return f.mode == "4" ? ToneShown::vfoInFm : ToneShown::none;
}

bool showsToneFrequency(ToneShown t) { return t == ToneShown::memoryTone || t == ToneShown::vfoInFm; }

// A text padded with blanks to the width of its place on the screen, so that
// a shorter value leaves nothing of the one before.
std::string fullWidth(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

int functionRow(const std::string& functionChar) {
  if (functionChar == "0") return 4;
  if (functionChar == "1") return 5;
  if (functionChar == "2") return 6;
  return 0;
}

// The display state items of one reply, all taken before anything is drawn.
void takeDisplayItems(ProgramState& s, const StatusFields& f, ToneShown tone) {
  DisplayState& d = s.display;
  d.functionChar = f.function;
  d.frequencyDigits = f.frequencyDigits;
  d.frequencyValue =
      static_cast<float>(fieldNumber(f.frequencyDigits, lowestFrequencyDigits, highestFrequencyDigits).value_or(0));
  d.frequencyText = frequencyDisplayText(d.frequencyValue);
  d.memoryChannel = f.memoryChannel;
  d.modeChar = f.mode;
  d.splitChar = f.split;
  d.ritChar = f.rit;
  d.xitChar = f.xit;
  d.offsetText = mid(f.offset, 1, 2) + "." + mid(f.offset, 3, 2) + " KHZ";
  if (tone == ToneShown::vfoInFm) d.currentToneNumber = f.toneNumber;
  const ReplyState& r = s.replies;
  if (showsToneFrequency(tone) && r.memoryReadReply == r.replyBuffer)
    d.currentToneNumber = mid(r.memoryReadReply, memoryReadTonePosition, 2);
}

void showChannelNotes(Context& cx, const StatusFields& f) {
  if (messageRowHeld(cx)) return;  // the dialog's question, or a message the operator reads
  const std::optional<int> n = fieldNumber(f.channelNumber, 0, lastChannel);
  const ChannelRecord* entry = n ? &cx.state.memoryDb.channelTable[static_cast<std::size_t>(*n)] : nullptr;
  if (!entry || entry->notes.empty()) {
    clearMessageRow(cx);
  } else if (cx.state.display.functionChar == "2") {
    clearMessageRow(cx);
    // A long note from a file is cut at the row's end (the file keeps it whole).
    const std::string line = "MCHL " + entry->channel + ": " + entry->notes;
    cx.put(messageRow, 2, 15, 3, line.substr(0, screenColumns - 1));
  }
}

void showFrequencyLine(Context& cx) {
  const DisplayState& d = cx.state.display;
  cx.colour(15, 0);
  const int row = functionRow(d.functionChar);
  if (row == 4 || row == 5) {
    cx.put(row, 39, 15, 0, "VFO ");
    cx.put(row, 43, 11, 0, row == 4 ? "A  - " : "B  - ");
  } else if (row == 6) {
    cx.put(6, 39, 15, 0, "M.CH ");
    cx.put(6, 44, 11, 0, fullWidth(d.memoryChannel, channelWidth) + " -");
  } else {
    return;
  }
  cx.colour(15, 0);
  cx.print(fullWidth(d.frequencyText, frequencyWidth));
}

// On the line in use, or on the memory line when it shows the empty-channel
// pattern; with neither there is no line to write it on.
void showMode(Context& cx, int row) {
  const std::string& mode = cx.state.display.modeChar;
  if (row == 0) return;
  const RadioMode* m = mode.size() == 1 ? radioMode(mode[0]) : nullptr;
  if (!m) return;
  for (const ModeColour& c : modeColours)
    if (c.digit == m->digit) cx.put(row, 72, c.colour, 0, fullWidth(std::string(m->panelName), modeWidth));
}

void showActiveLineMarker(Context& cx) {
  const int active = functionRow(cx.state.display.functionChar);
  cx.colour(11, 0);
  if (active == 0) return;
  for (int row = 4; row <= 6; ++row) cx.put(row, 37, 11, 0, row == active ? "\x10" : "  ");
}

void showSplit(Context& cx, const StatusFields& f) {
  const std::string& split = cx.state.display.splitChar;
  if (split == "1" && f.letters == "IF") cx.put(3, 44, 12, 0, "SPLIT");
  if (split != "1") {
    for (int row = 4; row <= 6; ++row) cx.put(row, 59, 0, 0, " ");
  }
  if (split == "0") cx.put(3, 44, 0, 0, "     ");
}

void showToneFrequency(Context& cx) {
  const std::optional<int> i = fieldNumber(cx.state.display.currentToneNumber, 1, toneCount);
  cx.colour(11, 0);
  if (!i) return;
  std::string tone = numberText(cx.state.link.toneTable[static_cast<std::size_t>(*i)]);
  if (tone.size() < 5) tone += "   ";
  cx.put(8, 69, 11, 0, "PL" + tone);
}

void showTone(Context& cx, ToneShown tone) {
  cx.put(8, 69, 0, 0, "         ");
  cx.put(8, 61, 0, 0, "      ");
  switch (tone) {
    case ToneShown::memoryToneOff:
      cx.put(8, 69, 14, 0, "       ");
      break;
    case ToneShown::emptyChannel:
      cx.put(8, 61, 0, 0, "       ");
      break;
    case ToneShown::memoryTone:
      cx.locate(8, 61);
      cx.colour(12, 0);
      cx.printLine(" TONE ");
      showToneFrequency(cx);
      break;
    case ToneShown::none:
      break;
    case ToneShown::vfoInFm:
      showToneFrequency(cx);
      break;
  }
}

void showRitXit(Context& cx) {
  const DisplayState& d = cx.state.display;
  if (d.ritChar == "1") cx.put(3, 62, 12, 0, "RIT");
  if (d.ritChar == "0") cx.put(3, 62, 0, 0, "   ");
  if (d.xitChar == "1") cx.put(3, 67, 12, 0, "XIT");
  if (d.xitChar == "0") cx.put(3, 67, 0, 0, "   ");
  if (d.ritChar == "1" || d.xitChar == "1") {
    cx.put(5, 61, 15, 0, fullWidth(d.offsetText, offsetWidth));
  } else if (d.ritChar == "0" && d.xitChar == "0") {
    cx.put(5, 61, 0, 0, "         ");
  }
}

void showReceiveTransmit(Context& cx, const StatusFields& f) {
  if (f.transmit == "0") cx.put(8, 5, 10, 0, "RCVE");
  if (f.transmit == "1") cx.put(8, 5, 12, 0, "XMIT");
}

// A message for the operator from the network rig server, once the message
// row is free: it stands there until the next key.
void showNotice(Context& cx) {
  std::string& notice = cx.state.display.notice;
  if (notice.empty() || messageRowHeld(cx)) return;
  showStandingMessage(cx, notice, 15, 4);
  notice.clear();
}

}  // namespace

std::string frequencyDisplayText(float frequencyValue) {
  const std::string t = numberText(frequencyValue);
  switch (t.size()) {
    case 8:
      return t.substr(0, 3) + "." + t.substr(3, 3) + "." + t.substr(6, 2);
    case 7:
      return " " + t.substr(0, 2) + "." + t.substr(2, 3) + "." + t.substr(5, 2);
    case 6:
      return "   ." + t.substr(1, 3) + "." + t.substr(4, 2);
    default:
      return t;
  }
}

void refreshRadioDisplay(Context& cx) {
  // Under a full-screen listing the values are taken but nothing is drawn (and
  // no recovery cuts the listing short); the radio screen is drawn from the
  // kept replies when it is back.
  // Under the database screens no recovery cuts them short either.
  const bool hidden = cx.state.display.radioScreenHidden;
  const std::string& reply = cx.state.replies.statusReply;
  if (reply.empty()) {
    if (!hidden && !cx.state.replies.databaseScreenActive) cx.raiseRunTimeError(errorClass::invalidArgument);
    return;
  }
  const StatusFields fields = decodeStatus(reply);
  const ToneShown tone = toneShownFor(fields);
  takeDisplayItems(cx.state, fields, tone);
  if (hidden) return;

  showNotice(cx);
  showChannelNotes(cx, fields);
  showFrequencyLine(cx);
  int modeRow = functionRow(cx.state.display.functionChar);
  if (fields.emptyChannel == "IF00000000") {
    cx.put(6, 48, 7, 0, "   .   .                    ");
    modeRow = 6;
  }
  showMode(cx, modeRow);
  showActiveLineMarker(cx);
  showSplit(cx, fields);
  showTone(cx, tone);
  showRitXit(cx);
  drawSMeter(cx);
  showReceiveTransmit(cx, fields);
  showFiltersAndPitch(cx);
  drawSlopeGraph(cx);
  showMeterReading(cx);
  showModelName(cx);
}

}  // namespace veltrano
