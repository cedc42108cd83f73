#pragma once
// The network rig server: Hamlib's rigctld protocol on a TCP port, so that
// digital-mode and logging programs work the radio beside the screen.
//
// Each client's requests are answered in the order it sent them; the clients
// take turns at the radio. A get is answered from the kept replies once a
// status reply has come in that is no older than the last command sent. A set
// becomes the radio's own CAT command, which the key dispatcher takes in
// place of a key and the main cycle sends at the top of the next cycle; it is
// answered when the status reply after it has come in. While anything but
// the radio screen's key wait is in front (a dialog, the database screens),
// sets are refused as busy and gets answer from what is kept.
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

class Clock;
class Context;

struct RigServerLimits {
  int clients = 8;                  // more at once are refused
  std::size_t lineBytes = 1024;     // a longer line drops its client
  std::size_t queued = 16;          // requests one client may have unanswered
  std::int64_t idleMs = 600'000;    // a client this long without a complete command is dropped
  std::int64_t answerMs = 3'000;    // the longest a get waits for a fresh status
};

class RigServer final : public KeyWaitClients {
 public:
  RigServer(TcpListener& listener, Clock& clock, RigServerLimits limits = {});

  // During every wait of the program.
  std::span<const int> fds() const override;
  int msUntilDue() const override;
  void serve(Context& cx) override;

  // The radio screen's key wait, the one place where sets are taken; it
  // begins right after the cycle's write.
  void radioScreenWaitBegins(Context& cx) override;
  void radioScreenWaitEnds() override;
  std::optional<std::string> takeRadioCommand(Context& cx) override;

  std::size_t clientCount() const { return clients_.size(); }

 private:
  // Where a request stands. It waits (for a fresh status, or for its turn at
  // the radio); its radio command is ready for the dispatcher; the command
  // has gone out with a cycle; it has its answer, or an error answer.
  enum class RequestState { waiting, ready, sent, answered, refused };
  struct Request {
    RigCall call;
    RequestState state = RequestState::waiting;
    std::string radioCommand;  // while ready or sent
    unsigned mark = 0;         // polls answered before its command went out
    std::int64_t deadline = 0; // waiting: the longest it waits; sent: for the radio
    std::string askedKind;     // a client's own command: the reply to keep for it
  };
  struct Client {
    ClientId id;
    RigSession session;
    std::string partial;          // a line not yet ended
    std::int64_t lastCommand;     // when its last complete line came in
    std::deque<Request> requests; // the first is the one being served
  };

  void handle(const NetworkEvent& event, std::int64_t now);
  void readLines(Client& client, std::int64_t now);
  void drop(ClientId client);
  Client* find(ClientId client);
  void answerWhatCan(Context& cx);
  // Serves the client's first request as far as it can go now; true when it
  // was answered and the next one may be served.
  // Takes the client's first request as far as it can go now; true once it
  // is answered or refused, and the next may follow.
  bool advance(Context& cx, Client& client, Request& request, std::int64_t now);
  void settle(Client& client, Request& request, const RigAnswer& answer);
  bool fresh(const Context& cx) const;

  TcpListener& listener_;
  Clock& clock_;
  RigServerLimits limits_;
  std::vector<Client> clients_;
  RigMemory memory_;
  bool radioScreenWait_ = false;
  unsigned writeMark_ = 0;         // polls answered before the last cycle's write
  std::optional<ClientId> lastTurn_;  // whose command went to the radio last
};

}  // namespace veltrano
