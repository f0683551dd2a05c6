// A duty schedule of 100 duties over the shipped sample catalogue selected at once: compressors of
// medium and low temperature (fixed speed, digital, modulated and variable speed among the
// candidates), condensing units and heat pumps of both sources, each duty at its own capacity;
// with and without the circuit components of each pick.
#include "core/duty.h"
#include "shipped_sample.h"
#include "studies/duty_schedule.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavrel;

using Sample = bench::ShippedSample;
Sample& sample() { return bench::shippedSample(); }

// 100 duties: ten kinds, each at ten capacities.
std::vector<Duty> hundredDuties() {
    std::vector<Duty> out;
    for (int i = 0; i < 100; ++i) {
        Duty d;
        d.name = "Duty " + std::to_string(i + 1);
        d.quantity = 1;
        const double step = static_cast<double>(i / 10);
        switch (i % 10) {
        case 0: case 1: case 2:  // medium-temperature cold rooms and cabinets
            d.refrigerant = "R404A";
            d.capacityKw = 3.0 + 1.5 * step + (i % 10);
            d.evapC = -10.0 + (i % 10);
            d.condC = 40.0;
            d.superheatK = 10.0;
            break;
        case 3: case 4:  // low-temperature rooms
            d.refrigerant = "R404A";
            d.capacityKw = 2.0 + step;
            d.evapC = -35.0 + 5.0 * (i % 2);
            d.condC = 40.0;
            d.returnGasC = 20.0;
            break;
        case 5:  // R134a rooms
            d.refrigerant = "R134a";
            d.capacityKw = 2.0 + step;
            d.evapC = -5.0;
            d.condC = 40.0;
            d.superheatK = 10.0;
            break;
        case 6: case 7:  // condensing units
            d.mode = DutyMode::CondensingUnit;
            d.refrigerant = "R404A";
            d.capacityKw = 1.5 + 0.5 * step;
            d.evapC = i % 10 == 6 ? -10.0 : -30.0;
            d.ambientC = 32.0;
            d.superheatK = 10.0;
            break;
        case 8:  // brine heat pumps
            d.mode = DutyMode::HeatPump;
            d.refrigerant = "R407C";
            d.capacityKw = 6.0 + 2.0 * step;
            d.sourceC = 0.0;
            d.waterOutC = 35.0;
            break;
        default:  // air heat pumps (the refrigerant has water-source ones too)
            d.mode = DutyMode::AirHeatPump;
            d.refrigerant = "R410A";
            d.capacityKw = 6.0 + 1.5 * step;
            d.sourceC = 2.0;
            d.waterOutC = 35.0;
            break;
        }
        out.push_back(d);
    }
    return out;
}

void selectHundred(benchmark::State& state, bool components) {
    Sample& s = sample();
    if (!s.loaded) {
        state.SkipWithError("no catalogue with heat pumps in the program folder (build the data first)");
        return;
    }
    ScheduleInput input;
    input.duties = hundredDuties();
    input.catalogue = {&s.store, s.models.get(), s.products.get()};
    input.components = components;
    std::size_t met = 0;
    for (auto _ : state) {
        const ScheduleResult result = SelectSchedule(input);
        met = 0;
        for (const DutyPick& p : result.duties) met += p.state == DutyState::Met || p.state == DutyState::Warning;
        benchmark::DoNotOptimize(result.installedCapacity);
    }
    state.counters["duties"] = static_cast<double>(input.duties.size());
    state.counters["met"] = static_cast<double>(met);
}

void BM_Schedule100Duties(benchmark::State& state) { selectHundred(state, true); }
BENCHMARK(BM_Schedule100Duties)->Unit(benchmark::kMillisecond);

void BM_Schedule100DutiesWithoutComponents(benchmark::State& state) { selectHundred(state, false); }
BENCHMARK(BM_Schedule100DutiesWithoutComponents)->Unit(benchmark::kMillisecond);

}  // namespace
