// The three-model pack suggestion over every R404A compressor of the shipped catalogue: every
// choice of three models and every split of N compressors among them (up to the window's 1000).
// The first benchmark times the suggestion alone over candidates rated once; the second the
// window's whole work (rating every candidate at -10/40 °C, then the suggestion); the third the
// same suggestion over a hundred invented candidates.
#include "core/conditions.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "studies/pack.h"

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

struct R404A {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    std::vector<TCModel*> compressors;  // every R404A compressor
    TConditions conditions;
    bool ok = false;

    R404A() {
        store.load(folder(), nullptr, EngineLoadOptions());
        if (!store.usable()) return;
        models = std::make_unique<ModelCatalogue>(store);
        for (const auto& c : models->compressors())
            if (c->refrigerant() != nullptr && c->refrigerant()->name() == "R404A") compressors.push_back(c.get());
        if (compressors.empty()) return;
        conditions.evapTemp = -10;
        conditions.condTemp = 40;
        conditions.superheat = conditions.usefulSuperheat = 10;
        Complete(conditions, compressors.front()->refrigerant());
        ok = true;
    }
};

R404A& shared() {
    static R404A r;
    return r;
}

// A requirement the middle of the range meets about N times over.
PackSuggestionInput InputFor(const std::vector<PackCandidate>& candidates, int compressors) {
    PackSuggestionInput in;
    for (const PackCandidate& c : candidates) in.capacities.push_back(c.capacity);
    in.required = compressors * candidates[candidates.size() / 2].capacity;
    in.compressors = compressors;
    in.models = 3;
    return in;
}

void BM_ThreeModelPackSuggestionOverEveryR404ACompressor(benchmark::State& state) {
    R404A& r = shared();
    if (!r.ok) {
        state.SkipWithError("no R404A compressors in the program folder (build the data first)");
        return;
    }
    const std::vector<PackCandidate> candidates = RatePackCandidates(r.compressors, r.conditions, 0);
    const PackSuggestionInput in = InputFor(candidates, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SuggestPack(in).total);
    state.counters["candidates"] = static_cast<double>(candidates.size());
}
BENCHMARK(BM_ThreeModelPackSuggestionOverEveryR404ACompressor)
    ->Arg(4)->Arg(10)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// A hundred candidates from 2 to 100 kW, a few of them repeated.
void BM_ThreeModelPackSuggestionOverAHundredCandidates(benchmark::State& state) {
    PackSuggestionInput in;
    for (int i = 0; i < 100; ++i) in.capacities.push_back(2.0 + 0.98 * (i - i % 7 / 6));
    in.compressors = static_cast<int>(state.range(0));
    in.required = in.compressors * 47.3;
    in.models = 3;
    for (auto _ : state) benchmark::DoNotOptimize(SuggestPack(in).total);
}
BENCHMARK(BM_ThreeModelPackSuggestionOverAHundredCandidates)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RateAndSuggestThreeModelPackOverEveryR404ACompressor(benchmark::State& state) {
    R404A& r = shared();
    if (!r.ok) {
        state.SkipWithError("no R404A compressors in the program folder (build the data first)");
        return;
    }
    for (auto _ : state) {
        const std::vector<PackCandidate> candidates = RatePackCandidates(r.compressors, r.conditions, 0);
        benchmark::DoNotOptimize(SuggestPack(InputFor(candidates, 6)).total);
    }
}
BENCHMARK(BM_RateAndSuggestThreeModelPackOverEveryR404ACompressor)->Unit(benchmark::kMillisecond);

}  // namespace
