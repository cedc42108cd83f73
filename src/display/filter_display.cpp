// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/filter_display.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "cat/radio_facts.h"
#include "common/text.h"
#include "core/context.h"
#include "display/bars.h"

namespace veltrano {

namespace {

struct FilterName {
  const char* code;
  const char* at883;  // nullptr: the code itself is shown
  const char* at455;
};
constexpr FilterName filterNames[] = {{"000", "     ", "     "}, {"002", "     ", " 12k "}, {"003", nullptr, "  6K "},
                                      {"005", " 6K  ", " 6K  "}, {"007", " 2.7K", " 2.7K"}, {"009", " 500 ", " 500 "},
                                      {"010", " 270 ", nullptr}};

// Each half of the slope graph holds 11 blocks beside the red centre; a
// high-cut setting of 22 stands for the centre itself.
constexpr std::string_view block = "\xFE";
constexpr int halfBlocks = 11;
constexpr int slopeCentre = 22;

// A slope setting of SL or SH: positions 3-4, nothing readable counts as 0.
int slopeSetting(const std::string& reply) { return fieldNumber(mid(reply, 3, 2), -9, 99).value_or(0); }

constexpr std::size_t codeWidth = 3;

std::string filterText(const std::string& code, bool stage455) {
  for (const FilterName& f : filterNames) {
    if (code == f.code) {
      const char* name = stage455 ? f.at455 : f.at883;
      return name ? name : code;
    }
  }
  // The code itself, three places wide even when a reply was cut short; no
  // code at all (no filter reply yet) writes nothing.
  std::string shown = code;
  if (!shown.empty() && shown.size() < codeWidth) shown.append(codeWidth - shown.size(), ' ');
  return shown;
}

bool isTwoDigits(const std::string& s) {
  return s.size() == 2 && std::isdigit(static_cast<unsigned char>(s[0])) &&
         std::isdigit(static_cast<unsigned char>(s[1]));
}

}  // namespace

std::string pitchText(const std::string& code) {
  const std::optional<int> n = isTwoDigits(code) ? fieldNumber(code, 0, highestCwPitchCode) : std::nullopt;
  if (!n) return code;
  return std::to_string(lowestCwPitchHz + cwPitchStepHz * *n);
}

void showFiltersAndPitch(Context& cx) {
  const std::string filters = mid(cx.state.replies.filterReply, 1, 8);
  cx.put(4, 25, 0, 7, filterText(mid(filters, 3, 3), false));
  cx.put(4, 31, 0, 7, filterText(mid(filters, 6, 3), true));
  const std::string pitch = pitchText(mid(cx.state.replies.pitchReply, 3, 2));
  if (pitch.empty()) return;
  cx.put(8, 20, 13, 0, "        ");
  cx.put(8, 20, 13, 0, "CWP-" + pitch);
}

void drawSlopeGraph(Context& cx) {
  const ReplyState& r = cx.state.replies;
  const int high = std::abs(slopeSetting(r.slopeHighReply) - slopeCentre);
  cx.put(7, 40, 15, 0, "LO-");
  cx.colour(12, 0);
  cx.print("SLOPE");
  cx.colour(15, 0);
  cx.print("-HI");
  cx.put(8, 45, 12, 0, block);
  cx.put(8, 46, 0, 0, std::string(12, ' '));
  cx.put(8, 46, 15, 0, "");
  drawBar(cx, high, halfBlocks, block);
  cx.put(8, 34, 15, 0, std::string(halfBlocks, block[0]));
  cx.put(8, 34, 0, 0, "");
  drawBar(cx, slopeSetting(r.slopeLowReply), halfBlocks, block);
}

}  // namespace veltrano
