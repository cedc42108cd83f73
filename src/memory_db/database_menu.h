// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The database utilities menu (load, create, modify memory files), where the
// program goes on after a file error message in the database's own work.
namespace veltrano {

class Context;

// U and D: the menu over the lower half of the radio screen; returns once it
// has closed and the radio screen is drawn again.
void databaseMenu(Context& cx);
// The menu's exit for every choice: the radio screen again.
void closeDatabaseMenu(Context& cx);

}  // namespace veltrano
