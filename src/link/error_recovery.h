// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program does when a step fails: the radio link, a file, or a
// reply that came before any status reply. The context hands every failure
// here, through the hook the program gives it, with what went wrong; the file
// messages are in file_error_messages.h.
namespace veltrano {

class Context;
enum class ErrorKind;

// A failure, to the handling in force: the port error prompt before the
// first reception, else the general handling. The context runs it for every
// failed step.
void raiseRunTimeErrorInForce(Context& cx, ErrorKind failure);

// The general handling, by what went wrong.
void handleRunTimeError(Context& cx, ErrorKind failure);

// The handling before the first reception, and for a radio link that fails:
// ends in a restart ("C") or the end of the program ("Q").
[[noreturn]] void portErrorPrompt(Context& cx);

}  // namespace veltrano
