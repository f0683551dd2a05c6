// The shipped sample catalogue of the program folder (TAVREL_DATA, else the build's) with its
// heat pumps, loaded once per benchmark program.
#pragma once

#include "database/data_store.h"
#include "engine/heat_pump.h"
#include "engine/model_catalogue.h"
#include "engine/product_catalogue.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace tavrel::bench {

struct ShippedSample {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    std::unique_ptr<ProductCatalogue> products;
    bool loaded = false;  // the catalogue and its heat pumps

    ShippedSample() {
        const char* data = std::getenv("TAVREL_DATA");
        const std::string folder = data && *data ? data : TAVREL_BENCH_PROGRAM_FOLDER;
        store.load(folder, nullptr, EngineLoadOptions());
        if (!store.usable()) return;
        models = std::make_unique<ModelCatalogue>(store);
        products = std::make_unique<ProductCatalogue>(store, *models);
        LoadHeatPumpFile(store, folder + "/hpump7.ZPT");
        products->RebuildHeatPumps();
        loaded = !products->heatPumps().empty();
    }
};

inline ShippedSample& shippedSample() {
    static ShippedSample s;
    return s;
}

}  // namespace tavrel::bench
