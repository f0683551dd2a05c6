// TdataStore: the in-memory product catalogue, built once from the data files of the program
// folder. It owns every family, refrigerant, supply, envelope type, heading, motor code, model
// record, performance record, envelope point, valve range, technical datum, accessory, drawing,
// user family and user heat pump, and links them. The model and envelope classes of the engine
// are built on these records.
#pragma once

#include "database/data_files.h"
#include "database/records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {
class IniFile;
class Trefrigerant;
}  // namespace tavrel

namespace tavrel::db {

// A product family of the catalogue (or one of the built-in heat-pump families).
struct TFamily {
    std::string name;             // at most 35 characters
    std::uint16_t number = 0;
    char secondLetter = ' ';      // used in the family's translation key
    char kind = 'C';              // "C" compressors, "H" heat-pump compressors, "U" units, "V" valves, "P" heat pumps
    float rangeCode = 0;          // places the family in the main window's lists; used as a whole number
    int listSection = -1;         // set by the main window when it places the family
    int listPosition = -1;
    bool checked = false;
    int range() const;            // the range code rounded (halves to even)
};

// A power supply.
struct TSupply {
    std::string name;  // at most 25 characters
    std::int16_t code = 0;
    std::int16_t frequency = 0;  // Hz
    std::int16_t flag = 0;
    float voltage = 0;
    float phases = 0;
    std::string caption;  // "Data at 50 Hz" or "Data at 60 Hz", translated
};

// An envelope type: the kind of an operating envelope, looked up by the envelope's id.
struct TenvObj {
    std::string name;  // at most 25 characters
    std::int16_t code = 0;
    std::int16_t envelopeClass = 0;  // the int16 at offset 29 (at most 39)
    std::int16_t flag = 0;           // set: the limit applies to the suction gas temperature
    float limit = 0;                 // the first 4-byte value
    float value2 = 0;                // the second 4-byte value, kept
};

// A technical heading.
struct TTecHeadObj {
    std::uint16_t number = 0;
    std::uint8_t kept = 0;
    char prefix = ' ';         // "M" mechanical, "E" electrical
    char productLetter = '*';  // "C", "U", "B" (both), "V" once technical data use it
    std::string name;          // prefix letter and number ("B12"), later its translation
};

// A motor code: the record as it is.
struct TmotorObj {
    MotorCodeRecord record;
};

// A catalogued refrigerant: the header file's fields and, once bound, its property entry.
struct RefrigerantEntry {
    std::string name;
    std::int16_t number = 0;
    char glideLetter = 'N';  // "N" no glide; "D" rated at dew point (the file's "G"); others: glide
    float isentropicExponent = 0;
    bool isCarbonDioxide() const { return number == 10; }
    bool isNumber23() const { return number == 23; }
    // The property entry; null until the catalogue is loaded with a binder (the engine's
    // refrigerant for this name), so the catalogue itself never needs properties.
    std::shared_ptr<Trefrigerant> properties;
};
using RefrigerantBinder = std::function<std::shared_ptr<Trefrigerant>(const RefrigerantEntry&)>;

// One envelope point as the engine's envelopes take it: two coordinate pairs, the first for the
// point's own basis ('D' dew point or 'M' mid point) and refrigerants without glide.
struct EnvelopePoint {
    std::uint16_t record = 0;  // performance record number
    std::uint8_t slot = 0;     // 1..6
    bool lower = false;        // on the lower boundary (else the upper one)
    char basis = 'M';
    float speed = 0;  // Hz or rpm; 0 for envelopes that do not depend on speed
    float c = 0, e = 0, c2 = 0, e2 = 0;
};

// The points of one envelope of a performance record, in file order, with what the engine
// needs to build its envelope object.
struct EnvelopeData {
    int slot = 0;            // 1..6
    std::uint16_t id = 0;    // envelope id = code of its envelope type
    std::uint8_t type = 0;   // the record's envelope type byte
    const TenvObj* envelopeType = nullptr;
    bool variableSpeed = false;  // built from the even slot's id; holds base and speed-specific points
    float nominalSpeed = 0;
    bool pressure = false;       // condensing values are discharge pressures (transcritical)
    bool speedsInHz = true;      // cleared for capacity-control kind 1 (rpm)
    bool interpolate = true;     // cleared for capacity-control kind 3
    std::vector<EnvelopePoint> points;
    std::size_t lowerCount() const;
    std::size_t upperCount() const;
};

// Capacity-control (speed) data of a performance record.
struct TCapControlObject {
    CapControlRecord record;
    std::int16_t kind() const { return record.kind; }
};

// A compressor performance record with its envelopes and capacity-control data.
struct TcrateObj {
    CrateRecord record;  // as read; the catalogue adjusts the suction correction and the limits when it links
    std::array<std::optional<EnvelopeData>, 6> envelopes;  // slots 1..6
    std::optional<EnvelopeData> powerLine;         // lower points only, class 5 or 21
    std::optional<EnvelopeData> extendedEnvelope;  // lower points only, class 7: the limited-superheat region
    const TCapControlObject* capControl = nullptr;
};

// What every catalogue model has.
struct ModelEntry {
    virtual ~ModelEntry() = default;
    char classLetter = 'C';     // 'C' compressor, 'U' condensing unit, 'V' valve, 'P' heat pump
    char catalogueClass = 'C';  // the class letter stored in the model's record
    std::uint32_t catalogueId = 0;
    std::string name;
    int familyNumber = 0;
    const TFamily* family = nullptr;
    int refrigerantNumber = 0;
    const RefrigerantEntry* refrigerant = nullptr;
    const TSupply* supply = nullptr;
    MotorCodes motorCodes{};
    float motorVoltage = 0;  // the motor voltage override; 0 = none
    int ratingPreset = 0;    // rating preset of the published data
    bool heating = false;    // shows heating capacity instead of heat rejection
};

struct CompressorEntry : ModelEntry {
    CompressorRecord record;
    // Performance data, the second data set (lower modulation step) and the third.
    std::array<TcrateObj*, 3> data{};
};

// The range of operating points the certification of a compressor's published data covers:
// whole °C of evaporating and condensing temperature at the compressor (bar of discharge pressure
// for carbon dioxide), kept as attributes B and C (the lowest + 100 in the low byte, the highest
// + 100 in the high byte). Nothing when the record gives no range.
struct CertifiedRange {
    int evapLow = 0, evapHigh = 0, condLow = 0, condHigh = 0;
    bool contains(double evap, double cond) const {
        return evap >= evapLow - 1e-9 && evap <= evapHigh + 1e-9 && cond >= condLow - 1e-9 && cond <= condHigh + 1e-9;
    }
};
std::optional<CertifiedRange> CertifiedRangeOf(const CompressorRecord& record);

struct UnitEntry : ModelEntry {
    UnitRecord record;
    const CompressorEntry* compressor = nullptr;
    std::string compressorName;
    std::uint16_t attributeE = 0;
    bool networkVariant = false;  // the "NO" and "NLO" variants of a network unit
};

// A row of a valve range's correction table.
struct TverdRow {
    double value = 0;
    std::array<double, 30> factors{};
};

// A valve range: its kind letter and correction table.
struct TverdObj {
    std::uint16_t number = 0;
    std::int16_t kept = 0;
    char kind = ' ';
    float liquidStart = 0;
    float evaporatingStart = 0;
    std::vector<TverdRow> rows;
    int rowCount = 0;
    int columnCount = 0;  // the largest number of positive values in any row
};

struct ValveEntry : ModelEntry {
    ValveRecord record;
    std::string secondName;
    const TverdObj* range = nullptr;
};

// A user heat pump, from the user's heat-pump file.
struct HeatPumpEntry : ModelEntry {
    HeatPumpRecord record;
    const CompressorEntry* compressor = nullptr;
    std::string compressorName;
};

// What reading the user's heat-pump file found. Records are read one by one: a damaged record
// or a cut-short last record is left out and named, the others are listed.
struct HeatPumpFileRead {
    std::size_t records = 0;            // whole heat-pump records in the file (without the header)
    std::size_t listed = 0;             // heat pumps listed from them
    std::size_t unlinked = 0;           // records whose compressor is not in the catalogue (left out)
    std::size_t droppedBytes = 0;       // bytes of a cut-short last record (or header)
    std::vector<std::string> damaged;   // one line per record left out as damaged or cut short
    // Records the file held that a save would not write again because they could not be read.
    // Records the file held that are not listed (damaged or without their compressor): a save
    // would not write them again.
    std::size_t unread() const { return damaged.size() + unlinked; }
};

// The records of a heat-pump file, each read on its own, before any is listed.
struct DecodedHeatPumps {
    std::vector<HeatPumpRecord> records;
    HeatPumpFileRead read;  // records, droppedBytes and damaged filled
};
DecodedHeatPumps DecodeHeatPumpFile(codec::ByteView bytes);

// A technical datum or an accessory of a model.
struct TTecObj {
    std::uint16_t modelId = 0;
    const TTecHeadObj* heading = nullptr;
    std::string text;
    std::uint16_t textNumber = 0;  // accessories: the language key of the text
    std::array<std::uint8_t, 4> value{};
};

// Valve technical data.
// Technical headings of valve records whose two texts carry captions of their own: the power
// assembly (and its maximum evaporating temperature), the valve body (and its MOP when closed),
// the MOP options, the superheat controller (and its MOP setting).
inline constexpr int kValveHeadingPowerAssembly = 33, kValveHeadingBody = 34, kValveHeadingMop = 35,
                     kValveHeadingController = 36;

struct TverdTech {
    ValveTechRecord record;
    const TTecHeadObj* heading = nullptr;
};

// A drawing of a model.
struct Tdrawing {
    std::int32_t modelId = 0;
    std::string name;
    char product = 'C';  // "C", "U" or "V"
};

// A set of network-unit variants sharing a base name.
struct TnetObj {
    std::string baseName;
    int refrigerantNumber = 0;
    int supplyCode = 0;
    bool hasT = false;  // the base name contains "T"
    bool hasD = false;  // the base name contains "D"
    std::array<UnitEntry*, 4> units{};  // "NO", "NLO", "N", "NL"
};

// A user's own family.
struct TcustFam {
    std::string name;
    char kind = 'C';
    float rangeCode = 9;
    int listSection = -1;
    int listPosition = -1;
    bool deleted = false;  // marked for deletion: kept while the program runs, not written any more
    bool ticked = false;   // ticked in the main window's family list (kept as "tick" i)
    std::vector<const ModelEntry*> members;
    // Heat-pump members whose heat pump is not (yet) in the list; they are kept, written back,
    // and resolved when a heat-pump file is loaded.
    std::vector<int> pendingMembers;
    bool hasMember(const ModelEntry* model) const;
    int range() const;  // the range code as a whole number
};

// A user's texts and the captions the catalogue takes from the language file.
struct CatalogueCaptions {
    std::string supply = "Supply";
    std::string refrigerant = "Refrigerant";
    std::string noDrawings = "No drawings";
    std::string drawingMissing = "Drawing missing";
    std::string dataAt50 = "Data at 50 Hz";
    std::string dataAt60 = "Data at 60 Hz";
};

// Looks a text up by key in the language file; nothing when the key is missing.
using Translator = std::function<std::optional<std::string>(std::string_view key)>;

class TdataStore {
public:
    struct Options {
        RefrigerantBinder bindRefrigerant;  // null: refrigerants stay unbound
    };

    TdataStore();
    ~TdataStore();
    TdataStore(const TdataStore&) = delete;
    TdataStore& operator=(const TdataStore&) = delete;
    TdataStore(TdataStore&&) noexcept;  // every object stays where it is: links survive the move
    TdataStore& operator=(TdataStore&&) noexcept;

    // Builds the catalogue from the data files (settings: the settings file with the user
    // families, or null). Afterwards usable() tells whether the catalogue can be used.
    void load(const FileSource& source, const IniFile* settings = nullptr, const Options& options = {});
    void load(const std::string& programFolder, const IniFile* settings = nullptr, const Options& options = {});

    bool loaded() const { return loaded_; }  // cleared by read errors and date mismatches
    bool error() const { return error_; }    // wrong version, no refrigerants: nothing more was read
    bool usable() const { return loaded_ && !error_; }
    double date() const { return date_; }      // the catalogue date, a day number (days since 30 December 1899)
    int databaseNumber() const;                // the date rounded to a whole number
    const std::string& name() const { return name_; }  // the name in the header's control record
    // Why the catalogue is not usable, one line each, naming the file (and record and field).
    const std::vector<std::string>& errors() const { return errors_; }
    // Messages about single models ("Problem : " and the model name) that did not stop the load.
    const std::vector<std::string>& warnings() const { return warnings_; }

    // ---- lists (the catalogue owns their objects) ----
    std::vector<std::unique_ptr<TFamily>> families;  // file order, then the four built-in heat-pump families
    std::vector<std::unique_ptr<RefrigerantEntry>> refrigerants;
    std::vector<std::unique_ptr<TSupply>> supplies;
    std::vector<std::unique_ptr<TenvObj>> envelopeTypes;
    std::vector<std::unique_ptr<TTecHeadObj>> headings;
    std::vector<std::unique_ptr<TmotorObj>> motorCodes;
    std::vector<std::unique_ptr<TcustFam>> userFamilies;

    std::vector<std::unique_ptr<CompressorEntry>> compressors;
    std::vector<std::unique_ptr<UnitEntry>> condensingUnits;
    std::vector<std::unique_ptr<UnitEntry>> networkUnits;  // families 22, 23 and 26
    std::vector<std::unique_ptr<TnetObj>> networkSets;
    std::vector<std::unique_ptr<ValveEntry>> valves;
    std::vector<std::unique_ptr<TverdObj>> valveRanges;
    std::vector<std::unique_ptr<TverdTech>> valveTechData;
    std::vector<std::unique_ptr<TTecObj>> compMechanical, compElectrical;
    std::vector<std::unique_ptr<TTecObj>> unitMechanical, unitElectrical;
    // Accessories by product (0 compressors, 1 condensing units, 2 valves) and inclusion.
    std::array<std::vector<std::unique_ptr<TTecObj>>, 3> includedAccessories, optionalAccessories;
    std::vector<std::unique_ptr<TcrateObj>> crates;  // indexed by performance record number; null where none
    std::vector<EnvelopePoint> envelopePoints;       // every point kept, in file order
    std::vector<std::unique_ptr<TCapControlObject>> capControls;
    std::vector<std::unique_ptr<Tdrawing>> drawings;
    std::vector<std::unique_ptr<HeatPumpEntry>> heatPumps;  // from the user heat-pump file

    CatalogueCaptions captions;

    // ---- look-ups (first match unless said otherwise) ----
    RefrigerantEntry* refrigerantByNumber(int number) const;
    RefrigerantEntry* refrigerantByName(std::string_view name) const;  // without regard to case
    TSupply* supplyByCode(int code) const;
    TenvObj* envelopeTypeByCode(int code) const;  // the last match
    // A family of kind "H" also answers a request for kind "C".
    TFamily* familyByNumber(int number, char kind) const;
    TTecHeadObj* headingByNumber(int number) const;
    TmotorObj* motorCodeByNumber(int number) const;
    // The motor codes of a model: walks its 20 motor-code bytes from `position` (held by the
    // caller, start at 0); nothing at a zero byte or at position 20. Unknown numbers are passed over.
    TmotorObj* nextMotorCode(const ModelEntry& model, int& position) const;
    std::vector<TmotorObj*> motorCodesOf(const ModelEntry& model) const;
    TcrateObj* crate(int number) const;
    // The last compressor with this id whose class letter is "C" or `classLetter`.
    CompressorEntry* compressorForLink(int id, char classLetter) const;
    // Technical data of a model: mechanical or electrical, by the model's class.
    std::vector<const TTecObj*> technicalData(const ModelEntry& model, bool electrical) const;
    std::vector<const TverdTech*> valveTechnicalData(const ModelEntry& model) const;
    std::vector<const TTecObj*> accessories(const ModelEntry& model, bool included) const;
    std::vector<const Tdrawing*> drawingsOf(const ModelEntry& model) const;
    // Any model by name (compressors, units, network units, valves, heat pumps, in that order).
    const ModelEntry* modelByName(std::string_view name) const;

    // ---- language ----
    // After each language load: captions, family names, heading names and accessory texts.
    void TranslateNames(const Translator& translate);

    // ---- user families ----
    // Writes section "FAMILIES" from scratch: the families not marked for deletion, numbered from 0.
    void SaveUserFamilies(IniFile& ini) const;
    // Reads section "FAMILIES" (the load does this with the settings it is given).
    void LoadUserFamilies(const IniFile& ini);

    // ---- user heat pumps ----
    // Replaces the heat-pump list with the file's heat pumps; a missing file leaves it empty.
    // Damaged records are left out one by one and named in the result. Throws
    // codec::FormatError when the file exists but cannot be read; the list is then left as it was.
    HeatPumpFileRead LoadHeatPumpFile(const std::string& path);
    HeatPumpFileRead LoadHeatPumps(codec::ByteView bytes);
    // Replaces the heat-pump list with records already decoded.
    HeatPumpFileRead InstallHeatPumps(const DecodedHeatPumps& file);
    // Writes the header and every heat pump under its own catalogue id (atomically): ids stay
    // what they were, so user families keep naming the same heat pumps after heat pumps before
    // them were deleted. Throws codec::FormatError when the file cannot be written.
    void SaveHeatPumpFile(const std::string& path);
    codec::Bytes HeatPumpFileBytes() const;

private:
    void clear();
    void fail(std::string message);  // clears "loaded" and says why
    template <class R>
    std::optional<RecordFile<R>> readFile(const FileSource& source, const FileFormat<R>& format, bool required);
    template <class R>
    void checkDate(const FileFormat<R>& format, const RecordFile<R>& file);
    void loadHeader(const FileSource& source, const Options& options);
    void loadCatalogueFiles(const FileSource& source);
    bool loadModels(const FileSource& source);
    void loadCompressors(const RecordFile<CompressorRecord>& file);
    void loadUnits(const RecordFile<UnitRecord>& file);
    void addToNetworkSet(UnitEntry& unit);
    void loadTechnicalData(const RecordFile<TechRecord>& file, char product);
    void loadAccessories(const RecordFile<AccessoryRecord>& file);
    void loadValves(const RecordFile<ValveRowRecord>& rows, const RecordFile<ValveRecord>& models,
                    const RecordFile<ValveTechRecord>& tech);
    void loadPerformanceData(const FileSource& source);
    void loadCapacityControl(const FileSource& source);
    void linkCompressors();
    void loadDrawings(const FileSource& source);
    void resolvePendingMembers();

    bool loaded_ = false;
    bool error_ = false;
    double date_ = 0;
    std::string name_;
    int highestCrate_ = 0;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

// Decodes the rating code of a model: below 10 the preset itself; from 10 on the preset is the
// code divided by 10 and an even code sets the heating flag.
void decodeRatingCode(int code, int& preset, bool& heating);

// Custom performance tables and climate places: every whole, valid record before the first
// damaged one; `error` tells what stopped the reading (empty when nothing did).
std::vector<CustomTableRecord> readCustomTables(codec::ByteView bytes, std::string* error = nullptr);
std::vector<PlaceRecord> readPlaces(codec::ByteView bytes, std::string* error = nullptr);
// Writes the custom tables to a file atomically; false with `error` when that fails.
bool saveCustomTables(const std::string& path, const std::vector<CustomTableRecord>& tables, std::string* error = nullptr);

}  // namespace tavrel::db
