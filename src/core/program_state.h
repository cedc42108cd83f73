// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one body of state, grouped by subsystem. The groups of the
// link, the replies, the radio's status, the screen and the command keys are
// defined here, below everything that reads them; the logbook's and the
// memory-channel database's are their own subsystems' (logbook/, memory_db/,
// on a floor above), held here by a pointer that is made with the state and
// goes with it. Every start and every restart begins from a
// default-constructed ProgramState: texts empty, numbers zero, tables empty.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cat/radio_status.h"
#include "core/command_state.h"
#include "core/display_state.h"
#include "platform/platform_error.h"

namespace veltrano {

// Which error handling is in force.
enum class ErrorHandling { portErrorPrompt, general };

// How the radio and its port are doing, as the screen says and as the rig
// server's clients are answered: the radio answers; it has left a command
// unanswered for two seconds; it has refused every command of late ("?;");
// the port has gone (an adapter unplugged) and is being opened again; the
// radio has held clear-to-send down for a second (switched off, its
// interface unpowered) and is watched until it raises it again.
enum class LinkCondition { answering, silent, refusing, portDown, noClearToSend };

// Whether nothing is sent for now, and nothing asked meanwhile later.
inline bool sendsNothing(LinkCondition condition) {
  return condition == LinkCondition::portDown || condition == LinkCondition::noClearToSend;
}

// A failure of the radio's port, as the port said it.
struct PortFailure {
  std::optional<ErrorKind> kind;  // none before a failure
  std::string text;               // "/dev/ttyUSB0: in use by process 1234 (minicom)"
};

struct LinkState {
  std::string comPortChoice;   // "1" to "4"
  std::string pendingCommand;  // what the next cycle sends before the poll
  ErrorHandling handlingInForce = ErrorHandling::portErrorPrompt;
  unsigned pollsAnsweredBeforeCycle = 0;  // when the last cycle's poll went out
  unsigned pollsSent = 0;                 // every cycle's, to tell when the radio has answered all
  bool pollAwaited = false;               // from a cycle's write until its answer is in or given up

  LinkCondition condition = LinkCondition::answering;
  // Monotonic milliseconds, -1 for never: when the first write that no
  // reply has followed left the port, when the last write left it, when the
  // radio last completed a reply of its form, when characters last came.
  std::int64_t unansweredSinceMs = -1;
  std::int64_t lastWriteMs = -1;
  std::int64_t lastHeardMs = -1;
  std::int64_t lastCharacterMs = -1;
  int refusalsInRow = 0;  // "?;" replies with no other reply between
  // When a write first found clear-to-send down, -1 while it is up.
  std::int64_t clearToSendDownSinceMs = -1;
  std::int64_t nextLookMs = 0;  // while the port is down or clear-to-send is: when the watch looks again
  std::string portTrouble;      // while it is down: what the screen says of it
  std::string portSharedWith;   // another process that had the device open at the opening
  PortFailure lastPortFailure;
};

// The radio as its last good status reply reported it. A status reply that
// fails the check (cat/radio_status.h) is not decoded and changes nothing
// here but the count of those that failed; everything built from the radio's
// status (a tuning step, A=B, a channel written, a logged contact, the rig
// server's answers) is built from this.
struct KeptStatus {
  std::optional<RadioStatus> status;  // none before the first good reply
  std::int64_t receivedMs = 0;        // when it came, on the monotonic clock
  unsigned good = 0;                  // status replies taken
  unsigned failed = 0;                // status replies that failed the check
  // Failed since the last good one or the last poll: the radio is asked
  // again for a few of them, not for every one.
  unsigned failedInARow = 0;
};

// The latest reply of each kind, without its ";".
struct ReplyState {
  std::string replyBuffer;      // the reply being assembled; received blanks stored as "*"
  std::string statusReply;      // IF
  std::string filterReply;      // FL
  std::string sMeterReply;      // SM
  std::string pitchReply;       // PT
  std::string slopeLowReply;    // SL
  std::string slopeHighReply;   // SH
  std::string memoryReadReply;  // MR
  std::string vfoAReply;        // FA, kept for the network rig server
  std::string vfoBReply;        // FB
  // The last of each that came to its ";", for the network rig server: its
  // clients are answered from whole replies, never from one still arriving.
  struct Whole {
    std::string filter, sMeter, pitch, slopeLow, slopeHigh, meter, vfoA, vfoB, aip, lock;
    std::string memory, memorySplit;  // MR0 and MR1: a channel's two halves, as last read
    // A client's own command: the two letters of the reply it waits for,
    // and the last such reply (or the radio's "?" refusal) while it waits.
    std::string askedKind, asked;
  } whole;
  // Counted for the main cycle and the network rig server, which tell from
  // them whether a status is newer than a command: status replies begun, the
  // number of the last one completed, slope-high replies completed (only the
  // poll asks for one, after every command of its cycle), status replies
  // begun by then, and filter replies completed.
  unsigned statusRepliesBegun = 0;
  unsigned lastStatusCompleted = 0;
  unsigned pollsAnswered = 0;
  unsigned statusBegunAtPollAnswer = 0;
  unsigned filterRepliesCompleted = 0;
  bool databaseScreenActive = false;
  // While the database screen reads the radio's memories, what arrives is
  // kept here for it (a bounded amount) instead of being dropped.
  bool databaseReadsRadio = false;
  std::string databaseReplies;
  // Characters taken from the port and not yet handled: what followed a
  // reply whose refresh started the recovery, handled before anything new.
  std::string unhandled;
  std::size_t unhandledFrom = 0;
};

// A group of the state whose type a subsystem above defines: owned, and
// const wherever the state is const, as a member would be. It is made,
// moved and destroyed only by ProgramState's own members, which are defined
// where every group's type is complete (program/state_groups.cpp).
template <class Group>
class OwnedGroup {
 public:
  explicit OwnedGroup(std::unique_ptr<Group> group) : group_(std::move(group)) {}
  Group& operator*() { return *group_; }
  const Group& operator*() const { return *group_; }
  Group* operator->() { return group_.get(); }
  const Group* operator->() const { return group_.get(); }

 private:
  std::unique_ptr<Group> group_;
};

struct LogbookState;   // logbook/logbook_state.h
struct MemoryDbState;  // memory_db/memory_db_state.h

struct ProgramState {
  // Defined in program/state_groups.cpp. A state moved from holds no
  // groups from above: it is only destroyed or assigned to.
  ProgramState();
  ~ProgramState();
  ProgramState(ProgramState&&) noexcept;
  ProgramState& operator=(ProgramState&&) noexcept;

  LinkState link;
  ReplyState replies;
  KeptStatus radio;
  DisplayState display;
  CommandState commands;
  OwnedGroup<MemoryDbState> memoryDb;
  OwnedGroup<LogbookState> logbook;
};

}  // namespace veltrano
