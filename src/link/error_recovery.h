#pragma once
namespace veltrano {

class Context;

// Reports a failure of the given error class to the handling in force. Returns
// only where the handling continues right after the failing operation.
void raiseRunTimeError(Context& cx, int errorClass);

// The general handling, by error class.
void handleRunTimeError(Context& cx, int errorClass);

// The handling before the first reception, and for a radio link that fails:
// ends in a restart ("C") or the end of the program ("Q").
[[noreturn]] void portErrorPrompt(Context& cx);

// Hooks for the file error messages, which belong to the memory database.
void fileNotFoundMessage(Context& cx);
void writeErrorMessage(Context& cx);

}  // namespace veltrano
