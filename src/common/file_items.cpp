#include "common/file_items.h"

#include <algorithm>
#include <utility>

namespace veltrano {

namespace {
constexpr int quote = '"';
constexpr std::size_t chunk = 4096;

bool isBlank(int c) { return c == ' '; }

void passOverDelimiter(FileCharacters& in) {
  for (int c = in.get(); c != -1; c = in.get()) {
    if (c == ',') return;
    if (c == '\r') {
      if (in.peek() == '\n') in.get();
      return;
    }
  }
}
}  // namespace

bool FileCharacters::fill() {
  if (position_ < buffer_.size()) return true;
  if (ended_) return false;
  const std::size_t wanted = std::min(chunk, fileReadBound - taken_);
  buffer_.resize(wanted);
  const std::size_t n = wanted == 0 ? 0 : std::min(read_(buffer_.data(), wanted), wanted);
  buffer_.resize(n);
  taken_ += n;
  position_ = 0;
  if (n == 0) ended_ = true;
  return n > 0;
}

bool FileCharacters::atEnd() { return !fill(); }

int FileCharacters::peek() { return fill() ? static_cast<unsigned char>(buffer_[position_]) : -1; }

int FileCharacters::get() { return fill() ? static_cast<unsigned char>(buffer_[position_++]) : -1; }

std::string readItem(FileCharacters& in) {
  while (in.peek() == ' ' || in.peek() == '\t' || in.peek() == '\n') in.get();
  std::string item;
  if (in.peek() == quote) {
    in.get();
    for (int c = in.get(); c != -1; c = in.get()) {
      if (c == quote) {
        if (in.peek() != quote) break;
        in.get();
      }
      item += static_cast<char>(c);
    }
    passOverDelimiter(in);
    return item;
  }
  for (int c = in.get(); c != -1; c = in.get()) {
    if (c == ',') break;
    if (c == '\r') {
      if (in.peek() == '\n') in.get();
      break;
    }
    item += static_cast<char>(c);
  }
  while (!item.empty() && isBlank(item.back())) item.pop_back();
  return item;
}

OpenedFile::~OpenedFile() {
  if (handle_ == Context::noFile) return;
  try {
    cx_.io.files.close(handle_);
  } catch (const PlatformError&) {
  }
}

void OpenedFile::close() { cx_.closeFile(std::exchange(handle_, Context::noFile)); }

std::string itemText(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos || text[first] != quote) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == quote) quoted += c;
  }
  return quoted + "\"";
}

}  // namespace veltrano
