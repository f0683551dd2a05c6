// The generated sources as text: records numbered (the featured models' first), one record per
// line, numbers in their shortest exact decimal.
#include "sample/numbers.h"
#include "sample/range_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavrel::sample {

// Numbers start at 1. The featured models' records come first, model by model in the order given.
// Every other record follows in its place in records_. A record that already has a number keeps
// it, so a record shared by two featured models is numbered only once. Example: if featured names
// one model whose records are {4, 1}, then record 4 gets 1 and record 1 gets 2, and records 0, 2
// and 3 get 3, 4 and 5.
void RangeBuilder::numberRecords(const std::vector<std::string>& featured) {
    int next = 1;
    std::vector<std::size_t> order;
    // The featured models' records first, in the order given, so that examples keep their numbers.
    for (const auto& name : featured) {
        const Compressor* c = findCompressor(name);
        // A featured name that matches no compressor stops the numbering with a SampleError.
        if (!c) throw SampleError("physics/index.json: featured: no model named " + name);
        for (std::size_t i : c->records)
            if (records_[i].number == 0) records_[i].number = next++;
    }
    // The records left unnumbered, in the order they sit in records_.
    for (auto& r : records_)
        if (r.number == 0) r.number = next++;
}

namespace {

// A value on one line, with a blank after each comma and colon.
std::string compact(const json& v) {
    // Recursive. Objects keep the key order the json value iterates in. Strings, integers,
    // booleans and null are written at the end by dump.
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
        // Tries 1 to 17 significant digits and keeps the first text that strtod reads back as
        // exactly x. Seventeen digits are enough for any finite double. Example: 0.1 stops at one
        // digit as "0.1", and 60.0 stops at one digit as "6e+01", which the next step rewrites.
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, x);
            if (std::strtod(text, nullptr) != x) continue;
            // Ordinary magnitudes without an exponent: 60, not 6e+01.
            if (std::strchr(text, 'e') && x != 0.0 && std::abs(x) >= 1e-4 && std::abs(x) < 1e15) {
                // Rewrites the number without an exponent at the same precision. The decimals are
                // digits - 1 - floor(log10|x|), never below 0. Example: 12000 round-trips at 2
                // digits as "1.2e+04". floor(log10) is 4, so 2 - 1 - 4 is below 0, becomes 0, and
                // gives "12000".
                const int decimals = std::max(0, digits - 1 - static_cast<int>(std::floor(std::log10(std::abs(x)))));
                std::snprintf(text, sizeof text, "%.*f", decimals, x);
            }
            break;
        }
        std::string out(text);
        // A float with no point, exponent or letter gets ".0", so "60" becomes "60.0" and stays a
        // float when read back. The 'n' in the set keeps "nan" and "inf" as they are.
        if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
        return out;
    }
    // Integers, strings, booleans and null.
    return v.dump();
}

// One record per line: "key": value pairs, wrapped before 118 characters.
std::string renderList(const json& list) {
    // Each element is read as an object and written as one "  {...}" line. Fields are joined by ",
    // ", and the line wraps to a continuation that starts with three blanks. An empty list renders
    // as "[\n]\n". A single field longer than the limit is never split.
    std::string out = "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string line = "  {";
        std::string current;
        bool firstField = true;
        for (auto it = list[i].begin(); it != list[i].end(); ++it) {
            std::string field = json(it.key()).dump() + ": " + compact(it.value());
            if (!firstField) {
                // The test counts only the pending text, not the "  {" that opens the first line.
                // Example: 100 characters pending plus a 20-character field plus 2 is 122, over
                // 116, so the line breaks before the field.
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

// Each pair becomes {"e": first, "c": second}, in the order given.
json pointsJson(const std::vector<std::pair<double, double>>& points) {
    json list = json::array();
    for (const auto& [e, c] : points) list.push_back(json{{"e", e}, {"c", c}});
    return list;
}

// Drops trailing zeros but keeps zeros between nonzero values, so {1, 0, 2, 0, …} gives [1, 0, 2].
// An all-zero block gives an empty list, and the callers then leave its key out.
json blockJson(const std::array<double, 10>& block) {
    std::size_t n = 10;
    while (n > 0 && block[n - 1] == 0.0) --n;
    json list = json::array();
    for (std::size_t i = 0; i < n; ++i) list.push_back(block[i]);
    return list;
}

}  // namespace

// Returns each generated file's name mapped to its text. It depends on numberRecords having run:
// records are written in number order, and the compressor, envelope and speed entries refer to
// records by these numbers.
std::map<std::string, std::string> RangeBuilder::render() const {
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
        // A field whose value is zero or not positive is left out, so an absent key in the output
        // stands for zero.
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
        // Only one of the two keys is written, depending on ratingSuperheatFlag.
        if (c.ratingSuperheatFlag)
            j["ratingSuperheat"] = Significant(c.ratingSuction, 6);
        else
            j["ratingSuctionGasTemp"] = Significant(c.ratingSuction, 6);
        j["ratingSubcooling"] = Significant(c.ratingSubcooling, 6);
        // Each of the dataStatus bits 1, 2 and 4 becomes its own true flag. Clear bits write
        // nothing.
        if (c.dataStatus & 1) j["preliminary"] = true;
        if (c.dataStatus & 2) j["certified"] = true;
        if (c.dataStatus & 4) j["pointsAtDewPoint"] = true;
        if (c.suctionCorrection > 0) j["suctionCorrection"] = Significant(c.suctionCorrection, 6);
        if (c.minSuperheat > 0) j["minSuperheat"] = c.minSuperheat;
        j["fitError"] = Significant(r->fitError, 3);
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
            // An id of 0 marks an empty slot, and it is left out.
            if (!id) continue;
            std::string type;
            // If several envelopes share the id, the last one's name wins. The type stays "" if
            // none matches.
            for (const auto& e : r->envelopes)
                if (e.type && e.type->code == id) type = e.type->name;
            json slot{{"slot", s}, {"type", type}};
            if (ids.envelopeTypes[static_cast<std::size_t>(s - 1)]) slot["typeByte"] = ids.envelopeTypes[static_cast<std::size_t>(s - 1)];
            slots.push_back(slot);
        }
        j["envelopes"] = slots;
        performance.push_back(j);
        // Each envelope becomes its own entry in envelopes.json and points back through the
        // record's number. Speed is written only when it is nonzero, and upper only when it has
        // points.
        for (const auto& e : r->envelopes) {
            json env;
            env["performance"] = r->number;
            env["slot"] = e.slot;
            if (e.speed != 0.0f) env["speed"] = e.speed;
            env["lower"] = pointsJson(e.lower);
            if (!e.upper.empty()) env["upper"] = pointsJson(e.upper);
            envelopes.push_back(env);
        }
        // Speed data exist only for records with a capacity control.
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
        // Linear search in which the last family with the name wins. "class" is written only when
        // the letter differs from the family's default, which is 'H' for kind 'H' and 'C' for the
        // others. When no family matches, no class is written.
        const FamilyInfo* f = nullptr;
        for (const auto& x : h_.families)
            if (x.name == c.family) f = &x;
        if (f && c.classLetter != (f->kind == 'H' ? 'H' : 'C')) j["class"] = std::string(1, c.classLetter);
        j["refrigerant"] = c.refrigerant;
        j["supply"] = c.supply;
        j["motorCodes"] = c.motors;
        json perf = json::array();
        // The record numbers come from numberRecords, in the order of c.records.
        for (std::size_t i : c.records) perf.push_back(records_[i].number);
        j["performance"] = perf;
        // A factor of exactly 1.0 is left out. Other factors are kept to 4 significant digits.
        if (c.capacityFactor != 1.0) j["capacityFactor"] = Significant(c.capacityFactor, 4);
        if (c.powerFactor != 1.0) j["powerFactor"] = Significant(c.powerFactor, 4);
        if (c.currentFactor != 1.0) j["currentFactor"] = Significant(c.currentFactor, 4);
        j["ratingCode"] = c.ratingCode;
        j["application"] = ApplicationNames(c.application);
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
    // The compressor entries are built here, so they come before the unit and valve entries added
    // below.
    for (const auto& c : compressors_) {
        const Node& s = *c.series;
        const bool threePhase = c.physics.phases >= 3;
        // Example: maxCurrent 10 A gives moc 11.2, which is heading 11. Heading 12 is 11.2 × 5.5 =
        // 61.6 for three phases, or 11.2 × 4.2 = 47.04 otherwise. A displacement of 0.001 m3/s
        // gives 3.6 for heading 1.
        const double moc = c.maxCurrent * 1.12;
        std::vector<std::pair<int, std::string>> extra{
            {1, Fixed(c.displacement * 3600.0, 2) + " m3/h"},
            {11, Fixed(moc, 1) + " A"},
            {12, Fixed(moc * (threePhase ? 5.5 : 4.2), 0) + " A"}};
        // Entries are appended in heading order: 1, then 2 to 5 when the series gives them, then
        // 11 and 12.
        auto add = [&](int heading, const std::string& text) {
            technical.push_back(json{{"product", "compressor"}, {"model", c.name}, {"heading", heading}, {"text", text}});
        };
        add(1, extra[0].second);
        if (s.has("technical")) {
            Node t = s.at("technical");
            // Each model takes its value from the series' list by its sizeFraction, through
            // Between for numbers and Pick for texts. Weight is rounded to whole kilograms before
            // formatting.
            if (t.has("oil")) add(2, Fixed(Between(t.numbers("oil"), c.sizeFraction), 2) + " l");
            if (t.has("weight")) add(3, Fixed(std::round(Between(t.numbers("weight"), c.sizeFraction)), 0) + " kg");
            if (t.has("suction")) add(4, Pick(t.texts("suction"), c.sizeFraction) + " in");
            if (t.has("discharge")) add(5, Pick(t.texts("discharge"), c.sizeFraction) + " in");
        }
        add(11, extra[1].second);
        add(12, extra[2].second);
        if (s.has("accessories")) {
            Node a = s.at("accessories");
            // Included accessories come first, then optional ones. Each number is cast to int, so
            // any fractional part is dropped.
            for (bool included : {true, false}) {
                const char* key = included ? "included" : "optional";
                if (!a.has(key)) continue;
                for (double text : a.numbers(key))
                    accessories.push_back(json{{"product", "compressor"}, {"model", c.name}, {"heading", 20},
                                               {"text", static_cast<int>(text)}, {"included", included}});
            }
        }
        if (s.has("drawing")) {
            // One drawing per pair of connections: "{suction}" and "{discharge}" in its name take
            // the model's own sizes ("7/8" as "7_8", "1 1/8" as "1-1_8").
            std::map<std::string, std::string> sizes;
            // Sizes are filled only for connections the technical data give. A placeholder naming
            // any other connection stays unexpanded.
            if (s.has("technical")) {
                Node t = s.at("technical");
                for (const char* key : {"suction", "discharge"})
                    if (t.has(key)) sizes[key] = ConnectionCode(Pick(t.texts(key), c.sizeFraction));
            }
            const std::string drawing = Expand(s.text("drawing"), sizes);
            // A '{' left after expansion means a placeholder found no size. This is reported
            // through fail on the drawing node.
            if (drawing.find('{') != std::string::npos)
                s.at("drawing").fail("names a connection the series' technical data do not give");
            drawings.push_back(json{{"product", "compressor"}, {"model", c.name}, {"drawing", drawing}});
        }
    }
    // The unit and valve entries are appended in the order they were stored.
    for (const auto& t : technical_) technical.push_back(t);
    for (const auto& a : accessories_) accessories.push_back(a);
    for (const auto& d : drawings_) drawings.push_back(d);
    files["technical_data.json"] = renderList(technical);
    files["accessories.json"] = renderList(accessories);
    files["drawings.json"] = renderList(drawings);
    return files;
}

}  // namespace tavrel::sample
