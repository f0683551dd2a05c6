// A condensing unit on an in-memory scroll compressor for R404A: ten-coefficient polynomials in W
// (a refrigeration scroll of about 6 kW at -10/45 °C), rated at 20 °C return gas without
// subcooling, with one wide standard envelope.
#pragma once

#include "comp_fixture.h"
#include "engine/unit.h"

#include <memory>

namespace tavrel::testing {

struct UnitFixture {
    CompFixture comp;
    std::unique_ptr<Tunit> unit;

    explicit UnitFixture(double condenserUA = 1.25, double fanPower = 180.0) {
        auto& r = comp.crate.record;
        r.dataKind = 2;
        r.displacement = 0.004;
        r.unitFlags = 2;  // capacity in W
        r.powerUnit = 1;  // power in W
        r.ratingSuperheatFlag = 0;
        r.ratingSuction = 20.0f;  // return gas 20 °C
        r.ratingSubcooling = 0.0f;
        r.suctionCorrection = 0.8f;
        r.blockA = {17552.9, 530.376, -136.776, 3.7884, -4.1328, 0.0, 0.0, -0.02952, 0.0, 0.0};
        r.blockB = {1314.66, 7.4415, 47.806, 0.0, 0.2706, 0.4346, 0.0, 0.0, 0.00246, 0.0};
        r.blockC = {2.90066, 0.0130226, 0.0836605, 0.0, 0.00047355, 0.00076055, 0.0, 0.0, 4.305e-06, 0.0};
        comp.crate.envelopes[0] = boxEnvelope(1, &comp.standard, -45, 15, 10, 70);
        condenserUA_ = condenserUA;
        fanPower_ = fanPower;
    }

    // Builds compressor and unit once the records are as the test wants them.
    Tunit& build(Trefrigerant* refrigerant = r404a()) {
        TComp& c = comp.build(refrigerant);
        unit = std::make_unique<Tunit>("UC-Test", 301);
        unit->setRefrigerant(refrigerant);
        unit->setSupply(&comp.supply);
        unit->SetCompressor(&c);
        unit->SetUnitValues(condenserUA_, fanPower_, 0.0);
        return *unit;
    }

    double condenserUA_;
    double fanPower_;
};

// Unit conditions: evaporating temperature, ambient, return gas 20 °C.
inline TConditions unitConditions(double evap, double ambient) {
    TConditions c;
    c.evapTemp = c.satSuctionTemp = evap;
    c.ambientTemp = ambient;
    c.returnGasTemp = 20.0;
    c.useReturnGas = true;
    return c;
}

}  // namespace tavrel::testing
