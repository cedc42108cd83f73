// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asking the radio one thing at a time: a command, the reply it waits for,
// how long one try waits and how many tries. The database's read of the
// radio, the command-line backup and restore and the rig server's channel
// reads all ask the same way.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/radio_line.h"

namespace veltrano {

// Sends the command and gives the reply that begins with `prefix` (without
// its ";"), "?" when the radio refused it, nothing when no answer came.
using AskRadio = std::function<std::optional<std::string>(const std::string& command, const std::string& prefix)>;

struct RadioQuestion {
  std::string command;      // "MR0 05;"
  std::string replyPrefix;  // "MR0 05": the reply that answers it begins so
  int answerMs;             // how long one try waits for it
  int tries;
  // Whether a reply (without its ";") answers it: its own, or the radio's "?".
  bool answeredBy(std::string_view reply) const { return reply == "?" || reply.starts_with(replyPrefix); }
};

// A memory channel's half read back ("MR0 05;", answered by "MR0 05..."). As
// Hamlib's description of the TS-850 has it, half a second a try and ten
// tries: a line that drops out for a few seconds is ridden through.
inline constexpr int memoryReadAnswerMs = 500;
inline constexpr int memoryReadTries = 10;
RadioQuestion memoryReadQuestion(int splitHalf, int channel);

// Replies from the radio one at a time; whatever is not the answer asked for
// (automatic status reports, a late answer to an earlier try) is passed over.
class RadioAsker {
 public:
  explicit RadioAsker(RadioLine& line) : line_(line) {}

  // The reply that answers the question, "?" if the radio refused it,
  // nothing if no answer came in all its tries (or the wait was stopped).
  std::optional<std::string> ask(const RadioQuestion& question);
  // The same as an AskRadio, with the memory read's time and tries.
  AskRadio asking();

  // The radio's refusals that came meanwhile, for writes that have no answer
  // of their own; waits `ms` more for any still on the way.
  int refusalsWithin(int ms);

 private:
  std::optional<std::string> nextReply();
  RadioLine& line_;
  std::string received_;
  int refusals_ = 0;
};

}  // namespace veltrano
