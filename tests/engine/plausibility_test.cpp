// The plausibility gate of the shipped sample catalogue: the program folder the build writes
// (TAVREL_DATA) is loaded as the program loads it, and every model must be physically sound:
// - every compressor, rated at the standard point of its application at the rating basis of its
//   data, has a volumetric efficiency between 0.5 and 1.0 and an isentropic efficiency between
//   0.45 and 0.80 (both computed here from capacity, power and mass flow with the property
//   engine), and a COP below the Carnot COP;
// - every performance record was fitted to its physics within 1 % over its envelopes, and the
//   efficiencies stay physical everywhere inside the envelopes;
// - every condensing unit balances at 32 °C ambient, 10 to 15 K above it;
// - every valve range covers the compressors of its refrigerant;
// - every heat pump runs at its standard test point, and rates as today's units do at the
//   standard test points (EN 14511) from its compressor and heat-exchanger description;
// - the range has every product mode, data kind and capacity-control kind.
#include "shipped_catalogue.h"

#include "core/rating_presets.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "engine/product_catalogue.h"
#include "engine/valve.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <iterator>

namespace tavrel {
namespace {

// The catalogue of the program folder, loaded once for every test of the gate.
using Shipped = testing::ShippedCatalogue;
Shipped& shipped() { return testing::shippedCatalogue(); }

#define REQUIRE_SHIPPED()                                               \
    Shipped& s = shipped();                                             \
    ASSERT_TRUE(s.problem.empty()) << "the shipped catalogue: " << s.problem

constexpr double kKelvin = 273.15;

// The standard rating point of a compressor's application (attribute A: 1 low, 2 medium, 4 high
// temperature, 8 heat pump).
struct RatingPoint {
    double evap = 0, cond = 0;
    bool pressure = false;  // cond is the discharge pressure (transcritical CO2)
};

RatingPoint ratingPointOf(const db::CompressorEntry& entry, const TComp& comp) {
    const int bits = entry.record.attributeA;
    const std::string& refrigerant = entry.refrigerant->name;
    if (entry.refrigerantNumber == 10) return comp.IsTranscritical() ? RatingPoint{-10, 90, true} : RatingPoint{-35, -5};
    if (refrigerant == "R23") return {-60, -25};
    if (bits & 2) return {-10, 45};
    if (bits & 1) return {-35, 40};
    if (bits & 8) return {-7, 50};
    return {5, 50};
}

// Conditions at a point and the rating basis of a compressor's data.
TConditions conditionsAt(const db::CrateRecord& data, Trefrigerant& refrigerant, const RatingPoint& p) {
    TConditions c;
    c.ratingPoint = 'D';
    c.useAll = true;
    c.evapTemp = p.evap;
    if (p.pressure) {
        c.condPressure = p.cond;
        c.condAsPressure = 1;
    } else {
        c.condTemp = p.cond;
    }
    if (data.ratingSuperheatFlag != 0) {
        c.useReturnGas = false;
        c.superheat = data.ratingSuction;
    } else {
        c.useReturnGas = true;
        c.returnGasTemp = data.ratingSuction;
    }
    c.subcooling = c.compSubcooling = data.ratingSubcooling;
    c.gasCoolerOutletTemp = 35.0;
    Complete(c, &refrigerant);
    return c;
}

// Rates a compressor at its rating point; the status.
int rateAtRatingPoint(TComp& comp, const db::CompressorEntry& entry, RatingPoint& point) {
    point = ratingPointOf(entry, comp);
    const db::CrateRecord& data = comp.data()->record();
    float speed = comp.NominalSpeed();
    if (comp.CapacityControlKind() == 1) speed /= 60.0f;
    comp.SetSpeed(speed > 0 ? speed : 50.0f);
    comp.SetModulation(100);
    return comp.CalculateWithRatio(conditionsAt(data, *comp.refrigerant(), point), 1.0);
}

// The efficiencies of a rated compressor, from its capacity, power and mass flow with the
// property engine: volumetric = suction volume flow ÷ swept volume; isentropic = isentropic
// power of the suction flow (and of the injected flow) ÷ electrical power.
struct Efficiencies {
    double etaV = 0, etaIs = 0, cop = 0, carnot = 0;
};

Efficiencies efficienciesOf(TComp& comp, const TConditions& c) {
    Trefrigerant& r = *comp.refrigerant();
    const double ps = comp.GetValue(21), pd = comp.GetValue(22);
    const double tsDew = r.DewTemperature(ps);
    const double tsg = c.useReturnGas ? c.returnGasTemp : tsDew + c.superheat;
    const double m = comp.GetValue(7) / 1000.0;  // kg/s
    double swept = comp.GetValue(16) / 3600.0;   // m3/s at the supply's speed
    if (comp.IsVariableSpeed()) swept *= comp.speed() / 50.0;
    Efficiencies e;
    e.etaV = m * r.VapourVolume(ps, tsg) / swept;
    const double h1 = r.VapourEnthalpy(ps, tsg);
    const double t2 = r.IsentropicDischargeTemperature(pd, ps, tsg + 40.0, tsg);
    double isentropic = m * (r.VapourEnthalpy(pd, t2) - h1);
    if (comp.HasVapourInjection() && comp.GetValue(26) > 0.0) {
        const double pi = comp.GetValue(26), mi = comp.GetValue(24) / 1000.0;
        const double tv = r.DewTemperature(pi) + 5.0;
        const double t2i = r.IsentropicDischargeTemperature(pd, pi, tv + 40.0, tv);
        isentropic += mi * (r.VapourEnthalpy(pd, t2i) - r.VapourEnthalpy(pi, tv));
    }
    const double w = comp.GetValue(2);
    e.etaIs = isentropic / w;
    e.cop = comp.GetValue(1) / w;
    const double te = tsDew + kKelvin;
    const double sink = (comp.refrigerant()->isCarbonDioxide() && pd > r.criticalPressure() ? c.gasCoolerOutletTemp
                                                                                             : r.DewTemperature(pd)) +
                        kKelvin;
    e.carnot = te / (sink - te);
    return e;
}

// The fit error (%) the synthesis stored with a performance record; negative when none.
double storedFitError(const db::CrateRecord& record) {
    double value = 0.0;
    std::memcpy(&value, record.spare12.data(), sizeof value);
    return std::isfinite(value) && value > 0.0 ? value : -1.0;
}

TEST(ShippedCatalogue, CompressorsAtTheirRatingPoint) {
    REQUIRE_SHIPPED();
    double etaVMin = 9, etaVMax = 0, etaIsMin = 9, etaIsMax = 0, copToCarnot = 0;
    int rated = 0;
    for (const auto& comp : s.models->compressors()) {
        const db::CompressorEntry* entry = s.models->entryOf(*comp);
        ASSERT_NE(entry, nullptr);
        const std::string what = comp->name() + " (" + entry->refrigerant->name + ")";
        RatingPoint p;
        const int status = rateAtRatingPoint(*comp, *entry, p);
        EXPECT_GE(status, 0) << what << " at " << p.evap << "/" << p.cond;
        if (status < 0) continue;
        const Efficiencies e = efficienciesOf(*comp, conditionsAt(comp->data()->record(), *comp->refrigerant(), p));
        EXPECT_GE(e.etaV, 0.5) << what;
        EXPECT_LE(e.etaV, 1.0) << what;
        EXPECT_GE(e.etaIs, 0.45) << what;
        EXPECT_LE(e.etaIs, 0.80) << what;
        EXPECT_GT(e.cop, 0.0) << what;
        EXPECT_LT(e.cop, e.carnot) << what;
        // The program's own figures agree with these.
        EXPECT_NEAR(comp->GetValue(5) / 100.0, e.etaV, 0.02) << what;
        etaVMin = std::min(etaVMin, e.etaV);
        etaVMax = std::max(etaVMax, e.etaV);
        etaIsMin = std::min(etaIsMin, e.etaIs);
        etaIsMax = std::max(etaIsMax, e.etaIs);
        copToCarnot = std::max(copToCarnot, e.cop / e.carnot);
        ++rated;
    }
    EXPECT_GT(rated, 0);
    std::printf("[gate] %d compressors at their rating points: volumetric efficiency %.3f to %.3f, isentropic "
                "efficiency %.3f to %.3f, COP at most %.2f of the Carnot COP\n",
                rated, etaVMin, etaVMax, etaIsMin, etaIsMax, copToCarnot);
}

TEST(ShippedCatalogue, EveryRecordFittedWithinOnePercent) {
    REQUIRE_SHIPPED();
    double worst = 0.0;
    int worstNumber = 0, records = 0;
    for (const auto& crate : s.store.crates) {
        if (!crate) continue;
        const double fit = storedFitError(crate->record);
        EXPECT_GT(fit, 0.0) << "performance record " << crate->record.number << " has no fit error";
        EXPECT_LT(fit, 1.0) << "performance record " << crate->record.number;
        if (fit > worst) {
            worst = fit;
            worstNumber = crate->record.number;
        }
        ++records;
    }
    std::printf("[gate] %d performance records: worst fit error %.2f %% (record %d)\n", records, worst, worstNumber);
}

// Inside every envelope, not only at the rating point, the data stay physical: a polynomial
// that wandered between its fitted points would show here.
TEST(ShippedCatalogue, EfficienciesPhysicalOverTheEnvelopes) {
    REQUIRE_SHIPPED();
    std::set<int> seen;
    int points = 0;
    double etaVMin = 9, etaVMax = 0, etaIsMin = 9, etaIsMax = 0;
    for (const auto& comp : s.models->compressors()) {
        const db::CrateRecord& data = comp->data()->record();
        if (!seen.insert(data.number).second) continue;
        if (comp->capacityFactor() != 1.0) continue;  // the 50 Hz model of the record is enough
        const db::CompressorEntry* entry = s.models->entryOf(*comp);
        double minCond = 0, maxCond = 0, maxEvap = 0, minEvap = 0;
        ASSERT_TRUE(comp->GetEnvelopeExtent(minCond, maxCond, maxEvap, minEvap)) << comp->name();
        RatingPoint p = ratingPointOf(*entry, *comp);
        float speed = comp->NominalSpeed();
        if (comp->CapacityControlKind() == 1) speed /= 60.0f;
        comp->SetSpeed(speed > 0 ? speed : 50.0f);
        comp->SetModulation(100);
        const double condStep = (maxCond - minCond) / 6.0, evapStep = (maxEvap - minEvap) / 6.0;
        for (double te = minEvap; te <= maxEvap + 1e-6; te += evapStep) {
            for (double tc = minCond; tc <= maxCond + 1e-6; tc += condStep) {
                p.evap = te;
                p.cond = tc;
                const TConditions c = conditionsAt(data, *comp->refrigerant(), p);
                if (comp->CalculateWithRatio(c, 1.0) < 0) continue;
                const Efficiencies e = efficienciesOf(*comp, c);
                EXPECT_GT(e.etaV, 0.3) << comp->name() << " at " << te << "/" << tc;
                EXPECT_LT(e.etaV, 1.02) << comp->name() << " at " << te << "/" << tc;
                EXPECT_GT(e.etaIs, 0.3) << comp->name() << " at " << te << "/" << tc;
                EXPECT_LT(e.etaIs, 0.85) << comp->name() << " at " << te << "/" << tc;
                EXPECT_LT(e.cop, e.carnot) << comp->name() << " at " << te << "/" << tc;
                etaVMin = std::min(etaVMin, e.etaV);
                etaVMax = std::max(etaVMax, e.etaV);
                etaIsMin = std::min(etaIsMin, e.etaIs);
                etaIsMax = std::max(etaIsMax, e.etaIs);
                ++points;
            }
        }
    }
    EXPECT_GT(points, 1000);
    std::printf("[gate] %d points inside the envelopes: volumetric efficiency %.3f to %.3f, isentropic efficiency "
                "%.3f to %.3f\n",
                points, etaVMin, etaVMax, etaIsMin, etaIsMax);
}

// The evaporating temperature and suction state a unit is rated at: the application of its
// attribute A (1 low, 2 medium, 4 high temperature), as the EN 13215 points: -35 °C and -10 °C
// with 20 °C return gas, 5 °C with 10 K superheat.
TConditions unitConditions(const Tunit& unit, double ambient) {
    TConditions c;
    c.ratingPoint = 'D';
    c.useAll = true;
    c.ambientTemp = ambient;
    c.subcooling = c.compSubcooling = 0.0;
    const db::UnitEntry* entry = static_cast<const db::UnitEntry*>(unit.entry());
    const int bits = entry ? entry->record.attributeA : 0;
    const bool lt = bits == 1;
    const bool ht = bits == 4;
    c.evapTemp = lt ? -35.0 : ht ? 5.0 : -10.0;
    c.useReturnGas = !ht;
    c.returnGasTemp = 20.0;
    c.superheat = 10.0;
    Complete(c, unit.refrigerant());
    return c;
}

TEST(ShippedCatalogue, CondensingUnitsBalanceAt32Ambient) {
    REQUIRE_SHIPPED();
    int units = 0;
    double minDifference = 99, maxDifference = 0;
    for (const auto* list : {&s.products->condensingUnits(), &s.products->networkUnits()}) {
        for (const auto& unit : *list) {
            const int status = unit->Calculate(unitConditions(*unit, 32.0), 1);
            EXPECT_GE(status, 0) << unit->name();
            if (status < 0) continue;
            const double difference = unit->GetValue(9) - 32.0;
            EXPECT_GE(difference, 10.0) << unit->name();
            EXPECT_LE(difference, 15.0) << unit->name();
            // The condenser passes the heat the compressor rejects: UA × ΔT = heat rejection.
            EXPECT_NEAR(unit->condenserUA() * difference, unit->GetValue(8), 0.01 * unit->GetValue(8)) << unit->name();
            // Fan power in proportion to the heat rejected: 15 to 60 W per kW.
            EXPECT_GE(unit->fanPower(), 15.0 * unit->GetValue(8)) << unit->name();
            EXPECT_LE(unit->fanPower(), std::max(160.0, 60.0 * unit->GetValue(8))) << unit->name();
            minDifference = std::min(minDifference, difference);
            maxDifference = std::max(maxDifference, difference);
            ++units;
        }
    }
    EXPECT_GT(units, 0);
    std::printf("[gate] %d condensing units balance at 32 °C ambient, %.1f to %.1f K above it\n", units, minDifference,
                maxDifference);
}

// Every valve range serves every compressor of its refrigerant at the compressor's rating point:
// one of its valves has the capacity (at most twice over), or, for solenoid valves, a pressure
// drop in the valve's working range.
TEST(ShippedCatalogue, ValveRangesCoverTheirCompressors) {
    REQUIRE_SHIPPED();
    std::map<const db::TverdObj*, std::vector<Tvalve*>> ranges;
    for (const auto& v : s.products->valves()) ranges[v->range()].push_back(v.get());
    int checked = 0;
    for (const auto& [range, valves] : ranges) {
        ASSERT_NE(range, nullptr);
        if (range->kind == 'X') continue;  // shut-off valves have no capacity
        const int refrigerant = valves.front()->refrigerantId();
        for (const auto& comp : s.models->compressors()) {
            if (comp->refrigerantId() != refrigerant || comp->capacityFactor() != 1.0) continue;
            const db::CompressorEntry* entry = s.models->entryOf(*comp);
            RatingPoint p;
            ASSERT_GE(rateAtRatingPoint(*comp, *entry, p), 0) << comp->name();
            const double need = comp->GetValue(1);
            TConditions c = conditionsAt(comp->data()->record(), *comp->refrigerant(), p);
            c.valveSystemDrop = 0.0f;
            c.valveComponentDrop = 0.07f;
            c.capacity = need;
            bool covered = false;
            for (Tvalve* v : valves) {
                const int status = v->Calculate(c, v->ProductModeOf());
                if (status < 0) continue;
                if (range->kind == 'S' || (v->GetValue(1) >= need && v->GetValue(1) <= 2.0 * need)) {
                    covered = true;
                    break;
                }
            }
            EXPECT_TRUE(covered) << "range " << range->number << " (" << range->kind << ", " << valves.front()->name()
                                 << "...) does not serve " << comp->name() << " with " << need << " kW";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    std::printf("[gate] %zu valve ranges: %d compressor duties covered\n", ranges.size(), checked);
}

TEST(ShippedCatalogue, HeatPumpsRunAtTheirTestPoints) {
    REQUIRE_SHIPPED();
    ASSERT_FALSE(s.products->heatPumps().empty()) << "no heat pumps in hpump7.ZPT";
    bool ground = false, air = false;
    for (const auto& hp : s.products->heatPumps()) {
        const bool isGround = hp->sourceKind == 'W';
        (isGround ? ground : air) = true;
        TConditions c;
        c.hpSourceInTemp = isGround ? 0.0f : 7.0f;  // B0/W35 or A7/W35
        c.hpWaterOutTemp = 35.0f;
        // A heat pump on a variable-speed compressor runs at the compressor's nominal speed.
        if (TComp* comp = hp->compressor(); comp && comp->IsVariableSpeed())
            hp->SetSpeed(comp->CapacityControlKind() == 1 ? comp->NominalSpeed() / 60.0f : comp->NominalSpeed());
        const int status = hp->Calculate(c, isGround ? 7 : 8);
        EXPECT_GE(status, 0) << hp->name();
        const double cop = hp->GetValue(4);
        const double carnot = (35.0 + kKelvin) / (35.0 - c.hpSourceInTemp);
        EXPECT_GT(cop, 2.0) << hp->name();
        EXPECT_LT(cop, carnot) << hp->name();
    }
    EXPECT_TRUE(ground);
    EXPECT_TRUE(air);
}

// The heat pumps rate as current units do: the COP at the standard test points (EN 14511, water
// out 35 °C) lies in the band of today's air/water and brine/water units, and the compressor's
// isentropic efficiency there in that of today's heat-pump scrolls. The figures follow from the
// compressor physics and the temperature differences of the heat exchangers; the bands check
// them and nothing is fitted to them. Variable-speed units are rated at their nominal speed. An
// air unit's capacity falls as the air gets colder, defrosting included (−7 to −10 °C).
TEST(ShippedCatalogue, HeatPumpsRateAsTodaysUnitsAtTheStandardTestPoints) {
    REQUIRE_SHIPPED();
    struct Band {
        double source, low, high;
    };
    const Band air[] = {{7, 4.3, 4.9}, {2, 3.3, 3.8}, {-7, 2.6, 3.1}};
    const Band brine[] = {{0, 4.2, 4.8}};
    int checked = 0;
    for (const auto& hp : s.products->heatPumps()) {
        const bool isGround = hp->sourceKind == 'W';
        if (TComp* comp = hp->compressor(); comp && comp->IsVariableSpeed())
            hp->SetSpeed(comp->CapacityControlKind() == 1 ? comp->NominalSpeed() / 60.0f : comp->NominalSpeed());
        auto rate = [&](double source) {
            TConditions c;
            c.hpSourceInTemp = static_cast<float>(source);
            c.hpWaterOutTemp = 35.0f;
            return hp->Calculate(c, isGround ? 7 : 8);
        };
        for (const Band& b : isGround ? std::vector<Band>(std::begin(brine), std::end(brine))
                                      : std::vector<Band>(std::begin(air), std::end(air))) {
            ASSERT_GE(rate(b.source), 0) << hp->name() << " at " << b.source << " °C";
            EXPECT_GE(hp->GetValue(4), b.low) << hp->name() << " COP at " << b.source << "/35 °C";
            EXPECT_LE(hp->GetValue(4), b.high) << hp->name() << " COP at " << b.source << "/35 °C";
            if (b.source == 7 || isGround) {
                // The compressor's isentropic efficiency at the unit's rating point.
                EXPECT_GE(hp->GetValue(6), 68.0) << hp->name();
                EXPECT_LE(hp->GetValue(6), 74.0) << hp->name();
            }
            ++checked;
        }
        if (!isGround) {
            ASSERT_GE(rate(-7), 0) << hp->name();
            const double at7 = hp->GetValue(11);
            ASSERT_GE(rate(-10), 0) << hp->name();
            EXPECT_LE(hp->GetValue(11), at7) << hp->name() << ": more heating at -10 °C than at -7 °C";
        }
    }
    EXPECT_GT(checked, 0);
}

// The range: every product mode has models, and every data kind and capacity-control kind is
// there.
TEST(ShippedCatalogue, EveryModeDataKindAndControlKindRepresented) {
    REQUIRE_SHIPPED();
    const auto& st = s.store;
    const std::size_t models = st.compressors.size() + st.condensingUnits.size() + st.networkUnits.size() +
                               st.valves.size() + st.heatPumps.size();
    EXPECT_GE(models, 300u);

    std::set<int> compressorRanges, unitRanges, valveRanges;
    for (const auto& c : st.compressors) compressorRanges.insert(c->family->range());
    for (const auto* list : {&st.condensingUnits, &st.networkUnits})
        for (const auto& u : *list) unitRanges.insert(u->family->range());
    for (const auto& v : st.valves) valveRanges.insert(v->family->range());
    for (int r : {1, 2, 3, 11, 12, 13, 14, 102}) EXPECT_TRUE(compressorRanges.count(r)) << "compressor range code " << r;
    for (int r : {1, 11, 12, 21}) EXPECT_TRUE(unitRanges.count(r)) << "unit range code " << r;
    for (int r = 1; r <= 7; ++r) EXPECT_TRUE(valveRanges.count(r)) << "valve range code " << r;
    std::set<int> networkFamilies;
    for (const auto& u : st.networkUnits) networkFamilies.insert(u->familyNumber);
    EXPECT_EQ(networkFamilies, (std::set<int>{22, 23, 26}));
    EXPECT_FALSE(st.networkSets.empty());

    std::set<int> dataKinds, controlKinds;
    bool twoSets = false, threeSets = false, preliminary = false, certified = false, heatPumpCompressors = false;
    for (const auto& comp : s.models->compressors()) {
        dataKinds.insert(comp->data()->record().dataKind);
        controlKinds.insert(comp->CapacityControlKind());
        twoSets = twoSets || (comp->data(1) && !comp->data(2));
        threeSets = threeSets || comp->data(2);
        preliminary = preliminary || comp->IsPreliminary();
        certified = certified || comp->IsCertified();
        heatPumpCompressors = heatPumpCompressors || (comp->family() && comp->family()->kind == 'H');
    }
    for (int k : {0, 1, 2, 3, 4, 6}) EXPECT_TRUE(dataKinds.count(k)) << "data kind " << k;
    for (int k : {1, 3, 101, 102}) EXPECT_TRUE(controlKinds.count(k)) << "capacity-control kind " << k;
    EXPECT_TRUE(controlKinds.count(2) || controlKinds.count(4)) << "speed data in Hz";
    EXPECT_TRUE(twoSets && threeSets && preliminary && certified && heatPumpCompressors);

    std::set<char> valveKinds;
    for (const auto& v : s.products->valves()) valveKinds.insert(v->kind());
    for (char k : std::string("TESPQRWYUZX")) EXPECT_TRUE(valveKinds.count(k)) << "valve kind " << k;

    // ErP kinds on both sides of the small-unit thresholds: 2 kW at -35 °C, 5 kW at -10 °C.
    std::set<std::pair<int, bool>> erp;
    for (const auto& unit : s.products->condensingUnits()) {
        const int kind = unit->kindCode();
        for (bool lowTemperature : {true, false}) {
            if (kind == 0 && !lowTemperature) {
                erp.insert({0, unit->Calculate(unitConditions(*unit, 32.0), 1) >= 0 && unit->GetValue(1) < 5.0});
                continue;
            }
            if (kind == 0 || (kind == 1 && !lowTemperature) || (kind == 2 && lowTemperature)) continue;
            TConditions c;
            c.ratingPoint = 'D';
            c.evapTemp = lowTemperature ? -35.0 : -10.0;
            c.useReturnGas = true;
            c.returnGasTemp = 20.0;
            c.ambientTemp = 32.0;
            Complete(c, unit->refrigerant());
            if (unit->Calculate(c, 1) < 0) continue;
            erp.insert({kind * 10 + (lowTemperature ? 1 : 2), unit->GetValue(1) < (lowTemperature ? 2.0 : 5.0)});
        }
    }
    for (int k : {11, 22, 31, 32})
        for (bool small : {true, false})
            EXPECT_TRUE(erp.count({k, small})) << "ErP kind " << k / 10 << (k % 10 == 1 ? " low" : " medium")
                                               << " temperature, " << (small ? "below" : "above") << " the threshold";
    EXPECT_TRUE(erp.count({0, true}) || erp.count({0, false})) << "a unit without an ErP kind";
}

}  // namespace
}  // namespace tavrel
