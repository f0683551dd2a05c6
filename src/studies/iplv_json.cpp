/*
 * Reads a chiller-study input from a JSON object into an IplvInput, turns an IplvResult into an
 * ordered JSON document, and builds an example input from a catalogue. IplvInputFromJson rejects
 * unknown keys, then reads the refrigerant first, since compressors are looked up by name for that
 * refrigerant and the supply code. The helpers throw Bad with a one-line message; it is caught at
 * the end and stored in `error`, together with json exceptions, and the input filled so far is
 * still returned. Fields absent from the document keep the values IplvInput already holds, and the
 * operating-point record is completed last, once the evaporating and condensing temperatures are
 * known.
 */
#include "studies/iplv_json.h"

#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>

namespace tavrel {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Bad marks the reader's own validation failures, so they can be caught apart from json::exception
// and reported without the form prefix.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// An absent key yields the fallback; a present key must hold a finite number, so a text or a null
// is an error rather than a default.
double number(const json& doc, const char* key, double fallback) {
    if (!doc.contains(key)) return fallback;
    const json& v = doc.at(key);
    if (!v.is_number() || !std::isfinite(v.get<double>())) throw Bad(std::string(key) + ": must be a number");
    return v.get<double>();
}

// The four values are taken in order for the 100, 75, 50 and 25 % points.
std::array<double, 4> four(const json& v, const char* key) {
    if (!v.is_array() || v.size() != 4) throw Bad(std::string(key) + ": must be four numbers (100, 75, 50 and 25 %)");
    std::array<double, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) throw Bad(std::string(key) + ": must be four numbers");
        out[i] = v[i].get<double>();
    }
    return out;
}

std::string text(const json& doc, const char* key, const std::string& fallback) {
    if (!doc.contains(key)) return fallback;
    if (!doc.at(key).is_string()) throw Bad(std::string(key) + ": must be a text");
    return doc.at(key).get<std::string>();
}

// A circuit: a list of entries, each a model name or {"model": name, "count": n}.
std::array<TComp*, 3> circuit(const json& doc, const char* key, const ModelCatalogue& catalogue, const std::string& refrigerant,
                              int supply) {
    // The three slots fill in order and unused ones stay null; an absent key gives an empty
    // circuit. Counts expand entries, so ["X", {"model": "Y", "count": 2}] fills X, Y, Y, and any
    // further compressor throws.
    std::array<TComp*, 3> boxes{};
    if (!doc.contains(key)) return boxes;
    const json& list = doc.at(key);
    if (!list.is_array()) throw Bad(std::string(key) + ": must be a list of models, each a name or {\"model\": NAME, \"count\": N}");
    std::size_t used = 0;
    for (const json& e : list) {
        std::string name;
        int count = 1;
        if (e.is_string()) {
            name = e.get<std::string>();
        } else if (e.is_object() && e.contains("model") && e.at("model").is_string()) {
            name = e.at("model").get<std::string>();
            if (e.contains("count")) {
                if (!e.at("count").is_number_integer() || e.at("count").get<int>() < 1)
                    throw Bad(std::string(key) + ": a count must be a whole number from 1");
                count = e.at("count").get<int>();
            }
        } else {
            throw Bad(std::string(key) + ": each entry is a model name or {\"model\": NAME, \"count\": N}");
        }
        // The lookup is limited to the refrigerant and supply; supply 0 leaves the supply out of
        // the error text.
        TComp* comp = catalogue.compressorByName(name, refrigerant, supply);
        if (comp == nullptr)
            throw Bad(std::string(key) + ": no compressor '" + name + "' for " + refrigerant +
                      (supply ? " on supply " + std::to_string(supply) : std::string()));
        for (int i = 0; i < count; ++i) {
            if (used >= 3) throw Bad(std::string(key) + ": a circuit has at most three compressors");
            boxes[used++] = comp;
        }
    }
    return boxes;
}

// Each table pairs lowercase names with enum values; its order is the order in which names are
// listed in an error.
const std::pair<const char*, IplvAirFlow> kFlows[] = {
    {"constant", IplvAirFlow::Constant},           {"stepped", IplvAirFlow::Stepped},
    {"minimum-delta-t", IplvAirFlow::MinimumDeltaT}, {"constant-delta-t", IplvAirFlow::ConstantDeltaT},
    {"minimum-power", IplvAirFlow::MinimumPower},  {"maximum-cop", IplvAirFlow::MaximumCop},
};
const std::pair<const char*, IplvChiller> kChillers[] = {
    {"phe", IplvChiller::PlateExchanger}, {"shell-and-tube", IplvChiller::ShellAndTube}, {"rooftop", IplvChiller::Rooftop}};
const std::pair<const char*, IplvArrangement> kArrangements[] = {
    {"single", IplvArrangement::Single}, {"one-circuit", IplvArrangement::OneCircuit}, {"two-circuits", IplvArrangement::TwoCircuits}};
// A name's position here is the index passed to IplvStandardWeights.
const char* const kWeightNames[] = {"eseer", "iplv", "china"};

// The value is lowercased before matching, so "Stepped" finds stepped; a present value that is not
// a text throws from text().
template <typename T, std::size_t N>
T named(const json& doc, const char* key, const std::pair<const char*, T> (&table)[N], T fallback) {
    if (!doc.contains(key)) return fallback;
    const std::string value = lower(text(doc, key, ""));
    std::string names;
    for (const auto& [name, v] : table) {
        if (value == name) return v;
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    throw Bad(std::string(key) + ": '" + value + "' is not one of " + names);
}

// Every accepted top-level key; any other key is rejected, so a misspelt field fails instead of
// being silently ignored.
const std::set<std::string> kKeys = {"refrigerant", "supply", "superheat", "subcooling", "arrangement", "circuitA", "circuitB",
                                     "weights", "ambients", "evaporating", "evaporating100", "chiller", "waterLeaving",
                                     "waterReturn", "waterPressureDrop", "condensing", "fanPercent", "minCondensing",
                                     "airFlow", "minDifference", "degradation"};

}  // namespace

IplvJsonInput IplvInputFromJson(const json& doc, const ModelCatalogue& catalogue) {
    IplvJsonInput r;
    IplvInput& in = r.input;
    try {
        if (!doc.is_object()) throw Bad("the input is not a JSON object");
        for (const auto& [key, value] : doc.items())
            if (!kKeys.count(key)) throw Bad("unknown field '" + key + "'");
        const std::string refrigerantName = text(doc, "refrigerant", "");
        // The refrigerant is required, since the circuits and the record cannot be read without
        // it.
        if (refrigerantName.empty()) throw Bad("refrigerant: give the refrigerant of the compressors");
        const db::RefrigerantEntry* refrigerant = catalogue.store().refrigerantByName(refrigerantName);
        if (refrigerant == nullptr) throw Bad("refrigerant: unknown refrigerant '" + refrigerantName + "'");
        if (!refrigerant->properties || !refrigerant->properties->bound())
            throw Bad("refrigerant: '" + refrigerant->name + "' has no property data");
        const double supplyValue = number(doc, "supply", 0);
        // The supply must be a non-negative whole number; 2.5 or -1 are rejected, and 0 is used
        // when it is absent.
        if (supplyValue != std::floor(supplyValue) || supplyValue < 0) throw Bad("supply: must be a supply code");
        const int supply = static_cast<int>(supplyValue);

        in.arrangement = named(doc, "arrangement", kArrangements, IplvArrangement::Single);
        in.circuitA = circuit(doc, "circuitA", catalogue, refrigerant->name, supply);
        in.circuitB = circuit(doc, "circuitB", catalogue, refrigerant->name, supply);
        // These checks come after both circuits are read, so they see the expanded counts.
        if (in.arrangement != IplvArrangement::TwoCircuits && in.circuitB[0] != nullptr)
            throw Bad("circuitB: only two-circuit chillers have a circuit B");
        if (in.arrangement == IplvArrangement::Single && in.circuitA[1] != nullptr)
            throw Bad("circuitA: a single-compressor chiller has one compressor");
        in.refrigerant = refrigerant->properties.get();
        in.refrigerantNumber = refrigerant->number;
        // The supply is taken from circuit A's first compressor; with an empty circuit A the
        // default is kept.
        if (in.circuitA[0] != nullptr) in.supply = in.circuitA[0]->supply();

        if (doc.contains("weights")) {
            const json& w = doc.at("weights");
            // A named set brings its weights, ambients and result name; four numbers set only the
            // weights, under the custom name.
            if (w.is_string()) {
                const std::string name = lower(w.get<std::string>());
                int index = -1;
                for (int i = 0; i < kIplvWeightSets; ++i)
                    if (name == kWeightNames[i]) index = i;
                if (index < 0) throw Bad("weights: '" + name + "' is not eseer, iplv, china or four numbers");
                const IplvWeightSet& set = IplvStandardWeights(index);
                in.weights = set.weights;
                in.ambients = set.ambients;
                in.resultName = set.name;
            } else {
                in.weights = four(w, "weights");
                in.resultName = kIplvCustomName;
            }
        }
        // Read after the weights, so explicit ambients override those of a named set.
        if (doc.contains("ambients")) in.ambients = four(doc.at("ambients"), "ambients");
        // Evaporating is automatic unless four numbers are given; the text "automatic" keeps it
        // so.
        in.automaticEvaporating = true;
        if (doc.contains("evaporating")) {
            const json& e = doc.at("evaporating");
            if (e.is_string()) {
                if (lower(e.get<std::string>()) != "automatic") throw Bad("evaporating: 'automatic' or four numbers");
            } else {
                in.evaporating = four(e, "evaporating");
                in.automaticEvaporating = false;
            }
        }
        // When automatic, every point takes evaporating100, or the current full-load value if that
        // is absent; evaporating100: 5 gives {5, 5, 5, 5}.
        if (in.automaticEvaporating) in.evaporating.fill(number(doc, "evaporating100", in.evaporating[0]));
        in.chiller = named(doc, "chiller", kChillers, IplvChiller::PlateExchanger);
        in.waterLeaving = number(doc, "waterLeaving", in.waterLeaving);
        in.waterReturn = number(doc, "waterReturn", in.waterReturn);
        in.waterPressureDrop = number(doc, "waterPressureDrop", in.waterPressureDrop);
        in.condensing = number(doc, "condensing", in.condensing);
        in.fanPercent = number(doc, "fanPercent", in.fanPercent);
        in.minCondensing = number(doc, "minCondensing", in.minCondensing);
        in.airFlow = named(doc, "airFlow", kFlows, in.airFlow);
        in.minDifference = number(doc, "minDifference", in.minDifference);
        in.degradation = number(doc, "degradation", in.degradation);
        // Range checks run after all fields are read, so the first bad field by reading order is
        // the one reported.
        if (in.degradation < 0 || in.degradation > 1) throw Bad("degradation: the cycling coefficient is between 0 and 1");
        if (in.fanPercent < 0) throw Bad("fanPercent: must not be negative");
        if (in.waterPressureDrop < 0) throw Bad("waterPressureDrop: must not be negative");

        // The record: superheat and subcooling as given, completed for the refrigerant.
        TConditions c;
        // The record uses superheat and subcooling (defaults 5 and 0) rather than return-gas or
        // liquid temperatures.
        c.useReturnGas = false;
        c.liquidAsTemp = false;
        c.superheat = number(doc, "superheat", 5);
        c.subcooling = number(doc, "subcooling", 0);
        if (c.superheat < 0 || c.subcooling < 0) throw Bad("superheat and subcooling must not be negative");
        // The saturated temperatures are set from the full-load evaporating temperature and the
        // condensing temperature, then completed for the refrigerant.
        c.evapTemp = c.satSuctionTemp = in.evaporating[0];
        c.condTemp = c.satDischargeTemp = in.condensing;
        Complete(c, in.refrigerant);
        if (c.invalid) throw Bad("the operating point cannot be completed for " + refrigerant->name);
        in.conditions = c;
    } catch (const Bad& e) {
        r.error = e.what();
    } catch (const json::exception& e) {
        r.error = std::string("the input does not have the expected form: ") + e.what();
    }
    return r;
}

// Grid row 0 holds the column headers and column 0 of each later row its caption; each row is
// written with its grid index, caption and remaining cells. An empty grid leaves columns and rows
// out.
ordered_json IplvResultJson(const IplvResult& r) {
    ordered_json doc;
    doc["resultName"] = r.resultName;
    doc["status"] = r.status;
    doc["label"] = r.label;
    doc["weights"] = r.weights;
    ordered_json points = ordered_json::array();
    for (const IplvPoint& p : r.points)
        points.push_back({{"load", p.load}, {"ambient", p.ambient}, {"evaporating", p.evaporating}, {"capacity", p.capacity},
                          {"power", p.power}, {"eer", p.eer}, {"shortOfCapacity", p.shortOfCapacity},
                          {"speed", p.speed}, {"status", p.status}});
    doc["points"] = points;
    doc["variableSpeed"] = r.variableSpeed;
    doc["result"] = r.weighted;
    doc["fullLoad"] = {{"capacity", r.fullLoadCapacity}, {"fanPower", r.fanPower}, {"pumpPower", r.pumpPower},
                       {"ratingA", r.ratingA}, {"ratingB", r.ratingB}};
    if (!r.grid.empty()) {
        std::vector<std::string> headers(r.grid[0].begin() + 1, r.grid[0].end());
        doc["columns"] = headers;
        ordered_json rows = ordered_json::array();
        for (std::size_t i = 1; i < r.grid.size(); ++i)
            rows.push_back({{"row", i}, {"caption", r.grid[i][0]},
                            {"cells", std::vector<std::string>(r.grid[i].begin() + 1, r.grid[i].end())}});
        doc["rows"] = rows;
    }
    doc["messages"] = r.messages;
    doc["log"] = r.log;
    return doc;
}

ordered_json IplvExampleJson(const ModelCatalogue& catalogue) {
    const TComp* pick = nullptr;
    std::string refrigerant;
    // Tries refrigerant ids in the order 7, 6, 8 for a compressor of family 1 with capacity
    // control kind 0 and a supply, stopping at the first id that has one.
    for (int number : {7, 6, 8}) {
        for (const auto& m : catalogue.compressors())
            if (m->refrigerantId() == number && m->familyNumber() == 1 && m->CapacityControlKind() == 0 && m->supply()) {
                pick = m.get();
                break;
            }
        if (pick) break;
    }
    // Otherwise any compressor with capacity control kind 0 and a supply is taken.
    if (pick == nullptr)
        for (const auto& m : catalogue.compressors())
            if (m->CapacityControlKind() == 0 && m->supply()) {
                pick = m.get();
                break;
            }
    if (pick) {
        const db::RefrigerantEntry* r = catalogue.store().refrigerantByNumber(pick->refrigerantId());
        if (r) refrigerant = r->name;
    }
    // With no pick, refrigerant and model stay empty and supply is 0, so the example fails
    // IplvInputFromJson at the refrigerant.
    const std::string name = pick ? pick->name() : "";
    ordered_json doc;
    doc["refrigerant"] = refrigerant;
    doc["supply"] = pick && pick->supply() ? pick->supply()->code : 0;
    doc["superheat"] = 5;
    doc["subcooling"] = 0;
    doc["arrangement"] = "two-circuits";
    // Two of the same model per circuit matches the two-circuit arrangement and stays within the
    // three-compressor limit.
    doc["circuitA"] = ordered_json::array({{{"model", name}, {"count", 2}}});
    doc["circuitB"] = ordered_json::array({{{"model", name}, {"count", 2}}});
    doc["weights"] = "eseer";
    doc["ambients"] = {35, 30, 25, 20};
    doc["evaporating"] = "automatic";
    doc["evaporating100"] = 5;
    doc["chiller"] = "phe";
    doc["waterLeaving"] = 7;
    doc["waterReturn"] = 12;
    doc["waterPressureDrop"] = 50;
    doc["condensing"] = 45;
    doc["fanPercent"] = 8;
    doc["minCondensing"] = 25;
    doc["airFlow"] = "maximum-cop";
    doc["minDifference"] = 10;
    doc["degradation"] = 0.9;
    return doc;
}

}  // namespace tavrel
