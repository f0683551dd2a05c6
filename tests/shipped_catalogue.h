// The sample catalogue of the program folder (TAVREL_DATA) with its heat pumps, loaded once per
// test program, for the tests that check the shipped sample or take their models from it.
#pragma once

#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/heat_pump.h"
#include "engine/model_catalogue.h"
#include "engine/product_catalogue.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tavrel::testing {

struct ShippedCatalogue {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    std::unique_ptr<ProductCatalogue> products;
    std::string folder;
    std::string problem;  // why it could not be loaded; empty when it could

    ShippedCatalogue() {
        const char* data = std::getenv("TAVREL_DATA");
        if (!data || !*data) {
            problem = "TAVREL_DATA is not set";
            return;
        }
        folder = data;
        store.load(folder, nullptr, EngineLoadOptions());
        if (!store.usable()) {
            problem = folder + ": " + (store.errors().empty() ? "not a usable catalogue" : store.errors().front());
            return;
        }
        models = std::make_unique<ModelCatalogue>(store);
        products = std::make_unique<ProductCatalogue>(store, *models);
        LoadHeatPumpFile(store, folder + "/hpump7.ZPT");
        products->RebuildHeatPumps();
    }

    // The fixed-speed scroll compressors for air conditioning (family 1) of a refrigerant number
    // on the first supply, in catalogue order.
    std::vector<TComp*> airConditioning(int refrigerantNumber) const {
        std::vector<TComp*> out;
        if (!models) return out;
        for (const auto& m : models->compressors())
            if (m->familyNumber() == 1 && m->refrigerantId() == refrigerantNumber && m->supply() && m->supply()->code == 1 &&
                m->CapacityControlKind() == 0)
                out.push_back(m.get());
        return out;
    }

    // The heat pumps of a source ('W' brine or water, 'A' air) and speed, in catalogue order.
    std::vector<THeatPump*> heatPumpsOf(char source, bool variableSpeed = false) const {
        std::vector<THeatPump*> out;
        if (!products) return out;
        for (const auto& hp : products->heatPumps())
            if ((hp->sourceKind == 'W') == (source == 'W') && hp->IsVariableSpeed() == variableSpeed) out.push_back(hp.get());
        return out;
    }
};

inline ShippedCatalogue& shippedCatalogue() {
    static ShippedCatalogue s;
    return s;
}

}  // namespace tavrel::testing
