// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_db/database_menu.h"

#include "common/key_waits.h"
#include "core/context.h"
#include "core/transfers.h"
#include "display/help_screens.h"
#include "display/radio_frame.h"
#include "memory_db/database_dialogs.h"
#include "memory_db/memory_db_state.h"

namespace veltrano {

namespace {

// Where the database screens start, and which dialog is running.
enum class DatabaseEntry { menu, load, modify };

constexpr const char* choices[] = {"(1) Load Memory File", "(2) Create Memory File", "(3) Modify Memory File",
                                   "(4) Return", "(5) Read the Radio into a Memory File"};
constexpr int choiceCount = 5;
constexpr int firstChoiceRow = 18;

void openDatabaseScreens(Context& cx) {
  cx.state.memoryDb->fileEntryAborted = false;
  cx.state.replies.databaseScreenActive = true;
}

// The menu leaves the radio picture above it, which follows the radio; the
// screens of its choices cover it, and it is drawn again when they close.
void coverRadioPicture(Context& cx) { cx.state.display.radioScreenHidden = true; }

void blankRows(Context& cx, int first, int last) {
  for (int row = first; row <= last; ++row) cx.put(row, 1, 0, 0, cx.state.display.blankLine);
}

// Shows the menu, takes one choice and runs it; `running` says which.
void menuChoice(Context& cx, DatabaseEntry& running) {
  openDatabaseScreens(cx);
  blankRows(cx, 14, 24);
  for (int i = 0; i < choiceCount; ++i) cx.put(firstChoiceRow + i, 28, 7, 0, choices[i]);
  cx.put(25, 1, 7, 0, std::string(59, ' '));
  const std::string key = waitForOfferedKey(cx, "12345");
  blankRows(cx, firstChoiceRow, firstChoiceRow + choiceCount - 1);
  if (key != "4") coverRadioPicture(cx);
  cx.colour(7, 0);
  if (key == "1") {
    running = DatabaseEntry::load;
    loadMemoryFile(cx);
  }
  if (key == "2") createMemoryFile(cx);
  if (key == "3") {
    running = DatabaseEntry::modify;
    modifyMemoryFile(cx);
  }
  if (key == "5") readRadioIntoMemoryFile(cx);
}

// The database screens from the given entry until the menu closes. The file
// error messages come back here: after a missing file the load starts again
// (within Modify when Modify was loading), after a failed write the menu is
// drawn again.
void runDatabase(Context& cx, DatabaseEntry entry) {
  for (;;) {
    DatabaseEntry running = entry;
    try {
      if (entry == DatabaseEntry::menu) {
        menuChoice(cx, running);
      } else {
        openDatabaseScreens(cx);
        coverRadioPicture(cx);
        if (entry == DatabaseEntry::load) loadMemoryFile(cx);
        if (entry == DatabaseEntry::modify) modifyMemoryFile(cx);
      }
      closeDatabaseMenu(cx);
      return;
    } catch (const FileNotFoundShown&) {
      entry = running == DatabaseEntry::modify ? DatabaseEntry::modify : DatabaseEntry::load;
    } catch (const WriteErrorShown&) {
      entry = DatabaseEntry::menu;
    }
  }
}

}  // namespace

void databaseMenu(Context& cx) { runDatabase(cx, DatabaseEntry::menu); }

void closeDatabaseMenu(Context& cx) {
  cx.colour(0, 0);
  cx.clearScreen();
  cx.locate(1, 1);
  cx.state.replies.databaseScreenActive = false;
  drawRadioFrame(cx);
  showHelpScreen1(cx);
  cx.state.display.radioScreenHidden = false;
  cx.redrawRadioDisplay();
}

}  // namespace veltrano
