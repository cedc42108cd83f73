#pragma once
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

// A file message on the prompt row in white on red, two beeps, and every key
// but Esc swallowed.
void showFileMessageUntilEsc(Context& cx, const char* text);

// The two file error messages; each goes on in the memory-channel database.
void fileNotFoundMessage(Context& cx);
void writeErrorMessage(Context& cx);

}  // namespace veltrano
