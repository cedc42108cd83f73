// SPDX-License-Identifier: GPL-3.0-or-later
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

// What auto information reports. Kenwood's own descriptions of AI for the
// radios of this family tie the report to the IF reply: the TS-440's IC-10
// command list says the status goes out by itself when the operator changes
// a setting that the IF command carries, and the TS-870S manual's AI entry
// gives the step frequency and the RIT/XIT frequency as what makes the IF
// answer go out. So a report is sent exactly when the reply's text changes:
// frequency, mode, RIT/XIT and offset, memory channel, receive or transmit,
// VFO or memory, split, tone, and each step of a scan. The S-meter is not in
// the reply and brings no report; a program that wants the needle asks with
// SM, as Hamlib does for its STRENGTH level.
std::string Transceiver::reportIfChanged(const std::string& before) const {
  if (radio_.autoInformation == 0) {
    return {};
  }
  std::string now = informationReply(radio_);
  return now == before ? std::string() : withTerminator(std::move(now));
}

std::string Transceiver::advance(Millis now) {
  std::string out;
  // The needle moves silently: the IF reply holds no meter reading, and the
  // radio's auto information reports only a change of what that reply holds.
  while (nextMeter_ <= now) {
    nextMeter_ += settings_.meterPeriod;
    radio_.sMeter = meter_.step();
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
