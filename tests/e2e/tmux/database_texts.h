// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions of the database screens, as the e2e tests wait for them.
#include <string>

namespace e2e {

inline const std::string kFileQuestion = " FILENAME  ( .str extension will be appended ) ? ";
inline const std::string kAcceptQuestion = " ACCEPT FILENAME    Y/N ?";
inline const std::string kChannelQuestion = " ENTER MEMORY CHANNEL # (enter 2 digits  <S> to save  <ESC> to abort) ?";

}  // namespace e2e
