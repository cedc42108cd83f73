// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The network rig protocol of Hamlib's rigctld, as lines in and answer texts
// out: a line holds one or more commands, each a letter or a backslash and a
// long name, then its arguments, words apart. A leading "+" asks for the
// extended answer (labels, one per line, ending in "RPRT n"); ";", "|" or ","
// ask for the same with that separator in place of the line ends.
//
// A command may name its VFO before its arguments, as Hamlib's clients do in
// rigctld's VFO mode ("f VFOB", "F VFOA 7040000"), or name none, as typed
// lines and most programs do ("f", "F 7040000"): a VFO's name is a word and
// no argument of these commands is one, so both forms are read on every
// line in either mode. A command without one is for the VFO in use.
#include <string>
#include <string_view>
#include <vector>

#include "rig_server/rig_commands.h"

namespace veltrano {

struct RigCall {
  const RigCommandRow* row = nullptr;  // nullptr: not a command this server knows
  std::string vfo;                     // the VFO it names, empty for none
  bool vfoMode = false;                // the session is in Hamlib's VFO mode
  std::vector<std::string> arguments;
  char separator = 0;  // 0 the plain answer, else the extended one's separator
  int error = 0;       // found while reading the line
  bool query = false;  // "?" in place of the arguments: the names it takes are listed
};

// What a row's plan and answer are given of a call.
RigArguments argumentsOf(const RigCall& call);

// One client's reading of its lines. After an extended "\chk_vfo" rigctld
// answers the next command in the extended form too; clients that probe with
// it expect that. In VFO mode "\chk_vfo" says so, and Hamlib's client then
// names the VFO in every command.
class RigSession {
 public:
  explicit RigSession(bool vfoMode = false) : vfoMode_(vfoMode) {}
  std::vector<RigCall> read(std::string_view line);

 private:
  bool vfoMode_;
  char carriedSeparator_ = 0;
};

// The answer text of a call, ending in a line end.
std::string formatAnswer(const RigCall& call, const RigAnswer& answer);

}  // namespace veltrano
