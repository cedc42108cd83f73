// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/title_screen.h"

#include <string>

#include "core/context.h"

namespace veltrano {

namespace {

// Paints a fixed title page, then holds the program until one of the keys 1 to 4 picks a port.
// Drawing only writes to the screen and leaves the colour at light grey on black; the key loop
// that follows it stores the answer in the link state.
void drawTitleScreen(Context& cx) {
  cx.put(5, 27, 11, 0, " KENWOOD VELTRANO");
  cx.put(7, 26, 23, 0, std::string(30, '\xC4'));
  cx.put(11, 3, 7, 0, " This program is intended for entertainment purposes only. The user of ");
  cx.locate(12, 3);
  cx.colour(7, 0);
  cx.printLine(" this program assumes all risk for any consequential loss or damage.");
  cx.put(14, 3, 11, 0, " The TS-850S can often take over one second to issue a reply to a command");
  cx.put(15, 3, 11, 0, " so please be patient. This program can only be enjoyed to its fullest if");
  cx.put(16, 3, 11, 0, " you read and understand both the TS-850S Instruction Manual and External");
  cx.put(17, 3, 11, 0, " Control Instruction Manual. Have fun and 73.");

  // One run of text in a single colour. The pieces are printed on from the cursor, so their order
  // and the blanks inside the texts make the layout.
  struct Piece {
    int foreground;
    const char* text;
  };
  constexpr Piece firstLine[] = {{14, " Which Comport is your"},
                                 {31, " IF-232C "},
                                 {14, "connected to ?  "},
                                 {14, "Comport ("},
                                 {31, "1"},
                                 {14, ")  "},
                                 {14, " Comport ("},
                                 {28, "2"},
                                 {14, ") "}};
  constexpr Piece secondLine[] = {{14, "Comport ("}, {31, "3"}, {14, ")   Comport ("}, {28, "4"}, {14, ")"}};
  cx.locate(22, 3);
  for (const Piece& p : firstLine) {
    cx.colour(p.foreground, 0);
    cx.print(p.text);
  }
  cx.locate(23, 50);
  for (const Piece& p : secondLine) {
    cx.colour(p.foreground, 0);
    cx.print(p.text);
  }
  // Back to light grey on black: the cleared screen after the title stays black.
  cx.colour(7, 0);
}

}  // namespace

void showTitleScreenAndAskPort(Context& cx) {
  drawTitleScreen(cx);
  // Only a single character from 1 to 4 ends the wait. The length is tested before key[0], so an
  // empty or longer key text is passed over.
  std::string key = cx.discardThenWaitKey();
  while (!(key.size() == 1 && key[0] >= '1' && key[0] <= '4')) key = cx.waitKey();
  // Kept as the character pressed, not as a number.
  cx.state.link.comPortChoice = key;
}

}  // namespace veltrano
