// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The journal "logbook.jnl" beside logbook.lgb: every contact logged and not
// yet appended, one logbook line each, on disk before the entry dialog ends.
// Whatever ends the program (the quit key, a signal, a dropped SSH link, a
// crash, a power cut), the next start finds them there and takes them back
// into the session list; Alt-A empties the journal once they are in the
// logbook.
namespace veltrano {

class Context;
struct LogEntry;

inline constexpr const char* journalFileName = "logbook.jnl";

// A completed entry goes to the end of the journal, flushed to disk. If it
// cannot, the operator is told: the contact is in the session list only.
void journalContact(Context& cx, const LogEntry& entry);

// Alt-A has appended every contact of the session list: the journal keeps
// only what it held over from the start.
void journalAppended(Context& cx);

// At the start, with the radio screen drawn: the contacts of an earlier run
// that never reached logbook.lgb go back into the session list, with a
// message on the message row (after a restart of this run, such as the port
// error prompt's C, they are this run's, and the message says so). A line that is in logbook.lgb already (the
// run ended between the append and the emptying of the journal) is not
// taken back.
void takeBackJournal(Context& cx);

// The quit and reset keys: with contacts not yet appended the operator is
// asked once whether to lose them ("QUIT" or "RESET" names what follows).
// True when the key may go on; then the journal no longer holds them.
bool unsavedContactsMayGo(Context& cx, const char* goingOn);

}  // namespace veltrano
