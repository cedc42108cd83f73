// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/key_waits.h"

#include "core/context.h"

namespace veltrano {

namespace {
// Waits until one of the offered single-character keys comes, passing over empty and longer key
// texts, and turns such a key into its place in the list.
bool isOffered(std::string_view offered, const std::string& key) {
  return key.size() == 1 && key[0] != '\0' && offered.find(key[0]) != std::string_view::npos;
}
}  // namespace

std::string waitForOfferedKey(Context& cx, std::string_view offered, TypedAhead typedAhead) {
  for (;;) {
    std::string key = typedAhead == TypedAhead::discarded ? cx.discardThenWaitKey() : cx.waitKey();
    if (isOffered(offered, key)) return key;
  }
}

std::size_t offeredIndex(std::string_view offered, const std::string& key) {
  // npos stands both for an empty key and for one not offered.
  return key.empty() ? std::string_view::npos : offered.find(key[0]);
}

}  // namespace veltrano
