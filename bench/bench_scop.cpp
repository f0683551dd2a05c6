// The heat-pump SCOP study: every heat pump of the shipped sample in the average climate at a
// fixed 55 °C outlet with the climate's default bivalent temperature (+2 °C), one study after the
// other; and one air-source heat pump alone (the budget of a seasonal study of one model).
#include "shipped_sample.h"
#include "studies/scop.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace tavrel;

using Sample = bench::ShippedSample;
Sample& sample() { return bench::shippedSample(); }

// Variable-speed heat pumps are rated at a design load: the window's start value of 11.45 kW.
ScopInput AverageAt55(THeatPump& hp) {
    ScopInput in;
    in.heatPump = &hp;
    in.climate = ScopClimate::Average;
    in.application = ScopApplication::High;
    in.bivalent = ScopClimateRecordOf(ScopClimate::Average).defaultBivalent;
    return in;
}

void BM_ScopEveryShippedHeatPump(benchmark::State& state) {
    Sample& s = sample();
    if (!s.loaded) {
        state.SkipWithError("no heat pumps in the program folder (build the data first)");
        return;
    }
    double sum = 0;
    for (auto _ : state) {
        for (const auto& hp : s.products->heatPumps()) {
            const ScopResult r = CalculateScop(AverageAt55(*hp));
            sum += r.scopOn;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["heatPumps"] = static_cast<double>(s.products->heatPumps().size());
}
BENCHMARK(BM_ScopEveryShippedHeatPump)->Unit(benchmark::kMillisecond);

void BM_ScopOneAirSourceHeatPump(benchmark::State& state) {
    Sample& s = sample();
    THeatPump* air = nullptr;
    if (s.loaded)
        for (const auto& hp : s.products->heatPumps())
            if (hp->sourceKind != 'W') {
                air = hp.get();
                break;
            }
    if (air == nullptr) {
        state.SkipWithError("no air-source heat pump in the program folder");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CalculateScop(AverageAt55(*air)).scopOn);
}
BENCHMARK(BM_ScopOneAirSourceHeatPump)->Unit(benchmark::kMicrosecond);

}  // namespace
