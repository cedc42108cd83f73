#include "display/filter_display.h"

#include <cctype>
#include <cstdlib>

#include "common/text.h"
#include "link/context.h"

namespace veltrano {

namespace {

struct FilterName {
  const char* code;
  const char* at883;  // nullptr: the code itself is shown
  const char* at455;
};
constexpr FilterName filterNames[] = {
    {"000", "     ", "     "}, {"002", "     ", " 12k "}, {"003", nullptr, "  6K "}, {"005", " 6K  ", " 6K  "},
    {"007", " 2.7K", " 2.7K"}, {"009", " 500 ", " 500 "}, {"010", " 270 ", nullptr}};

std::string filterText(const std::string& code, bool stage455) {
  for (const FilterName& f : filterNames) {
    if (code == f.code) {
      const char* name = stage455 ? f.at455 : f.at883;
      return name ? name : code;
    }
  }
  return code;
}

bool isTwoDigits(const std::string& s) {
  return s.size() == 2 && std::isdigit(static_cast<unsigned char>(s[0])) &&
         std::isdigit(static_cast<unsigned char>(s[1]));
}

}  // namespace

std::string pitchText(const std::string& code) {
  if (!isTwoDigits(code)) return code;
  const int n = std::atoi(code.c_str());
  if (n > 12) return code;
  return std::to_string(400 + 50 * n);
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
  const int high = std::abs(static_cast<int>(numericValue(mid(r.slopeHighReply, 3, 2))) - 22);
  cx.put(7, 40, 15, 0, "LO-");
  cx.colour(12, 0);
  cx.print("SLOPE");
  cx.colour(15, 0);
  cx.print("-HI");
  cx.put(8, 45, 12, 0, "\xFE");
  cx.put(8, 46, 0, 0, std::string(12, ' '));
  cx.put(8, 46, 15, 0, "");
  for (int k = 1; k <= high; k += 2) cx.print("\xFE");
  cx.put(8, 34, 15, 0, std::string(11, '\xFE'));
  const int low = static_cast<int>(numericValue(mid(r.slopeLowReply, 3, 2)));
  cx.put(8, 34, 0, 0, "");
  for (int k = 1; k <= low; k += 2) cx.print("\xFE");
}

}  // namespace veltrano
