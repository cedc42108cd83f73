// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig_server/rig_server.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "common/text.h"
#include "core/context.h"
#include "core/program_state.h"
#include "link/cycle_exchange.h"
#include "link/receive_handler.h"
#include "platform/cat_trace.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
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

// How long a client's choice of VFO waits for the next of its commands
// before the radio is put on that VFO.
constexpr std::int64_t choiceKeptMs = 500;

// What goes for a receive command: the command, and a status request whose
// reply shows the radio receiving even where it sends no report of its own.
constexpr const char* unkeyCommand = "RX;IF;";
// What the operator reads when a client went with the radio keyed.
constexpr const char* unkeyedBehindClientNotice =
    " A NETWORK CLIENT WENT WHILE TRANSMITTING: THE RADIO IS BACK ON RECEIVE ";

// The radio command a set would send, whatever the radio's state: the
// transmit and receive commands are the same on every VFO.
std::string commandOf(const RigCall& call) {
  if (!call.row || !call.row->sets || !call.row->plan || call.error != 0 || call.query) return {};
  return call.row->plan(RigStatus{}, argumentsOf(call)).radioCommand;
}
bool isUnkey(const RigCall& call) { return sameLetters(commandOf(call), "RX;"); }
bool isKeying(const RigCall& call) {
  const std::string command = commandOf(call);
  return command.size() >= 2 && sameLetters(std::string_view(command).substr(0, 2), "TX");
}
// Whether a text of the radio's commands holds the one given ("tx;"), in
// either letter case.
bool holdsCommand(std::string_view text, std::string_view command) {
  for (std::size_t at = 0; at + command.size() <= text.size(); ++at)
    if (sameLetters(text.substr(at, command.size()), command) && (at == 0 || text[at - 1] == ';')) return true;
  return false;
}

// The filter reply a command's filter choice leaves ("FL009009"), if it has one.
std::string filterSetBy(const std::string& command) {
  std::string filter;
  for (std::size_t at = command.find("FL"); at != std::string::npos; at = command.find("FL", at + 2))
    if (at + 9 <= command.size() && command[at + 8] == ';') filter = command.substr(at, 8);
  return filter;
}

// A command that receives on the other VFO for a moment and comes back (the
// transmit VFO's mode set while split is on).
bool stepsThroughTheOtherVfo(const std::string& command) {
  std::size_t receiveSourceCommands = 0;
  for (std::size_t at = command.find("FR"); at != std::string::npos; at = command.find("FR", at + 2))
    ++receiveSourceCommands;
  return receiveSourceCommands >= 2;
}

// A command that sets one thing: one command, or one and its filter choice.
bool singleSetting(const std::string& command, const std::string& filter) {
  const auto steps = std::count(command.begin(), command.end(), ';');
  return steps == 1 || (steps == 2 && !filter.empty());
}

// What a command's CAT commands set (or read), each by the setting it
// touches: the frequency of VFO A or of VFO B, the mode, the filters, the
// RIT/XIT offset and its switches ("RT"), and so on by the command's own
// letters. What decides which VFO or channel is worked and whether the radio
// transmits (the VFO, split, the memory channel, transmit and receive, and
// the UP and DOWN keys, which step the VFO or the channel in use) is the
// frame ("FR"): the radio takes every other command on the frame it has.
struct Touch {
  std::string setting;
  std::string command;  // the command itself, upper case, without its ";"
  bool steps = false;   // moves from where the radio is: UP, DN, an offset step
};
struct Touches {
  std::vector<Touch> touches;
  long commands = 0;
  bool frame = false;
};
Touches touchesOf(const std::string& text) {
  Touches t;
  std::size_t start = 0;
  for (std::size_t end = text.find(';'); end != std::string::npos; start = end + 1, end = text.find(';', start)) {
    ++t.commands;
    std::string command = text.substr(start, end - start);
    for (char& c : command) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string letters = command.substr(0, 2);
    Touch touch{letters, command};
    if (letters == "UP" || letters == "DN") {
      touch = {"FR", command, true};
    } else if (letters == "RT" || letters == "XT" || letters == "RC" || letters == "RU" || letters == "RD") {
      touch = {"RT", command, letters == "RU" || letters == "RD"};
    } else if (letters == "FR" || letters == "FT" || letters == "MC" || letters == "TX" || letters == "RX") {
      touch.setting = "FR";
    }
    t.frame = t.frame || touch.setting == "FR";
    t.touches.push_back(std::move(touch));
  }
  return t;
}

// The commands of one setting in a text, in order.
std::vector<const Touch*> touchesOfSetting(const Touches& t, const std::string& setting) {
  std::vector<const Touch*> of;
  for (const Touch& touch : t.touches)
    if (touch.setting == setting) of.push_back(&touch);
  return of;
}

// Whether a text sets each setting it touches to a value of its own, from
// wherever the radio is: a step of UP, DN or the offset counts only after
// the offset is cleared ("RC") in the same text.
bool setsAbsolutely(const Touches& t) {
  bool cleared = false;
  for (const Touch& touch : t.touches) {
    if (touch.command.starts_with("RC")) cleared = true;
    if (touch.steps && !(cleared && touch.setting == "RT")) return false;
  }
  return true;
}

// The CAT commands' letters, in order: two texts that set the same settings
// the same way ("FA" and "FA", "MD FL" and "MD FL").
std::vector<std::string> commandLetters(const std::string& text) {
  std::vector<std::string> letters;
  for (const Touch& touch : touchesOf(text).touches) letters.push_back(touch.command.substr(0, 2));
  return letters;
}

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
    if (!c.chosenVfo.empty() && c.requests.empty()) consider(c.lastAnswer + choiceKeptMs);
    if (c.requests.empty()) continue;
    const Request& r = c.requests.front();
    if (r.superseded) consider(now);  // refused at once
    switch (r.state) {
      case RequestState::ready:
        // Taken by the dispatcher without waiting, once the radio is free.
        if (radioFree) consider(now);
        break;
      case RequestState::keyWait:
        break;
      case RequestState::sent:
        if (r.nothingChanges || r.call.row->answeredOnceSent) consider(r.leftPortDue);
        consider(r.deadline);
        break;
      default:
        consider(r.deadline);
    }
  }
  return static_cast<int>(std::min<std::int64_t>(due, 1 << 30));
}

RigServer::Reach RigServer::reach(const Context& cx) const {
  if (!cx.io.serial.isOpen()) return Reach::noPort;
  if (front_ == Front::keyWait) return Reach::radioScreen;
  if (front_ == Front::exchange) return Reach::exchange;
  if (cx.inErrorHandling()) return Reach::errorScreen;
  if (!cx.receptionMayRun()) return Reach::held;
  return Reach::alone;
}

void RigServer::serve(Context& cx) {
  const std::int64_t now = clock_.monotonicMs();
  for (const NetworkEvent& event : listener_.take()) handle(event, now);
  std::vector<ClientId> idle;
  for (const Client& c : clients_)
    if (!c.gone && now - c.lastCommand >= limits_.idleMs) idle.push_back(c.id);
  for (ClientId id : idle) drop(id);
  for (Client& c : clients_)
    if (!c.chosenVfo.empty() && c.requests.empty() && now - c.lastAnswer >= choiceKeptMs)
      c.requests.push_back(radioOnChosenVfo(c, now));
  std::erase_if(turnedAway_, [&](const TurnedAway& t) {
    if (now < t.until) return false;
    listener_.drop(t.id);
    return true;
  });
  releaseRadioIfDone(cx, now);
  unkeyBehindGoneKeyer(cx);
  answerWhatCan(cx);
  if (reach(cx) == Reach::alone) {
    if (std::optional<std::string> command = takeReady(cx)) sendAlone(cx, *command);
    // A command that did not get its turn is planned again from the status
    // of its next one.
    for (Client& c : clients_)
      for (Request& r : c.requests)
        if (r.state == RequestState::ready) {
          r.state = RequestState::waiting;
          r.radioCommand.clear();
        }
  }
  unkeyBehindGoneKeyer(cx);
}

void RigServer::sendAlone(Context& cx, const std::string& command) {
  writeMark_ = cx.state.replies.pollsAnswered;
  ++exchanges_;
  ++cx.state.link.pollsSent;
  cx.writeToRadio(command + pollFor(cx.state.radio.status));
}

void RigServer::sendUnkey(Context& cx, Client& client, Request& r, std::int64_t now) {
  // Another client's keying not sent yet is overtaken: sent after the
  // receive command, it would leave the radio transmitting.
  for (Client& other : clients_)
    for (Request& q : other.requests) {
      const bool unsent =
          q.state == RequestState::waiting || q.state == RequestState::keyWait || q.state == RequestState::ready;
      if (other.id != client.id && q.keys && unsent) q.superseded = true;
    }
  r.state = RequestState::sent;
  r.mark = cx.state.replies.pollsAnswered;
  r.statusMark = cx.state.replies.statusRepliesBegun;
  r.filterMark = cx.state.replies.filterRepliesCompleted;
  r.deadline = now + radioTimeMs(unkeyCommand);
  // A keying already written but still on its way (held back behind a long
  // text, or in the port) is overtaken by the receive command: it goes
  // behind that keying once more, so that the radio ends on receive.
  bool keyingOnItsWay = false;
  for (const Client& other : clients_)
    for (const Request& q : other.requests)
      keyingOnItsWay = keyingOnItsWay || (q.keys && q.state == RequestState::sent && !q.superseded &&
                                          cx.msUntilLeftPort(q.sentThrough) > 0);
  cx.writeToRadioAtOnce(unkeyCommand);
  if (keyingOnItsWay) cx.writeToRadio(unkeyCommand);
  r.sentThrough = cx.radioCharactersHandedOver();
  r.leftPortDue = now + cx.msUntilLeftPort(r.sentThrough);
  keyer_.reset();
}

bool RigServer::unkeyDone(const Context& cx, const Request& r, const RigStatus& status) const {
  const ReplyState& replies = cx.state.replies;
  if (replies.lastStatusCompleted > r.statusMark && status.known && !status.transmitting) return true;
  // Behind the error handling no reply is read: the command has gone.
  return cx.inErrorHandling() && clock_.monotonicMs() >= r.leftPortDue;
}

void RigServer::unkeyBehindGoneKeyer(Context& cx) {
  // While the port is away or the radio holds clear-to-send down, the unkey
  // waits until it can reach the radio.
  if (!keyerGone_ || !cx.io.serial.isOpen() || sendsNothing(cx.state.link.condition)) return;
  keyerGone_ = false;
  const RigStatus status = statusAloneFrom(cx.state);
  const bool mayTransmit =
      !status.known || status.transmitting || cx.state.replies.lastStatusCompleted <= keyedAtStatus_;
  if (!mayTransmit) return;
  cx.writeToRadioAtOnce(unkeyCommand);
  cx.state.display.notice = unkeyedBehindClientNotice;
}

void RigServer::handle(const NetworkEvent& event, std::int64_t now) {
  switch (event.kind) {
    case NetworkEvent::Kind::connected:
      if (makeRoom(now))
        clients_.push_back(Client{event.client, RigSession(limits_.vfoMode), {}, now, now, {}, false, {}});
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
      request.unkeys = isUnkey(request.call);
      request.keys = isKeying(request.call);
      // A receive command is taken even past the bound (as far again).
      const std::size_t bound = request.unkeys ? 2 * limits_.queued : limits_.queued;
      if (client.requests.size() >= bound) {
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
  if (keyer_ == client) {
    keyer_.reset();
    keyerGone_ = true;
  }
  std::erase_if(turnedAway_, [&](const TurnedAway& t) { return t.id == client; });
  // What it asked is forgotten; a command already sent to the radio was the
  // dispatcher's, and the poll after it serves the others as any poll does.
  // A VFO it chose is still put on the radio ("V VFOB" sent by a script that
  // then hangs up), and only then is it gone.
  Client* c = find(client);
  if (c && !c->gone && !c->chosenVfo.empty()) {
    c->gone = true;
    c->requests.clear();
    c->requests.push_back(radioOnChosenVfo(*c, clock_.monotonicMs()));
    return;
  }
  std::erase_if(clients_, [&](const Client& k) { return k.id == client; });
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
  client.lastAnswer = clock_.monotonicMs();
  if (request.ownMove) return;
  // The sets it stood for went with it: each has its answer.
  for (const RigCall& call : request.coalesced) listener_.send(client.id, formatAnswer(call, {answer.error, {}}));
  listener_.send(client.id, formatAnswer(request.call, answer));
}

RigServer::Request RigServer::radioOnChosenVfo(Client& client, std::int64_t now) {
  Request request;
  request.call.row = findRigCommand("V");
  request.call.vfoMode = limits_.vfoMode;
  request.call.arguments = {std::exchange(client.chosenVfo, {})};
  request.ownMove = true;
  request.deadline = now + limits_.answerMs;
  return request;
}

RigServer::Choice RigServer::takeChoice(const Context& cx, Client& client, Request& r) {
  const RigCommandRow* row = r.call.row;
  if (r.state != RequestState::waiting || r.ownMove || r.unkeys || r.call.error != 0 || !row || r.call.query)
    return Choice::none;
  const RigStatus status = rigStatusFrom(cx.state);
  if (row->name == "set_vfo") {
    if (atRadio_ && atRadio_->throughOtherVfo) return Choice::waits;
    const std::optional<std::string> kept = rigVfoChoiceKept(status, argumentsOf(r.call));
    client.chosenVfo = kept.value_or("");
    if (!kept) return Choice::none;
    settle(client, r, {});
    return Choice::answered;
  }
  if (client.chosenVfo.empty()) return Choice::none;
  switch (rigVfoUse(*row)) {
    case RigVfoUse::onTheVfo:
      if (r.call.vfo.empty()) r.call.vfo = client.chosenVfo;
      return Choice::none;
    case RigVfoUse::anyVfo:
      return Choice::none;
    case RigVfoUse::thereFirst:
      break;
  }
  return Choice::radioFirst;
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
      const Choice choice = takeChoice(cx, *c, r);
      if (choice == Choice::waits) break;
      if (choice == Choice::radioFirst) {
        c->requests.push_front(radioOnChosenVfo(*c, now));
        continue;
      }
      if (choice != Choice::answered && !advance(cx, *c, r, now)) break;
      if (quit) {
        drop(id);
        break;
      }
      c->requests.pop_front();
      if (c->gone && c->requests.empty()) {
        drop(id);
        break;
      }
      if (!c->requests.empty()) c->requests.front().deadline = now + limits_.answerMs;
    }
  }
}

bool RigServer::sentAnswered(Context& cx, Request& r, const RigStatus& status) {
  if (r.unkeys) return unkeyDone(cx, r, status);
  const RigCommandRow* row = r.call.row;
  if (pollAnsweredSince(cx.state.replies, r.mark)) return true;
  // A reading, once the radio has answered the last of its questions.
  const std::string& asked = cx.state.replies.whole.asked;
  if (r.byReply && asked.size() > 2 && sameLetters(std::string_view(asked).substr(0, 2), r.askedKind)) return true;
  if (r.nothingChanges || row->answeredOnceSent) {
    // Nothing for the radio to report: done once the command has left the port.
    const std::int64_t now = clock_.monotonicMs();
    if (now < r.leftPortDue) return false;
    const int left = cx.msUntilLeftPort(r.sentThrough);
    r.leftPortDue = now + left;
    return left == 0;
  }
  // A status reply begun after the command went out showing it done, or the
  // one before it where that already showed the radio as the command leaves it
  // (the radio reports no change) and no report has begun since.
  const ReplyState& replies = cx.state.replies;
  const bool newStatus = replies.lastStatusCompleted > r.statusMark;
  const bool stands = r.statusStands && replies.statusRepliesBegun == r.statusMark;
  if (!row->shows || r.pollOnly || (!newStatus && !stands) || !status.known) return false;
  // A command that steps through the other VFO (a mode set there) is done
  // only once the radio is back where it was.
  if (r.backTo != 0 && status.function != r.backTo) return false;
  // Only a filter reply that came after the command tells of the filters.
  RigStatus seen = status;
  if (replies.filterRepliesCompleted <= r.filterMark) seen.filterReply.clear();
  if (!row->shows(seen, argumentsOf(r.call))) return false;
  if (newStatus) shownInExchange_ = r.exchange;
  return true;
}

bool RigServer::answerFromKept(const Context& cx, Client& client, Request& r, const RigStatus& status, bool waitable) {
  const RigCommandRow* row = r.call.row;
  const bool waitsForFresh = row->needsStatus && !row->sets && waitable && !radioBusyForLong();
  if (waitsForFresh && !pollFresh(cx)) {
    // Right after a set the radio showed done, the status reply is as new as
    // the command; the other replies may not be.
    if (shownInExchange_ != exchanges_) return false;
    const RigAnswer answer = row->answer(statusAloneFrom(cx.state), argumentsOf(r.call), memory_);
    if (answer.error != 0) return false;
    settle(client, r, answer);
    return true;
  }
  settle(client, r, row->answer(status, argumentsOf(r.call), memory_));
  return true;
}

bool RigServer::advance(Context& cx, Client& client, Request& r, std::int64_t now) {
  const RigCommandRow* row = r.call.row;
  RigStatus status = rigStatusFrom(cx.state);
  if (r.superseded && r.state != RequestState::sent) {
    // Overtaken by another client's receive command: refused, never sent.
    settle(client, r, {rigError::rejected, {}});
    return true;
  }
  switch (r.state) {
    case RequestState::answered:
    case RequestState::refused:
      return true;
    case RequestState::ready:
      return false;  // the dispatcher takes it
    case RequestState::sent:
      // Its command was thrown away with whatever waited for clear-to-send.
      if (cx.state.link.condition == LinkCondition::noClearToSend) {
        settle(client, r, {rigError::timedOut, {}});
        return true;
      }
      if (!r.unkeys && (pollAnsweredSince(cx.state.replies, r.mark) || now >= r.deadline))
        cx.state.replies.whole.askedKind.clear();
      if (sentAnswered(cx, r, status)) {
        // A receive command has no reply of its own to show.
        if (r.unkeys) status.askedReply.clear();
        settle(client, r, row->answer(status, argumentsOf(r.call), memory_));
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
  const Reach where = reach(cx);
  const LinkCondition link = cx.state.link.condition;
  if (r.unkeys) {
    // The moment it is the client's next: whatever the screen, the radio's
    // turn, the program's own sequence or a radio that seems silent (a
    // transmitter may still be on), unless there is no port to send it on.
    if (where == Reach::noPort || link == LinkCondition::portDown) {
      settle(client, r, {rigError::ioError, {}});
      return true;
    }
    // A radio that holds clear-to-send down is off or out of reach: nothing
    // goes to it, nor later, and the client hears so at once.
    if (link == LinkCondition::noClearToSend) {
      settle(client, r, {rigError::timedOut, {}});
      return true;
    }
    sendUnkey(cx, client, r, now);
    return advance(cx, client, r, now);
  }
  // While the radio does not answer (or refuses everything), and while its
  // port is away, what is kept says nothing of it now: whatever needs the
  // radio is answered with an error at once, and nothing is sent.
  if (link != LinkCondition::answering && (row->needsStatus || row->sets || row->plan)) {
    settle(client, r, {link == LinkCondition::portDown ? rigError::ioError : rigError::timedOut, {}});
    return true;
  }
  const bool radioReachable = where != Reach::noPort && where != Reach::errorScreen;
  const bool waitable = radioReachable && now < r.deadline;
  if (row->needsStatus && !status.known) {
    if (waitable) return false;
    settle(client, r, {rigError::timedOut, {}});
    return true;
  }
  const RigPlan plan = row->plan ? row->plan(status, argumentsOf(r.call)) : RigPlan{};
  if (plan.error != 0) {
    settle(client, r, {plan.error, {}});
    return true;
  }
  if (plan.radioCommand.empty()) return answerFromKept(cx, client, r, status, waitable);
  switch (where) {
    case Reach::noPort:
    case Reach::errorScreen: {
      // Nothing is sent; a reading answers from what was kept, if anything was.
      RigAnswer answer{rigError::busy, {}};
      if (!row->sets) {
        answer = row->answer(status, argumentsOf(r.call), memory_);
        if (answer.error != 0) answer = {rigError::busy, {}};
      }
      settle(client, r, answer);
      return true;
    }
    case Reach::exchange:
      // Planned from the status of the key wait, where it is taken.
      r.state = RequestState::keyWait;
      return false;
    case Reach::held:
      // The receive handler runs (a meter pause): its turn comes right after.
      if (waitable) return false;
      settle(client, r, {rigError::timedOut, {}});
      return true;
    case Reach::alone:
    case Reach::radioScreen:
      break;
  }
  r.state = RequestState::ready;
  r.radioCommand = plan.radioCommand;
  r.askedKind = plan.askedKind;
  r.pollOnly = plan.passesThrough;
  r.byReply = plan.answeredByReply;
  return false;
}

void RigServer::radioExchangeBegins(Context& cx) {
  front_ = Front::exchange;
  // The operator's own transmit or receive command: a client that goes
  // afterwards leaves the radio to the operator.
  const std::string& command = cx.state.link.pendingCommand;
  if (!std::exchange(cycleTookClientCommand_, false) && (holdsCommand(command, "tx;") || holdsCommand(command, "rx;")))
    keyer_.reset();
  writeMark_ = cx.state.link.pollsAnsweredBeforeCycle;
  ++exchanges_;
  // Whatever the cycle sent (a client's command just taken, a key's, the
  // poll alone), the radio is taking it until its poll is answered: a
  // client's command sent sooner would be answered by that poll.
  const std::int64_t deadline = clock_.monotonicMs() + radioTimeMs({});
  if (atRadio_)
    atRadio_->deadline = std::max(atRadio_->deadline, deadline);
  else
    atRadio_ = RadioTurn{deadline, 0, false};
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
  std::optional<std::string> command = takeReady(cx);
  if (command) cycleTookClientCommand_ = true;
  return command;
}

void RigServer::coalesce(Client& client, const RigStatus& status) {
  // Only sets that put a setting where they say, whatever came before: not
  // a step, a keying, a client's own command, nor a choice of VFO (which
  // may be kept for the client without moving the radio).
  auto coalescible = [](const Request& q, const RigPlan& plan) {
    const RigCommandRow* row = q.call.row;
    return row && row->sets && row->name != "set_vfo" && q.call.error == 0 && !q.call.query && !q.unkeys && !q.keys &&
           !q.superseded && !q.ownMove && plan.error == 0 && !plan.radioCommand.empty() && plan.askedKind.empty() &&
           setsAbsolutely(touchesOf(plan.radioCommand));
  };
  Request& r = client.requests.front();
  if (!coalescible(r, RigPlan(0, r.radioCommand, r.askedKind))) return;
  const std::vector<std::string> letters = commandLetters(r.radioCommand);
  std::size_t last = 0;
  RigCall lastCall;
  RigPlan lastPlan;
  for (std::size_t k = 1; k < client.requests.size(); ++k) {
    const Request& q = client.requests[k];
    if (q.state != RequestState::waiting || q.call.row != r.call.row || !q.call.row->plan) break;
    // On the VFO the client chose, as the first was.
    RigCall call = q.call;
    if (call.vfo.empty() && !client.chosenVfo.empty() && rigVfoUse(*call.row) == RigVfoUse::onTheVfo)
      call.vfo = client.chosenVfo;
    RigPlan plan = call.row->plan(status, argumentsOf(call));
    if (!coalescible(q, plan) || commandLetters(plan.radioCommand) != letters) break;
    last = k;
    lastCall = std::move(call);
    lastPlan = std::move(plan);
  }
  if (last == 0) return;
  for (std::size_t k = 1; k <= last; ++k)
    r.coalesced.push_back(std::exchange(r.call, std::move(client.requests[k].call)));
  r.call = std::move(lastCall);
  r.radioCommand = lastPlan.radioCommand;
  r.pollOnly = lastPlan.passesThrough;
  client.requests.erase(client.requests.begin() + 1, client.requests.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

std::optional<std::string> RigServer::takeReady(Context& cx) {
  // One write with the radio at a time: the poll after it answers what
  // nothing else has, and the poll's answer tells what the radio did with it.
  const std::int64_t now = clock_.monotonicMs();
  releaseRadioIfDone(cx, now);
  if (atRadio_ || clients_.empty()) return std::nullopt;
  // The clients take turns: the first ready after the one whose turn went last.
  std::size_t start = 0;
  if (lastTurn_)
    for (std::size_t i = 0; i < clients_.size(); ++i)
      if (clients_[i].id == *lastTurn_) start = i + 1;
  // Nothing is received between here and the write, so the next poll
  // answered is this one's, and every command is planned on this status.
  const RigStatus status = rigStatusFrom(cx.state);
  struct Member {
    Client* client;
    Request* request;
    Touches touches;
  };
  std::vector<Member> batch;
  long commands = 0;
  bool alone = false;
  std::optional<std::size_t> firstLeft;  // in turn order, the first ready one left for the next write
  std::size_t lastTaken = 0;
  for (std::size_t k = 0; k < clients_.size(); ++k) {
    Client& c = clients_[(start + k) % clients_.size()];
    if (c.requests.empty() || c.requests.front().state != RequestState::ready || c.requests.front().superseded)
      continue;
    coalesce(c, status);
    Request& r = c.requests.front();
    Touches touches = touchesOf(r.radioCommand);
    // Each alone: a client's own command (what it does and the reply it
    // waits for are its own), a keying (nothing rides with it, and no
    // receive command can find it still waiting in a long write), a command
    // of many steps.
    const bool goesAlone = !r.askedKind.empty() || r.keys || touches.commands > longCommandSteps;
    bool joins = batch.empty() || (!alone && !goesAlone && commands + touches.commands <= longCommandSteps);
    // Nothing else in the write may touch what it touches, but for sets of
    // one setting (below). So the frame changes once, and last (see below):
    // the others were planned on the frame it leaves.
    for (const Member& m : batch) {
      if (!joins) break;
      // A reading is answered from what the radio shows once the poll is
      // in, as the VFO in use then has it: never beside a change of it.
      if ((!r.call.row->sets && m.touches.frame) || (!m.request->call.row->sets && touches.frame)) joins = false;
      for (const Touch& touch : touches.touches) {
        const std::vector<const Touch*> theirs = touchesOfSetting(m.touches, touch.setting);
        if (theirs.empty()) continue;
        // Two clients' sets of one setting go one after the other where
        // each is one command that puts it at a value, not a step: the later
        // one's value stays, as two writes would leave it.
        const bool oneEach = touchesOfSetting(touches, touch.setting).size() == 1 && theirs.size() == 1 &&
                             !touch.steps && !theirs.front()->steps;
        const bool bothSets = r.call.row->sets && m.request->call.row->sets;
        if (!oneEach || !bothSets || touches.frame || m.touches.frame) joins = false;
      }
    }
    if (!joins) {
      if (!firstLeft) firstLeft = k;
      continue;
    }
    alone = alone || goesAlone;
    lastTaken = k;
    commands += touches.commands;
    batch.push_back({&c, &r, std::move(touches)});
  }
  if (batch.empty()) return std::nullopt;
  // In the write: the frame's change last.
  std::stable_partition(batch.begin(), batch.end(), [](const Member& m) { return !m.touches.frame; });
  std::string text;
  for (const Member& m : batch) text += m.request->radioCommand;
  const std::uint64_t handedOver = cx.radioCharactersHandedOver();
  const std::int64_t leftPortFrom = now + cx.msUntilLeftPort(handedOver);
  const std::int64_t deadline = now + radioTimeMs(text);
  std::size_t through = 0;
  bool throughOtherVfo = false;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    Request& r = *batch[i].request;
    const std::string filter = filterSetBy(r.radioCommand);
    RigStatus after = status;
    if (!filter.empty()) after.filterReply = filter;
    r.statusStands = status.known && r.call.row->shows && singleSetting(r.radioCommand, filter) &&
                     r.call.row->shows(after, argumentsOf(r.call));
    r.nothingChanges = r.statusStands && (filter.empty() || status.filterReply == filter);
    // A set of what an earlier one in the write sets: the radio goes through
    // the earlier value first, so neither the status before the write nor a
    // report showing that value is its answer.
    for (std::size_t j = 0; j < i; ++j)
      for (const Touch& touch : batch[i].touches.touches)
        for (const Touch* theirs : touchesOfSetting(batch[j].touches, touch.setting)) {
          r.pollOnly = r.pollOnly || r.statusStands || theirs->command == touch.command;
          r.nothingChanges = r.statusStands = false;
        }
    r.backTo = stepsThroughTheOtherVfo(r.radioCommand) ? status.function : 0;
    throughOtherVfo = throughOtherVfo || r.backTo != 0;
    r.state = RequestState::sent;
    r.mark = cx.state.replies.pollsAnswered;
    r.statusMark = cx.state.replies.statusRepliesBegun;
    r.filterMark = cx.state.replies.filterRepliesCompleted;
    r.exchange = exchanges_ + 1;
    through += r.radioCommand.size();
    r.sentThrough = handedOver + through;
    r.leftPortDue = leftPortFrom + static_cast<std::int64_t>(through) * characterMicros / 1000;
    r.deadline = deadline;
    if (r.keys) {
      keyer_ = batch[i].client->id;
      keyedAtStatus_ = cx.state.replies.statusRepliesBegun;
    }
  }
  cx.state.replies.whole.askedKind = batch.size() == 1 ? batch.front().request->askedKind : std::string();
  cx.state.replies.whole.asked.clear();
  atRadio_ = RadioTurn{deadline, commands, throughOtherVfo};
  // The next turn begins with the first left for later, else after the last that went.
  const std::size_t turnEnds = firstLeft ? *firstLeft + clients_.size() - 1 : lastTaken;
  lastTurn_ = clients_[(start + turnEnds) % clients_.size()].id;
  return text;
}

}  // namespace veltrano
