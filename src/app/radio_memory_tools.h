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

// Both halves of every channel by the memory-read command, made a backup
// (each transmit half in an entry of its own, the notes of the file being
// replaced kept with their channels), saved in place of the old file only
// once complete. With verify the file is read back and compared.
int readMemories(RadioLink radio, const std::string& memoryFile, bool verify, ToolStreams io = {});
// Whether a restore may empty transmit halves the radio holds that its file
// does not (a backup with no entry left for them).
enum class TransmitHalves { kept, mayBeEmptied };

// Every record the radio can take, each channel emptied before its receive
// half is written and its transmit half after all receive halves; a file of
// 100 lines empties every channel it does not write, a shorter one those
// whose line it holds empty. Counts the channels whose writes have left the
// port: a port that fails meanwhile (an adapter unplugged) is said with how
// many of them went. With verify both halves of every channel written are
// read back and compared.
int writeMemories(RadioLink radio, const std::string& memoryFile, bool verify, ToolStreams io = {},
                  TransmitHalves halves = TransmitHalves::kept);

}  // namespace veltrano
