#pragma once
// The shared pieces of the radio screen: the message row (13), the prompt
// row (2).
namespace veltrano {

class Context;

inline constexpr int messageRow = 13;
inline constexpr int promptRow = 2;

void clearMessageRow(Context& cx);  // leaves colour 3 on 3 in force
void clearPromptRow(Context& cx);   // leaves colour 3 on 3 in force
// The row a dialog asks on: the prompt row, or else the message row.
void clearDialogRow(Context& cx, int row);

}  // namespace veltrano
