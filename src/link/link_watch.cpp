// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_watch.h"

#include <algorithm>
#include <optional>

#include "core/context.h"
#include "platform/clear_to_send.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace {

constexpr int linkRow = 14;
constexpr std::size_t rowWidth = 80;
constexpr const char* reopeningText = " - OPENING IT AGAIN EVERY SECOND ";

// A device's name or the system's words on the screen: plain ASCII (a path
// may hold anything), cut at the front to the room there is ("..." and the
// end, which names the device and what happened).
std::string fitted(std::string text, std::size_t room) {
  for (char& c : text)
    if (c < 0x20 || c > 0x7e) c = '?';
  if (text.size() <= room) return text;
  return "..." + text.substr(text.size() - (room - 3));
}

// A reply cut off by a failure would run into the first one after it.
void forgetReplyUnderWay(Context& cx) {
  ReplyState& r = cx.state.replies;
  r.replyBuffer.clear();
  r.unhandled.clear();
  r.unhandledFrom = 0;
}

// What the operator reads when the radio was transmitting as the link went.
constexpr const char* unkeyedWhenLinkBackNotice =
    " THE LINK CAME BACK WITH THE RADIO TRANSMITTING: IT IS BACK ON RECEIVE ";

// The radio is there again: as at the start, automatic information on and
// the status asked for, so that the screen follows the radio again
// whatever the program is doing. A radio last seen transmitting is put on
// receive first: no one could unkey it while the link was away.
void linkBack(Context& cx) {
  LinkState& link = cx.state.link;
  link.condition = LinkCondition::answering;
  link.portTrouble.clear();
  link.refusalsInRow = 0;
  link.unansweredSinceMs = -1;
  link.clearToSendDownSinceMs = -1;
  showLinkLine(cx);
  const std::optional<RadioStatus>& status = cx.state.radio.status;
  const bool wasTransmitting = status && status->transmit;
  if (wasTransmitting) cx.state.display.notice = unkeyedWhenLinkBackNotice;
  cx.writeToRadio(wasTransmitting ? "RX;AI1;if;" : "AI1;if;");
}

void reopenPort(Context& cx) {
  LinkState& link = cx.state.link;
  const std::string device = cx.radioDevice();
  try {
    cx.io.serial.open(device);
  } catch (const PlatformError& e) {
    // Not there yet, or there and refused (another program took it meanwhile).
    link.portTrouble = e.kind() == ErrorKind::noSuchDevice ? device + " HAS GONE" : e.what();
    link.nextLookMs = cx.io.clock.monotonicMs() + reopenEveryMs;
    showLinkLine(cx);
    return;
  }
  link.portSharedWith = cx.io.serial.opening().sharedWith;
  linkBack(cx);
}

bool clearToSendUp(Context& cx) {
  return cx.guardedPort([&] { return cx.io.serial.clearToSend(); }, true);
}

// Clear-to-send has stayed down for a second: the radio is switched off
// (its interface unpowered), and whatever waits in the port for it is
// thrown away, never to key or move the radio when it comes back.
void clearToSendLost(Context& cx) {
  LinkState& link = cx.state.link;
  link.condition = LinkCondition::noClearToSend;
  link.unansweredSinceMs = -1;
  link.nextLookMs = cx.io.clock.monotonicMs() + askAgainMs;
  cx.discardRadioOutput();
  forgetReplyUnderWay(cx);
  showLinkLine(cx);
}

void lookForClearToSend(Context& cx) {
  if (!clearToSendUp(cx)) {
    cx.state.link.nextLookMs = cx.io.clock.monotonicMs() + askAgainMs;
    return;
  }
  // Nothing written while it was down goes now (the port was emptied as it
  // was found down; this is for what came after).
  cx.discardRadioOutput();
  linkBack(cx);
}

}  // namespace

void noteReplyCompleted(Context& cx, const std::string& reply) {
  LinkState& link = cx.state.link;
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  const bool ofItsForm = reply.size() >= 2 && capital(reply[0]) && capital(reply[1]);
  const bool refusal = reply == "?";
  // Line noise that happens to hold a ";" is not the radio's word.
  if (!ofItsForm && !refusal && reply != "E" && reply != "O") return;
  link.lastHeardMs = cx.io.clock.monotonicMs();
  link.unansweredSinceMs = -1;
  if (refusal) {
    ++link.refusalsInRow;
  } else if (ofItsForm) {
    link.refusalsInRow = 0;
  }
  // A radio that talks while it holds clear-to-send down is still not one
  // the program can send to.
  if (sendsNothing(link.condition)) return;
  const LinkCondition now = link.refusalsInRow >= refusalsToSay ? LinkCondition::refusing : LinkCondition::answering;
  if (now == link.condition) return;
  link.condition = now;
  showLinkLine(cx);
}

std::int64_t linkWatchDueMs(const Context& cx) {
  const LinkState& link = cx.state.link;
  // The database screens own the line and the screen while they are open.
  if (cx.state.replies.databaseScreenActive) return -1;
  if (sendsNothing(link.condition)) return link.nextLookMs;
  std::int64_t due = -1;
  if (link.condition != LinkCondition::silent && link.unansweredSinceMs >= 0) {
    due = link.unansweredSinceMs + radioSilentAfterMs;
  }
  if (link.clearToSendDownSinceMs >= 0) {
    const std::int64_t lost = link.clearToSendDownSinceMs + clearToSendWaitMs;
    due = due < 0 ? lost : std::min(due, lost);
  }
  return due;
}

void watchLink(Context& cx) {
  LinkState& link = cx.state.link;
  const std::int64_t now = cx.io.clock.monotonicMs();
  if (link.condition == LinkCondition::portDown) {
    if (now >= link.nextLookMs) reopenPort(cx);
    return;
  }
  if (link.condition == LinkCondition::noClearToSend) {
    if (now >= link.nextLookMs) lookForClearToSend(cx);
    return;
  }
  if (link.clearToSendDownSinceMs >= 0 && now >= link.clearToSendDownSinceMs + clearToSendWaitMs) {
    // Down for longer than the radio is ever busy.
    if (!clearToSendUp(cx)) {
      clearToSendLost(cx);
      return;
    }
    link.clearToSendDownSinceMs = -1;
  }
  if (link.condition != LinkCondition::silent && link.unansweredSinceMs >= 0 &&
      now >= link.unansweredSinceMs + radioSilentAfterMs) {
    link.condition = LinkCondition::silent;
    showLinkLine(cx);
  }
}

int msUntilLinkPoll(const Context& cx) {
  const LinkState& link = cx.state.link;
  if (!cx.settings.watchLink || sendsNothing(link.condition) || link.lastWriteMs < 0) return -1;
  // A radio that has not answered, has refused, or has not yet said its
  // status is asked again soon; one that answers is asked when it has said
  // nothing for a while.
  const bool unsure = link.condition != LinkCondition::answering || !cx.state.radio.status;
  const std::int64_t due =
      unsure ? link.lastWriteMs + askAgainMs : std::max(link.lastWriteMs, link.lastHeardMs) + idleAskMs;
  const std::int64_t left = due - cx.io.clock.monotonicMs();
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, 1 << 30));
}

std::string linkPollCommand(const Context& cx) {
  const LinkState& link = cx.state.link;
  if (link.condition == LinkCondition::answering && cx.state.radio.status) return "";
  // The status first, which is what the screen lacks (a radio that drops
  // commands may take only the first), and automatic information again
  // after a silence: the radio may have been switched off and on.
  return link.condition == LinkCondition::silent ? "IF;AI1;" : "IF;";
}

void portGone(Context& cx) {
  LinkState& link = cx.state.link;
  cx.closeRadioPort();
  link.condition = LinkCondition::portDown;
  link.portTrouble = cx.radioDevice() + " HAS GONE";
  link.portSharedWith.clear();
  link.unansweredSinceMs = -1;
  link.clearToSendDownSinceMs = -1;
  link.nextLookMs = cx.io.clock.monotonicMs() + reopenEveryMs;
  forgetReplyUnderWay(cx);
  showLinkLine(cx);
}

std::string linkLineText(const LinkState& link, bool& fault) {
  fault = true;
  switch (link.condition) {
    case LinkCondition::portDown: {
      const std::size_t room = rowWidth - 1 - std::char_traits<char>::length(reopeningText);
      return " " + fitted(link.portTrouble, room) + reopeningText;
    }
    case LinkCondition::silent:
      return radioSilentText;
    case LinkCondition::refusing:
      return radioRefusesText;
    case LinkCondition::noClearToSend:
      return noClearToSendText;
    case LinkCondition::answering:
      break;
  }
  fault = false;
  if (link.portSharedWith.empty()) return "";
  const std::string tail = " - IT MAY TAKE THE RADIO'S REPLIES ";
  return " PORT ALSO OPEN IN " + fitted(link.portSharedWith, rowWidth - 19 - tail.size()) + tail;
}

void showLinkLine(Context& cx) {
  if (cx.state.display.radioScreenHidden || cx.state.replies.databaseScreenActive || !cx.receptionArmed()) return;
  bool fault = false;
  const std::string text = linkLineText(cx.state.link, fault);
  const int foreground = fault ? 15 : 14, background = fault ? 4 : 0;
  const TextScreen& screen = cx.screen();
  const std::string shown = screen.text(linkRow, 1, static_cast<int>(rowWidth));
  const std::string wanted = text + std::string(rowWidth - std::min(rowWidth, text.size()), ' ');
  const Cell& first = screen.at(linkRow, 1);
  const bool coloured = text.empty() ? first.bg == 0 : first.fg == foreground && first.bg == background;
  if (shown == wanted && coloured) return;
  cx.put(linkRow, 1, 0, 0, std::string(rowWidth, ' '));
  if (!text.empty()) cx.put(linkRow, 1, foreground, background, text);
}

}  // namespace veltrano
