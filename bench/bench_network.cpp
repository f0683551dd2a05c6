// The network search over every network set of the shipped catalogue: for each refrigerant and
// supply that has sets, the units are rated at 0 °C evaporating and 25 °C ambient and the three
// kinds of network are searched for 60 kW (steps 6, units 4, modulated), once without and once
// with a 10 kW base load. Also the search alone, over units rated already.
#include "core/conditions.h"
#include "core/settings.h"
#include "database/data_store.h"
#include "engine/model_catalogue.h"
#include "engine/product_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "studies/network.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tavrel;

std::string folder() {
    if (const char* data = std::getenv("TAVREL_DATA")) return data;
    return TAVREL_BENCH_PROGRAM_FOLDER;
}

struct Networks {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    std::unique_ptr<ProductCatalogue> products;
    std::vector<NetworkSearchInput> inputs;  // one per refrigerant, supply, kind and base load

    bool load() {
        store.load(folder(), nullptr, EngineLoadOptions());
        if (!store.usable()) return false;
        models = std::make_unique<ModelCatalogue>(store);
        products = std::make_unique<ProductCatalogue>(store, *models);
        std::set<std::pair<int, int>> pairs;
        for (const auto& s : products->networkSets()) pairs.insert({s.set->refrigerantNumber, s.set->supplyCode});
        for (auto [refrigerant, supply] : pairs) {
            const db::RefrigerantEntry* entry = nullptr;
            for (const auto& r : store.refrigerants)
                if (r->number == refrigerant) entry = r.get();
            if (entry == nullptr || !entry->properties) continue;
            TConditions c;
            c.evapTemp = 0;
            c.superheat = 10;
            c.useReturnGas = false;
            c.ambientTemp = 25;
            Complete(c, entry->properties.get());
            for (NetworkKind kind : {NetworkKind::Steps, NetworkKind::Units, NetworkKind::Modulated}) {
                for (double base : {0.0, 10.0}) {
                    NetworkSearchInput in;
                    in.sets = &products->networkSets();
                    in.refrigerantNumber = refrigerant;
                    in.supplyCode = supply;
                    in.conditions = c;
                    in.required = 60;
                    in.baseLoad = base;
                    in.kind = kind;
                    in.steps = 6;
                    in.units = 4;
                    inputs.push_back(in);
                }
            }
        }
        return !inputs.empty();
    }
};

Networks& networks() {
    static Networks n;
    static const bool loaded = n.load();
    (void)loaded;
    return n;
}

// What the window does on opening and on every input change: rate the units, then search.
void BM_NetworkSearchOverEverySetRatingTheUnits(benchmark::State& state) {
    Networks& n = networks();
    if (n.inputs.empty()) {
        state.SkipWithError("no network sets in the program folder (build the data first)");
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        for (const auto& in : n.inputs) rows += SearchNetworks(in).rows.size();
    }
    benchmark::DoNotOptimize(rows);
    state.counters["searches"] = static_cast<double>(n.inputs.size());
}
BENCHMARK(BM_NetworkSearchOverEverySetRatingTheUnits)->Unit(benchmark::kMillisecond);

// The combinations alone, over units rated already.
void BM_NetworkSearchOverEverySetRatedAlready(benchmark::State& state) {
    Networks& n = networks();
    if (n.inputs.empty()) {
        state.SkipWithError("no network sets in the program folder (build the data first)");
        return;
    }
    std::vector<NetworkSearchInput> inputs = n.inputs;
    for (auto& in : inputs) {
        SearchNetworks(in);  // rates the units of its refrigerant and supply
        in.rateUnits = false;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        for (const auto& in : inputs) rows += SearchNetworks(in).rows.size();
    }
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_NetworkSearchOverEverySetRatedAlready)->Unit(benchmark::kMicrosecond);

}  // namespace
