#pragma once
// Turns the bytes a terminal sends into PC key texts. It is fed bytes with the
// time they came and asked for keys; it never reads or waits itself, so the
// Esc-versus-Alt time-out is tested without sleeping.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace veltrano {

class KeyParser {
 public:
  // A lone Esc is a key once this long has passed without a following byte.
  static constexpr std::int64_t escTimeoutMs = 50;

  void feed(std::string_view bytes, std::int64_t nowMs);
  std::optional<std::string> next(std::int64_t nowMs);
  // Milliseconds until a pending Esc times out, or -1 when none is pending.
  int msUntilDue(std::int64_t nowMs) const;

 private:
  enum class Parse { key, incomplete, skip };
  Parse parseFront(std::string& key, std::size_t& used) const;
  Parse parseEscape(std::string& key, std::size_t& used) const;
  Parse parseUtf8(std::string& key, std::size_t& used) const;

  std::string pending_;
  std::int64_t lastByteMs_ = 0;
};

}  // namespace veltrano
