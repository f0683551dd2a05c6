// The condensing units of the sample range, sized on their compressors, and the technical data
// and accessories the units (and valves) carry.
#include "sample/numbers.h"
#include "sample/range_builder.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tavrel::sample {

// Appends one technical-data record for each non-empty text. Extra headings below 10 come first,
// then the spec's values at headings 2 to 7, then extra headings of 10 and above, so one model's
// records come out in heading order. The fraction places the model within the spec's ranges
// through Between and Pick. For example, an air flow of 2347 from Between is rounded to the
// nearest ten, giving 2350 m3/h.
void RangeBuilder::technical(const Node& spec, const std::string& product, const std::string& model, double fraction,
                            const std::vector<std::pair<int, std::string>>& extra) {
    // Empty texts are skipped silently. Any other text needs its heading in the hand-written
    // headings, or the spec fails naming its own place.
    auto add = [&](int heading, const std::string& text) {
        if (text.empty()) return;
        if (!h_.headings.count(heading)) spec.fail("no heading " + std::to_string(heading) + " in headings.json");
        technical_.push_back(json{{"product", product}, {"model", model}, {"heading", heading}, {"text", text}});
    };
    for (const auto& [heading, text] : extra)
        if (heading < 10) add(heading, text);
    if (spec.has("technical")) {
        Node t = spec.at("technical");
        if (t.has("oil")) add(2, Fixed(Between(t.numbers("oil"), fraction), 2) + " l");
        if (t.has("weight")) add(3, Fixed(std::round(Between(t.numbers("weight"), fraction)), 0) + " kg");
        if (t.has("suction")) add(4, Pick(t.texts("suction"), fraction) + " in");
        if (t.has("discharge")) add(5, Pick(t.texts("discharge"), fraction) + " in");
        if (t.has("airFlow")) add(6, Fixed(std::round(Between(t.numbers("airFlow"), fraction) / 10.0) * 10.0, 0) + " m3/h");
        if (t.has("sound")) add(7, Fixed(Between(t.numbers("sound"), fraction), 0) + " dB(A)");
    }
    for (const auto& [heading, text] : extra)
        if (heading >= 10) add(heading, text);
}

// Included accessories are listed before optional ones, each as a heading-20 record. The numbers
// are truncated to int, so 12.7 would give 12.
void RangeBuilder::accessories(const Node& spec, const std::string& product, const std::string& model) {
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

// Selects compressors by family and series. It narrows by each optional filter only when that
// filter is given: refrigerants, supplies (compared as whole numbers) and base model codes. An
// empty result fails at the spec, so every spec that goes through here matches at least one
// compressor.
std::vector<const Compressor*> RangeBuilder::matching(const Node& spec) const {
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

// Reads the units document that index.json names. For each family, compressor spec, matching
// compressor and variant, it makes one unit together with its technical data, accessories and
// drawing. Each compressor is rated once at the application's design point, and that rejection is
// reused for every variant.
void RangeBuilder::units(const Node& index) {
    if (!index.has("units")) return;
    const std::string file = index.text("units");
    const Node& doc = document(file);
    Node families = doc.at("families");
    for (std::size_t fi = 0; fi < families.size(); ++fi) {
        Node u = families.item(fi);
        const FamilyInfo& family = h_.family(u.text("family"), "U", u.at("family"));
        FamilyReport& report = reportOf(family.name);
        const std::string application = u.text("application");
        if (application != "LT" && application != "MT" && application != "HT") u.at("application").fail("expected LT, MT or HT");
        // LT, MT and HT are evaluated at -35, -10 and 5 °C. HT rates with superheat and suction
        // 10, the others with suction 20, and all of them without subcooling.
        const double designEvap = application == "LT" ? -35.0 : application == "MT" ? -10.0 : 5.0;
        syn::Basis unitBasis;
        unitBasis.superheat = application == "HT";
        unitBasis.suction = application == "HT" ? 10.0 : 20.0;
        unitBasis.subcooling = 0.0;
        const double difference = u.number("designDifference");
        Node fan = u.at("fanPower");
        std::vector<std::string> variants = u.texts("variants");
        // An absent variants list gives one empty variant, so each compressor still yields one
        // unit.
        if (variants.empty()) variants.push_back("");
        Node compressorSpecs = u.at("compressors");
        for (std::size_t ci = 0; ci < compressorSpecs.size(); ++ci) {
            for (const Compressor* c : matching(compressorSpecs.item(ci))) {
                // The condenser: UA so that the unit condenses `difference` above 32 °C ambient.
                const double cond = 32.0 + difference;
                // A negative status fails the whole unit family rather than skipping this
                // compressor.
                const int status = c->bench->rate(unitBasis, designEvap, cond, false, c->ratingSpeed);
                if (status < 0)
                    u.fail("the compressor " + c->name + " (" + c->refrigerant + ") cannot run at " + Fixed(designEvap, 0) + "/" +
                           Fixed(cond, 0) + " °C (status " + std::to_string(status) + ")");
                const double rejection = c->bench->comp().GetValue(8);
                // For example, a rejection of 12.5 with a difference of 15 gives a UA of 0.8333
                // (four significant figures).
                const double ua = Significant(rejection / difference, 4);
                // Fan power is rounded to steps of 5 and never falls below the minimum. For
                // example, perKW 40 with a rejection of 12.3 gives 492, which becomes 490.
                const double fanPower = std::max(fan.number("minimum"), std::round(fan.number("perKW") * rejection / 5.0) * 5.0);
                for (const auto& variant : variants) {
                    std::string name = Expand(u.text("name"), {{"compressor", c->name}, {"compressorBase", c->base}, {"variant", variant}});
                    if (name.size() > 25) u.fail(name + ": a name of more than 25 characters");
                    json unit;
                    unit["id"] = nextId('U', family.number);
                    unit["name"] = name;
                    unit["family"] = family.name;
                    unit["compressor"] = c->name;
                    unit["condenserUA"] = ua;
                    // Variants whose name contains an L get 10% more fan power. The current text
                    // below still uses the unscaled fanPower.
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
                              {{11, Fixed(c->maxCurrent * 1.1 + fanPower / 400.0, 1) + " A"}});
                    accessories(u, "condensingUnit", name);
                    if (u.has("drawing")) drawings_.push_back(json{{"product", "condensingUnit"}, {"model", name}, {"drawing", u.text("drawing")}});
                    ++report.models;
                }
            }
        }
    }
}

}  // namespace tavrel::sample
