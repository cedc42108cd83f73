// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/traced_serial_port.h"

#include "platform/platform_error.h"

namespace veltrano {

namespace {

// Runs one step of the wrapped port; a failure is recorded as
// "open: error 70: /dev/ttyUSB0: Permission denied" and passed on.
template <typename Step>
auto recordingFailure(CatTrace& trace, const char* step, Step&& run) {
  try {
    // Returning the call directly also works for steps that return void.
    return run();
  } catch (const PlatformError& e) {
    trace.record(TraceMark::failure,
                 std::string(step) + ": error " + std::to_string(errorNumber(e.kind())) + ": " + e.what());
    throw;
  }
}

}  // namespace

void TracedSerialPort::open(const std::string& device) {
  recordingFailure(trace_, "open", [&] { port_.open(device); });
  // "open /dev/ttyUSB0 (RTS/CTS handshake, lock /run/lock/LCK..ttyUSB0)"
  const PortOpening opened = port_.opening();
  std::string notes = opened.line;
  // With both parts present the notes read "RTS/CTS handshake, also open in process 1234
  // (rigctld)"; with neither, the brackets are left out below.
  if (!opened.sharedWith.empty()) notes += (notes.empty() ? "" : ", ") + ("also open in " + opened.sharedWith);
  trace_.record(TraceMark::port, "open " + device + (notes.empty() ? "" : " (" + notes + ")"));
}

void TracedSerialPort::close() {
  // Asked before closing, while the answer still tells whether there is anything to close; closing
  // a closed port leaves no line.
  const bool wasOpen = port_.isOpen();
  port_.close();
  // Each opening starts from up, so the first query after it is traced only if the line is down.
  clearToSend_ = true;
  if (wasOpen) trace_.record(TraceMark::port, "close");
}

void TracedSerialPort::write(std::string_view text) {
  // Recorded before the attempt, so a failure line follows the text it concerns.
  trace_.record(TraceMark::sent, text);
  recordingFailure(trace_, "write", [&] { port_.write(text); });
}

bool TracedSerialPort::clearToSend() {
  const bool up = recordingFailure(trace_, "clear-to-send", [&] { return port_.clearToSend(); });
  // Repeated queries with the same answer add nothing to the trace.
  if (up != clearToSend_) trace_.record(TraceMark::port, up ? "clear-to-send up" : "clear-to-send down");
  clearToSend_ = up;
  return up;
}

void TracedSerialPort::discardOutput() {
  recordingFailure(trace_, "discard", [&] { port_.discardOutput(); });
  trace_.record(TraceMark::port, "what had not left the port thrown away");
}

std::size_t TracedSerialPort::outputPending() {
  // A failure is traced as "write", since the count concerns written text; success leaves no line.
  return recordingFailure(trace_, "write", [&] { return port_.outputPending(); });
}

std::size_t TracedSerialPort::waiting() {
  return recordingFailure(trace_, "read", [&] { return port_.waiting(); });
}

std::string TracedSerialPort::takeAll() {
  std::string taken = recordingFailure(trace_, "read", [&] { return port_.takeAll(); });
  // Taking from an idle port leaves no line.
  if (!taken.empty()) trace_.record(TraceMark::received, taken);
  return taken;
}

}  // namespace veltrano
