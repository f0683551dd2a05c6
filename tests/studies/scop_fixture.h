// The shipped sample catalogue (TAVREL_DATA) with its heat pumps, for the SCOP study tests.
#pragma once

#include "shipped_catalogue.h"

#include "database/data_store.h"
#include "engine/heat_pump.h"
#include "engine/model_catalogue.h"
#include "engine/product_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tavrel::testing {

// The shipped catalogue, for the studies of its heat pumps.
using ShippedHeatPumps = ShippedCatalogue;

inline ShippedHeatPumps& shippedHeatPumps() { return shippedCatalogue(); }

}  // namespace tavrel::testing

#define REQUIRE_HEAT_PUMPS()                                              \
    auto& shipped = ::tavrel::testing::shippedHeatPumps();                \
    ASSERT_TRUE(shipped.problem.empty()) << "the shipped catalogue: " << shipped.problem
