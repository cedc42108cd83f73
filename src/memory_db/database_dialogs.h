// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs of the database screens.
#include <string>

namespace veltrano {

class Context;

// Asks for and confirms memoryFileName, then draws the channel table screen;
// Esc at the accept question sets fileEntryAborted.
void enterMemoryFileName(Context& cx);
// The same for a file about to be written: a name that is taken is replaced
// only after a yes; no asks for another name, Esc sets fileEntryAborted.
void enterNewFileName(Context& cx);
// Menu choice 1: reads a memory file into the channel table and writes each
// record into the radio's memories.
void loadMemoryFile(Context& cx);
// Menu choices 2 and 3.
void createMemoryFile(Context& cx);
void modifyMemoryFile(Context& cx);
// Menu choice 5: the radio's 100 channels read into the channel table and
// saved as a memory file.
void readRadioIntoMemoryFile(Context& cx);
// Whether a file of that name is there to be replaced (one that cannot be
// read counts as there: the save will say what it can).
bool fileExists(Context& cx, const std::string& name);
// Asks every field of the entry at recordIndex and draws it.
void enterChannelRecord(Context& cx);

}  // namespace veltrano
