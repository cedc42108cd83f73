// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/receive_handler.h"

#include <optional>
#include <utility>

#include "cat/radio_facts.h"
#include "cat/radio_status.h"
#include "common/text.h"
#include "core/context.h"
#include "display/status_display.h"
#include "link/error_recovery.h"
#include "link/link_watch.h"
#include "platform/platform_error.h"
#include "platform/serial_port.h"

namespace veltrano {

namespace {

// The kept reply a reply belongs to, by its first two characters.
std::string* keptReplyFor(ReplyState& r) {
  const std::string& b = r.replyBuffer;
  if (b.size() < 2) return nullptr;
  const char a = b[0], c = b[1];
  if (a == 'I' && c == 'F') return &r.statusReply;
  if (a == 'F' && c == 'L') return &r.filterReply;
  if (a == 'S' && c == 'M') return &r.sMeterReply;
  if (a == 'P' && c == 'T') return &r.pitchReply;
  if (a == 'S' && c == 'L') return &r.slopeLowReply;
  if (a == 'S' && c == 'H') return &r.slopeHighReply;
  if (a == 'M' && c == 'R') return &r.memoryReadReply;
  if (a == 'F' && c == 'A') return &r.vfoAReply;
  if (a == 'F' && c == 'B') return &r.vfoBReply;
  return nullptr;
}

// Where a reply that has come to its ";" is kept whole, if the rig server reads it.
std::string* wholeReplyFor(ReplyState& r) {
  const std::string& b = r.replyBuffer;
  if (b.starts_with("FL")) return &r.whole.filter;
  if (b.starts_with("SM")) return &r.whole.sMeter;
  if (b.starts_with("PT")) return &r.whole.pitch;
  if (b.starts_with("SL")) return &r.whole.slopeLow;
  if (b.starts_with("SH")) return &r.whole.slopeHigh;
  if (b.starts_with("RM")) return &r.whole.meter;
  if (b.starts_with("MR0")) return &r.whole.memory;
  if (b.starts_with("MR1")) return &r.whole.memorySplit;
  if (b.starts_with("MX")) return &r.whole.aip;
  if (b.starts_with("LK")) return &r.whole.lock;
  if (b.starts_with("FA")) return &r.whole.vfoA;
  if (b.starts_with("FB")) return &r.whole.vfoB;
  return nullptr;
}

// Whether the reply just completed is the one a client's own command waits
// for: of its kind, in either letter case, or the radio's refusal.
bool answersAskedKind(const ReplyState& r) {
  const std::string& kind = r.whole.askedKind;
  const std::string& b = r.replyBuffer;
  if (kind.empty()) return false;
  if (b == "?") return true;
  return b.size() >= kind.size() && sameLetters(std::string_view(b).substr(0, kind.size()), kind);
}

// How often in a row the radio is asked again for its status after replies
// that failed the check: a damaged reply is asked for again at once, but a
// radio whose every reply fails (another model, a line that garbles all) is
// not asked without end; the next poll asks as ever.
constexpr unsigned statusAsksInARow = 3;

// A status reply come to its ";": taken when it passes the check, and then
// it is the one the commands and the screen work from. One that fails is not
// decoded and changes nothing; the radio is asked for its status again.
bool takeStatusReply(Context& cx) {
  ReplyState& r = cx.state.replies;
  KeptStatus& kept = cx.state.radio;
  if (std::optional<RadioStatus> status = radioStatusOf(r.replyBuffer)) {
    kept.status = *status;
    kept.receivedMs = cx.io.clock.monotonicMs();
    ++kept.good;
    kept.failedInARow = 0;
    r.lastStatusCompleted = r.statusRepliesBegun;
    return true;
  }
  ++kept.failed;
  if (kept.failedInARow++ < statusAsksInARow) cx.writeToRadio("if;");
  return false;
}

// A memory-read reply is 24 characters; what the database has not taken by
// this much is line noise or a radio talking to itself.
constexpr std::size_t databaseRepliesLimit = 4096;

// Whether a reply that has come to its ";" can be drawn. Before the radio
// has said its status once there is nothing to draw it on, and the refresh
// would start the recovery, which asks for the status: not while the poll's
// own status reply is on its way, and never for the radio's refusal of a
// command, which would answer every refusal with two more commands.
bool drawable(const Context& cx) {
  if (cx.state.radio.status) return true;
  const std::string& b = cx.state.replies.replyBuffer;
  return !cx.state.link.pollAwaited && b != "?" && b != "E" && b != "O";
}

}  // namespace

void receiveHandler(Context& cx) {
  ReplyState& r = cx.state.replies;
  // What a recovery cut short comes first; otherwise the context runs the
  // handler when it has counted characters waiting.
  if (r.unhandledFrom >= r.unhandled.size()) {
    r.unhandled = cx.guardedPort([&] { return cx.io.serial.takeAll(); });
    r.unhandledFrom = 0;
    if (r.unhandled.empty()) return;
    cx.state.link.lastCharacterMs = cx.io.clock.monotonicMs();
    // Behind the database screens the replies are taken and kept as ever
    // (the network clients work the radio meanwhile); the database reads its
    // own from what it keeps while it reads the radio.
    if (r.databaseReadsRadio && r.databaseReplies.size() < databaseRepliesLimit) r.databaseReplies += r.unhandled;
  }
  cx.state.link.handlingInForce = ErrorHandling::general;
  // The refresh may start the recovery, which leaves the handler: the
  // characters after the reply then wait here for the next run.
  while (r.unhandledFrom < r.unhandled.size()) {
    const char c = r.unhandled[r.unhandledFrom++];
    if (c == ';') {
      // A damaged reply too says that the radio is there.
      noteReplyCompleted(cx, r.replyBuffer);
      if (r.replyBuffer.starts_with("IF") && !takeStatusReply(cx)) {
        r.replyBuffer.clear();
        continue;
      }
      if (r.replyBuffer.starts_with("FL")) ++r.filterRepliesCompleted;
      if (std::string* whole = wholeReplyFor(r)) *whole = r.replyBuffer;
      if (answersAskedKind(r)) r.whole.asked = r.replyBuffer;
      if (r.replyBuffer.starts_with("SH")) {
        ++r.pollsAnswered;
        r.statusBegunAtPollAnswer = r.statusRepliesBegun;
      }
      if (drawable(cx)) refreshRadioDisplay(cx);
      r.replyBuffer.clear();
      continue;
    }
    if (r.replyBuffer.size() >= replyBufferLimit) r.replyBuffer.clear();
    r.replyBuffer += c == ' ' ? '*' : c;
    if (r.replyBuffer == "IF") ++r.statusRepliesBegun;
    if (std::string* kept = keptReplyFor(r)) *kept = r.replyBuffer;
  }
  r.unhandled.clear();
  r.unhandledFrom = 0;
}

bool pollAnsweredSince(const ReplyState& r, unsigned pollsBefore) {
  return r.pollsAnswered > pollsBefore && r.lastStatusCompleted > r.statusBegunAtPollAnswer;
}

void redrawFromKeptReplies(Context& cx) {
  showLinkLine(cx);
  ReplyState& r = cx.state.replies;
  // A status reply still arriving is drawn when its ";" comes.
  if (!cx.state.radio.status || r.statusReply == r.replyBuffer) return;
  std::string assembling = std::exchange(r.replyBuffer, r.statusReply);
  refreshRadioDisplay(cx);
  r.replyBuffer = std::move(assembling);
}

std::int64_t replyQuietMs(const ReplyState& r, std::size_t taken) {
  // A status reply that comes character by character comes at the line's
  // pace, and nothing of it shows before its ";": until the rest can be
  // there, a wait need not wake for each character (a key still ends it at
  // once, and every step takes what has come first). Characters that come in
  // bunches say nothing about the pace, and are not waited for like this.
  if (taken != 1 || r.databaseScreenActive || !r.replyBuffer.starts_with("IF") ||
      r.replyBuffer.size() >= statusReplyLength) {
    return 0;
  }
  const auto toCome = static_cast<std::int64_t>(statusReplyLength + 1 - r.replyBuffer.size());
  return (toCome - 1) * characterMicros / 1000;
}

}  // namespace veltrano
