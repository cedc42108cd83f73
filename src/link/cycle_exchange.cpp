#include "link/cycle_exchange.h"

#include "link/context.h"
#include "link/program.h"

namespace veltrano {

void sendPendingCommandAndPoll(Context& cx) {
  cx.writeToRadio(cx.state.link.pendingCommand + pollString);
  cx.state.link.pollAnswer = PollAnswer::awaitingSlopeHigh;
}

void awaitPollAnswer(Context& cx) {
  cx.waitUntilSent();
  // Until the radio has reported its status once, the first reply of any
  // kind brings the recovery, which asks for a status reply and resumes the
  // cycle: there is no answer to wait for.
  if (cx.state.replies.statusReply.empty()) return;
  const std::int64_t deadline = cx.io.clock.monotonicMs() + pollAnswerTimeoutMs;
  for (;;) {
    cx.betweenSteps();
    if (cx.state.link.pollAnswer == PollAnswer::in) return;
    const std::int64_t left = deadline - cx.io.clock.monotonicMs();
    if (left <= 0) return;
    cx.waitForRadio(static_cast<int>(left));
  }
}

void notePollAnswer(LinkState& link, std::string_view reply) {
  // The poll ends in "SH;IF;", and the radio answers in order: its last two
  // replies are the SH reply and then an IF reply.
  const std::string_view kind = reply.substr(0, 2);
  if (link.pollAnswer == PollAnswer::awaitingSlopeHigh && kind == "SH") {
    link.pollAnswer = PollAnswer::awaitingStatus;
  } else if (link.pollAnswer == PollAnswer::awaitingStatus && kind == "IF") {
    link.pollAnswer = PollAnswer::in;
  }
}

}  // namespace veltrano
