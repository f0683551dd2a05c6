// Synthesis of performance data from physical descriptions: the physical rating, the in-memory
// compressor built as the catalogue links its data, the envelope sampling, the fits of every
// data kind and capacity-control kind (checked by rating the fitted record with TComp against
// the physics), and the valve corrections.
#include "engine/synthesis.h"
#include "refrigerants/trefrigerant.h"
#include "engine/polynomial_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace tavrel {
namespace {

using namespace synthesis;

Trefrigerant& refrigerant(const std::string& name, std::int16_t number = 1, char glide = 'N', float kappa = 1.12f) {
    static std::map<std::string, std::unique_ptr<Trefrigerant>> pool;
    auto& r = pool[name];
    if (!r) r = std::make_unique<Trefrigerant>(name, number, glide, kappa);
    return *r;
}

db::TSupply supply400() {
    db::TSupply s;
    s.code = 1;
    s.frequency = 50;
    s.voltage = 400;
    s.phases = 3;
    return s;
}

db::TenvObj envelopeType(std::int16_t code, std::int16_t cls, bool onSuctionGas, float limit) {
    db::TenvObj t;
    t.name = "type " + std::to_string(code);
    t.code = code;
    t.envelopeClass = cls;
    t.flag = onSuctionGas ? 1 : 0;
    t.limit = limit;
    return t;
}

const db::TenvObj kStandardGas = envelopeType(1, 1, true, 30);
const db::TenvObj kStandardSuperheat = envelopeType(4, 1, false, 20);
const db::TenvObj kFan = envelopeType(2, 2, true, 30);
const db::TenvObj kVariableSpeed = envelopeType(8, 1, true, 30);
const db::TenvObj kTranscritical = envelopeType(10, 1, true, 35);

Physics scroll(double displacement) {
    Physics p;
    p.displacement = displacement;
    p.volumetric.eta0 = 0.98;
    p.volumetric.slope = 0.012;
    p.isentropic.peak = 0.72;
    p.isentropic.designRatio = 4.5;
    p.isentropic.curvature = 0.10;
    p.motor.efficiency = 0.88;
    p.motor.powerFactor = 0.82;
    return p;
}

Basis returnGas20() {
    Basis b;
    b.superheat = false;
    b.suction = 20;
    return b;
}

// ---- the physical rating --------------------------------------------------------------------

// At the design pressure ratio and without losses the isentropic efficiency on the electrical
// power is the peak internal efficiency times the motor's; the volumetric efficiency follows its
// line in the pressure ratio of the refrigerant's dew pressures; the power factor is the motor's.
TEST(SynthesisPhysics, EfficienciesAsDescribed) {
    Trefrigerant& r = refrigerant("R404A");
    Physics p = scroll(0.004);
    const double te = -10.0;
    // The condensing temperature of the design ratio 4.5.
    const double pd = 4.5 * r.DewPressure(te);
    const double tc = r.DewTemperature(pd);
    const State s = Rate(p, r, returnGas20(), te, tc, false, 50.0);
    ASSERT_TRUE(s.ok);
    EXPECT_NEAR(s.etaIs, 0.72 * 0.88, 1e-6);
    EXPECT_NEAR(s.etaV, 0.98 - 0.012 * 4.5, 1e-6);
    EXPECT_NEAR(s.power * 1000.0 / (std::sqrt(3.0) * 400.0 * s.current), 0.82, 1e-9);
    // Capacity is the mass flow times the refrigerating effect to liquid at the condensing
    // temperature (R404A is rated without glide), and the mass flow fills the swept volume.
    const double h1 = r.VapourEnthalpy(s.ps, 20.0);
    EXPECT_NEAR(s.capacity, s.massFlow * (h1 - r.LiquidEnthalpy(s.pd, tc)), 1e-9);
    EXPECT_NEAR(s.massFlow * r.VapourVolume(s.ps, 20.0) / 0.004, s.etaV, 1e-9);

    // Twice the displacement, twice the capacity, power and current.
    p.displacement = 0.008;
    const State twice = Rate(p, r, returnGas20(), te, tc, false, 50.0);
    EXPECT_NEAR(twice.capacity, 2 * s.capacity, 1e-9);
    EXPECT_NEAR(twice.power, 2 * s.power, 1e-9);
}

// The economiser balance closes: the heat the injected flow takes up equals what the liquid to
// the evaporator gives off; the intermediate pressure is the geometric mean times its factor.
TEST(SynthesisPhysics, InjectionBalance) {
    Trefrigerant& r = refrigerant("R404A");
    Physics p = scroll(0.004);
    p.injection.enabled = true;
    p.injection.pressureFactor = 1.05;
    const State s = Rate(p, r, returnGas20(), -35.0, 40.0, false, 50.0);
    ASSERT_TRUE(s.ok);
    EXPECT_NEAR(s.intermediatePressure, 1.05 * std::sqrt(s.ps * s.pd), 1e-9);
    const double hIn = r.LiquidEnthalpy(s.pd, 40.0);
    const double tOut = r.BubbleTemperature(s.intermediatePressure) + 5.0;
    const double hOut = r.LiquidEnthalpy(s.pd, tOut);
    const double hVapour = r.VapourEnthalpy(s.intermediatePressure, s.intermediateDew + 5.0);
    EXPECT_NEAR(s.injectionMassFlow * (hVapour - hIn), s.massFlow * (hIn - hOut), 1e-9);
    EXPECT_NEAR(s.capacity, s.massFlow * (r.VapourEnthalpy(s.ps, 20.0) - hOut), 1e-9);
    // Injection raises the capacity over that of the same compressor without it.
    Physics plain = p;
    plain.injection.enabled = false;
    EXPECT_GT(s.capacity, Rate(plain, r, returnGas20(), -35.0, 40.0, false, 50.0).capacity);
}

// A part-load data set: the mass flow follows the load, the power keeps its idle share.
TEST(SynthesisPhysics, PartLoadSet) {
    Trefrigerant& r = refrigerant("R404A");
    Physics p = scroll(0.004);
    const State full = Rate(p, r, returnGas20(), -10.0, 45.0, false, 50.0);
    p.loadFraction = 0.5;
    p.idlePower = 0.1;
    const State half = Rate(p, r, returnGas20(), -10.0, 45.0, false, 50.0);
    EXPECT_NEAR(half.capacity, 0.5 * full.capacity, 1e-9);
    EXPECT_NEAR(half.power, 0.55 * full.power, 1e-9);
}

// Points the physics cannot rate fail instead of giving numbers.
TEST(SynthesisPhysics, ImpossiblePointsFail) {
    Trefrigerant& r = refrigerant("R404A");
    const Physics p = scroll(0.004);
    EXPECT_FALSE(Rate(p, r, returnGas20(), 10.0, 5.0, false, 50.0).ok);  // condensing below evaporating
    EXPECT_FALSE(Rate(p, r, returnGas20(), std::nan(""), 45.0, false, 50.0).ok);
    Physics none = p;
    none.displacement = 0;
    EXPECT_FALSE(Rate(none, r, returnGas20(), -10.0, 45.0, false, 50.0).ok);
}

// ---- fitting every data kind ------------------------------------------------------------------

struct FitCase {
    std::string what;
    std::string refrigerant;
    char glide = 'N';
    int dataKind = 2;
    int controlKind = 0;
    std::vector<double> speeds{50.0};
    bool pressure = false;
    Basis basis = returnGas20();
    Physics physics = scroll(0.004);
    std::vector<EnvelopeSpec> envelopes;
    double rateEvap = -10, rateCond = 45;
};

EnvelopeSpec box(int slot, const db::TenvObj& type, double e0, double e1, double c0, double c1, float speed = 0) {
    EnvelopeSpec e;
    e.slot = slot;
    e.type = &type;
    e.speed = speed;
    e.lower = {{e0, c0}, {e0, c1}};
    e.upper = {{e1, c0}, {e1, c1}};
    return e;
}

db::CrateRecord templateFor(const FitCase& k) {
    db::CrateRecord t;
    t.dataKind = static_cast<std::uint8_t>(k.dataKind);
    t.displacement = k.physics.displacement;
    t.unitFlags = static_cast<std::uint16_t>(2 | (k.glide != 'N' ? 4 : 0));
    t.powerUnit = 1;
    t.massFlowUnit = k.dataKind == 4 ? 2 : 0;
    t.typeCode = k.pressure ? 10 : 0;
    if (k.dataKind == 1) t.unitFlags = 1;
    if (k.controlKind >= 1 && k.controlKind <= 4)
        t.nominalSpeed = static_cast<std::uint16_t>(k.controlKind == 1 ? 3000 : 50);
    t.ratingSuperheatFlag = k.basis.superheat ? 1 : 0;
    t.ratingSuction = static_cast<float>(k.basis.suction);
    t.ratingSubcooling = static_cast<float>(k.basis.subcooling);
    t.dataStatus = k.glide != 'N' ? 4 : 0;
    t.suctionCorrection = 0.85f;
    return t;
}

std::vector<FitCase> fitCases() {
    std::vector<FitCase> cases;
    FitCase k;
    k.what = "ten coefficients, R404A, with a fan-cooling region";
    k.refrigerant = "R404A";
    k.envelopes = {box(1, kStandardGas, -30, 0, 25, 55), box(2, kFan, -40, -30, 25, 45)};
    cases.push_back(k);

    k = FitCase{};
    k.what = "ten coefficients at dew point, R407C with glide, superheat basis";
    k.refrigerant = "R407C";
    k.glide = 'M';
    k.basis.superheat = true;
    k.basis.suction = 11.1;
    k.basis.subcooling = 8.3;
    k.envelopes = {box(1, kStandardSuperheat, -20, 12, 30, 60)};
    k.rateEvap = 5;
    k.rateCond = 50;
    cases.push_back(k);

    k = FitCase{};
    k.what = "vapour injection with mass flow (kind 4)";
    k.refrigerant = "R404A";
    k.dataKind = 4;
    k.physics.injection.enabled = true;
    k.physics.isentropic.designRatio = 8;
    k.envelopes = {box(1, kStandardGas, -45, -15, 25, 50)};
    k.rateEvap = -35;
    k.rateCond = 40;
    cases.push_back(k);

    k = FitCase{};
    k.what = "vapour injection with intermediate temperature (kind 3)";
    k.refrigerant = "R404A";
    k.dataKind = 3;
    k.physics.injection.enabled = true;
    k.physics.isentropic.designRatio = 8;
    k.envelopes = {box(1, kStandardGas, -40, -15, 25, 50)};
    k.rateEvap = -35;
    k.rateCond = 40;
    cases.push_back(k);

    k = FitCase{};
    k.what = "transcritical CO2 over discharge pressure (kind 6)";
    k.refrigerant = "R744";
    k.dataKind = 6;
    k.pressure = true;
    k.basis.superheat = true;
    k.basis.suction = 10;
    k.physics.displacement = 0.0015;
    k.physics.volumetric.form = Volumetric::Form::Clearance;
    k.physics.volumetric.eta0 = 0.93;
    k.physics.volumetric.clearance = 0.06;
    k.physics.volumetric.exponent = 1.3;
    k.physics.isentropic.designRatio = 3;
    k.envelopes = {box(1, kTranscritical, -25, -5, 50, 115)};
    k.rateCond = 90;
    cases.push_back(k);

    k = FitCase{};
    k.what = "nine-term model (kind 1)";
    k.refrigerant = "R404A";
    k.dataKind = 1;
    k.envelopes = {box(1, kStandardGas, -30, 5, 25, 55)};
    cases.push_back(k);

    k = FitCase{};
    k.what = "efficiency model (kind 0) of losses in the pressures";
    k.refrigerant = "R404A";
    k.dataKind = 0;
    k.physics.isentropic.peak = 1.0;
    k.physics.isentropic.curvature = 0.0;
    k.physics.motor.efficiency = 1.0;
    k.physics.losses = {0.0, 0.0095 * 14.4, 0.0032 * 14.4};
    k.physics.motor.referencePower = 3.0;
    k.physics.motor.powerFactorSlope = 0.06;
    k.envelopes = {box(1, kStandardGas, -40, 5, 25, 55)};
    cases.push_back(k);

    k = FitCase{};
    k.what = "speed corrections in Hz, current from power (control kind 4)";
    k.refrigerant = "R404A";
    k.controlKind = 4;
    k.speeds = {25, 35, 50, 60, 75, 90};
    k.physics.volumetric.leakage = 0.02;
    k.physics.isentropic.speedCurvature = 0.04;
    k.physics.isentropic.bestSpeed = 55;
    k.physics.motor.powerFactorSlope = 0.0;
    k.envelopes = {box(2, kVariableSpeed, -20, 5, 25, 50, 30), box(1, kVariableSpeed, -15, 5, 25, 45, 20),
                   box(1, kVariableSpeed, -20, 5, 25, 45, 100)};
    cases.push_back(k);

    k.what = "speed corrections in rpm (control kind 1)";
    k.controlKind = 1;
    k.envelopes = {box(2, kVariableSpeed, -20, 5, 25, 50, 1800), box(1, kVariableSpeed, -15, 5, 25, 45, 1200),
                   box(1, kVariableSpeed, -20, 5, 25, 45, 6000)};
    cases.push_back(k);

    k.what = "multiplicative speed correction (control kind 3)";
    k.controlKind = 3;
    k.envelopes = {box(2, kVariableSpeed, -20, 5, 25, 50, 30), box(1, kVariableSpeed, -15, 5, 25, 45, 20),
                   box(1, kVariableSpeed, -20, 5, 25, 45, 100)};
    cases.push_back(k);
    return cases;
}

// Each data kind and capacity-control kind: the fitted record, rated by TComp at its rating
// basis, meets the physics within 1 % at the fitted points and between them.
TEST(SynthesisFit, EveryDataAndControlKindMeetsItsPhysics) {
    const Solver solve = SolveLeastSquares;
    for (const FitCase& k : fitCases()) {
        SCOPED_TRACE(k.what);
        Trefrigerant& r = refrigerant(k.refrigerant, k.refrigerant == "R744" ? 10 : 1, k.glide);
        ASSERT_TRUE(r.bound());
        const db::TSupply supply = supply400();
        const db::CrateRecord t = templateFor(k);
        std::optional<db::CapControlRecord> kindOnly;
        if (k.controlKind) {
            kindOnly = db::CapControlRecord{};
            kindOnly->kind = static_cast<std::int16_t>(k.controlKind);
        }
        Bench bench(r, supply, 2);
        bench.setData({DataSet{t, k.envelopes}}, kindOnly);
        const auto samples = SampleEnvelope(bench, k.basis, k.pressure, 4, k.pressure ? 5 : 4, k.speeds, false);
        const auto between = SampleEnvelope(bench, k.basis, k.pressure, 4, k.pressure ? 5 : 4, k.speeds, true);
        ASSERT_GT(samples.size(), 30u);
        ASSERT_GT(between.size(), 20u);

        Physics p = k.physics;
        const State reference = Rate(p, r, k.basis, k.rateEvap, k.rateCond, k.pressure, 50.0);
        ASSERT_TRUE(reference.ok);
        if (p.motor.referencePower == 0.0) p.motor.referencePower = reference.power;
        FitPlan plan;
        plan.controlKind = k.controlKind;
        plan.speeds = k.speeds;
        const FittedRecord f = FitRecord(t, plan, p, r, k.basis, samples, k.pressure, solve);
        ASSERT_TRUE(f.ok) << f.error;
        EXPECT_EQ(f.control.has_value(), k.controlKind != 0);

        bench.setData({DataSet{f.record, k.envelopes}}, f.control);
        EXPECT_EQ(bench.comp().CapacityControlKind(), k.controlKind);
        for (const auto* points : {&samples, &between}) {
            const Deviation d = Verify(bench, p, k.basis, *points, k.pressure);
            EXPECT_EQ(d.failures, 0);
            EXPECT_GT(d.points, 20);
            EXPECT_LT(d.capacity, 1.0);
            EXPECT_LT(d.power, 1.0);
            EXPECT_LT(d.current, 1.0);
            EXPECT_LT(d.massFlow, 1.0);
            EXPECT_EQ(d.worst(), std::max({d.capacity, d.power, d.current, d.massFlow}));
        }
        // The program's efficiencies at the rating point are those of the physics.
        ASSERT_GE(bench.rate(k.basis, k.rateEvap, k.rateCond, k.pressure, 50.0), 0);
        EXPECT_NEAR(bench.comp().GetValue(5) / 100.0, reference.etaV, 0.01);
    }
}

// Digital modulation: a 50 % data set fitted beside the full-load set; the compressor
// modulated between them meets the physics at both steps.
TEST(SynthesisFit, ModulationDataSets) {
    Trefrigerant& r = refrigerant("R404A");
    const db::TSupply supply = supply400();
    FitCase k;
    k.refrigerant = "R404A";
    k.envelopes = {box(1, kStandardGas, -30, 10, 25, 55)};
    const db::CrateRecord t = templateFor(k);
    Bench bench(r, supply, 14);
    bench.setData({DataSet{t, k.envelopes}});
    const auto samples = SampleEnvelope(bench, k.basis, false, 4, 4, {50}, false);
    Physics full = k.physics, half = k.physics;
    half.loadFraction = 0.5;
    half.idlePower = 0.1;
    const FittedRecord a = FitRecord(t, {}, full, r, k.basis, samples, false, SolveLeastSquares);
    const FittedRecord b = FitRecord(t, {}, half, r, k.basis, samples, false, SolveLeastSquares);
    ASSERT_TRUE(a.ok && b.ok);
    bench.setData({DataSet{a.record, k.envelopes}, DataSet{b.record, k.envelopes}});
    EXPECT_EQ(bench.comp().CapacityControlKind(), 102);
    EXPECT_LT(Verify(bench, full, k.basis, samples, false, 100).worst(), 1.0);
    EXPECT_LT(Verify(bench, half, k.basis, samples, false, 50).worst(), 1.0);

    // Continuous modulation: the capacity follows the percent, the power keeps its idle share.
    Physics stepless = k.physics;
    stepless.idlePower = 0.18;
    FitPlan plan;
    plan.controlKind = 101;
    const FittedRecord c = FitRecord(t, plan, stepless, r, k.basis, samples, false, SolveLeastSquares);
    ASSERT_TRUE(c.ok && c.control);
    EXPECT_DOUBLE_EQ(c.control->P[0], 0.82);
    EXPECT_DOUBLE_EQ(c.control->P[1], 0.18);
    bench.setData({DataSet{c.record, k.envelopes}}, c.control);
    Physics atHalf = stepless;
    atHalf.loadFraction = 0.5;
    const Deviation d = Verify(bench, atHalf, k.basis, samples, false, 50);
    EXPECT_LT(std::max(d.capacity, d.power), 1.0);
    EXPECT_EQ(d.current, 0.0);  // no current is given below full load
}

TEST(SynthesisFit, RefusesWhatItCannotFit) {
    Trefrigerant& r = refrigerant("R404A");
    FitCase k;
    const db::CrateRecord t = templateFor(k);
    std::vector<Point> few{{-10, 45, 50}, {-5, 40, 50}};
    const FittedRecord a = FitRecord(t, {}, k.physics, r, k.basis, few, false, SolveLeastSquares);
    EXPECT_FALSE(a.ok);
    EXPECT_NE(a.error.find("only 2 points"), std::string::npos) << a.error;
    db::CrateRecord fahrenheit = t;
    fahrenheit.unitFlags = 1;
    EXPECT_FALSE(FitRecord(fahrenheit, {}, k.physics, r, k.basis, few, false, SolveLeastSquares).ok);
    // A solver that cannot solve fails the fit with a message.
    const Solver never = [](const auto&, const auto&, const auto&, auto&) { return false; };
    std::vector<Point> grid;
    for (double e = -20; e <= 5; e += 5)
        for (double c = 30; c <= 50; c += 4) grid.push_back({e, c, 50});
    const FittedRecord b = FitRecord(t, {}, k.physics, r, k.basis, grid, false, never);
    EXPECT_FALSE(b.ok);
    EXPECT_NE(b.error.find("could not be fitted"), std::string::npos) << b.error;
}

// ---- the bench and the sampling ------------------------------------------------------------------

// Every sampled point lies inside the envelope; the corners are among them; the shifted grid
// lies between the points of the plain one.
TEST(SynthesisBench, SamplesLieInsideTheEnvelope) {
    Trefrigerant& r = refrigerant("R404A");
    const db::TSupply supply = supply400();
    EnvelopeSpec e;
    e.slot = 1;
    e.type = &kStandardGas;
    e.lower = {{-30, 20}, {-30, 45}, {-20, 55}};
    e.upper = {{0, 20}, {12, 30}, {12, 55}};
    FitCase k;
    Bench bench(r, supply, 2);
    bench.setData({DataSet{templateFor(k), {e}}});
    const auto plain = SampleEnvelope(bench, k.basis, false, 4, 4, {50}, false);
    const auto shifted = SampleEnvelope(bench, k.basis, false, 4, 4, {50}, true);
    ASSERT_FALSE(plain.empty());
    for (const auto& p : plain) {
        EXPECT_GE(bench.envelopeStatus(k.basis, p.te, p.cond, false, 50), 0) << p.te << "/" << p.cond;
        EXPECT_LE(p.cond, 55 + 1e-9);
        EXPECT_GE(p.te, -30 - 1e-9);
    }
    auto has = [&](double te, double tc) {
        return std::any_of(plain.begin(), plain.end(), [&](const Point& p) { return p.te == te && p.cond == tc; });
    };
    EXPECT_TRUE(has(-30, 20));
    EXPECT_TRUE(has(12, 55));
    EXPECT_FALSE(has(12, 20));  // below the upper boundary's low corner: outside
    for (const auto& p : shifted) EXPECT_NE(std::fmod(p.te + 100.0, 4.0), 0.0);

    // A region that needs engineering approval is not rated, so it is not sampled.
    const db::TenvObj engineering = envelopeType(3, 3, true, 30);
    bench.setData({DataSet{templateFor(k), {e, box(2, engineering, 12, 20, 30, 55)}}});
    for (const auto& p : SampleEnvelope(bench, k.basis, false, 4, 4, {50}, false)) EXPECT_LE(p.te, 12.0) << p.te;
}

// The bench links data as the catalogue does: a suction correction below 0.1 becomes 1.2 for
// R22 (number 5) in families 8, 9, 12 and 13, and 1.0 otherwise.
TEST(SynthesisBench, SuctionCorrectionDefault) {
    Trefrigerant& r22 = refrigerant("R22", 5);
    const db::TSupply supply = supply400();
    FitCase k;
    db::CrateRecord t = templateFor(k);
    t.suctionCorrection = 0.0f;
    for (auto [family, expected] : {std::pair{13, 1.2f}, {12, 1.2f}, {11, 1.0f}}) {
        Bench bench(r22, supply, family);
        bench.setData({DataSet{t, {box(1, kStandardGas, -30, 5, 25, 55)}}});
        EXPECT_FLOAT_EQ(bench.record().suctionCorrection, expected) << "family " << family;
    }
}

// ---- valves ---------------------------------------------------------------------------------------

// The correction is 1 at the nominal point and the ratio of refrigerating effects elsewhere; a
// colder evaporator or a warmer liquid gives less effect per kilogram, so a larger factor, and a
// suction-line component loses further by the thinner gas.
TEST(SynthesisValves, CorrectionFromTheRefrigeratingEffect) {
    Trefrigerant& r = refrigerant("R404A");
    EXPECT_NEAR(ValveCorrection(r, ValveLine::Liquid, 4, 37, 4, 37), 1.0, 1e-12);
    const double effect = [&](double e, double l) {
        return r.VapourEnthalpy(r.DewPressure(e), e + 1.0) - r.LiquidEnthalpy(r.DewPressure(l), l);
    }(4, 37) / [&](double e, double l) {
        return r.VapourEnthalpy(r.DewPressure(e), e + 1.0) - r.LiquidEnthalpy(r.DewPressure(l), l);
    }(-30, 45);
    EXPECT_NEAR(ValveCorrection(r, ValveLine::Liquid, -30, 45, 4, 37), effect, 1e-12);
    EXPECT_GT(ValveCorrection(r, ValveLine::Liquid, 4, 50, 4, 37), 1.0);
    EXPECT_GT(ValveCorrection(r, ValveLine::Suction, -30, 37, 4, 37), ValveCorrection(r, ValveLine::Liquid, -30, 37, 4, 37));
    EXPECT_EQ(ValveCorrection(r, ValveLine::Liquid, -30, 90, 4, 37), 0.0);  // no liquid above the critical point
}

}  // namespace
}  // namespace tavrel
