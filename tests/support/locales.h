// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Locales for tests of code that must not depend on them: the C locale, and
// an 8-bit one (where bytes 128-255 are letters) when the system has one.
#include <clocale>
#include <cstdlib>
#include <string>

namespace veltrano::testing {

// Puts a locale in force for a scope, and the previous one back after it.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, name); }
  ~LocaleScope() { std::setlocale(LC_ALL, previous_.c_str()); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  std::string previous_;
};

// The name of an installed locale with one byte per character, or nullptr.
inline const char* eightBitLocale() {
  static const char* const found = [] {
    const char* const candidates[] = {"en_US.ISO-8859-1", "en_US.iso88591",   "de_DE.ISO-8859-1",  "de_DE.iso88591",
                                      "fr_FR.ISO-8859-1", "en_GB.ISO-8859-1", "en_US.ISO-8859-15", "de_DE@euro"};
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* result = nullptr;
    for (const char* name : candidates) {
      if (std::setlocale(LC_ALL, name) != nullptr && MB_CUR_MAX == 1) {
        result = name;
        break;
      }
    }
    std::setlocale(LC_ALL, previous.c_str());
    return result;
  }();
  return found;
}

}  // namespace veltrano::testing
