// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long a write waits for the radio's clear-to-send. Where nothing else
// watches the line (the start-up's first writes, the database screens, the
// command-line backup and restore), a write waits a second at most for it,
// and a radio that does not raise it is a device time-out (class 24): the
// port error prompt, or the tool's end. Once the radio screen stands, the
// link's watch takes over: nothing waits there, and a clear-to-send that
// stays down for that second is a radio switched off.
#include <string>

namespace veltrano {

class Clock;
class SerialPort;
class Waiter;

inline constexpr int clearToSendWaitMs = 1000;

// Returns once the radio raises clear-to-send, at once where it does
// already; looks every 10 ms meanwhile, sleeping in between. Throws the
// device time-out, "DEVICE: no clear-to-send from the radio within a
// second", after clearToSendWaitMs or at a termination signal.
void awaitClearToSend(SerialPort& port, Waiter& waiter, Clock& clock, const std::string& device);

}  // namespace veltrano
