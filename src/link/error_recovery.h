// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program does when a step fails: the radio link, a file, or a
// reply that came before any status reply. The context hands every failure
// here, through the hook the program gives it, with its error class; the file
// messages are in file_error_messages.h.
namespace veltrano {

class Context;

// A failure of the given error class, to the handling in force: the port
// error prompt before the first reception, else the general handling. The
// context runs it for every failed step.
void raiseRunTimeErrorInForce(Context& cx, int errorClass);

// The general handling, by error class.
void handleRunTimeError(Context& cx, int errorClass);

// The handling before the first reception, and for a radio link that fails:
// ends in a restart ("C") or the end of the program ("Q").
[[noreturn]] void portErrorPrompt(Context& cx);

}  // namespace veltrano
