// The circuit components proposed for one compressor of the shipped catalogue: every position's
// candidates rated on copies and the first suitable valve chosen. The catalogue and the
// refrigerant's property tables are loaded before the timing starts.
#include "database/data_store.h"
#include "engine/circuit_components.h"
#include "engine/model_catalogue.h"
#include "engine/product_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace tavrel;

struct Loaded {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    std::unique_ptr<ProductCatalogue> products;
};

Loaded* loaded() {
    static std::unique_ptr<Loaded> l = [] {
        auto x = std::make_unique<Loaded>();
        const char* data = std::getenv("TAVREL_DATA");
        x->store.load(data && *data ? data : TAVREL_BENCH_PROGRAM_FOLDER, nullptr, EngineLoadOptions());
        if (x->store.usable()) {
            x->models = std::make_unique<ModelCatalogue>(x->store);
            x->products = std::make_unique<ProductCatalogue>(x->store, *x->models);
        }
        return x;
    }();
    return l->products ? l.get() : nullptr;
}

void BM_ProposeComponentsForOneCompressor(benchmark::State& state) {
    Loaded* l = loaded();
    if (l == nullptr) {
        state.SkipWithError("no catalogue in the program folder (build the data first)");
        return;
    }
    TConditions c;
    c.evapTemp = -10.0;
    c.condTemp = 45.0;
    c.useReturnGas = true;
    c.returnGasTemp = 20.0;
    TComp* comp = nullptr;
    for (const auto& m : l->models->compressors()) {
        if (m->refrigerant() == nullptr || m->refrigerant()->name() != "R404A" || m->CapacityControlKind() != 0) continue;
        TConditions k = c;
        Complete(k, m->refrigerant());
        if (m->Calculate(k, 0) >= 0 && m->GetValue(1) > 10.0) {
            comp = m.get();
            c = k;
            break;
        }
    }
    if (comp == nullptr) {
        state.SkipWithError("no R404A compressor above 10 kW");
        return;
    }
    std::vector<const Tvalve*> valves;
    for (const auto& v : l->products->valves()) valves.push_back(v.get());
    for (auto _ : state) {
        ComponentProposal p = ProposeComponents(*comp, c, 0, valves);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_ProposeComponentsForOneCompressor)->Unit(benchmark::kMicrosecond);

}  // namespace
