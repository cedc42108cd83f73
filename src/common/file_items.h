// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the comma-separated text files (memory files, the logbook) as a
// stream of items. The rules are loose on purpose: these files outlive
// versions of the program and are edited by hand, and a file that has been
// read before must read back the same, blanks and quotes included:
//  1. blanks and tabs before an item are skipped;
//  2. an item that does not begin with a double quote runs up to the next
//     comma or line end, without its trailing blanks; the comma or the line
//     end is consumed. A line end is CR LF, a lone LF (Unix editors) or a
//     lone CR;
//  3. an item that begins with a double quote runs up to the closing quote,
//     which may lie on a later line; two quotes in a row inside it stand for
//     one quote. Whatever follows the closing quote up to the next comma or
//     line end is passed over.
// A file that ends without a line end, or with a DOS end-of-file byte
// (0x1A) as its last byte, ends there. A UTF-8 byte-order mark at the start
// of a file (some editors write one) is passed over.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"

namespace veltrano {

// What is read of one file at most; past it the file counts as ended. No
// memory file (101 records) or logbook listing (201 contacts) comes near it,
// notes and all, so only something that is no data file of ours is cut
// short, and its reading ends.
inline constexpr std::size_t fileReadBound = 512 * 1024;

// The characters of an open file, read in chunks: through the context, so
// that reception runs between the steps, or from any source of chunks.
class FileCharacters {
 public:
  // Fills the buffer with up to `size` bytes; 0 at the end.
  using ChunkReader = std::function<std::size_t(char* buffer, std::size_t size)>;
  explicit FileCharacters(ChunkReader read) : read_(std::move(read)) {}
  // The file's handle must outlive the reader.
  FileCharacters(Context& cx, const Context::FileHandle& file)
      : read_([&cx, &file](char* buffer, std::size_t size) { return cx.readFile(file, buffer, size); }) {}
  // The characters of a text held in memory, which must outlive the reader.
  static FileCharacters ofText(std::string_view text);
  bool atEnd();
  int peek();  // -1 at the end
  int get();   // -1 at the end

 private:
  bool fill();
  bool readChunk();
  ChunkReader read_;
  std::string buffer_;
  std::size_t position_ = 0;
  std::size_t taken_ = 0;  // bytes read so far
  bool ended_ = false;
  bool started_ = false;  // the start looked at for a byte-order mark
};

std::string readItem(FileCharacters& in);
// Every item of a text held in memory, by the rules above.
std::vector<std::string> itemsOfText(std::string_view text);

// The written form of a text item that must read back unchanged: as it is,
// unless it holds a comma or a line end or would begin with a quote, then
// quoted with its quotes doubled.
std::string itemText(const std::string& text);

}  // namespace veltrano
