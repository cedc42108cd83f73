// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/status_display.h"

#include "cat/radio_facts.h"
#include "cat/radio_status.h"
#include "common/text.h"
#include "core/context.h"
#include "display/filter_display.h"
#include "display/meters.h"
#include "display/model_name.h"
#include "display/screen_routines.h"
#include "platform/cp437.h"
#include "platform/platform_error.h"
#include "platform/text_screen.h"

namespace veltrano {

namespace {

// A memory read reply carries the channel's tone number at positions 21-22.
constexpr std::size_t memoryReadTonePosition = 21;
constexpr char fmMode = '4';

constexpr std::size_t frequencyWidth = 10;
constexpr std::size_t offsetWidth = 9;

// The colour of each mode's name on the radio screen.
struct ModeColour {
  char digit;
  int colour;
};
constexpr ModeColour modeColours[] = {{'1', 14}, {'2', 10}, {'3', 13}, {'4', 11}, {'5', 12},
                                      {'6', 15}, {'7', 13}, {'8', 4},  {'9', 15}};
constexpr std::size_t modeWidth = 5;

// What the tone area shows for a status, in the order the cases are tested.
enum class ToneShown {
  memoryToneOff,  // memory channel, tone off
  emptyChannel,   // an empty memory channel
  memoryTone,     // memory channel: " TONE " and the tone last known
  none,           // a VFO outside FM
  vfoInFm,        // a VFO in FM: the tone number of this status
};

// An empty memory channel reports no frequency.
bool emptyChannel(const RadioStatus& s) { return s.frequencyHz == 0; }

ToneShown toneShownFor(const RadioStatus& s) {
  if (s.function == RadioFunction::memory) {
    if (!s.tone) return ToneShown::memoryToneOff;
    if (emptyChannel(s)) return ToneShown::emptyChannel;
    return ToneShown::memoryTone;
  }
  return s.mode == fmMode ? ToneShown::vfoInFm : ToneShown::none;
}

bool showsToneFrequency(ToneShown t) { return t == ToneShown::memoryTone || t == ToneShown::vfoInFm; }

// A text padded with blanks to the width of its place on the screen, so that
// a shorter value leaves nothing of the one before.
std::string fullWidth(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The row of VFO A, VFO B and the memory channel line.
int functionRow(RadioFunction f) {
  switch (f) {
    case RadioFunction::vfoA:
      return 4;
    case RadioFunction::vfoB:
      return 5;
    case RadioFunction::memory:
      return 6;
  }
  return 0;
}

// The offset as the screen shows it: sign, kilohertz, point, the 100-Hz and
// 10-Hz digits ("-0.35 KHZ" for -350 Hz).
std::string offsetText(int offsetHz) {
  const int size = offsetHz < 0 ? -offsetHz : offsetHz;
  const auto digit = [](int d) { return static_cast<char>('0' + d % 10); };
  return std::string(1, offsetHz < 0 ? '-' : '+') + digit(size / 1000) + "." + digit(size / 100) + digit(size / 10) +
         " KHZ";
}

// The tone number the PL tone stands for, taken before anything is drawn.
void takeToneNumber(ProgramState& s, const RadioStatus& status, ToneShown tone) {
  DisplayState& d = s.display;
  if (tone == ToneShown::vfoInFm) d.currentToneNumber = twoDigits(status.toneNumber);
  const ReplyState& r = s.replies;
  if (showsToneFrequency(tone) && r.memoryReadReply == r.replyBuffer)
    d.currentToneNumber = mid(r.memoryReadReply, memoryReadTonePosition, 2);
}

void showChannelNotes(Context& cx, const RadioStatus& s) {
  if (messageRowHeld(cx)) return;  // the dialog's question, or a message the operator reads
  const std::string notes = cx.hooks.channelNote ? cx.hooks.channelNote(cx, s.memoryChannel) : std::string();
  if (notes.empty()) {
    clearMessageRow(cx);
  } else if (s.function == RadioFunction::memory) {
    clearMessageRow(cx);
    // A long note from a file is cut at the row's end (the file keeps it
    // whole); one edited in UTF-8 shows in the screen's characters.
    const std::string line = "MCHL " + twoDigits(s.memoryChannel) + ": " + fieldAsCp437(notes);
    cx.put(messageRow, 2, 15, 3, line.substr(0, screenColumns - 1));
  }
}

void showFrequencyLine(Context& cx, RadioFunction line, const RadioStatus& s, long hz) {
  cx.colour(15, 0);
  const int row = functionRow(line);
  if (row == 4 || row == 5) {
    cx.put(row, 39, 15, 0, "VFO ");
    cx.put(row, 43, 11, 0, row == 4 ? "A  - " : "B  - ");
  } else {
    cx.put(6, 39, 15, 0, "M.CH ");
    cx.put(6, 44, 11, 0, twoDigits(s.memoryChannel) + " -");
  }
  cx.colour(15, 0);
  cx.print(fullWidth(frequencyDisplayText(hz / 10), frequencyWidth));
}

// On the line in use, or on the memory line when it shows the empty-channel
// pattern.
void showMode(Context& cx, int row, char mode) {
  const RadioMode* m = radioMode(mode);
  if (!m) return;
  for (const ModeColour& c : modeColours)
    if (c.digit == m->digit) cx.put(row, 72, c.colour, 0, fullWidth(std::string(m->panelName), modeWidth));
}

// A VFO's own reply (FA or FB, eleven digits of hertz) just come in: its
// line follows it, with the mode the status last showed for that VFO, so
// that the VFO not in use (the transmit VFO in split, which the poll then
// asks for) is on screen as the radio has it, whoever set it. The line the
// status shows is the status's.
void showOtherVfoLine(Context& cx, const RadioStatus& s) {
  const std::string& reply = cx.state.replies.replyBuffer;
  if (reply.size() != 13 || reply[0] != 'F' || (reply[1] != 'A' && reply[1] != 'B') || !allDigits(reply.substr(2)))
    return;
  const RadioFunction line = reply[1] == 'A' ? RadioFunction::vfoA : RadioFunction::vfoB;
  if (line == shownFunction(s)) return;
  showFrequencyLine(cx, line, s, std::stol(reply.substr(2)));
  if (const char mode = cx.state.display.vfoModes[line == RadioFunction::vfoA ? 0 : 1]; mode != 0)
    showMode(cx, functionRow(line), mode);
}

void showActiveLineMarker(Context& cx, const RadioStatus& s) {
  const int active = functionRow(s.function);
  cx.colour(11, 0);
  for (int row = 4; row <= 6; ++row) cx.put(row, 37, 11, 0, row == active ? "\x10" : "  ");
}

void showSplit(Context& cx, const RadioStatus& s) {
  if (s.split) {
    cx.put(3, 44, 12, 0, "SPLIT");
    return;
  }
  for (int row = 4; row <= 6; ++row) cx.put(row, 59, 0, 0, " ");
  cx.put(3, 44, 0, 0, "     ");
}

void showToneFrequency(Context& cx) {
  const std::optional<int> i = fieldNumber(cx.state.display.currentToneNumber, 1, radioToneCount);
  cx.colour(11, 0);
  if (!i) return;
  std::string tone = numberText(*toneFrequency(*i));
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

void showRitXit(Context& cx, const RadioStatus& s) {
  cx.put(3, 62, s.rit ? 12 : 0, 0, s.rit ? "RIT" : "   ");
  cx.put(3, 67, s.xit ? 12 : 0, 0, s.xit ? "XIT" : "   ");
  if (s.rit || s.xit) {
    cx.put(5, 61, 15, 0, fullWidth(offsetText(s.offsetHz), offsetWidth));
  } else {
    cx.put(5, 61, 0, 0, "         ");
  }
}

void showReceiveTransmit(Context& cx, const RadioStatus& s) {
  if (s.transmit)
    cx.put(8, 5, 12, 0, "XMIT");
  else
    cx.put(8, 5, 10, 0, "RCVE");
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

std::string frequencyDisplayText(long tenHz) {
  const std::string t = numberText(static_cast<float>(tenHz));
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
  if (!cx.state.radio.status) {
    if (!hidden && !cx.state.replies.databaseScreenActive) cx.raiseRunTimeError(ErrorKind::noStatusYet);
    return;
  }
  const RadioStatus status = *cx.state.radio.status;
  const ToneShown tone = toneShownFor(status);
  takeToneNumber(cx.state, status, tone);
  const RadioFunction shown = shownFunction(status);
  if (shown != RadioFunction::memory) cx.state.display.vfoModes[shown == RadioFunction::vfoA ? 0 : 1] = status.mode;
  if (hidden) return;

  showNotice(cx);
  showChannelNotes(cx, status);
  showFrequencyLine(cx, shown, status, status.frequencyHz);
  showOtherVfoLine(cx, status);
  int modeRow = functionRow(shown);
  if (emptyChannel(status)) {
    cx.put(6, 48, 7, 0, "   .   .                    ");
    modeRow = 6;
  }
  showMode(cx, modeRow, status.mode);
  showActiveLineMarker(cx, status);
  showSplit(cx, status);
  showTone(cx, tone);
  showRitXit(cx, status);
  drawSMeter(cx);
  showReceiveTransmit(cx, status);
  showFiltersAndPitch(cx);
  drawSlopeGraph(cx);
  showMeterReading(cx);
  showModelName(cx);
}

}  // namespace veltrano
