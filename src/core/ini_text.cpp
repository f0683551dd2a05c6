#include "core/ini_text.h"

#include "core/ini_file.h"
#include "core/translation.h"

namespace tavrel {

std::string ReadIniText(const IniFile& ini, const char* section, const char* key, std::string_view fallback,
                        std::size_t keep) {
    auto raw = ini.value(section, key);
    std::string text = raw ? toUtf8FromFileText(*raw) : std::string(fallback);
    return CutToCharacters(text, keep);
}

void WriteIniText(IniFile& ini, const char* section, const char* key, std::string_view utf8) {
    // As typed, in any script; the reader still takes files of the old 8-bit encoding.
    ini.writeString(section, key, utf8);
}

int ReadIniInRange(const IniFile& ini, const char* section, const char* key, int fallback, int low, int high) {
    const long v = ini.readInt(section, key, fallback);
    return v >= low && v <= high ? static_cast<int>(v) : fallback;
}

}  // namespace tavrel
