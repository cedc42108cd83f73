// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two messages of a file operation that failed, for a memory file and for
// the logbook alike. Each stands on the prompt row until Esc, then goes on in
// the database screens, by a transfer that runDatabase or
// withDatabaseContinuations (memory_db/database_menu.h) catches: after a
// missing file the memory-file load starts again, after a failed write the
// database menu is drawn again.
namespace veltrano {

class Context;

// A file message on the prompt row in white on red, two beeps, and every key
// but Esc swallowed.
void showFileMessageUntilEsc(Context& cx, const char* text);

[[noreturn]] void fileNotFoundMessage(Context& cx);
[[noreturn]] void writeErrorMessage(Context& cx);

}  // namespace veltrano
