// SPDX-License-Identifier: GPL-3.0-or-later
// The CAT trace around a serial port: what the program sends and the radio
// says, line by line, and the port's failures, passed on unchanged.
#include "platform/traced_serial_port.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/transfers.h"
#include "platform/posix_trace_file.h"
#include "program/program.h"
#include "support/fake_platform.h"

namespace veltrano {
namespace {

using testing::FakeSerial;
using testing::FakeTrace;
using testing::ScriptExhausted;
using testing::TestRig;
using testing::vfoA;

// Puts the tracing port in front of a fake one and compares what the trace holds with what the
// port beneath was given or threw. Calls go in at the wrapper, while input, faults and
// clear-to-send are set on the fake behind it. In the trace "=" marks the port's own events, ">"
// what is written, "<" what is taken and "!" a failure. The first test runs the whole program over
// the wrapper; the others make single calls.
TEST(TracedSerialPort, StartUpPollReplyAndQuitAreEachALine) {
  TestRig rig;
  FakeTrace trace;
  TracedSerialPort traced(rig.serial, trace);
  // The wrapper stands where the rig's serial port would, so the program's port calls pass through
  // the trace.
  Platform platform{rig.console, rig.keyboard, traced, rig.clock, rig.waiter, rig.files, rig.shell};
  Context cx(platform, TestRig::scriptedSettings(), programHooks());
  const std::string reply = vfoA().text() + ";";
  rig.key("1").radio(reply).key("Q");
  // Stays -1 if the program returns without throwing ProgramEnd, which then fails the check for 0.
  int exitCode = -1;
  try {
    startProgram(cx);
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, 0);
  const std::vector<std::string> expected{"= open /dev/ttyS0",
                                          "= close",
                                          "= open /dev/ttyS0",
                                          "> A",
                                          "> I",
                                          "> 1",
                                          "> ;",
                                          "> FL;PT;SL; SH;IF;",
                                          "< " + reply,
                                          "> RX;",
                                          "= close"};
  EXPECT_EQ(trace.lines, expected);
  // The trace has a line for each write, so "AI1;", sent one character at a time, is four lines
  // there but one run of text here.
  EXPECT_EQ(rig.serial.wire, "AI1;FL;PT;SL; SH;IF;RX;");
}

TEST(TracedSerialPort, FailuresAreTracedAndPassedOnWithTheirKind) {
  struct Case {
    const char* name;
    std::function<void(FakeSerial&)> fault;
    std::function<void(SerialPort&)> step;
    // The kind the caller must still see after the failure has been traced.
    ErrorKind kind;
    std::vector<std::string> lines;
  };
  // A refused open leaves no "= open" line. A failed write keeps its ">" line with the failure
  // after it, and a failure in waiting() is traced as a read.
  const Case cases[] = {
      {"refused open",
       [](FakeSerial& s) { s.failOpen = ErrorKind::permissionDenied; },
       [](SerialPort& p) { p.open("/dev/ttyUSB0"); },
       ErrorKind::permissionDenied,
       {"! open: error 70: /dev/ttyUSB0: cannot open"}},
      {"write time-out",
       [](FakeSerial& s) { s.failWrite = ErrorKind::deviceTimeout; },
       [](SerialPort& p) { p.write("IF;"); },
       ErrorKind::deviceTimeout,
       {"> IF;", "! write: error 24: write failed"}},
      {"device gone",
       [](FakeSerial& s) { s.failWaiting = ErrorKind::deviceGone; },
       [](SerialPort& p) { p.waiting(); },
       ErrorKind::deviceGone,
       {"! read: error 25: device gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerial serial;
    // Opened on the fake itself, so the trace starts empty, and before the fault is set, which
    // would refuse this open too in the first case.
    serial.open("/dev/ttyS0");
    FakeTrace trace;
    TracedSerialPort traced(serial, trace);
    c.fault(serial);
    // Empty unless a PlatformError arrives, so a failure swallowed by the wrapper does not match
    // the kind.
    std::optional<ErrorKind> thrown;
    try {
      c.step(traced);
    } catch (const PlatformError& e) {
      thrown = e.kind();
    }
    EXPECT_EQ(thrown, c.kind);
    EXPECT_EQ(trace.lines, c.lines);
  }
}

TEST(TracedSerialPort, NothingTakenIsNoLineAndAClosedPortClosesQuietly) {
  FakeSerial serial;
  FakeTrace trace;
  TracedSerialPort traced(serial, trace);
  traced.close();
  traced.open("/dev/ttyS1");
  EXPECT_EQ(traced.takeAll(), "");
  // Six bytes, line end and 0xff included: they reach the caller and the trace line as they are,
  // neither escaped nor split at the line end.
  serial.input = "PT\r\n\xff;";
  EXPECT_EQ(traced.waiting(), 6u);
  EXPECT_EQ(traced.takeAll(), "PT\r\n\xff;");
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"= open /dev/ttyS1", "< PT\r\n\xff;"}));
}

TEST(TracedSerialPort, AnOpeningSaysHowTheLineRunsAndWhoElseHasIt) {
  FakeSerial serial;
  FakeTrace trace;
  TracedSerialPort traced(serial, trace);
  // The first note goes into the brackets as it stands, the second behind "also open in".
  serial.openingNotes = {"no modem lines (a pseudo-terminal): no hardware handshake, lock /run/lock/LCK..3",
                         "process 77 (sleep)"};
  traced.open("/dev/pts/3");
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"= open /dev/pts/3 (no modem lines (a pseudo-terminal): no "
                                                   "hardware handshake, lock /run/lock/LCK..3, also open in "
                                                   "process 77 (sleep))"}));
}

// Clear-to-send is looked at before every write: only its changes are lines.
TEST(TracedSerialPort, ClearToSendIsALineWhereItChangesAndAThrowingAwayToo) {
  FakeSerial serial;
  FakeTrace trace;
  TracedSerialPort traced(serial, trace);
  traced.open("/dev/ttyS1");
  // Up right after opening is no change, so it gives no line; of the two looks that find it down,
  // the first alone does.
  EXPECT_TRUE(traced.clearToSend());
  serial.setCts(false);
  EXPECT_FALSE(traced.clearToSend());
  EXPECT_FALSE(traced.clearToSend());
  traced.write("tx;");
  // The "> tx;" line stays in the trace although the text is thrown away, and the discard gets a
  // line of its own.
  traced.discardOutput();
  serial.setCts(true);
  EXPECT_TRUE(traced.clearToSend());
  EXPECT_EQ(serial.toRadio, "");
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"= open /dev/ttyS1", "= clear-to-send down", "> tx;",
                                                   "= what had not left the port thrown away", "= clear-to-send up"}));
}

// A trace on a full disk stops, and the radio hears everything all the same.
TEST(TracedSerialPort, TraceThatCannotBeWrittenLeavesTheLinkAlone) {
  // On Linux this device can be opened, but writes to it fail for lack of space, so the trace
  // fails in use and not at its opening.
  PosixTraceFile full("/dev/full");
  FakeSerial serial;
  serial.responder = [](std::string_view) { return std::string("FL001001;"); };
  TracedSerialPort traced(serial, full);
  traced.open("/dev/ttyS0");
  traced.write("AI1;");
  traced.write("FL;");
  // One reply for each of the two writes: both reached the port after the trace had failed.
  EXPECT_EQ(traced.takeAll(), "FL001001;FL001001;");
  EXPECT_EQ(serial.wire, "AI1;FL;");
  // The failure is kept in the trace file to be asked for; none of the port calls above threw it.
  EXPECT_EQ(full.failure(), "the trace /dev/full stopped: No space left on device");
}

}  // namespace
}  // namespace veltrano
