// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/help_screens.h"

#include "core/context.h"
#include "display/screen_routines.h"

namespace veltrano {

// Draws the two pages of key help from tables of row, column and text. Each page first blanks its
// rows in black on black, then writes its table over them through one shared template. The
// blanking prints the kept blank line, which must be filled by then: an empty one would erase
// nothing.
const HelpText helpScreen1Texts[30] = {
    {15, 2, "F1:  RCVE SOURCE"},   {15, 30, "A KEY: SET VFO A"},     {15, 60, "R KEY: READ METER"},
    {16, 2, "F2:  XMIT SOURCE"},   {16, 30, "B KEY: SET VFO B"},     {16, 60, "T KEY: SET PL FREQ"},
    {17, 2, "F3:  M.CH SELECT"},   {17, 30, "C KEY: M.CH PROGRAM"},  {17, 60, "W KEY: PB WIDTH"},
    {18, 2, "F4:  MODE SELECT"},   {18, 30, "F KEY: SET FILTERS"},   {18, 60, "X KEY: XIT ON/OFF"},
    {19, 2, "F5:  RIT ON/OFF"},    {19, 30, "I KEY: AIP ON/OFF"},    {19, 60, "\x18 KEY: TUNING UP"},
    {20, 2, "F6:  RIT/XIT DN"},    {20, 30, "M KEY: S/PWR METER"},   {20, 60, "\x19 KEY: TUNING DN"},
    {21, 2, "F7:  RIT/XIT UP"},    {21, 30, "L KEY: F.LOCK ON/OFF"}, {21, 60, "\x1A KEY: INC UP"},
    {22, 2, "F8:  RIT/XIT CLEAR"}, {22, 30, "P KEY: SET CW PITCH"},  {22, 60, "\x1B KEY: INC DN"},
    {23, 2, "F9:  SCAN ON/OFF"},   {23, 30, "Q KEY: QUIT"},          {23, 60, "= KEY: A=B"},
    {24, 2, "F10: XMIT/RCVE"},     {24, 30, "S KEY: SELECT METER"},  {24, 60, "PAGE DN: NEXT SCREEN"},
};

// The size is repeated in the header; an entry short of it would be left with row 0 and a null
// text.
const HelpText helpScreen2Texts[11] = {
    {15, 1, "U KEY: DATABASE UTILITIES"},   {15, 55, "ALT-A KEY: APPEND LOGBOOK"},
    {16, 1, "V KEY: VOICE ANNUNCIATOR"},    {16, 55, "ALT-D KEY: DISPLAY LOGBOOK"},
    {17, 1, "Z KEY: MODEL IDENTIFICATION"}, {17, 55, "ALT-E KEY: LOGBOOK ENTRY"},
    {18, 1, "! KEY: RESET PROGRAM"},        {18, 55, "ALT-S KEY: SHELL TO DOS"},
    {19, 55, "ALT-T KEY: DATE & TIME"},     {20, 55, "ALT-V KEY: VIEW LOGBOOK"},
    {21, 55, "  PAGE UP: FIRST SCREEN"},
};

namespace {
template <std::size_t N>
void writeTexts(Context& cx, const HelpText (&texts)[N]) {
  for (const HelpText& t : texts) cx.put(t.row, t.column, 7, 0, t.text);
}
}  // namespace

void showHelpScreen1(Context& cx) {
  cx.locate(15, 1);
  cx.colour(0, 0);
  // The cursor is placed only once, so each line of 80 blanks has to carry it to the start of the
  // next row.
  for (int row = 15; row <= 24; ++row) cx.print(cx.state.display.blankLine);
  writeTexts(cx, helpScreen1Texts);
  cx.colour(7, 1);
  cx.locate(5, 23);
}

void showHelpScreen2(Context& cx) {
  cx.colour(0, 0);
  cx.locate(14, 1);
  // Eleven rows, 14 to 24: one more at the top than the first page blanks.
  for (int row = 14; row <= 24; ++row) cx.print(cx.state.display.blankLine);
  writeTexts(cx, helpScreen2Texts);
}

}  // namespace veltrano
