// The Windows-1252 code page of the 8-bit files (database, settings, language files) and UTF-8,
// the text of the program. Every byte has a code point: the five bytes the code page leaves
// undefined stand for the control characters of the same number, so every byte sequence
// converts and converts back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel::text {

// The code point of one Windows-1252 byte.
char32_t cp1252CodePoint(std::uint8_t byte);
// False for the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
bool cp1252Defined(std::uint8_t byte);
// The Windows-1252 byte of a code point; nothing when the code page cannot write it.
std::optional<std::uint8_t> cp1252Byte(char32_t cp);

// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);
// Decodes the UTF-8 sequence at `i`; returns its length, or 0 when the bytes there are no valid
// sequence (cut short, overlong, surrogates, beyond U+10FFFF).
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp);

}  // namespace tavrel::text
