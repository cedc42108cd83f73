// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The journals beside logbook.lgb: every contact logged and not yet appended,
// one logbook line each, on disk before the entry dialog ends. Whatever ends
// the program (the quit key, a signal, a dropped SSH link, a crash, a power
// cut), the next start finds them there and takes them back into the session
// list; Alt-A empties the journal once they are in the logbook.
//
// Each running copy of the program in a directory (two radios on one
// computer, a second login) has a journal of its own: logbook.jnl for the
// first, logbook.2.jnl for a second running at the same time, and so on. A
// copy holds its journal by a lock on its byte of "logbook.lck" for as long
// as it runs; the lock goes with the process however it ends, so a copy that
// starts takes back only the journals of copies that are gone, never those
// of a copy still running. Appends to logbook.lgb hold the lock file's first
// byte, so that two copies' Alt-A never interleave.
#include <string>

namespace veltrano {

class Context;

inline constexpr const char* journalFileName = "logbook.jnl";
inline constexpr const char* logbookLockFileName = "logbook.lck";
// Copies of the program at once in one directory that keep a journal.
inline constexpr int journalCount = 16;

// "logbook.jnl", "logbook.2.jnl", ... for the journals 0, 1, ...
std::string journalFileOf(int journal);

// A completed entry goes to the end of this copy's journal, flushed to disk,
// with any entry before it that could not be written then. If it cannot, the
// operator is told: the contact is in the session list only, until the next
// journal write that succeeds.
void journalContact(Context& cx);

// At the start, with the radio screen drawn: this copy takes a journal of its
// own, and the contacts that journals of copies gone hold and logbook.lgb
// does not go back into the session list, with a message on the message row
// (after a restart of this run, such as the port error prompt's C, its own
// journal's are this run's, and the message says so). A line that is in
// logbook.lgb already (the run ended between the append and the emptying of
// the journal) is not taken back.
void takeBackJournal(Context& cx);

// Alt-A: every contact not yet in logbook.lgb is appended to it, with the
// other copies' appends held off, and this copy's journals then keep only
// what logbook.lgb does not hold. The bytes to append are given; false when
// nothing was written (the error handling or a message has said why).
bool appendToLogbook(Context& cx, const std::string& lines);

// The quit and reset keys: with contacts not yet appended the operator is
// asked once whether to lose them ("QUIT" or "RESET" names what follows).
// True when the key may go on; then the journal no longer holds them.
bool unsavedContactsMayGo(Context& cx, const char* goingOn);

}  // namespace veltrano
