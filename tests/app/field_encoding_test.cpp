// SPDX-License-Identifier: GPL-3.0-or-later
// A note in a memory file or a logbook line may be code page 437 (as the
// program writes it) or UTF-8 (the file edited on a modern system). Every
// reader decides it field by field the same way: the Alt-D listing shows it
// in the screen's characters, the CHIRP export writes it in UTF-8, the ADIF
// spells it in ASCII.
#include <gtest/gtest.h>

#include "logbook/adif_export.h"
#include "logbook/logbook_keys.h"
#include "memory_db/chirp_csv.h"

namespace veltrano::testing {
namespace {

TEST(FieldEncoding, EveryReaderTakesANoteInEitherEncodingAlike) {
  struct Case {
    const char* name;
    std::string note;  // as the file holds it
  };
  const Case cases[] = {
      {"code page 437", "M\x81ller \xE1"},
      {"UTF-8", "M\xC3\xBCller \xC3\x9F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = "DL1ABC,14.195.00,USB,12-20-2026,21:05:09,59," + c.note + "\r\n";

    CommandTestRig r;  // Alt-D
    r.rig.files.files["logbook.lgb"] = line;
    typeKeys(r.rig, {altD});
    r.rig.run([](Context& cx) { dispatchKey(cx); });  // waits at the end of the listing
    EXPECT_EQ(r.rig.text(5, 1, 15), "NOTES: M\x81ller \xE1");

    std::array<ChannelRecord, channelTableSize> table{};  // the CHIRP export
    table[5] = {"0", "05", "00014195000", "2", "0", "0", "01", c.note};
    EXPECT_NE(chirp::exportChannels(table).csv.find(",M\xC3\xBCller \xC3\x9F,"), std::string::npos);

    adif::Options options;  // the ADIF export
    options.utcOffsetMinutes = 0;
    const adif::Result adif = adif::exportLogbook(line, options);
    EXPECT_NE(adif.adif.find("<COMMENT:10>Mueller ss "), std::string::npos) << adif.adif;
  }
}

}  // namespace
}  // namespace veltrano::testing
