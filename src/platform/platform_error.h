// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A failing platform operation reports the numbered error class the program's
// central error handling routes on (5 invalid argument, 24 device time-out,
// 25 device fault, 53 file not found, 57 device I/O error, 61 disk full,
// 71 disk not ready, anything else: other failure, such as 69 a serial
// port in use).
#include <stdexcept>
#include <string>

namespace veltrano {

namespace errorClass {
inline constexpr int invalidArgument = 5;
inline constexpr int deviceTimeout = 24;
inline constexpr int deviceFault = 25;  // the serial link itself failed (device gone, read or write error)
inline constexpr int fileNotFound = 53;
inline constexpr int deviceIoError = 57;
inline constexpr int diskFull = 61;
inline constexpr int diskNotReady = 71;
inline constexpr int badFileName = 64;
inline constexpr int permissionDenied = 70;
inline constexpr int deviceUnavailable = 68;
inline constexpr int deviceInUse = 69;  // another program has the serial port

// Whatever stopped a write (a refused name or permission included), the
// operator is told that the file was not written.
constexpr int ofFailedWrite(int failure) {
  return failure == deviceIoError || failure == diskFull || failure == diskNotReady ? failure : deviceIoError;
}
}  // namespace errorClass

class PlatformError : public std::runtime_error {
 public:
  PlatformError(int errorClass, const std::string& what) : std::runtime_error(what), errorClass_(errorClass) {}
  int errorClass() const { return errorClass_; }

 private:
  int errorClass_;
};

}  // namespace veltrano
