/*
 * Reads an INI-style file into a list of sections, each holding its header line and its raw lines
 * with their own line endings. It writes the file back by joining those lines after any byte-order
 * mark, so unchanged input serializes to the same bytes. parse splits the bytes into lines and
 * groups them. The read methods reparse each stored line with keyLine on every call instead of
 * keeping a key index, and they match names with sameName. The write methods edit the stored lines
 * in place, adding missing line endings first, and the free functions convert values between UTF-8
 * and the 8-bit encodings Latin-1 and Windows-1252.
 */
#include "core/ini_file.h"

#include "core/text_encoding.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {

namespace {

// The UTF-8 byte-order mark; parse strips it from the lines and serialize writes it back first.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Section and key names compare without regard to ASCII case; 8-bit bytes compare as they are.
bool sameName(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so names of different lengths can never match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// The section name of a header line, or nothing when the line is no header.
std::optional<std::string_view> headerName(std::string_view line) {
    // The line is trimmed first, so a header may be indented.
    std::string_view t = trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // The name is the trimmed text between '[' and the first ']', and anything after ']' is
    // ignored: "  [ Main ] ; note" gives "Main", while "[Main" with no ']' is no header. close is
    // at least 1 here, so close - 1 cannot wrap.
    return trim(t.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// The key and raw value of a key line, or nothing for comments, blank lines and lines
// without '='.
std::optional<KeyLine> keyLine(std::string_view line) {
    std::string_view t = trim(line);
    // A comment marker counts only as the first non-blank character; "a=1 ; x" is a key line whose
    // value includes " ; x".
    if (t.empty() || t.front() == ';' || t.front() == '#') return std::nullopt;
    // '=' is searched in the untrimmed line; the key is trimmed but the value keeps every byte
    // after the first '=', so "Name = Bob " gives key "Name" and value " Bob ".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view key = trim(line.substr(0, eq));
    // A line such as "=5" has no key and is treated like a comment.
    if (key.empty()) return std::nullopt;
    return KeyLine{key, line.substr(eq + 1)};
}

// Accepts a whole number with blanks around it and an optional leading '+', which from_chars alone
// would reject. Trailing text or a value beyond the range of long makes it fail and leaves out
// untouched: " +42 " gives 42, and "42px" fails.
bool parseLong(std::string_view text, long& out) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

// Same rules as parseLong but for a decimal number; from_chars ignores the locale, so "1.5" parses
// and "1,5" fails.
bool parseDouble(std::string_view text, double& out) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

using text::appendUtf8;
using text::decodeUtf8;

// Walks the UTF-8 text one code point at a time and lets map turn each into a single byte, so the
// output is never longer than the input and the reserve covers it.
template <class Map>
std::string fromUtf8To8Bit(std::string_view utf8, Map map) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        size_t len = decodeUtf8(utf8, i, cp);
        if (len == 0) {  // not UTF-8: the byte is taken as Latin-1 already
            out += utf8[i];
            ++i;
            continue;
        }
        out += map(cp);
        i += len;
    }
    return out;
}

// Stores the message only when the caller passed an error pointer, and returns false so callers
// can write return fail(...).
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string errnoText() { return std::strerror(errno); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading

bool IniFile::load(const std::string& path, std::string* error) {
    // State is reset before opening, so a failed load leaves an empty file that still uses CRLF
    // for added lines.
    sections_.clear();
    bom_.clear();
    lineEnding_ = "\r\n";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot open " + path + ": " + errnoText());
    std::string bytes;
    // read may return fewer bytes than asked, so the loop keeps appending chunks until read
    // returns 0.
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR) continue;
            // The message is built before close so that close cannot change errno and with it the
            // reported reason.
            std::string message = "cannot read " + path + ": " + errnoText();
            ::close(fd);
            return fail(error, message);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // parse accepts any bytes, so once the file is read the load succeeds.
    parse(bytes);
    return true;
}

void IniFile::parse(std::string_view bytes) {
    sections_.clear();
    bom_.clear();
    lineEnding_ = "\r\n";
    // Only a mark at the very start is recognised; bom_ keeps it for serialize.
    if (bytes.substr(0, kBom.size()) == kBom) {
        bom_ = std::string(kBom);
        bytes.remove_prefix(kBom.size());
    }
    bool endingChosen = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // CR and LF both end a line. CRLF counts as one ending and a lone CR or LF as one each, so
        // "a\r\r\nb" gives "a" with "\r", "" with "\r\n" and "b" with no ending.
        size_t end = bytes.find_first_of("\r\n", pos);
        Line line;
        // A final line without an ending keeps ending "" and is written back without one.
        if (end == std::string_view::npos) {
            line.text = std::string(bytes.substr(pos));
            pos = bytes.size();
        } else {
            line.text = std::string(bytes.substr(pos, end - pos));
            if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
                line.ending = "\r\n";
            else
                line.ending = std::string(1, bytes[end]);
            pos = end + line.ending.size();
            // lineEnding_ takes the first ending seen; a file without any line break keeps CRLF.
            if (!endingChosen) {
                lineEnding_ = line.ending;
                endingChosen = true;
            }
        }
        // Each header starts a new Section even when the name was seen before; duplicates stay
        // separate and look-ups search them all in order.
        if (auto name = headerName(line.text)) {
            Section section;
            section.name = std::string(*name);
            section.header = std::move(line);
            section.hasHeader = true;
            sections_.push_back(std::move(section));
        } else {
            // This headerless Section can only be at index 0 and never matches a name, since every
            // look-up requires hasHeader.
            if (sections_.empty()) sections_.push_back(Section{});  // lines before the first header
            sections_.back().lines.push_back(std::move(line));
        }
    }
}

// Joins bom_, then each section's header and lines, each followed by its own stored ending, in
// stored order.
std::string IniFile::serialize() const {
    std::string out = bom_;
    for (const Section& section : sections_) {
        if (section.hasHeader) out += section.header.text + section.header.ending;
        for (const Line& line : section.lines) out += line.text + line.ending;
    }
    return out;
}

bool IniFile::save(const std::string& path, std::string* error) const {
    // serialize builds the bytes first; writeFileAtomically does the write.
    return writeFileAtomically(path, serialize(), error);
}

bool IniFile::hasSection(std::string_view section) const {
    for (const Section& s : sections_)
        if (s.hasHeader && sameName(s.name, section)) return true;
    return false;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    // A key is present when its key line exists, even with an empty value.
    return value(section, key).has_value();
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    for (const Section& s : sections_) {
        if (!s.hasHeader) continue;
        bool seen = false;
        // The duplicate check ignores case and keeps the first spelling: "[Main]" and then
        // "[MAIN]" gives just "Main".
        for (const std::string& n : names) seen = seen || sameName(n, s.name);
        if (!seen) names.push_back(s.name);
    }
    return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    for (const Section& s : sections_) {
        // Every section of the given name is searched, in file order.
        if (!s.hasHeader || !sameName(s.name, section)) continue;
        for (const Line& line : s.lines) {
            auto kv = keyLine(line.text);
            if (!kv) continue;
            bool seen = false;
            for (const std::string& n : names) seen = seen || sameName(n, kv->key);
            if (!seen) names.emplace_back(kv->key);
        }
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> IniFile::lines(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> result;
    for (const Section& s : sections_) {
        if (!s.hasHeader || !sameName(s.name, section)) continue;
        for (const Line& line : s.lines)
            if (auto kv = keyLine(line.text)) result.emplace_back(kv->key, kv->value);
    }
    return result;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    for (const Section& s : sections_) {
        if (!s.hasHeader || !sameName(s.name, section)) continue;
        for (const Line& line : s.lines) {
            auto kv = keyLine(line.text);
            // The first matching line across same-named sections wins, so a later duplicate is
            // never read.
            if (kv && sameName(kv->key, key)) return std::string(kv->value);
        }
    }
    return std::nullopt;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const {
    auto v = value(section, key);
    return v ? *v : std::string(fallback);
}

long IniFile::readInt(std::string_view section, std::string_view key, long fallback) const {
    auto v = value(section, key);
    long result = 0;
    // A missing key and unparsable text both give the fallback.
    return (v && parseLong(*v, result)) ? result : fallback;
}

double IniFile::readDouble(std::string_view section, std::string_view key, double fallback) const {
    auto v = value(section, key);
    double result = 0;
    return (v && parseDouble(*v, result)) ? result : fallback;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
    auto v = value(section, key);
    if (!v) return fallback;
    std::string_view t = trim(*v);
    // Words compare without regard to case after trimming, so " YES " is true.
    if (sameName(t, "true") || sameName(t, "yes")) return true;
    if (sameName(t, "false") || sameName(t, "no")) return false;
    long n = 0;
    // "1", "0" and other integers come through parseLong: "2" is true and "abc" gives the
    // fallback.
    if (parseLong(t, n)) return n != 0;
    return fallback;
}

// ---------------------------------------------------------------------------------------------
// Writing

IniFile::Line IniFile::newLine(std::string text) const { return Line{std::move(text), lineEnding_}; }

// Gives the file's last line a line ending before anything is added after it.
void IniFile::terminateLastLine() {
    // Walks back from the last section to the file's physical last line, which is the last line of
    // the last section holding lines, else that section's header. A section with neither is passed
    // over.
    for (auto s = sections_.rbegin(); s != sections_.rend(); ++s) {
        if (!s->lines.empty()) {
            if (s->lines.back().ending.empty()) s->lines.back().ending = lineEnding_;
            return;
        }
        if (s->hasHeader) {
            if (s->header.ending.empty()) s->header.ending = lineEnding_;
            return;
        }
    }
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // In place where the key exists.
    for (Section& s : sections_) {
        if (!s.hasHeader || !sameName(s.name, section)) continue;
        for (Line& line : s.lines) {
            auto kv = keyLine(line.text);
            // Only the value is replaced and the text up to and including '=' stays, so "Name =
            // old ; c" becomes "Name =new", dropping the old blanks and the trailing comment.
            if (kv && sameName(kv->key, key)) {
                size_t eq = line.text.find('=');
                line.text = line.text.substr(0, eq + 1) + std::string(value);
                return;
            }
        }
    }
    // A new key line uses the key as given, without padding, as "key=value".
    std::string text = std::string(key) + "=" + std::string(value);
    // Appended to the section, after its last line that is not blank.
    for (size_t si = 0; si < sections_.size(); ++si) {
        Section& s = sections_[si];
        if (!s.hasHeader || !sameName(s.name, section)) continue;
        size_t at = s.lines.size();
        while (at > 0 && trim(s.lines[at - 1].text).empty()) --at;
        // With no non-blank line, the key goes directly after the header.
        Line& before = at > 0 ? s.lines[at - 1] : s.header;
        // The line before may be the file's last line without an ending; it gets one so the new
        // line does not join it.
        if (before.ending.empty()) before.ending = lineEnding_;
        // Only the first section of that name receives the key.
        s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at), newLine(std::move(text)));
        return;
    }
    // A new section at the end.
    terminateLastLine();
    Section s;
    s.name = std::string(section);
    // The new header and its first key both end with lineEnding_, so the file ends with a line
    // break.
    s.header = newLine("[" + std::string(section) + "]");
    s.hasHeader = true;
    s.lines.push_back(newLine(std::move(text)));
    sections_.push_back(std::move(s));
}

void IniFile::writeInt(std::string_view section, std::string_view key, long value) {
    // std::to_string gives plain decimal text, which parseLong reads back.
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    // readBool reads "1" and "0" back through parseLong.
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseKey(std::string_view section, std::string_view key) {
    for (Section& s : sections_) {
        if (!s.hasHeader || !sameName(s.name, section)) continue;
        // Removes every matching line in every section of that name, duplicates included; comments
        // and blank lines stay.
        std::erase_if(s.lines, [&](const Line& line) {
            auto kv = keyLine(line.text);
            return kv && sameName(kv->key, key);
        });
    }
}

void IniFile::eraseSection(std::string_view section) {
    // Every section of that name goes, header and lines; the headerless leading section never
    // matches.
    std::erase_if(sections_, [&](const Section& s) { return s.hasHeader && sameName(s.name, section); });
}

// ---------------------------------------------------------------------------------------------
// Text encodings

bool isValidUtf8(std::string_view bytes) {
    // Stops at the first byte sequence that decodeUtf8 rejects; empty input counts as valid.
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        size_t len = decodeUtf8(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Bytes from 0x80 up take two or three bytes in UTF-8, so the extra quarter is only a first
    // guess and the string grows as needed.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        appendUtf8(out, text::cp1252CodePoint(static_cast<std::uint8_t>(ch)));
    }
    return out;
}

std::string toUtf8FromFileText(std::string_view bytes) {
    // Text that is already valid UTF-8, pure ASCII included, is returned unchanged and never read
    // as Windows-1252.
    if (isValidUtf8(bytes)) return std::string(bytes);
    return windows1252ToUtf8(bytes);
}

std::string toLatin1(std::string_view utf8) {
    // A code point up to 0xFF becomes the byte of the same value: U+00E9 becomes 0xE9, while
    // U+20AC becomes '?'.
    return fromUtf8To8Bit(utf8, [](char32_t cp) { return cp < 0x100 ? static_cast<char>(cp) : '?'; });
}

std::string toWindows1252(std::string_view utf8) {
    return fromUtf8To8Bit(utf8, [](char32_t cp) {
        // cp1252Byte gives no value for a character that Windows-1252 lacks, and such a character
        // becomes '?'.
        const auto byte = text::cp1252Byte(cp);
        return byte ? static_cast<char>(*byte) : '?';
    });
}

}  // namespace tavrel
