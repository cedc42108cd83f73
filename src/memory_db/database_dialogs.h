#pragma once
// The dialogs of the database screens.
namespace veltrano {

class Context;

// Asks for and confirms memoryFileName, then draws the channel table screen;
// Esc at the accept question sets fileEntryAborted.
void enterMemoryFileName(Context& cx);
// Menu choice 1: reads a memory file into the channel table and writes each
// record into the radio's memories.
void loadMemoryFile(Context& cx);
// Menu choices 2 and 3.
void createMemoryFile(Context& cx);
void modifyMemoryFile(Context& cx);
// Asks every field of the entry at recordIndex and draws it.
void enterChannelRecord(Context& cx);

}  // namespace veltrano
