// SPDX-License-Identifier: GPL-3.0-or-later
// Status replies no radio should send, through the receive handler: whatever
// they hold, the display writes only where the radio picture stands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "display/help_screens.h"
#include "display/radio_frame.h"
#include "support/fake_platform.h"
#include "support/screen_cells.h"

namespace veltrano::testing {
namespace {

static_assert(sizeof(Cell) == 4 && std::has_unique_object_representations_v<Cell>);

struct Hostile {
  std::string name;
  std::string reply;  // as the radio sends it, without the ";"
};

IfReply memoryWithTone() {
  IfReply r = vfoA("00029600000", '4');
  r.function = '2';
  r.channel = "05";
  r.tone = '1';
  r.toneNumber = "12";
  return r;
}

IfReply fmWithOffsets() {
  IfReply r = vfoA("00029600000", '4');
  r.rit = '1';
  r.xit = '1';
  r.offset = "-0350";
  r.split = '1';
  return r;
}

// Complete replies the display decodes down to every step: a VFO in USB, a
// VFO in FM with RIT, XIT and split on, a memory channel with its tone on.
const std::vector<IfReply> bases = {vfoA(), fmWithOffsets(), memoryWithTone()};

// The numeric fields, by position in a complete reply.
struct Field {
  const char* name;
  std::size_t first, last;
};
constexpr Field numericFields[] = {
    {"frequency", 3, 13}, {"offset", 19, 23},   {"RIT", 24, 24},  {"XIT", 25, 25},
    {"channel", 27, 28},  {"transmit", 29, 29}, {"mode", 30, 30}, {"function", 31, 31},
    {"scan", 32, 32},     {"split", 33, 33},    {"tone", 34, 34}, {"tone number", 35, 36},
};

std::vector<Hostile> hostileReplies() {
  std::vector<Hostile> out;
  for (std::size_t b = 0; b < bases.size(); ++b) {
    const std::string base = bases[b].text();
    const std::string label = "reply " + std::to_string(b) + ": ";
    // A sign, a point or a letter in every place of every numeric field.
    for (const Field& f : numericFields)
      for (std::size_t p = f.first; p <= f.last; ++p)
        for (char c : {'-', '+', '.', 'a'}) {
          std::string r = base;
          r[p - 1] = c;
          out.push_back({label + f.name + " position " + std::to_string(p) + " '" + c + "'", r});
        }
    // Every length from nothing to far past the complete reply.
    std::string longer = base;
    while (longer.size() < 100) longer += base.substr(2);
    for (std::size_t n = 0; n <= 100; ++n) out.push_back({label + "length " + std::to_string(n), longer.substr(0, n)});
  }
  // Every byte value in every place after the letters ("IF"), the ";" aside,
  // which ends a reply wherever it comes.
  for (const IfReply& base : {fmWithOffsets(), memoryWithTone()}) {
    for (std::size_t p = 3; p <= 37; ++p)
      for (int byte = 0; byte < 256; ++byte) {
        if (byte == ';') continue;
        std::string r = base.text();
        r[p - 1] = static_cast<char>(byte);
        out.push_back({"function " + std::string(1, base.function) + " position " + std::to_string(p) + " byte " +
                           std::to_string(byte),
                       r});
      }
  }
  return out;
}

// The cells a status reply may change: the black display window on rows 3
// to 8 (on black, the filter boxes aside) and the message row (on cyan).
// Gives the first cell changed from the frame elsewhere, or (0, 0). Cells
// are compared byte for byte (a cell is four bytes without padding).
std::pair<int, int> writtenOutside(const TextScreen& frame, const TextScreen& now) {
  for (int row = 1; row <= screenRows; ++row) {
    const auto was = frame.cellsOfRow(row);
    const auto is = now.cellsOfRow(row);
    if (std::memcmp(was.data(), is.data(), sizeof(Cell) * screenColumns) == 0) continue;
    for (int column = 1; column <= screenColumns; ++column) {
      const Cell& cell = is[column - 1];
      bool allowed = std::memcmp(&cell, &was[column - 1], sizeof(Cell)) == 0;
      if (row == 13) allowed = allowed || cell.bg == 3;
      if (row >= 3 && row <= 8 && column >= 4 && column <= 77) {
        const bool filterBoxes = row == 4 && column >= 25 && column <= 35;
        allowed = allowed || filterBoxes || cell.bg == 0;
      }
      if (!allowed) return {row, column};
    }
  }
  return {0, 0};
}

TEST(HostileStatusReplies, DisplayStaysInsideTheRadioPicture) {
  TestRig rig;
  rig.startedOnPort1();
  drawRadioFrame(rig.cx);
  showHelpScreen1(rig.cx);
  const TextScreen frame = rig.screen();
  rig.report(vfoA());
  rig.arrive("FL007007;PT04;SL00;SH00;SM0015;");
  for (const Hostile& h : hostileReplies()) {
    SCOPED_TRACE(h.name);
    rig.arrive(h.reply + ";");
    const auto [row, column] = writtenOutside(frame, rig.screen());
    if (row != 0) {
      ADD_FAILURE() << "written at row " << row << " column " << column;
      return;
    }
  }
}

TEST(HostileStatusReplies, MemoryReadToneFieldStaysInsideTheRadioPicture) {
  TestRig rig;
  rig.startedOnPort1();
  drawRadioFrame(rig.cx);
  showHelpScreen1(rig.cx);
  const TextScreen frame = rig.screen();
  rig.report(memoryWithTone());
  const std::string memoryRead = std::string("MR0 05") + "00029600000" + "4" + "0" + "1" + "12" + " ";
  for (std::size_t p = 21; p <= 22; ++p)
    for (int byte = 0; byte < 256; ++byte) {
      if (byte == ';') continue;
      SCOPED_TRACE("position " + std::to_string(p) + " byte " + std::to_string(byte));
      std::string r = memoryRead;
      r[p - 1] = static_cast<char>(byte);
      rig.arrive(r + ";");
      const auto [row, column] = writtenOutside(frame, rig.screen());
      ASSERT_EQ(row, 0) << "written at row " << row << " column " << column;
    }
}

}  // namespace
}  // namespace veltrano::testing
