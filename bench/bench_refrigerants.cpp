// Refrigerant properties: every Trefrigerant operation through the fast tables, the same calls on
// the equations of state directly, and the time to build one refrigerant's tables.
// Pure fluid R134a, blend R404A, carbon dioxide R744 (supercritical states).
#include "refrigerants/eos/eos_calls.h"
#include "refrigerants/fast/fast_properties.h"
#include "refrigerants/fluid_factory.h"
#include "refrigerants/trefrigerant.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace {

using tavrel::Trefrigerant;
namespace props = tavrel::props;

// Operating points that cycle through a typical range: evaporating -35..+10 °C, condensing
// 25..60 °C, superheat 0..40 K.
constexpr std::size_t kPoints = 64;
struct Point {
    double tEvap, tCond, superheat;
};
const std::array<Point, kPoints>& points() {
    static const std::array<Point, kPoints> all = [] {
        std::array<Point, kPoints> p{};
        for (std::size_t i = 0; i < kPoints; ++i)
            p[i] = {-35.0 + 45.0 * static_cast<double>((i * 7) % kPoints) / kPoints,
                    25.0 + 35.0 * static_cast<double>((i * 13) % kPoints) / kPoints,
                    40.0 * static_cast<double>((i * 29) % kPoints) / kPoints};
        return p;
    }();
    return all;
}

// Pressures of the points, from the refrigerant itself.
struct Inputs {
    std::array<double, kPoints> pEvap{}, pCond{}, tSuc{}, hVap{};
};
Inputs inputsFor(Trefrigerant& r) {
    Inputs in;
    for (std::size_t i = 0; i < kPoints; ++i) {
        in.pEvap[i] = r.DewPressure(points()[i].tEvap);
        in.pCond[i] = r.DewPressure(points()[i].tCond);
        in.tSuc[i] = points()[i].tEvap + points()[i].superheat;
        in.hVap[i] = r.VapourEnthalpy(in.pCond[i], points()[i].tCond + 25.0);
    }
    return in;
}

Trefrigerant& refrigerant(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Trefrigerant>> all;
    auto& r = all[name];
    if (!r) r = std::make_unique<Trefrigerant>(name, name == "R744" ? 10 : 1, 'N', 1.1f);
    return *r;
}

enum class Op { DewPressure, BubblePressure, DewTemperature, BubbleTemperature, LiquidEnthalpy, VapourEnthalpy,
                VapourEntropy, VapourVolume, IsentropicDischarge, VapourTemperatureAtEnthalpy };

void throughTables(benchmark::State& state, const std::string& name, Op op) {
    Trefrigerant& r = refrigerant(name);
    if (!r.bound()) {
        state.SkipWithError("no data for this refrigerant");
        return;
    }
    const Inputs in = inputsFor(r);
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& pt = points()[i];
        double v = 0;
        switch (op) {
        case Op::DewPressure: v = r.DewPressure(pt.tEvap); break;
        case Op::BubblePressure: v = r.BubblePressure(pt.tEvap); break;
        case Op::DewTemperature: v = r.DewTemperature(in.pEvap[i]); break;
        case Op::BubbleTemperature: v = r.BubbleTemperature(in.pEvap[i]); break;
        case Op::LiquidEnthalpy: v = r.LiquidEnthalpy(in.pCond[i], pt.tCond - 3.0); break;
        case Op::VapourEnthalpy: v = r.VapourEnthalpy(in.pEvap[i], in.tSuc[i]); break;
        case Op::VapourEntropy: v = r.VapourEntropy(in.pEvap[i], in.tSuc[i]); break;
        case Op::VapourVolume: v = r.VapourVolume(in.pEvap[i], in.tSuc[i]); break;
        case Op::IsentropicDischarge: v = r.IsentropicDischargeTemperature(in.pCond[i], in.pEvap[i], 0, in.tSuc[i]); break;
        case Op::VapourTemperatureAtEnthalpy: v = r.VapourTemperatureAtEnthalpy(in.hVap[i], 0, in.pCond[i]); break;
        }
        benchmark::DoNotOptimize(v);
        i = (i + 1) % kPoints;
    }
    if (r.anyFailed()) state.SkipWithError("a call failed");
}

void onEquations(benchmark::State& state, const std::string& name, Op op) {
    const props::FluidModel* model = props::sharedFluidModel(name);
    if (!model) {
        state.SkipWithError("no data for this refrigerant");
        return;
    }
    const Inputs in = inputsFor(refrigerant(name));
    std::size_t i = 0;
    bool ok = true;
    for (auto _ : state) {
        const Point& pt = points()[i];
        double v = 0;
        switch (op) {
        case Op::DewPressure: ok &= props::eos::dewPressure(*model, pt.tEvap, v); break;
        case Op::BubblePressure: ok &= props::eos::bubblePressure(*model, pt.tEvap, v); break;
        case Op::DewTemperature: ok &= props::eos::dewTemperature(*model, in.pEvap[i], v); break;
        case Op::BubbleTemperature: ok &= props::eos::bubbleTemperature(*model, in.pEvap[i], v); break;
        case Op::LiquidEnthalpy: ok &= props::eos::liquidEnthalpy(*model, pt.tCond - 3.0, v); break;
        case Op::VapourEnthalpy: ok &= props::eos::vapourEnthalpy(*model, in.pEvap[i], in.tSuc[i], v); break;
        case Op::VapourEntropy: ok &= props::eos::vapourEntropy(*model, in.pEvap[i], in.tSuc[i], v); break;
        case Op::VapourVolume: ok &= props::eos::vapourVolume(*model, in.pEvap[i], in.tSuc[i], v); break;
        default: break;
        }
        benchmark::DoNotOptimize(v);
        i = (i + 1) % kPoints;
    }
    if (!ok) state.SkipWithError("a call failed");
}

// Supercritical carbon dioxide (gas cooler side): vapour and dense-liquid calls at 80..130 bar.
void carbonDioxideSupercritical(benchmark::State& state) {
    Trefrigerant& r = refrigerant("R744");
    if (!r.bound()) {
        state.SkipWithError("no data for R744");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const double p = 80.0 + 50.0 * static_cast<double>((i * 7) % kPoints) / kPoints;
        const double t = 35.0 + 100.0 * static_cast<double>((i * 13) % kPoints) / kPoints;
        benchmark::DoNotOptimize(r.VapourEnthalpy(p, t));
        benchmark::DoNotOptimize(r.LiquidEnthalpy(p, 30.0 + 0.1 * static_cast<double>(i)));
        i = (i + 1) % kPoints;
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// Building one refrigerant's tables from scratch: the ones every refrigerant needs (saturation
// and vapour), then the compressed-liquid and dense tables that carbon dioxide uses.
void tableBuild(benchmark::State& state, const std::string& name, bool everyTable) {
    const props::FluidModel* model = props::sharedFluidModel(name);
    if (!model) {
        state.SkipWithError("no data for this refrigerant");
        return;
    }
    for (auto _ : state) {
        props::FastProperties fast(*model);
        double v = 0;
        fast.dewPressure(0.0, v);
        fast.vapourEnthalpy(2.0, 20.0, v);
        if (everyTable) fast.buildAll();
        benchmark::DoNotOptimize(v);
    }
}

void registerAll() {
    const std::pair<const char*, Op> ops[] = {
        {"DewPressure", Op::DewPressure},
        {"BubblePressure", Op::BubblePressure},
        {"DewTemperature", Op::DewTemperature},
        {"BubbleTemperature", Op::BubbleTemperature},
        {"LiquidEnthalpy", Op::LiquidEnthalpy},
        {"VapourEnthalpy", Op::VapourEnthalpy},
        {"VapourEntropy", Op::VapourEntropy},
        {"VapourVolume", Op::VapourVolume},
        {"IsentropicDischargeTemperature", Op::IsentropicDischarge},
        {"VapourTemperatureAtEnthalpy", Op::VapourTemperatureAtEnthalpy},
    };
    for (const std::string name : {"R134a", "R404A"}) {
        for (const auto& [label, op] : ops)
            benchmark::RegisterBenchmark(("Refrigerant/Tables/" + name + "/" + label).c_str(),
                                         [name, op = op](benchmark::State& s) { throughTables(s, name, op); });
        for (const auto& [label, op] : ops) {
            if (op == Op::IsentropicDischarge || op == Op::VapourTemperatureAtEnthalpy) continue;
            benchmark::RegisterBenchmark(("Refrigerant/Equations/" + name + "/" + label).c_str(),
                                         [name, op = op](benchmark::State& s) { onEquations(s, name, op); });
        }
    }
    benchmark::RegisterBenchmark("Refrigerant/Tables/R744/Supercritical", carbonDioxideSupercritical);
    for (const std::string name : {"R134a", "R404A", "R744"}) {
        benchmark::RegisterBenchmark(("Refrigerant/BuildTables/" + name + "/SaturationAndVapour").c_str(),
                                     [name](benchmark::State& s) { tableBuild(s, name, false); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Refrigerant/BuildTables/" + name + "/All").c_str(),
                                     [name](benchmark::State& s) { tableBuild(s, name, true); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

const int registered = (registerAll(), 0);

}  // namespace
