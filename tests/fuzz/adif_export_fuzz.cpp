// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a logbook: the ADIF export takes or names every line, and each
// record it writes has the length-counted fields it must.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "logbook/adif_export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrano;
  adif::Options options;
  options.utcOffsetMinutes = size % 2 ? 60 : -300;
  options.programVersion = "0";
  options.createdTimestamp = "20260101 000000";
  const adif::Result r = adif::exportLogbook(std::string_view(reinterpret_cast<const char*>(data), size), options);
  std::size_t records = 0;
  for (std::size_t at = r.adif.find("<EOR>"); at != std::string_view::npos; at = r.adif.find("<EOR>", at + 1))
    ++records;
  FUZZ_CHECK(static_cast<int>(records) >= r.records);  // a call sign or note may hold "<EOR>" itself
  // Every field's length is right: walk the fields after the header.
  std::size_t i = r.adif.find("<EOH>");
  FUZZ_CHECK(i != std::string_view::npos);
  i += 5;
  int seen = 0;
  while ((i = r.adif.find('<', i)) != std::string_view::npos) {
    const std::size_t close = r.adif.find('>', i);
    FUZZ_CHECK(close != std::string_view::npos);
    const std::string_view tag = std::string_view(r.adif).substr(i + 1, close - i - 1);
    i = close + 1;
    if (tag == "EOR") {
      ++seen;
      continue;
    }
    const std::size_t colon = tag.find(':');
    FUZZ_CHECK(colon != std::string_view::npos);
    const std::size_t length = std::stoul(std::string(tag.substr(colon + 1)));
    FUZZ_CHECK(i + length <= r.adif.size());
    i += length;
  }
  FUZZ_CHECK(seen == r.records);
  return 0;
}
