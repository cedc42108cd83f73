// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two messages of a file operation that failed, for a memory file and for
// the logbook alike. Each stands on the prompt row until Esc, then gives up
// the file work by a transfer (FileNotFoundShown, WriteErrorShown:
// core/transfers.h) that the place the work started from catches: the
// database screens (memory_db/database_menu.cpp) start the memory-file load
// again after a missing file and draw the menu again after a failed write;
// the logbook goes back to the radio screen.
namespace veltrano {

class Context;

// A file message on the prompt row in white on red, two beeps, and every key
// but Esc swallowed.
void showFileMessageUntilEsc(Context& cx, const char* text);

[[noreturn]] void fileNotFoundMessage(Context& cx);
[[noreturn]] void writeErrorMessage(Context& cx);

}  // namespace veltrano
