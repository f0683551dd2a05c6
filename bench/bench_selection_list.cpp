// The selection list over every R404A compressor of the shipped catalogue with the default
// columns: filling it (snapshots of the rated models) and sorting it by each default column, and
// the clipboard text the Selection List tab copies.
#include "core/conditions.h"
#include "core/settings.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "studies/selection_list.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavrel;

struct R404ACompressors {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    std::vector<TCModel*> candidates;
    TConditions conditions;  // -10/45 °C, 20 K superheat, 10 kW required
    R404ACompressors() {
        const char* data = std::getenv("TAVREL_DATA");
        store.load(data ? data : TAVREL_BENCH_PROGRAM_FOLDER, nullptr, EngineLoadOptions());
        if (!store.usable()) return;
        models = std::make_unique<ModelCatalogue>(store);
        for (const auto& c : models->compressors())
            if (c->refrigerant() != nullptr && c->refrigerant()->name() == "R404A") candidates.push_back(c.get());
        if (candidates.empty()) return;
        conditions.capacity = 10.0;
        Complete(conditions, candidates.front()->refrigerant());
        for (TCModel* c : candidates) c->Calculate(conditions, 0);
    }
};

R404ACompressors* shipped() {
    static R404ACompressors s;
    return s.candidates.empty() ? nullptr : &s;
}

SelectionListInput inputOf(const R404ACompressors& s) {
    SelectionListInput in;
    in.models = s.candidates;
    in.current = s.candidates.front();
    in.productMode = 0;
    in.conditions = s.conditions;
    return in;
}

// Filling the list and sorting it by every default column in turn, as the tab does on clicks.
void BM_SelectionListFillAndSort(benchmark::State& state) {
    R404ACompressors* s = shipped();
    if (!s) {
        state.SkipWithError("no R404A compressors in the program folder (build the data first)");
        return;
    }
    const SelectionListInput in = inputOf(*s);
    for (auto _ : state) {
        SelectionList list;
        list.Fill(in, &s->store);
        for (int g = 0; g < list.columnCount(); ++g) list.SortByColumn(g);
        benchmark::DoNotOptimize(list.order().data());
    }
    state.counters["rows"] = static_cast<double>(s->candidates.size());
}
BENCHMARK(BM_SelectionListFillAndSort)->Unit(benchmark::kMicrosecond);

// The text of every cell in sort order (what the grid and the clipboard show).
void BM_SelectionListText(benchmark::State& state) {
    R404ACompressors* s = shipped();
    if (!s) {
        state.SkipWithError("no R404A compressors in the program folder (build the data first)");
        return;
    }
    SelectionList list;
    list.Fill(inputOf(*s), &s->store);
    for (auto _ : state) benchmark::DoNotOptimize(list.TableLines());
    state.counters["rows"] = static_cast<double>(s->candidates.size());
}
BENCHMARK(BM_SelectionListText)->Unit(benchmark::kMicrosecond);

}  // namespace
