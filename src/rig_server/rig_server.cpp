// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig_server/rig_server.h"

#include <algorithm>

#include "core/context.h"
#include "core/program_state.h"
#include "link/receive_handler.h"
#include "platform/cat_trace.h"
#include "platform/clock.h"
#include "rig_server/rig_status.h"

namespace veltrano {

namespace {

// How long the radio may take over a command: a second and more, and for
// each command in it a status report of its own (38 characters, 80 ms at
// 4800 baud) before the poll is answered.
std::int64_t radioTimeMs(const std::string& command) {
  return 2'000 + 100 * std::count(command.begin(), command.end(), ';');
}

bool quits(const RigCall& call) { return call.row && (call.row->letter == 'q' || call.row->letter == 'Q'); }

// A command of more than this many steps keeps the radio busy for more than
// a second (a RIT or XIT offset set step by step: a status report each, some
// 90 ms at 4800 baud); readings are not held up behind it.
constexpr long longCommandSteps = 10;

// The lines a client turned away is answered before it is closed anyway.
constexpr int turnedAwayLines = 8;

}  // namespace

RigServer::RigServer(TcpListener& listener, Clock& clock, RigServerLimits limits, CatTrace* trace)
    : listener_(listener), clock_(clock), limits_(limits), trace_(trace) {}

std::span<const int> RigServer::fds() const { return listener_.fds(); }

int RigServer::msUntilDue() const {
  const std::int64_t now = clock_.monotonicMs();
  std::int64_t due = -1;
  auto consider = [&](std::int64_t at) {
    const std::int64_t wait = std::max<std::int64_t>(0, at - now);
    if (due < 0 || wait < due) due = wait;
  };
  const bool radioFree = !atRadio_;
  if (atRadio_) consider(atRadio_->deadline);
  for (const TurnedAway& t : turnedAway_) consider(t.until);
  for (const Client& c : clients_) {
    consider(c.lastCommand + limits_.idleMs);
    if (c.requests.empty()) continue;
    const Request& r = c.requests.front();
    switch (r.state) {
      case RequestState::ready:
        // Taken by the dispatcher without waiting, once the radio is free.
        if (radioFree) consider(now);
        break;
      case RequestState::keyWait:
        break;
      default:
        consider(r.deadline);
    }
  }
  return static_cast<int>(std::min<std::int64_t>(due, 1 << 30));
}

void RigServer::serve(Context& cx) {
  const std::int64_t now = clock_.monotonicMs();
  for (const NetworkEvent& event : listener_.take()) handle(event, now);
  std::vector<ClientId> idle;
  for (const Client& c : clients_)
    if (now - c.lastCommand >= limits_.idleMs) idle.push_back(c.id);
  for (ClientId id : idle) drop(id);
  std::erase_if(turnedAway_, [&](const TurnedAway& t) {
    if (now < t.until) return false;
    listener_.drop(t.id);
    return true;
  });
  releaseRadioIfDone(cx, now);
  answerWhatCan(cx);
}

void RigServer::handle(const NetworkEvent& event, std::int64_t now) {
  switch (event.kind) {
    case NetworkEvent::Kind::connected:
      if (makeRoom(now))
        clients_.push_back(Client{event.client, {}, {}, now, {}});
      else
        turnAway(event.client, now);
      return;
    case NetworkEvent::Kind::received:
      if (Client* c = find(event.client)) {
        c->partial += event.bytes;
        readLines(*c, now);
      } else {
        answerTurnedAway(event.client, event.bytes);
      }
      return;
    case NetworkEvent::Kind::closed:
      drop(event.client);
      return;
  }
}

bool RigServer::makeRoom(std::int64_t now) {
  if (static_cast<int>(clients_.size()) < limits_.clients) return true;
  // The one that has sent nothing for longest, if nothing of it is under way.
  const Client* idlest = nullptr;
  for (const Client& c : clients_)
    if (c.requests.empty() && (!idlest || c.lastCommand < idlest->lastCommand)) idlest = &c;
  if (!idlest || now - idlest->lastCommand < limits_.idleWhenFullMs) return false;
  note("rig server: a client silent for " + std::to_string((now - idlest->lastCommand) / 1000) +
       " s closed to make room for a new one");
  drop(idlest->id);
  return true;
}

void RigServer::turnAway(ClientId client, std::int64_t now) {
  // Beyond as many again, closed without a word.
  if (static_cast<int>(turnedAway_.size()) >= limits_.clients) {
    listener_.drop(client);
    return;
  }
  const std::string why = "the rig server is full: " + std::to_string(limits_.clients) +
                          (limits_.clients == 1 ? " client" : " clients") + " connected, none silent for " +
                          std::to_string(limits_.idleWhenFullMs / 1000) + " s";
  note("rig server: a client turned away, " + why.substr(why.find(':') + 2));
  turnedAway_.push_back({client, now + limits_.turnAwayMs});
  listener_.send(client, "# " + why + "\n");
}

void RigServer::answerTurnedAway(ClientId client, std::string_view bytes) {
  const auto it =
      std::find_if(turnedAway_.begin(), turnedAway_.end(), [&](const TurnedAway& t) { return t.id == client; });
  if (it == turnedAway_.end()) return;
  for (char c : bytes) {
    if (c != '\n') continue;
    listener_.send(client, formatAnswer(RigCall{}, {rigError::busy, {}}));
    if (++it->answered >= turnedAwayLines) {
      listener_.drop(client);
      turnedAway_.erase(it);
      return;
    }
  }
}

void RigServer::note(const std::string& text) {
  if (trace_) trace_->record(TraceMark::rigServer, text);
}

void RigServer::readLines(Client& client, std::int64_t now) {
  const ClientId id = client.id;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = client.partial.find('\n', start);
    if (end == std::string::npos) break;
    if (end - start > limits_.lineBytes) {
      drop(id);
      return;
    }
    client.lastCommand = now;
    for (RigCall& call : client.session.read(std::string_view(client.partial).substr(start, end - start))) {
      Request request;
      request.call = std::move(call);
      request.deadline = now + limits_.answerMs;
      if (client.requests.size() >= limits_.queued) {
        // More than a client may have waiting: refused at once, so that one
        // client's flood neither grows the program nor holds up the others.
        listener_.send(id, formatAnswer(request.call, {rigError::busy, {}}));
        continue;
      }
      client.requests.push_back(std::move(request));
    }
    start = end + 1;
  }
  client.partial.erase(0, start);
  if (client.partial.size() > limits_.lineBytes) drop(id);
}

RigServer::Client* RigServer::find(ClientId client) {
  for (Client& c : clients_)
    if (c.id == client) return &c;
  return nullptr;
}

void RigServer::drop(ClientId client) {
  listener_.drop(client);
  std::erase_if(turnedAway_, [&](const TurnedAway& t) { return t.id == client; });
  // What it asked is forgotten; a command already sent to the radio was the
  // dispatcher's, and the poll after it serves the others as any poll does.
  std::erase_if(clients_, [&](const Client& c) { return c.id == client; });
}

bool RigServer::pollFresh(const Context& cx) const { return pollAnsweredSince(cx.state.replies, writeMark_); }

void RigServer::releaseRadioIfDone(const Context& cx, std::int64_t now) {
  const unsigned sent = cx.state.link.pollsSent, answered = cx.state.replies.pollsAnswered;
  // More answered than sent and not given up: the counts began afresh.
  if (answered + pollsGivenUp_ > sent) pollsGivenUp_ = sent - std::min(sent, answered);
  if (!atRadio_) return;
  if (answered + pollsGivenUp_ >= sent) {
    atRadio_.reset();
  } else if (now >= atRadio_->deadline) {
    pollsGivenUp_ = sent - answered;
    atRadio_.reset();
  }
}

bool RigServer::radioBusyForLong() const { return atRadio_ && atRadio_->steps > longCommandSteps; }

void RigServer::settle(Client& client, Request& request, const RigAnswer& answer) {
  request.state = answer.error == 0 ? RequestState::answered : RequestState::refused;
  listener_.send(client.id, formatAnswer(request.call, answer));
}

void RigServer::answerWhatCan(Context& cx) {
  const std::int64_t now = clock_.monotonicMs();
  // By number, since answering may drop a client (a quit, or one that does
  // not take its answers).
  std::vector<ClientId> ids;
  for (const Client& c : clients_) ids.push_back(c.id);
  for (ClientId id : ids) {
    for (Client* c = find(id); c && !c->requests.empty(); c = find(id)) {
      Request& r = c->requests.front();
      const bool quit = quits(r.call) && r.state == RequestState::waiting;
      if (!advance(cx, *c, r, now)) break;
      if (quit) {
        drop(id);
        break;
      }
      c->requests.pop_front();
      if (!c->requests.empty()) c->requests.front().deadline = now + limits_.answerMs;
    }
  }
}

bool RigServer::sentAnswered(const Context& cx, Request& r, const RigStatus& status) {
  if (pollAnsweredSince(cx.state.replies, r.mark)) return true;
  // A status reply begun after the command went out, showing it done.
  const RigCommandRow* row = r.call.row;
  const ReplyState& replies = cx.state.replies;
  if (!row->shows || replies.lastStatusCompleted <= r.statusMark || !status.known) return false;
  // Only a filter reply that came after the command tells of the filters.
  RigStatus seen = status;
  if (replies.filterRepliesCompleted <= r.filterMark) seen.filterReply.clear();
  if (!row->shows(seen, r.call.arguments)) return false;
  shownInExchange_ = r.exchange;
  return true;
}

bool RigServer::answerFromKept(const Context& cx, Client& client, Request& r, const RigStatus& status, bool waitable) {
  const RigCommandRow* row = r.call.row;
  const bool waitsForFresh = row->needsStatus && !row->sets && waitable && !radioBusyForLong();
  if (waitsForFresh && !pollFresh(cx)) {
    // Right after a set the radio showed done, the status reply is as new as
    // the command; the other replies may not be.
    if (shownInExchange_ != exchanges_) return false;
    const RigAnswer answer = row->answer(statusAloneFrom(cx.state), r.call.arguments, memory_);
    if (answer.error != 0) return false;
    settle(client, r, answer);
    return true;
  }
  settle(client, r, row->answer(status, r.call.arguments, memory_));
  return true;
}

bool RigServer::advance(Context& cx, Client& client, Request& r, std::int64_t now) {
  const RigCommandRow* row = r.call.row;
  const RigStatus status = rigStatusFrom(cx.state);
  switch (r.state) {
    case RequestState::answered:
    case RequestState::refused:
      return true;
    case RequestState::ready:
      return false;  // the dispatcher takes it
    case RequestState::sent:
      if (pollAnsweredSince(cx.state.replies, r.mark) || now >= r.deadline) cx.state.replies.whole.askedKind.clear();
      if (sentAnswered(cx, r, status)) {
        settle(client, r, row->answer(status, r.call.arguments, memory_));
        return true;
      }
      if (now >= r.deadline) {
        settle(client, r, {rigError::timedOut, {}});
        return true;
      }
      return false;
    case RequestState::keyWait:
      if (front_ == Front::exchange) return false;
      r.state = RequestState::waiting;
      break;
    case RequestState::waiting:
      break;
  }
  if (r.call.error != 0 || !row) {
    settle(client, r, {r.call.error != 0 ? r.call.error : rigError::invalid, {}});
    return true;
  }
  if (quits(r.call)) {
    settle(client, r, {});
    return true;
  }
  if (r.call.query) {
    settle(client, r, {0, {{{}, rigQueryList(*row).value_or("")}}});
    return true;
  }
  // While the radio does not answer (or refuses everything), and while its
  // port is away, what is kept says nothing of it now: whatever needs the
  // radio is answered with an error at once, and nothing is sent.
  if (const LinkCondition link = cx.state.link.condition;
      link != LinkCondition::answering && (row->needsStatus || row->sets || row->plan)) {
    settle(client, r, {link == LinkCondition::portDown ? rigError::io : rigError::timedOut, {}});
    return true;
  }
  const bool radioScreen = front_ != Front::elsewhere;
  const bool waitable = radioScreen && now < r.deadline;
  if (row->needsStatus && !status.known) {
    if (waitable) return false;
    settle(client, r, {rigError::timedOut, {}});
    return true;
  }
  const RigPlan plan = row->plan ? row->plan(status, r.call.arguments) : RigPlan{};
  if (plan.error != 0) {
    settle(client, r, {plan.error, {}});
    return true;
  }
  if (plan.radioCommand.empty()) return answerFromKept(cx, client, r, status, waitable);
  if (!radioScreen) {
    // Behind the operator's back nothing is sent; a reading answers from
    // what was kept, if anything was.
    RigAnswer answer{rigError::busy, {}};
    if (!row->sets) {
      answer = row->answer(status, r.call.arguments, memory_);
      if (answer.error != 0) answer = {rigError::busy, {}};
    }
    settle(client, r, answer);
    return true;
  }
  if (front_ == Front::exchange) {
    // Planned from the status of the key wait, where it is taken.
    r.state = RequestState::keyWait;
    return false;
  }
  r.state = RequestState::ready;
  r.radioCommand = plan.radioCommand;
  r.askedKind = plan.askedKind;
  return false;
}

void RigServer::radioExchangeBegins(Context& cx) {
  front_ = Front::exchange;
  writeMark_ = cx.state.link.pollsAnsweredBeforeCycle;
  ++exchanges_;
  // Whatever the cycle sent (a client's command just taken, a key's, the
  // poll alone), the radio is taking it until its poll is answered: a
  // client's command sent sooner would be answered by that poll.
  const std::int64_t deadline = clock_.monotonicMs() + radioTimeMs({});
  if (atRadio_)
    atRadio_->deadline = std::max(atRadio_->deadline, deadline);
  else
    atRadio_ = RadioTurn{deadline, 0};
}

void RigServer::radioExchangeEnds() {
  front_ = Front::elsewhere;
  const std::int64_t now = clock_.monotonicMs();
  for (Client& c : clients_)
    for (Request& r : c.requests)
      if (r.state == RequestState::keyWait) {
        r.state = RequestState::waiting;
        r.deadline = now + limits_.answerMs;
      }
}

void RigServer::radioScreenWaitBegins(Context& cx) {
  front_ = Front::keyWait;
  writeMark_ = cx.state.link.pollsAnsweredBeforeCycle;
}

void RigServer::radioScreenWaitEnds() {
  front_ = Front::elsewhere;
  // A command not taken is planned again from the status of its next turn.
  for (Client& c : clients_)
    for (Request& r : c.requests)
      if (r.state == RequestState::ready) {
        r.state = RequestState::waiting;
        r.radioCommand.clear();
      }
}

std::optional<std::string> RigServer::takeRadioCommand(Context& cx) {
  // One command with the radio at a time: the answer of each is the poll
  // after it.
  releaseRadioIfDone(cx, clock_.monotonicMs());
  if (atRadio_) return std::nullopt;
  // The clients take turns: the first ready after the one whose command went last.
  std::size_t start = 0;
  if (lastTurn_)
    for (std::size_t i = 0; i < clients_.size(); ++i)
      if (clients_[i].id == *lastTurn_) start = i + 1;
  for (std::size_t k = 0; k < clients_.size(); ++k) {
    Client& c = clients_[(start + k) % clients_.size()];
    if (c.requests.empty() || c.requests.front().state != RequestState::ready) continue;
    Request& r = c.requests.front();
    // Nothing is received between here and the cycle's write, so the next
    // poll answered is this cycle's.
    r.state = RequestState::sent;
    r.mark = cx.state.replies.pollsAnswered;
    r.statusMark = cx.state.replies.statusRepliesBegun;
    r.filterMark = cx.state.replies.filterRepliesCompleted;
    r.exchange = exchanges_ + 1;
    cx.state.replies.whole.askedKind = r.askedKind;
    cx.state.replies.whole.asked.clear();
    r.deadline = clock_.monotonicMs() + radioTimeMs(r.radioCommand);
    atRadio_ = RadioTurn{r.deadline, std::count(r.radioCommand.begin(), r.radioCommand.end(), ';')};
    lastTurn_ = c.id;
    return r.radioCommand;
  }
  return std::nullopt;
}

}  // namespace veltrano
