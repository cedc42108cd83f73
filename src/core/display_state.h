// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the radio screen shows beyond the radio's status, which the program
// state keeps typed (KeptStatus).
#include <array>
#include <string>

namespace veltrano {

struct DisplayState {
  std::string blankLine;  // 80 blanks
  // The tone number the PL tone shown stands for: a VFO's in FM, or a memory
  // read's; kept while a memory channel shows " TONE ".
  std::string currentToneNumber;
  std::string meterReadingReply;
  std::string idReply;
  std::string modelName;
  // The mode digit of VFO A and of VFO B as the status last showed each (0
  // for none yet): the radio reports only the mode of the VFO it shows, and
  // the line of the other one keeps it.
  std::array<char, 2> vfoModes{};
  // A full-screen listing covers the radio screen: replies are still taken,
  // kept and decoded, but the display is not drawn until the radio screen is
  // back.
  bool radioScreenHidden = false;
  // The message row belongs to a dialog asking there (a count, as dialogs
  // run inside one another), or to a message left standing for the operator
  // until the next key: replies are decoded as ever, but the refresh leaves
  // the row alone.
  int messageRowDialogs = 0;
  bool messageStanding = false;
  // A message for the operator from the network rig server: left standing
  // on the message row as soon as the radio screen shows and the row is free.
  std::string notice;
};

}  // namespace veltrano
