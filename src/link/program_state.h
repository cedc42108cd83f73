#pragma once
// The program's one body of state, grouped by subsystem. Every start and every
// restart begins from a default-constructed ProgramState: texts empty, numbers
// zero, tables empty.
#include <array>
#include <string>

namespace veltrano {

// Which error handling is in force.
enum class ErrorHandling { portErrorPrompt, general };

struct LinkState {
  std::string comPortChoice;   // "1" to "4"
  std::string pendingCommand;  // what the next cycle sends before the poll
  std::array<float, 39> toneTable{};  // index 1 to 38: the radio's tone frequencies in Hz
  ErrorHandling handlingInForce = ErrorHandling::portErrorPrompt;
};

// The latest reply of each kind, without its ";".
struct ReplyState {
  std::string replyBuffer;  // the reply being assembled; received blanks stored as "*"
  std::string statusReply;      // IF
  std::string filterReply;      // FL
  std::string sMeterReply;      // SM
  std::string pitchReply;       // PT
  std::string slopeLowReply;    // SL
  std::string slopeHighReply;   // SH
  std::string memoryReadReply;  // MR
  bool databaseScreenActive = false;
};

// Values decoded from the latest status reply, read by the command dialogs.
struct DisplayState {
  std::string blankLine;  // 80 blanks
  std::string functionChar;  // "0" VFO A, "1" VFO B, "2" memory channel
  std::string memoryChannel;
  std::string modeChar;
  std::string splitChar;
  std::string ritChar;
  std::string xitChar;
  std::string frequencyDigits;  // seven digits, 10-Hz units
  float frequencyValue = 0;
  std::string frequencyText;  // the 10-character display form
  std::string offsetText;     // e.g. "+0.12 KHZ"
  std::string currentToneNumber;
  std::string meterReadingReply;
  std::string idReply;
  std::string modelName;
};

struct CommandState {
  int toggleState = 0;  // the on/off digit the next toggle key sends
  int tuningStep = 0;   // in 10-Hz units
  std::string lastMeterCommand;
};

// One memory channel as the memory files hold it; every field is text.
struct ChannelRecord {
  std::string split, channel, frequency, mode, lockout, toneOn, toneNumber, notes;
};

struct MemoryDbState {
  std::array<ChannelRecord, 101> channelTable{};
  std::string memoryFileName;
  int recordIndex = 0;
  bool fileEntryAborted = false;
};

// One logged contact, in the field order of the logbook file.
struct LogEntry {
  std::string callsign, frequency, mode, date, time, report, notes;
};

struct LogbookState {
  std::array<LogEntry, 201> sessionLog{};
  int sessionCount = 0;
  bool abortRequested = false;
  std::array<LogEntry, 201> logbookTable{};
};

struct ProgramState {
  LinkState link;
  ReplyState replies;
  DisplayState display;
  CommandState commands;
  MemoryDbState memoryDb;
  LogbookState logbook;
};

}  // namespace veltrano
