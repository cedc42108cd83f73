// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
namespace veltrano {
class Context;
// The identified model's name over the model part of the frame's label.
void showModelName(Context& cx);
}  // namespace veltrano
