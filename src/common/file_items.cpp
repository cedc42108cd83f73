// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_items.h"

#include <algorithm>
#include <utility>

namespace veltrano {

namespace {
// Reads comma-separated items from a chunked source. peek, get and atEnd go through fill, which
// loads the next chunk when the buffer runs out and decides where the text ends; readItem builds
// on them, and itemsOfText repeats it over a text in memory. itemText does the writing side.
constexpr int quote = '"';
constexpr int dosEndOfFile = 0x1a;
constexpr std::size_t chunk = 4096;

bool isBlank(int c) { return c == ' '; }

// The end of an item: a comma, or a line end as any editor writes it (CR LF,
// a lone LF, a lone CR). True if `c` was one; the rest of a CR LF is taken.
bool endsItem(FileCharacters& in, int c) {
  if (c == ',' || c == '\n') return true;
  if (c != '\r') return false;
  if (in.peek() == '\n') in.get();
  return true;
}

void passOverDelimiter(FileCharacters& in) {
  for (int c = in.get(); c != -1; c = in.get())
    if (endsItem(in, c)) return;
}
}  // namespace

bool FileCharacters::readChunk() {
  // Near the bound the request shrinks; at the bound it is 0, the reader is not called and the
  // text counts as ended.
  const std::size_t wanted = std::min(chunk, fileReadBound - taken_);
  std::string more(wanted, '\0');
  const std::size_t n = wanted == 0 ? 0 : std::min(read_(more.data(), wanted), wanted);
  more.resize(n);
  taken_ += n;
  // Drops what has been consumed, so the buffer keeps only unread characters and position_
  // restarts at 0.
  buffer_ = buffer_.substr(position_) + more;
  position_ = 0;
  if (n == 0) ended_ = true;
  return n > 0;
}

bool FileCharacters::fill() {
  if (!started_) {
    started_ = true;
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // A reader may return fewer bytes than asked, so chunks are gathered until the three bytes of
    // the mark can be compared.
    while (buffer_.size() < byteOrderMark.size() && !ended_ && readChunk()) {
    }
    if (std::string_view(buffer_).starts_with(byteOrderMark)) position_ = byteOrderMark.size();
  }
  if (position_ >= buffer_.size() && (ended_ || !readChunk())) return false;
  // A DOS end-of-file byte as the file's last byte ends it.
  if (static_cast<unsigned char>(buffer_[position_]) != dosEndOfFile) return true;
  while (position_ + 1 >= buffer_.size() && !ended_) readChunk();
  // Something follows the 0x1A, so it is handed out as an ordinary character; otherwise it is
  // stepped over and the text ends.
  if (position_ + 1 < buffer_.size()) return true;
  position_ = buffer_.size();
  return false;
}

FileCharacters FileCharacters::ofText(std::string_view text) {
  return FileCharacters([text, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
    const std::size_t n = std::min(size, text.size() - at);
    text.copy(buffer, n, at);
    at += n;
    return n;
  });
}

// A trailing comma or line end adds no empty item: "a,b," gives two items, "a,,b" gives three.
std::vector<std::string> itemsOfText(std::string_view text) {
  FileCharacters in = FileCharacters::ofText(text);
  std::vector<std::string> items;
  while (!in.atEnd()) items.push_back(readItem(in));
  return items;
}

bool FileCharacters::atEnd() { return !fill(); }

int FileCharacters::peek() { return fill() ? static_cast<unsigned char>(buffer_[position_]) : -1; }

int FileCharacters::get() { return fill() ? static_cast<unsigned char>(buffer_[position_++]) : -1; }

std::string readItem(FileCharacters& in) {
  while (in.peek() == ' ' || in.peek() == '\t') in.get();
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
  for (int c = in.get(); c != -1 && !endsItem(in, c); c = in.get()) item += static_cast<char>(c);
  while (!item.empty() && isBlank(item.back())) item.pop_back();
  return item;
}

std::string itemText(const std::string& text) {
  // readItem skips blanks and tabs before it looks for a quote, so the first character after them
  // decides whether the text would be taken as quoted.
  const auto first = text.find_first_not_of(" \t");
  const bool readsBack =
      text.find_first_of(",\r\n") == std::string::npos && (first == std::string::npos || text[first] != quote);
  if (readsBack) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == quote) quoted += c;
  }
  return quoted + "\"";
}

}  // namespace veltrano
