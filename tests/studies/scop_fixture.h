// The shipped sample catalogue (TAVREL_DATA) with its heat pumps, for the SCOP study tests.
#pragma once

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

struct ShippedHeatPumps {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    std::unique_ptr<ProductCatalogue> products;
    std::string problem;

    ShippedHeatPumps() {
        const char* data = std::getenv("TAVREL_DATA");
        if (!data || !*data) {
            problem = "TAVREL_DATA is not set";
            return;
        }
        const std::string folder = data;
        store.load(folder, nullptr, EngineLoadOptions());
        if (!store.usable()) {
            problem = folder + ": not a usable catalogue";
            return;
        }
        models = std::make_unique<ModelCatalogue>(store);
        products = std::make_unique<ProductCatalogue>(store, *models);
        LoadHeatPumpFile(store, folder + "/hpump7.ZPT");
        products->RebuildHeatPumps();
        if (products->heatPumps().empty()) problem = folder + ": no heat pumps";
    }

    // The heat pumps of a source ('W' brine or water, 'A' air) and speed, in catalogue order.
    std::vector<THeatPump*> of(char source, bool variableSpeed = false) const {
        std::vector<THeatPump*> out;
        if (!products) return out;
        for (const auto& hp : products->heatPumps())
            if ((hp->sourceKind == 'W') == (source == 'W') && hp->IsVariableSpeed() == variableSpeed) out.push_back(hp.get());
        return out;
    }
};

inline ShippedHeatPumps& shippedHeatPumps() {
    static ShippedHeatPumps s;
    return s;
}

}  // namespace tavrel::testing

#define REQUIRE_HEAT_PUMPS()                                              \
    auto& shipped = ::tavrel::testing::shippedHeatPumps();                \
    ASSERT_TRUE(shipped.problem.empty()) << "the shipped catalogue: " << shipped.problem
