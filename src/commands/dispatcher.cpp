// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/dispatcher.h"

#include <cctype>
#include <optional>
#include <string>

#include "commands/dialogs.h"
#include "core/context.h"
#include "core/transfers.h"
#include "display/help_screens.h"
#include "display/screen_routines.h"
#include "link/link_watch.h"
#include "logbook/logbook.h"
#include "logbook/logbook_journal.h"
#include "memory_db/database_menu.h"
#include "platform/keyboard.h"
#include "utilities/utilities.h"

namespace veltrano {

namespace {

void toneUp(Context& cx) { toneStep(cx, ToneDirection::up); }
void toneDown(Context& cx) { toneStep(cx, ToneDirection::down); }
// Quit and reset lose the contacts not yet appended: only when the operator
// says so; otherwise the key does nothing and the cycle just polls.
void quit(Context& cx) {
  if (unsavedContactsMayGo(cx, "QUIT")) quitProgram(cx);
  cx.state.link.pendingCommand.clear();
}
void reset(Context& cx) {
  if (!unsavedContactsMayGo(cx, "RESET")) {
    cx.state.link.pendingCommand.clear();
    return;
  }
  cx.colour(0, 0);
  cx.clearScreen();
  restartProgram();
}

using Match = KeyRow::Match;
using namespace scanCode;

// The key table, in the order the keys are tested.
constexpr KeyRow rows[] = {
    {Match::extended, f1, "fr", sourceSelection, true, "F1 receive source"},
    {Match::extended, f2, "ft", sourceSelection, true, "F2 transmit source"},
    {Match::extended, f3, nullptr, memoryChannelSelection, true, "F3 memory channel"},
    {Match::extended, f4, nullptr, modeSelection, true, "F4 mode"},
    {Match::extended, f5, "rt", toggleFunction, true, "F5 RIT"},
    {Match::extended, f6, "rd;", offsetStep, false, "F6 RIT/XIT down", true},
    {Match::extended, f7, "ru;", offsetStep, false, "F7 RIT/XIT up", true},
    {Match::extended, f8, "rc;", nullptr, false, "F8 RIT/XIT clear"},
    {Match::extended, f9, "sc", toggleFunction, true, "F9 scan"},
    {Match::extended, f10, nullptr, transmitReceiveToggle, true, "F10 transmit/receive"},
    {Match::ordinary, '=', nullptr, copyActiveVfo, true, "= A=B"},
    {Match::ordinary, 'A', "FA", frequencyEntry, true, "A VFO A frequency"},
    {Match::ordinary, 'B', "FB", frequencyEntry, true, "B VFO B frequency"},
    {Match::ordinary, 'C', nullptr, memoryChannelProgramming, true, "C memory programming"},
    {Match::ordinary, 'D', nullptr, databaseMenu, true, "D database"},
    {Match::ordinary, 'F', nullptr, filterSelection, true, "F filters"},
    {Match::ordinary, 'I', "mx", toggleFunction, true, "I AIP"},
    {Match::ordinary, 'L', "lk", toggleFunction, true, "L frequency lock"},
    {Match::ordinary, 'M', "sm;", nullptr, false, "M S-meter"},
    {Match::ordinary, 'P', "", cwPitchSelection, true, "P CW pitch"},
    {Match::ordinary, 'Q', nullptr, quit, false, "Q quit"},
    {Match::ordinary, 'S', "rm", meterSelection, true, "S meter selection"},
    {Match::ordinary, 'R', "", meterRead, true, "R meter read"},
    {Match::ordinaryCaseExact, 'T', "tn", toneUp, true, "T tone up", true},
    {Match::ordinaryCaseExact, 't', "tn", toneDown, true, "t tone down", true},
    {Match::ordinary, 'U', "", databaseMenu, true, "U database"},
    {Match::ordinary, 'V', "vr;", nullptr, false, "V voice"},
    {Match::ordinary, 'W', "", passbandSelection, true, "W passband"},
    {Match::ordinary, 'X', "xt", toggleFunction, true, "X XIT"},
    {Match::ordinary, 'Z', "id;", nullptr, true, "Z model identification"},
    {Match::ordinary, '!', nullptr, reset, false, "! reset"},
    {Match::extended, up, "up;", tuneUpDown, true, "Up tuning up", true},
    {Match::extended, down, "dn;", tuneUpDown, true, "Down tuning down", true},
    {Match::extended, left, nullptr, stepDecrease, true, "Left step down", true},
    {Match::extended, right, nullptr, stepIncrease, true, "Right step up", true},
    {Match::extended, pageDown, nullptr, showHelpScreen2, true, "PgDn help screen 2"},
    {Match::extended, pageUp, nullptr, showHelpScreen1, true, "PgUp help screen 1"},
    {Match::extended, altT, nullptr, showDateTime, true, "Alt-T date and time"},
    {Match::extended, altS, nullptr, runUserShell, true, "Alt-S shell"},
    {Match::extended, altE, nullptr, logbookEntry, true, "Alt-E logbook entry"},
    {Match::extended, altV, nullptr, viewSessionLog, true, "Alt-V view session log"},
    {Match::extended, altA, nullptr, appendLogbook, true, "Alt-A append logbook"},
    {Match::extended, altD, nullptr, displayLogbook, true, "Alt-D display logbook"},
};

bool matches(const KeyRow& row, const std::string& key) {
  switch (row.match) {
    case Match::extended:
      return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == row.key;
    case Match::ordinaryCaseExact:
      return key.size() == 1 && key[0] == row.key;
    case Match::ordinary:
      return key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == row.key;
  }
  return false;
}

// What the dispatcher's wait brings: a key typed, with the presses it stands
// for, a radio command a network client asked for, or the link's wish for a
// poll (a silent radio asked again, an idle one asked now and then), with
// what goes before it.
struct DispatcherInput {
  std::string text;
  bool fromClient = false;
  int presses = 1;
  bool linkPoll = false;
};

// The keys typed while the cycle's command and poll were on the line: the
// presses of the stepping key that sent them, up to the first other key,
// make that key's next step; the rest are thrown away.
std::optional<DispatcherInput> heldKey(Context& cx) {
  const std::string key = cx.state.commands.steppingKey;
  const int presses = cx.countTypedAhead(key);
  if (presses == 0) return std::nullopt;
  return DispatcherInput{key, false, presses};
}

// The dispatcher's wait, right after the cycle's write and its answer: a held
// key's presses typed meanwhile, or else a key typed or a client's command,
// whichever comes first. The clients are served in the wait itself, as in
// every key wait; a command that becomes ready there ends the wait at once
// and is taken here.
DispatcherInput typedAheadOrWaitForKeyOrClient(Context& cx) {
  KeyWaitClients* clients = cx.clients();
  struct Scope {
    KeyWaitClients* c;
    ~Scope() {
      if (c) c->radioScreenWaitEnds();
    }
  } scope{clients};
  // Called after the cycle's write; what was answered since counts.
  if (clients) clients->radioScreenWaitBegins(cx);
  if (std::optional<DispatcherInput> held = heldKey(cx)) return std::move(*held);
  for (;;) {
    std::string key = cx.inkey();
    if (!key.empty()) return {std::move(key), false};
    if (clients) {
      if (std::optional<std::string> command = clients->takeRadioCommand(cx)) return {std::move(*command), true};
    }
    const int pollIn = msUntilLinkPoll(cx);
    if (pollIn == 0) return {linkPollCommand(cx), false, 1, true};
    cx.waitForActivity(pollIn);
  }
}

}  // namespace

std::span<const KeyRow> keyTable() { return rows; }

const KeyRow* findKeyRow(const std::string& keyText) {
  for (const KeyRow& row : rows)
    if (matches(row, keyText)) return &row;
  return nullptr;
}

void dispatchKey(Context& cx) {
  std::string& pending = cx.state.link.pendingCommand;
  // The key wait reads into the pending command, and reads until a read
  // yields nothing: while it waits the command is empty, so a cycle started
  // again from the error handling sends the poll alone, never the last
  // command a second time.
  pending.clear();
  DispatcherInput input = typedAheadOrWaitForKeyOrClient(cx);
  pending = std::move(input.text);
  CommandState& commands = cx.state.commands;
  commands.steppingKey.clear();
  // The link's poll is no key: a message left standing stays.
  if (input.linkPoll) return;
  // A network client's command is sent as it is; the poll asks for the status.
  if (input.fromClient) {
    cx.clientCycleBegins();
    return;
  }
  const std::string key = pending;
  endStandingMessage(cx);
  const KeyRow* row = findKeyRow(pending);
  commands.keyPresses = input.presses;
  if (row && row->stepping) commands.steppingKey = key;
  if (row) {
    if (row->setsFirst) pending = row->setsFirst;
    if (row->handler) {
      // Whatever the key's dialog asks on the message row stays there while
      // the radio reports.
      MessageRowDialog dialog(cx);
      row->handler(cx);
    }
    if (!row->append) return;
  }
  // A key whose text no handler replaced (an unassigned key, the help and
  // step keys, the full-screen functions) asks only for the status: the radio
  // refuses a key's text ("?;"), and before its first status reply that
  // refusal would start the recovery over again.
  if (pending == key) pending.clear();
  pending += "IF;";
}

}  // namespace veltrano
