// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A failing platform operation says what went wrong, as one of the kinds the
// program's central error handling routes on. Each kind keeps the number the
// radio trace writes beside the failure ("write: error 24: ...").
#include <stdexcept>
#include <string>

namespace veltrano {

enum class ErrorKind {
  noStatusYet,       // 5: a reply came before any status reply, so the radio screen had nothing to show
  deviceTimeout,     // 24: the radio's port took nothing for a second (no clear-to-send)
  deviceGone,        // 25: the radio's open port failed (an adapter unplugged, a read or write error)
  fileNotFound,      // 53: a file to be read is not there
  ioError,           // 57: a device or disk refused a read or write
  diskFull,          // 61: no room left on the disk, or the file-size limit reached
  otherFailure,      // 64: anything else (not a serial port, no shell to start, a name the system refuses)
  noSuchDevice,      // 68: the device to be opened is not there
  deviceInUse,       // 69: another program has the serial port
  permissionDenied,  // 70: not the user's to open or write, or refused (a link the program does not follow)
  diskNotReady,      // 71: a device that is not ready (no medium in it, or it would block)
};

// The kind's number, as the trace writes it.
constexpr int errorNumber(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::noStatusYet:
      return 5;
    case ErrorKind::deviceTimeout:
      return 24;
    case ErrorKind::deviceGone:
      return 25;
    case ErrorKind::fileNotFound:
      return 53;
    case ErrorKind::ioError:
      return 57;
    case ErrorKind::diskFull:
      return 61;
    case ErrorKind::otherFailure:
      return 64;
    case ErrorKind::noSuchDevice:
      return 68;
    case ErrorKind::deviceInUse:
      return 69;
    case ErrorKind::permissionDenied:
      return 70;
    case ErrorKind::diskNotReady:
      return 71;
  }
  return 0;  // not reached: every kind is named above
}

// Whatever stopped a write (a refused name or permission included), the
// operator is told that the file was not written.
constexpr ErrorKind ofFailedWrite(ErrorKind failure) {
  switch (failure) {
    case ErrorKind::ioError:
    case ErrorKind::diskFull:
    case ErrorKind::diskNotReady:
      return failure;
    case ErrorKind::noStatusYet:
    case ErrorKind::deviceTimeout:
    case ErrorKind::deviceGone:
    case ErrorKind::fileNotFound:
    case ErrorKind::otherFailure:
    case ErrorKind::noSuchDevice:
    case ErrorKind::deviceInUse:
    case ErrorKind::permissionDenied:
      return ErrorKind::ioError;
  }
  return ErrorKind::ioError;  // not reached
}

class PlatformError : public std::runtime_error {
 public:
  PlatformError(ErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  ErrorKind kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

}  // namespace veltrano
