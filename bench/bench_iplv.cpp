// The chiller part-load study: a two-circuit chiller of 2 + 2 identical air-conditioning scrolls
// of the shipped sample (R410A), "Maximum COP" fans, ESEER weights: every capacity step balanced
// at the three part-load points, with the fan reduction.
#include "core/conditions.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "studies/iplv.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace tavrel;

void BM_IplvTwoCircuitsTwoPlusTwo(benchmark::State& state) {
    const char* data = std::getenv("TAVREL_DATA");
    db::TdataStore store;
    store.load(data ? data : TAVREL_BENCH_PROGRAM_FOLDER, nullptr, EngineLoadOptions());
    if (!store.usable()) {
        state.SkipWithError("no catalogue in the program folder (build the data first)");
        return;
    }
    ModelCatalogue models(store);
    TComp* comp = nullptr;
    for (const auto& c : models.compressors())
        if (c->familyNumber() == 1 && c->refrigerantId() == 7 && c->CapacityControlKind() == 0) {
            comp = c.get();
            break;
        }
    if (comp == nullptr) {
        state.SkipWithError("no R410A air-conditioning scroll");
        return;
    }
    IplvInput in;
    in.arrangement = IplvArrangement::TwoCircuits;
    in.circuitA = {comp, comp, nullptr};
    in.circuitB = {comp, comp, nullptr};
    in.refrigerant = comp->refrigerant();
    in.refrigerantNumber = comp->refrigerantId();
    in.supply = comp->supply();
    in.airFlow = IplvAirFlow::MaximumCop;
    TConditions c;
    c.superheat = 5;
    c.subcooling = 0;
    c.evapTemp = c.satSuctionTemp = 5;
    c.condTemp = c.satDischargeTemp = 45;
    Complete(c, comp->refrigerant());
    in.conditions = c;
    double result = 0;
    for (auto _ : state) {
        const IplvResult r = CalculateIplv(in);
        result += r.weighted;
    }
    benchmark::DoNotOptimize(result);
    result /= static_cast<double>(state.iterations());
    state.counters["ESEER"] = result;
}
BENCHMARK(BM_IplvTwoCircuitsTwoPlusTwo)->Unit(benchmark::kMillisecond);

}  // namespace
