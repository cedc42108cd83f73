// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's 100 memories without the screen: read into a memory file (a
// backup), or a memory file written into the radio (a restore). Each says on
// standard error what it did and returns the exit status: 0 every channel
// done, 3 some channel not done (named), 1 nothing done (a backup in which a
// channel could not be read is not written: its restore would empty it).
#include <string>

#include "app/file_tools.h"

namespace veltrano {

class SerialPort;
class Waiter;
class Clock;

// An open port to the radio and the means to wait on it.
struct RadioLink {
  SerialPort& port;
  Waiter& waiter;
  Clock& clock;
};

// Both halves of every channel by the memory-read command; the receive
// halves become the file's 100 lines, saved in place of the old file only
// once complete. With verify the file is read back and compared.
int readMemories(RadioLink radio, const std::string& memoryFile, bool verify, ToolStreams io = {});
// Every record the radio can take, each channel emptied before its receive
// half; an empty entry empties its channel unless another record writes it.
// With verify every channel written is read back and compared.
int writeMemories(RadioLink radio, const std::string& memoryFile, bool verify, ToolStreams io = {});

}  // namespace veltrano
