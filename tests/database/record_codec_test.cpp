// The record codec: little-endian numbers, 8-bit text, bounds and the layout table.
#include "core/record_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrel::codec {
namespace {

TEST(RecordCodec, NumbersAreLittleEndianByteForByte) {
    Bytes b(16, 0);
    store<std::uint16_t>(b, 0, 0x1234);
    store<std::int16_t>(b, 2, -2);
    store<float>(b, 4, 1.0f);  // IEEE 754: 0x3F800000
    store<double>(b, 8, -2.0);  // 0xC000000000000000
    EXPECT_EQ(b[0], 0x34);
    EXPECT_EQ(b[1], 0x12);
    EXPECT_EQ(b[2], 0xFE);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(b[4], 0x00);
    EXPECT_EQ(b[7], 0x3F);
    EXPECT_EQ(b[6], 0x80);
    EXPECT_EQ(b[15], 0xC0);
    EXPECT_EQ(load<std::uint16_t>(b, 0), 0x1234);
    EXPECT_EQ(load<std::int16_t>(b, 2), -2);
    EXPECT_EQ(load<float>(b, 4), 1.0f);
    EXPECT_EQ(load<double>(b, 8), -2.0);
}

TEST(RecordCodec, ReadsAndWritesOutsideTheBytesAreErrors) {
    Bytes b(3, 0);
    EXPECT_THROW(load<std::uint32_t>(b, 0), FormatError);
    EXPECT_THROW(load<std::uint16_t>(b, 2), FormatError);
    EXPECT_THROW(load<std::uint8_t>(b, 3), FormatError);
    EXPECT_THROW(load<std::uint8_t>(b, std::numeric_limits<std::size_t>::max()), FormatError);
    EXPECT_THROW(store<std::uint16_t>(b, 2, 1), FormatError);
    EXPECT_NO_THROW(load<std::uint16_t>(b, 1));
}

TEST(RecordCodec, Windows1252TextConvertsBothWays) {
    // 0x80 is the euro sign, 0xE9 e acute, 0x96 the en dash.
    std::string bytes = "\x80 caf\xE9 \x96";
    std::string utf8 = cp1252ToUtf8(bytes);
    EXPECT_EQ(utf8, "\xE2\x82\xAC caf\xC3\xA9 \xE2\x80\x93");
    EXPECT_EQ(utf8ToCp1252(utf8), bytes);
    EXPECT_FALSE(utf8ToCp1252("\xE4\xB8\xAD"));  // a CJK character has no 8-bit form
    EXPECT_FALSE(utf8ToCp1252("\xC3"));          // cut-off UTF-8
    for (int b = 0; b < 256; ++b) {              // every byte survives the trip
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(one)), one) << b;
    }
}

TEST(RecordCodec, TextProblemsAreNamed) {
    EXPECT_EQ(textProblem("R404A"), "");
    EXPECT_NE(textProblem("a\tb").find("control character"), std::string::npos);
    EXPECT_NE(textProblem("\xE4\xB8\xAD").find("cannot be stored"), std::string::npos);
    EXPECT_NE(textProblem("\xFF").find("not valid UTF-8"), std::string::npos);
}

struct Sample {
    std::uint16_t id = 0;
    std::string name;
    std::string zname;
    std::string pname;
    float f = 0;
    std::array<double, 2> pair{};
    std::int32_t count = 0;
    char letter = ' ';
};

const Layout<Sample>& sampleLayout() {
    static const Layout<Sample> layout(
        "sample", 48,
        {number<&Sample::id>("id", 0), text<&Sample::name>("name", 2, 6),
         text<&Sample::zname>("zname", 8, 4, TextKind::ZeroEnded),
         text<&Sample::pname>("pname", 12, 5, TextKind::LengthPrefixed), number<&Sample::f>("f", 17),
         number<&Sample::pair>("pair", 21), number<&Sample::count>("count", 37).within(0, 22),
         number<&Sample::letter>("letter", 41)});
    return layout;
}

TEST(RecordLayout, WritesTextPaddedAsItsKindAsksAndReadsItBack) {
    Sample s;
    s.id = 7;
    s.name = "AB";
    s.zname = "XY";
    s.pname = "Q R";
    s.f = 1.5f;
    s.pair = {1.0, -1.0};
    s.count = 22;
    s.letter = 'R';
    auto bytes = sampleLayout().encode(s);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 8), "AB    ");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), std::string("XY\0\0", 4));
    EXPECT_EQ(bytes[12], 3);
    EXPECT_EQ(std::string(bytes.begin() + 13, bytes.begin() + 17), std::string("Q R\0", 4));
    EXPECT_EQ(bytes[41], 'R');
    for (std::size_t i = 42; i < 48; ++i) EXPECT_EQ(bytes[i], 0) << "uncovered byte " << i;

    Sample back = sampleLayout().decode(bytes);
    EXPECT_EQ(back.id, 7);
    EXPECT_EQ(back.name, "AB");
    EXPECT_EQ(back.zname, "XY");
    EXPECT_EQ(back.pname, "Q R");
    EXPECT_EQ(back.f, 1.5f);
    EXPECT_EQ(back.pair[1], -1.0);
    EXPECT_EQ(back.count, 22);
    EXPECT_EQ(back.letter, 'R');
    EXPECT_EQ(sampleLayout().encode(back), bytes);
}

TEST(RecordLayout, ReadingTrimsBlanksAndStopsAtAZeroByte) {
    Bytes bytes(48, 0);
    std::string raw = " AB\0zz";  // a zero byte ends blank-padded text too
    std::copy(raw.begin(), raw.end(), bytes.begin() + 2);
    std::string full = "WXYZ";  // zero-ended text filling the whole field
    std::copy(full.begin(), full.end(), bytes.begin() + 8);
    Sample s = sampleLayout().decode(bytes);
    EXPECT_EQ(s.name, "AB");
    EXPECT_EQ(s.zname, "WXYZ");
    EXPECT_EQ(s.pname, "");
}

TEST(RecordLayout, BadRecordsGiveErrorsNamingTheField) {
    auto good = sampleLayout().encode(Sample{});
    struct Case {
        const char* what;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
        const char* field;
        const char* reason;
    };
    const std::uint8_t nanFloat[4] = {0x00, 0x00, 0xC0, 0x7F};
    const Case cases[] = {
        {"control byte in text", 3, {0x01}, "'name'", "byte 0x01"},
        {"undefined 8-bit byte", 8, {0x81}, "'zname'", "byte 0x81"},
        {"length byte beyond the field", 12, {5}, "'pname'", "length byte 5"},
        {"not a number", 17, {nanFloat[0], nanFloat[1], nanFloat[2], nanFloat[3]}, "'f'", "finite"},
        {"count out of range", 37, {23, 0, 0, 0}, "'count'", "out of range 0 to 22"},
        {"negative count", 37, {0xFF, 0xFF, 0xFF, 0xFF}, "'count'", "out of range"},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        try {
            sampleLayout().decode(bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const FormatError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.field), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        }
    }
    EXPECT_THROW(sampleLayout().decode(ByteView(good.data(), 47)), FormatError);
}

TEST(RecordLayout, CheckTellsWhatCannotBeWrittenExactly) {
    Sample s;
    EXPECT_EQ(sampleLayout().check(s), "");
    s.name = "TOOLONG";
    EXPECT_NE(sampleLayout().check(s).find("field 'name': text of 7 characters is longer than the field's 6"),
              std::string::npos);
    s.name = " A";
    EXPECT_NE(sampleLayout().check(s).find("blanks"), std::string::npos);
    s.name = "A";
    s.pair[1] = std::numeric_limits<double>::infinity();
    EXPECT_NE(sampleLayout().check(s).find("field 'pair': value 2: not a finite number"), std::string::npos);
    s.pair[1] = 0;
    s.count = 40;
    EXPECT_NE(sampleLayout().check(s).find("'count'"), std::string::npos);
}

TEST(RecordLayout, TextTooLongIsCutOnWriting) {
    Sample s;
    s.name = "ABCDEFGH";
    s.pname = "LONGER";
    Sample back = sampleLayout().decode(sampleLayout().encode(s));
    EXPECT_EQ(back.name, "ABCDEF");
    EXPECT_EQ(back.pname, "LONG");
}

TEST(RecordLayout, OverlappingOrOutsideFieldsAreRejectedAtDefinition) {
    EXPECT_THROW((Layout<Sample>("bad", 4, {number<&Sample::id>("id", 0), number<&Sample::f>("f", 1)})),
                 std::logic_error);
    EXPECT_THROW((Layout<Sample>("bad", 4, {number<&Sample::f>("f", 2)})), std::logic_error);
}

TEST(RecordFileSplit, APartRecordAtTheEndIsCutShort) {
    Bytes file(10, 0);
    EXPECT_EQ(splitRecords(file, 5, "x.ZPT").size(), 2u);
    EXPECT_EQ(splitRecords(ByteView(), 5, "x.ZPT").size(), 0u);
    try {
        splitRecords(ByteView(file.data(), 9), 5, "x.ZPT");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("x.ZPT: record 2 is cut short"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace tavrel::codec
