// SPDX-License-Identifier: GPL-3.0-or-later
// The database screens driven by keys on the test rig: the menu, the file-name
// question, Load into the radio, Create and Modify, and the file errors.
#include <gtest/gtest.h>

#include <csignal>

#include "commands/command_rig.h"
#include "common/file_items.h"
#include "core/transfers.h"
#include "memory_db/channel_screen.h"
#include "memory_db/database_dialogs.h"
#include "memory_db/memory_file.h"
#include "support/memory_file_text.h"

namespace veltrano::testing {
namespace {

const std::string enter = "\r";
const std::string esc = "\x1b";

// A memory file as Create writes it with channels 05, 07 and 45 entered.
std::string threeChannelFile() {
  // Each record sits in the entry of its own channel number. The other 97 entries stay empty but
  // still take a line each in the file.
  std::array<ChannelRecord, 100> table{};
  table[5] = {"0", "05", "00014195000", "2", "0", "0", "01", "DX window"};
  table[7] = {"0", "07", "00007050000", "3", "1", "0", "01", ""};
  table[45] = {"0", "45", "00000500000", "1", "0", "0", "01", "beacon"};
  return memoryFileText(table);
}

// Everything written to the radio after start-up.
std::vector<std::string> writesSince(const TestRig& rig, std::size_t from) {
  // The caller passes the count of writes taken before its keys are typed, so the start-up
  // commands stay out of the comparison. It must not be larger than the present count.
  return {rig.serial.writes.begin() + static_cast<long>(from), rig.serial.writes.end()};
}

TEST(DatabaseMenu, ShowsItsChoicesAndReturnClosesItAtOnce) {
  CommandTestRig r;
  r.rig.key("D");
  // The run is false when the code asks for a key after the script has ended. Tests that leave out
  // the last answer use this to look at a screen while it is still up.
  ASSERT_FALSE(r.rig.run([](Context& cx) { dispatchKey(cx); }));  // waiting at the menu
  EXPECT_TRUE(r.rig.cx.state.replies.databaseScreenActive);
  expectCells(r.rig, {{18, 28, "(1) Load Memory File", 7},
                      {19, 28, "(2) Create Memory File", 7},
                      {20, 28, "(3) Modify Memory File", 7},
                      {21, 28, "(4) Return", 7},
                      {15, 1, std::string(80, ' '), 0}});
  CommandTestRig closing;
  // None of x, 9 and F1 is a choice, so the menu has to go on waiting until the 4.
  ASSERT_TRUE(closing.dispatch({"U", "x", "9", extendedKey(scanCode::f1), "4"}));
  // The status request is pending again once the menu closes, so the radio screen goes on from the
  // radio's own answer.
  EXPECT_EQ(closing.pending(), "IF;");
  EXPECT_FALSE(closing.rig.cx.state.replies.databaseScreenActive);
  EXPECT_EQ(closing.rig.text(12, 28, 16), "KENWOOD VELTRANO");  // the radio screen is back
}

// The radio's reports are kept behind the database screens: the radio
// picture above the menu follows them (the menu and the message row stay as
// they are); a screen that covers the picture is left alone, and the picture
// is drawn as the radio now is when the database closes.
TEST(DatabaseMenu, RepliesThatArriveMeanwhileAreKeptAndDrawnOnlyWhereThePictureShows) {
  CommandTestRig r;
  r.rig.report(vfoA("00014195000", '2'));
  // The report is scripted behind the U, so it arrives while the menu waits: the picture has to
  // change from 14.195 to 7.000 MHz without a key being pressed.
  r.rig.key("U").radio(vfoA("00007000000", '1').text() + ";");
  ASSERT_FALSE(r.rig.run([](Context& cx) { dispatchKey(cx); }));
  EXPECT_EQ(r.rig.text(4, 48, 10), "  7.000.00");
  EXPECT_EQ(r.rig.text(18, 28, 20), "(1) Load Memory File");
  EXPECT_EQ(r.rig.text(13, 1, 80), std::string(80, ' '));

  CommandTestRig covered;
  covered.rig.report(vfoA("00014195000", '2'));
  std::string underTheNameQuestion;
  covered.rig.key("U").key("1").radio(vfoA("00007000000", '1').text() + ";");
  // The step runs at the name question, before the name is typed, and only takes a copy of the
  // cells; once the run is over the radio screen has been drawn over them.
  covered.rig.then([&] { underTheNameQuestion = covered.rig.text(4, 48, 10); });
  typeKeys(covered.rig, {"x" + enter, esc});  // a name, then Esc leaves the database
  ASSERT_TRUE(covered.rig.run([](Context& cx) { dispatchKey(cx); }));
  EXPECT_EQ(underTheNameQuestion, std::string(10, ' '));
  EXPECT_FALSE(covered.rig.cx.state.replies.databaseScreenActive);
  // The report that was not drawn under the name question was still stored: the redrawn picture
  // shows 7.000 MHz, not the 14.195 from before.
  EXPECT_EQ(covered.rig.text(4, 48, 10), "  7.000.00");
}

TEST(FileNameEntry, NamesAreCleanedCutAndConfirmed) {
  struct Case {
    const char* name;
    Keys typed;
    std::string fileName;
  };
  // The name is cut to eight characters first and trimmed after: "abc     defgh" is cut to "abc"
  // and five blanks, then trimmed to "abc". The other order would leave those blanks on the name.
  // Esc among the letters is dropped like any control key; it aborts only at the accept question.
  const Case cases[] = {
      {"cut to eight", {"contests1" + enter, "Y"}, "contests.str"},
      {"blanks around dropped", {"  dx  " + enter, "y"}, "dx.str"},
      {"a point is asked again", {"a.b" + enter, "ok" + enter, "Y"}, "ok.str"},
      {"a path is asked again", {"../x" + enter, "x/y" + enter, "ok" + enter, "Y"}, "ok.str"},
      {"a comma or quote is asked again", {"a,b" + enter, "a\"b" + enter, "ok" + enter, "Y"}, "ok.str"},
      {"N asks again", {"one" + enter, "n", "two" + enter, "Y"}, "two.str"},
      {"an empty name is taken", {enter, "Y"}, ".str"},
      {"control keys are not taken", {"a\x01" + std::string("\x1b") + "b" + enter, "Y"}, "ab.str"},
      {"Backspace takes back", {"abx\b" + std::string("c") + enter, "Y"}, "abc.str"},
      {"cut, then trimmed", {"abc     defgh" + enter, "Y"}, "abc.str"},
      {"a blank inside is asked again", {"a b" + enter, "ab" + enter, "Y"}, "ab.str"},
      {"a letter outside ASCII is asked again", {"caf\x82" + enter, "cafe" + enter, "Y"}, "cafe.str"},
      {"file-name punctuation is taken", {"a_b-1(2)" + enter, "Y"}, "a_b-1(2).str"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    typeKeys(r.rig, c.typed);
    // This also checks how often the name is asked: if a name were refused that should be taken,
    // or the other way round, the answers would no longer fit the questions.
    ASSERT_TRUE(r.rig.run([](Context& cx) { enterMemoryFileName(cx); }));
    EXPECT_EQ(r.rig.cx.state.memoryDb->memoryFileName, c.fileName);
    EXPECT_FALSE(r.rig.cx.state.memoryDb->fileEntryAborted);
  }
}

TEST(FileNameEntry, DrawsTheTitleTheQuestionsAndTheChannelLabels) {
  CommandTestRig r;
  // There is no answer to the accept question, so the dialog stops with title and question on the
  // screen. The second rig answers Y to get on to the channel labels.
  typeKeys(r.rig, {"contest" + enter});
  r.rig.run([](Context& cx) { enterMemoryFileName(cx); });  // waits at the accept question
  expectCells(r.rig,
              {{1, 1, " DATABASE FILE: contest.str    ", 15, 1},
               {2, 1, " ACCEPT FILENAME    Y/N ?                                    PRESS ESC TO ABORT ", 15, 3}});
  EXPECT_EQ(r.rig.console.bells, 4);
  CommandTestRig accepted;
  typeKeys(accepted.rig, {"contest" + enter, "Y"});
  ASSERT_TRUE(accepted.rig.run([](Context& cx) { enterMemoryFileName(cx); }));
  // Twenty channels stand in each column, on rows 4 to 23, and a new column starts every 16 cells.
  // Channel n is therefore on row 4 + n % 20: 19 ends the first column, 20 starts the second and
  // 99 ends the fifth.
  expectCells(accepted.rig, {{4, 1, "00", 14},
                             {23, 1, "19", 14},
                             {4, 16, " 20 ", 14},
                             {23, 62, " 99 ", 14},
                             {2, 1, std::string(80, ' '), -1, 3}});
}

TEST(LoadMemoryFile, EmptiesEachChannelThenWritesItThenFr0) {
  CommandTestRig r;
  r.rig.files.files["three.str"] = threeChannelFile();
  const std::size_t before = r.rig.serial.writes.size();
  r.rig.radio(vfoA().text() + ";");  // answers arrive during the load and are dropped
  ASSERT_TRUE(r.dispatch({"U", "1", "three" + enter, "Y", "x"}));
  // Each channel is written twice, first with a frequency of eleven zeros, which empties it, then
  // with its own. The other way round the load would erase what it had just written. The fr0 comes
  // once, after the last channel.
  EXPECT_EQ(writesSince(r.rig, before),
            (std::vector<std::string>{"MW0 050000000000020001 ;", "MW0 050001419500020001 ;",
                                      "MW0 070000000000031001 ;", "MW0 070000705000031001 ;",
                                      "MW0 450000000000010001 ;", "MW0 450000050000010001 ;", "fr0;"}));
  const auto& table = r.rig.cx.state.memoryDb->channelTable;
  EXPECT_EQ(table[5].notes, "DX window");
  EXPECT_EQ(table[45].frequency, "00000500000");
  EXPECT_EQ(r.pending(), "IF;");
}

TEST(LoadMemoryFile, TheTableShowsEachRecordAndTheFileState) {
  CommandTestRig r;
  r.rig.files.files["three.str"] = threeChannelFile();
  // The key that would close the table is left out, so the table is still on the screen when the
  // run stops.
  typeKeys(r.rig, {"U", "1", "three" + enter, "Y"});
  r.rig.run([](Context& cx) { dispatchKey(cx); });  // waits at the key prompt
  // Channel 05 is on row 4 + 5 = 9 of the first column. Channel 45 is the sixth of the third
  // column, so it is on row 9 too, 32 cells further right, at 35 instead of 3.
  expectCells(r.rig, {{9, 3, " 14.19500 ", 11},
                      {9, 13, "USB", 12},
                      {11, 3, "  7.05000 ", 11},
                      {11, 13, "CW ", 12},
                      {9, 35, "   .50000 ", 11},
                      {9, 45, "LSB", 12},
                      {2, 1, " PRESS ANY KEY TO RESUME ", 15, 4},
                      {2, 58, " three.str : CLOSED ", 15, 4}});
}

// A file far larger than any memory file (a device's endless bytes, say) is
// read up to the bound and no further; a termination signal ends the program
// between two reads.
TEST(LoadMemoryFile, ReadingStopsAtTheBoundAndASignalActsBetweenReads) {
  // Three times the bound, so that the end of the file cannot be what stops the reading.
  const std::string huge(3 * fileReadBound, 'x');
  {
    CommandTestRig r;
    r.rig.files.files["huge.str"] = huge;
    ASSERT_TRUE(r.dispatch({"U", "1", "huge" + enter, "Y", "x"}));
    EXPECT_EQ(r.rig.files.bytesRead, fileReadBound);
    EXPECT_EQ(r.rig.files.openFiles(), 0u);
  }
  CommandTestRig r;
  r.rig.files.files["huge.str"] = huge;
  r.rig.files.readChunk = 1000;
  // The signal is raised during the first read of 1000 bytes. A count of exactly 1000 afterwards
  // shows that the program ended before a second read.
  r.rig.files.onRead = [&] { r.rig.waiter.signal = SIGTERM; };
  int exitCode = 0;
  try {
    r.dispatch({"U", "1", "huge" + enter, "Y", "x"});
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  // The exit code follows the shell's convention of 128 plus the signal number. It starts at 0
  // above, so a run that ends without ProgramEnd fails here.
  EXPECT_EQ(exitCode, 128 + SIGTERM);
  EXPECT_EQ(r.rig.files.bytesRead, 1000u);
}

TEST(LoadMemoryFile, EscAtTheAcceptQuestionReadsAndSendsNothing) {
  CommandTestRig r;
  r.rig.files.files["three.str"] = threeChannelFile();
  const std::size_t before = r.rig.serial.writes.size();
  ASSERT_TRUE(r.dispatch({"U", "1", "three" + enter, esc}));
  EXPECT_TRUE(writesSince(r.rig, before).empty());
  // An empty channel shows that the file never reached the table, not merely that nothing was
  // sent.
  EXPECT_EQ(r.rig.cx.state.memoryDb->channelTable[5].channel, "");
  EXPECT_FALSE(r.rig.cx.state.replies.databaseScreenActive);
}

TEST(LoadMemoryFile, AnEmptyFileStillSendsFr0) {
  CommandTestRig r;
  r.rig.files.files["empty.str"] = "";
  const std::size_t before = r.rig.serial.writes.size();
  ASSERT_TRUE(r.dispatch({"U", "1", "empty" + enter, "Y", "x"}));
  EXPECT_EQ(writesSince(r.rig, before), std::vector<std::string>{"fr0;"});
}

TEST(LoadMemoryFile, AMissingFileShowsTheMessageAndAsksForTheNameAgain) {
  CommandTestRig r;
  // The script ends at the error message. The second rig repeats the mistake and goes on: x and
  // Enter do not dismiss the message, Esc does, and the next name is loaded in the same run.
  typeKeys(r.rig, {"U", "1", "nothere" + enter, "Y"});
  r.rig.run([](Context& cx) { dispatchKey(cx); });
  expectCells(r.rig, {{2, 1, " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME ", 15, 4}});
  CommandTestRig again;
  again.rig.files.files["three.str"] = threeChannelFile();
  typeKeys(again.rig, {"U", "1", "nothere" + enter, "Y", "x", enter, esc, "three" + enter, "Y", "x"});
  const std::size_t before = again.rig.serial.writes.size();
  ASSERT_TRUE(again.rig.run([](Context& cx) { dispatchKey(cx); }));
  EXPECT_EQ(writesSince(again.rig, before).back(), "fr0;");
  EXPECT_EQ(again.rig.cx.state.memoryDb->memoryFileName, "three.str");
}

TEST(LoadMemoryFile, ADeviceErrorWhileReadingShowsTheWriteErrorAndClosesTheFile) {
  CommandTestRig r;
  r.rig.files.files["three.str"] = threeChannelFile();
  r.rig.files.failRead = ErrorKind::ioError;
  // The Esc answers the error message. It leads to the menu, while after a missing file it leads
  // back to the name question.
  typeKeys(r.rig, {"U", "1", "three" + enter, "Y", esc});
  r.rig.run([](Context& cx) { dispatchKey(cx); });  // the menu again, waiting for a choice
  expectCells(r.rig, {{18, 28, "(1) Load Memory File", 7}});
  EXPECT_EQ(r.rig.files.openFiles(), 0u);
}

TEST(CreateMemoryFile, ChannelsEnteredThenSavedAsAHundredLines) {
  CommandTestRig r;
  const std::size_t before = r.rig.serial.writes.size();
  // The x is neither a digit, S nor Esc, so the channel prompt passes over it. After the two
  // digits come frequency, mode, lockout and notes. Channel 05 is entered twice, and the later
  // entry has to replace the earlier one.
  ASSERT_TRUE(r.dispatch(
      {"U", "2",          "new" + enter, "Y", "x",   "0", "5", "14.195" + enter, "2", "0", "DX, window" + enter, "4",
       "5", ".5" + enter, "1",           "1", enter, "0", "5", "14.2" + enter,   "2", "0", "again" + enter,      "S"}));
  EXPECT_TRUE(writesSince(r.rig, before).empty());  // the record dialogs send nothing
  const std::string file = r.rig.files.files.at("new.str");
  std::string expected;
  // The file has a line for every entry, used or not. No tone was asked for, so the entered
  // channels carry tone off and number 01.
  for (int i = 0; i < 100; ++i) {
    if (i == 5)
      expected += "0, ,05,00014200000,2,0,0,01, ,again\r\n";
    else if (i == 45)
      expected += "0, ,45,00000500000,1,1,0,01, ,\r\n";
    else
      expected += ", ,,,,,,, ,\r\n";
  }
  EXPECT_EQ(file, expected);
}

TEST(CreateMemoryFile, NotesAreCutAtSeventyWithCommasAsBlanks) {
  CommandTestRig r;
  ASSERT_TRUE(r.dispatch({"U", "2", "n" + enter, "Y", "0", "7", "7.05" + enter, "3", "0",
                          "rig, dipole" + std::string(70, 'x') + enter, esc}));
  const std::string notes = r.rig.cx.state.memoryDb->channelTable[7].notes;
  // The comma becomes one blank, so the length does not change: 11 characters and 70 x make 81, of
  // which the first 70 are kept, the last 59 of them x.
  EXPECT_EQ(notes, ("rig  dipole" + std::string(70, 'x')).substr(0, 70));
  EXPECT_FALSE(r.rig.files.files.contains("n.str"));  // Esc leaves without writing
}

TEST(CreateMemoryFile, AFullDiskShowsTheWriteErrorThenTheMenuAndKeepsTheOldFile) {
  CommandTestRig r;
  r.rig.files.files["old.str"] = threeChannelFile();
  r.rig.files.failWrite = ErrorKind::diskFull;
  // An empty entry takes 13 bytes, so a hundred lines need at least 1300, and a budget of 200
  // makes the write fail part way, not at its start.
  r.rig.files.writeBudget = 200;
  typeKeys(r.rig, {"U", "2", "old" + enter, "Y", "y", "S"});
  r.rig.run([](Context& cx) { dispatchKey(cx); });
  expectCells(r.rig, {{2, 1, " WRITE ERROR - PRESS ESC KEY TO RESUME ", 15, 4}});
  CommandTestRig then;
  then.rig.files.files["old.str"] = threeChannelFile();
  then.rig.files.failWrite = ErrorKind::diskFull;
  then.rig.files.writeBudget = 200;
  typeKeys(then.rig, {"U", "2", "old" + enter, "Y", "y", "S", "x", esc});
  then.rig.run([](Context& cx) { dispatchKey(cx); });  // the menu again, waiting for a choice
  expectCells(then.rig, {{18, 28, "(1) Load Memory File", 7}, {2, 1, std::string(80, ' '), -1, 3}});
  // The whole directory is compared, so the old file must be unchanged and no partly written file
  // may be left beside it.
  EXPECT_EQ(then.rig.files.files, (std::map<std::string, std::string>{{"old.str", threeChannelFile()}}));
}

TEST(ModifyMemoryFile, LoadsThenChangesAChannelAndSavesToTheSameFile) {
  CommandTestRig r;
  std::string text = threeChannelFile();
  r.rig.files.files["three.str"] = text;
  // The x after Y closes the loaded table; only then is the channel number asked. The small s
  // saves as the capital does. Channel 07 had its lockout on, and the new entry turns it off.
  ASSERT_TRUE(
      r.dispatch({"U", "3", "three" + enter, "Y", "x", "0", "7", "7.1" + enter, "3", "0", "changed" + enter, "s"}));
  const std::string saved = r.rig.files.files.at("three.str");
  EXPECT_NE(saved.find("0, ,07,00007100000,3,0,0,01, ,changed\r\n"), std::string::npos);
  EXPECT_NE(saved.find("0, ,05,00014195000,2,0,0,01, ,DX window\r\n"), std::string::npos);
}

// A file from a Unix editor (LF line ends) loads whole, and saving it again
// writes the same channels with CR LF.
TEST(ModifyMemoryFile, AFileWithLfLineEndsIsSavedAsItWasRead) {
  CommandTestRig r;
  std::string lf = threeChannelFile();
  // Each pass shortens one CR LF to LF. The replacement holds no CR, so the search runs out and
  // the loop ends.
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.replace(at, 2, "\n");
  r.rig.files.files["lf.str"] = lf;
  ASSERT_TRUE(r.dispatch({"U", "3", "lf" + enter, "Y", "x", "s"}));
  EXPECT_EQ(r.rig.files.files.at("lf.str"), threeChannelFile());
}

TEST(ModifyMemoryFile, AMistypedNameThenTheRightOneGoesOnInModify) {
  CommandTestRig r;
  r.rig.files.files["three.str"] = threeChannelFile();
  // The name is asked a second time from within the error handling, which must remember that
  // Modify was chosen. Had it gone on as Load, the channels would go to the radio and no channel
  // number would be asked.
  typeKeys(r.rig, {"U", "3", "thre" + enter, "Y", esc, "three" + enter, "Y", "x"});
  r.rig.run([](Context& cx) { dispatchKey(cx); });  // waits for a channel number
  expectCells(r.rig, {{2, 1, " MODIFY MEMORY CHANNEL # (enter 2 digits  <S> to save  <ESC> to abort) ?", 15, 3}});
  EXPECT_TRUE(r.rig.cx.state.replies.databaseScreenActive);
}

TEST(CreateMemoryFile, ANameThatIsTakenIsReplacedOnlyAfterYes) {
  struct Case {
    const char* name;
    Keys keys;
    bool replaced;
  };
  // In the second case x is no answer and the question stays. The new name is free, so it is saved
  // without being asked about, and old.str keeps its bytes.
  const Case cases[] = {
      {"Y replaces", {"U", "2", "old" + enter, "Y", "y", "S"}, true},
      {"N asks for another name", {"U", "2", "old" + enter, "Y", "x", "n", "new" + enter, "Y", "S"}, false},
      {"Esc leaves", {"U", "2", "old" + enter, "Y", esc}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    r.rig.files.files["old.str"] = threeChannelFile();
    ASSERT_TRUE(r.dispatch(c.keys));
    // Create starts from an empty table, so a replaced file holds a hundred empty lines and
    // differs from the three channels.
    EXPECT_EQ(r.rig.files.files.at("old.str") == threeChannelFile(), !c.replaced);
    EXPECT_FALSE(r.rig.cx.state.replies.databaseScreenActive);
  }
  CommandTestRig asked;
  asked.rig.files.files["old.str"] = threeChannelFile();
  typeKeys(asked.rig, {"U", "2", "old" + enter, "Y"});
  asked.rig.run([](Context& cx) { dispatchKey(cx); });
  expectCells(asked.rig,
              {{2, 1, " old.str EXISTS - REPLACE IT   Y/N ?", 15, 3}, {2, 62, "PRESS ESC TO ABORT ", 15, 3}});
}

TEST(ChannelScreen, FrequencyAndModeTexts) {
  // The eleven digits are hertz, shown in MHz down to 10 Hz: 00014195000 splits into 14 and
  // 195000, and the last digit is dropped. Leading zeros turn into blanks, even the only one
  // before the point, as 500 kHz shows.
  EXPECT_EQ(channelFrequencyText("00014195000"), " 14.19500");
  EXPECT_EQ(channelFrequencyText("00007050000"), "  7.05000");
  EXPECT_EQ(channelFrequencyText("00000500000"), "   .50000");
  EXPECT_EQ(channelFrequencyText(""), " .       ");  // always nine characters
  EXPECT_EQ(channelModeText("6"), "FSK");
  EXPECT_EQ(channelModeText("7"), "???");
  EXPECT_EQ(channelModeText(""), "???");
}

// The table shows what the radio receives: a split channel's receive half,
// marked, whichever comes first; an entry with only a channel number is not
// drawn.
TEST(ChannelScreen, ASplitChannelShowsItsReceiveHalfMarked) {
  const ChannelRecord receive{"0", "05", "00029620000", "4", "0", "0", "01", ""};
  const ChannelRecord transmit{"1", "05", "00029520000", "4", "0", "1", "08", ""};
  // The halves are tried in both orders, because drawing whichever comes last, or first, would
  // pass in one of them.
  for (const bool transmitFirst : {false, true}) {
    SCOPED_TRACE(transmitFirst ? "the transmit half first" : "the receive half first");
    CommandTestRig r;
    auto& table = r.rig.cx.state.memoryDb->channelTable;
    table[0] = transmitFirst ? transmit : receive;
    table[1] = transmitFirst ? receive : transmit;
    table[2] = {"", "06", "", "", "", "", "", ""};
    r.rig.run([](Context& cx) { showChannelRecords(cx, 3); });
    // The mark takes the cell of the frequency's leading blank, so " 29.62000" becomes S and
    // 29.62000. The transmit half's 29.52000 must not show.
    expectCells(r.rig, {{9, 3, "S", 13, 0}, {9, 4, "29.62000 ", 11, 0}, {9, 13, "FM ", 12, 0}});
    // Row 10 belongs to channel 06, whose record has a number but no frequency.
    EXPECT_EQ(r.rig.text(10, 3, 13), std::string(13, ' '));
  }
}

TEST(ChannelScreen, ARecordWhoseChannelIsNotTwoDigitsIsNotDrawn) {
  // The number decides the row and column, so it has to be exactly two digits: "-1" has the right
  // length but no digit in front, "100" is one too long.
  for (const std::string channel : {"7", "-1", "ab", "100", ""}) {
    SCOPED_TRACE(channel);
    CommandTestRig r;
    r.rig.cx.state.memoryDb->channelTable[0] = {"0", channel, "00014195000", "2", "0", "0", "01", ""};
    // The generation stays the same only if nothing was written to the screen, which also catches
    // a record drawn in a wrong place.
    const std::uint64_t before = r.rig.screen().generation();
    r.rig.run([](Context& cx) { showChannelRecord(cx); });
    EXPECT_EQ(r.rig.screen().generation(), before);
  }
}

}  // namespace
}  // namespace veltrano::testing
