// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
namespace veltrano {

class Context;

// The key summary below the radio display, in two pages.
void showHelpScreen1(Context& cx);
void showHelpScreen2(Context& cx);

struct HelpText {
  int row;
  int column;
  const char* text;
};

// The texts of the two pages, for the dispatcher's check that every key they
// name is a key it handles.
extern const HelpText helpScreen1Texts[30];
extern const HelpText helpScreen2Texts[11];

}  // namespace veltrano
