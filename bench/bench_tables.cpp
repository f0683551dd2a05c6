// Performance tables and SEPR: a full compressor table over the automatic grid of its envelope,
// a condensing unit's table (its compressor table, the fit and a balance per cell) and the SEPR
// of the unit at medium temperature. The compressor is a refrigeration scroll for R404A with
// ten-coefficient polynomials (W), rated at 20 °C return gas.
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/sepr.h"
#include "engine/table.h"
#include "engine/unit.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tavrel;

db::EnvelopePoint point(bool lower, float c, float e) {
    db::EnvelopePoint p;
    p.slot = 1;
    p.lower = lower;
    p.basis = 'D';
    p.c = p.c2 = c;
    p.e = p.e2 = e;
    return p;
}

struct Scroll {
    db::TenvObj standard;
    db::TcrateObj crate;
    db::TSupply supply;
    std::unique_ptr<Trefrigerant> refrigerant;
    std::unique_ptr<TCompData> data;
    std::unique_ptr<TComp> comp;
    std::unique_ptr<Tunit> unit;

    Scroll() {
        standard.code = 1;
        standard.envelopeClass = 1;
        standard.limit = 30.0f;
        standard.flag = 1;  // the limit is a suction gas temperature
        auto& r = crate.record;
        r.number = 1;
        r.dataKind = 2;
        r.displacement = 0.004;
        r.unitFlags = 2;
        r.powerUnit = 1;
        r.ratingSuction = 20.0f;
        r.suctionCorrection = 0.8f;
        r.minSuperheat = 2;
        r.blockA = {17552.9, 530.376, -136.776, 3.7884, -4.1328, 0.0, 0.0, -0.02952, 0.0, 0.0};
        r.blockB = {1314.66, 7.4415, 47.806, 0.0, 0.2706, 0.4346, 0.0, 0.0, 0.00246, 0.0};
        r.blockC = {2.90066, 0.0130226, 0.0836605, 0.0, 0.00047355, 0.00076055, 0.0, 0.0, 4.305e-06, 0.0};
        db::EnvelopeData env;
        env.slot = 1;
        env.id = 1;
        env.type = 1;
        env.envelopeType = &standard;
        env.points = {point(true, 20, -40), point(true, 45, -40), point(true, 60, -25),
                      point(false, 20, 12), point(false, 50, 12), point(false, 60, 7)};
        crate.envelopes[0] = env;
        supply.code = 1;
        supply.frequency = 50;
        supply.voltage = 400;
        supply.phases = 3;
        refrigerant = std::make_unique<Trefrigerant>("R404A", 2, 'N', 1.12f);
        data = std::make_unique<TCompData>(crate);
        comp = std::make_unique<TComp>("QR021A-405", 111);
        comp->setRefrigerant(refrigerant.get());
        comp->setSupply(&supply);
        comp->SetData(data.get());
        unit = std::make_unique<Tunit>("UC-QR021A-405", 301);
        unit->setRefrigerant(refrigerant.get());
        unit->setSupply(&supply);
        unit->SetCompressor(comp.get());
        unit->SetUnitValues(1.25, 180.0, 0.0);
    }
};

Scroll& scroll() {
    static Scroll s;
    return s;
}

TConditions conditions() {
    TConditions c;
    c.returnGasTemp = 20.0;
    c.useReturnGas = true;
    c.superheat = 10.0;
    Complete(c, scroll().refrigerant.get());
    return c;
}

// The compressor's table over the automatic grid of its envelope (13 × 9 cells).
void BM_CompressorTable(benchmark::State& state) {
    Scroll& s = scroll();
    const TConditions c = conditions();
    int cells = 0;
    for (auto _ : state) {
        TTableObject table = TTableObject::CreateEmpty(true);
        FillCompressorTable(*s.comp, table, c, 0, 1);
        cells = table.evaporatingCount() * table.condensingCount();
        benchmark::DoNotOptimize(table.rows.data());
    }
    state.counters["cells"] = cells;
    state.counters["per_cell_us"] = benchmark::Counter(static_cast<double>(cells) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CompressorTable)->Unit(benchmark::kMillisecond);

// The unit's table: six ambients over the compressor's evaporating values.
void BM_UnitTable(benchmark::State& state) {
    Scroll& s = scroll();
    const TConditions c = conditions();
    int good = 0;
    for (auto _ : state) {
        TTableObject table = TTableObject::CreateEmpty(true);
        s.unit->FillTable(table, c, 1, 1);
        good = 0;
        for (int i = 1; i <= static_cast<int>(table.rows.size()); ++i)
            for (int j = 1; j <= table.evaporatingCount(); ++j) good += table.CellStatus(i, j) >= 0;
        benchmark::DoNotOptimize(table.rows.data());
    }
    state.counters["balanced_cells"] = good;
}
BENCHMARK(BM_UnitTable)->Unit(benchmark::kMillisecond);

// One balance of the unit at −10 °C and 32 °C ambient.
void BM_UnitBalance(benchmark::State& state) {
    Scroll& s = scroll();
    TConditions c = conditions();
    c.ambientTemp = 32.0;
    for (auto _ : state) benchmark::DoNotOptimize(s.unit->Calculate(c, 1));
    state.counters["ratings"] = s.unit->lastRatings();
}
BENCHMARK(BM_UnitBalance)->Unit(benchmark::kMicrosecond);

// The SEPR of the unit at medium temperature (points A to E).
void BM_Sepr(benchmark::State& state) {
    Scroll& s = scroll();
    Tsepr sepr;
    for (auto _ : state) benchmark::DoNotOptimize(sepr.Evaluate(*s.unit, false));
    state.counters["sepr"] = sepr.result;
}
BENCHMARK(BM_Sepr)->Unit(benchmark::kMicrosecond);

}  // namespace
