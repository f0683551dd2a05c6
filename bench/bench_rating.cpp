// One compressor rating per data kind at one operating point (budget: 50 µs for a polynomial
// model). The models are built in memory; the refrigerants' property tables are built before
// the timing starts.
#include "database/data_store.h"
#include "engine/comp.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace tavrel;

struct BenchModel {
    db::TenvObj type;
    db::TcrateObj crate, second;
    db::TSupply supply;
    std::unique_ptr<Trefrigerant> refrigerant;
    std::unique_ptr<TCompData> data, secondData;
    std::unique_ptr<TComp> comp;
    TConditions conditions;
};

db::EnvelopeData wideEnvelope(const db::TenvObj* type, bool pressure) {
    db::EnvelopeData env;
    env.slot = 1;
    env.id = static_cast<std::uint16_t>(type->code);
    env.type = 1;
    env.envelopeType = type;
    env.pressure = pressure;
    const float cLow = pressure ? 75.0f : -20.0f, cHigh = pressure ? 120.0f : 70.0f;
    for (auto [lower, c, e] : {std::tuple{true, cLow, -50.0f}, {true, cHigh, -50.0f}, {false, cLow, 20.0f}, {false, cHigh, 20.0f}}) {
        db::EnvelopePoint p;
        p.slot = 1;
        p.lower = lower;
        p.c = p.c2 = c;
        p.e = p.e2 = e;
        env.points.push_back(p);
    }
    return env;
}

// The model of a data kind (102: modulation between two kind 2 data sets).
std::unique_ptr<BenchModel> makeModel(int kind) {
    auto m = std::make_unique<BenchModel>();
    m->type.code = 1;
    m->type.limit = 60;
    m->supply.code = 1;
    m->supply.frequency = 50;
    m->supply.voltage = 400;
    m->supply.phases = 3;
    auto& r = m->crate.record;
    r.number = 1;
    r.displacement = 0.004;
    r.ratingSuperheatFlag = 1;
    r.ratingSuction = 10;
    r.suctionCorrection = 0.85f;
    r.dataKind = static_cast<std::uint8_t>(kind == 102 ? 2 : kind);
    const bool co2 = kind == 6;
    switch (r.dataKind) {
    case 0:
    case 10:
        r.unitFlags = 3;
        r.blockA = {0.95, -0.025, 0};
        r.powerUnit = 4;
        r.blockB = {0.35, 0, 0, 0.012};
        r.blockC = {2.0, 0.25, 0, 400};
        break;
    case 1:
    case 11:
        r.blockA = {0, 0, 0, 0, 2.3};
        r.blockB = {1.0, 0, 0, 0.15};
        r.blockC = {8.0};
        break;
    case 2:
    case 12:
    case 3:
    case 4:
        r.blockA = {17.5, 0.53, -0.137, 0.0038, -0.0041, 0, 0, -0.00003, 0, 0};
        r.blockB = {1.31, 0.0074, 0.048, 0, 0.00027, 0.00043, 0, 0, 0.0000025, 0};
        r.blockC = {2.9, 0.013, 0.084, 0, 0.00047, 0.00076, 0, 0, 0.0000043, 0};
        if (r.dataKind == 3) r.blockD = {10.0};
        if (r.dataKind == 4) {
            r.blockD = {60.0};
            r.massFlowUnit = 2;
        }
        break;
    case 6:
        r.typeCode = 10;
        r.displacement = 0.00111;
        r.blockB = {0.3, -0.03, 0.04};
        r.blockC = {2.0, 0.0, 0.12};
        r.blockD = {0.0855, 0.0022, -0.00015};
        break;
    }
    m->crate.envelopes[0] = wideEnvelope(&m->type, co2);
    m->refrigerant = co2 ? std::make_unique<Trefrigerant>("R744", 10, 'N', 1.29f)
                         : std::make_unique<Trefrigerant>("R404A", 2, 'N', 1.12f);
    m->data = std::make_unique<TCompData>(m->crate);
    if (kind == 102) {
        m->second = m->crate;
        m->second.record.number = 2;
        for (double& a : m->second.record.blockA) a *= 0.5;
        m->secondData = std::make_unique<TCompData>(m->second);
    }
    m->comp = std::make_unique<TComp>("Bench", 1);
    m->comp->setRefrigerant(m->refrigerant.get());
    m->comp->setSupply(&m->supply);
    m->comp->SetData(m->data.get(), m->secondData.get());
    if (kind == 102) m->comp->SetModulation(75);

    TConditions& c = m->conditions;
    c.evapTemp = -10;
    c.useReturnGas = true;
    c.returnGasTemp = 20;
    if (co2) {
        c.condAsPressure = 1;
        c.condPressure = 90;
        c.gasCoolerOutletTemp = 35;
    } else {
        c.condTemp = 45;
        c.subcooling = c.compSubcooling = 2;
    }
    Complete(c, m->refrigerant.get());
    return m;
}

void BM_CompressorRating(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    static std::map<int, std::unique_ptr<BenchModel>> models;
    auto& m = models[kind];
    if (!m) m = makeModel(kind);
    // The first rating builds the property tables it needs.
    const int status = m->comp->Calculate(m->conditions, 0);
    if (status < 0) {
        state.SkipWithError(("rating failed with status " + std::to_string(status)).c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(m->comp->Calculate(m->conditions, 0));
    state.counters["capacity_kW"] = m->comp->GetValue(1);
}

BENCHMARK(BM_CompressorRating)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(6)
    ->Arg(10)
    ->Arg(11)
    ->Arg(12)
    ->Arg(102)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
