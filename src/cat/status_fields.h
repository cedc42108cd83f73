// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's status (IF) reply as this program reads it: one table of named
// fields, and the values one reply gives for them. Nothing else in the
// program knows where a field stands in the reply.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "cat/radio_facts.h"

namespace veltrano {

// The fields of one kept status reply, each as cut from it: empty where the
// reply is too short to hold it. Received blanks stand as "*".
struct StatusFields {
  std::string letters;          // "IF": the split label's condition
  std::string emptyChannel;     // "IF00000000" when the frequency is below 1 kHz
  std::string belowKilohertz;   // "00000000" when the frequency is below 1 kHz: the tone display
  std::string frequencyDigits;  // seven digits, 10 MHz down to 10 Hz
  std::string offset;           // RIT/XIT offset: sign and the 1 kHz, 100 Hz and 10 Hz digits
  std::string rit;              // "1" on, "0" off
  std::string xit;              // "1" on, "0" off
  std::string memoryChannel;    // "00" to "99", as shown
  std::string channelNumber;    // the same two places, where the channel notes are looked up
  std::string transmit;         // "0" receive, "1" transmit
  std::string mode;             // "1" LSB ... "9" FSK-R
  std::string function;         // "0" VFO A, "1" VFO B, "2" memory channel
  std::string split;            // "1" on, "0" off
  std::string tone;             // "1" on, "0" off
  std::string toneNumber;       // "01" to "38"
  std::string frequencyHz;      // the whole frequency in hertz, 11 digits (the network port)
  std::string offsetHz;         // the offset with its 1 Hz digit: sign and four digits (the network port)
};

// Where a field is cut: counted from the start of the kept reply, or from its
// end, so that the field of a reply of another length is other characters,
// or nothing.
enum class Cut { fromStart, fromRight };

struct StatusField {
  std::string_view name;
  std::size_t position;  // 1-based, in a complete reply
  std::size_t length;
  Cut cut;
  std::string StatusFields::*value;
};

std::span<const StatusField> statusFieldTable();

// Every field lies inside a complete reply, and no name or value is given
// twice. The table is checked with this when it is compiled.
constexpr bool statusTableWellFormed(std::span<const StatusField> table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const StatusField& f = table[i];
    if (f.name.empty() || f.position < 1 || f.length < 1 || f.position + f.length - 1 > statusReplyLength) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (table[j].name == f.name || table[j].value == f.value) return false;
  }
  return true;
}

// The characters of one field: for a complete reply those at its position;
// counted from the end, a field at position p of a complete reply is taken
// from the (38 - p)-th character from the end.
std::string cutField(std::string_view statusReply, const StatusField& field);

// Every field of the table, cut from one reply.
StatusFields decodeStatus(std::string_view statusReply);

}  // namespace veltrano
