// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
namespace veltrano {
class Context;
// The title screen with its port question; returns once "1" to "4" is pressed.
void showTitleScreenAndAskPort(Context& cx);
}  // namespace veltrano
