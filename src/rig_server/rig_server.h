// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The network rig server: Hamlib's rigctld protocol on a TCP port, so that
// digital-mode and logging programs work the radio beside the screen.
//
// Each client's requests are answered in the order it sent them; the clients
// take turns at the radio. A get is answered from the kept replies once a
// status reply has come in that is no older than the last command sent. A set
// becomes the radio's own CAT command. The sets that wait together go in one
// write with one poll, each answered as it would be alone: each client's
// first (so that every client's order holds), the clients in turn. A change
// of the VFO, split or channel in use goes last, one in a write; a keying, a
// client's own command and a command of many steps go alone; two sets of
// one setting go together only where each is one command to a value of its
// own (the later one's value stays, as two writes would leave it); a write
// holds ten commands at most. The others wait for the next write. A client's
// sets of one setting sent one right after another go as the last of them,
// and are all answered when it is. On the radio screen the key dispatcher
// takes the write in place of a key and the main cycle sends it with the
// poll; behind anything else that leaves the line to the radio alone (a
// dialog waiting for a key, the database screens, a listing, the shell) the
// server sends it with a poll itself, and while the program sends a sequence
// of its own (a memory load, the reading of the radio's memories) it goes
// between two of its commands. A set is answered as soon as a status reply
// begun after it shows what it set (the radio's own report of the change,
// most often), at once once the command has left the port where nothing
// changes, or else once the poll after it is answered (only then where an
// earlier set in the write leaves the radio at its value first). A get
// after such a set answers from that status reply where the reply alone
// tells what it asks. While a command of many steps is with the radio (a
// large RIT or XIT offset takes seconds), gets answer at once from the
// latest status, and sets wait their turn.
//
// The receive command (a client's "T 0", or its own "RX;") waits for
// nothing but that client's earlier requests: it is written the moment it is
// the client's next, between any two commands of whatever is being sent,
// whatever is on the screen, and another client's keying not yet sent is not
// sent at all. A client that goes while the
// radio is still transmitting because it keyed it has the radio unkeyed
// behind it, and the operator is told.
//
// Only where no port is open (the title screen, the port error prompt) or
// while the error handling has the screen (a file error message) are sets
// refused as busy; gets answer from what is kept.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/program_hooks.h"
#include "platform/tcp_listener.h"
#include "rig_server/rig_commands.h"
#include "rig_server/rig_protocol.h"

namespace veltrano {

class CatTrace;
class Clock;
class Context;

struct RigServerLimits {
  // More at once are turned away: told so in a comment line, each line they
  // send answered "RPRT -14" (busy, which a Hamlib client reports), closed
  // after turnAwayMs. But while every place is taken, the client that has
  // sent nothing for longest makes way for a new one once that is
  // idleWhenFullMs: a program that left its connections open cannot lock
  // the others out.
  int clients = 16;
  std::int64_t idleWhenFullMs = 60'000;
  std::int64_t turnAwayMs = 2'000;
  std::size_t lineBytes = 1024;   // a longer line drops its client
  std::size_t queued = 16;        // requests one client may have unanswered
  std::int64_t idleMs = 600'000;  // a client this long without a complete command is dropped
  std::int64_t answerMs = 3'000;  // the longest a get waits for a fresh status
  // Hamlib's VFO mode, as rigctld -o: the server says so to Hamlib's clients,
  // and they name the VFO in every command; either way it reads both forms.
  bool vfoMode = false;
};

class RigServer final : public KeyWaitClients {
 public:
  // Clients turned away or closed to make room are noted in the trace, if any.
  RigServer(TcpListener& listener, Clock& clock, RigServerLimits limits = {}, CatTrace* trace = nullptr);

  // During every wait of the program.
  std::span<const int> fds() const override;
  void fdsReady(std::span<const int> ready) override { listener_.markReady(ready); }
  int msUntilDue() const override;
  void serve(Context& cx) override;

  void radioExchangeBegins(Context& cx) override;
  void radioExchangeEnds() override;
  // The radio screen's key wait, the one place where sets are taken; it
  // begins right after the cycle's exchange.
  void radioScreenWaitBegins(Context& cx) override;
  void radioScreenWaitEnds() override;
  std::optional<std::string> takeRadioCommand(Context& cx) override;

  std::size_t clientCount() const {
    return static_cast<std::size_t>(
        std::count_if(clients_.begin(), clients_.end(), [](const Client& c) { return !c.gone; }));
  }

 private:
  // How far a set can go now: no port; the error handling has the screen; the
  // receive handler runs (a meter pause); the server may send it itself; the
  // radio screen's key wait; the main cycle's exchange.
  enum class Reach { noPort, errorScreen, held, alone, radioScreen, exchange };
  // Where a request stands. It waits (for a fresh status, or for its turn at
  // the radio); a set waits through the cycle's exchange for the key wait
  // after it; its radio command is ready for the dispatcher; the command has
  // gone out with a cycle; it has its answer, or an error answer.
  enum class RequestState { waiting, keyWait, ready, sent, answered, refused };
  struct Request {
    RigCall call;
    RequestState state = RequestState::waiting;
    std::string radioCommand;   // while ready or sent
    unsigned mark = 0;          // polls answered before its command went out
    unsigned statusMark = 0;    // status replies begun by then
    unsigned filterMark = 0;    // filter replies completed by then
    unsigned exchange = 0;      // the exchange it went out with
    std::int64_t deadline = 0;  // waiting: the longest it waits; sent: for the radio
    std::string askedKind;      // a client's own command or a mode read: the reply to keep for it
    // Answered by the poll after its command alone: its commands pass through
    // a state a report would take for it done, or a set before it in the same
    // write leaves the radio at its value first.
    bool pollOnly = false;
    bool byReply = false;     // a reading: answered by the reply of askedKind
    bool ownMove = false;     // the server's own, answered to no one: the radio put on a client's chosen VFO
    bool unkeys = false;      // its command is the receive command: sent the moment it comes
    bool keys = false;        // its command keys the transmitter
    bool superseded = false;  // a keying another client's receive command overtook: never sent
    // What it leaves unchanged: the status reply already shows the radio as
    // it leaves it (no report will come), or nothing changes at all (answered
    // once its command has left the port, which the line takes by leftPortDue).
    bool statusStands = false;
    bool nothingChanges = false;
    char backTo = 0;                // the VFO its command comes back to after receiving on the other, if it does
    std::uint64_t sentThrough = 0;  // characters handed to the port by the end of its command
    std::int64_t leftPortDue = 0;
    // The client's sets of the same setting just before it, one after
    // another, that it stands for: answered with it, in their order.
    std::vector<RigCall> coalesced;
  };
  // Where the program is: the radio screen's key wait, the main cycle's
  // exchange, or anything else.
  enum class Front { elsewhere, exchange, keyWait };
  struct Client {
    ClientId id;
    RigSession session;
    std::string partial;           // a line not yet ended
    std::int64_t lastCommand;      // when its last complete line came in
    std::int64_t lastAnswer;       // when it was last answered
    std::string chosenVfo;         // a VFO it chose that the radio is not put on yet
    bool gone;                     // disconnected, its chosen VFO still to be put on the radio
    std::deque<Request> requests;  // the first is the one being served
  };
  // A client's choice of VFO ("V VFOB") is kept for it while its commands
  // can be done on that VFO by the VFO's own commands (FA, FB, a mode read
  // or set on it): Hamlib's client, told that no VFO can be named, reads
  // VFO B by choosing it, reading it and choosing VFO A again, at every
  // connection, so the receiver would leave VFO A each time. Any other
  // command, a quit, a hang-up or half a second without a command puts the
  // radio on the chosen VFO first; a receive command never waits for it.
  // A choice waits while the radio takes a command that receives on the
  // other VFO for a moment (a mode read there): until it is back, its
  // reports tell the VFO on the way, not the one in use.
  enum class Choice { none, answered, radioFirst, waits };
  Choice takeChoice(const Context& cx, Client& client, Request& request);
  Request radioOnChosenVfo(Client& client, std::int64_t now);

  Reach reach(const Context& cx) const;
  // A connection past the limit, told why until it hangs up or its time is up.
  struct TurnedAway {
    ClientId id;
    std::int64_t until;
    int answered = 0;  // lines answered
  };

  void handle(const NetworkEvent& event, std::int64_t now);
  // A place for a new client: true when one is free or an idle client gave way.
  bool makeRoom(std::int64_t now);
  void turnAway(ClientId client, std::int64_t now);
  void answerTurnedAway(ClientId client, std::string_view bytes);
  void note(const std::string& text);
  void readLines(Client& client, std::int64_t now);
  void drop(ClientId client);
  Client* find(ClientId client);
  void answerWhatCan(Context& cx);
  // Takes the client's first request as far as it can go now; true once it
  // is answered or refused, and the next may follow.
  bool advance(Context& cx, Client& client, Request& request, std::int64_t now);
  void settle(Client& client, Request& request, const RigAnswer& answer);
  // A sent command's answer, once the radio shows it done or the poll after it is in.
  bool sentAnswered(Context& cx, Request& request, const RigStatus& status);
  // A get that reads the kept replies; false while it waits for fresher ones.
  bool answerFromKept(const Context& cx, Client& client, Request& request, const RigStatus& status, bool waitable);
  bool pollFresh(const Context& cx) const;
  // The radio is taken from a cycle's write until it has answered every poll
  // sent (or the time for the last is up), even when a client had its answer
  // earlier: only then does the next poll answered belong to the next
  // command.
  void releaseRadioIfDone(const Context& cx, std::int64_t now);
  bool radioBusyForLong() const;
  // The commands that go to the radio together, each client's first (the
  // clients in turn, from the one after the last whose command went first),
  // marked as sent with them: one text.
  std::optional<std::string> takeReady(Context& cx);
  // The client's first request and the sets to the same setting waiting
  // right behind it become one: the last of them.
  void coalesce(Client& client, const RigStatus& status);
  // Behind a screen that leaves the line alone: the command and a poll, as
  // the main cycle would send them.
  void sendAlone(Context& cx, const std::string& command);
  // A receive command, at once.
  void sendUnkey(Context& cx, Client& client, Request& r, std::int64_t now);
  bool unkeyDone(const Context& cx, const Request& r, const RigStatus& status) const;
  // The client that keyed the radio last has gone: the radio is unkeyed if
  // it may still be transmitting, and the operator told.
  void unkeyBehindGoneKeyer(Context& cx);

  TcpListener& listener_;
  Clock& clock_;
  RigServerLimits limits_;
  CatTrace* trace_;
  std::vector<Client> clients_;
  std::vector<TurnedAway> turnedAway_;
  RigMemory memory_;
  Front front_ = Front::elsewhere;
  unsigned writeMark_ = 0;                   // polls answered before the last cycle's write
  unsigned exchanges_ = 0;                   // the main cycle's exchanges begun
  std::optional<unsigned> shownInExchange_;  // the last exchange whose set a status reply showed done
  std::optional<ClientId> lastTurn_;         // the turns at the radio go on after this client
  struct RadioTurn {
    std::int64_t deadline;  // when the polls not yet answered are given up
    long steps;             // the commands of a client's command in it
    bool throughOtherVfo;   // it receives on the other VFO for a moment: the reports on the way show that one
  };
  std::optional<RadioTurn> atRadio_;  // what the radio is taking: the last cycles' writes
  unsigned pollsGivenUp_ = 0;         // polls the radio never answered
  // Who keyed the radio last, if a client did (the operator's F10 and any
  // receive command clear it), and the status replies begun by then.
  std::optional<ClientId> keyer_;
  unsigned keyedAtStatus_ = 0;
  bool keyerGone_ = false;
  bool cycleTookClientCommand_ = false;  // the dispatcher took a client's command for the next cycle
};

}  // namespace veltrano
