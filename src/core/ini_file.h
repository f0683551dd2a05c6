// IniFile: the settings, project and language files. Keeps sections, keys and lines in file
// order, finds sections and keys without regard to case, keeps values as raw 8-bit text
// (Latin-1 code points: a family set of characters beyond 127 survives byte for byte),
// and saves atomically (temporary file, then rename).
//
// Reading rules: a line whose first non-blank character is '[' and which holds a ']' starts
// a section; a line with '=' is a key line (key = the text before the first '=', without
// surrounding blanks; value = every byte after it, untouched); lines starting with ';' or '#',
// blank lines and lines without '=' are kept as they are but hold no key. Each line keeps its
// own line ending (CRLF, LF or none for a last line without one), and a UTF-8 byte-order mark
// is kept, so a file that was not changed is written back byte for byte. Lines added later use
// the file's first line ending (CRLF for a new file). A section named twice is one section
// for look-ups (the first definition of a key wins).
#pragma once

#include "core/atomic_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrel {

class IniFile {
public:
    IniFile() = default;

    // Reads a file. A missing file gives an empty IniFile and false; `error` says why.
    bool load(const std::string& path, std::string* error = nullptr);
    // Parses text already in memory (raw bytes).
    void parse(std::string_view bytes);

    // Writes the whole file atomically. On failure the old file is left as it was,
    // false is returned and `error` says why.
    bool save(const std::string& path, std::string* error = nullptr) const;
    // The file's bytes as save() would write them. Unchanged content gives the bytes read.
    std::string serialize() const;

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // Section names in file order.
    std::vector<std::string> sections() const;
    // Key names of a section in file order (the first occurrence of a key defined twice
    // is listed once).
    std::vector<std::string> keys(std::string_view section) const;
    // Every key=value line of a section in file order, duplicates included.
    std::vector<std::pair<std::string, std::string>> lines(std::string_view section) const;

    // The raw value (bytes after the first '='); the first definition of a key defined twice.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    // An integer value; the fallback where the key is missing or the text is not a number.
    long readInt(std::string_view section, std::string_view key, long fallback) const;
    double readDouble(std::string_view section, std::string_view key, double fallback) const;
    // "1"/"0", "true"/"false", "yes"/"no" (any case) and other integers (non-zero is true);
    // the fallback otherwise.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    // Sets a value: replaces it in place where the key exists, else appends the key to its
    // section, else appends the section.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, long value);
    // Writes "1" or "0".
    void writeBool(std::string_view section, std::string_view key, bool value);

    void eraseKey(std::string_view section, std::string_view key);
    // Removes a section with all its lines.
    void eraseSection(std::string_view section);

private:
    struct Line {
        std::string text;    // the raw line as read, without its line ending
        std::string ending;  // "\r\n", "\n", "\r" or "" (last line without one)
    };
    struct Section {
        std::string name;    // empty for lines before the first section header
        Line header;         // raw header line (empty text for the lines before the first header)
        bool hasHeader = false;
        std::vector<Line> lines;
    };
    std::vector<Section> sections_;
    std::string bom_;                 // a UTF-8 byte-order mark found at the start
    std::string lineEnding_ = "\r\n";  // used for lines added later

    Line newLine(std::string text) const;
    void terminateLastLine();
};

// True when the bytes are valid UTF-8 (plain ASCII is).
bool isValidUtf8(std::string_view bytes);
// Converts 8-bit text read from a user's file into UTF-8: valid UTF-8 passes unchanged,
// anything else is read as Windows-1252.
std::string toUtf8FromFileText(std::string_view bytes);
// Reads every byte as Windows-1252 (bytes 0x80-0x9F as the Windows characters, the five
// undefined ones as the control characters of the same number), whatever the text looks like.
std::string windows1252ToUtf8(std::string_view bytes);
// Converts UTF-8 to Latin-1 bytes for writing into an 8-bit file; characters outside
// Latin-1 become '?'. Bytes that are not valid UTF-8 are taken as Latin-1 already.
std::string toLatin1(std::string_view utf8);
// Converts UTF-8 to Windows-1252 bytes (the language files): as toLatin1, but the Windows
// characters (euro sign, curly quotes, dashes, ...) get their bytes 0x80-0x9F.
std::string toWindows1252(std::string_view utf8);

}  // namespace tavrel
