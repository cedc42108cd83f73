#include "link/rig_status.h"

#include <cctype>
#include <string_view>

#include "link/program_state.h"

namespace veltrano {

namespace {

// A complete status reply without its ";", positions from 1: 3-13 the
// frequency in hertz, 19-23 the signed offset, 24 RIT, 25 XIT, 29 transmit,
// 30 mode, 31 function, 33 split.
constexpr std::size_t completeLength = 37;

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

long number(std::string_view s) {
  long n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

std::string_view at(std::string_view reply, std::size_t position, std::size_t length) {
  return reply.substr(position - 1, length);
}

}  // namespace

RigStatus rigStatusFrom(const ProgramState& state) {
  RigStatus s;
  const ReplyState& r = state.replies;
  s.filterReply = r.filterReply;
  s.sMeterReply = r.sMeterReply;
  s.vfoAReply = r.vfoAReply;
  s.vfoBReply = r.vfoBReply;
  const std::string_view reply = r.statusReply;
  if (reply.size() != completeLength || !reply.starts_with("IF")) return s;
  const std::string_view hz = at(reply, 3, 11), offset = at(reply, 20, 4);
  const char sign = at(reply, 19, 1)[0];
  if (!allDigits(hz) || !allDigits(offset) || (sign != '+' && sign != '-')) return s;
  s.offsetHz = static_cast<int>(number(offset)) * (sign == '-' ? -1 : 1);
  s.rit = at(reply, 24, 1) == "1";
  s.xit = at(reply, 25, 1) == "1";
  s.transmitting = at(reply, 29, 1) == "1";
  s.mode = at(reply, 30, 1)[0];
  s.function = at(reply, 31, 1)[0];
  s.split = at(reply, 33, 1) == "1";
  // The radio shows the receive frequency with the RIT offset and the
  // transmit frequency with the XIT offset; the VFO itself is unshifted.
  const bool shifted = s.transmitting ? s.xit : s.rit;
  s.hz = number(hz) - (shifted ? s.offsetHz : 0);
  s.known = true;
  return s;
}

}  // namespace veltrano
