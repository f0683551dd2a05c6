// Reading the JSON sources of the product database into records, and writing the binary files.
#include "database/catalogue_source.h"

#include "core/folders.h"
#include "core/ini_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace tavrel::db {

using nlohmann::json;
namespace fs = std::filesystem;

// ---- dates -----------------------------------------------------------------------------------------

namespace {
// Days from 1970-01-01 of a civil date (proleptic Gregorian calendar).
long daysFromCivil(long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}
}  // namespace

long dayNumberOf(int year, int month, int day) {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - daysFromCivil(1899, 12, 30);
}

std::string isoDateOf(double dayNumber) {
    if (!(dayNumber > -1e7 && dayNumber < 1e7)) return "(no date)";
    long z = static_cast<long>(std::floor(dayNumber)) + daysFromCivil(1899, 12, 30) + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04ld-%02u-%02u", y, m, d);
    return buf;
}

// ---- reading JSON records with their place ----------------------------------------------------------

namespace {

// One JSON object of a source file; every access names the file, the record and the field.
class Rec {
public:
    Rec(const json& j, std::string file, std::size_t index) : j_(j), file_(std::move(file)), index_(index) {
        if (!j_.is_object()) fail("", "a record must be a JSON object");
        if (auto it = j_.find("name"); it != j_.end() && it->is_string()) label_ = it->get<std::string>();
    }

    [[noreturn]] void fail(std::string_view field, const std::string& why) const {
        std::string where = file_ + ": record " + std::to_string(index_);
        if (!label_.empty()) where += " (" + label_ + ")";
        if (!field.empty()) where += ": field '" + std::string(field) + "'";
        throw SourceError(where + ": " + why);
    }

    bool has(const char* key) const {
        used_.insert(key);
        return j_.contains(key) && !j_.at(key).is_null();
    }
    const json& at(const char* key) const {
        used_.insert(key);
        if (!j_.contains(key)) fail(key, "missing");
        return j_.at(key);
    }

    double number(const char* key) const {
        const auto& v = at(key);
        if (!v.is_number()) fail(key, "expected a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) fail(key, "expected a finite number");
        return d;
    }
    double number(const char* key, double fallback) const { return has(key) ? number(key) : fallback; }

    // A number stored as a Single.
    float single(const char* key) const {
        double d = number(key);
        if (std::abs(d) > std::numeric_limits<float>::max()) fail(key, "too large for a single-precision number");
        return static_cast<float>(d);
    }
    float single(const char* key, float fallback) const { return has(key) ? single(key) : fallback; }

    template <class T>
    T whole(const char* key) const {
        const auto& v = at(key);
        double lo = static_cast<double>(std::numeric_limits<T>::min());
        double hi = static_cast<double>(std::numeric_limits<T>::max());
        if (!v.is_number_integer() && !(v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()))
            fail(key, "expected a whole number");
        double d = v.get<double>();
        if (d < lo || d > hi) fail(key, "expected a whole number from " + show(lo) + " to " + show(hi));
        return static_cast<T>(d);
    }
    template <class T>
    T whole(const char* key, T fallback) const {
        return has(key) ? whole<T>(key) : fallback;
    }

    std::string text(const char* key) const {
        const auto& v = at(key);
        if (!v.is_string()) fail(key, "expected text");
        return v.get<std::string>();
    }
    std::string text(const char* key, std::string fallback) const { return has(key) ? text(key) : fallback; }

    char letter(const char* key) const {
        std::string s = text(key);
        if (s.size() != 1 || static_cast<unsigned char>(s[0]) < 0x20 || static_cast<unsigned char>(s[0]) > 0x7E)
            fail(key, "expected one letter");
        return s[0];
    }
    char letter(const char* key, char fallback) const { return has(key) ? letter(key) : fallback; }

    bool flag(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        const auto& v = at(key);
        if (!v.is_boolean()) fail(key, "expected true or false");
        return v.get<bool>();
    }

    template <std::size_t N>
    std::array<double, N> numbers(const char* key, bool required = false) const {
        std::array<double, N> out{};
        if (!required && !has(key)) return out;
        const auto& v = at(key);
        if (!v.is_array() || v.size() > N) fail(key, "expected a list of at most " + std::to_string(N) + " numbers");
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) fail(key, "value " + std::to_string(i + 1) + ": expected a number");
            out[i] = v[i].get<double>();
        }
        return out;
    }

    // Every field of the record must be one the reader knows: a misspelt name is an error.
    void done() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!used_.count(it.key())) fail(it.key(), "unknown field");
    }

    const std::string& label() const { return label_; }
    std::string file() const { return file_; }
    std::size_t index() const { return index_; }

private:
    static std::string show(double d) {
        std::ostringstream s;
        s << static_cast<long long>(d);
        return s.str();
    }
    const json& j_;
    std::string file_;
    std::size_t index_;
    std::string label_;
    mutable std::set<std::string> used_;
};

// A source file: a JSON list of records (an object for catalogue.json).
json readJson(const fs::path& folder, const std::string& name, bool required) {
    fs::path path = folder / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (!required) return json();
        throw SourceError(name + ": missing from " + folder.string());
    }
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw SourceError(name + ": not valid JSON: " + e.what());
    }
}

template <class F>
void eachRecord(const fs::path& folder, const std::string& name, bool required, F&& f) {
    json list = readJson(folder, name, required);
    if (list.is_null()) return;
    if (!list.is_array()) throw SourceError(name + ": expected a JSON list of records");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Rec r(list[i], name, i + 1);
        f(r);
        r.done();
    }
}

// A record's layout check, reported at the record.
template <class R>
void checkLayout(const Rec& rec, const codec::Layout<R>& layout, const R& record) {
    auto problem = layout.check(record);
    if (!problem.empty()) {
        // "field 'x': why" -> fail(x, why)
        auto q1 = problem.find('\'');
        auto q2 = problem.find('\'', q1 + 1);
        rec.fail(problem.substr(q1 + 1, q2 - q1 - 1), problem.substr(q2 + 3));
    }
}

// ---- the builder -----------------------------------------------------------------------------------

class Builder {
public:
    explicit Builder(fs::path folder) : folder_(std::move(folder)) {}

    CatalogueFiles build() {
        readCatalogue();
        readFamiliesAndRefrigerants();
        readSuppliesAndEnvelopeTypes();
        readHeadings();
        readMotorCodes();
        readPerformance();
        readEnvelopes();
        readSpeedData();
        readCompressors();
        readUnits();
        readTechnicalData();
        readValves();
        readAccessoriesAndDrawings();
        readHeatPumps();
        readPlaces();
        checkPerformanceUse();
        return std::move(out_);
    }

private:
    struct Named {
        std::string name;
        int number;
        char kind;
    };

    void readCatalogue() {
        json j = readJson(folder_, "catalogue.json", true);
        Rec r(j, "catalogue.json", 1);
        out_.name = r.text("name");
        std::string date = r.text("date");
        int y = 0, m = 0, d = 0;
        if (std::sscanf(date.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31 ||
            isoDateOf(static_cast<double>(dayNumberOf(y, m, d))) != date)
            r.fail("date", "expected a date as YYYY-MM-DD");
        out_.date = static_cast<float>(dayNumberOf(y, m, d));
        HeaderRecord control{kFormatVersion, out_.name, ' ', ' ', out_.date};
        checkLayout(r, headerLayout(), control);
        r.done();
    }

    void readFamiliesAndRefrigerants() {
        eachRecord(folder_, "families.json", true, [&](Rec& r) {
            HeaderRecord h;
            h.number = r.whole<std::int16_t>("number");
            h.name = r.text("name");
            h.letter38 = r.letter("kind");
            if (std::string("CHUV").find(h.letter38) == std::string::npos) r.fail("kind", "expected C, H, U or V");
            h.letter37 = r.letter("letter");
            h.value = r.single("rangeCode");
            for (const auto& f : families_)
                if (f.number == h.number && f.kind == h.letter38) r.fail("number", "a second family with this number and kind");
            checkLayout(r, headerLayout(), h);
            families_.push_back({h.name, h.number, h.letter38});
            out_.header.records.push_back(h);
        });
        eachRecord(folder_, "refrigerants.json", true, [&](Rec& r) {
            HeaderRecord h;
            h.number = r.whole<std::int16_t>("number");
            h.name = r.text("name");
            h.letter37 = 'R';
            h.letter38 = r.letter("glide");
            if (std::string("CHUV").find(h.letter38) != std::string::npos)
                r.fail("glide", "C, H, U and V would make the record a family");
            h.value = r.single("isentropicExponent");
            for (const auto& x : refrigerants_) {
                if (x.number == h.number) r.fail("number", "a second refrigerant with this number");
                if (x.name == h.name) r.fail("name", "a second refrigerant with this name");
            }
            checkLayout(r, headerLayout(), h);
            refrigerants_.push_back({h.name, h.number, 'R'});
            out_.header.records.push_back(h);
        });
    }

    void readSuppliesAndEnvelopeTypes() {
        eachRecord(folder_, "supplies.json", true, [&](Rec& r) {
            EnvTypeRecord e;
            e.code = r.whole<std::int16_t>("code");
            e.name = r.text("name");
            e.frequency = r.whole<std::int16_t>("frequency");
            if (e.frequency <= 39) r.fail("frequency", "a supply's frequency must be above 39 Hz");
            e.value1 = r.single("voltage");
            e.value2 = r.single("phases");
            e.flag = r.whole<std::int16_t>("flag", 0);
            for (const auto& s : supplies_)
                if (s.number == e.code) r.fail("code", "a second supply with this code");
            checkLayout(r, envTypeLayout(), e);
            supplies_.push_back({e.name, e.code, 'S'});
            out_.envTypes.records.push_back(e);
        });
        eachRecord(folder_, "envelope_types.json", true, [&](Rec& r) {
            EnvTypeRecord e;
            e.code = r.whole<std::int16_t>("code");
            e.name = r.text("name");
            e.frequency = r.whole<std::int16_t>("class");
            if (e.frequency > 39) r.fail("class", "an envelope class must be 39 or less");
            e.flag = r.whole<std::int16_t>("flag", 0);
            e.value1 = r.single("limit", 0.0f);
            e.value2 = r.single("value2", 0.0f);
            for (const auto& t : envelopeTypes_)
                if (t.number == e.code) r.fail("code", "a second envelope type with this code");
            checkLayout(r, envTypeLayout(), e);
            envelopeTypes_.push_back({e.name, e.code, 'E'});
            out_.envTypes.records.push_back(e);
        });
    }

    void readHeadings() {
        out_.headings.first = codec::Bytes(tecHeadLayout().size(), 0);
        eachRecord(folder_, "headings.json", true, [&](Rec& r) {
            TecHeadRecord h;
            h.number = r.whole<std::uint16_t>("number");
            h.prefix = r.letter("prefix");
            h.kept = r.whole<std::uint8_t>("kept", 0);
            if (r.has("title")) r.text("title");  // a note for the reader; the title comes from the language file
            if (headings_.count(h.number)) r.fail("number", "a second heading with this number");
            headings_.insert(h.number);
            out_.headings.records.push_back(h);
        });
    }

    void readMotorCodes() {
        eachRecord(folder_, "motor_codes.json", true, [&](Rec& r) {
            MotorCodeRecord m;
            m.number = r.whole<std::uint16_t>("number");
            if (m.number == 0 || m.number > 255) r.fail("number", "expected 1 to 255 (models keep it in one byte)");
            m.code = r.text("code");
            m.supply = r.text("supply", "");
            m.voltage = r.text("voltage", "");
            m.connection = r.text("connection", "");
            m.starting = r.text("starting", "");
            m.current = r.single("current", 0.0f);
            for (const auto& x : motorCodes_)
                if (x.number == m.number) r.fail("number", "a second motor code with this number");
            checkLayout(r, motorCodeLayout(), m);
            motorCodes_.push_back({m.code, m.number, 'M'});
            out_.motorCodes.records.push_back(m);
        });
    }

    void readPerformance() {
        eachRecord(folder_, "performance.json", true, [&](Rec& r) {
            CrateRecord c;
            c.number = r.whole<std::uint16_t>("number");
            if (c.number == 0) r.fail("number", "performance records are numbered from 1");
            if (crates_.count(c.number)) r.fail("number", "a second performance record with this number");
            c.dataKind = r.whole<std::uint8_t>("dataKind");
            c.displacement = r.number("displacement");
            c.maxPowerInput = r.number("maxPowerInput", 0);
            c.maxDischargeTemp = r.number("maxDischargeTemp", 0);
            c.typeCode = r.whole<std::uint8_t>("typeCode", 0);
            c.optionFlags = r.whole<std::uint8_t>("optionFlags", 0);
            c.volumeRatio = r.single("volumeRatio", 0.0f);
            c.blockA = r.numbers<10>("A");
            c.blockB = r.numbers<10>("B");
            c.blockC = r.numbers<10>("C");
            c.blockD = r.numbers<10>("D");
            c.unitFlags = r.whole<std::uint16_t>("unitFlags", 0);
            c.powerUnit = r.whole<std::uint16_t>("powerUnit", 0);
            c.lossPowerFlags = r.whole<std::uint16_t>("lossPowerFlags", 0);
            c.massFlowUnit = r.whole<std::uint16_t>("massFlowUnit", 0);
            c.nominalSpeed = r.whole<std::uint16_t>("nominalSpeed", 0);
            bool superheat = r.has("ratingSuperheat");
            bool gas = r.has("ratingSuctionGasTemp");
            if (superheat == gas) r.fail("ratingSuperheat", "give either ratingSuperheat (K) or ratingSuctionGasTemp (°C)");
            c.ratingSuperheatFlag = superheat ? 1 : 0;
            c.ratingSuction = superheat ? r.single("ratingSuperheat") : r.single("ratingSuctionGasTemp");
            c.ratingSubcooling = r.single("ratingSubcooling", 0.0f);
            c.dataStatus = static_cast<std::uint16_t>((r.flag("preliminary", false) ? 1 : 0) |
                                                       (r.flag("certified", false) ? 2 : 0) |
                                                       (r.flag("pointsAtDewPoint", false) ? 4 : 0));
            c.suctionCorrection = r.single("suctionCorrection", 0.0f);
            c.minSuperheat = r.number("minSuperheat", 0);
            c.suctionCorrection2 = r.single("suctionCorrection2", 0.0f);
            if (r.has("envelopes")) {
                const auto& list = r.at("envelopes");
                if (!list.is_array()) r.fail("envelopes", "expected a list");
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const auto& e = list[i];
                    std::string field = "envelopes[" + std::to_string(i + 1) + "]";
                    if (!e.is_object() || !e.contains("slot") || !e.contains("type") || !e["slot"].is_number_integer())
                        r.fail(field, "expected {\"slot\": 1..6, \"type\": envelope type name or code}");
                    int slot = e["slot"].get<int>();
                    if (slot < 1 || slot > 6) r.fail(field, "slot must be 1 to 6");
                    if (c.envelopeIds[slot - 1] != 0) r.fail(field, "slot " + std::to_string(slot) + " given twice");
                    c.envelopeIds[static_cast<std::size_t>(slot - 1)] =
                        static_cast<std::uint16_t>(lookup(r, field, e["type"], envelopeTypes_, "envelope type"));
                    if (e.contains("typeByte")) {
                        if (!e["typeByte"].is_number_integer() || e["typeByte"].get<int>() < 0 || e["typeByte"].get<int>() > 255)
                            r.fail(field, "typeByte must be 0 to 255");
                        c.envelopeTypes[static_cast<std::size_t>(slot - 1)] = static_cast<std::uint8_t>(e["typeByte"].get<int>());
                    }
                    for (auto it = e.begin(); it != e.end(); ++it)
                        if (it.key() != "slot" && it.key() != "type" && it.key() != "typeByte")
                            r.fail(field + "." + it.key(), "unknown field");
                }
            }
            if (r.has("note")) r.text("note");
            // The fit error of synthesized data, %, kept in eight bytes the calculation does not use.
            if (r.has("fitError")) {
                const double fitError = r.number("fitError");
                if (fitError < 0) r.fail("fitError", "expected a percentage of 0 or more");
                codec::store<double>(c.spare12, 0, fitError);
            }
            checkLayout(r, crateLayout(), c);
            crates_[c.number] = out_.crates.records.size();
            out_.crates.records.push_back(c);
        });
    }

    void readEnvelopes() {
        eachRecord(folder_, "envelopes.json", true, [&](Rec& r) {
            int crate = r.whole<std::uint16_t>("performance");
            auto it = crates_.find(crate);
            if (it == crates_.end()) r.fail("performance", "no performance record " + std::to_string(crate));
            int slot = r.whole<std::uint8_t>("slot");
            if (slot < 1 || slot > 6) r.fail("slot", "expected 1 to 6");
            std::uint16_t speed = r.whole<std::uint16_t>("speed", 0);
            const auto& c = out_.crates.records[it->second];
            if (speed == 0 && c.envelopeIds[static_cast<std::size_t>(slot - 1)] == 0)
                r.fail("slot", "performance record " + std::to_string(crate) + " has no envelope in slot " + std::to_string(slot));
            for (const char* boundary : {"lower", "upper"}) {
                if (!r.has(boundary)) continue;
                const auto& list = r.at(boundary);
                if (!list.is_array()) r.fail(boundary, "expected a list of points {\"e\": evaporating, \"c\": condensing}");
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const auto& p = list[i];
                    if (!p.is_object() || p.size() != 2 || !p.contains("e") || !p.contains("c") || !p["e"].is_number() ||
                        !p["c"].is_number())
                        r.fail(std::string(boundary) + "[" + std::to_string(i + 1) + "]",
                               "expected {\"e\": evaporating, \"c\": condensing}");
                    EnvPointRecord point;
                    point.crate = static_cast<std::uint16_t>(crate);
                    point.slot = static_cast<std::uint8_t>(slot);
                    point.boundary = std::string(boundary) == "lower" ? 0 : 1;
                    double c = p["c"].get<double>(), e = p["e"].get<double>();
                    if (std::abs(c) > 1e6 || std::abs(e) > 1e6)
                        r.fail(std::string(boundary) + "[" + std::to_string(i + 1) + "]", "a point out of any range");
                    point.condensing = static_cast<float>(c);
                    point.evaporating = static_cast<float>(e);
                    point.speed = speed;
                    out_.envPoints.records.push_back(point);
                }
            }
        });
    }

    void readSpeedData() {
        eachRecord(folder_, "speed_data.json", false, [&](Rec& r) {
            CapControlRecord c;
            c.crate = r.whole<std::uint16_t>("performance");
            if (!crates_.count(c.crate)) r.fail("performance", "no performance record " + std::to_string(c.crate));
            c.kind = r.whole<std::int16_t>("kind");
            c.K = r.numbers<10>("K");
            c.P = r.numbers<10>("P");
            c.M = r.numbers<10>("M");
            c.I = r.numbers<10>("I");
            checkLayout(r, capControlLayout(), c);
            out_.speedData.records.push_back(c);
        });
    }

    void readCompressors() {
        eachRecord(folder_, "compressors.json", true, [&](Rec& r) {
            CompressorRecord c;
            c.id = r.whole<std::uint16_t>("id");
            c.name = r.text("name");
            const Named* family = familyRef(r, "family", "CH");
            c.family = static_cast<std::int16_t>(family->number);
            c.classLetter = r.letter("class", family->kind == 'H' ? 'H' : 'C');
            c.refrigerant = static_cast<std::int16_t>(lookup(r, "refrigerant", r.at("refrigerant"), refrigerants_, "refrigerant"));
            c.supply = static_cast<std::int16_t>(lookup(r, "supply", r.at("supply"), supplies_, "supply"));
            c.motorCodes = motorCodeList(r);
            const auto& perf = r.at("performance");
            if (!perf.is_array() || perf.empty() || perf.size() > 3)
                r.fail("performance", "expected a list of one to three performance record numbers");
            for (std::size_t i = 0; i < perf.size(); ++i) {
                if (!perf[i].is_number_integer() || !crates_.count(perf[i].get<int>()))
                    r.fail("performance", "no performance record " + perf[i].dump());
                c.crates[i] = static_cast<std::uint16_t>(perf[i].get<int>());
                usedCrates_.insert(c.crates[i]);
            }
            c.capacityFactor = r.single("capacityFactor", 1.0f);
            c.powerFactor = r.single("powerFactor", 1.0f);
            c.currentFactor = r.single("currentFactor", 1.0f);
            c.ordering = r.whole<std::uint16_t>("ordering", 0);
            c.attributeA = r.whole<std::uint16_t>("attributeA", 0);
            c.attributeB = r.whole<std::uint16_t>("attributeB", 0);
            c.attributeC = r.whole<std::uint16_t>("attributeC", 0);
            if (r.has("application")) {
                if (r.has("attributeA")) r.fail("application", "give application or attributeA, not both");
                c.attributeA = applicationBits(r);
            }
            if (r.has("certifiedRange")) {
                if (r.has("attributeB") || r.has("attributeC"))
                    r.fail("certifiedRange", "give certifiedRange or attributeB and attributeC, not both");
                const auto& range = r.at("certifiedRange");
                if (!range.is_object() || range.size() != 2 || !range.contains("evap") || !range.contains("cond"))
                    r.fail("certifiedRange", "expected {\"evap\": [lowest, highest], \"cond\": [lowest, highest]}");
                c.attributeB = rangeAttribute(r, range["evap"]);
                c.attributeC = rangeAttribute(r, range["cond"]);
            }
            c.attributeD = r.whole<std::uint16_t>("attributeD", 0);
            c.attributeE = r.whole<std::uint16_t>("attributeE", 0);
            c.ratingCode = r.whole<std::uint8_t>("ratingCode", 0);
            for (const auto& x : compressors_)
                if (x.number == c.id && x.kind == c.classLetter) r.fail("id", "a second compressor with this id and class");
            checkLayout(r, compressorLayout(), c);
            compressors_.push_back({c.name, c.id, c.classLetter});
            out_.compressors.records.push_back(c);
        });
    }

    void readUnits() {
        eachRecord(folder_, "condensing_units.json", true, [&](Rec& r) {
            UnitRecord u;
            u.id = r.whole<std::uint16_t>("id");
            u.name = r.text("name");
            u.classLetter = r.letter("class", 'U');
            u.family = static_cast<std::int16_t>(familyRef(r, "family", "U")->number);
            const auto& comp = modelRef(r, "compressor", compressors_);
            if (comp.kind != 'C' && comp.kind != u.classLetter)
                r.fail("compressor", "a compressor of class " + std::string(1, comp.kind) + " cannot serve a unit of class " +
                                         std::string(1, u.classLetter));
            u.compressorId = static_cast<std::uint16_t>(comp.number);
            u.motorCodes = r.has("motorCodes") ? motorCodeList(r) : compressorMotorCodes(comp);
            u.condenserUA = r.single("condenserUA");
            u.fanPower = r.single("fanPower");
            u.maxCondensingPressure = r.single("maxCondensingPressure", 0.0f);
            u.attributeA = r.whole<std::uint16_t>("attributeA", 0);
            if (r.has("application")) {
                if (r.has("attributeA")) r.fail("application", "give application or attributeA, not both");
                u.attributeA = applicationBits(r);
            }
            u.attributeC = r.whole<std::uint16_t>("attributeC", 0);
            u.attributeD = r.whole<std::uint16_t>("attributeD", 0);
            u.ratingCode = r.whole<std::uint8_t>("ratingCode", 0);
            u.unitFlag = r.flag("unitFlag", false) ? 1 : 0;
            u.erpKind = r.whole<std::uint8_t>("erpKind", 0);
            if (u.erpKind > 3) r.fail("erpKind", "expected 0 none, 1 low, 2 medium temperature or 3 both");
            for (const auto& x : units_)
                if (x.number == u.id) r.fail("id", "a second condensing unit with this id");
            checkLayout(r, unitLayout(), u);
            units_.push_back({u.name, u.id, 'U'});
            out_.units.records.push_back(u);
        });
    }

    void readTechnicalData() {
        eachRecord(folder_, "technical_data.json", true, [&](Rec& r) {
            TechRecord t;
            std::string product = r.text("product");
            const std::vector<Named>* models = product == "compressor" ? &compressors_
                                             : product == "condensingUnit" ? &units_
                                                                             : nullptr;
            if (!models) r.fail("product", "expected compressor or condensingUnit");
            t.modelId = static_cast<std::uint16_t>(modelRef(r, "model", *models).number);
            t.heading = headingRef(r);
            t.text = r.text("text");
            if (r.has("value")) {
                float v = r.single("value");
                codec::store<float>(t.value, 0, v);
            }
            checkLayout(r, techLayout(), t);
            (product == "compressor" ? out_.compTech : out_.unitTech).records.push_back(t);
        });
    }

    void readValves() {
        eachRecord(folder_, "valve_ranges.json", true, [&](Rec& r) {
            ValveRowRecord row;
            row.range = r.whole<std::uint16_t>("range");
            if (ranges_.count(row.range)) r.fail("range", "a second valve range with this number");
            ranges_.insert(row.range);
            row.kind = r.letter("kind");
            row.kept = r.whole<std::int16_t>("kept", 0);
            row.liquidStart = r.single("liquidStart");
            row.evaporatingStart = r.single("evaporatingStart");
            const auto& rows = r.at("rows");
            if (!rows.is_array() || rows.empty()) r.fail("rows", "expected a list of rows of correction factors");
            for (std::size_t i = 0; i < rows.size(); ++i) {
                std::string field = "rows[" + std::to_string(i + 1) + "]";
                if (!rows[i].is_array() || rows[i].size() > 30) r.fail(field, "expected a list of at most 30 factors");
                row.factors = {};
                for (std::size_t k = 0; k < rows[i].size(); ++k) {
                    if (!rows[i][k].is_number()) r.fail(field, "value " + std::to_string(k + 1) + ": expected a number");
                    row.factors[k] = rows[i][k].get<double>();
                }
                checkLayout(r, valveRowLayout(), row);
                out_.valveRows.records.push_back(row);
            }
        });
        eachRecord(folder_, "valves.json", true, [&](Rec& r) {
            ValveRecord v;
            v.id = r.whole<std::uint16_t>("id");
            v.name = r.text("name");
            v.secondName = r.text("secondName", "");
            v.family = static_cast<std::int16_t>(familyRef(r, "family", "V")->number);
            v.refrigerant = static_cast<std::int16_t>(lookup(r, "refrigerant", r.at("refrigerant"), refrigerants_, "refrigerant"));
            v.range = r.whole<std::uint16_t>("range");
            if (!ranges_.count(v.range)) r.fail("range", "no valve range " + std::to_string(v.range));
            v.nominal = r.single("nominal");
            v.second = r.single("second", 0.0f);
            v.attributeC = r.whole<std::uint16_t>("attributeC", 0);
            v.attributeD = r.whole<std::uint16_t>("attributeD", 0);
            for (const auto& x : valves_)
                if (x.number == v.id) r.fail("id", "a second valve with this id");
            checkLayout(r, valveLayout(), v);
            valves_.push_back({v.name, v.id, 'V'});
            out_.valves.records.push_back(v);
        });
        eachRecord(folder_, "valve_technical_data.json", true, [&](Rec& r) {
            ValveTechRecord t;
            t.valveId = static_cast<std::uint16_t>(modelRef(r, "valve", valves_).number);
            t.heading = headingRef(r);
            t.text1 = r.text("text1", "");
            t.text2 = r.text("text2", "");
            checkLayout(r, valveTechLayout(), t);
            out_.valveTech.records.push_back(t);
        });
    }

    void readAccessoriesAndDrawings() {
        eachRecord(folder_, "accessories.json", true, [&](Rec& r) {
            AccessoryRecord a;
            auto [models, letter] = productRef(r);
            a.product = letter;
            a.modelId = static_cast<std::uint16_t>(modelRef(r, "model", *models).number);
            a.heading = headingRef(r);
            a.textNumber = r.whole<std::uint16_t>("text");
            a.inclusion = r.flag("included", true) ? 'I' : 'O';
            out_.accessories.records.push_back(a);
        });
        out_.drawings.first = codec::Bytes(drawingLayout().size(), 0);
        eachRecord(folder_, "drawings.json", false, [&](Rec& r) {
            DrawingRecord d;
            auto [models, letter] = productRef(r);
            d.product = letter;
            d.modelId = modelRef(r, "model", *models).number;
            d.name = r.text("drawing");
            checkLayout(r, drawingLayout(), d);
            out_.drawings.records.push_back(d);
        });
    }

    void readHeatPumps() {
        json j = readJson(folder_, "heat_pumps.json", false);
        if (j.is_null()) return;
        out_.hasHeatPumps = true;
        std::uint16_t n = 0;
        eachRecord(folder_, "heat_pumps.json", false, [&](Rec& r) {
            HeatPumpRecord h;
            h.number = n++;
            h.name = r.text("name");
            h.classLetter = 'C';
            std::string source = r.text("source");
            if (source != "ground" && source != "air") r.fail("source", "expected ground or air");
            h.sourceKind = source == "ground" ? 'W' : 'A';
            static const std::vector<Named> heatPumpFamilies = {{"My Brine/Water Heat Pumps", 70, 'P'},
                                                                {"Models Series B1", 71, 'P'},
                                                                {"My Air/Water Heat Pumps", 72, 'P'},
                                                                {"Models Series A1", 73, 'P'}};
            h.family = static_cast<std::int16_t>(lookup(r, "family", r.at("family"), heatPumpFamilies, "heat-pump family"));
            const auto& comp = modelRef(r, "compressor", compressors_);
            if (comp.kind != 'C')
                r.fail("compressor", "the heat-pump file links compressors of class C only");
            h.compressorId = static_cast<std::uint16_t>(comp.number);
            h.motorCodes = compressorMotorCodes(comp);
            h.auxPower = r.single("auxPower");
            h.superheat = r.single("superheat");
            h.subcooling = r.single("subcooling");
            h.e1 = r.number("e1");
            h.e2 = r.number("e2");
            h.eMin = r.number("eMin");
            h.eMax = r.number("eMax");
            h.c1 = r.number("c1");
            h.c2 = r.number("c2");
            h.cMin = r.number("cMin");
            h.cMax = r.number("cMax");
            h.defrostCapacity = r.number("defrostCapacity", 0);
            h.defrostPower = r.number("defrostPower", 0);
            h.defrostEvaporating = r.number("defrostEvaporating", 0);
            h.defrostSource = r.number("defrostSource", 0);
            h.cycling = r.number("cycling", 0.25);
            checkLayout(r, heatPumpLayout(), h);
            out_.heatPumps.records.push_back(h);
        });
    }

    void readPlaces() {
        json j = readJson(folder_, "places.json", false);
        if (j.is_null()) return;
        out_.hasPlaces = true;
        eachRecord(folder_, "places.json", false, [&](Rec& r) {
            PlaceRecord p;
            p.name = r.text("name");
            const auto& bins = r.at("bins");
            if (!bins.is_array() || bins.empty() || bins.size() > 12)
                r.fail("bins", "expected a list of one to twelve bins [temperature, day hours, night hours]");
            for (std::size_t i = 0; i < bins.size(); ++i) {
                const auto& b = bins[i];
                std::string field = "bins[" + std::to_string(i + 1) + "]";
                if (!b.is_array() || b.size() != 3 || !b[0].is_number() || !b[1].is_number_integer() || !b[2].is_number_integer())
                    r.fail(field, "expected [temperature, day hours, night hours]");
                double t = b[0].get<double>();
                std::int64_t day = b[1].get<std::int64_t>(), night = b[2].get<std::int64_t>();
                if (std::abs(t) > 1000 || day < 0 || day > 8784 || night < 0 || night > 8784)
                    r.fail(field, "a temperature or hours out of range");
                p.temperature[i] = static_cast<float>(t);
                p.dayHours[i] = static_cast<std::int32_t>(day);
                p.nightHours[i] = static_cast<std::int32_t>(night);
            }
            checkLayout(r, placeLayout(), p);
            out_.places.records.push_back(p);
        });
    }

    // A model's applications as the bits of its attribute A: 1 low temperature, 2 medium
    // temperature, 4 high temperature (air conditioning), 8 heat pump.
    static std::uint16_t applicationBits(const Rec& r) {
        const auto& list = r.at("application");
        if (!list.is_array() || list.empty()) r.fail("application", "expected a list of LT, MT, HT and HP");
        std::uint16_t bits = 0;
        for (const auto& a : list) {
            const std::string name = a.is_string() ? a.get<std::string>() : "";
            if (name == "LT") bits |= 1;
            else if (name == "MT") bits |= 2;
            else if (name == "HT") bits |= 4;
            else if (name == "HP") bits |= 8;
            else r.fail("application", "expected LT, MT, HT or HP, not " + a.dump());
        }
        return bits;
    }

    // A certified range [lowest, highest] (whole °C, or bar for the discharge pressure of CO2) as
    // an attribute: the lowest + 100 in the low byte, the highest + 100 in the high byte.
    static std::uint16_t rangeAttribute(const Rec& r, const json& pair) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number())
            r.fail("certifiedRange", "expected [lowest, highest]");
        const double lo = pair[0].get<double>(), hi = pair[1].get<double>();
        if (std::floor(lo) != lo || std::floor(hi) != hi || lo > hi || lo < -100 || hi > 155)
            r.fail("certifiedRange", "expected whole numbers from -100 to 155, the lowest first");
        return static_cast<std::uint16_t>(static_cast<int>(lo + 100) | (static_cast<int>(hi + 100) << 8));
    }

    void checkPerformanceUse() {
        for (const auto& c : out_.crates.records) {
            if (!usedCrates_.count(c.number))
                throw SourceError("performance.json: performance record " + std::to_string(c.number) +
                                  " is named by no compressor");
        }
    }

    // ---- references ----

    // A reference by name (text) or by number.
    int lookup(const Rec& r, const std::string& field, const json& v, const std::vector<Named>& list, const char* what) {
        if (v.is_number_integer()) {
            for (const auto& x : list)
                if (x.number == v.get<int>()) return x.number;
            r.fail(field, std::string("no ") + what + " " + v.dump());
        }
        if (!v.is_string()) r.fail(field, std::string("expected the name of a ") + what);
        const Named* found = nullptr;
        for (const auto& x : list) {
            if (x.name == v.get<std::string>()) {
                if (found) r.fail(field, std::string("two of the ") + what + "s are named " + v.get<std::string>());
                found = &x;
            }
        }
        if (!found) r.fail(field, std::string("no ") + what + " named " + v.get<std::string>());
        return found->number;
    }

    const Named* familyRef(const Rec& r, const char* field, std::string_view kinds) {
        const auto& v = r.at(field);
        std::vector<Named> candidates;
        for (const auto& f : families_)
            if (kinds.find(f.kind) != std::string_view::npos) candidates.push_back(f);
        int number = lookup(r, field, v, candidates, "family of this kind");
        for (const auto& f : families_)
            if (f.number == number && kinds.find(f.kind) != std::string_view::npos) return &f;
        r.fail(field, "no family");
    }

    const Named& modelRef(const Rec& r, const char* field, const std::vector<Named>& models) {
        const auto& v = r.at(field);
        if (v.is_number_integer()) {
            for (const auto& m : models)
                if (m.number == v.get<int>()) return m;
            r.fail(field, "no model with id " + v.dump());
        }
        if (!v.is_string()) r.fail(field, "expected a model name");
        const Named* found = nullptr;
        for (const auto& m : models) {
            if (m.name == v.get<std::string>()) {
                if (found) r.fail(field, "two models are named " + v.get<std::string>() + ": give the id instead");
                found = &m;
            }
        }
        if (!found) r.fail(field, "no model named " + v.get<std::string>());
        return *found;
    }

    std::pair<const std::vector<Named>*, char> productRef(const Rec& r) {
        std::string product = r.text("product");
        if (product == "compressor") return {&compressors_, 'C'};
        if (product == "condensingUnit") return {&units_, 'U'};
        if (product == "valve") return {&valves_, 'V'};
        r.fail("product", "expected compressor, condensingUnit or valve");
    }

    std::uint16_t headingRef(const Rec& r) {
        auto number = r.whole<std::uint16_t>("heading");
        if (!headings_.count(number)) r.fail("heading", "no heading " + std::to_string(number));
        return number;
    }

    MotorCodes motorCodeList(const Rec& r) {
        MotorCodes codes{};
        if (!r.has("motorCodes")) return codes;
        const auto& list = r.at("motorCodes");
        if (!list.is_array() || list.size() > 20) r.fail("motorCodes", "expected a list of at most 20 motor codes");
        for (std::size_t i = 0; i < list.size(); ++i)
            codes[i] = static_cast<std::uint8_t>(lookup(r, "motorCodes", list[i], motorCodesByCode(), "motor code"));
        return codes;
    }
    std::vector<Named> motorCodesByCode() const { return motorCodes_; }

    MotorCodes compressorMotorCodes(const Named& comp) const {
        for (const auto& c : out_.compressors.records)
            if (c.id == comp.number && c.classLetter == comp.kind) return c.motorCodes;
        return {};
    }

    fs::path folder_;
    CatalogueFiles out_;
    std::vector<Named> families_, refrigerants_, supplies_, envelopeTypes_, motorCodes_;
    std::vector<Named> compressors_, units_, valves_;
    std::set<int> headings_, ranges_, usedCrates_;
    std::map<int, std::size_t> crates_;
};

template <class R>
void addFile(std::vector<std::pair<std::string, codec::Bytes>>& out, const FileFormat<R>& format, RecordFile<R> file,
             float date) {
    if (format.first == FirstRecord::Control) file.first = makeControlRecord(format, date);
    if (format.first == FirstRecord::Skipped && file.first.empty()) file.first = codec::Bytes(format.layout().size(), 0);
    out.emplace_back(format.fileName, writeFile(format, file));
}

}  // namespace

std::vector<std::pair<std::string, codec::Bytes>> CatalogueFiles::serialize() const {
    std::vector<std::pair<std::string, codec::Bytes>> out;
    auto h = header;
    h.first = makeHeaderControl(name, date);
    out.emplace_back(kHeaderFile.fileName, writeFile(kHeaderFile, h));
    addFile(out, kEnvTypeFile, envTypes, date);
    addFile(out, kTecHeadFile, headings, date);
    addFile(out, kMotorCodeFile, motorCodes, date);
    addFile(out, kCompressorFile, compressors, date);
    addFile(out, kUnitFile, units, date);
    addFile(out, kCompTechFile, compTech, date);
    addFile(out, kUnitTechFile, unitTech, date);
    addFile(out, kAccessoryFile, accessories, date);
    addFile(out, kCrateFile, crates, date);
    addFile(out, kEnvPointFile, envPoints, date);
    addFile(out, kCapControlFile, speedData, date);
    addFile(out, kDrawingFile, drawings, date);
    addFile(out, kValveRowFile, valveRows, date);
    addFile(out, kValveFile, valves, date);
    addFile(out, kValveTechFile, valveTech, date);
    if (hasHeatPumps) {
        auto hp = heatPumps;
        HeatPumpHeader header;
        header.date = date;
        hp.first = heatPumpHeaderLayout().encode(header);
        out.emplace_back(kHeatPumpFile.fileName, writeFile(kHeatPumpFile, hp));
    }
    if (hasPlaces) addFile(out, kPlaceFile, places, date);
    return out;
}

CatalogueFiles readCatalogueSources(const std::string& sourceFolder) {
    std::error_code ec;
    if (!fs::is_directory(sourceFolder, ec)) throw SourceError(sourceFolder + ": no such folder");
    return Builder(sourceFolder).build();
}

void writeCatalogue(const CatalogueFiles& files, const std::string& programFolder) {
    std::error_code ec;
    fs::create_directories(programFolder, ec);
    if (ec) throw SourceError(programFolder + ": cannot be created: " + ec.message());
    for (const auto& [name, bytes] : files.serialize()) {
        // An existing file of another case ("crate5.zpt") is replaced, not doubled.
        fs::path target = fs::path(programFolder) / name;
        if (auto existing = resolveFileIn(programFolder, name); existing && fs::path(*existing) != target)
            fs::remove(*existing, ec);
        std::string error;
        if (!writeFileAtomically(target.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                 &error))
            throw SourceError(target.string() + ": " + error);
    }
}

}  // namespace tavrel::db
