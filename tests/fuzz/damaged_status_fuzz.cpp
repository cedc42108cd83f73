// SPDX-License-Identifier: GPL-3.0-or-later
// Status replies from the radio, whole, damaged on the line (characters
// lost, doubled, changed, cut off) or mixed with stray bytes, through the
// receive handler, and between them the keys that build a command from the
// radio's frequency (Up, Down, A=B, C with the active VFO, the tuning step),
// each sent as the main cycle sends it. No frequency command (FA, FB, fa, fb,
// MW) ever carries a frequency that no whole status reply carried: a whole
// one has the radio's length, the eleven digits of a frequency in its place,
// and its ";" right after. Tuning may move it by a step and take the RIT
// offset out; the rest is the same frequency, or a channel's clearing zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cat/radio_facts.h"
#include "commands/dispatcher.h"
#include "core/transfers.h"
#include "display/radio_frame.h"
#include "fuzz_check.h"
#include "link/cycle_exchange.h"
#include "platform/keyboard.h"
#include "support/fake_platform.h"

namespace {

using namespace veltrano;
using testing::IfReply;

// The input, read a byte at a time; zeros once it is used up.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  unsigned byte() { return at < size ? data[at++] : 0; }
  unsigned upTo(unsigned n) { return byte() % (n + 1); }
};

std::string digits(long value, int width) {
  std::string s = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
}

// A status reply as the radio sends it, its fields from the input.
IfReply wholeReply(Input& in) {
  IfReply r;
  const long hz = radioLowestHz + static_cast<long>((in.byte() << 16 | in.byte() << 8 | in.byte()) * 10) %
                                      (radioHighestHz - radioLowestHz);
  r.frequencyHz = digits(hz / 10 * 10, 11);
  const unsigned flags = in.byte();
  r.rit = flags & 1 ? '1' : '0';
  r.xit = flags & 2 ? '1' : '0';
  r.split = flags & 4 ? '1' : '0';
  r.function = static_cast<char>('0' + (flags >> 3) % 3);
  r.mode = static_cast<char>('1' + (flags >> 5) % 9);
  const long offset = static_cast<long>(in.upTo(255)) * 30;
  r.offset = std::string(in.byte() & 1 ? "-" : "+") + digits(offset, 4);
  return r;
}

// The same reply as damaged on the line, a few times over.
std::string damage(std::string reply, Input& in) {
  for (unsigned n = 1 + in.upTo(3); n > 0 && !reply.empty(); --n) {
    const std::size_t at = in.byte() % reply.size();
    switch (in.upTo(3)) {
      case 0:
        reply.erase(at, 1);
        break;
      case 1:
        reply.insert(at, 1, reply[at]);
        break;
      case 2:
        reply[at] = static_cast<char>(in.byte());
        break;
      default:
        reply.resize(at);
        break;
    }
  }
  return reply;
}

// What the radio sends next: a whole reply, a damaged one, or stray bytes.
std::string fromTheRadio(Input& in) {
  switch (in.upTo(2)) {
    case 0:
      return wholeReply(in).text() + ";";
    case 1:
      return damage(wholeReply(in).text(), in) + ";";
    default: {
      std::string bytes;
      for (unsigned n = in.upTo(15); n > 0; --n) bytes += static_cast<char>(in.byte());
      return bytes;
    }
  }
}

// The keys, each with the answers its dialog asks for.
std::vector<std::string> keysFrom(Input& in) {
  switch (in.upTo(6)) {
    case 0:
      return {extendedKey(scanCode::up)};
    case 1:
      return {extendedKey(scanCode::down)};
    case 2:
      return {"="};
    case 3:
      return {"C", "D", "N"};
    case 4:
      return {"C", "D", "Y", "N"};
    case 5:
      return {extendedKey(scanCode::right)};
    default:
      return {extendedKey(scanCode::left)};
  }
}

// Every ";" the radio sent, with the 37 characters before it.
struct Carried {
  long tenHz;
  long offsetTenHz;
};

std::vector<Carried> wholeStatusReplies(const std::string& sent) {
  std::vector<Carried> out;
  for (std::size_t end = sent.find(';'); end != std::string::npos; end = sent.find(';', end + 1)) {
    if (end < statusReplyLength) continue;
    const std::string reply = sent.substr(end - statusReplyLength, statusReplyLength);
    if (!reply.starts_with("IF")) continue;
    const std::string hz = reply.substr(2, 11);
    if (hz.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string offset = reply.substr(18, 5);
    long offsetHz = 0;
    if ((offset[0] == '+' || offset[0] == '-') && offset.find_first_not_of("0123456789", 1) == std::string::npos)
      offsetHz = std::atol(offset.c_str() + 1) * (offset[0] == '-' ? -1 : 1);
    out.push_back({std::atol(hz.c_str()) / 10, offsetHz / 10});
  }
  return out;
}

constexpr long tuningSteps[] = {0, 1, 10, 100, 1000, 10000, 100000};

// A tuned frequency one of the whole replies leads to.
bool tunedFrom(long tenHz, const std::vector<Carried>& carried) {
  for (const Carried& c : carried)
    for (long base : {c.tenHz, c.tenHz - c.offsetTenHz})
      for (long step : tuningSteps)
        if (tenHz == std::labs(base + step) || tenHz == std::labs(base - step)) return true;
  return false;
}

bool carriedAsItIs(long tenHz, const std::vector<Carried>& carried) {
  for (const Carried& c : carried)
    if (tenHz == c.tenHz || tenHz == c.tenHz - c.offsetTenHz) return true;
  return false;
}

// The 11-digit frequency at a place of a command, in 10-Hz units, or -1.
long frequencyAt(const std::string& command, std::size_t at) {
  if (command.size() < at + 11) return -1;
  const std::string hz = command.substr(at, 11);
  if (hz.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::atol(hz.c_str()) / 10;
}

void checkCommands(const std::string& written, const std::vector<Carried>& carried) {
  for (std::size_t at = 0; at + 2 <= written.size(); ++at) {
    const std::string letters = written.substr(at, 2);
    if (letters == "FA" || letters == "FB" || letters == "fa" || letters == "fb") {
      const long f = frequencyAt(written, at + 2);
      if (f >= 0) FUZZ_CHECK(tunedFrom(f, carried));
    } else if (letters == "MW") {
      // "MW" split " " channel, then the frequency.
      const long f = frequencyAt(written, at + 6);
      if (f > 0) FUZZ_CHECK(carriedAsItIs(f, carried));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing::TestRig rig;
  rig.startedOnPort1();
  drawRadioFrame(rig.cx);
  Input in{data, size};
  std::string sent;  // everything the radio sent, in order
  for (int turns = 0; in.more() && turns < 64; ++turns) {
    try {
      if (in.upTo(2) != 0) {
        const std::string bytes = fromTheRadio(in);
        sent += bytes;
        rig.arrive(bytes);
      } else {
        // A key, and what the radio sends meanwhile: with the key, or while
        // its dialog waits for the first answer.
        const std::vector<std::string> keys = keysFrom(in);
        const std::string meanwhile = in.upTo(1) ? fromTheRadio(in) : std::string();
        sent += meanwhile;
        for (std::size_t k = 0; k < keys.size(); ++k)
          rig.step({{keys[k]}, k == (keys.size() > 1 ? 1 : 0) ? meanwhile : std::string()});
        if (rig.run([](Context& cx) { dispatchKey(cx); })) sendPendingCommandAndPoll(rig.cx);
        rig.waiter.script.clear();
      }
    } catch (const ResumeMainCycle&) {
      // A reply before any good status: the recovery asked for one and the
      // main cycle would go on; so does the radio.
    }
    checkCommands(rig.serial.wire, wholeStatusReplies(sent));
  }
  return 0;
}
