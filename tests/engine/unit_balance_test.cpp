// The condensing-unit balance: heat rejection = UA × (condensing − ambient), the start and retry
// rules, fan power, useful superheat, pressures, the maximum-pressure status and speed matching.
#include "unit_fixture.h"

#include "core/translation.h"
#include "engine/comp.h"
#include "refrigerants/complete_conditions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrel {
namespace {

using testing::UnitFixture;
using testing::unitConditions;

// Rates the unit's compressor as the unit does (product mode 1, no subcooling) at a condensing
// temperature: an independent view of the balanced point.
Results compressorAt(TComp& comp, TConditions c, double condensing) {
    c.useAll = true;
    c.subcooling = 0;
    ResetDerived(c);
    c.condTemp = c.satDischargeTemp = condensing;
    EXPECT_GE(comp.Calculate(c, 1), 0);
    return comp.results();
}

// The balanced condensing temperature satisfies Q_rej = UA (t_c − t_amb) to 0.01 K, with Q_rej
// the compressor's heat rejection rated anew at that temperature (hand check of the balance).
TEST(UnitBalance, HeatRejectionMatchesTheCondenser) {
    UnitFixture f(1.25, 180);
    Tunit& unit = f.build();
    for (double ambient : {10.0, 25.0, 32.0, 43.0}) {
        for (double evap : {-35.0, -10.0, 5.0}) {
            const TConditions c = unitConditions(evap, ambient);
            ASSERT_GE(unit.Calculate(c, 1), 0) << evap << " / " << ambient;
            const double tc = unit.GetValue(9);
            const Results comp = compressorAt(*unit.compressor(), c, tc);
            EXPECT_NEAR(comp[8], 1.25 * (tc - ambient), 1.25 * 0.01) << evap << " / " << ambient;
            EXPECT_NEAR(unit.GetValue(1), comp[1], 1e-3 * comp[1]);
            EXPECT_GT(tc, ambient);
        }
    }
}

TEST(UnitBalance, NoCondenserCoefficientFailsWithoutRating) {
    UnitFixture f(0.0);
    Tunit& unit = f.build();
    EXPECT_EQ(unit.Calculate(unitConditions(-10, 32), 1), unit_status::kNoCondenser);
    EXPECT_EQ(unit.lastRatings(), 0);
    for (int k = 1; k < kResultCount; ++k) EXPECT_EQ(unit.GetValue(k), 0.0) << k;
    EXPECT_EQ(unit.status(), -11);
}

// At an ambient of 10 °C the balance starts at 30 °C, not at 15 °C.
TEST(UnitBalance, StartTemperatureIsAtLeast30) {
    UnitFixture f;
    Tunit& unit = f.build();
    const TConditions c = unitConditions(-10, 10);
    ASSERT_GE(unit.Calculate(c, 1), 0);
    const Results calculated = unit.results();
    const int ratings = unit.lastRatings();
    ASSERT_GE(unit.CalculateFrom(c, 30.0), 0);
    EXPECT_EQ(unit.lastRatings(), ratings);
    EXPECT_EQ(unit.results(), calculated);
    ASSERT_GE(unit.CalculateFrom(c, 15.0), 0);
    EXPECT_NE(unit.lastRatings(), ratings);
}

// A compressor that cannot run at the start temperature is rated 5 K higher, while below 40 °C.
TEST(UnitBalance, FailedStartIsRetriedHigher) {
    {
        UnitFixture f(0.5);
        f.comp.crate.envelopes[0] = testing::boxEnvelope(1, &f.comp.standard, -45, 15, 38, 70);
        Tunit& unit = f.build();
        // 30 and 35 °C lie left of the envelope; 40 °C runs, and the balance settles above 38 °C.
        ASSERT_GE(unit.Calculate(unitConditions(-10, 25), 1), 0);
        EXPECT_GE(unit.GetValue(9), 38.0);
        EXPECT_GE(unit.lastRatings(), 3);
    }
    {
        UnitFixture f;
        f.comp.crate.envelopes[0] = testing::boxEnvelope(1, &f.comp.standard, -45, 15, 45, 70);
        Tunit& unit = f.build();
        // 30, 35 and 40 °C fail; 40 °C is not below 40, so the balance ends there.
        EXPECT_EQ(unit.Calculate(unitConditions(-10, 20), 1), -3);
        EXPECT_EQ(unit.lastRatings(), 3);
        EXPECT_EQ(unit.GetValue(1), 0.0);
    }
}

TEST(UnitBalance, MinimumCondensingTemperatureHolds) {
    UnitFixture f;
    Tunit& unit = f.build();
    const TConditions c = unitConditions(-10, 0);
    ASSERT_GE(unit.Calculate(c, 1), 0);
    ASSERT_LT(unit.GetValue(9), 25.0);
    ASSERT_GE(unit.CalculateWithMinimum(c, 25.0), 0);
    EXPECT_EQ(unit.GetValue(9), 25.0);
    const Results comp = compressorAt(*unit.compressor(), c, 25.0);
    EXPECT_NEAR(unit.GetValue(1), comp[1], 1e-9);
}

// Fan power 250 W adds 0.25 kW to the power input and lowers the COP accordingly.
TEST(UnitBalance, FanPowerAddsToThePower) {
    UnitFixture without(1.25, 0.0), with(1.25, 250.0);
    Tunit& a = without.build();
    Tunit& b = with.build();
    const TConditions c = unitConditions(-10, 32);
    ASSERT_GE(a.Calculate(c, 1), 0);
    ASSERT_GE(b.Calculate(c, 1), 0);
    EXPECT_DOUBLE_EQ(b.GetValue(9), a.GetValue(9));
    EXPECT_NEAR(b.GetValue(2) - a.GetValue(2), 0.25, 1e-12);
    EXPECT_NEAR(b.GetValue(4), b.GetValue(1) / b.GetValue(2), 1e-12);
    EXPECT_LT(b.GetValue(4), a.GetValue(4));
}

// With useAll the capacity is the compressor's at the balanced point; without it, only the
// useful part of the superheat counts: the capacity is divided by the factor of the enthalpies.
TEST(UnitBalance, UsefulSuperheat) {
    UnitFixture f;
    Tunit& unit = f.build();
    Trefrigerant& r = *testing::r404a();
    TConditions c = unitConditions(-10, 32);
    c.useReturnGas = false;
    c.superheat = 20;
    c.usefulSuperheat = 5;
    ASSERT_GE(unit.Calculate(c, 1), 0);
    const double full = unit.GetValue(1);
    const double tc = unit.GetValue(9);

    c.useAll = false;
    ASSERT_GE(unit.Calculate(c, 1), 0);
    EXPECT_DOUBLE_EQ(unit.GetValue(9), tc);
    const double ps = r.DewPressure(-10), pd = r.DewPressure(tc);
    const double hl = r.LiquidEnthalpy(pd, tc);
    const double factor = (r.VapourEnthalpy(ps, 10.0) - hl) / (r.VapourEnthalpy(ps, -5.0) - hl);
    ASSERT_GT(factor, 1.0);
    EXPECT_NEAR(unit.GetValue(1), full / factor, 1e-9 * full);
    EXPECT_NEAR(unit.GetValue(4), unit.GetValue(1) / unit.GetValue(2), 1e-12);
}

// Suction pressure is the dew pressure at the evaporating temperature and discharge pressure the
// one at the balanced condensing temperature (not the other way round).
TEST(UnitBalance, SuctionAndDischargePressures) {
    UnitFixture f;
    Tunit& unit = f.build();
    Trefrigerant& r = *testing::r404a();
    ASSERT_GE(unit.Calculate(unitConditions(-10, 32), 1), 0);
    EXPECT_NEAR(unit.GetValue(21), r.DewPressure(-10), 1e-9);
    EXPECT_NEAR(unit.GetValue(22), r.DewPressure(unit.GetValue(9)), 1e-9);
    EXPECT_LT(unit.GetValue(21), unit.GetValue(22));
}

TEST(UnitBalance, MaximumCondensingPressure) {
    UnitFixture f;
    Tunit& unit = f.build();
    Trefrigerant& r = *testing::r404a();
    ASSERT_GE(unit.Calculate(unitConditions(-10, 32), 1), 0);
    const double tc = unit.GetValue(9);
    unit.SetUnitValues(1.25, 180, r.DewPressure(tc + 1.0));
    EXPECT_GE(unit.Calculate(unitConditions(-10, 32), 1), 0);
    unit.SetUnitValues(1.25, 180, r.DewPressure(tc - 1.0));
    EXPECT_EQ(unit.Calculate(unitConditions(-10, 32), 1), unit_status::kAboveMaxPressure);
    EXPECT_EQ(unit.GetValue(1), 0.0);
}

// A unit on a compressor whose speeds are in rpm matches its speed in Hz: the capacity-control
// kind of the compressor is the unit's.
TEST(UnitBalance, SpeedMatchingWithRpmData) {
    UnitFixture f;
    db::TCapControlObject control;
    control.record.kind = 1;
    control.record.K = {0.5};  // W per rpm over the polynomial's capacity
    f.comp.crate.capControl = &control;
    f.comp.crate.record.nominalSpeed = 3000;  // rpm
    Tunit& unit = f.build();
    EXPECT_EQ(unit.CapacityControlKind(), 1);
    EXPECT_TRUE(unit.IsVariableSpeed());
    EXPECT_EQ(unit.NominalSpeed(), 3000.0f);

    TConditions c = unitConditions(-10, 32);
    unit.SetSpeed(50.0f);
    ASSERT_GE(unit.Calculate(c, 1), 0);
    const double atNominal = unit.GetValue(1);
    c.capacity = atNominal - 0.5;
    const float speed = unit.MatchSpeed(c, 1, 1.0f);
    EXPECT_GE(speed, 16.0f);
    EXPECT_LT(speed, 50.0f);
    EXPECT_GT(unit.GetValue(1), c.capacity);
    EXPECT_EQ(unit.GetValue(27), speed);
    // The compressor keeps its own speed.
    EXPECT_EQ(unit.compressor()->speed(), 0.0f);
}

TEST(UnitBalance, ForwardsTheCompressorsProperties) {
    UnitFixture f;
    f.comp.crate.record.dataStatus = 1 | 2;  // preliminary, certified
    f.comp.crate.record.typeCode = 1;        // no current
    Tunit& unit = f.build();
    EXPECT_TRUE(unit.IsPreliminary());
    EXPECT_TRUE(unit.HasNoCurrentData());
    EXPECT_FALSE(unit.HasVapourInjection());
    EXPECT_FALSE(unit.IsCertified());  // the unit's own flag is clear
    unit.setCertifiedFlag(true);
    EXPECT_TRUE(unit.IsCertified());
    double minCond = 0, maxCond = 0, maxEvap = 0, minEvap = 0;
    ASSERT_TRUE(unit.GetEnvelopeExtent(minCond, maxCond, maxEvap, minEvap));
    EXPECT_EQ(minCond, 10.0);
    EXPECT_EQ(maxEvap, 15.0);
}

TEST(UnitBalance, DescribeValueNamesUnitAndCompressor) {
    UnitFixture f;
    Tunit& unit = f.build();
    ASSERT_GE(unit.Calculate(unitConditions(-10, 32), 1), 0);
    std::string caption, value;
    const TConditions c;
    unit.DescribeValue(-1, 1, caption, value, c, 1);
    EXPECT_EQ(value, "UC-Test");
    unit.DescribeValue(0, 1, caption, value, c, 1);
    EXPECT_EQ(value, "Test");
    unit.DescribeValue(2, 1, caption, value, c, 1);
    EXPECT_EQ(caption.rfind(Translate("strTotal") + " ", 0), 0u) << caption;
    unit.DescribeValue(3, 1, caption, value, c, 1);
    EXPECT_EQ(caption.rfind(Translate("strCompressor") + " ", 0), 0u) << caption;
}

}  // namespace
}  // namespace tavrel
