#pragma once
// Code page 437, the PC text mode's character set, mapped for a terminal.
namespace veltrano {

// The Unicode glyph a PC screen shows for the byte, control bytes included.
char32_t cp437ToUnicode(unsigned char c);
// A printable ASCII stand-in, for terminals that cannot show UTF-8.
char cp437ToAscii(unsigned char c);

}  // namespace veltrano
