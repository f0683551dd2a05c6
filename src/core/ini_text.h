// Values of the settings file as the program keeps them: texts read as UTF-8 (a file of the old
// 8-bit encoding as Windows-1252) and cut to their kept length, written back as UTF-8; whole
// numbers that fall back outside a range.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrel {

class IniFile;

// The text of a key as UTF-8, cut to `keep` characters; `fallback` when the key is missing.
std::string ReadIniText(const IniFile& ini, const char* section, const char* key, std::string_view fallback,
                        std::size_t keep);
// Writes a text as typed (UTF-8).
void WriteIniText(IniFile& ini, const char* section, const char* key, std::string_view utf8);
// A whole number within [low, high]; `fallback` when missing or outside.
int ReadIniInRange(const IniFile& ini, const char* section, const char* key, int fallback, int low, int high);

}  // namespace tavrel
