// Capacity control of the compressor rating: speed corrections of every kind, continuous
// modulation, modulation between data sets with its digital envelopes, and MatchModulation.
#include "comp_fixture.h"

#include <cmath>

using namespace tavrel;
using namespace tavrel::testing;

namespace {

// A lower modulation step: constant capacity, power and current, its own envelope.
db::TcrateObj lowerStep(const CompFixture& f, std::uint16_t number, double capacity, double power, float eLow,
                        float eHigh) {
    db::TcrateObj crate = f.crate;
    crate.record.number = number;
    crate.record.blockA = {capacity, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    crate.record.blockB = {power, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    crate.envelopes[0] = boxEnvelope(1, &f.standard, eLow, eHigh, -40, 90);
    return crate;
}

db::TCapControlObject control(std::int16_t kind) {
    db::TCapControlObject c;
    c.record.kind = kind;
    return c;
}

}  // namespace

// Digital modulation between two data sets: 50 % is the lower set, 100 % the performance data,
// and 75 % the midpoint of the two ratings. Below 50 % there is no data.
TEST(CompModulation, TwoDataSets) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    f.crate.record.blockA = {14.0, 0.1, -0.05, 0, 0, 0, 0, 0, 0, 0};
    const db::TcrateObj second = lowerStep(f, 2, 5.5, 1.8, -50, 20);
    TComp& comp = f.build(r, &second);
    EXPECT_EQ(comp.CapacityControlKind(), 102);
    EXPECT_TRUE(comp.IsModulated());
    const TConditions c = conditionsFor(*r, -12, 42, 20, 3);

    comp.SetModulation(50);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    const Results half = comp.results();
    comp.SetModulation(100);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    const Results full = comp.results();
    EXPECT_GT(full[1], half[1]);
    comp.SetModulation(75);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    for (int k : {1, 2, 5, 6, 7, 8, 10, 11})
        EXPECT_NEAR(comp.GetValue(k), 0.5 * (half[static_cast<std::size_t>(k)] + full[static_cast<std::size_t>(k)]), 1e-9)
            << "kind " << k;
    EXPECT_NEAR(comp.GetValue(4), comp.GetValue(1) / comp.GetValue(2), 1e-12);
    EXPECT_EQ(comp.GetValue(28), 75.0);
    // Below 100 % the current (and with it the power factor) is not shown.
    EXPECT_EQ(comp.GetValue(3), 0.0);
    EXPECT_EQ(comp.GetValue(13), 0.0);
    EXPECT_GT(full[3], 0.0);

    // The digital envelope at 75 % lies halfway between the 50 % and 100 % envelopes.
    const Tenvelope* env = comp.DigitalEnvelope(1);
    ASSERT_NE(env, nullptr);
    EXPECT_NEAR(env->lowerPoints().front().e, -55.0, 1e-6);
    EXPECT_NEAR(env->upperPoints().front().e, 25.0, 1e-6);

    for (int p : {40, 49, 0}) {
        comp.SetModulation(p);
        EXPECT_EQ(comp.Calculate(c, 0), -25) << p;
        EXPECT_EQ(comp.GetValue(1), 0.0);
    }
}

TEST(CompModulation, ThreeDataSets) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    const db::TcrateObj second = lowerStep(f, 2, 7.0, 2.2, -60, 30);
    const db::TcrateObj third = lowerStep(f, 3, 3.5, 1.2, -60, 30);
    TComp& comp = f.build(r, &second, &third);
    const TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    struct Case {
        int percent;
        int status;
        double capacity;
    };
    const Case cases[] = {
        {32, -25, 0.0},
        {33, 0, 3.5},
        {100, 0, 10.0},
        {50, 0, 3.5 + (7.0 - 3.5) * (50 / 33.3 - 1)},
        {83, 0, 7.0 + (10.0 - 7.0) * (83 - 66.6) / 33.4},
    };
    for (const Case& k : cases) {
        comp.SetModulation(k.percent);
        EXPECT_EQ(comp.Calculate(c, 0), k.status) << k.percent;
        EXPECT_NEAR(comp.GetValue(1), k.capacity, 1e-9) << k.percent;
    }
}

// MatchModulation: the percent that meets the required capacity.
TEST(CompModulation, MatchModulationBetweenDataSets) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    const db::TcrateObj second = lowerStep(f, 2, 5.5, 1.8, -60, 30);
    TComp& comp = f.build(r, &second);
    TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    struct Case {
        double required;
        int percent;
    };
    for (const Case k : {Case{7.75, 75}, Case{5.0, 50}, Case{12.0, 100}, Case{9.1, 90}}) {
        c.capacity = k.required;
        EXPECT_EQ(comp.MatchModulation(c, 0), k.percent) << k.required;
        EXPECT_EQ(comp.modulationPercent(), k.percent);
    }
    // The percent found rates the requirement.
    c.capacity = 7.75;
    comp.SetModulation(comp.MatchModulation(c, 0));
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    EXPECT_NEAR(comp.GetValue(1), 7.75, 1e-9);
}

TEST(CompModulation, MatchModulationOfContinuousModulation) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    db::TCapControlObject modulation = control(101);
    modulation.record.P = {1.0, 0.0};  // power in proportion to the percent
    f.crate.capControl = &modulation;
    TComp& comp = f.build(r);
    EXPECT_EQ(comp.CapacityControlKind(), 101);
    TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    struct Case {
        double required;
        int percent;
    };
    // Duty 10 kW at 100 %, in proportion below it.
    for (const Case k : {Case{20.0, 100}, Case{10.0, 100}, Case{0.5, 10}, Case{7.25, 73}, Case{9.95, 100}}) {
        c.capacity = k.required;
        EXPECT_EQ(comp.MatchModulation(c, 0), k.percent) << k.required;
    }
    comp.SetModulation(73);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    EXPECT_NEAR(comp.GetValue(1), 7.3, 1e-9);
    EXPECT_NEAR(comp.GetValue(2), 3.0 * 0.73, 1e-9);
    EXPECT_EQ(comp.GetValue(3), 0.0);  // no current below 100 %
    comp.SetModulation(5);
    EXPECT_EQ(comp.Calculate(c, 0), -5);  // below 10 % there is no capacity

    // A model without modulation answers 100.
    CompFixture plain;
    TComp& fixed = plain.build(r);
    EXPECT_EQ(fixed.MatchModulation(c, 0), 100);
}

// Speed corrections by capacity-control kind, at the rating basis so that the corrected values
// show directly. Speeds in Hz (kind 1: the additive form counts in rpm).
TEST(CompModulation, SpeedCorrections) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    struct Case {
        const char* what;
        std::int16_t kind;
        float speed;
        std::array<double, 10> K, P, I;
        double capacity, power, current;
    };
    const Case cases[] = {
        {"additive in Hz", 2, 40.0f, {0.1}, {0.02}, {0.04}, 10 + 40 * 0.1, 3 + 40 * 0.02, 6 + 40 * 0.04},
        {"additive, square and cube terms", 2, 60.0f, {0, 0, 0, 0, 0, 0, 0.001, 0, 0, 1e-5}, {}, {},
         10 + 3600 * 0.001 + 1e-5 * 216000, 3, 6},
        {"additive in rpm", 1, 50.0f, {0.001}, {}, {}, 10 + 3000 * 0.001, 3, 6},
        {"additive in Hz, current from power", 4, 40.0f, {0.1}, {0.02}, {0, 0, 2, 0.5}, 14, 3.8, 2 * 3.8 + 0.5},
        {"multiplicative", 3, 40.0f, {1, 1, 0, 0}, {1, 1, 0, 0}, {2, 0.5}, 8, 2.4, 2 * 2.4 + 0.5},
        {"other kinds leave the values", 7, 40.0f, {1}, {1}, {1}, 10, 3, 6},
    };
    for (const Case& k : cases) {
        CompFixture f;
        db::TCapControlObject cc = control(k.kind);
        cc.record.K = k.K;
        cc.record.P = k.P;
        cc.record.I = k.I;
        f.crate.capControl = &cc;
        f.crate.record.nominalSpeed = 50;
        TComp& comp = f.build(r);
        EXPECT_TRUE(comp.IsVariableSpeed()) << k.what;
        comp.SetSpeed(k.speed);
        const TConditions c = conditionsFor(*r, -10, 40, 10, 0);
        ASSERT_EQ(comp.Calculate(c, 0), 0) << k.what;
        EXPECT_NEAR(comp.GetValue(1), k.capacity, 1e-9) << k.what;
        EXPECT_NEAR(comp.GetValue(2), k.power, 1e-9) << k.what;
        EXPECT_NEAR(comp.GetValue(3), k.current, 1e-9) << k.what;
        EXPECT_EQ(comp.GetValue(27), k.speed);
        // The swept volume follows the speed.
        const double ps = r->DewPressure(-10);
        const double expectedEta = r->VapourVolume(ps, 0.0) * comp.GetValue(7) / 1000.0 / (0.003 * k.speed / 50.0);
        EXPECT_NEAR(comp.GetValue(5), expectedEta * 100.0, 1e-9) << k.what;
    }
}
