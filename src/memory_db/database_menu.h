// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The database utilities menu (load, create, modify memory files) and the two
// places where the program goes on after a file error message.
#include <functional>

namespace veltrano {

class Context;

// U and D: the menu over the lower half of the radio screen; returns once it
// has closed and the radio screen is drawn again.
void databaseMenu(Context& cx);
// The menu's exit for every choice: the radio screen again.
void closeDatabaseMenu(Context& cx);

// Runs file work of another subsystem (the logbook). After the file-not-found
// message the program goes on at the memory-file load, after the write-error
// message at the database menu, as it does for the memory files.
void withDatabaseContinuations(Context& cx, const std::function<void()>& fileWork);

}  // namespace veltrano
