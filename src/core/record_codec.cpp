// Windows-1252 text and the record splitting behind the record layouts.
#include "core/record_codec.h"

#include "core/text_encoding.h"

namespace tavrel::codec {

namespace {

using text::appendUtf8;

// Decodes UTF-8 into code points; false on a malformed sequence.
bool decodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t length = text::decodeUtf8(s, i, cp);
        if (length == 0) return false;
        out.push_back(cp);
        i += length;
    }
    return true;
}

std::optional<std::uint8_t> byteOf(char32_t cp) { return text::cp1252Byte(cp); }

// Control characters and the bytes Windows-1252 leaves undefined are not text.
bool isTextByte(std::uint8_t b) {
    if (b < 0x20 || b == 0x7F) return false;
    if (!text::cp1252Defined(b)) return false;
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
    for (char c : bytes) appendUtf8(out, text::cp1252CodePoint(static_cast<std::uint8_t>(c)));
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
