// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's line as the work outside the main cycle sees it (the
// database's Load and its read of the radio, the command-line backup and
// restore): written to, asked how much of what was written is still in the
// port, read from and waited on. The program's line runs the receive handler
// and serves the network clients while it waits; the command-line tools'
// line is the port alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrano {

class Context;

class RadioLine {
 public:
  virtual ~RadioLine() = default;
  // Writes the text as it is; a port that fails throws PlatformError (the
  // program's line hands the failure to the error handling in force).
  virtual void write(std::string_view text) = 0;
  // Characters written and still in the port, not yet on the line; 0 where
  // the port cannot tell.
  virtual std::size_t inPort() = 0;
  // What the radio has sent since the last call.
  virtual std::string received() = 0;
  // Waits until the radio sends something or `ms` have passed. A port that
  // has gone (an adapter unplugged) throws PlatformError.
  virtual void wait(int ms) = 0;
  virtual std::int64_t nowMs() = 0;
  // A termination signal came: whoever waits gives up.
  virtual bool stopped() = 0;
};

// The program's line. While it lives the receive handler keeps what the radio
// sends for it (the database screens otherwise drop it); a wait serves the
// network clients and lets the receive handler run, and a termination signal
// ends the program as in every wait.
class ProgramRadioLine final : public RadioLine {
 public:
  explicit ProgramRadioLine(Context& cx);
  ~ProgramRadioLine() override;
  ProgramRadioLine(const ProgramRadioLine&) = delete;
  ProgramRadioLine& operator=(const ProgramRadioLine&) = delete;

  void write(std::string_view text) override;
  std::size_t inPort() override;
  std::string received() override;
  void wait(int ms) override;
  std::int64_t nowMs() override;
  bool stopped() override { return false; }

 private:
  Context& cx_;
};

}  // namespace veltrano
