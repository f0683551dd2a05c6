// The seasonal efficiency of every candidate of a 20 kW R404A selection at one climate place:
// the compressors of the shipped catalogue that meet 20 kW at -10/45 °C, each run through the
// bins of the first place of the program folder at a 20 kW day load.
#include "core/conditions.h"
#include "core/settings.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "studies/places.h"
#include "studies/seasonal.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavrel;

std::string folder() {
    if (const char* data = std::getenv("TAVREL_DATA")) return data;
    return TAVREL_BENCH_PROGRAM_FOLDER;
}

void BM_SeasonalEfficiencyOfA20kWR404ASelection(benchmark::State& state) {
    db::TdataStore store;
    store.load(folder(), nullptr, EngineLoadOptions());
    std::string note;
    const auto places = LoadPlaces(folder() + "/" + kPlaceFileName, &note);
    if (!store.usable() || places.empty()) {
        state.SkipWithError("no catalogue or no places in the program folder (build the data first)");
        return;
    }
    ModelCatalogue models(store);
    TConditions conditions;  // -10/45 °C, 20 K superheat
    conditions.capacity = 20.0;
    std::vector<TComp*> candidates;
    for (const auto& c : models.compressors()) {
        if (c->refrigerant() == nullptr || c->refrigerant()->name() != "R404A") continue;
        TConditions completed = conditions;
        Complete(completed, c->refrigerant());
        if (c->Calculate(completed, 0) >= 0 && c->GetValue(1) >= 20.0) candidates.push_back(c.get());
    }
    if (candidates.empty()) {
        state.SkipWithError("no R404A compressor meets 20 kW");
        return;
    }
    Complete(conditions, candidates.front()->refrigerant());
    SeasonalInput in;
    in.place = &places.front();
    in.conditions = conditions;
    for (auto _ : state) {
        for (TComp* c : candidates) {
            in.product = c;
            benchmark::DoNotOptimize(CalculateSeasonal(in).seasonalEfficiency);
        }
    }
    state.counters["models"] = static_cast<double>(candidates.size());
    state.counters["bins"] = places.front().binsInUse();
}
BENCHMARK(BM_SeasonalEfficiencyOfA20kWR404ASelection)->Unit(benchmark::kMillisecond);

}  // namespace
