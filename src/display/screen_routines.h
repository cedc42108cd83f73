// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared pieces of the radio screen: the message row (13), the prompt
// row (2).
#include <string>

namespace veltrano {

class Context;

inline constexpr int messageRow = 13;
inline constexpr int promptRow = 2;

void clearMessageRow(Context& cx);  // leaves colour 3 on 3 in force
void clearPromptRow(Context& cx);   // leaves colour 3 on 3 in force
// The row a dialog asks on: the prompt row, or else the message row.
void clearDialogRow(Context& cx, int row);

// While one of these lives, a dialog owns the message row: the status
// replies that come meanwhile do not clear its question or what was typed.
class MessageRowDialog {
 public:
  explicit MessageRowDialog(Context& cx);
  ~MessageRowDialog();
  MessageRowDialog(const MessageRowDialog&) = delete;
  MessageRowDialog& operator=(const MessageRowDialog&) = delete;

 private:
  Context& cx_;
};

// A message on the message row (from column 1) that stays there, whatever
// the radio reports, until the operator's next key; that key then does what
// it always does.
void showStandingMessage(Context& cx, const std::string& text, int foreground = 15, int background = 3);
// The next key has come: a standing message is cleared away.
void endStandingMessage(Context& cx);
// Whether a dialog or a standing message holds the message row.
bool messageRowHeld(const Context& cx);

}  // namespace veltrano
