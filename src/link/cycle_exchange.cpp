// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/cycle_exchange.h"

#include <algorithm>
#include <optional>

#include "cat/radio_status.h"
#include "core/context.h"
#include "link/receive_handler.h"

namespace veltrano {

const char* pollFor(const std::optional<RadioStatus>& status) {
  if (!status || !status->split || status->function == RadioFunction::memory) return pollString;
  // The VFO the status does not show.
  return shownFunction(*status) == RadioFunction::vfoA ? pollStringAskingVfoB : pollStringAskingVfoA;
}

void sendPendingCommandAndPoll(Context& cx) {
  LinkState& link = cx.state.link;
  // While the port is being opened again, or the radio holds clear-to-send
  // down, nothing is sent, and nothing sent meanwhile is sent later.
  if (sendsNothing(link.condition)) return;
  link.pollsAnsweredBeforeCycle = cx.state.replies.pollsAnswered;
  ++link.pollsSent;
  link.pollAwaited = true;
  cx.state.radio.failedInARow = 0;  // the poll asks for the status afresh
  cx.writeToRadio(link.pendingCommand + pollFor(cx.state.radio.status));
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
  // The poll's replies are awaited as a set, also before the radio has said
  // its status once: until they are in (or given up), a reply that comes
  // before the status reply is not drawn, and starts no recovery.
  struct AwaitedScope {
    LinkState& link;
    ~AwaitedScope() { link.pollAwaited = false; }
  } awaited{cx.state.link};
  if (!cx.state.link.pollAwaited) return;
  cx.waitUntilSent();
  const std::int64_t sent = cx.io.clock.monotonicMs();
  for (;;) {
    cx.betweenSteps();
    const LinkState& link = cx.state.link;
    if (sendsNothing(link.condition)) return;
    if (pollAnsweredSince(cx.state.replies, link.pollsAnsweredBeforeCycle)) return;
    // A radio that is still answering, slowly, is waited for, up to a limit.
    const std::int64_t deadline =
        std::min(sent + pollAnswerLongestMs, std::max(sent, link.lastCharacterMs) + pollAnswerTimeoutMs);
    const std::int64_t left = deadline - cx.io.clock.monotonicMs();
    if (left <= 0) return;
    cx.waitForActivity(static_cast<int>(left), Context::WaitFor::clients);
  }
}

}  // namespace veltrano
