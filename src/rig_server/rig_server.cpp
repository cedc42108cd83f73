#include "rig_server/rig_server.h"

#include <algorithm>

#include "core/context.h"
#include "core/program_state.h"
#include "link/receive_handler.h"
#include "rig_server/rig_status.h"
#include "platform/clock.h"
#include "platform/tcp_listener.h"

namespace veltrano {

namespace {

// How long the radio may take over a command: a second and more, and for
// each command in it a status report of its own (38 characters, 80 ms at
// 4800 baud) before the poll is answered.
std::int64_t radioTimeMs(const std::string& command) {
  return 2'000 + 100 * std::count(command.begin(), command.end(), ';');
}


bool quits(const RigCall& call) { return call.row && (call.row->letter == 'q' || call.row->letter == 'Q'); }

}  // namespace

RigServer::RigServer(TcpListener& listener, Clock& clock, RigServerLimits limits)
    : listener_(listener), clock_(clock), limits_(limits) {}

std::span<const int> RigServer::fds() const { return listener_.fds(); }

int RigServer::msUntilDue() const {
  const std::int64_t now = clock_.monotonicMs();
  std::int64_t due = -1;
  auto consider = [&](std::int64_t at) {
    const std::int64_t wait = std::max<std::int64_t>(0, at - now);
    if (due < 0 || wait < due) due = wait;
  };
  if (!queue_.empty() && queue_.front().deadline != 0) consider(queue_.front().deadline);
  for (const Client& c : clients_) consider(c.lastHeard + limits_.idleMs);
  return static_cast<int>(std::min<std::int64_t>(due, 1 << 30));
}

void RigServer::serve(Context& cx) {
  for (const NetworkEvent& event : listener_.take()) handle(cx, event);
  const std::int64_t now = clock_.monotonicMs();
  std::vector<int> idle;
  for (const Client& c : clients_)
    if (now - c.lastHeard >= limits_.idleMs) idle.push_back(c.id);
  for (int id : idle) drop(id);
  answerWhatCan(cx);
}

void RigServer::handle(Context&, const NetworkEvent& event) {
  const std::int64_t now = clock_.monotonicMs();
  switch (event.kind) {
    case NetworkEvent::Kind::connected:
      if (static_cast<int>(clients_.size()) >= limits_.clients) {
        listener_.drop(event.client);
        return;
      }
      clients_.push_back(Client{event.client, {}, {}, now});
      return;
    case NetworkEvent::Kind::received:
      if (Client* c = find(event.client)) {
        c->partial += event.bytes;
        c->lastHeard = now;
        readLines(*c, now);
      }
      return;
    case NetworkEvent::Kind::closed:
      drop(event.client);
      return;
  }
}

void RigServer::readLines(Client& client, std::int64_t) {
  const int id = client.id;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = client.partial.find('\n', start);
    if (end == std::string::npos) break;
    if (end - start > limits_.lineBytes) {
      drop(id);
      return;
    }
    for (RigCall& call : client.session.read(std::string_view(client.partial).substr(start, end - start)))
      queue_.push_back(Request{id, std::move(call), {}, false, 0, 0});
    start = end + 1;
  }
  client.partial.erase(0, start);
  if (client.partial.size() > limits_.lineBytes) drop(id);
}

RigServer::Client* RigServer::find(int client) {
  for (Client& c : clients_)
    if (c.id == client) return &c;
  return nullptr;
}

void RigServer::drop(int client) {
  listener_.drop(client);
  std::erase_if(clients_, [&](const Client& c) { return c.id == client; });
  // What it asked and was not yet sent to the radio is forgotten; a command
  // already on its way is still seen through, so the order holds.
  std::erase_if(queue_, [&](const Request& r) { return r.client == client && !r.taken; });
}

bool RigServer::fresh(const Context& cx) const { return pollAnsweredSince(cx.state.replies, writeMark_); }

void RigServer::reply(const Request& request, const RigAnswer& answer) {
  if (!find(request.client)) return;
  listener_.send(request.client, formatAnswer(request.call, answer));
}

void RigServer::answerWhatCan(Context& cx) {
  while (!queue_.empty()) {
    Request& r = queue_.front();
    const std::int64_t now = clock_.monotonicMs();
    const RigCommandRow* row = r.call.row;
    if (r.taken) {
      if (pollAnsweredSince(cx.state.replies, r.mark)) {
        const RigStatus status = rigStatusFrom(cx.state);
        reply(r, row->answer(status, r.call.arguments, memory_));
      } else if (now >= r.deadline) {
        reply(r, {rigError::timedOut, {}});
      } else {
        return;
      }
      queue_.pop_front();
      continue;
    }
    if (r.deadline == 0) r.deadline = now + limits_.answerMs;
    if (r.call.error != 0 || !row) {
      reply(r, {r.call.error != 0 ? r.call.error : rigError::invalid, {}});
      queue_.pop_front();
      continue;
    }
    if (quits(r.call)) {
      const Request done = r;
      queue_.pop_front();
      reply(done, {});
      drop(done.client);
      continue;
    }
    const bool waitable = radioScreenWait_ && now < r.deadline;
    const RigStatus status = rigStatusFrom(cx.state);
    if (row->needsStatus && !status.known) {
      if (waitable) return;
      reply(r, {rigError::timedOut, {}});
      queue_.pop_front();
      continue;
    }
    const RigPlan plan = row->plan ? row->plan(status, r.call.arguments) : RigPlan{};
    if (plan.error != 0) {
      reply(r, {plan.error, {}});
      queue_.pop_front();
      continue;
    }
    if (plan.radioCommand.empty()) {
      if (row->needsStatus && !row->sets && waitable && !fresh(cx)) return;
      reply(r, row->answer(status, r.call.arguments, memory_));
      queue_.pop_front();
      continue;
    }
    if (!radioScreenWait_) {
      // Behind the operator's back nothing is sent; a reading answers from
      // what was kept, if anything was.
      RigAnswer answer{rigError::busy, {}};
      if (!row->sets) {
        answer = row->answer(status, r.call.arguments, memory_);
        if (answer.error != 0) answer = {rigError::busy, {}};
      }
      reply(r, answer);
      queue_.pop_front();
      continue;
    }
    r.radioCommand = plan.radioCommand;
    return;  // the dispatcher takes it
  }
}

void RigServer::radioScreenWaitBegins(Context& cx) {
  radioScreenWait_ = true;
  writeMark_ = cx.state.link.pollsAnsweredBeforeCycle;
}

std::optional<std::string> RigServer::takeRadioCommand(Context& cx) {
  if (queue_.empty()) return std::nullopt;
  Request& r = queue_.front();
  if (r.taken || r.radioCommand.empty()) return std::nullopt;
  // Nothing is received between here and the cycle's write, so the next
  // poll answered is this cycle's.
  r.taken = true;
  r.mark = cx.state.replies.pollsAnswered;
  r.deadline = clock_.monotonicMs() + radioTimeMs(r.radioCommand);
  return r.radioCommand;
}

}  // namespace veltrano
