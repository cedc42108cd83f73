#include "cat/status_fields.h"

namespace veltrano {

namespace {

using S = StatusFields;
constexpr Cut start = Cut::fromStart;
constexpr Cut right = Cut::fromRight;

// The status reply's fields, by their place in a complete 37-character reply
// (positions 14-18, 26, 32 and 37 are not read). Some are cut from the start,
// others from the right, as each use needs; the channel both ways.
constexpr StatusField fields[] = {
    {"letters", 1, 2, start, &S::letters},
    {"emptyChannel", 1, 10, right, &S::emptyChannel},
    {"belowKilohertz", 4, 8, start, &S::belowKilohertz},
    {"frequencyDigits", 6, 7, start, &S::frequencyDigits},
    {"offset", 19, 4, right, &S::offset},
    {"rit", 24, 1, right, &S::rit},
    {"xit", 25, 1, right, &S::xit},
    {"memoryChannel", 27, 2, right, &S::memoryChannel},
    {"channelNumber", 27, 2, start, &S::channelNumber},
    {"transmit", 29, 1, right, &S::transmit},
    {"mode", 30, 1, right, &S::mode},
    {"function", 31, 1, right, &S::function},
    {"split", 33, 1, right, &S::split},
    {"tone", 34, 1, start, &S::tone},
    {"toneNumber", 35, 2, right, &S::toneNumber},
    {"frequencyHz", 3, 11, start, &S::frequencyHz},
    {"offsetHz", 19, 5, start, &S::offsetHz},
};

static_assert(statusTableWellFormed(fields), "a status field outside positions 1-37, or named twice");

}  // namespace

std::span<const StatusField> statusFieldTable() { return fields; }

std::string cutField(std::string_view reply, const StatusField& field) {
  if (field.cut == Cut::fromStart) {
    if (field.position > reply.size()) return {};
    return std::string(reply.substr(field.position - 1, field.length));
  }
  const std::size_t back = statusReplyLength + 1 - field.position;  // counted from the end
  if (back > reply.size()) return {};
  return std::string(reply.substr(reply.size() - back, field.length));
}

StatusFields decodeStatus(std::string_view statusReply) {
  StatusFields decoded;
  for (const StatusField& f : fields) decoded.*f.value = cutField(statusReply, f);
  return decoded;
}

}  // namespace veltrano
