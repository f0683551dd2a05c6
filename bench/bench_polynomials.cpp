// The polynomial export of one compressor of the shipped sample: its standard table at the EN
// rating preset and the four least-squares fits (capacity, power, current, mass flow).
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "userproducts/polynomial_export.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace tavrel;

void BM_PolynomialExportOfOneCompressor(benchmark::State& state) {
    const char* data = std::getenv("TAVREL_DATA");
    db::TdataStore store;
    store.load(data ? std::string(data) : std::string(TAVREL_BENCH_PROGRAM_FOLDER), nullptr, EngineLoadOptions());
    if (!store.usable()) {
        state.SkipWithError("no catalogue in the program folder (build the data first)");
        return;
    }
    ModelCatalogue models(store);
    TComp* comp = nullptr;
    for (const auto& c : models.compressors())
        if (c->data() && c->data()->record().dataKind == 2 && c->CapacityControlKind() == 0) {
            comp = c.get();
            break;
        }
    if (comp == nullptr) {
        state.SkipWithError("no polynomial compressor");
        return;
    }
    PolynomialExportInput in;
    in.compressor = comp;
    in.versionText = "bench";
    PolynomialExportResult r = CalculatePolynomialExport(in);  // the property tables are built once
    for (auto _ : state) {
        r = CalculatePolynomialExport(in);
        benchmark::DoNotOptimize(r.capacity.coefficients);
    }
    state.counters["points"] = static_cast<double>(r.points.size());
}
BENCHMARK(BM_PolynomialExportOfOneCompressor)->Unit(benchmark::kMillisecond);

}  // namespace
