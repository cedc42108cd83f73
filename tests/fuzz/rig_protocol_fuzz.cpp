// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes from network clients, in any pieces, through the rig server on
// the fake port over the program's state, with the radio screen's key wait
// taking commands and the radio answering them in the cycle's exchange,
// where the clients are served too: every answer a client gets is whole
// lines, and every command handed to the radio is the radio's own (capitals,
// digits, ";", and the blank the memory commands "MC 05;" and "MR0 05;"
// have), so nothing a client writes reaches the radio as it wrote it, except
// a client's own command (w, W, \send_raw), which is exactly one command: two
// letters, printable characters, one ";" at its end, and never AI, which
// would stop the radio's reports.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/transfers.h"
#include "fuzz_check.h"
#include "rig_server/rig_server.h"
#include "support/fake_platform.h"

namespace {

constexpr const char* pollAnswer = "FL007007;PT04;SL00;SH00;IF00014195000     +000000 0002000008 ;";

bool radioCommandText(const std::string& command) {
  if (command.empty() || command.back() != ';') return false;
  for (char c : command)
    if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != ';' &&
        c != ' ')
      return false;
  return true;
}

bool oneOwnCommand(const std::string& command) {
  if (command.size() < 3 || command.find(';') != command.size() - 1) return false;
  if (!std::isalpha(static_cast<unsigned char>(command[0])) || !std::isalpha(static_cast<unsigned char>(command[1])))
    return false;
  if (std::toupper(static_cast<unsigned char>(command[0])) == 'A' &&
      std::toupper(static_cast<unsigned char>(command[1])) == 'I')
    return false;
  for (char c : command)
    if (c < ' ' || c > '~') return false;
  return true;
}

// The radio's answer to a cycle, taken by the receive handler.
void radioAnswers(veltrano::testing::TestRig& rig) {
  try {
    rig.arrive(pollAnswer);
  } catch (const veltrano::ResumeMainCycle&) {
    // The first reply of all brings the recovery; the status follows it.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrano;
  testing::TestRig rig;
  rig.startedOnPort1();
  radioAnswers(rig);
  testing::FakeTcpListener port;
  RigServer server{port, rig.clock};
  const ClientId clients[] = {port.connect(), port.connect(), port.connect()};
  // The first byte sets the size of the pieces; each piece goes to one of
  // three clients by its first byte, which also says whether the radio screen
  // is in front while it is served.
  const std::size_t piece = size == 0 ? 1 : 2 + data[0] % 64;
  for (std::size_t at = size == 0 ? 0 : 1; at < size; at += piece) {
    const std::size_t n = std::min(piece, size - at);
    const std::uint8_t how = data[at];
    port.sendFrom(clients[how % 3], std::string(reinterpret_cast<const char*>(data) + at + 1, n - 1));
    const bool radioScreen = (how & 0x80) != 0;
    if (radioScreen) server.radioScreenWaitBegins(rig.cx);
    server.serve(rig.cx);
    if (radioScreen) {
      const std::optional<std::string> command = server.takeRadioCommand(rig.cx);
      server.radioScreenWaitEnds();
      if (command) {
        FUZZ_CHECK(radioCommandText(*command) || oneOwnCommand(*command));
        // The cycle's exchange, the clients served while the radio answers.
        server.radioExchangeBegins(rig.cx);
        server.serve(rig.cx);
        radioAnswers(rig);
        server.serve(rig.cx);
        server.radioExchangeEnds();
      }
    }
    rig.clock.ms += how % 16 * 250;  // now and then long enough for a time-out
    FUZZ_CHECK(server.clientCount() <= 3);
    for (const auto& [client, text] : port.answers) FUZZ_CHECK(text.empty() || text.back() == '\n');
  }
  return 0;
}
