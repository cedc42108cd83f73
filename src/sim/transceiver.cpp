#include "sim/transceiver.h"

#include <algorithm>

#include "sim/command_table.h"
#include "sim/status_replies.h"

namespace veltrano::sim {
namespace {

bool every(int n, long count) { return n > 0 && count % n == 0; }

std::string withTerminator(std::string text) { return text + ';'; }

// A scan sweeps the VFO upward through the coverage, 1 kHz a step, and
// starts again at the bottom; a memory scan skips empty and locked-out
// channels.
constexpr long scanStepHz = 1000;

}  // namespace

Transceiver::Transceiver(TransceiverSettings settings)
    : settings_(settings), meter_(settings.seed), nextMeter_(settings.meterPeriod) {
  radio_.sMeter = meter_.value();
}

std::string Transceiver::receive(std::string_view characters, Millis now) {
  std::string out = advance(now);
  for (char c : characters) {
    if (std::optional<Command> command = framer_.take(c)) {
      out += execute(*command, now);
    }
  }
  return out;
}

std::string Transceiver::execute(const Command& command, Millis now) {
  if (now < silentUntil_) {
    return {};
  }
  ++commandsCounted_;
  if (std::optional<std::string> answer = faultAnswer(now)) {
    return send(*answer);
  }
  const std::string before = informationReply(radio_);
  const bool wasScanning = radio_.scan;
  RadioState trial = radio_;
  const CommandResult result = runCommand(trial, command.name, command.parameters);
  if (!result.accepted) {
    return send("?;");  // nothing changes
  }
  radio_ = trial;
  if (radio_.scan && !wasScanning) {
    nextScan_ = now + settings_.scanPeriod;
  }
  std::string out = result.reply.empty() ? std::string() : withTerminator(result.reply);
  out += reportIfChanged(before);
  return send(repeated(out));
}

std::string Transceiver::repeated(const std::string& answer) const {
  std::string out = answer;
  for (int i = 1; i < settings_.faults.repeatReplies; ++i) out += answer;
  return out;
}

std::optional<std::string> Transceiver::faultAnswer(Millis now) {
  const FaultOptions& faults = settings_.faults;
  if (every(faults.silentEvery, commandsCounted_)) {
    silentUntil_ = now + faults.silentFor;
    return std::string();
  }
  if (every(faults.errorEvery, commandsCounted_)) {
    return "E;";
  }
  if (every(faults.busyEvery, commandsCounted_)) {
    return "O;";
  }
  return std::nullopt;
}

std::string Transceiver::reportIfChanged(const std::string& before) const {
  if (radio_.autoInformation == 0) {
    return {};
  }
  std::string now = informationReply(radio_);
  return now == before ? std::string() : withTerminator(std::move(now));
}

std::string Transceiver::advance(Millis now) {
  std::string out;
  while (nextMeter_ <= now) {
    nextMeter_ += settings_.meterPeriod;
    const int previous = meter_.value();
    radio_.sMeter = meter_.step();
    // With auto information on, the radio reports its status again when the
    // needle moves.
    if (radio_.sMeter != previous && radio_.autoInformation != 0 && now >= silentUntil_) {
      out += withTerminator(informationReply(radio_));
    }
  }
  while (radio_.scan && nextScan_ <= now) {
    nextScan_ += settings_.scanPeriod;
    const std::string before = informationReply(radio_);
    scanStep();
    if (now >= silentUntil_) {
      out += reportIfChanged(before);
    }
  }
  return send(out);
}

Millis Transceiver::nextEvent() const { return radio_.scan ? std::min(nextMeter_, nextScan_) : nextMeter_; }

void Transceiver::scanStep() {
  if (!inMemoryMode(radio_)) {
    long& hz = radio_.receive == Source::vfoA ? radio_.vfoA.hz : radio_.vfoB.hz;
    hz = hz + scanStepHz > highestHz ? lowestHz : hz + scanStepHz;
    return;
  }
  for (int i = 1; i <= memoryChannels; ++i) {
    const int candidate = (radio_.channel + i) % memoryChannels;
    const ChannelData& data = radio_.memories[candidate].simplex;
    if (!data.empty() && !data.lockout) {
      radio_.channel = candidate;
      recallChannel(radio_);
      return;
    }
  }
}

std::string Transceiver::send(std::string text) {
  const int dropEvery = settings_.faults.dropEvery;
  if (dropEvery <= 0) {
    charactersSent_ += static_cast<long>(text.size());
    return text;
  }
  std::string kept;
  for (char c : text) {
    if (!every(dropEvery, ++charactersSent_)) {
      kept += c;
    }
  }
  return kept;
}

}  // namespace veltrano::sim
