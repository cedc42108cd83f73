// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands the network rig server answers, one row each, as Hamlib's
// rigctld answers them for a TS-850: short letter, long name, arguments,
// what is sent to the radio and what is answered.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rig_server/rig_status.h"

namespace veltrano {

// Hamlib's error numbers, as answered on "RPRT" lines (negated).
namespace rigError {
inline constexpr int invalid = -1;   // a value the radio cannot take, or an unknown command
inline constexpr int timedOut = -5;  // the radio did not answer in time, or never has
inline constexpr int ioError = -6;   // no port is open to send it on, or the port to the radio has gone
// Not now: a keying overtaken by another client's receive command; what
// would move the transmitter; a VFO this radio has not got.
inline constexpr int rejected = -9;
inline constexpr int protocol = -8;        // the radio's reply does not read
inline constexpr int notImplemented = -4;  // Hamlib has no way to do it for this radio
inline constexpr int notAvailable = -11;   // the radio has no such thing
inline constexpr int deprecated = -18;     // a command Hamlib no longer carries out
inline constexpr int busy = -14;           // the operator has a dialog or another screen in front
}  // namespace rigError

// What the server remembers between answers.
struct RigMemory {
  std::string transmitVfo = "None";  // as last named by a client's split command
};

// What a command names: the words after it, and the VFO named before them
// ("f VFOB"), as a client in Hamlib's VFO mode names one with nearly every
// command; none is the VFO in use. Whether the client's session is in that
// mode changes what a few answers say.
struct RigArguments {
  std::span<const std::string> words;
  std::string_view vfo;
  bool vfoMode = false;
  RigArguments(std::span<const std::string> w, std::string_view named = {}, bool mode = false)
      : words(w), vfo(named), vfoMode(mode) {}
  const std::string& operator[](std::size_t i) const { return words[i]; }
  std::size_t size() const { return words.size(); }
  RigArguments subspan(std::size_t at, std::size_t count) const { return {words.subspan(at, count), vfo, vfoMode}; }
};

// What a command needs from the radio before it is answered.
struct RigPlan {
  RigPlan() = default;
  RigPlan(int refusal, std::string command, std::string kind = {})
      : error(refusal), radioCommand(std::move(command)), askedKind(std::move(kind)) {}
  int error = 0;             // refused before anything is sent
  std::string radioCommand;  // CAT commands to queue; empty: answered from what is kept
  std::string askedKind;     // the two letters of the reply to keep for it (a client's own command, a reading)
  // The commands pass through a state a status report would take for the
  // set done (the other VFO in use, split not yet set up again): only the
  // poll after them answers it.
  bool passesThrough = false;
  // A reading answered once the reply of askedKind to its last command is in.
  bool answeredByReply = false;
};

struct RigValue {
  std::string_view label;  // the extended form's label; empty for none
  std::string text;
};

struct RigAnswer {
  int error = 0;
  std::vector<RigValue> values;
};

// Commands whose one argument is the rest of the line, as rigctld reads
// them: after the blank that follows the command, or all of it as typed.
inline constexpr int restOfLine = -1;
inline constexpr int restOfLineAsTyped = -2;

struct RigCommandRow {
  char letter;  // 0: only the long name
  std::string_view name;
  int arguments;     // how many words follow, or one of the rest-of-line kinds
  bool sets;         // changes the radio: refused while the operator is busy
  bool needsStatus;  // answered from a status reply no older than the last command
  RigPlan (*plan)(const RigStatus&, RigArguments);
  RigAnswer (*answer)(const RigStatus&, RigArguments, RigMemory&);
  // For a set: whether a status reply shows the radio where the set's
  // commands leave it, so that the set is done. None where the status reply
  // does not carry what the set changes (filters, pitch, switches, the other
  // VFO): the poll after the command answers it.
  bool (*shows)(const RigStatus&, RigArguments) = nullptr;
  // For a set whose effect no reply shows and which the radio takes without
  // a word (VFO B's frequency while A is in use): answered once the command
  // has left the port.
  bool answeredOnceSent = false;
};

std::span<const RigCommandRow> rigCommandTable();
// Whether the command takes a VFO before its arguments in Hamlib's VFO mode
// (rigctld -o): all but the VFO's own commands and those about the radio as
// a whole.
bool rigTakesVfo(const RigCommandRow& row);
// Whether a word is one of Hamlib's VFO names ("VFOA", "Main", "currVFO",
// "MEM", "TX" ...), so that a client's "f VFOB" and "F 7040000" can be told
// apart.
bool isHamlibVfoName(std::string_view word);
// How a command stands to a VFO a client has chosen ("V VFOB") that the
// radio has not been put on.
enum class RigVfoUse {
  onTheVfo,    // done on that VFO by its own commands: the reading or setting of a frequency or mode
  anyVfo,      // the same whichever VFO the radio receives on
  thereFirst,  // the radio is put on the chosen VFO first
};
RigVfoUse rigVfoUse(const RigCommandRow& row);
// A client's "V" that is kept as its choice instead of going to the radio:
// the VFO's name, or empty for the one in use (nothing chosen then). None
// where it goes to the radio: the memory channel, the radio transmitting
// (where the command is refused) or working a memory channel.
std::optional<std::string> rigVfoChoiceKept(const RigStatus& status, RigArguments arguments);

// What a command lists when its first argument is "?": the names it takes,
// each followed by a blank; nothing for a command that lists none.
std::optional<std::string> rigQueryList(const RigCommandRow& row);
// By letter ("f") or by long name with its backslash ("\get_freq"); nullptr if unknown.
const RigCommandRow* findRigCommand(std::string_view word);

}  // namespace veltrano
