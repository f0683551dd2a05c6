// The shipped sample catalogue (TAVREL_DATA) for the chiller study tests, with air-conditioning
// compressors picked by family, refrigerant and supply, and a chiller input to start from.
#pragma once

#include "shipped_catalogue.h"

#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "studies/iplv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tavrel::testing {

// A chiller of one compressor with the window's start values: ESEER, automatic evaporating
// temperatures of a plate-exchanger chiller for 7/12 °C water, 45 °C condensing, 8 % fans.
inline IplvInput ChillerInput(TComp& compressor) {
    IplvInput in;
    in.circuitA[0] = &compressor;
    in.refrigerant = compressor.refrigerant();
    in.refrigerantNumber = compressor.refrigerantId();
    in.supply = compressor.supply();
    TConditions c;
    c.useReturnGas = false;
    c.liquidAsTemp = false;
    c.superheat = 5;
    c.subcooling = 0;
    c.evapTemp = c.satSuctionTemp = 5;
    c.condTemp = c.satDischargeTemp = 45;
    Complete(c, compressor.refrigerant());
    in.conditions = c;
    return in;
}

}  // namespace tavrel::testing

#define REQUIRE_CATALOGUE()                                                 \
    auto& shipped = ::tavrel::testing::shippedCatalogue();                  \
    ASSERT_TRUE(shipped.problem.empty()) << "the shipped catalogue: " << shipped.problem
