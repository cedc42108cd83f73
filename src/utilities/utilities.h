// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
namespace veltrano {
class Context;
void showDateTime(Context& cx);  // Alt-T
void runUserShell(Context& cx);  // Alt-S
}  // namespace veltrano
