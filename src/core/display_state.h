// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the radio display decoded from the latest replies; the command dialogs
// read it when they build their commands.
#include <string>

namespace veltrano {

// Values decoded from the latest status reply, read by the command dialogs.
struct DisplayState {
  std::string blankLine;     // 80 blanks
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
