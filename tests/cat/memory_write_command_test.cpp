// SPDX-License-Identifier: GPL-3.0-or-later
// The memory-write check at the edges of what the radio holds, and against
// the simulated radio: what the check passes the radio takes.
#include "cat/memory_write_command.h"

#include <gtest/gtest.h>

#include "sim/transceiver.h"

namespace veltrano {
namespace {

// Tries the check on records that differ from a valid one in a single field, so a fault can come
// only from that field. The pointer to member chooses the field to replace. memoryWriteFault
// answers with the name of the faulty field or with nothing, and a record without fault goes on
// through memoryWriteCommand to a simulated radio.
ChannelRecord with(std::string ChannelRecord::*field, std::string value) {
  ChannelRecord r{"0", "05", "00014195000", "2", "0", "0", "01", ""};
  r.*field = std::move(value);
  return r;
}

TEST(MemoryWriteCheck, TheEdgesOfEachField) {
  using R = ChannelRecord;
  struct Case {
    const char* name;
    ChannelRecord record;
    std::string_view fault;
  };
  const Case cases[] = {
      {"a whole record", with(&R::notes, ""), ""},
      {"split half", with(&R::split, "1"), ""},
      {"channel 00", with(&R::channel, "00"), ""},
      {"channel 99", with(&R::channel, "99"), ""},
      {"channel of one digit", with(&R::channel, "5"), "channel"},
      {"channel with a blank", with(&R::channel, " 5"), "channel"},
      {"100 kHz", with(&R::frequency, "00000100000"), ""},
      {"30 MHz", with(&R::frequency, "00030000000"), ""},
      {"just below 100 kHz", with(&R::frequency, "00000099990"), "frequency"},
      {"just above 30 MHz", with(&R::frequency, "00030000010"), "frequency"},
      {"twelve digits", with(&R::frequency, "000014195000"), "frequency"},
      {"a sign in it", with(&R::frequency, "-0014195000"), "frequency"},
      {"FSK", with(&R::mode, "6"), ""},
      {"FSK reversed", with(&R::mode, "9"), "mode"},
      {"lockout 1", with(&R::lockout, "1"), ""},
      {"tone 38", with(&R::toneNumber, "38"), ""},
      {"tone 39", with(&R::toneNumber, "39"), "toneNumber"},
      {"tone 00 with the tone off", with(&R::toneNumber, "00"), "toneNumber"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(memoryWriteFault(c.record), c.fault);
    if (!c.fault.empty()) continue;
    // A new radio for each record, so no earlier write affects it. An empty answer means that it
    // raised no objection.
    sim::Transceiver radio;
    EXPECT_EQ(radio.receive(memoryWriteCommand(c.record), sim::Millis(0)), "");
  }
}

TEST(MemoryWriteCheck, TheClearingWriteEmptiesTheFrequencyOnly) {
  // After "MW" come split 0, a blank, channel 12, eleven zeros for the frequency, then mode 2,
  // lockout 0, tone 0 and tone number 01 as in the record.
  EXPECT_EQ(memoryClearCommand(with(&ChannelRecord::channel, "12")), "MW0 120000000000020001 ;");
}

}  // namespace
}  // namespace veltrano
