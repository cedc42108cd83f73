// SPDX-License-Identifier: GPL-3.0-or-later
// Every row of the key table, with the answers its dialog takes, run on the
// simulated radio from start-up: the radio refuses none of what it is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "command_rig.h"
#include "support/simulated_radio.h"

namespace veltrano::testing {
namespace {

// These strings are built at run time, in the order they are defined in this file, and keyCases
// copies them while it is built itself. A key constant the table uses must therefore stand above
// it, or the table would copy a string that does not exist yet.
const std::string up = extendedKey(scanCode::up);
const std::string down = extendedKey(scanCode::down);
const std::string left = extendedKey(scanCode::left);
const std::string right = extendedKey(scanCode::right);
const std::string pageDown = extendedKey(scanCode::pageDown);
const std::string pageUp = extendedKey(scanCode::pageUp);
const std::string altT = extendedKey(scanCode::altT);
const std::string altE = extendedKey(scanCode::altE);
const std::string altV = extendedKey(scanCode::altV);
const std::string altA = extendedKey(scanCode::altA);
const std::string altD = extendedKey(scanCode::altD);

// One run of the program: the port answer, then before, then keys. The members with defaults come
// last so that most rows can leave them out. The first entry of keys has to be a single key's
// text, because it is looked up whole in the key table.
struct KeyCase {
  const char* row;           // the key table row the first key of keys finds
  Keys keys;                 // the key and the answers of its dialog
  Keys before{};             // keys pressed first, to bring the radio into the state the case needs
  std::string memoryFile{};  // "c.str" in the current directory, when not empty
};

// A memory file as the record dialogs write it: channels 05 and 45, 98 empty lines.
std::string twoChannelFile() {
  std::string text;
  for (int i = 0; i < 100; ++i) {
    if (i == 5)
      text += "0, ,05,00014195000,2,0,0,01, ,DX window\r\n";
    else if (i == 45)
      text += "0, ,45,00000500000,1,1,0,01, ,\r\n";
    else
      text += ", ,,,,,,, ,\r\n";
  }
  return text;
}
const std::string altS = extendedKey(scanCode::altS);

// The keys and answers each row needs.
const KeyCase keyCases[] = {
    {"F1 receive source", {fKey(1), "1"}},
    {"F1 receive source", {fKey(1), "2"}},
    {"F1 receive source", {fKey(1), "3"}},
    {"F2 transmit source", {fKey(2), "1"}},
    {"F2 transmit source", {fKey(2), "2"}},
    {"F2 transmit source", {fKey(2), "3"}},
    {"F3 memory channel", {fKey(3), "0", "5"}},
    {"F3 memory channel", {fKey(3), "9", "9"}},
    {"F4 mode", {fKey(4), "1"}},
    {"F4 mode", {fKey(4), "2"}},
    {"F4 mode", {fKey(4), "3"}},
    {"F4 mode", {fKey(4), "4"}},
    {"F4 mode", {fKey(4), "5"}},
    {"F4 mode", {fKey(4), "6"}},
    {"F5 RIT", {fKey(5), fKey(5)}},
    {"F6 RIT/XIT down", {fKey(6)}},
    {"F7 RIT/XIT up", {fKey(7)}},
    {"F8 RIT/XIT clear", {fKey(8)}},
    {"F9 scan", {fKey(9), fKey(9)}},
    {"F10 transmit/receive", {fKey(10), fKey(10)}},
    {"= A=B", {"="}},
    {"= A=B", {"="}, {fKey(1), "2"}},
    {"A VFO A frequency", {"A", "14.2\r"}},
    {"A VFO A frequency", {"a", "0.1\r"}},
    {"A VFO A frequency", {"A", "29.99999"}},
    {"A VFO A frequency", {"A", "\r"}},
    {"B VFO B frequency", {"B", "7\r"}},
    {"C memory programming", {"C", "D", "N"}},
    {"C memory programming", {"C", "D", "Y", "N"}},
    {"C memory programming", {"C", "D", "Y"}, {fKey(2), "2"}},
    {"C memory programming", {"C", "K", "7.025\r", "1"}},
    {"C memory programming", {"C", "K", "0.5\r", "2"}},
    {"C memory programming", {"C", "K", "14.195\r", "3"}},
    {"C memory programming", {"C", "K", "29.6\r", "4"}},
    {"C memory programming", {"C", "K", "3.75\r", "5"}},
    {"C memory programming", {"C", "K", "21.1\r", "6"}},
    {"C memory programming", {"C", "D", "N"}, {fKey(4), "4"}},
    {"F filters", {"F", "1", "1"}},
    {"F filters", {"F", "1", "2"}},
    {"F filters", {"F", "1", "3"}},
    {"F filters", {"F", "1", "4"}},
    {"F filters", {"F", "2", "1"}},
    {"F filters", {"F", "2", "2"}},
    {"F filters", {"F", "2", "3"}},
    {"F filters", {"F", "2", "4"}},
    {"F filters", {"F", "3", "1"}},
    {"F filters", {"F", "3", "2"}},
    {"F filters", {"F", "3", "3"}},
    {"F filters", {"F", "3", "4"}},
    {"F filters", {"F", "4", "1"}},
    {"F filters", {"F", "4", "2"}},
    {"F filters", {"F", "4", "3"}},
    {"F filters", {"F", "4", "4"}},
    {"I AIP", {"I", "i"}},
    {"L frequency lock", {"L", "l"}},
    {"M S-meter", {"M"}},
    {"P CW pitch", {"P", "1"}},
    {"P CW pitch", {"P", "2"}},
    {"P CW pitch", {"P", "3"}},
    {"P CW pitch", {"P", "4"}},
    {"P CW pitch", {"P", "5"}},
    {"S meter selection", {"S", "S", "S", "S"}},
    {"R meter read", {"R"}},
    {"R meter read", {"R"}, {"S", fKey(10)}},
    {"T tone up", {"T"}},
    {"T tone up", {"T"}, {fKey(4), "4"}},
    {"t tone down", {"t"}},
    {"t tone down", {"t"}, {fKey(4), "4"}},
    {"V voice", {"V"}},
    {"W passband", {"W", "D"}},
    {"W passband", {"W", "S", "1"}},
    {"W passband", {"W", "S", "2"}},
    {"W passband", {"W", "S", "3"}},
    {"W passband", {"W", "S", "4"}},
    {"W passband", {"W", "S", "5"}},
    {"X XIT", {"X", "x"}},
    {"Z model identification", {"Z"}},
    {"Up tuning up", {up}},
    {"Up tuning up", {up}, {fKey(1), "2"}},
    {"Down tuning down", {down}},
    {"Down tuning down", {down}, {fKey(3), "0", "5"}},
    {"Left step down", {left}},
    {"Right step up", {right}},
    {"PgDn help screen 2", {pageDown}},
    {"PgUp help screen 1", {pageUp}},
    {"Alt-T date and time", {altT}},
    {"U database", {"U", "4"}},
    {"U database", {"U", "1", "c\r", "Y", "x"}, {}, twoChannelFile()},
    {"U database", {"U", "3", "c\r", "Y", "x", "0", "7", "7.05\r", "3", "1", "cw\r", "S"}, {}, twoChannelFile()},
    {"U database", {"U", "2", "new\r", "Y", "9", "9", "28.5\r", "2", "0", "\r", "S"}},
    {"D database", {"D", "4"}},
    {"Alt-S shell", {altS}},
    {"Alt-E logbook entry", {altE, "W1AW\r", "599\r", "hi\r"}},
    {"Alt-V view session log", {altV, "x"}},
    {"Alt-A append logbook", {altA}},
    // No logbook yet: the file-not-found message, then the load dialog, left with Esc.
    {"Alt-D display logbook", {altD, "\x1b", "c\r", "\x1b"}},
};

// Rows not run here: quit and reset leave the program.
constexpr std::string_view notRunHere[] = {"Q quit", "! reset"};

// Keeps the case list and the key table in step from both sides: the first loop finds rows that
// nobody runs, the second finds cases filed under the wrong row. A new key therefore fails here
// until it gets a case or is listed in notRunHere.
TEST(KeyTableOnTheRadio, EveryRowHasItsCasesOrIsNamedAsNotRunHere) {
  for (const KeyRow& row : keyTable()) {
    SCOPED_TRACE(row.name);
    // The string_view makes this a comparison of characters; two plain character pointers would be
    // compared by address.
    const bool hasCase = std::any_of(std::begin(keyCases), std::end(keyCases),
                                     [&](const KeyCase& c) { return std::string_view(c.row) == row.name; });
    const bool excluded = std::find(std::begin(notRunHere), std::end(notRunHere), row.name) != std::end(notRunHere);
    // Exactly one of the two must hold. A row with neither is untested, and a row with both has an
    // exclusion that no longer applies.
    EXPECT_NE(hasCase, excluded);
  }
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(c.row);
    const KeyRow* found = findKeyRow(c.keys.front());
    // Stops the test before the null row would be read below.
    ASSERT_NE(found, nullptr);
    // Without this, a case could count for one row while its key runs another, for instance T and
    // t, which are separate rows for tone up and tone down.
    EXPECT_EQ(std::string_view(found->name), c.row);
  }
}

TEST(KeyTableOnTheRadio, NoCommandIsRefused) {
  for (const KeyCase& c : keyCases) {
    std::string trace = c.row;
    // An extended key starts with a zero character, which would not show in the message, so its
    // second character is given as a number. The cast keeps codes above 127 from coming out
    // negative where char is signed.
    for (const std::string& k : c.keys)
      trace += " [" + (k[0] == '\0' ? "scan code " + std::to_string(static_cast<unsigned char>(k[1])) : k) + "]";
    SCOPED_TRACE(trace);
    // A new rig for each case, so that no mode, split or lock set by one case reaches the next;
    // what a case needs beforehand stands in its before keys.
    TestRig rig;
    // The file has to be there before the program runs, since the database dialog is answered with
    // the name c during the run.
    if (!c.memoryFile.empty()) rig.files.files["c.str"] = c.memoryFile;
    // Attached before the program starts, so that it also answers the start-up commands and the
    // first poll.
    SimulatedRadio radio(rig);
    typeKeys(rig, {"1"});  // the port question
    typeKeys(rig, c.before);
    typeKeys(rig, c.keys);
    // Quitting with Q returns 0. No case here quits, so -1 is expected once the script is used up;
    // another result means the case left the program early.
    EXPECT_EQ(rig.runProgram(), -1);
    // Compared with an empty list instead of asking for its size, so that a failure prints the
    // refused commands.
    EXPECT_EQ(radio.refused(), std::vector<std::string>{});
    if (!c.memoryFile.empty()) {  // the file's two channels went into the radio's memories, each emptied first
      const auto& ex = radio.exchanges();
      // Two channels with two MW commands each, one to empty the memory and one to fill it, make
      // 4; the 98 empty lines must add none. The case that also types a record for channel 07
      // expects the same 4.
      EXPECT_EQ(std::count_if(ex.begin(), ex.end(), [](const auto& e) { return e.command.starts_with("MW"); }), 4);
    }
  }
}

}  // namespace
}  // namespace veltrano::testing
