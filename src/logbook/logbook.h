#pragma once
namespace veltrano {
class Context;
void logbookEntry(Context& cx);    // Alt-E
void viewSessionLog(Context& cx);  // Alt-V
void appendLogbook(Context& cx);   // Alt-A
void displayLogbook(Context& cx);  // Alt-D
}  // namespace veltrano
