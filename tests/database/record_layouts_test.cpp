// Every binary record layout against the published layouts of the files, field by field: offset,
// size and type. The expected layouts below are typed from the file descriptions, not taken from
// the reader's and writer's own table. Each field gets distinctive bytes of its published type at
// its published offset; the reader must give them back in the right member, and the writer must
// put them back where they were.
#include "database/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace tavrel::db {
namespace {

using codec::Bytes;
using codec::Layout;

enum class Type { U8, Char, I16, U16, I32, Single, Double, Text, ShortString };

const char* typeName(Type t) {
    switch (t) {
        case Type::U8: return "uint8";
        case Type::Char: return "char";
        case Type::I16: return "int16";
        case Type::U16: return "uint16";
        case Type::I32: return "int32";
        case Type::Single: return "Single";
        case Type::Double: return "double";
        case Type::Text: return "chars";
        case Type::ShortString: return "length-prefixed string";
    }
    return "?";
}

std::size_t elementSize(Type t) {
    switch (t) {
        case Type::U8: case Type::Char: return 1;
        case Type::I16: case Type::U16: return 2;
        case Type::I32: case Type::Single: return 4;
        case Type::Double: return 8;
        case Type::Text: case Type::ShortString: return 1;
    }
    return 1;
}

template <class T>
struct ArrayTraits : std::false_type {};
template <class T, std::size_t N>
struct ArrayTraits<std::array<T, N>> : std::true_type {};

template <class>
struct RecordOf;
template <class R, class T>
struct RecordOf<T R::*> {
    using Record = R;
    using Member = T;
};

// One field of a published layout and the member of the record that holds it.
template <class R>
struct Expected {
    const char* meaning;
    std::size_t offset, size;
    Type type;
    double value = std::numeric_limits<double>::quiet_NaN();  // a value the field must hold (a range), else made up
    std::function<std::vector<double>(const R&)> numbers;
    std::function<std::string(const R&)> text;
};

template <auto Member>
auto field(const char* meaning, std::size_t offset, std::size_t size, Type type,
           double value = std::numeric_limits<double>::quiet_NaN()) {
    using R = typename RecordOf<decltype(Member)>::Record;
    using M = typename RecordOf<decltype(Member)>::Member;
    Expected<R> e{meaning, offset, size, type, value, {}, {}};
    if constexpr (std::is_same_v<M, std::string>) {
        e.text = [](const R& r) { return r.*Member; };
    } else if constexpr (ArrayTraits<M>::value) {
        e.numbers = [](const R& r) {
            std::vector<double> v;
            for (auto x : r.*Member) v.push_back(static_cast<double>(x));
            return v;
        };
    } else {
        e.numbers = [](const R& r) { return std::vector<double>{static_cast<double>(r.*Member)}; };
    }
    return e;
}

// The distinctive value of element `e` of field `k`: no two fields of one record share one, signed
// fields are negative, fractions tell a Single from a double.
template <class R>
double madeUp(const Expected<R>& f, std::size_t k, std::size_t e) {
    if (!std::isnan(f.value)) return f.value;
    switch (f.type) {
        case Type::U8: return static_cast<double>(1 + (k * 29 + e * 7) % 200);
        case Type::Char: return static_cast<double>('A' + (k + e) % 26);
        case Type::I16: case Type::I32: return -static_cast<double>(1000 + k * 100 + e);
        case Type::U16: return static_cast<double>(40000 + k * 100 + e);
        case Type::Single: return static_cast<double>(k + 1) * 10 + static_cast<double>(e) + 0.25;
        case Type::Double: return static_cast<double>(k + 1) * 10 + static_cast<double>(e) + 0.125 + 1e-9;
        default: return 0;
    }
}

// Writes one value of `type` at `at`, little-endian, by hand.
void put(std::uint8_t* at, Type type, double v) {
    std::uint64_t raw = 0;
    switch (type) {
        case Type::U8: case Type::Char: raw = static_cast<std::uint8_t>(v); break;
        case Type::I16: raw = static_cast<std::uint16_t>(static_cast<std::int16_t>(v)); break;
        case Type::U16: raw = static_cast<std::uint16_t>(v); break;
        case Type::I32: raw = static_cast<std::uint32_t>(static_cast<std::int32_t>(v)); break;
        case Type::Single: {
            const float f = static_cast<float>(v);
            std::uint32_t u;
            std::memcpy(&u, &f, 4);
            raw = u;
            break;
        }
        case Type::Double: std::memcpy(&raw, &v, 8); break;
        default: break;
    }
    for (std::size_t i = 0; i < elementSize(type); ++i) at[i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

std::string textFor(std::size_t k, std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += static_cast<char>('a' + (k * 5 + i) % 26);
    return s;
}

template <class R>
void checkLayout(const Layout<R>& layout, std::size_t recordSize, const std::vector<Expected<R>>& fields) {
    const std::string kind = layout.kindName();
    ASSERT_EQ(layout.size(), recordSize) << kind << ": record size";

    // The published fields themselves: inside the record, no overlap, sizes a whole number of elements.
    std::vector<int> owner(recordSize, -1);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const auto& f = fields[k];
        ASSERT_LE(f.offset + f.size, recordSize) << kind << ": '" << f.meaning << "'";
        ASSERT_EQ(f.size % elementSize(f.type), 0u) << kind << ": '" << f.meaning << "'";
        for (std::size_t i = f.offset; i < f.offset + f.size; ++i) {
            ASSERT_EQ(owner[i], -1) << kind << ": '" << f.meaning << "' overlaps another published field";
            owner[i] = static_cast<int>(k);
        }
    }

    // Each field of the layout is exactly one published field (same offset, same size).
    std::set<std::size_t> matched;
    for (const auto& lf : layout.fields()) {
        bool found = false;
        for (std::size_t k = 0; k < fields.size(); ++k)
            if (fields[k].offset == lf.offset && fields[k].size == lf.size) {
                found = matched.insert(k).second;
                break;
            }
        EXPECT_TRUE(found) << kind << ": the layout's field '" << lf.name << "' at offset " << lf.offset << " ("
                           << lf.size << " bytes) is no field of the published layout";
    }
    for (std::size_t k = 0; k < fields.size(); ++k)
        EXPECT_TRUE(matched.count(k)) << kind << ": '" << fields[k].meaning << "' (offset " << fields[k].offset << ", "
                                      << fields[k].size << " bytes, " << typeName(fields[k].type)
                                      << ") is not a field of the layout";

    // Distinctive bytes of the published type at the published offset of every field.
    Bytes bytes(recordSize, 0);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const auto& f = fields[k];
        if (f.type == Type::Text) {
            const std::string t = textFor(k, f.size);
            std::memcpy(bytes.data() + f.offset, t.data(), t.size());
        } else if (f.type == Type::ShortString) {
            const std::string t = textFor(k, f.size - 1);
            bytes[f.offset] = static_cast<std::uint8_t>(t.size());
            std::memcpy(bytes.data() + f.offset + 1, t.data(), t.size());
        } else {
            for (std::size_t e = 0; e < f.size / elementSize(f.type); ++e)
                put(bytes.data() + f.offset + e * elementSize(f.type), f.type, madeUp(f, k, e));
        }
    }

    R record{};
    try {
        record = layout.decode(bytes);
    } catch (const codec::FormatError& e) {
        FAIL() << kind << ": " << e.what();
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const auto& f = fields[k];
        const std::string where = kind + ": '" + f.meaning + "' at offset " + std::to_string(f.offset) + " (" +
                                  std::to_string(f.size) + " bytes, " + typeName(f.type) + ")";
        if (f.type == Type::Text || f.type == Type::ShortString) {
            ASSERT_TRUE(f.text) << where << ": the record holds no text there";
            EXPECT_EQ(f.text(record), textFor(k, f.type == Type::Text ? f.size : f.size - 1)) << where;
            continue;
        }
        ASSERT_TRUE(f.numbers) << where << ": the record holds no number there";
        const std::vector<double> got = f.numbers(record);
        const std::size_t count = f.size / elementSize(f.type);
        ASSERT_EQ(got.size(), count) << where << ": number of values";
        for (std::size_t e = 0; e < count; ++e) {
            const double want = madeUp(f, k, e);
            const double tolerance = f.type == Type::Single ? 1e-6 : 0.0;
            EXPECT_NEAR(got[e], want, tolerance) << where << ", value " << e + 1 << ": read " << got[e] << ", expected " << want;
        }
    }

    // The writer puts every field back where it was, and nothing anywhere else.
    const Bytes written = layout.encode(record);
    ASSERT_EQ(written.size(), recordSize);
    for (std::size_t i = 0; i < recordSize; ++i) {
        if (written[i] == bytes[i]) continue;
        const std::string what = owner[i] < 0 ? std::string("a byte of no field") : fields[owner[i]].meaning;
        ADD_FAILURE() << kind << ": byte " << i << " (" << what << ") written as " << int(written[i]) << ", expected "
                      << int(bytes[i]);
        break;
    }
}

// ---- catalogue files ----------------------------------------------------------------------------

TEST(PublishedRecordLayouts, CatalogueFiles) {
    {
        using R = HeaderRecord;  // "header5.ZPT"
        checkLayout(headerLayout(), 43,
                    {field<&R::number>("format version / family or refrigerant number", 0, 2, Type::I16),
                     field<&R::name>("name", 2, 35, Type::Text),
                     field<&R::letter37>("refrigerant mark / family second letter", 37, 1, Type::Char),
                     field<&R::letter38>("family kind / glide letter", 38, 1, Type::Char),
                     field<&R::value>("date / range code / isentropic exponent", 39, 4, Type::Single)});
    }
    {
        using R = EnvTypeRecord;  // "envtype5.ZPT"
        checkLayout(envTypeLayout(), 39,
                    {field<&R::name>("name", 0, 25, Type::Text), field<&R::code>("code", 25, 2, Type::I16),
                     field<&R::flag>("flag", 27, 2, Type::I16),
                     field<&R::frequency>("frequency / envelope class", 29, 2, Type::I16),
                     field<&R::value1>("date / voltage / kept value", 31, 4, Type::Single),
                     field<&R::value2>("phases / kept value", 35, 4, Type::Single)});
    }
    {
        using R = TecHeadRecord;  // "header25.ZPT"
        checkLayout(tecHeadLayout(), 4,
                    {field<&R::number>("heading number", 0, 2, Type::U16), field<&R::kept>("kept byte", 2, 1, Type::U8),
                     field<&R::prefix>("prefix letter", 3, 1, Type::Char)});
    }
    {
        using R = MotorCodeRecord;  // "motcod5.ZPT"
        checkLayout(motorCodeLayout(), 70,
                    {field<&R::number>("motor-code number", 0, 2, Type::U16), field<&R::code>("motor code", 2, 3, Type::Text),
                     field<&R::supply>("supply text", 5, 16, Type::Text),
                     field<&R::voltage>("voltage text", 21, 15, Type::Text),
                     field<&R::connection>("connection type", 36, 15, Type::Text),
                     field<&R::starting>("starting text", 51, 15, Type::Text),
                     field<&R::current>("current value / date", 66, 4, Type::Single)});
    }
}

// ---- model data files ----------------------------------------------------------------------------

TEST(PublishedRecordLayouts, ModelFiles) {
    {
        using R = CompressorRecord;  // "comp5.ZPT"
        checkLayout(compressorLayout(), 162,
                    {field<&R::id>("catalogue id", 0, 2, Type::U16), field<&R::ordering>("ordering attribute", 2, 2, Type::U16),
                     field<&R::name>("model name", 4, 25, Type::Text), field<&R::classLetter>("class letter", 29, 1, Type::Char),
                     field<&R::family>("family number", 30, 2, Type::I16),
                     field<&R::refrigerant>("refrigerant number", 32, 2, Type::I16),
                     field<&R::supply>("power-supply code", 34, 2, Type::I16),
                     field<&R::motorCodes>("motor-code numbers", 36, 20, Type::U8),
                     field<&R::crates>("first, second and third performance record numbers", 56, 6, Type::U16),
                     field<&R::capacityFactor>("capacity factor", 62, 4, Type::Single),
                     field<&R::powerFactor>("power factor", 66, 4, Type::Single),
                     field<&R::currentFactor>("current factor", 70, 4, Type::Single),
                     field<&R::attributeA>("kept attribute A", 74, 2, Type::U16),
                     field<&R::attributeB>("kept attribute B", 76, 2, Type::U16),
                     field<&R::attributeC>("kept attribute C", 78, 2, Type::U16),
                     field<&R::attributeD>("kept attribute D", 80, 2, Type::U16),
                     field<&R::attributeE>("kept attribute E", 124, 2, Type::U16),
                     field<&R::ratingCode>("rating code", 126, 1, Type::U8)});
    }
    {
        using R = UnitRecord;  // "cond5.ZPT"
        checkLayout(unitLayout(), 153,
                    {field<&R::id>("catalogue id", 0, 2, Type::U16), field<&R::name>("unit name", 2, 25, Type::Text),
                     field<&R::classLetter>("class letter", 27, 1, Type::Char),
                     field<&R::family>("family number", 28, 2, Type::I16),
                     field<&R::compressorId>("compressor catalogue id", 30, 2, Type::U16),
                     field<&R::motorCodes>("motor-code numbers", 32, 20, Type::U8),
                     field<&R::condenserUA>("unit value 1: condenser UA", 52, 4, Type::Single),
                     field<&R::fanPower>("unit value 2: fan power", 56, 4, Type::Single),
                     field<&R::attributeA>("kept attribute A", 60, 2, Type::U16),
                     field<&R::attributeC>("kept attribute C", 62, 2, Type::U16),
                     field<&R::attributeD>("kept attribute D", 64, 2, Type::U16),
                     field<&R::ratingCode>("rating code", 110, 1, Type::U8),
                     field<&R::maxCondensingPressure>("unit value 3: maximum condensing pressure", 111, 4, Type::Single),
                     field<&R::unitFlag>("unit flag", 115, 2, Type::I16),
                     field<&R::erpKind>("unit kind code", 152, 1, Type::U8)});
    }
    {
        using R = TechRecord;  // "comptech5.ZPT", "condtech5.ZPT"
        checkLayout(techLayout(), 43,
                    {field<&R::modelId>("catalogue id", 0, 2, Type::U16), field<&R::heading>("heading number", 2, 2, Type::U16),
                     field<&R::text>("value text", 4, 35, Type::Text), field<&R::value>("value", 39, 4, Type::U8)});
    }
    {
        using R = AccessoryRecord;  // "access5.ZPT"
        checkLayout(accessoryLayout(), 8,
                    {field<&R::modelId>("catalogue id", 0, 2, Type::U16), field<&R::heading>("heading number", 2, 2, Type::U16),
                     field<&R::textNumber>("text number", 4, 2, Type::U16),
                     field<&R::product>("product letter", 6, 1, Type::Char),
                     field<&R::inclusion>("included / optional", 7, 1, Type::Char)});
    }
    {
        using R = EnvPointRecord;  // "ENVDATA5.ZPT"
        checkLayout(envPointLayout(), 15,
                    {field<&R::crate>("performance record number", 0, 2, Type::U16),
                     field<&R::slot>("envelope slot", 2, 1, Type::U8, 5),
                     field<&R::boundary>("point flag", 3, 2, Type::U16),
                     field<&R::condensing>("condensing value", 5, 4, Type::Single),
                     field<&R::evaporating>("evaporating temperature", 9, 4, Type::Single),
                     field<&R::speed>("speed or step value", 13, 2, Type::U16)});
    }
    {
        using R = CapControlRecord;  // "rpmData.ZPT"
        checkLayout(capControlLayout(), 324,
                    {field<&R::crate>("performance record number", 0, 2, Type::U16),
                     field<&R::kind>("control kind", 2, 2, Type::I16), field<&R::K>("K1..K10", 4, 80, Type::Double),
                     field<&R::P>("P1..P10", 84, 80, Type::Double), field<&R::M>("M1..M10", 164, 80, Type::Double),
                     field<&R::I>("I1..I10", 244, 80, Type::Double)});
    }
    {
        using R = DrawingRecord;  // "draw6.ZPT"
        checkLayout(drawingLayout(), 40,
                    {field<&R::modelId>("catalogue id", 0, 4, Type::I32), field<&R::name>("drawing name", 4, 35, Type::Text),
                     field<&R::product>("product letter", 39, 1, Type::Char)});
    }
}

// The compressor performance record ("CRATE5.ZPT"), with the bytes the calculation does not use.
TEST(PublishedRecordLayouts, PerformanceRecord) {
    using R = CrateRecord;
    checkLayout(crateLayout(), 470,
                {field<&R::number>("performance record number", 0, 2, Type::U16),
                 field<&R::spare2>("unused bytes 2", 2, 2, Type::U8),
                 field<&R::displacement>("displacement", 4, 8, Type::Double),
                 field<&R::spare12>("unused bytes 12", 12, 8, Type::U8),
                 field<&R::maxPowerInput>("maximum power input", 20, 8, Type::Double),
                 field<&R::maxDischargeTemp>("maximum discharge temperature", 28, 8, Type::Double),
                 field<&R::spare36>("unused bytes 36", 36, 40, Type::U8),
                 field<&R::typeCode>("compressor type code", 76, 1, Type::U8),
                 field<&R::optionFlags>("option flags", 77, 1, Type::U8),
                 field<&R::spare78>("unused byte 78", 78, 1, Type::U8),
                 field<&R::volumeRatio>("built-in volume ratio", 79, 4, Type::Single),
                 field<&R::dataKind>("data kind", 83, 1, Type::U8),
                 field<&R::blockA>("coefficient block A", 84, 80, Type::Double),
                 field<&R::blockB>("coefficient block B", 164, 80, Type::Double),
                 field<&R::blockC>("coefficient block C", 244, 80, Type::Double),
                 field<&R::blockD>("coefficient block D", 324, 80, Type::Double),
                 field<&R::unitFlags>("unit flags", 404, 2, Type::U16),
                 field<&R::powerUnit>("power unit", 406, 2, Type::U16),
                 field<&R::lossPowerFlags>("loss-power flags", 408, 2, Type::U16),
                 field<&R::massFlowUnit>("mass-flow unit", 410, 2, Type::U16),
                 field<&R::nominalSpeed>("nominal speed", 412, 2, Type::U16),
                 field<&R::ratingSuperheatFlag>("rating superheat flag", 414, 2, Type::I16),
                 field<&R::ratingSuction>("rating suction value", 416, 4, Type::Single),
                 field<&R::ratingSubcooling>("rating subcooling", 420, 4, Type::Single),
                 field<&R::spare424>("unused bytes 424", 424, 2, Type::U8),
                 field<&R::dataStatus>("data status bits", 426, 2, Type::U16),
                 field<&R::envelopeIds>("envelope ids of slots 1 to 6", 428, 12, Type::U16),
                 field<&R::envelopeTypes>("envelope type bytes of slots 1 to 6", 440, 6, Type::U8),
                 field<&R::suctionCorrection>("suction correction coefficient", 446, 4, Type::Single),
                 field<&R::spare450>("unused bytes 450", 450, 8, Type::U8),
                 field<&R::minSuperheat>("minimum superheat", 458, 8, Type::Double),
                 field<&R::suctionCorrection2>("second suction correction coefficient", 466, 4, Type::Single)});
}

// The valve files: correction rows, models and technical data.
TEST(PublishedRecordLayouts, ValveFiles) {
    {
        using R = ValveRowRecord;  // "verdkorr5.ZPT"
        checkLayout(valveRowLayout(), 261,
                    {field<&R::range>("range number", 0, 2, Type::U16), field<&R::kept>("kept 16-bit value", 2, 2, Type::I16),
                     field<&R::kind>("kind letter", 4, 1, Type::Char),
                     field<&R::liquidStart>("start liquid temperature / date", 5, 4, Type::Single),
                     field<&R::evaporatingStart>("start evaporating temperature", 9, 4, Type::Single),
                     field<&R::rowValue>("row value", 13, 8, Type::Double),
                     field<&R::factors>("30 correction factors", 21, 240, Type::Double)});
    }
    {
        using R = ValveRecord;  // "verdmod.ZPT"
        checkLayout(valveLayout(), 112,
                    {field<&R::id>("catalogue id", 0, 2, Type::U16), field<&R::name>("model name", 2, 25, Type::Text),
                     field<&R::secondName>("second name", 27, 25, Type::Text),
                     field<&R::family>("family number", 52, 2, Type::I16),
                     field<&R::refrigerant>("refrigerant number", 54, 2, Type::I16),
                     field<&R::range>("valve range number", 56, 2, Type::U16),
                     field<&R::nominal>("valve value 1", 58, 4, Type::Single),
                     field<&R::second>("valve value 2", 62, 4, Type::Single),
                     field<&R::attributeC>("kept attribute C", 66, 2, Type::U16),
                     field<&R::attributeD>("kept attribute D", 68, 2, Type::U16)});
    }
    {
        using R = ValveTechRecord;  // "verdtech.ZPT"
        checkLayout(valveTechLayout(), 68,
                    {field<&R::valveId>("valve catalogue id", 0, 2, Type::U16),
                     field<&R::heading>("technical heading number", 2, 2, Type::U16),
                     field<&R::text1>("25-character text", 4, 25, Type::Text),
                     field<&R::text2>("35-character text", 29, 35, Type::Text), field<&R::value>("value", 64, 4, Type::U8)});
    }
}

// ---- the user's files and the program's other files ----------------------------------------------

TEST(PublishedRecordLayouts, HeatPumpFile) {
    {
        using R = HeatPumpRecord;
        checkLayout(heatPumpLayout(), 177,
                    {field<&R::number>("record number", 0, 2, Type::U16), field<&R::name>("heat-pump name", 2, 25, Type::Text),
                     field<&R::classLetter>("compressor class letter", 27, 1, Type::Char),
                     field<&R::sourceKind>("source kind", 28, 1, Type::Char),
                     field<&R::family>("family number", 29, 2, Type::I16),
                     field<&R::compressorId>("compressor catalogue id", 31, 2, Type::U16),
                     field<&R::motorCodes>("motor-code numbers", 33, 20, Type::U8),
                     field<&R::auxPower>("auxiliary power, kW", 53, 4, Type::Single),
                     field<&R::superheat>("superheat, K", 57, 4, Type::Single),
                     field<&R::subcooling>("subcooling, K", 61, 4, Type::Single),
                     field<&R::e1>("e1, evaporator TD slope", 65, 8, Type::Double),
                     field<&R::e2>("e2, evaporator TD at source 0 °C", 73, 8, Type::Double),
                     field<&R::eMin>("e_min, minimum evaporator TD", 81, 8, Type::Double),
                     field<&R::eMax>("e_max, maximum evaporator TD", 89, 8, Type::Double),
                     field<&R::c1>("c1, condenser TD slope", 97, 8, Type::Double),
                     field<&R::c2>("c2, condenser TD at water 0 °C", 105, 8, Type::Double),
                     field<&R::cMin>("c_min, minimum condenser TD", 113, 8, Type::Double),
                     field<&R::cMax>("c_max, maximum condenser TD", 121, 8, Type::Double),
                     field<&R::defrostCapacity>("defrost capacity reduction, %", 129, 8, Type::Double),
                     field<&R::defrostPower>("defrost power reduction, %", 137, 8, Type::Double),
                     field<&R::defrostEvaporating>("defrost evaporating limit, °C", 145, 8, Type::Double),
                     field<&R::defrostSource>("defrost source limit, °C", 153, 8, Type::Double),
                     field<&R::cycling>("cycling coefficient", 161, 8, Type::Double),
                     field<&R::trailer>("trailer 1, 0, 0, 0", 169, 8, Type::U16)});
    }
    {
        using R = HeatPumpHeader;
        checkLayout(heatPumpHeaderLayout(), 177,
                    {field<&R::date>("catalogue date", 53, 4, Type::Single), field<&R::zero1>("zero", 57, 4, Type::Single),
                     field<&R::zero2>("zero", 61, 4, Type::Single), field<&R::trailer>("1, 0, 0, 0", 169, 8, Type::U16)});
    }
}

TEST(PublishedRecordLayouts, CustomTablesAndClimatePlaces) {
    {
        using R = CustomTableRecord;  // "table.dat"
        checkLayout(customTableLayout(), 452,
                    {field<&R::name>("table name", 0, 256, Type::ShortString),
                     field<&R::productMode>("product mode", 256, 4, Type::I32),
                     field<&R::unitSystem>("unit system", 260, 4, Type::I32),
                     field<&R::ignored>("ignored word", 264, 4, Type::I32),
                     field<&R::condensingCount>("number of condensing values", 268, 4, Type::I32, 17),
                     field<&R::evaporatingCount>("number of evaporating values", 272, 4, Type::I32, 22),
                     field<&R::evaporating>("evaporating values", 276, 88, Type::Single),
                     field<&R::condensing>("condensing values", 364, 88, Type::Single)});
    }
    {
        using R = PlaceRecord;  // "daynight.dat"
        checkLayout(placeLayout(), 174,
                    {field<&R::name>("place name", 0, 30, Type::ShortString),
                     field<&R::temperature>("bin temperatures", 30, 48, Type::Single),
                     field<&R::dayHours>("day hours", 78, 48, Type::I32, 1234),
                     field<&R::nightHours>("night hours", 126, 48, Type::I32, 567)});
    }
}

}  // namespace
}  // namespace tavrel::db
