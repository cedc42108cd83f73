#pragma once
// The network rig server: Hamlib's rigctld protocol on a TCP port, so that
// digital-mode and logging programs work the radio beside the screen.
//
// Requests from all clients are served one at a time in the order they
// arrived. A get is answered from the kept replies once a status reply has
// come in that is no older than the last command sent. A set becomes the
// radio's own CAT command, which the key dispatcher takes in place of a key
// and the main cycle sends at the top of the next cycle; it is answered when
// the status reply after it has come in. While anything but the radio
// screen's key wait is in front (a dialog, the database screens), sets are
// refused as busy and gets answer from what is kept.
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/program_hooks.h"
#include "rig_server/rig_commands.h"
#include "rig_server/rig_protocol.h"

namespace veltrano {

class Clock;
class Context;
class TcpListener;
struct NetworkEvent;

struct RigServerLimits {
  int clients = 8;                  // more at once are refused
  std::size_t lineBytes = 1024;     // a longer line drops its client
  std::int64_t idleMs = 600'000;    // a client silent this long is dropped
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
  void radioScreenWaitEnds() override { radioScreenWait_ = false; }
  std::optional<std::string> takeRadioCommand(Context& cx) override;

  std::size_t clientCount() const { return clients_.size(); }

 private:
  struct Client {
    int id;
    RigSession session;
    std::string partial;  // a line not yet ended
    std::int64_t lastHeard;
  };
  struct Request {
    int client;
    RigCall call;
    std::string radioCommand;  // set when the request waits for the dispatcher
    bool taken = false;        // the dispatcher has queued its command
    unsigned mark = 0;         // polls answered before it was sent
    std::int64_t deadline = 0;
  };

  void handle(Context& cx, const NetworkEvent& event);
  void readLines(Client& client, std::int64_t now);
  void drop(int client);
  Client* find(int client);
  void answerWhatCan(Context& cx);
  void reply(const Request& request, const RigAnswer& answer);
  bool fresh(const Context& cx) const;

  TcpListener& listener_;
  Clock& clock_;
  RigServerLimits limits_;
  std::vector<Client> clients_;
  std::deque<Request> queue_;
  RigMemory memory_;
  bool radioScreenWait_ = false;
  unsigned writeMark_ = 0;  // polls answered before the last cycle's write
};

}  // namespace veltrano
