// Windows-1252 text and the record splitting behind the record layouts.
#include "core/record_codec.h"

namespace tavrel::codec {

namespace {

// Code points of bytes 0x80..0x9F; 0 where the code page defines no character.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t codePointOf(std::uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        char32_t cp = kHighControls[byte - 0x80];
        return cp ? cp : byte;
    }
    return byte;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes UTF-8 into code points; false on a malformed sequence.
bool decodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<std::uint8_t>(s[i]);
        int extra;
        char32_t cp;
        if (b < 0x80) {
            extra = 0;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (s.size() - i - 1 < static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<std::uint8_t>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += 1 + extra;
    }
    return true;
}

std::optional<std::uint8_t> byteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<std::uint8_t>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp) return static_cast<std::uint8_t>(0x80 + i);
    if (cp >= 0x80 && cp < 0xA0 && kHighControls[cp - 0x80] == 0) return static_cast<std::uint8_t>(cp);
    return std::nullopt;
}

// Control characters and the bytes Windows-1252 leaves undefined are not text.
bool isTextByte(std::uint8_t b) {
    if (b < 0x20 || b == 0x7F) return false;
    if (b >= 0x80 && b < 0xA0 && kHighControls[b - 0x80] == 0) return false;
    return true;
}

std::string hexByte(std::uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(out, codePointOf(static_cast<std::uint8_t>(c)));
    return out;
}

std::optional<std::string> utf8ToCp1252(std::string_view utf8) {
    std::vector<char32_t> cps;
    if (!decodeUtf8(utf8, cps)) return std::nullopt;
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) {
        auto b = byteOf(cp);
        if (!b) return std::nullopt;
        out += static_cast<char>(*b);
    }
    return out;
}

std::string textProblem(std::string_view utf8) {
    std::vector<char32_t> cps;
    if (!decodeUtf8(utf8, cps)) return "text is not valid UTF-8";
    for (char32_t cp : cps) {
        auto b = byteOf(cp);
        if (!b) return "character U+" + std::to_string(static_cast<unsigned long>(cp)) + " cannot be stored in 8-bit text";
        if (!isTextByte(*b)) return "control character " + hexByte(*b) + " in text";
    }
    return {};
}

namespace detail {

std::string decodeText(const std::uint8_t* p, std::size_t size, TextKind kind) {
    std::size_t begin = 0, end = size;
    if (kind == TextKind::LengthPrefixed) {
        std::size_t length = p[0];
        if (length > size - 1)
            throw FormatError("length byte " + std::to_string(length) + " exceeds the field's " + std::to_string(size - 1) +
                              " characters");
        begin = 1;
        end = 1 + length;
    } else {
        for (std::size_t i = 0; i < size; ++i)
            if (p[i] == 0) {
                end = i;
                break;
            }
    }
    for (std::size_t i = begin; i < end; ++i)
        if (!isTextByte(p[i]))
            throw FormatError("text holds the byte " + hexByte(p[i]) + " at character " + std::to_string(i - begin + 1));
    std::string_view raw(reinterpret_cast<const char*>(p + begin), end - begin);
    if (kind != TextKind::LengthPrefixed) raw = trimBlanks(raw);
    return cp1252ToUtf8(raw);
}

void encodeText(std::uint8_t* p, std::size_t size, TextKind kind, std::string_view utf8) {
    std::string bytes;
    if (auto converted = utf8ToCp1252(utf8)) {
        bytes = std::move(*converted);
    } else {
        // Not representable: write what can be written, one '?' per character that cannot.
        std::vector<char32_t> cps;
        decodeUtf8(utf8, cps);
        for (char32_t cp : cps) bytes += static_cast<char>(byteOf(cp).value_or('?'));
    }
    switch (kind) {
        case TextKind::BlankPadded: {
            std::size_t n = std::min(bytes.size(), size);
            std::memcpy(p, bytes.data(), n);
            std::memset(p + n, ' ', size - n);
            break;
        }
        case TextKind::ZeroEnded: {
            std::size_t n = std::min(bytes.size(), size);
            std::memcpy(p, bytes.data(), n);
            std::memset(p + n, 0, size - n);
            break;
        }
        case TextKind::LengthPrefixed: {
            std::size_t n = std::min(bytes.size(), size - 1);
            p[0] = static_cast<std::uint8_t>(n);
            std::memcpy(p + 1, bytes.data(), n);
            std::memset(p + 1 + n, 0, size - 1 - n);
            break;
        }
    }
}

std::string checkText(std::string_view utf8, std::size_t size, TextKind kind) {
    auto problem = textProblem(utf8);
    if (!problem.empty()) return problem;
    std::size_t capacity = kind == TextKind::LengthPrefixed ? size - 1 : size;
    std::size_t length = utf8ToCp1252(utf8)->size();
    if (length > capacity)
        return "text of " + std::to_string(length) + " characters is longer than the field's " + std::to_string(capacity);
    if (kind != TextKind::LengthPrefixed && trimBlanks(utf8).size() != utf8.size())
        return "text begins or ends with blanks, which reading removes";
    return {};
}

}  // namespace detail

std::vector<ByteView> splitRecords(ByteView file, std::size_t recordSize, std::string_view fileName) {
    if (recordSize == 0) throw std::logic_error("record size 0");
    if (file.size() % recordSize != 0)
        throw FormatError(std::string(fileName) + ": record " + std::to_string(file.size() / recordSize + 1) +
                          " is cut short: the file has " + std::to_string(file.size()) + " bytes, not a whole number of " +
                          std::to_string(recordSize) + "-byte records");
    std::vector<ByteView> records;
    records.reserve(file.size() / recordSize);
    for (std::size_t at = 0; at < file.size(); at += recordSize) records.push_back(file.subspan(at, recordSize));
    return records;
}

}  // namespace tavrel::codec
