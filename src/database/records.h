// The records of every binary file Tavrel reads and writes, each with the one layout table
// that both the reader and the writer use. Field names follow the catalogue's own names;
// text is held as UTF-8 and stored as 8-bit Windows-1252 text.
#pragma once

#include "core/record_codec.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::db {

// ---- catalogue files -------------------------------------------------------------------------

// "header5.ZPT", 43 bytes: the control record (format version, catalogue name, catalogue date),
// then family records and refrigerant records.
struct HeaderRecord {
    std::int16_t number = 0;  // control record: format version; family or refrigerant number
    std::string name;         // 35
    char letter37 = ' ';      // "R" marks a refrigerant; a family's second letter
    char letter38 = ' ';      // family kind "C", "H", "U", "V"; a refrigerant's glide letter
    float value = 0;          // control record: catalogue date; family: range code; refrigerant: isentropic exponent
};
const codec::Layout<HeaderRecord>& headerLayout();
inline constexpr std::int16_t kFormatVersion = 810;

// "envtype5.ZPT", 39 bytes: envelope types and power supplies in one list.
struct EnvTypeRecord {
    std::string name;            // 25, ended by a zero byte or filling all 25
    std::int16_t code = 0;       // envelope-type code or power-supply code
    std::int16_t flag = 0;       // non-zero = set
    std::int16_t frequency = 0;  // above 39: a power supply's frequency in Hz; else the envelope class
    float value1 = 0;            // control record: catalogue date; supply: voltage; envelope type: limit value
    float value2 = 0;            // supply: number of phases; envelope type: kept
};
const codec::Layout<EnvTypeRecord>& envTypeLayout();

// "header25.ZPT", 4 bytes: technical headings (the first record is skipped).
struct TecHeadRecord {
    std::uint16_t number = 0;
    std::uint8_t kept = 0;
    char prefix = ' ';  // "M" mechanical, "E" electrical, others
};
const codec::Layout<TecHeadRecord>& tecHeadLayout();

// "motcod5.ZPT", 70 bytes: motor codes.
struct MotorCodeRecord {
    std::uint16_t number = 0;
    std::string code;        // 3
    std::string supply;      // 16
    std::string voltage;     // 15; its number is a model's motor voltage override
    std::string connection;  // 15
    std::string starting;    // 15
    float current = 0;       // control record: catalogue date
};
const codec::Layout<MotorCodeRecord>& motorCodeLayout();

// ---- model files -------------------------------------------------------------------------------

using MotorCodes = std::array<std::uint8_t, 20>;

// "comp5.ZPT", 162 bytes: one compressor model.
struct CompressorRecord {
    std::uint16_t id = 0;
    std::uint16_t ordering = 0;
    std::string name;  // 25
    char classLetter = 'C';
    std::int16_t family = 0;
    std::int16_t refrigerant = 0;
    std::int16_t supply = 0;
    MotorCodes motorCodes{};
    std::array<std::uint16_t, 3> crates{};  // performance record numbers; the first 0 marks an unused record
    float capacityFactor = 1;               // control record: catalogue date
    float powerFactor = 1;
    float currentFactor = 1;
    std::uint16_t attributeA = 0, attributeB = 0, attributeC = 0, attributeD = 0;
    std::uint16_t attributeE = 0;
    std::uint8_t ratingCode = 0;
};
const codec::Layout<CompressorRecord>& compressorLayout();

// "cond5.ZPT", 153 bytes: one condensing unit.
struct UnitRecord {
    std::uint16_t id = 0;
    std::string name;  // 25
    char classLetter = 'U';
    std::int16_t family = 0;
    std::uint16_t compressorId = 0;
    MotorCodes motorCodes{};
    float condenserUA = 0;  // kW/K; control record: catalogue date
    float fanPower = 0;     // W
    std::uint16_t attributeA = 0, attributeC = 0, attributeD = 0;
    std::uint8_t ratingCode = 0;
    float maxCondensingPressure = 0;  // bar, 0 = none
    std::int16_t unitFlag = 0;        // 1 = set
    std::uint8_t erpKind = 0;         // 0 none, 1 low, 2 medium temperature, 3 both
};
const codec::Layout<UnitRecord>& unitLayout();

// "comptech5.ZPT" and "condtech5.ZPT", 43 bytes: technical data of a model.
struct TechRecord {
    std::uint16_t modelId = 0;
    std::uint16_t heading = 0;
    std::string text;                 // 35
    std::array<std::uint8_t, 4> value{};  // kept as is (control record: the catalogue date as Single)
};
const codec::Layout<TechRecord>& techLayout();

// "access5.ZPT", 8 bytes, no control record: accessories of a model.
struct AccessoryRecord {
    std::uint16_t modelId = 0;
    std::uint16_t heading = 0;
    std::uint16_t textNumber = 0;  // language key of the accessory's text
    char product = 'C';            // "U"/"u" unit, "V"/"v" valve, otherwise compressor
    char inclusion = 'I';          // "I"/"i" included, "O"/"o" optional
};
const codec::Layout<AccessoryRecord>& accessoryLayout();

// "CRATE5.ZPT", 470 bytes: one compressor performance record, kept as it is. The spare
// fields are bytes the calculation does not use; they are carried so that a record is
// written back exactly.
struct CrateRecord {
    std::uint16_t number = 0;
    std::array<std::uint8_t, 2> spare2{};
    double displacement = 0;  // m3/s; control record: catalogue date
    std::array<std::uint8_t, 8> spare12{};
    double maxPowerInput = 0;     // kW, 0 = none
    double maxDischargeTemp = 0;  // °C
    std::array<std::uint8_t, 40> spare36{};
    std::uint8_t typeCode = 0;     // 1 no current; 2 volume-ratio loss; 9 no suction correction; 10 transcritical
    std::uint8_t optionFlags = 0;  // bit 0 isentropic discharge; 2 no subcooling credit; 3 limited credit; 4 135 °C; 6 SEPR variable
    std::uint8_t spare78 = 0;
    float volumeRatio = 0;
    std::uint8_t dataKind = 0;
    std::array<double, 10> blockA{}, blockB{}, blockC{}, blockD{};
    std::uint16_t unitFlags = 0;
    std::uint16_t powerUnit = 0;
    std::uint16_t lossPowerFlags = 0;
    std::uint16_t massFlowUnit = 0;
    std::uint16_t nominalSpeed = 0;  // 0 for fixed speed
    std::int16_t ratingSuperheatFlag = 0;
    float ratingSuction = 0;     // rating superheat, K, or suction gas temperature, °C
    float ratingSubcooling = 0;  // K
    std::array<std::uint8_t, 2> spare424{};
    std::uint16_t dataStatus = 0;  // bit 0 preliminary; bit 1 certified; bit 2 envelope points at dew point
    std::array<std::uint16_t, 6> envelopeIds{};
    std::array<std::uint8_t, 6> envelopeTypes{};
    float suctionCorrection = 0;
    std::array<std::uint8_t, 8> spare450{};
    double minSuperheat = 0;  // K
    float suctionCorrection2 = 0;
};
const codec::Layout<CrateRecord>& crateLayout();

// "ENVDATA5.ZPT", 15 bytes: one envelope point.
struct EnvPointRecord {
    std::uint16_t crate = 0;
    std::uint8_t slot = 0;         // 1 to 6
    std::uint16_t boundary = 0;    // 0: lower boundary; otherwise upper
    float condensing = 0;          // °C, or bar for transcritical envelopes; control record: catalogue date
    float evaporating = 0;         // °C
    std::uint16_t speed = 0;       // non-zero: a variable-speed point
};
const codec::Layout<EnvPointRecord>& envPointLayout();

// "rpmData.ZPT", 324 bytes, no control record: capacity-control (speed) data.
struct CapControlRecord {
    std::uint16_t crate = 0;
    std::int16_t kind = 0;
    std::array<double, 10> K{}, P{}, M{}, I{};
};
const codec::Layout<CapControlRecord>& capControlLayout();

// "draw6.ZPT", 40 bytes: drawings index (the first record is skipped).
struct DrawingRecord {
    std::int32_t modelId = 0;
    std::string name;  // 35
    char product = 'C';  // "C", "U", "V" in either case
};
const codec::Layout<DrawingRecord>& drawingLayout();

// "verdkorr5.ZPT", 261 bytes: one correction row of a valve range.
struct ValveRowRecord {
    std::uint16_t range = 0;
    std::int16_t kept = 0;
    char kind = ' ';              // sizing method
    float liquidStart = 0;        // t_l0, °C; control record: catalogue date
    float evaporatingStart = 0;   // t_e0, °C
    double rowValue = 0;
    std::array<double, 30> factors{};
};
const codec::Layout<ValveRowRecord>& valveRowLayout();

// "verdmod.ZPT", 112 bytes: one valve model.
struct ValveRecord {
    std::uint16_t id = 0;
    std::string name;        // 25
    std::string secondName;  // 25
    std::int16_t family = 0;
    std::int16_t refrigerant = 0;
    std::uint16_t range = 0;
    float nominal = 0;  // control record: catalogue date
    float second = 0;
    std::uint16_t attributeC = 0, attributeD = 0;
};
const codec::Layout<ValveRecord>& valveLayout();

// "verdtech.ZPT", 68 bytes: valve technical data.
struct ValveTechRecord {
    std::uint16_t valveId = 0;
    std::uint16_t heading = 0;
    std::string text1;  // 25
    std::string text2;  // 35
    std::array<std::uint8_t, 4> value{};  // control record: catalogue date as Single
};
const codec::Layout<ValveTechRecord>& valveTechLayout();

// ---- the user's files and the program's other files ------------------------------------------

// User heat-pump file ("hpump7.ZPT"), 177 bytes: a header record, then one heat pump each.
struct HeatPumpRecord {
    std::uint16_t number = 0;  // position in the list when written
    std::string name;          // 25
    char classLetter = 'C';
    char sourceKind = 'W';  // "W" ground (brine/water), "A" air
    std::int16_t family = 0;
    std::uint16_t compressorId = 0;
    MotorCodes motorCodes{};
    float auxPower = 0;   // kW
    float superheat = 0;  // K
    float subcooling = 0;  // K
    double e1 = 0, e2 = 0, eMin = 0, eMax = 0;
    double c1 = 0, c2 = 0, cMin = 0, cMax = 0;
    double defrostCapacity = 0, defrostPower = 0, defrostEvaporating = 0, defrostSource = 0;
    double cycling = 0;
    std::array<std::uint16_t, 4> trailer{1, 0, 0, 0};
};
const codec::Layout<HeatPumpRecord>& heatPumpLayout();
struct HeatPumpHeader {
    float date = 0;
    float zero1 = 0, zero2 = 0;
    std::array<std::uint16_t, 4> trailer{1, 0, 0, 0};
};
const codec::Layout<HeatPumpHeader>& heatPumpHeaderLayout();

// Custom performance tables ("table.dat"), 452 bytes.
struct CustomTableRecord {
    std::string name;  // length byte + at most 255 characters
    std::int32_t productMode = 0;
    std::int32_t unitSystem = 1;
    std::int32_t ignored = 0;  // written as 0
    std::int32_t condensingCount = 0;   // 0..22
    std::int32_t evaporatingCount = 0;  // 0..22
    std::array<float, 22> evaporating{};
    std::array<float, 22> condensing{};
};
const codec::Layout<CustomTableRecord>& customTableLayout();
inline constexpr int kMaxTableValues = 22;

// Climate places ("daynight.dat"), 174 bytes.
struct PlaceRecord {
    std::string name;  // length byte + at most 29 characters
    std::array<float, 12> temperature{};
    std::array<std::int32_t, 12> dayHours{};
    std::array<std::int32_t, 12> nightHours{};
};
const codec::Layout<PlaceRecord>& placeLayout();

}  // namespace tavrel::db
