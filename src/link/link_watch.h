// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The watch over the radio link. A radio that leaves a command or a poll
// unanswered for two seconds, one that refuses everything it is sent ("?;"
// to every command: another model, another baud rate, a menu setting), and
// a port that has gone (a USB adapter unplugged) are said on row 14 of the
// radio screen, the empty row below the message bar, so that a dialog on
// the message bar and what was typed into it stay as they are. A silent or
// refusing radio is asked again about once a second, at the main cycle's
// key wait, so that the screen comes back by itself once it answers; an
// idle radio that has said nothing for a while is asked once, so that one
// switched off while nobody touched a key is noticed too. A port that has
// gone is opened again, under the same name, about once a second. A radio
// that holds clear-to-send down for a second (switched off with a full
// RS-232 cable, its interface unpowered) is said too; what waits in the
// port for it is thrown away, nothing is written until it raises it again
// (looked at about once a second), and then the port is emptied once more
// and the radio asked as after an unplugged adapter.
#include <cstdint>
#include <string>

namespace veltrano {

class Context;
struct LinkState;

inline constexpr int radioSilentAfterMs = 2000;  // a write unanswered this long: not answering
inline constexpr int askAgainMs = 1000;          // a silent or refusing radio is asked this often
inline constexpr int idleAskMs = 10'000;         // an idle radio heard nothing from this long is asked
inline constexpr int reopenEveryMs = 1000;       // a port that has gone is tried this often
inline constexpr int refusalsToSay = 5;          // refusals in a row before the screen says so

inline constexpr const char* radioSilentText =
    " RADIO NOT ANSWERING - IS IT ON? CHECK THE CABLE AND ITS BAUD RATE (4800) ";
inline constexpr const char* radioRefusesText =
    " RADIO REFUSES THE PROGRAM'S COMMANDS - CHECK: TS-850S? 4800 BAUD? ITS MENU? ";
inline constexpr const char* noClearToSendText =
    " RADIO NOT ANSWERING, NO CLEAR-TO-SEND - IS IT ON? 3-WIRE CABLE: --no-handshake ";

// A reply of the radio has come to its ";" (as the receive handler has it,
// without the ";"): the radio is there; its refusals are counted.
void noteReplyCompleted(Context& cx, const std::string& reply);

// The program's hooks: when the watch next has something to do, and the
// watch itself (run between steps, as the receive handler is).
std::int64_t linkWatchDueMs(const Context& cx);
void watchLink(Context& cx);

// At the radio screen's key wait: in how many milliseconds the link wants
// a poll of its own (0: now), -1 for none; and the command to send before
// it (the status first while it is lacking, and AI1 again after a silence,
// as the radio may have been switched off).
int msUntilLinkPoll(const Context& cx);
std::string linkPollCommand(const Context& cx);

// The error handling's answer to a port that fails once the radio screen
// stands: the port is closed and opened again by the watch; the routine
// that failed goes on after the failed operation.
void portGone(Context& cx);

// Row 14 as the link's condition says, where the radio screen is shown.
void showLinkLine(Context& cx);
// What row 14 says (empty: all is well), and whether it is a fault (white
// on red) rather than a note (yellow on black).
std::string linkLineText(const LinkState& link, bool& fault);

}  // namespace veltrano
