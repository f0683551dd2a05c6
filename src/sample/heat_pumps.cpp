// The sample user heat pumps, each built on a compressor of the range and named by its heating
// capacity at its rating point.
#include "sample/numbers.h"
#include "sample/range_builder.h"

#include <algorithm>
#include <cmath>

namespace tavrel::sample {

// Does nothing when the index names no heatPumps file. For each listed heat pump, it works out one
// evaporating and one condensing temperature at the rating point. It then rates every matching
// compressor there and appends one generated entry per compressor to heatPumps_, counting each
// entry in its family's report.
void RangeBuilder::heatPumps(const Node& index) {
    if (!index.has("heatPumps")) return;
    const std::string file = index.text("heatPumps");
    const Node& doc = document(file);
    Node list = doc.at("heatPumps");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node hp = list.item(i);
        FamilyReport& report = reportOf(hp.text("family"));
        const bool ground = hp.text("source") == "ground";
        Node ev = hp.at("evaporator"), co = hp.at("condenser");
        const double e1 = ev.number("e1"), e2 = ev.number("e2"), eMin = ev.number("eMin"), eMax = ev.number("eMax");
        const double c1 = co.number("c1"), c2 = co.number("c2"), cMin = co.number("cMin"), cMax = co.number("cMax");
        // The rating point: B0/W35 or A7/W35.
        const double source = ground ? 0.0 : 7.0, water = 35.0;
        // The evaporator's temperature difference is e1·source + e2, clamped to [eMin, eMax]. For
        // example, air source 7 with e1 0.5, e2 2, eMin 3 and eMax 8 gives 5.5, so te = 1.5.
        const double te = source - std::clamp(e1 * source + e2, eMin, eMax);
        // The condenser difference works the same way on the 35 °C water, so c1 0, c2 5 and a
        // range of [3, 10] give tc = 40.
        const double tc = water + std::clamp(c1 * water + c2, cMin, cMax);
        syn::Basis basis;
        basis.superheat = true;
        basis.suction = hp.number("superheat");
        basis.subcooling = hp.number("subcooling");
        Node aux = hp.at("auxPower");
        for (const Compressor* c : matching(hp.at("compressors"))) {
            if (c->classLetter != 'C') hp.fail(c->name + ": the heat-pump file takes compressors of class C only");
            // A negative result from rate means this compressor cannot run at te/tc, and that
            // stops the whole file.
            if (c->bench->rate(basis, te, tc, false, c->ratingSpeed) < 0)
                hp.fail(c->name + " (" + c->refrigerant + ") cannot run at " + Fixed(te, 1) + "/" + Fixed(tc, 1) + " °C");
            // This value is read right after rate, so it belongs to this te/tc; it then drives the
            // name, the aux power and the defrost cut.
            double heating = c->bench->comp().GetValue(11);
            // An air-source unit rated where it defrosts gives up its defrost share.
            if (!ground && hp.has("defrost")) {
                Node d = hp.at("defrost");
                // The cut applies only when the rating source is at or above the defrost source
                // and te is at or below the defrost evaporating limit. A capacity of 10 leaves 90
                // % of the heating.
                if (source >= d.number("source") && te <= d.number("evaporating")) heating *= (100.0 - d.number("capacity")) / 100.0;
            }
            // Rounds to the nearest whole kW before naming, so 8.6 gives "9".
            const std::string kw = CodeText(std::nearbyint(heating));
            json h;
            h["name"] = Expand(hp.text("name"), {{"kW", kw}, {"refrigerant", c->refrigerant}, {"compressorBase", c->base}});
            if (h["name"].get<std::string>().size() > 25) hp.fail(h["name"].get<std::string>() + ": more than 25 characters");
            h["source"] = ground ? "ground" : "air";
            h["family"] = report.family;
            h["compressor"] = c->name;
            // The larger of the minimum and perKW times heating, kept to two significant digits.
            // For example, minimum 0.1 with 0.02 × 9.2 = 0.184 gives 0.18.
            h["auxPower"] = Significant(std::max(aux.number("minimum"), aux.number("perKW") * heating), 2);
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
            // Defrost fields are copied for ground units too, even though only air units have
            // their heating reduced above.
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

}  // namespace tavrel::sample
