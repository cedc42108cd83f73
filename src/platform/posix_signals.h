#pragma once
// Signals only record themselves (and wake the waiter through a pipe); the
// program acts on them in its own flow.
namespace veltrano::posix {

void installSignalHandlers();
int signalWakeFd();              // readable after any recorded signal
void drainSignalWake();
int terminationSignal();         // SIGINT, SIGTERM or SIGHUP received, or 0
bool takeResize();               // a SIGWINCH since the last call

}  // namespace veltrano::posix
