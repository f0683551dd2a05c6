// tavrel-cli catalogue synthesize: the product range of a catalogue from physical descriptions.
//
//   tavrel-cli catalogue synthesize data/catalogue [--check] [--json]
//
// Reads the hand-written sources of the folder (families, refrigerants, supplies, envelope types,
// motor codes, headings) and the physical descriptions in its physics/ folder, rates every
// compressor over its envelopes with the property engine, fits its performance records, sizes
// the condensing units, valves and heat pumps on those compressors, and writes the generated
// sources: compressors, performance records, envelopes, speed data, condensing units, valve
// ranges, valves, valve technical data, technical data, accessories, drawings and heat pumps.
// --check writes nothing and fails when the sources differ from what the descriptions give.
#include "command.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/rating_presets.h"
#include "database/catalogue_source.h"
#include "engine/synthesis.h"
#include "engine/valve.h"
#include "refrigerants/trefrigerant.h"
#include "engine/polynomial_fit.h"

#include <algorithm>
#include <deque>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace {

using json = nlohmann::ordered_json;
using tavrel::cli::CliError;
namespace fs = std::filesystem;
namespace syn = tavrel::synthesis;
namespace db = tavrel::db;

constexpr double kWPerKBtuH = 0.29307107;

// ---- reading the descriptions with their place ---------------------------------------------------

// A JSON value with the place it came from, for errors that name the file and the field.
class Node {
public:
    Node(const json& j, std::string where) : j_(&j), where_(std::move(where)) {}
    [[noreturn]] void fail(const std::string& why) const { throw CliError(where_ + ": " + why); }
    const std::string& where() const { return where_; }
    const json& raw() const { return *j_; }
    bool has(const char* key) const { return j_->is_object() && j_->contains(key) && !(*j_)[key].is_null(); }
    Node at(const char* key) const {
        if (!j_->is_object()) fail("expected an object");
        if (!j_->contains(key)) fail(std::string("field '") + key + "' is missing");
        return Node((*j_)[key], where_ + "." + key);
    }
    Node item(std::size_t i) const { return Node((*j_)[i], where_ + "[" + std::to_string(i + 1) + "]"); }
    std::size_t size() const {
        if (!j_->is_array()) fail("expected a list");
        return j_->size();
    }
    double number() const {
        if (!j_->is_number()) fail("expected a number");
        double d = j_->get<double>();
        if (!std::isfinite(d)) fail("expected a finite number");
        return d;
    }
    double number(const char* key, double fallback) const { return has(key) ? at(key).number() : fallback; }
    double number(const char* key) const { return at(key).number(); }
    int whole(const char* key, int fallback) const {
        if (!has(key)) return fallback;
        double d = at(key).number();
        if (std::floor(d) != d || std::abs(d) > 1e6) at(key).fail("expected a whole number");
        return static_cast<int>(d);
    }
    std::string text() const {
        if (!j_->is_string()) fail("expected text");
        return j_->get<std::string>();
    }
    std::string text(const char* key) const { return at(key).text(); }
    std::string text(const char* key, const std::string& fallback) const { return has(key) ? at(key).text() : fallback; }
    bool flag(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        if (!(*j_)[key].is_boolean()) at(key).fail("expected true or false");
        return (*j_)[key].get<bool>();
    }
    std::vector<double> numbers(const char* key) const {
        std::vector<double> out;
        Node list = at(key);
        for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.item(i).number());
        return out;
    }
    std::vector<std::string> texts(const char* key) const {
        std::vector<std::string> out;
        if (!has(key)) return out;
        Node list = at(key);
        for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.item(i).text());
        return out;
    }

private:
    const json* j_;
    std::string where_;
};

json readJsonFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CliError(path.string() + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw CliError(path.filename().string() + ": not valid JSON: " + e.what());
    }
}

// ---- the hand-written sources ------------------------------------------------------------------------

struct FamilyInfo {
    std::string name;
    int number = 0;
    char kind = 'C';
};

struct RefrigerantInfo {
    std::string name;
    int number = 0;
    char glide = 'N';
    float kappa = 1.1f;
    std::unique_ptr<tavrel::Trefrigerant> properties;
};

struct HandWritten {
    std::vector<FamilyInfo> families;
    std::vector<std::unique_ptr<RefrigerantInfo>> refrigerants;
    std::map<int, db::TSupply> supplies;
    std::vector<std::unique_ptr<db::TenvObj>> envelopeTypes;
    std::set<std::string> motorCodes;
    std::set<int> headings;

    const FamilyInfo& family(const std::string& name, std::string_view kinds, const Node& where) const {
        for (const auto& f : families)
            if (f.name == name && kinds.find(f.kind) != std::string_view::npos) return f;
        where.fail("no family of kind " + std::string(kinds) + " named " + name + " in families.json");
    }
    RefrigerantInfo& refrigerant(const std::string& name, const Node& where) const {
        for (const auto& r : refrigerants)
            if (r->name == name) {
                if (!r->properties->bound()) where.fail("the property engine does not know " + name);
                return *r;
            }
        where.fail("no refrigerant named " + name + " in refrigerants.json");
    }
    const db::TSupply& supply(int code, const Node& where) const {
        auto it = supplies.find(code);
        if (it == supplies.end()) where.fail("no supply " + std::to_string(code) + " in supplies.json");
        return it->second;
    }
    const db::TenvObj* envelopeType(const std::string& name, const Node& where) const {
        for (const auto& t : envelopeTypes)
            if (t->name == name) return t.get();
        where.fail("no envelope type named " + name + " in envelope_types.json");
    }
};

HandWritten readHandWritten(const fs::path& folder) {
    HandWritten h;
    json families = readJsonFile(folder / "families.json");
    for (const auto& f : families)
        h.families.push_back({f.at("name").get<std::string>(), f.at("number").get<int>(), f.at("kind").get<std::string>()[0]});
    json refrigerants = readJsonFile(folder / "refrigerants.json");
    for (const auto& r : refrigerants) {
        auto info = std::make_unique<RefrigerantInfo>();
        info->name = r.at("name").get<std::string>();
        info->number = r.at("number").get<int>();
        char glide = r.at("glide").get<std::string>()[0];
        info->glide = glide == 'G' ? 'D' : glide;
        info->kappa = r.at("isentropicExponent").get<float>();
        info->properties = std::make_unique<tavrel::Trefrigerant>(info->name, static_cast<std::int16_t>(info->number),
                                                                  info->glide, info->kappa);
        h.refrigerants.push_back(std::move(info));
    }
    json supplies = readJsonFile(folder / "supplies.json");
    for (const auto& s : supplies) {
        db::TSupply supply;
        supply.code = s.at("code").get<std::int16_t>();
        supply.name = s.at("name").get<std::string>();
        supply.frequency = s.at("frequency").get<std::int16_t>();
        supply.voltage = s.at("voltage").get<float>();
        supply.phases = s.at("phases").get<float>();
        h.supplies[supply.code] = supply;
    }
    json types = readJsonFile(folder / "envelope_types.json");
    for (const auto& t : types) {
        auto e = std::make_unique<db::TenvObj>();
        e->name = t.at("name").get<std::string>();
        e->code = t.at("code").get<std::int16_t>();
        e->envelopeClass = t.at("class").get<std::int16_t>();
        e->flag = t.contains("flag") ? t.at("flag").get<std::int16_t>() : 0;
        e->limit = t.contains("limit") ? t.at("limit").get<float>() : 0.0f;
        h.envelopeTypes.push_back(std::move(e));
    }
    for (const auto& m : readJsonFile(folder / "motor_codes.json")) h.motorCodes.insert(m.at("code").get<std::string>());
    for (const auto& x : readJsonFile(folder / "headings.json")) h.headings.insert(x.at("number").get<int>());
    return h;
}

// ---- numbers as the sources keep them --------------------------------------------------------------

// A value rounded to eight significant digits: short in the sources, far finer than any fit.
// (The decimal text is read back, so the sources show the short decimal, not its binary neighbour.)
double significant(double x, int digits = 8) {
    if (x == 0.0 || !std::isfinite(x)) return 0.0;
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    return std::strtod(text, nullptr);
}

std::string fixed(double x, int decimals) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << x;
    return s.str();
}

// Replaces "{key}" (and "{key:02}", a number with two digits) in a name pattern.
std::string expand(std::string pattern, const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values) {
        for (std::size_t at; (at = pattern.find("{" + key + "}")) != std::string::npos;)
            pattern.replace(at, key.size() + 2, value);
        const std::string padded = "{" + key + ":02}";
        for (std::size_t at; (at = pattern.find(padded)) != std::string::npos;)
            pattern.replace(at, padded.size(), value.size() < 2 ? std::string(2 - value.size(), '0') + value : value);
        const std::string padded3 = "{" + key + ":03}";
        for (std::size_t at; (at = pattern.find(padded3)) != std::string::npos;)
            pattern.replace(at, padded3.size(), value.size() < 3 ? std::string(3 - value.size(), '0') + value : value);
    }
    return pattern;
}

std::string codeText(double code) {
    if (std::floor(code) == code) return std::to_string(static_cast<long>(code));
    return fixed(code, 1);
}

// ---- the compressors ----------------------------------------------------------------------------------

enum Application { kLT = 1, kMT = 2, kHT = 4, kHP = 8 };

int applicationBits(const Node& series) {
    int bits = 0;
    for (const auto& a : series.texts("application")) {
        if (a == "LT") bits |= kLT;
        else if (a == "MT") bits |= kMT;
        else if (a == "HT") bits |= kHT;
        else if (a == "HP") bits |= kHP;
        else series.at("application").fail("expected LT, MT, HT or HP, not " + a);
    }
    return bits;
}

syn::Physics readPhysics(const Node& n) {
    syn::Physics p;
    if (n.has("volumetric")) {
        Node v = n.at("volumetric");
        std::string form = v.text("form", "linear");
        if (form == "clearance")
            p.volumetric.form = syn::Volumetric::Form::Clearance;
        else if (form != "linear")
            v.at("form").fail("expected linear or clearance");
        p.volumetric.eta0 = v.number("eta0", p.volumetric.eta0);
        p.volumetric.slope = v.number("slope", p.volumetric.slope);
        p.volumetric.clearance = v.number("clearance", p.volumetric.clearance);
        p.volumetric.exponent = v.number("exponent", p.volumetric.exponent);
        p.volumetric.leakage = v.number("leakage", 0.0);
    }
    if (n.has("isentropic")) {
        Node i = n.at("isentropic");
        p.isentropic.peak = i.number("peak", p.isentropic.peak);
        p.isentropic.designRatio = i.number("designRatio", p.isentropic.designRatio);
        p.isentropic.curvature = i.number("curvature", p.isentropic.curvature);
        p.isentropic.speedCurvature = i.number("speedCurvature", 0.0);
        p.isentropic.bestSpeed = i.number("bestSpeed", 50.0);
    }
    if (n.has("motor")) {
        Node m = n.at("motor");
        p.motor.efficiency = m.number("efficiency", p.motor.efficiency);
        p.motor.powerFactor = m.number("powerFactor", p.motor.powerFactor);
        p.motor.powerFactorSlope = m.number("powerFactorSlope", p.motor.powerFactorSlope);
        p.motor.speedCurvature = m.number("speedCurvature", 0.0);
    }
    if (n.has("losses")) {
        Node l = n.at("losses");
        p.losses.constant = l.number("constant", 0.0);
        p.losses.suction = l.number("suction", 0.0);
        p.losses.discharge = l.number("discharge", 0.0);
    }
    if (n.has("injection")) {
        p.injection.enabled = true;
        p.injection.pressureFactor = n.at("injection").number("pressureFactor", 1.0);
    }
    return p;
}

std::vector<std::pair<double, double>> pointList(const Node& list) {
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node p = list.item(i);
        if (p.size() != 2) p.fail("expected [evaporating, condensing]");
        out.emplace_back(p.item(0).number(), p.item(1).number());
    }
    return out;
}

json applicationNames(int bits) {
    json list = json::array();
    for (auto [bit, name] : {std::pair{kLT, "LT"}, {kMT, "MT"}, {kHT, "HT"}, {kHP, "HP"}})
        if (bits & bit) list.push_back(name);
    return list;
}

std::vector<syn::EnvelopeSpec> readEnvelopes(const Node& list, const HandWritten& h) {
    std::vector<syn::EnvelopeSpec> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node e = list.item(i);
        syn::EnvelopeSpec spec;
        spec.slot = e.whole("slot", 1);
        if (spec.slot < 1 || spec.slot > 6) e.at("slot").fail("expected 1 to 6");
        spec.type = h.envelopeType(e.text("type"), e.at("type"));
        spec.typeByte = static_cast<std::uint8_t>(e.whole("typeByte", 0));
        spec.speed = static_cast<float>(e.number("speed", 0.0));
        spec.lower = pointList(e.at("lower"));
        if (e.has("upper")) spec.upper = pointList(e.at("upper"));
        out.push_back(spec);
    }
    return out;
}

// One performance record as it goes to the sources.
struct Record {
    db::CrateRecord record;
    std::vector<syn::EnvelopeSpec> envelopes;
    std::optional<db::CapControlRecord> control;
    std::string note;
    double fitError = 0.0;
    bool pressure = false;
    int number = 0;  // assigned at the end
};

// One compressor model (one supply).
struct Compressor {
    std::string name, base, family, refrigerant, seriesName;
    int familyNumber = 0, id = 0, supply = 1;
    char classLetter = 'C';
    std::vector<std::string> motors;
    std::vector<std::size_t> records;  // indexes into the records
    double capacityFactor = 1.0, powerFactor = 1.0, currentFactor = 1.0;
    int ratingCode = 1, application = 0;
    std::optional<std::pair<std::vector<double>, std::vector<double>>> certifiedRange;
    // For the units, valves, heat pumps and technical data built on it.
    std::shared_ptr<syn::Bench> bench;
    syn::Physics physics;
    syn::Basis basis;
    bool pressure = false;
    double ratingEvap = 0, ratingCond = 0, ratingSpeed = 50;
    double capacity = 0;      // at its rating point, kW
    double maxCurrent = 0;    // over the envelope, A
    double displacement = 0;  // m3/s at the supply's speed
    double sizeFraction = 0;  // 0 for the smallest size of its series, 1 for the largest
    std::shared_ptr<const Node> series;
};

struct Report {
    std::string family;
    int models = 0, records = 0;
    double worstFit = 0.0;
    std::string worstModel;
    double etaVMin = 9, etaVMax = 0, etaIsMin = 9, etaIsMax = 0;
};

// The standard rating point of an application: LT, MT, HT, heat pump.
std::pair<double, double> ratingPointOf(int bits, const RefrigerantInfo& r, bool transcritical) {
    if (r.number == 10) return transcritical ? std::pair{-10.0, 90.0} : std::pair{-35.0, -5.0};
    if (r.name == "R23") return {-60.0, -25.0};
    if (bits & kMT) return {-10.0, 45.0};
    if (bits & kLT) return {-35.0, 40.0};
    if (bits & kHP) return {-7.0, 50.0};
    return {5.0, 50.0};
}

class Synthesizer {
public:
    Synthesizer(fs::path folder, HandWritten& h) : folder_(std::move(folder)), h_(h) {}

    void compressors(const Node& index);
    void units(const Node& index);
    void valves(const Node& index);
    void heatPumps(const Node& index);
    void numberRecords(const std::vector<std::string>& featured);
    std::map<std::string, std::string> render() const;
    const std::deque<Report>& reports() const { return reports_; }
    int modelCount() const {
        return static_cast<int>(compressors_.size() + units_.size() + valves_.size() + heatPumps_.size());
    }
    std::size_t compressorCount() const { return compressors_.size(); }
    std::size_t unitCount() const { return units_.size(); }
    std::size_t valveCount() const { return valves_.size(); }
    std::size_t heatPumpCount() const { return heatPumps_.size(); }

private:
    // The report of a family, made on first use.
    Report& reportOf(const std::string& family) {
        for (auto& r : reports_)
            if (r.family == family) return r;
        reports_.push_back(Report{});
        reports_.back().family = family;
        return reports_.back();
    }
    void series(const Node& s, const FamilyInfo& family, Report& report);
    const Compressor* findCompressor(const std::string& name) const {
        for (const auto& c : compressors_)
            if (c.name == name) return &c;
        return nullptr;
    }
    std::vector<const Compressor*> matching(const Node& spec) const;
    void technical(const Node& spec, const std::string& product, const std::string& model, double fraction,
                   const std::vector<std::pair<int, std::string>>& extra);
    void accessories(const Node& spec, const std::string& product, const std::string& model);

    fs::path folder_;
    HandWritten& h_;
    std::vector<std::unique_ptr<json>> documents_;  // kept alive: the nodes point into them
    std::vector<Record> records_;
    std::vector<Compressor> compressors_;
    json units_ = json::array(), valves_ = json::array(), valveRanges_ = json::array(), valveTech_ = json::array();
    json heatPumps_ = json::array(), technical_ = json::array(), accessories_ = json::array(), drawings_ = json::array();
    std::deque<Report> reports_;  // a deque: references to its reports stay valid
    std::map<std::string, int> nextId_;
    syn::Solver solve_ = tavrel::SolveLeastSquares;
    double evapStep_ = 4.0, condStep_ = 4.0, pressureStep_ = 5.0;

public:
    void steps(double e, double c, double p) {
        evapStep_ = e;
        condStep_ = c;
        pressureStep_ = p;
    }
};

// Sizes of a series: capacity at the reference point (kW) or displacement (m3/s) per code.
struct Size {
    std::string code;
    double capacity = 0;      // kW, or 0 when the displacement is given
    double displacement = 0;  // m3/s
};

std::vector<Size> sizesOf(const Node& s) {
    std::vector<Size> out;
    if (s.has("sizes")) {
        Node list = s.at("sizes");
        for (std::size_t i = 0; i < list.size(); ++i) {
            Node x = list.item(i);
            Size size;
            size.code = x.text("code");
            size.capacity = x.number("capacity", 0.0);
            size.displacement = x.number("displacement", 0.0) / 3600.0;
            if (!(size.capacity > 0) && !(size.displacement > 0)) x.fail("give capacity (kW) or displacement (m3/h)");
            out.push_back(size);
        }
        return out;
    }
    const std::string is = s.text("codeIs");
    for (double code : s.numbers("codes")) {
        Size size;
        size.code = codeText(code);
        if (is == "kBtu/h") size.capacity = code * kWPerKBtuH;
        else if (is == "kW") size.capacity = code;
        else if (is == "m3/h") size.displacement = code / 3600.0;
        else s.at("codeIs").fail("expected kBtu/h, kW or m3/h");
        out.push_back(size);
    }
    return out;
}

void Synthesizer::compressors(const Node& index) {
    Node files = index.at("compressors");
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string file = files.item(i).text();
        documents_.push_back(std::make_unique<json>(readJsonFile(folder_ / "physics" / file)));
        Node doc(*documents_.back(), "physics/" + file);
        const FamilyInfo& family = h_.family(doc.text("family"), "CH", doc.at("family"));
        Node list = doc.at("series");
        for (std::size_t k = 0; k < list.size(); ++k) series(list.item(k), family, reportOf(family.name));
    }
}

void Synthesizer::series(const Node& s, const FamilyInfo& family, Report& report) {
    // The nodes point into the documents, which live as long as the synthesizer.
    auto seriesNode = std::make_shared<const Node>(s);

    const std::string pattern = s.text("name");
    const int bits = applicationBits(s);
    Node data = s.at("data");
    const int kind = data.whole("kind", 2);
    const std::string units = data.text("units", "W");
    syn::Basis basis;
    basis.superheat = data.has("ratingSuperheat");
    if (basis.superheat == data.has("ratingSuctionGasTemp")) data.fail("give ratingSuperheat or ratingSuctionGasTemp");
    basis.suction = basis.superheat ? data.number("ratingSuperheat") : data.number("ratingSuctionGasTemp");
    basis.subcooling = data.number("ratingSubcooling", 0.0);
    const bool pressure = data.whole("typeCode", 0) == 10;
    const syn::Physics physicsBase = readPhysics(s.at("physics"));
    const double sizeEffect = s.at("physics").number("sizeEffect", 0.0);
    static const json noControl = json::object();
    const Node control = s.has("control") ? s.at("control") : Node(noControl, s.where() + ".control");
    const int controlKind = control.whole("kind", 0);
    std::vector<double> speeds = control.has("speeds") ? control.numbers("speeds") : std::vector<double>{};
    const double nominalSpeed = control.number("nominal", 50.0);
    if (speeds.empty()) speeds = {nominalSpeed};
    Node ref = s.at("reference");
    const double refEvap = ref.number("evap");
    const double refCond = ref.has("pressure") ? ref.number("pressure") : ref.number("cond");
    std::vector<Size> sizes = sizesOf(s);

    Node refrigerants = s.at("refrigerants");
    Node supplies = s.at("supplies");
    std::map<std::string, std::vector<syn::EnvelopeSpec>> envelopeSets;
    Node envelopes = s.at("envelopes");
    for (auto it = envelopes.raw().begin(); it != envelopes.raw().end(); ++it)
        envelopeSets[it.key()] = readEnvelopes(envelopes.at(it.key().c_str()), h_);

    // The displacement of each size, from the first refrigerant's capacity at the reference point.
    RefrigerantInfo& first = h_.refrigerant(refrigerants.item(0).text("refrigerant"), refrigerants.item(0).at("refrigerant"));
    const db::TSupply& firstSupply = h_.supply(supplies.item(0).whole("supply", 1), supplies.item(0));
    for (auto& size : sizes) {
        if (size.displacement > 0) continue;
        syn::Physics p = physicsBase;
        p.displacement = 0.001;
        p.voltage = firstSupply.voltage;
        p.phases = static_cast<int>(firstSupply.phases);
        syn::State st = syn::Rate(p, *first.properties, basis, refEvap, refCond, pressure, nominalSpeed);
        if (!st.ok) ref.fail("the physics cannot be rated at the reference point with " + first.name);
        size.displacement = 0.001 * size.capacity / st.capacity;
    }
    const double vMin = sizes.front().displacement, vMax = sizes.back().displacement;
    const double vMid = std::sqrt(vMin * vMax);

    for (std::size_t ri = 0; ri < refrigerants.size(); ++ri) {
        Node rn = refrigerants.item(ri);
        RefrigerantInfo& refr = h_.refrigerant(rn.text("refrigerant"), rn.at("refrigerant"));
        const std::string envelopeName = rn.text("envelope", refr.name);
        auto envIt = envelopeSets.find(envelopeName);
        if (envIt == envelopeSets.end()) rn.fail("no envelopes named " + envelopeName);
        std::set<std::string> onlyCodes;
        if (rn.has("codes"))
            for (double c : rn.numbers("codes")) onlyCodes.insert(codeText(c));
        const bool preliminary = rn.flag("preliminary", false);
        const bool certified = rn.flag("certified", data.flag("certified", false));
        const bool glide = refr.glide != 'N';
        const auto [ratingEvap, ratingCond] = ratingPointOf(bits, refr, pressure);

        for (std::size_t si = 0; si < sizes.size(); ++si) {
            const Size& size = sizes[si];
            if (!onlyCodes.empty() && !onlyCodes.count(size.code)) continue;
            const double fraction = sizes.size() > 1 ? std::log(size.displacement / vMin) / std::log(vMax / vMin) : 0.0;
            syn::Physics physics = physicsBase;
            physics.displacement = size.displacement;
            physics.nominalSpeed = nominalSpeed;
            const double doublings = std::log2(size.displacement / vMid);
            // Larger compressors are a little more efficient: the size effect per doubling of displacement.
            if (sizeEffect != 0.0) {
                physics.isentropic.peak = std::min(0.80, physics.isentropic.peak + sizeEffect * doublings);
                physics.motor.efficiency = std::min(0.95, physics.motor.efficiency + 0.5 * sizeEffect * doublings);
            }
            physics.voltage = firstSupply.voltage;
            physics.phases = static_cast<int>(firstSupply.phases);
            // The mechanical losses are given per m3/h of displacement.
            const double perSize = size.displacement * 3600.0;
            physics.losses.constant *= perSize;
            physics.losses.suction *= perSize;
            physics.losses.discharge *= perSize;
            {
                syn::State st = syn::Rate(physics, *refr.properties, basis, refEvap, refCond, pressure, nominalSpeed);
                if (!st.ok) st = syn::Rate(physics, *refr.properties, basis, ratingEvap, ratingCond, pressure, nominalSpeed);
                physics.motor.referencePower = st.ok ? st.power : 0.0;
            }

            // The record template.
            db::CrateRecord t;
            t.dataKind = static_cast<std::uint8_t>(kind);
            t.displacement = significant(size.displacement, 6);
            t.typeCode = static_cast<std::uint8_t>(data.whole("typeCode", 0));
            t.optionFlags = static_cast<std::uint8_t>(data.whole("optionFlags", 0));
            t.maxDischargeTemp = data.number("maxDischargeTemp", 0.0);
            t.unitFlags = static_cast<std::uint16_t>((units == "W" ? 2 : 0) | (glide ? 4 : 0));
            t.powerUnit = units == "W" ? 1 : 0;
            if (kind == 1) t.unitFlags = glide ? 4 : (units == "W" ? 1 : 0);
            t.massFlowUnit = static_cast<std::uint16_t>(data.whole("massFlowUnit", kind == 4 ? 2 : 0));
            t.nominalSpeed = controlKind >= 1 && controlKind <= 4
                                 ? static_cast<std::uint16_t>(controlKind == 1 ? nominalSpeed * 60 : nominalSpeed)
                                 : 0;
            t.ratingSuperheatFlag = basis.superheat ? 1 : 0;
            t.ratingSuction = static_cast<float>(basis.suction);
            t.ratingSubcooling = static_cast<float>(basis.subcooling);
            t.dataStatus = static_cast<std::uint16_t>((preliminary ? 1 : 0) | (certified ? 2 : 0) | (glide ? 4 : 0));
            t.suctionCorrection = static_cast<float>(data.number("suctionCorrection", 0.0));
            t.minSuperheat = data.number("minSuperheat", 0.0);

            const std::vector<syn::EnvelopeSpec>& envs = envIt->second;
            syn::Bench bench(*refr.properties, firstSupply, family.number);
            std::optional<db::CapControlRecord> speedKind;
            if (controlKind >= 1 && controlKind <= 4) {
                speedKind = db::CapControlRecord{};
                speedKind->kind = static_cast<std::int16_t>(controlKind);
            }
            bench.setData({syn::DataSet{t, envs}}, speedKind);
            const double condStep = pressure ? pressureStep_ : condStep_;
            auto samples = syn::SampleEnvelope(bench, basis, pressure, evapStep_, condStep, speeds, false);
            auto checks = syn::SampleEnvelope(bench, basis, pressure, evapStep_, condStep, speeds, true);
            checks.insert(checks.end(), samples.begin(), samples.end());

            // The data sets: full load, then the lower steps of a modulated compressor.
            std::vector<std::pair<double, double>> loads{{1.0, 0.0}};
            if (controlKind == 102) {
                Node sets = control.at("sets");
                for (std::size_t k = 0; k < sets.size(); ++k)
                    loads.emplace_back(sets.item(k).number("load"), sets.item(k).number("idle", 0.0));
            }
            if (controlKind == 101) physics.idlePower = control.number("idle");

            std::vector<Record> made;
            std::optional<db::CapControlRecord> capControl;
            // The model without its supply: the name of the first supply up to its last "-".
            auto nameFor = [&](const Node& sn) {
                const std::string motor = sn.texts("motor").empty() ? std::string() : sn.texts("motor").front();
                return expand(pattern, {{"code", size.code}, {"letter", rn.text("letter", "")}, {"motor", motor},
                                        {"suffix", sn.text("suffix", motor)}});
            };
            std::string shortName = nameFor(supplies.item(0));
            if (auto dash = shortName.rfind('-'); dash != std::string::npos) shortName.erase(dash);
            double worst = 0.0;
            for (std::size_t li = 0; li < loads.size(); ++li) {
                syn::Physics p = physics;
                p.loadFraction = loads[li].first;
                p.idlePower = li == 0 ? physics.idlePower : loads[li].second;
                syn::FitPlan plan;
                plan.controlKind = li == 0 && controlKind != 102 ? controlKind : 0;
                plan.speeds = speeds;
                syn::FittedRecord f = syn::FitRecord(t, plan, p, *refr.properties, basis, samples, pressure, solve_);
                if (!f.ok) s.fail(shortName + " (" + refr.name + "): " + f.error);
                // The sources keep eight significant digits; the fit error is that of what they keep.
                for (auto* block : {&f.record.blockA, &f.record.blockB, &f.record.blockC, &f.record.blockD})
                    for (auto& x : *block) x = significant(x);
                if (f.control) {
                    for (auto* block : {&f.control->K, &f.control->P, &f.control->M, &f.control->I})
                        for (auto& x : *block) x = significant(x);
                }
                Record rec;
                rec.record = f.record;
                rec.envelopes = envs;
                rec.control = f.control;
                rec.pressure = pressure;
                if (li == 0) capControl = f.control;
                syn::Bench check(*refr.properties, firstSupply, family.number);
                check.setData({syn::DataSet{rec.record, envs}}, rec.control);
                syn::Deviation d = syn::Verify(check, p, basis, checks, pressure);
                if (controlKind == 101) {
                    // Continuous modulation: half load as well (the current is not given there).
                    syn::Physics half = p;
                    half.loadFraction = 0.5;
                    syn::Deviation dh = syn::Verify(check, half, basis, samples, pressure, 50);
                    d.capacity = std::max(d.capacity, dh.capacity);
                    d.power = std::max(d.power, dh.power);
                    d.massFlow = std::max(d.massFlow, dh.massFlow);
                }
                if (d.points < 20 || d.failures > 0)
                    s.fail(shortName + " (" + refr.name + "): " + std::to_string(d.failures) + " of " +
                           std::to_string(d.points + d.failures) + " points of the envelope could not be rated");
                rec.fitError = d.worst();
                worst = std::max(worst, rec.fitError);
                rec.note = shortName + ", " + refr.name + (li == 0 ? "" : ", " + fixed(loads[li].first * 100.0, 1) + " % step") +
                           ": synthesized, fit error " + fixed(d.worst(), 2) + " % over " + std::to_string(d.points) + " points";
                made.push_back(std::move(rec));
            }
            std::vector<std::size_t> indexes;
            for (auto& r : made) {
                indexes.push_back(records_.size());
                records_.push_back(std::move(r));
            }
            report.records += static_cast<int>(made.size());
            if (worst > report.worstFit) {
                report.worstFit = worst;
                report.worstModel = shortName + " " + refr.name;
            }

            // The rating point and the technical figures, at the first supply.
            std::vector<syn::DataSet> sets;
            for (std::size_t idx : indexes) sets.push_back({records_[idx].record, records_[idx].envelopes});

            for (std::size_t ui = 0; ui < supplies.size(); ++ui) {
                Node sn = supplies.item(ui);
                const db::TSupply& supply = h_.supply(sn.whole("supply", 1), sn);
                std::vector<std::string> motors = sn.texts("motor");
                if (motors.empty()) sn.fail("give the motor codes");
                for (const auto& m : motors)
                    if (!h_.motorCodes.count(m)) sn.at("motor").fail("no motor code " + m + " in motor_codes.json");
                if (sn.has("codes")) {
                    std::set<std::string> only;
                    for (double x : sn.numbers("codes")) only.insert(codeText(x));
                    if (!only.count(size.code)) continue;
                }
                Compressor c;
                c.name = nameFor(sn);
                if (c.name.size() > 25) sn.fail(c.name + ": a name of more than 25 characters");
                c.base = shortName;
                c.family = family.name;
                c.familyNumber = family.number;
                c.refrigerant = refr.name;
                c.seriesName = pattern;
                c.supply = supply.code;
                c.motors = motors;
                c.records = indexes;
                c.classLetter = s.text("class", family.kind == 'H' ? "H" : "C")[0];
                c.capacityFactor = sn.number("capacityFactor", 1.0);
                c.powerFactor = sn.number("powerFactor", c.capacityFactor);
                c.currentFactor = sn.number("currentFactor", c.powerFactor * firstSupply.voltage / supply.voltage *
                                                                  std::sqrt(firstSupply.phases / std::max(1.0f, supply.phases)));
                c.ratingCode = data.whole("ratingCode", 1);
                c.application = bits;
                if (certified && supply.frequency == 50 && s.has("certifiedRange")) {
                    Node cr = s.at("certifiedRange");
                    c.certifiedRange = std::pair{cr.numbers("evap"), cr.numbers("cond")};
                }
                c.physics = physics;
                c.physics.voltage = supply.voltage;
                c.physics.phases = static_cast<int>(supply.phases);
                c.basis = basis;
                c.pressure = pressure;
                c.ratingEvap = ratingEvap;
                c.ratingCond = ratingCond;
                c.ratingSpeed = nominalSpeed;
                c.sizeFraction = fraction;
                c.displacement = size.displacement * c.capacityFactor;
                c.series = seriesNode;
                c.bench = std::make_shared<syn::Bench>(*refr.properties, supply, family.number);
                c.bench->setData(sets, capControl, c.capacityFactor, c.powerFactor, c.currentFactor);
                const int status = c.bench->rate(basis, ratingEvap, ratingCond, pressure, nominalSpeed);
                if (status < 0)
                    s.fail(c.name + " (" + refr.name + "): cannot be rated at its rating point " + fixed(ratingEvap, 1) + "/" +
                           fixed(ratingCond, 1) + " (status " + std::to_string(status) + ")");
                c.capacity = c.bench->comp().GetValue(1);
                const double etaV = c.bench->comp().GetValue(5) / 100.0, etaIs = c.bench->comp().GetValue(6) / 100.0;
                report.etaVMin = std::min(report.etaVMin, etaV);
                report.etaVMax = std::max(report.etaVMax, etaV);
                report.etaIsMin = std::min(report.etaIsMin, etaIs);
                report.etaIsMax = std::max(report.etaIsMax, etaIs);
                for (const auto& p : samples) {
                    if (c.bench->rate(basis, p.te, p.cond, pressure, p.speed) >= 0)
                        c.maxCurrent = std::max(c.maxCurrent, c.bench->comp().GetValue(3));
                }
                c.id = family.number * 1000 + (++nextId_["C" + std::to_string(family.number)]);
                ++report.models;
                compressors_.push_back(std::move(c));
            }
        }
    }
}

// ---- technical data, accessories, drawings -------------------------------------------------------------

// A value between the smallest and the largest size, on a logarithmic scale of size.
double between(const std::vector<double>& range, double fraction) {
    if (range.size() != 2 || !(range[0] > 0) || !(range[1] > 0)) return range.empty() ? 0.0 : range[0];
    return range[0] * std::pow(range[1] / range[0], fraction);
}

std::string pick(const std::vector<std::string>& list, double fraction) {
    if (list.empty()) return "";
    const auto i = static_cast<std::size_t>(std::min<double>(static_cast<double>(list.size()) - 1,
                                                             std::floor(fraction * static_cast<double>(list.size()))));
    return list[i];
}

void Synthesizer::technical(const Node& spec, const std::string& product, const std::string& model, double fraction,
                            const std::vector<std::pair<int, std::string>>& extra) {
    auto add = [&](int heading, const std::string& text) {
        if (text.empty()) return;
        if (!h_.headings.count(heading)) spec.fail("no heading " + std::to_string(heading) + " in headings.json");
        technical_.push_back(json{{"product", product}, {"model", model}, {"heading", heading}, {"text", text}});
    };
    for (const auto& [heading, text] : extra)
        if (heading < 10) add(heading, text);
    if (spec.has("technical")) {
        Node t = spec.at("technical");
        if (t.has("oil")) add(2, fixed(between(t.numbers("oil"), fraction), 2) + " l");
        if (t.has("weight")) add(3, fixed(std::round(between(t.numbers("weight"), fraction)), 0) + " kg");
        if (t.has("suction")) add(4, pick(t.texts("suction"), fraction) + " in");
        if (t.has("discharge")) add(5, pick(t.texts("discharge"), fraction) + " in");
        if (t.has("airFlow")) add(6, fixed(std::round(between(t.numbers("airFlow"), fraction) / 10.0) * 10.0, 0) + " m3/h");
        if (t.has("sound")) add(7, fixed(between(t.numbers("sound"), fraction), 0) + " dB(A)");
    }
    for (const auto& [heading, text] : extra)
        if (heading >= 10) add(heading, text);
}

void Synthesizer::accessories(const Node& spec, const std::string& product, const std::string& model) {
    if (!spec.has("accessories")) return;
    Node a = spec.at("accessories");
    for (bool included : {true, false}) {
        const char* key = included ? "included" : "optional";
        if (!a.has(key)) continue;
        for (double text : a.numbers(key))
            accessories_.push_back(json{{"product", product}, {"model", model}, {"heading", 20},
                                        {"text", static_cast<int>(text)}, {"included", included}});
    }
}

// ---- condensing units -----------------------------------------------------------------------------------

std::vector<const Compressor*> Synthesizer::matching(const Node& spec) const {
    std::vector<const Compressor*> out;
    const std::string family = spec.text("family");
    const std::string series = spec.text("series");
    std::vector<std::string> refrigerants = spec.texts("refrigerants");
    std::set<int> supplies;
    if (spec.has("supplies"))
        for (double x : spec.numbers("supplies")) supplies.insert(static_cast<int>(x));
    std::set<std::string> codes;
    if (spec.has("models"))
        for (const auto& m : spec.texts("models")) codes.insert(m);
    for (const auto& c : compressors_) {
        if (c.family != family || c.seriesName != series) continue;
        if (!refrigerants.empty() && std::find(refrigerants.begin(), refrigerants.end(), c.refrigerant) == refrigerants.end())
            continue;
        if (!supplies.empty() && !supplies.count(c.supply)) continue;
        if (!codes.empty() && !codes.count(c.base)) continue;
        out.push_back(&c);
    }
    if (out.empty()) spec.fail("no compressor of series " + series + " in " + family + " matches");
    return out;
}

void Synthesizer::units(const Node& index) {
    if (!index.has("units")) return;
    const std::string file = index.text("units");
    documents_.push_back(std::make_unique<json>(readJsonFile(folder_ / "physics" / file)));
    Node doc(*documents_.back(), "physics/" + file);
    Node families = doc.at("families");
    for (std::size_t fi = 0; fi < families.size(); ++fi) {
        Node u = families.item(fi);
        const FamilyInfo& family = h_.family(u.text("family"), "U", u.at("family"));
        Report& report = reportOf(family.name);
        const std::string application = u.text("application");
        if (application != "LT" && application != "MT" && application != "HT") u.at("application").fail("expected LT, MT or HT");
        const double designEvap = application == "LT" ? -35.0 : application == "MT" ? -10.0 : 5.0;
        syn::Basis unitBasis;
        unitBasis.superheat = application == "HT";
        unitBasis.suction = application == "HT" ? 10.0 : 20.0;
        unitBasis.subcooling = 0.0;
        const double difference = u.number("designDifference");
        Node fan = u.at("fanPower");
        std::vector<std::string> variants = u.texts("variants");
        if (variants.empty()) variants.push_back("");
        Node compressorSpecs = u.at("compressors");
        for (std::size_t ci = 0; ci < compressorSpecs.size(); ++ci) {
            for (const Compressor* c : matching(compressorSpecs.item(ci))) {
                // The condenser: UA so that the unit condenses `difference` above 32 °C ambient.
                const double cond = 32.0 + difference;
                const int status = c->bench->rate(unitBasis, designEvap, cond, false, c->ratingSpeed);
                if (status < 0)
                    u.fail("the compressor " + c->name + " (" + c->refrigerant + ") cannot run at " + fixed(designEvap, 0) + "/" +
                           fixed(cond, 0) + " °C (status " + std::to_string(status) + ")");
                const double rejection = c->bench->comp().GetValue(8);
                const double ua = significant(rejection / difference, 4);
                const double fanPower = std::max(fan.number("minimum"), std::round(fan.number("perKW") * rejection / 5.0) * 5.0);
                for (const auto& variant : variants) {
                    std::string name = expand(u.text("name"), {{"compressor", c->name}, {"compressorBase", c->base}, {"variant", variant}});
                    if (name.size() > 25) u.fail(name + ": a name of more than 25 characters");
                    json unit;
                    unit["id"] = family.number * 1000 + (++nextId_["U" + std::to_string(family.number)]);
                    unit["name"] = name;
                    unit["family"] = family.name;
                    unit["compressor"] = c->name;
                    unit["condenserUA"] = ua;
                    unit["fanPower"] = fanPower * (variant.find('L') != std::string::npos ? 1.1 : 1.0);
                    if (u.has("maxCondensingPressure")) {
                        Node mp = u.at("maxCondensingPressure");
                        if (mp.has(c->refrigerant.c_str())) unit["maxCondensingPressure"] = mp.number(c->refrigerant.c_str());
                    }
                    unit["erpKind"] = u.whole("erpKind", 0);
                    unit["ratingCode"] = u.whole("ratingCode", application == "HT" ? 2 : 1);
                    if (u.flag("certified", false)) unit["unitFlag"] = true;
                    // The unit's own application: the level it is designed and rated at.
                    unit["application"] = json::array({application});
                    units_.push_back(unit);
                    technical(u, "condensingUnit", name, c->sizeFraction,
                              {{11, fixed(c->maxCurrent * 1.1 + fanPower / 400.0, 1) + " A"}});
                    accessories(u, "condensingUnit", name);
                    if (u.has("drawing")) drawings_.push_back(json{{"product", "condensingUnit"}, {"model", name}, {"drawing", u.text("drawing")}});
                    ++report.models;
                }
            }
        }
    }
}

// ---- valves ---------------------------------------------------------------------------------------------------

void Synthesizer::valves(const Node& index) {
    if (!index.has("valves")) return;
    const std::string file = index.text("valves");
    documents_.push_back(std::make_unique<json>(readJsonFile(folder_ / "physics" / file)));
    Node doc(*documents_.back(), "physics/" + file);
    Node refrigerants = doc.at("refrigerants");
    Node families = doc.at("families");
    int rangeNumber = 0;
    for (std::size_t fi = 0; fi < families.size(); ++fi) {
        Node v = families.item(fi);
        const FamilyInfo& family = h_.family(v.text("family"), "V", v.at("family"));
        Report& report = reportOf(family.name);
        const std::string kindText = v.text("kind");
        if (kindText.size() != 1) v.at("kind").fail("expected one letter");
        const char kind = kindText[0];
        const std::string lineText = v.text("line", "liquid");
        const syn::ValveLine line = lineText == "suction" ? syn::ValveLine::Suction
                                    : lineText == "hotGas" ? syn::ValveLine::HotGas
                                                           : syn::ValveLine::Liquid;
        const bool byCondensing = kind == 'R' || kind == 'W' || kind == 'Y';
        const bool firstRowOnly = kind == 'U' || kind == 'Z';
        Node table = v.at("table");
        const double e0 = table.number("evaporating"), l0 = table.number("liquid");
        const int columns = table.whole("columns", 13), rows = firstRowOnly ? 1 : table.whole("rows", 11);
        const double step = v.number("step", 1.4);
        const int firstCode = v.whole("firstCode", 1);
        for (std::size_t ri = 0; ri < refrigerants.size(); ++ri) {
            Node rn = refrigerants.item(ri);
            RefrigerantInfo& refr = h_.refrigerant(rn.text("refrigerant"), rn.at("refrigerant"));
            tavrel::Trefrigerant& r = *refr.properties;
            const tavrel::ValveNominalConditions nominal = tavrel::ValveNominalConditionsFor(refr.name, refr.number);
            const double lNominal = byCondensing ? nominal.condTemp : nominal.condTemp - nominal.subcooling;

            // The correction table.
            json range;
            range["range"] = ++rangeNumber;
            range["kind"] = std::string(1, kind);
            range["liquidStart"] = l0;
            range["evaporatingStart"] = e0;
            json rowsOut = json::array();
            for (int i = 0; i < rows; ++i) {
                json row = json::array();
                for (int j = 0; j < columns; ++j) {
                    const double e = e0 + 5.0 * j, l = l0 + 5.0 * i;
                    double k = kind == 'X' ? 1.0 : firstRowOnly ? (e >= 4.0 ? 1.0 : syn::ValveCorrection(r, line, e, lNominal, 4.0, lNominal))
                                                                : syn::ValveCorrection(r, line, e, l, nominal.evapTemp, lNominal);
                    if (!(l > e + 5.0) && !firstRowOnly) k = 0.0;  // no liquid colder than the evaporator feeds it
                    row.push_back(significant(k, 4));
                }
                rowsOut.push_back(row);
            }
            range["rows"] = rowsOut;
            valveRanges_.push_back(range);

            // The compressors the series must serve: their capacities, as the valve's nominal value.
            std::vector<double> required;
            const double pNominal = r.DewPressure(nominal.condTemp) - r.DewPressure(nominal.evapTemp);
            const double second = kind == 'T' || kind == 'E' ? significant(pNominal, 3)
                                : kind == 'Q' ? 0.2
                                : kind == 'U' ? 0.14
                                              : 0.0;
            for (const auto& c : compressors_) {
                if (c.refrigerant != refr.name || kind == 'X') continue;
                const double te = c.ratingEvap, tc = c.ratingCond, tl = tc - c.basis.subcooling;
                tavrel::TverdObj probe;
                probe.kind = kind;
                probe.liquidStart = static_cast<float>(l0);
                probe.evaporatingStart = static_cast<float>(e0);
                for (const auto& row : rowsOut) {
                    tavrel::TverdRow tr;
                    for (std::size_t j = 0; j < row.size(); ++j) tr.factors[j] = row[j].get<double>();
                    probe.rows.push_back(tr);
                }
                probe.rowCount = rows;
                probe.columnCount = columns;
                const double k = firstRowOnly ? tavrel::CorrectionAtEvaporating(probe, te)
                                              : tavrel::CorrectionAt(probe, te, byCondensing ? tc : tl);
                if (!(k > 0.0)) continue;  // outside the table: the gate reports it
                double factor = k;
                if (kind == 'T' || kind == 'E') {
                    const double dp = r.DewPressure(tc) - r.DewPressure(te);
                    factor *= std::sqrt(second / dp);
                    if (kind == 'T' && c.basis.subcooling > 15.0) factor *= (100.0 - c.basis.subcooling) / 100.0;
                }
                if (kind == 'Q') factor *= std::sqrt(second / 0.07);
                required.push_back(c.capacity * factor);
            }
            const double low = required.empty() ? 1.0 : *std::min_element(required.begin(), required.end());
            const double high = required.empty() ? 100.0 : *std::max_element(required.begin(), required.end());
            const double start = kind == 'X' ? 2.0 : low * 0.9;
            const int count = kind == 'X' ? 8 : static_cast<int>(std::ceil(std::log(high / start) / std::log(step) - 1e-9)) + 1;
            for (int i = 0; i < count; ++i) {
                const double q = significant(start * std::pow(step, i), 3);
                const std::string code = std::to_string(firstCode + i);
                const std::map<std::string, std::string> keys{{"code", code}, {"letter", rn.text("letter")}};
                json valve;
                valve["id"] = family.number * 1000 + (++nextId_["V" + std::to_string(family.number)]);
                valve["name"] = expand(v.text("name"), keys);
                valve["secondName"] = expand(v.text("secondName", ""), keys);
                valve["family"] = family.name;
                valve["refrigerant"] = refr.name;
                valve["range"] = rangeNumber;
                valve["nominal"] = q;
                if (kind == 'P')
                    valve["second"] = significant(q * std::sqrt(2.0), 3);
                else if (second > 0.0)
                    valve["second"] = second;
                valves_.push_back(valve);
                if (v.has("connections")) {
                    std::vector<std::string> list = v.texts("connections");
                    const double fraction = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
                    const std::string size = pick(list, fraction);
                    valveTech_.push_back(json{{"valve", valve["name"]}, {"heading", 31}, {"text1", "ODF " + size}, {"text2", "ODF " + size + " in"}});
                    valveTech_.push_back(json{{"valve", valve["name"]}, {"heading", 32}, {"text1", "ODF " + size}, {"text2", "ODF " + size + " in"}});
                }
                accessories(v, "valve", valve["name"].get<std::string>());
                ++report.models;
            }
        }
    }
}

// ---- heat pumps ---------------------------------------------------------------------------------------------------

void Synthesizer::heatPumps(const Node& index) {
    if (!index.has("heatPumps")) return;
    const std::string file = index.text("heatPumps");
    documents_.push_back(std::make_unique<json>(readJsonFile(folder_ / "physics" / file)));
    Node doc(*documents_.back(), "physics/" + file);
    Node list = doc.at("heatPumps");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node hp = list.item(i);
        Report& report = reportOf(hp.text("family"));
        const bool ground = hp.text("source") == "ground";
        Node ev = hp.at("evaporator"), co = hp.at("condenser");
        const double e1 = ev.number("e1"), e2 = ev.number("e2"), eMin = ev.number("eMin"), eMax = ev.number("eMax");
        const double c1 = co.number("c1"), c2 = co.number("c2"), cMin = co.number("cMin"), cMax = co.number("cMax");
        // The rating point: B0/W35 or A7/W35.
        const double source = ground ? 0.0 : 7.0, water = 35.0;
        const double te = source - std::clamp(e1 * source + e2, eMin, eMax);
        const double tc = water + std::clamp(c1 * water + c2, cMin, cMax);
        syn::Basis basis;
        basis.superheat = true;
        basis.suction = hp.number("superheat");
        basis.subcooling = hp.number("subcooling");
        Node aux = hp.at("auxPower");
        for (const Compressor* c : matching(hp.at("compressors"))) {
            if (c->classLetter != 'C') hp.fail(c->name + ": the heat-pump file takes compressors of class C only");
            if (c->bench->rate(basis, te, tc, false, c->ratingSpeed) < 0)
                hp.fail(c->name + " (" + c->refrigerant + ") cannot run at " + fixed(te, 1) + "/" + fixed(tc, 1) + " °C");
            double heating = c->bench->comp().GetValue(11);
            // An air-source unit rated where it defrosts gives up its defrost share.
            if (!ground && hp.has("defrost")) {
                Node d = hp.at("defrost");
                if (source >= d.number("source") && te <= d.number("evaporating")) heating *= (100.0 - d.number("capacity")) / 100.0;
            }
            const std::string kw = codeText(std::nearbyint(heating));
            json h;
            h["name"] = expand(hp.text("name"), {{"kW", kw}, {"refrigerant", c->refrigerant}, {"compressorBase", c->base}});
            if (h["name"].get<std::string>().size() > 25) hp.fail(h["name"].get<std::string>() + ": more than 25 characters");
            h["source"] = ground ? "ground" : "air";
            h["family"] = report.family;
            h["compressor"] = c->name;
            h["auxPower"] = significant(std::max(aux.number("minimum"), aux.number("perKW") * heating), 2);
            h["superheat"] = basis.suction;
            h["subcooling"] = basis.subcooling;
            h["e1"] = e1;
            h["e2"] = e2;
            h["eMin"] = eMin;
            h["eMax"] = eMax;
            h["c1"] = c1;
            h["c2"] = c2;
            h["cMin"] = cMin;
            h["cMax"] = cMax;
            if (hp.has("defrost")) {
                Node d = hp.at("defrost");
                h["defrostCapacity"] = d.number("capacity");
                h["defrostPower"] = d.number("power");
                h["defrostEvaporating"] = d.number("evaporating");
                h["defrostSource"] = d.number("source");
            }
            h["cycling"] = hp.number("cycling", 0.25);
            heatPumps_.push_back(h);
            ++report.models;
        }
    }
}

// ---- numbering and writing -----------------------------------------------------------------------------------------

void Synthesizer::numberRecords(const std::vector<std::string>& featured) {
    int next = 1;
    std::vector<std::size_t> order;
    // The featured models' records first, in the order given, so that examples keep their numbers.
    for (const auto& name : featured) {
        const Compressor* c = findCompressor(name);
        if (!c) throw CliError("physics/index.json: featured: no model named " + name);
        for (std::size_t i : c->records)
            if (records_[i].number == 0) records_[i].number = next++;
    }
    for (auto& r : records_)
        if (r.number == 0) r.number = next++;
}

// A value on one line, with a blank after each comma and colon.
std::string compact(const json& v) {
    std::string out;
    if (v.is_object()) {
        out = "{";
        for (auto it = v.begin(); it != v.end(); ++it)
            out += (it == v.begin() ? "" : ", ") + json(it.key()).dump() + ": " + compact(it.value());
        return out + "}";
    }
    if (v.is_array()) {
        out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + compact(v[i]);
        return out + "]";
    }
    if (v.is_number_float()) {
        // The shortest decimal that reads back as the same number.
        const double x = v.get<double>();
        char text[64];
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, x);
            if (std::strtod(text, nullptr) != x) continue;
            // Ordinary magnitudes without an exponent: 60, not 6e+01.
            if (std::strchr(text, 'e') && x != 0.0 && std::abs(x) >= 1e-4 && std::abs(x) < 1e15) {
                const int decimals = std::max(0, digits - 1 - static_cast<int>(std::floor(std::log10(std::abs(x)))));
                std::snprintf(text, sizeof text, "%.*f", decimals, x);
            }
            break;
        }
        std::string out(text);
        if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
        return out;
    }
    return v.dump();
}

// One record per line: "key": value pairs, wrapped before 118 characters.
std::string renderList(const json& list) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string line = "  {";
        std::string current;
        bool firstField = true;
        for (auto it = list[i].begin(); it != list[i].end(); ++it) {
            std::string field = json(it.key()).dump() + ": " + compact(it.value());
            if (!firstField) {
                if (current.size() + field.size() + 2 > 116) {
                    line += current + ",\n";
                    current = "   ";
                } else {
                    current += ", ";
                }
            }
            current += field;
            firstField = false;
        }
        line += current + "}";
        out += line + (i + 1 < list.size() ? ",\n" : "\n");
    }
    return out + "]\n";
}

json pointsJson(const std::vector<std::pair<double, double>>& points) {
    json list = json::array();
    for (const auto& [e, c] : points) list.push_back(json{{"e", e}, {"c", c}});
    return list;
}

json blockJson(const std::array<double, 10>& block) {
    std::size_t n = 10;
    while (n > 0 && block[n - 1] == 0.0) --n;
    json list = json::array();
    for (std::size_t i = 0; i < n; ++i) list.push_back(block[i]);
    return list;
}

std::map<std::string, std::string> Synthesizer::render() const {
    std::map<std::string, std::string> files;
    // Performance records in their numbers' order.
    std::vector<const Record*> byNumber;
    for (const auto& r : records_) byNumber.push_back(&r);
    std::sort(byNumber.begin(), byNumber.end(), [](const Record* a, const Record* b) { return a->number < b->number; });
    json performance = json::array(), envelopes = json::array(), speed = json::array();
    for (const Record* r : byNumber) {
        const auto& c = r->record;
        json j;
        j["number"] = r->number;
        j["note"] = r->note;
        j["dataKind"] = c.dataKind;
        j["displacement"] = c.displacement;
        if (c.maxPowerInput > 0) j["maxPowerInput"] = c.maxPowerInput;
        if (c.maxDischargeTemp > 0) j["maxDischargeTemp"] = c.maxDischargeTemp;
        if (c.typeCode) j["typeCode"] = c.typeCode;
        if (c.optionFlags) j["optionFlags"] = c.optionFlags;
        if (c.volumeRatio > 0) j["volumeRatio"] = c.volumeRatio;
        if (c.unitFlags) j["unitFlags"] = c.unitFlags;
        if (c.powerUnit) j["powerUnit"] = c.powerUnit;
        if (c.lossPowerFlags) j["lossPowerFlags"] = c.lossPowerFlags;
        if (c.massFlowUnit) j["massFlowUnit"] = c.massFlowUnit;
        if (c.nominalSpeed) j["nominalSpeed"] = c.nominalSpeed;
        if (c.ratingSuperheatFlag)
            j["ratingSuperheat"] = significant(c.ratingSuction, 6);
        else
            j["ratingSuctionGasTemp"] = significant(c.ratingSuction, 6);
        j["ratingSubcooling"] = significant(c.ratingSubcooling, 6);
        if (c.dataStatus & 1) j["preliminary"] = true;
        if (c.dataStatus & 2) j["certified"] = true;
        if (c.dataStatus & 4) j["pointsAtDewPoint"] = true;
        if (c.suctionCorrection > 0) j["suctionCorrection"] = significant(c.suctionCorrection, 6);
        if (c.minSuperheat > 0) j["minSuperheat"] = c.minSuperheat;
        j["fitError"] = significant(r->fitError, 3);
        for (const auto& [key, block] : {std::pair{"A", &c.blockA}, {"B", &c.blockB}, {"C", &c.blockC}, {"D", &c.blockD}}) {
            json b = blockJson(*block);
            if (!b.empty()) j[key] = b;
        }
        // The envelopes the record names, by slot.
        db::CrateRecord ids = c;
        ids.envelopeIds = {};
        ids.envelopeTypes = {};
        syn::ApplyEnvelopeIds(ids, r->envelopes);
        json slots = json::array();
        for (int s = 1; s <= 6; ++s) {
            const auto id = ids.envelopeIds[static_cast<std::size_t>(s - 1)];
            if (!id) continue;
            std::string type;
            for (const auto& e : r->envelopes)
                if (e.type && e.type->code == id) type = e.type->name;
            json slot{{"slot", s}, {"type", type}};
            if (ids.envelopeTypes[static_cast<std::size_t>(s - 1)]) slot["typeByte"] = ids.envelopeTypes[static_cast<std::size_t>(s - 1)];
            slots.push_back(slot);
        }
        j["envelopes"] = slots;
        performance.push_back(j);
        for (const auto& e : r->envelopes) {
            json env;
            env["performance"] = r->number;
            env["slot"] = e.slot;
            if (e.speed != 0.0f) env["speed"] = e.speed;
            env["lower"] = pointsJson(e.lower);
            if (!e.upper.empty()) env["upper"] = pointsJson(e.upper);
            envelopes.push_back(env);
        }
        if (r->control) {
            const auto& cc = *r->control;
            json s;
            s["performance"] = r->number;
            s["kind"] = cc.kind;
            for (const auto& [key, block] : {std::pair{"K", &cc.K}, {"P", &cc.P}, {"M", &cc.M}, {"I", &cc.I}}) {
                json b = blockJson(*block);
                if (!b.empty()) s[key] = b;
            }
            speed.push_back(s);
        }
    }
    files["performance.json"] = renderList(performance);
    files["envelopes.json"] = renderList(envelopes);
    files["speed_data.json"] = renderList(speed);

    json compressors = json::array();
    for (const auto& c : compressors_) {
        json j;
        j["id"] = c.id;
        j["name"] = c.name;
        j["family"] = c.family;
        const FamilyInfo* f = nullptr;
        for (const auto& x : h_.families)
            if (x.name == c.family) f = &x;
        if (f && c.classLetter != (f->kind == 'H' ? 'H' : 'C')) j["class"] = std::string(1, c.classLetter);
        j["refrigerant"] = c.refrigerant;
        j["supply"] = c.supply;
        j["motorCodes"] = c.motors;
        json perf = json::array();
        for (std::size_t i : c.records) perf.push_back(records_[i].number);
        j["performance"] = perf;
        if (c.capacityFactor != 1.0) j["capacityFactor"] = significant(c.capacityFactor, 4);
        if (c.powerFactor != 1.0) j["powerFactor"] = significant(c.powerFactor, 4);
        if (c.currentFactor != 1.0) j["currentFactor"] = significant(c.currentFactor, 4);
        j["ratingCode"] = c.ratingCode;
        j["application"] = applicationNames(c.application);
        if (c.certifiedRange) j["certifiedRange"] = {{"evap", c.certifiedRange->first}, {"cond", c.certifiedRange->second}};
        compressors.push_back(j);
    }
    files["compressors.json"] = renderList(compressors);
    files["condensing_units.json"] = renderList(units_);
    files["valve_ranges.json"] = renderList(valveRanges_);
    files["valves.json"] = renderList(valves_);
    files["valve_technical_data.json"] = renderList(valveTech_);
    files["heat_pumps.json"] = renderList(heatPumps_);

    // Technical data, accessories and drawings of the compressors, then those of the units and valves.
    json technical = json::array(), accessories = json::array(), drawings = json::array();
    for (const auto& c : compressors_) {
        const Node& s = *c.series;
        const bool threePhase = c.physics.phases >= 3;
        const double moc = c.maxCurrent * 1.12;
        std::vector<std::pair<int, std::string>> extra{
            {1, fixed(c.displacement * 3600.0, 2) + " m3/h"},
            {11, fixed(moc, 1) + " A"},
            {12, fixed(moc * (threePhase ? 5.5 : 4.2), 0) + " A"}};
        auto add = [&](int heading, const std::string& text) {
            technical.push_back(json{{"product", "compressor"}, {"model", c.name}, {"heading", heading}, {"text", text}});
        };
        add(1, extra[0].second);
        if (s.has("technical")) {
            Node t = s.at("technical");
            if (t.has("oil")) add(2, fixed(between(t.numbers("oil"), c.sizeFraction), 2) + " l");
            if (t.has("weight")) add(3, fixed(std::round(between(t.numbers("weight"), c.sizeFraction)), 0) + " kg");
            if (t.has("suction")) add(4, pick(t.texts("suction"), c.sizeFraction) + " in");
            if (t.has("discharge")) add(5, pick(t.texts("discharge"), c.sizeFraction) + " in");
        }
        add(11, extra[1].second);
        add(12, extra[2].second);
        if (s.has("accessories")) {
            Node a = s.at("accessories");
            for (bool included : {true, false}) {
                const char* key = included ? "included" : "optional";
                if (!a.has(key)) continue;
                for (double text : a.numbers(key))
                    accessories.push_back(json{{"product", "compressor"}, {"model", c.name}, {"heading", 20},
                                               {"text", static_cast<int>(text)}, {"included", included}});
            }
        }
        if (s.has("drawing")) drawings.push_back(json{{"product", "compressor"}, {"model", c.name}, {"drawing", s.text("drawing")}});
    }
    for (const auto& t : technical_) technical.push_back(t);
    for (const auto& a : accessories_) accessories.push_back(a);
    for (const auto& d : drawings_) drawings.push_back(d);
    files["technical_data.json"] = renderList(technical);
    files["accessories.json"] = renderList(accessories);
    files["drawings.json"] = renderList(drawings);
    return files;
}

// ---- the subcommand -------------------------------------------------------------------------------------------

struct Options {
    std::string folder;
    bool check = false;
};

void synthesize(const Options& o) {
    const fs::path folder(o.folder);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw CliError(o.folder + ": no such folder");
    if (!fs::exists(folder / "physics" / "index.json")) throw CliError(o.folder + ": no physics/index.json");
    HandWritten hand = readHandWritten(folder);
    json indexJson = readJsonFile(folder / "physics" / "index.json");
    Node index(indexJson, "physics/index.json");

    Synthesizer s(folder, hand);
    if (index.has("steps")) {
        Node st = index.at("steps");
        s.steps(st.number("evap", 4.0), st.number("cond", 4.0), st.number("pressure", 5.0));
    }
    s.compressors(index);
    s.units(index);
    s.valves(index);
    s.heatPumps(index);
    s.numberRecords(index.texts("featured"));
    const auto files = s.render();

    std::vector<std::string> differing;
    for (const auto& [name, text] : files) {
        const fs::path path = folder / name;
        std::ifstream in(path, std::ios::binary);
        std::stringstream old;
        if (in) old << in.rdbuf();
        if (old.str() == text) continue;
        differing.push_back(name);
        if (o.check) continue;
        std::string error;
        if (!tavrel::writeFileAtomically(path.string(), text, &error)) throw CliError(path.string() + ": " + error);
    }

    // What was written must build.
    if (!o.check) {
        try {
            db::readCatalogueSources(o.folder);
        } catch (const db::SourceError& e) {
            throw CliError(std::string("the generated sources do not build: ") + e.what());
        }
    }

    double worst = 0.0;
    std::string worstModel;
    double etaVMin = 9, etaVMax = 0, etaIsMin = 9, etaIsMax = 0;
    for (const auto& r : s.reports()) {
        if (r.worstFit > worst) {
            worst = r.worstFit;
            worstModel = r.worstModel;
        }
        if (r.etaVMax > 0) {
            etaVMin = std::min(etaVMin, r.etaVMin);
            etaVMax = std::max(etaVMax, r.etaVMax);
            etaIsMin = std::min(etaIsMin, r.etaIsMin);
            etaIsMax = std::max(etaIsMax, r.etaIsMax);
        }
    }
    if (tavrel::cli::globals().json) {
        json j;
        j["folder"] = o.folder;
        j["models"] = s.modelCount();
        j["compressors"] = s.compressorCount();
        j["condensingUnits"] = s.unitCount();
        j["valves"] = s.valveCount();
        j["heatPumps"] = s.heatPumpCount();
        j["worstFitError"] = significant(worst, 3);
        j["worstFitModel"] = worstModel;
        json families = json::array();
        for (const auto& r : s.reports()) {
            json f{{"family", r.family}, {"models", r.models}};
            if (r.records) {
                f["records"] = r.records;
                f["worstFitError"] = significant(r.worstFit, 3);
                f["worstFitModel"] = r.worstModel;
                f["volumetricEfficiency"] = {significant(r.etaVMin, 3), significant(r.etaVMax, 3)};
                f["isentropicEfficiency"] = {significant(r.etaIsMin, 3), significant(r.etaIsMax, 3)};
            }
            families.push_back(f);
        }
        j["families"] = families;
        j[o.check ? "differing" : "written"] = differing;
        std::cout << j.dump(2) << '\n';
    } else {
        std::cout << "Synthesized " << s.modelCount() << " models: " << s.compressorCount() << " compressors, "
                  << s.unitCount() << " condensing units, " << s.valveCount() << " valves, " << s.heatPumpCount()
                  << " heat pumps\n";
        for (const auto& r : s.reports()) {
            std::cout << "  " << r.family << ": " << r.models << " models";
            if (r.records)
                std::cout << ", " << r.records << " records, worst fit " << fixed(r.worstFit, 2) << " % (" << r.worstModel
                          << "), volumetric efficiency " << fixed(r.etaVMin, 3) << ".." << fixed(r.etaVMax, 3)
                          << ", isentropic " << fixed(r.etaIsMin, 3) << ".." << fixed(r.etaIsMax, 3);
            std::cout << '\n';
        }
        std::cout << "Worst fit error " << fixed(worst, 2) << " % (" << worstModel << ")\n";
        if (o.check)
            std::cout << (differing.empty() ? "The sources are up to date\n" : "Out of date:") ;
        else
            std::cout << (differing.empty() ? "Nothing changed\n" : "Wrote:");
        if (!differing.empty()) {
            for (const auto& d : differing) std::cout << ' ' << d;
            std::cout << '\n';
        }
    }
    if (o.check && !differing.empty()) throw CliError("the generated sources are out of date: run tavrel-cli catalogue synthesize " + o.folder);
}

void setupSynthesize(CLI::App& app) {
    CLI::App* catalogue = nullptr;
    try {
        catalogue = app.get_subcommand("catalogue");
    } catch (const CLI::OptionNotFound&) {
        catalogue = app.add_subcommand("catalogue", "Build, dump and synthesize the product database");
        catalogue->require_subcommand(1);
    }
    static Options options;
    auto* s = catalogue->add_subcommand(
        "synthesize", "Generate the product range of a source folder from the physical descriptions in its physics/ folder");
    s->add_option("folder", options.folder, "Folder of the JSON sources (with physics/index.json)")->required();
    s->add_flag("--check", options.check, "Write nothing; fail when the generated sources are out of date");
    s->callback([] { synthesize(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(501, setupSynthesize);
