// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the context runs that lives above it: the receive handler, the error
// handling in force, the network clients served in the key waits, and the
// memory-channel database's note for a channel, which the radio screen
// shows. The program hands them in when it builds the context, so
// everything below the program's top can run them without knowing where
// they live.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace veltrano {

class Context;
enum class ErrorKind;
struct ReplyState;

struct ProgramHooks {
  // Takes every character waiting on the radio's port.
  void (*receiveHandler)(Context&) = nullptr;
  // The radio display drawn again from the kept replies.
  void (*redrawFromKeptReplies)(Context&) = nullptr;
  // A failure, reported to the handling in force; returns only where that
  // handling goes on right after the failing operation.
  void (*runTimeError)(Context&, ErrorKind failure) = nullptr;
  // After the receive handler took this many characters: how long the port
  // may stay unheard, because the reply under way cannot be complete sooner.
  std::int64_t (*replyQuietMs)(const ReplyState&, std::size_t taken) = nullptr;
  // The watch over the radio link: when it next has something to do (a
  // reply overdue, a port to open again), in monotonic milliseconds, -1 for
  // nothing; and the watch itself, run between steps once that time has come.
  std::int64_t (*linkWatchDueMs)(const Context&) = nullptr;
  void (*linkWatch)(Context&) = nullptr;
  // The notes the memory file in the database gives a channel's receive
  // half (0 to 99); empty for none.
  std::string (*channelNote)(const Context&, int channel) = nullptr;
};

// Clients of the program other than the keyboard (the network rig server):
// served in every key wait and in the main cycle's exchange with the radio,
// and asked at the radio screen's key wait for a radio command to send in
// place of a key.
class KeyWaitClients {
 public:
  virtual ~KeyWaitClients() = default;
  virtual std::span<const int> fds() const = 0;
  // Right after a wait on fds(): those it found ready, for the next serve.
  virtual void fdsReady(std::span<const int> ready) = 0;
  // -1: nothing falls due; 0 also when a radio command is ready to be taken.
  virtual int msUntilDue() const = 0;
  // In every wait for a key or for the radio, before it blocks: the one
  // place clients are served.
  virtual void serve(Context& cx) = 0;

  // The main cycle's exchange: from right after its write until the poll is
  // answered or given up. What the clients ask for the radio meanwhile waits
  // for the key wait after it.
  virtual void radioExchangeBegins(Context& cx) = 0;
  virtual void radioExchangeEnds() = 0;

  // The radio screen's key wait begins right after the cycle's write.
  virtual void radioScreenWaitBegins(Context& cx) = 0;
  virtual void radioScreenWaitEnds() = 0;
  virtual std::optional<std::string> takeRadioCommand(Context& cx) = 0;
};

}  // namespace veltrano
