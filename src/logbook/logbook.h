// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logbook keys: a contact logged into the session list and the list
// shown, the session list appended to "logbook.lgb" and that file listed.
namespace veltrano {
class Context;
void logbookEntry(Context& cx);    // Alt-E
void viewSessionLog(Context& cx);  // Alt-V
void appendLogbook(Context& cx);   // Alt-A
void displayLogbook(Context& cx);  // Alt-D
}  // namespace veltrano
