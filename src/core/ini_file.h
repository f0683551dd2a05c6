// IniFile: the settings, project and language files. Keeps sections, keys and lines in file
// order, finds sections and keys without regard to case, keeps values as raw 8-bit text
// (Latin-1 code points: a family set of characters beyond 127 survives byte for byte),
// and saves atomically (temporary file, then rename).
#pragma once

#include <optional>
#include <string>
#include <string_view>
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
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    // Sets a value: replaces it in place where the key exists, else appends the key to its
    // section, else appends the section.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, long value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    void eraseKey(std::string_view section, std::string_view key);
    // Removes a section with all its lines.
    void eraseSection(std::string_view section);

private:
    struct Line {
        std::string text;  // the raw line as read, without its line ending
    };
    struct Section {
        std::string name;  // empty for lines before the first section header
        std::string header;  // raw header line
        std::vector<Line> lines;
    };
    std::vector<Section> sections_;
    std::string lineEnding_ = "\r\n";
    bool finalLineEnding_ = true;
};

// Converts 8-bit text read from a user's file into UTF-8: valid UTF-8 passes unchanged,
// anything else is read as Windows-1252.
std::string toUtf8FromFileText(std::string_view bytes);
// Converts UTF-8 to Latin-1 bytes for writing into an 8-bit file; characters outside
// Latin-1 become '?'.
std::string toLatin1(std::string_view utf8);

// Writes bytes to a file atomically: a temporary file in the same folder, flushed, then
// renamed over the target. On failure the old file is left as it was.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace tavrel
