// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key waits of the command dialogs: only the offered keys count; any other key
// (letters, Escape, extended keys) is ignored without a sign and the wait goes on.
#include <string>
#include <string_view>

namespace veltrano {

class Context;

enum class TypedAhead {
  taken,      // a key already waiting is the answer
  discarded,  // keys typed ahead are thrown away before every wait
};

// The key text of the first offered key; offered lists single characters,
// both cases where both are accepted.
std::string waitForOfferedKey(Context& cx, std::string_view offered, TypedAhead typedAhead = TypedAhead::taken);

// The 0-based place of a key among the offered characters.
std::size_t offeredIndex(std::string_view offered, const std::string& key);

}  // namespace veltrano
