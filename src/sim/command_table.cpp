// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/command_table.h"

#include <array>
#include <utility>

#include "sim/cat_text.h"
#include "sim/command_handlers.h"

namespace veltrano::sim {
namespace {

using namespace handlers;

// Maps each two-letter command to its handlers and runs them. runCommand finds the row by name,
// compares the parameters with the shape of the set form and then of the read form, and calls the
// handler of the first form that fits. Because the shape is checked first, handlers can count on
// the parameter length, as setMode does when it takes p[0].
constexpr std::string_view hertzField = "###########";
// Split flag, blank, channel, Hz, mode, lockout, tone on, tone number, blank.
constexpr std::string_view memoryWrite =
    "#_"
    "##"
    "###########"
    "#"
    "#"
    "#"
    "##"
    "_";

// Set commands answer nothing; read commands answer with the command's own
// letters and the value. Rows are kept in alphabetical order.
constexpr std::array commands{
    CommandRow{"AI", "#", setAutoInformation, "", readAutoInformation},
    CommandRow{"DN", "", stepDown, {}, nullptr},
    CommandRow{"FA", hertzField, setVfoA, "", readVfoA},
    CommandRow{"FB", hertzField, setVfoB, "", readVfoB},
    CommandRow{"FL", "######", setFilters, "", readFilters},
    CommandRow{"FR", "#", setReceiveSource, "", readReceiveSource},
    CommandRow{"FT", "#", setTransmitSource, "", readTransmitSource},
    CommandRow{"ID", {}, nullptr, "", readIdentity},
    CommandRow{"IF", {}, nullptr, "", readInformation},
    CommandRow{"LK", "#", setLock, "", readLock},
    CommandRow{"MC", "_##", selectChannel, "", readChannel},
    CommandRow{"MD", "#", setMode, "", readMode},
    CommandRow{"MR", {}, nullptr, "#_##", readMemory},
    CommandRow{"MW", memoryWrite, writeMemory, {}, nullptr},
    CommandRow{"MX", "#", setAip, "", readAip},
    CommandRow{"PT", "##", setPitch, "", readPitch},
    CommandRow{"RC", "", offsetClear, {}, nullptr},
    CommandRow{"RD", "", offsetDown, {}, nullptr},
    CommandRow{"RM", "#", setMeterFunction, "", readMeter},
    CommandRow{"RT", "#", setRit, "", readRit},
    CommandRow{"RU", "", offsetUp, {}, nullptr},
    CommandRow{"RX", "", receive, {}, nullptr},
    CommandRow{"SC", "#", setScan, "", readScan},
    CommandRow{"SH", "##", setSlopeHigh, "", readSlopeHigh},
    CommandRow{"SL", "##", setSlopeLow, "", readSlopeLow},
    CommandRow{"SM", {}, nullptr, "", readSMeter},
    CommandRow{"TN", "##", setTone, "", readTone},
    CommandRow{"TX", "", transmit, {}, nullptr},
    CommandRow{"UP", "", stepUp, {}, nullptr},
    CommandRow{"VR", "", voiceRecall, {}, nullptr},
    CommandRow{"XT", "#", setXit, "", readXit},
};

}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run.
std::span<const CommandRow> commandTable() { return commands; }

// Searches row by row for an exact, case-sensitive match, so the alphabetical order is not relied
// on. The pointer refers into the static table and is not to be freed; it is null for an unknown
// name.
const CommandRow* findCommand(std::string_view name) {
  for (const CommandRow& row : commands) {
    if (row.name == name) {
      return &row;
    }
  }
  return nullptr;
}

CommandResult runCommand(RadioState& radio, std::string_view name, std::string_view parameters) {
  const CommandRow* row = findCommand(name);
  if (row == nullptr) {
    return {};
  }
  // The null test is what rules out an absent form, since its {} shape is as empty as the "" of a
  // form without parameters. For FA, eleven digits lead to setVfoA and no parameters to readVfoA.
  if (row->set != nullptr && fitsShape(row->setShape, parameters)) {
    return {row->set(radio, parameters), {}};
  }
  if (row->read != nullptr && fitsShape(row->readShape, parameters)) {
    std::string reply = row->read(radio, parameters);
    // Taken while reply still holds its text, before the move below.
    const bool accepted = !reply.empty();
    return {accepted, std::move(reply)};
  }
  // A known name whose parameters fit neither form, such as PT with three digits, is refused just
  // like an unknown name.
  return {};
}

}  // namespace veltrano::sim
