#include "display/status_display.h"

#include "display/filter_display.h"
#include "display/meters.h"
#include "display/model_name.h"
#include "common/text.h"
#include "display/screen_routines.h"
#include "link/context.h"
#include "link/error_recovery.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace {

constexpr std::size_t completeStatusLength = 37;

struct ModeName {
  char digit;
  const char* text;
  int colour;
};
constexpr ModeName modeNames[] = {{'1', "LSB  ", 14}, {'2', "USB  ", 10}, {'3', "CW   ", 13},
                                  {'4', "FM   ", 11}, {'5', "AM   ", 12}, {'6', "FSK  ", 15},
                                  {'7', "CW-R ", 13}, {'8', "TUNE ", 4},  {'9', "FSK-R", 15}};

int functionRow(const std::string& functionChar) {
  if (functionChar == "0") return 4;
  if (functionChar == "1") return 5;
  if (functionChar == "2") return 6;
  return 0;
}

void showChannelNotes(Context& cx, const std::string& reply) {
  const DisplayState& d = cx.state.display;
  const auto n = static_cast<std::size_t>(numericValue(fieldFromStart(reply, 27, 2)));
  const ChannelRecord& entry = cx.state.memoryDb.channelTable[n < 101 ? n : 0];
  if (entry.notes.empty()) {
    clearMessageRow(cx);
  } else if (d.functionChar == "2") {
    clearMessageRow(cx);
    cx.put(13, 2, 15, 3, "MCHL " + entry.channel + ": " + entry.notes);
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
    cx.put(6, 44, 11, 0, d.memoryChannel + " -");
  } else {
    return;
  }
  cx.colour(15, 0);
  cx.print(d.frequencyText);
}

void showMode(Context& cx) {
  const std::string& mode = cx.state.display.modeChar;
  for (const ModeName& m : modeNames) {
    if (mode.size() == 1 && mode[0] == m.digit) {
      cx.put(cx.screen().row(), 72, m.colour, 0, m.text);
      return;
    }
  }
}

void showActiveLineMarker(Context& cx) {
  const int active = functionRow(cx.state.display.functionChar);
  cx.colour(11, 0);
  if (active == 0) return;
  for (int row = 4; row <= 6; ++row) cx.put(row, 37, 11, 0, row == active ? "\x10" : "  ");
}

void showSplit(Context& cx, const std::string& reply) {
  const std::string& split = cx.state.display.splitChar;
  if (split == "1" && reply.starts_with("IF")) cx.put(3, 44, 12, 0, "SPLIT");
  if (split != "1") {
    for (int row = 4; row <= 6; ++row) cx.put(row, 59, 0, 0, " ");
  }
  if (split == "0") cx.put(3, 44, 0, 0, "     ");
}

void showToneFrequency(Context& cx) {
  DisplayState& d = cx.state.display;
  const ReplyState& r = cx.state.replies;
  if (r.memoryReadReply == r.replyBuffer) d.currentToneNumber = mid(r.memoryReadReply, 21, 2);
  const int i = static_cast<int>(numericValue(d.currentToneNumber));
  cx.colour(11, 0);
  if (i < 1 || i > 38) return;
  std::string tone = numberText(cx.state.link.toneTable[static_cast<std::size_t>(i)]);
  if (tone.size() < 5) tone += "   ";
  cx.put(8, 69, 11, 0, "PL" + tone);
}

void showTone(Context& cx, const std::string& reply) {
  DisplayState& d = cx.state.display;
  cx.put(8, 69, 0, 0, "         ");
  cx.put(8, 61, 0, 0, "      ");
  if (d.functionChar == "2") {
    if (fieldFromStart(reply, 34) == "0") {
      cx.put(8, 69, 14, 0, "       ");
    } else if (fieldFromStart(reply, 4, 8) == "00000000") {
      cx.put(8, 61, 0, 0, "       ");
    } else {
      cx.locate(8, 61);
      cx.colour(12, 0);
      cx.printLine(" TONE ");
      showToneFrequency(cx);
    }
    return;
  }
  if (d.modeChar != "4") return;
  d.currentToneNumber = fieldFromRight(reply, 35, 2);
  showToneFrequency(cx);
}

void showRitXit(Context& cx, const std::string& reply) {
  DisplayState& d = cx.state.display;
  d.ritChar = fieldFromRight(reply, 24);
  d.xitChar = fieldFromRight(reply, 25);
  const std::string offset = fieldFromRight(reply, 19, 4);
  if (d.ritChar == "1") cx.put(3, 62, 12, 0, "RIT");
  if (d.ritChar == "0") cx.put(3, 62, 0, 0, "   ");
  if (d.xitChar == "1") cx.put(3, 67, 12, 0, "XIT");
  if (d.xitChar == "0") cx.put(3, 67, 0, 0, "   ");
  d.offsetText = mid(offset, 1, 2) + "." + mid(offset, 3, 2) + " KHZ";
  if (d.ritChar == "1" || d.xitChar == "1") {
    cx.put(5, 61, 15, 0, d.offsetText);
  } else if (d.ritChar == "0" && d.xitChar == "0") {
    cx.put(5, 61, 0, 0, "         ");
  }
}

void showReceiveTransmit(Context& cx, const std::string& reply) {
  const std::string rx = fieldFromRight(reply, 29);
  if (rx == "0") cx.put(8, 5, 10, 0, "RCVE");
  if (rx == "1") cx.put(8, 5, 12, 0, "XMIT");
}

}  // namespace

std::string fieldFromStart(std::string_view reply, std::size_t position, std::size_t length) {
  return mid(reply, position, length);
}

std::string fieldFromRight(std::string_view reply, std::size_t position, std::size_t length) {
  const std::size_t back = completeStatusLength + 1 - position;  // counted from the end
  if (back > reply.size()) return {};
  return std::string(reply.substr(reply.size() - back, length));
}

std::string frequencyDisplayText(float frequencyValue) {
  const std::string t = numberText(frequencyValue);
  switch (t.size()) {
    case 8: return t.substr(0, 3) + "." + t.substr(3, 3) + "." + t.substr(6, 2);
    case 7: return " " + t.substr(0, 2) + "." + t.substr(2, 3) + "." + t.substr(5, 2);
    case 6: return "   ." + t.substr(1, 3) + "." + t.substr(4, 2);
    default: return t;
  }
}

void refreshRadioDisplay(Context& cx) {
  if (cx.state.display.radioScreenHidden) return;  // drawn from the kept replies when it is back
  DisplayState& d = cx.state.display;
  const std::string reply = cx.state.replies.statusReply;
  if (reply.empty()) {
    raiseRunTimeError(cx, errorClass::invalidArgument);
    return;
  }
  d.functionChar = fieldFromRight(reply, 31);
  d.frequencyDigits = fieldFromStart(reply, 6, 7);
  d.frequencyValue = static_cast<float>(numericValue(d.frequencyDigits));
  d.frequencyText = frequencyDisplayText(d.frequencyValue);
  d.memoryChannel = fieldFromRight(reply, 27, 2);
  showChannelNotes(cx, reply);
  showFrequencyLine(cx);
  if (fieldFromRight(reply, 1, 10) == "IF00000000") cx.put(6, 48, 7, 0, "   .   .                    ");
  d.modeChar = fieldFromRight(reply, 30);
  showMode(cx);
  d.splitChar = fieldFromRight(reply, 33);
  showActiveLineMarker(cx);
  showSplit(cx, reply);
  showTone(cx, reply);
  showRitXit(cx, reply);
  drawSMeter(cx);
  showReceiveTransmit(cx, reply);
  showFiltersAndPitch(cx);
  drawSlopeGraph(cx);
  showMeterReading(cx);
  showModelName(cx);
}

}  // namespace veltrano
