#pragma once
// The "\dump_state" answer: the radio's capabilities in the network rig
// protocol's fixed order, one text per line.
#include <span>
#include <string_view>

namespace veltrano {

std::span<const std::string_view> dumpStateLines();

}  // namespace veltrano
