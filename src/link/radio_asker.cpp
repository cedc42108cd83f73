// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/radio_asker.h"

#include "cat/memory_write_command.h"

namespace veltrano {

// Cuts what a RadioLine receives into replies at each ";" and matches them to one question at a
// time, dropping those that do not fit. A reply only half arrived stays in received_ for the next
// call.
RadioQuestion memoryReadQuestion(int splitHalf, int channel) {
  std::string command = memoryReadCommand(splitHalf, channel);
  std::string prefix = command.substr(0, command.size() - 1);
  return {std::move(command), std::move(prefix), memoryReadAnswerMs, memoryReadTries};
}

std::optional<std::string> RadioAsker::nextReply() {
  received_ += line_.received();
  const std::size_t end = received_.find(';');
  if (end == std::string::npos) return std::nullopt;
  std::string reply = received_.substr(0, end);
  received_.erase(0, end + 1);
  return reply;
}

std::optional<std::string> RadioAsker::ask(const RadioQuestion& question) {
  // Each try writes the command again: a memory read with no answer gives up after 10 tries of 500
  // ms, about 5 s.
  for (int attempt = 0; attempt < question.tries; ++attempt) {
    line_.write(question.command);
    const std::int64_t giveUp = line_.nowMs() + question.answerMs;
    for (;;) {
      while (std::optional<std::string> reply = nextReply())
        if (question.answeredBy(*reply)) return reply;
      const std::int64_t left = giveUp - line_.nowMs();
      // Checked only after the replies are drained, so an answer that came during the last wait
      // still counts.
      if (left <= 0) break;
      line_.wait(static_cast<int>(left));
      if (line_.stopped()) return std::nullopt;
    }
  }
  return std::nullopt;
}

AskRadio RadioAsker::asking() {
  return [this](const std::string& command, const std::string& prefix) {
    return ask({command, prefix, memoryReadAnswerMs, memoryReadTries});
  };
}

int RadioAsker::refusalsWithin(int ms) {
  const std::int64_t giveUp = line_.nowMs() + ms;
  for (;;) {
    while (std::optional<std::string> reply = nextReply())
      if (*reply == "?") ++refusals_;
    const std::int64_t left = giveUp - line_.nowMs();
    // The count runs on from earlier calls and is never set back; a "?" taken by ask() is not in
    // it.
    if (left <= 0 || line_.stopped()) return refusals_;
    line_.wait(static_cast<int>(left));
  }
}

}  // namespace veltrano
