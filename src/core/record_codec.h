// Fixed-size binary records: one layout table (field, offset, size, type) per record kind
// serves both reading and writing. Little-endian, bounds-checked, byte by byte: no record is
// ever cast onto a struct. A record that is cut short, a count out of range, a number that is
// not finite or text that is not valid gives a FormatError naming the field; never a crash.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tavrel::codec {

// A file or record that does not have the expected layout. The message names the place.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// ---- 8-bit text (Windows-1252) ---------------------------------------------------------

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined map to the
// control characters of the same number, so every byte sequence converts and converts back.
std::string cp1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252 bytes; nothing when the text is not valid UTF-8 or holds a character
// the code page cannot write.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);
// Why a text cannot be stored in an 8-bit field ("" when it can): invalid UTF-8, a character
// outside Windows-1252, or a control character.
std::string textProblem(std::string_view utf8);

// ---- little-endian scalars -----------------------------------------------------------------

template <class T>
concept Scalar = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// Reads a scalar at `offset`; throws FormatError when it does not lie inside `bytes`.
template <Scalar T>
T load(ByteView bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        throw FormatError("read of " + std::to_string(sizeof(T)) + " bytes at offset " + std::to_string(offset) +
                          " lies beyond the " + std::to_string(bytes.size()) + " bytes available");
    using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
              std::conditional_t<sizeof(T) == 2, std::uint16_t,
              std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    U raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) raw |= static_cast<U>(static_cast<U>(bytes[offset + i]) << (8 * i));
    T value;
    std::memcpy(&value, &raw, sizeof(T));
    return value;
}

// Writes a scalar at `offset`; throws FormatError when it does not fit.
template <Scalar T>
void store(std::span<std::uint8_t> bytes, std::size_t offset, T value) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        throw FormatError("write of " + std::to_string(sizeof(T)) + " bytes at offset " + std::to_string(offset) +
                          " lies beyond the " + std::to_string(bytes.size()) + " bytes available");
    using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
              std::conditional_t<sizeof(T) == 2, std::uint16_t,
              std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    U raw;
    std::memcpy(&raw, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

// ---- field kinds ---------------------------------------------------------------------------

enum class TextKind {
    BlankPadded,     // padded with blanks; read up to a zero byte, trimmed of blanks
    ZeroEnded,       // ended by a zero byte or filling the whole field; trimmed of blanks
    LengthPrefixed,  // a length byte, then at most size - 1 characters (kept as they are)
};

namespace detail {
template <class>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Record = R;
    using Type = T;
};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {
    using Element = T;
    static constexpr std::size_t count = N;
};

template <class T>
T decodeScalar(const std::uint8_t* p) {
    T value = load<T>(ByteView(p, sizeof(T)), 0);
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) throw FormatError("not a finite number");
    }
    return value;
}
template <class T>
void encodeScalar(std::uint8_t* p, T value) {
    store<T>(std::span<std::uint8_t>(p, sizeof(T)), 0, value);
}
template <class T>
std::string checkScalar(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return "not a finite number";
    }
    return {};
}

std::string decodeText(const std::uint8_t* p, std::size_t size, TextKind kind);
void encodeText(std::uint8_t* p, std::size_t size, TextKind kind, std::string_view utf8);
std::string checkText(std::string_view utf8, std::size_t size, TextKind kind);
}  // namespace detail

// One field of a record kind: where it lies and how it is read, written and checked.
template <class R>
struct Field {
    const char* name = "";
    std::size_t offset = 0;
    std::size_t size = 0;
    void (*decode)(R& record, const std::uint8_t* at, const Field& field) = nullptr;
    void (*encode)(const R& record, std::uint8_t* at, const Field& field) = nullptr;
    std::string (*check)(const R& record, const Field& field) = nullptr;
    TextKind textKind = TextKind::BlankPadded;
    // Allowed range of a number (every element of an array); reading a value outside it is
    // an error.
    double minimum = -std::numeric_limits<double>::infinity();
    double maximum = std::numeric_limits<double>::infinity();

    // The same field with an allowed range.
    Field within(double lo, double hi) const {
        Field f = *this;
        f.minimum = lo;
        f.maximum = hi;
        return f;
    }
};

namespace detail {
template <class T, class R>
std::string rangeProblem(T value, const Field<R>& f) {
    auto v = static_cast<double>(value);
    if (v < f.minimum || v > f.maximum) {
        auto show = [](double x) {
            std::string s = std::to_string(x);
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        };
        return "value " + show(v) + " is out of range " + show(f.minimum) + " to " + show(f.maximum);
    }
    return {};
}
}  // namespace detail

// A number (integer, char, float, double) or a fixed array of numbers, little-endian; its size
// is the size of the member. Floating-point values must be finite. A `std::array<uint8_t, N>`
// member is N raw bytes kept as they are.
template <auto Member>
auto number(const char* name, std::size_t offset) {
    using Traits = detail::MemberOf<decltype(Member)>;
    using R = typename Traits::Record;
    using T = typename Traits::Type;
    Field<R> f{};
    f.name = name;
    f.offset = offset;
    if constexpr (detail::IsStdArray<T>::value) {
        using E = typename detail::IsStdArray<T>::Element;
        static_assert(Scalar<E>, "arrays of numbers only");
        f.size = sizeof(E) * detail::IsStdArray<T>::count;
        f.decode = [](R& r, const std::uint8_t* p, const Field<R>& fd) {
            auto& a = r.*Member;
            for (std::size_t i = 0; i < a.size(); ++i) {
                a[i] = detail::decodeScalar<E>(p + i * sizeof(E));
                auto problem = detail::rangeProblem(a[i], fd);
                if (!problem.empty()) throw FormatError("value " + std::to_string(i + 1) + ": " + problem);
            }
        };
        f.encode = [](const R& r, std::uint8_t* p, const Field<R>&) {
            const auto& a = r.*Member;
            for (std::size_t i = 0; i < a.size(); ++i) detail::encodeScalar<E>(p + i * sizeof(E), a[i]);
        };
        f.check = [](const R& r, const Field<R>& fd) -> std::string {
            const auto& a = r.*Member;
            for (std::size_t i = 0; i < a.size(); ++i) {
                auto problem = detail::checkScalar<E>(a[i]);
                if (problem.empty()) problem = detail::rangeProblem(a[i], fd);
                if (!problem.empty()) return "value " + std::to_string(i + 1) + ": " + problem;
            }
            return {};
        };
    } else {
        static_assert(Scalar<T>, "a number, a char or an array of them");
        f.size = sizeof(T);
        f.decode = [](R& r, const std::uint8_t* p, const Field<R>& fd) {
            r.*Member = detail::decodeScalar<T>(p);
            auto problem = detail::rangeProblem(r.*Member, fd);
            if (!problem.empty()) throw FormatError(problem);
        };
        f.encode = [](const R& r, std::uint8_t* p, const Field<R>&) { detail::encodeScalar<T>(p, r.*Member); };
        f.check = [](const R& r, const Field<R>& fd) {
            auto problem = detail::checkScalar<T>(r.*Member);
            return problem.empty() ? detail::rangeProblem(r.*Member, fd) : problem;
        };
    }
    return f;
}

// An 8-bit text field of `size` bytes held as UTF-8 in a std::string member.
template <auto Member>
auto text(const char* name, std::size_t offset, std::size_t size, TextKind kind = TextKind::BlankPadded) {
    using Traits = detail::MemberOf<decltype(Member)>;
    using R = typename Traits::Record;
    static_assert(std::is_same_v<typename Traits::Type, std::string>, "text fields are std::string members");
    Field<R> f{};
    f.name = name;
    f.offset = offset;
    f.size = size;
    f.textKind = kind;
    f.decode = [](R& r, const std::uint8_t* p, const Field<R>& fd) { r.*Member = detail::decodeText(p, fd.size, fd.textKind); };
    f.encode = [](const R& r, std::uint8_t* p, const Field<R>& fd) { detail::encodeText(p, fd.size, fd.textKind, r.*Member); };
    f.check = [](const R& r, const Field<R>& fd) { return detail::checkText(r.*Member, fd.size, fd.textKind); };
    return f;
}

// The layout of one record kind. Construction checks that the fields lie inside the record
// and do not overlap; bytes no field covers are written as zeros.
template <class R>
class Layout {
public:
    Layout(std::string kindName, std::size_t recordSize, std::vector<Field<R>> fields)
        : kindName_(std::move(kindName)), size_(recordSize), fields_(std::move(fields)) {
        std::vector<bool> used(size_, false);
        for (const auto& f : fields_) {
            if (f.size == 0 || f.offset > size_ || size_ - f.offset < f.size)
                throw std::logic_error(kindName_ + ": field " + f.name + " lies outside the record");
            for (std::size_t i = f.offset; i < f.offset + f.size; ++i) {
                if (used[i]) throw std::logic_error(kindName_ + ": field " + f.name + " overlaps another field");
                used[i] = true;
            }
        }
    }

    const std::string& kindName() const { return kindName_; }
    std::size_t size() const { return size_; }
    const std::vector<Field<R>>& fields() const { return fields_; }

    // Reads one record; `bytes` must hold exactly one record. Errors name the field.
    R decode(ByteView bytes) const {
        if (bytes.size() != size_)
            throw FormatError("record is cut short: " + std::to_string(bytes.size()) + " of " + std::to_string(size_) + " bytes");
        R record{};
        for (const auto& f : fields_) {
            try {
                f.decode(record, bytes.data() + f.offset, f);
            } catch (const FormatError& e) {
                throw FormatError(std::string("field '") + f.name + "' (offset " + std::to_string(f.offset) + "): " + e.what());
            }
        }
        return record;
    }

    // Writes one record into `out` (exactly one record long); uncovered bytes become zero.
    // Text too long for its field is cut; check() tells about it beforehand.
    void encode(const R& record, std::span<std::uint8_t> out) const {
        if (out.size() != size_) throw std::logic_error(kindName_ + ": output is not one record long");
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        for (const auto& f : fields_) f.encode(record, out.data() + f.offset, f);
    }
    Bytes encode(const R& record) const {
        Bytes out(size_);
        encode(record, out);
        return out;
    }

    // The first field that cannot be written exactly as it stands, as "field 'x': why";
    // empty when the whole record can.
    std::string check(const R& record) const {
        for (const auto& f : fields_) {
            auto problem = f.check(record, f);
            if (!problem.empty()) return std::string("field '") + f.name + "': " + problem;
        }
        return {};
    }

private:
    std::string kindName_;
    std::size_t size_;
    std::vector<Field<R>> fields_;
};

// Splits a file into records of `recordSize` bytes; a trailing part record is a FormatError
// ("cut short"). The message starts with `fileName`.
std::vector<ByteView> splitRecords(ByteView file, std::size_t recordSize, std::string_view fileName);

// Decodes every record of `records` with `layout`; an error names the file, the record
// (counted from 1 in the file, `firstNumber` for the first one given) and the field.
template <class R>
std::vector<R> decodeAll(const Layout<R>& layout, const std::vector<ByteView>& records, std::string_view fileName,
                         std::size_t firstNumber = 1) {
    std::vector<R> out;
    out.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        try {
            out.push_back(layout.decode(records[i]));
        } catch (const FormatError& e) {
            throw FormatError(std::string(fileName) + ": record " + std::to_string(firstNumber + i) + ": " + e.what());
        }
    }
    return out;
}

}  // namespace tavrel::codec
