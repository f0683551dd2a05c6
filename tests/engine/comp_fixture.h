// In-memory compressors for the rating tests: performance records, envelopes and envelope types
// built as the catalogue would hold them, with the refrigerants of the property engine.
#pragma once

#include "database/data_store.h"
#include "engine/comp.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace tavrel::testing {

// One shared refrigerant per name for the whole test run (the property tables are built once).
// Null when the property engine does not know the name.
inline Trefrigerant* refrigerantFor(const std::string& name, std::int16_t number = 1, char glide = 'N',
                                    float kappa = 1.1f) {
    static std::map<std::string, std::unique_ptr<Trefrigerant>> pool;
    auto& slot = pool[name + "/" + glide];
    if (!slot) slot = std::make_unique<Trefrigerant>(name, number, glide, kappa);
    return slot->bound() ? slot.get() : nullptr;
}

inline Trefrigerant* r134a() { return refrigerantFor("R134a", 3); }
inline Trefrigerant* r404a() { return refrigerantFor("R404A", 21); }
inline Trefrigerant* r744() { return refrigerantFor("R744", 10, 'N', 1.3f); }

// An envelope type record.
inline db::TenvObj envelopeType(std::int16_t code, std::int16_t cls, float limit, bool onSuctionGas = false) {
    db::TenvObj t;
    t.name = "type " + std::to_string(code);
    t.code = code;
    t.envelopeClass = cls;
    t.limit = limit;
    t.flag = onSuctionGas ? 1 : 0;
    return t;
}

inline db::EnvelopePoint envelopePoint(bool lower, float c, float e, std::uint8_t slot) {
    db::EnvelopePoint p;
    p.slot = slot;
    p.lower = lower;
    p.basis = 'D';
    p.c = p.c2 = c;
    p.e = p.e2 = e;
    return p;
}

// A box envelope: evaporating temperatures from eLow to eHigh over condensing values cLow to cHigh.
inline db::EnvelopeData boxEnvelope(int slot, const db::TenvObj* type, float eLow, float eHigh, float cLow,
                                    float cHigh, bool pressure = false) {
    db::EnvelopeData env;
    env.slot = slot;
    env.id = static_cast<std::uint16_t>(type->code);
    env.type = 1;
    env.envelopeType = type;
    env.pressure = pressure;
    const auto s = static_cast<std::uint8_t>(slot);
    env.points = {envelopePoint(true, cLow, eLow, s), envelopePoint(true, cHigh, eLow, s),
                  envelopePoint(false, cLow, eHigh, s), envelopePoint(false, cHigh, eHigh, s)};
    return env;
}

// A performance record of data kind 2 with constant capacity and power, rated at 10 K superheat
// and no subcooling, with one wide standard envelope.
struct CompFixture {
    db::TenvObj standard = envelopeType(1, 0, 60.0f);
    db::TcrateObj crate;
    db::TSupply supply;
    std::unique_ptr<TCompData> data;
    std::unique_ptr<TComp> comp;

    CompFixture() {
        auto& r = crate.record;
        r.number = 1;
        r.dataKind = 2;
        r.displacement = 0.003;  // m3/s
        r.ratingSuperheatFlag = 1;
        r.ratingSuction = 10.0f;
        r.ratingSubcooling = 0.0f;
        r.suctionCorrection = 1.0f;
        r.blockA[0] = 10.0;  // kW
        r.blockB[0] = 3.0;   // kW
        r.blockC[0] = 6.0;   // A
        crate.envelopes[0] = boxEnvelope(1, &standard, -60, 30, -40, 90);
        supply.code = 1;
        supply.frequency = 50;
        supply.voltage = 400;
        supply.phases = 3;
    }

    // Builds the engine objects once the record and envelopes are as the test wants them.
    TComp& build(Trefrigerant* refrigerant, const db::TcrateObj* second = nullptr,
                 const db::TcrateObj* third = nullptr) {
        data = std::make_unique<TCompData>(crate);
        if (second) secondData = std::make_unique<TCompData>(*second);
        if (third) thirdData = std::make_unique<TCompData>(*third);
        comp = std::make_unique<TComp>("Test", 1);
        comp->setRefrigerant(refrigerant);
        comp->setSupply(&supply);
        comp->SetData(data.get(), secondData.get(), thirdData.get());
        return *comp;
    }

    std::unique_ptr<TCompData> secondData, thirdData;
};

// The suction-gas correction of volumetric efficiency solved independently of the engine: the
// correction equation l (1 + (T_ref - 25)(0.0186 - 0.03673 l + 0.018368 l²)) = e by bisection.
inline double referenceSuctionCorrection(double tAct, double tRef, double c, double eta) {
    const double e = std::clamp(c * std::min(eta, 1.0), 0.1, 1.14);
    auto slope = [](double l) { return 0.0186 - 0.03673 * l + 0.018368 * l * l; };
    auto g = [&](double l) { return l * (1 + (tRef - 25) * slope(l)) - e; };
    double lo = 0.01, hi = 1.5;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (g(lo) * g(mid) <= 0 ? hi : lo) = mid;
    }
    const double l = 0.5 * (lo + hi);
    return l * (1 + (tAct - 25) * slope(l)) / e;
}

// Conditions completed for a refrigerant: evaporating and condensing (dew) temperatures,
// superheat and subcooling.
inline TConditions conditionsFor(Trefrigerant& r, double evap, double cond, double superheat, double subcooling) {
    TConditions c;
    c.evapTemp = evap;
    c.condTemp = cond;
    c.superheat = superheat;
    c.subcooling = subcooling;
    c.compSubcooling = subcooling;
    c.useReturnGas = false;
    EXPECT_EQ(Complete(c, &r), 0);
    return c;
}

}  // namespace tavrel::testing
