// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/cycle_exchange.h"

#include "core/context.h"
#include "link/receive_handler.h"

namespace veltrano {

void sendPendingCommandAndPoll(Context& cx) {
  cx.state.link.pollsAnsweredBeforeCycle = cx.state.replies.pollsAnswered;
  ++cx.state.link.pollsSent;
  cx.state.radio.failedInARow = 0;  // the poll asks for the status afresh
  cx.writeToRadio(cx.state.link.pendingCommand + pollString);
}

void awaitPollAnswer(Context& cx) {
  // The network clients are served in the exchange's waits, so that a set
  // whose effect the radio reports before the poll's answer is answered then.
  struct ClientsScope {
    KeyWaitClients* clients;
    explicit ClientsScope(Context& c) : clients(c.clients()) {
      if (clients) clients->radioExchangeBegins(c);
    }
    ~ClientsScope() {
      if (clients) clients->radioExchangeEnds();
    }
    ClientsScope(const ClientsScope&) = delete;
    ClientsScope& operator=(const ClientsScope&) = delete;
  } scope(cx);
  cx.waitUntilSent();
  // Until the radio has reported a good status once, the first reply of any
  // kind brings the recovery, which asks for a status reply and resumes the
  // cycle: there is no answer to wait for.
  if (!cx.state.radio.status) return;
  const std::int64_t deadline = cx.io.clock.monotonicMs() + pollAnswerTimeoutMs;
  for (;;) {
    cx.betweenSteps();
    if (pollAnsweredSince(cx.state.replies, cx.state.link.pollsAnsweredBeforeCycle)) return;
    const std::int64_t left = deadline - cx.io.clock.monotonicMs();
    if (left <= 0) return;
    cx.waitForActivity(static_cast<int>(left), Context::WaitFor::clients);
  }
}

}  // namespace veltrano
