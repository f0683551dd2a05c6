// SEPR of condensing units: the bin arithmetic against hand calculations, and the evaluation of a
// unit at the ErP points with small units, variable capacity and points that must be moved.
#include "unit_fixture.h"

#include "engine/sepr.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <set>

namespace tavrel {
namespace {

TEST(SeprArithmetic, BinHoursSumToAYear) {
    const auto& h = SeprBinHours();
    EXPECT_NEAR(std::accumulate(h.begin(), h.end(), 0.0), 8760.0, 1e-3);
    EXPECT_EQ(h.front(), 0.0833514);
    EXPECT_EQ(h.back(), 0.4013832);
}

TEST(SeprArithmetic, LoadLine) {
    EXPECT_EQ(SeprPartLoadRatio(32, false), 1.0);
    EXPECT_EQ(SeprPartLoadRatio(38, true), 1.0);
    EXPECT_DOUBLE_EQ(SeprPartLoadRatio(5, false), 0.6);
    EXPECT_DOUBLE_EQ(SeprPartLoadRatio(-10, false), 0.6);  // held below 5 °C
    EXPECT_DOUBLE_EQ(SeprPartLoadRatio(5, true), 0.8);
    EXPECT_DOUBLE_EQ(SeprPartLoadRatio(18.5, false), 0.6 + 0.4 * 13.5 / 27.0);
    EXPECT_NEAR(SeprPartLoadRatio(31.999999, true), 1.0, 1e-7);
}

// A unit with the same COP c at every point and no degradation has an SEPR of c.
TEST(SeprArithmetic, ConstantCopGivesThatCop) {
    for (bool low : {false, true}) {
        const SeprOutcome out = ComputeSepr({10, 11, 12.5, 13.5}, {2.4, 2.4, 2.4, 2.4}, low, 0.0);
        ASSERT_TRUE(out.ok);
        EXPECT_NEAR(out.sepr, 2.4, 1e-12);
        EXPECT_EQ(out.bins.size(), 58u);
    }
}

// Worked by hand over the 58 bins of the table (spreadsheet, the method's formulas):
//  1. medium temperature, A 10 kW/1.8, B 11 kW/2.3, C 12.5 kW/3.0, D 13.5 kW/3.6, Cd 0.25:
//     loads B 8.96296, C 7.48148, D 6.0 kW; COP′ B 2.193519, C 2.698889, D 3.1;
//     demand 61474.949 kWh, electricity 22552.947 kWh, SEPR 2.725806;
//  2. low temperature, A 4 kW/1.2, B 4.4/1.5, C 5/1.9, D 5.4/2.2, Cd 0.25:
//     COP′ B 1.448232, C 1.757148, D 1.975926; SEPR 1.781065;
//  3. case 1 with B at 8.5 kW, below its load: B undegraded (2.3); SEPR 2.749031.
TEST(SeprArithmetic, HandCalculations) {
    struct Case {
        std::array<double, 4> capacity, cop;
        bool low;
        std::array<double, 4> partLoad;
        double sepr;
    };
    const Case cases[] = {
        {{10, 11, 12.5, 13.5}, {1.8, 2.3, 3.0, 3.6}, false, {1.8, 2.193519, 2.698889, 3.1}, 2.725806},
        {{4, 4.4, 5, 5.4}, {1.2, 1.5, 1.9, 2.2}, true, {1.2, 1.448232, 1.757148, 1.975926}, 1.781065},
        {{10, 8.5, 12.5, 13.5}, {1.8, 2.3, 3.0, 3.6}, false, {1.8, 2.3, 2.698889, 3.1}, 2.749031},
    };
    for (const Case& k : cases) {
        const SeprOutcome out = ComputeSepr(k.capacity, k.cop, k.low, 0.25);
        ASSERT_TRUE(out.ok);
        EXPECT_NEAR(out.sepr, k.sepr, 1e-3 * k.sepr);  // 0.1 %
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(out.partLoadCop[i], k.partLoad[i], 1e-6) << i;
        EXPECT_NEAR(out.annualDemand / out.annualElectricity, out.sepr, 1e-12);
    }
    const SeprOutcome first = ComputeSepr({10, 11, 12.5, 13.5}, {1.8, 2.3, 3.0, 3.6}, false, 0.25);
    EXPECT_NEAR(first.annualDemand, 61474.949, 1e-3);
    EXPECT_NEAR(first.annualElectricity, 22552.947, 1e-3);
    EXPECT_NEAR(first.load[1], 8.962963, 1e-6);
    EXPECT_NEAR(first.load[3], 6.0, 1e-12);
}

TEST(SeprArithmetic, UnusablePointsGiveNoResult) {
    EXPECT_FALSE(ComputeSepr({10, 11, 0, 13}, {2, 2, 2, 2}, false, 0.25).ok);
    EXPECT_FALSE(ComputeSepr({10, 11, 12, 13}, {2, -1, 2, 2}, false, 0.25).ok);
    EXPECT_FALSE(ComputeSepr({10, 11, 12, 13}, {2, 2, NAN, 2}, false, 0.25).ok);
    EXPECT_EQ(ComputeSepr({10, 11, 12, 13}, {2, 2, 0, 2}, false, 0.25).sepr, 0.0);
}

// A unit whose capacity and COP are functions of the ambient, failing where told.
class FakeUnit : public TCModel {
public:
    FakeUnit() : TCModel("fake", 1, 'U') { setRefrigerant(testing::r404a()); }
    std::function<double(double)> capacity = [](double) { return 10.0; };
    std::function<double(double)> cop = [](double) { return 2.0; };
    std::set<int> failAt;
    bool modulated = false;
    std::vector<double> rated;

    bool IsModulated() const override { return modulated; }
    int Calculate(TConditions c, int productMode) override {
        EXPECT_EQ(productMode, 1);
        rated.push_back(c.ambientTemp);
        results_ = {};
        if (failAt.count(static_cast<int>(c.ambientTemp))) {
            setStatus(-7);
            return status_;
        }
        results_[1] = capacity(c.ambientTemp);
        results_[4] = cop(c.ambientTemp);
        results_[2] = results_[1] / results_[4];
        setStatus(0);
        return status_;
    }
};

TEST(Sepr, ConstantCopWithVariableCapacity) {
    FakeUnit unit;
    unit.modulated = true;
    unit.capacity = [](double t) { return 20.0 - 0.2 * t; };
    unit.cop = [](double) { return 2.7; };
    Tsepr sepr;
    EXPECT_NEAR(sepr.EvaluateModel(unit, false, false), 2.7, 1e-12);
    EXPECT_TRUE(sepr.variableCapacity);
    EXPECT_EQ(sepr.degradation, 0.0);
    EXPECT_EQ(sepr.status, 0);
    EXPECT_EQ(unit.rated, (std::vector<double>{32, 25, 15, 5, 43}));
    EXPECT_EQ(sepr.evaporatingTemperature, -10.0);
    EXPECT_NEAR(sepr.conditions.evapTemp, -10.0, 1e-12);
    EXPECT_TRUE(sepr.conditions.useReturnGas);
    EXPECT_NEAR(sepr.conditions.superheat, 30.0, 1e-9);  // return gas 20 °C at −10 °C
    EXPECT_GT(sepr.annualElectricity, 0.0);
    // The data's own mark counts as variable capacity too.
    unit.modulated = false;
    sepr.EvaluateModel(unit, true, true);
    EXPECT_EQ(sepr.degradation, 0.0);
    EXPECT_EQ(sepr.evaporatingTemperature, -35.0);
    unit.modulated = false;
    sepr.EvaluateModel(unit, false, true);
    EXPECT_EQ(sepr.degradation, 0.25);
}

// Evaluated through the unit, the points give the SEPR of the hand calculation.
TEST(Sepr, PointsOfAUnit) {
    FakeUnit unit;
    unit.capacity = [](double t) { return t == 32 ? 10 : t == 25 ? 11 : t == 15 ? 12.5 : t == 5 ? 13.5 : 9.0; };
    unit.cop = [](double t) { return t == 32 ? 1.8 : t == 25 ? 2.3 : t == 15 ? 3.0 : t == 5 ? 3.6 : 1.5; };
    Tsepr sepr;
    EXPECT_NEAR(sepr.EvaluateModel(unit, false, false), 2.725806, 1e-3 * 2.725806);
    EXPECT_FALSE(sepr.smallUnit);
    EXPECT_EQ(sepr.capacity[4], 9.0);  // point E
    EXPECT_EQ(sepr.cop[4], 1.5);
    EXPECT_EQ(sepr.ratedAmbients, (std::array<double, 5>{32, 25, 15, 5, 43}));
    EXPECT_EQ(sepr.outcome().bins.size(), 58u);
}

// A medium-temperature unit of 4.5 kW at A is a small unit: its COP at A is the result.
TEST(Sepr, SmallUnit) {
    FakeUnit unit;
    unit.capacity = [](double t) { return t == 32 ? 4.5 : 5.0; };
    unit.cop = [](double t) { return t == 32 ? 1.9 : 2.2; };
    Tsepr sepr;
    EXPECT_EQ(sepr.EvaluateModel(unit, false, false), 1.9);
    EXPECT_TRUE(sepr.smallUnit);
    EXPECT_EQ(sepr.result, 1.9);
    EXPECT_EQ(sepr.annualElectricity, 0.0);
    EXPECT_EQ(sepr.capacity[1], 5.0);
    for (std::size_t i : {2u, 3u}) {
        EXPECT_EQ(sepr.capacity[i], 0.0);
        EXPECT_EQ(sepr.power[i], 0.0);
        EXPECT_EQ(sepr.cop[i], 0.0);
    }
    EXPECT_EQ(sepr.capacity[4], 5.0);
    EXPECT_EQ(unit.rated, (std::vector<double>{32, 25, 43}));
    // Low temperature, exactly 2 kW at A: not small (the test is strictly below).
    unit.capacity = [](double t) { return t == 32 ? 2.0 : 2.2; };
    sepr.EvaluateModel(unit, false, true);
    EXPECT_FALSE(sepr.smallUnit);
}

// A unit that cannot run at 15 °C but runs at 18 °C: C and D are rated there; D takes C's
// values; the loads stay those of 15 and 5 °C.
TEST(Sepr, MovedPoints) {
    FakeUnit unit;
    unit.failAt = {15, 16, 17};
    unit.capacity = [](double t) { return 14.0 - 0.1 * t; };
    unit.cop = [](double t) { return 4.0 - 0.06 * t; };
    Tsepr sepr;
    ASSERT_GT(sepr.EvaluateModel(unit, false, false), 0.0);
    EXPECT_EQ(sepr.ratedAmbients[2], 18.0);
    EXPECT_EQ(sepr.ratedAmbients[3], 18.0);
    EXPECT_EQ(sepr.capacity[3], sepr.capacity[2]);
    EXPECT_EQ(sepr.cop[3], sepr.cop[2]);
    EXPECT_NEAR(sepr.cop[2], 4.0 - 0.06 * 18, 1e-12);
    EXPECT_EQ(unit.rated, (std::vector<double>{32, 25, 15, 16, 17, 18, 43}));
    EXPECT_NEAR(sepr.outcome().load[2], sepr.capacity[0] * SeprPartLoadRatio(15, false), 1e-12);
    EXPECT_NEAR(sepr.outcome().load[3], sepr.capacity[0] * 0.6, 1e-12);
    const SeprOutcome hand = ComputeSepr({sepr.capacity[0], sepr.capacity[1], sepr.capacity[2], sepr.capacity[2]},
                                         {sepr.cop[0], sepr.cop[1], sepr.cop[2], sepr.cop[2]}, false, 0.25);
    EXPECT_NEAR(sepr.result, hand.sepr, 1e-12);

    // D alone fails at 5 and 6 °C: it is rated at 7 °C.
    FakeUnit d;
    d.failAt = {5, 6};
    d.capacity = unit.capacity;
    d.cop = unit.cop;
    sepr.EvaluateModel(d, false, false);
    EXPECT_EQ(sepr.status, 0);
    EXPECT_EQ(sepr.ratedAmbients[2], 15.0);
    EXPECT_EQ(sepr.ratedAmbients[3], 7.0);
    EXPECT_NEAR(sepr.cop[3], 4.0 - 0.06 * 7, 1e-12);
}

TEST(Sepr, FailureAtAOrB) {
    FakeUnit unit;
    unit.failAt = {32};
    Tsepr sepr;
    EXPECT_EQ(sepr.EvaluateModel(unit, false, false), -7.0);
    EXPECT_EQ(sepr.status, -7);
    EXPECT_EQ(sepr.result, 0.0);
    EXPECT_EQ(sepr.annualElectricity, 0.0);
    EXPECT_EQ(sepr.capacity[4], 10.0);  // point E is still rated
    EXPECT_EQ(unit.rated, (std::vector<double>{32, 43}));

    FakeUnit b;
    b.failAt = {25};
    EXPECT_EQ(sepr.EvaluateModel(b, false, false), -7.0);
    EXPECT_EQ(b.rated, (std::vector<double>{32, 25, 43}));
    EXPECT_EQ(sepr.capacity[0], 10.0);
}

// A real unit: the SEPR lies between the COPs of its points, and with the data's mark of a
// variable-capacity compressor no point is degraded.
TEST(Sepr, CondensingUnit) {
    testing::UnitFixture f(1.25, 180);
    Tunit& unit = f.build();
    Tsepr sepr;
    const double value = sepr.Evaluate(unit, false);
    ASSERT_EQ(sepr.status, 0);
    ASSERT_FALSE(sepr.smallUnit);
    EXPECT_GT(value, std::min({sepr.cop[0], sepr.cop[1], sepr.cop[2], sepr.cop[3]}) * 0.75);
    EXPECT_LT(value, std::max({sepr.cop[0], sepr.cop[1], sepr.cop[2], sepr.cop[3]}));
    EXPECT_GT(sepr.capacity[3], sepr.capacity[0]);  // more capacity at 5 °C than at 32 °C
    EXPECT_EQ(sepr.unit, &unit);
    EXPECT_EQ(unit.GetValue(1), sepr.capacity[4]);  // the unit's results belong to point E

    f.comp.crate.record.optionFlags = 64;
    sepr.Evaluate(unit, false);
    EXPECT_TRUE(sepr.variableCapacity);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sepr.outcome().partLoadCop[i], sepr.cop[i]);
}

}  // namespace
}  // namespace tavrel
