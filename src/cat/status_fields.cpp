// SPDX-License-Identifier: GPL-3.0-or-later
#include "cat/status_fields.h"

namespace veltrano {

namespace {

constexpr Cut start = Cut::fromStart;
constexpr Cut right = Cut::fromRight;

// The status reply's fields, by their place in a complete 37-character reply
// (positions 14-18, 26, 32 and 37 are not read). Some are cut from the start,
// others from the right, as each use needs; the channel both ways.
constexpr StatusField fields[] = {
    {"letters", 1, 2, start, &StatusFields::letters},
    {"emptyChannel", 1, 10, right, &StatusFields::emptyChannel},
    {"belowKilohertz", 4, 8, start, &StatusFields::belowKilohertz},
    {"frequencyDigits", 6, 7, start, &StatusFields::frequencyDigits},
    {"offset", 19, 4, right, &StatusFields::offset},
    {"rit", 24, 1, right, &StatusFields::rit},
    {"xit", 25, 1, right, &StatusFields::xit},
    {"memoryChannel", 27, 2, right, &StatusFields::memoryChannel},
    {"channelNumber", 27, 2, start, &StatusFields::channelNumber},
    {"transmit", 29, 1, right, &StatusFields::transmit},
    {"mode", 30, 1, right, &StatusFields::mode},
    {"function", 31, 1, right, &StatusFields::function},
    {"split", 33, 1, right, &StatusFields::split},
    {"tone", 34, 1, start, &StatusFields::tone},
    {"toneNumber", 35, 2, right, &StatusFields::toneNumber},
    {"frequencyHz", 3, 11, start, &StatusFields::frequencyHz},
    {"offsetHz", 19, 5, start, &StatusFields::offsetHz},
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
