// Completion of the operating conditions for a refrigerant, over the branches: pure fluid, blend
// at dew and at mid point, pressure entry, carbon dioxide below and above its critical point, the
// system rating with line losses, and the failures. Saturation pressures are checked against the
// equations of state directly (not through the fast tables that the completion uses).
#include "refrigerants/complete_conditions.h"

#include "refrigerants/eos/fluid_model.h"
#include "refrigerants/fluid_factory.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

using namespace tavrel;

namespace {

double eosDewPressure(const char* name, double t) {
    props::SaturationState s;
    EXPECT_TRUE(props::sharedFluidModel(name)->dewAtTemperature(t + 273.15, s));
    return s.p / 1e5;
}

double eosBubblePressure(const char* name, double t) {
    props::SaturationState s;
    EXPECT_TRUE(props::sharedFluidModel(name)->bubbleAtTemperature(t + 273.15, s));
    return s.p / 1e5;
}

double eosDewTemperature(const char* name, double p) {
    props::SaturationState s;
    EXPECT_TRUE(props::sharedFluidModel(name)->dewAtPressure(p * 1e5, s));
    return s.T - 273.15;
}

double eosBubbleTemperature(const char* name, double p) {
    props::SaturationState s;
    EXPECT_TRUE(props::sharedFluidModel(name)->bubbleAtPressure(p * 1e5, s));
    return s.T - 273.15;
}

TConditions point(double evap, double cond) {
    TConditions c;
    c.evapTemp = evap;
    c.condTemp = cond;
    c.subcooling = 3.0;
    c.superheat = 10.0;
    return c;
}

}  // namespace

TEST(CompleteConditions, PureFluidByTemperatureAndByPressure) {
    Trefrigerant r134a("R134a", 1, 'N', 1.1f);
    TConditions c = point(-10.0, 40.0);
    c.useReturnGas = true;
    c.returnGasTemp = 20.0;
    ASSERT_EQ(Complete(c, &r134a), kCompleteOk);
    EXPECT_FALSE(c.invalid);
    EXPECT_NEAR(c.evapPressure, eosDewPressure("R134a", -10.0), 1e-4);
    EXPECT_NEAR(c.condPressure, eosDewPressure("R134a", 40.0), 1e-4);
    EXPECT_NEAR(c.superheat, 30.0, 1e-12);
    EXPECT_NEAR(c.liquidTemp, 37.0, 1e-12);
    EXPECT_EQ(c.suctionPressure, c.evapPressure);
    EXPECT_EQ(c.dischargePressure, c.condPressure);
    EXPECT_EQ(c.usefulSuperheat, c.superheat);

    // Pressure entry: 10.166 bar is the saturation pressure of R134a at 40 °C (Tillner-Roth and
    // Baehr 1994; NIST tables).
    TConditions p = point(0.0, 0.0);
    p.condAsPressure = 1;
    p.condPressure = 10.166;
    p.evapAsPressure = 1;
    p.evapPressure = 2.0;
    p.liquidAsTemp = true;
    p.liquidTemp = 35.0;
    ASSERT_EQ(Complete(p, &r134a), kCompleteOk);
    EXPECT_NEAR(p.condTemp, 40.0, 0.01);
    EXPECT_NEAR(p.evapTemp, eosDewTemperature("R134a", 2.0), 1e-4);
    EXPECT_NEAR(p.subcooling, p.condTemp - 35.0, 1e-9);
    EXPECT_NEAR(p.returnGasTemp, p.evapTemp + 10.0, 1e-9);
}

TEST(CompleteConditions, BlendAtDewAndAtMidPoint) {
    Trefrigerant r407c("R407C", 7, 'G', 1.1f);  // "G" is stored as "D": a blend rated at dew point
    TConditions dew = point(-10.0, 40.0);
    ASSERT_EQ(Complete(dew, &r407c), kCompleteOk);
    EXPECT_NEAR(dew.evapPressure, eosDewPressure("R407C", -10.0), 1e-4 * dew.evapPressure);
    EXPECT_NEAR(dew.condPressure, eosDewPressure("R407C", 40.0), 1e-4 * dew.condPressure);
    // The liquid leaves the condenser at the bubble point less the subcooling.
    EXPECT_NEAR(dew.liquidTemp, eosBubbleTemperature("R407C", dew.condPressure) - 3.0, 2e-3);

    TConditions mid = point(-10.0, 40.0);
    mid.ratingPoint = 'M';
    ASSERT_EQ(Complete(mid, &r407c), kCompleteOk);
    const double meanCond = (eosDewPressure("R407C", 40.0) + eosBubblePressure("R407C", 40.0)) / 2.0;
    EXPECT_NEAR(mid.condPressure, meanCond, 1e-4 * meanCond);
    // The mid-point evaporating pressure lies between the dew and bubble pressures at -10 °C.
    EXPECT_GT(mid.evapPressure, eosDewPressure("R407C", -10.0));
    EXPECT_LT(mid.evapPressure, eosBubblePressure("R407C", -10.0));
    // The suction superheat counts from the dew point at the evaporating pressure.
    EXPECT_NEAR(mid.returnGasTemp, eosDewTemperature("R407C", mid.evapPressure) + 10.0, 2e-3);

    // A refrigerant without glide ignores the mid-point choice.
    Trefrigerant noGlide("R407C", 7, 'N', 1.1f);
    TConditions n = point(-10.0, 40.0);
    n.ratingPoint = 'M';
    ASSERT_EQ(Complete(n, &noGlide), kCompleteOk);
    EXPECT_NEAR(n.evapPressure, dew.evapPressure, 1e-9);
}

TEST(CompleteConditions, CarbonDioxideBelowAndAboveTheCriticalPoint) {
    Trefrigerant co2("R744", 10, 'N', 1.3f);
    TConditions sub = point(-35.0, -5.0);
    ASSERT_EQ(Complete(sub, &co2), kCompleteOk);
    EXPECT_FALSE(IsTranscritical(sub, co2));
    EXPECT_NEAR(sub.condPressure, eosDewPressure("R744", -5.0), 1e-4 * sub.condPressure);

    TConditions trans = point(-10.0, 40.0);
    trans.condPressure = 30.0;
    ASSERT_EQ(Complete(trans, &co2), kCompleteOk);
    EXPECT_NEAR(trans.condTemp, co2.criticalTemperature() + 10.0, 1e-9);
    EXPECT_NEAR(trans.condPressure, co2.criticalPressure() + 1.0, 1e-9);
    EXPECT_NEAR(trans.evapPressure, eosDewPressure("R744", -10.0), 1e-4 * trans.evapPressure);

    TConditions byPressure = point(-10.0, 0.0);
    byPressure.condAsPressure = 1;
    byPressure.condPressure = 90.0;
    byPressure.liquidTemp = -300.0;
    ASSERT_EQ(Complete(byPressure, &co2), kCompleteOk);
    EXPECT_TRUE(IsTranscritical(byPressure, co2));
    EXPECT_EQ(byPressure.condPressure, 90.0);
    EXPECT_NEAR(byPressure.condTemp, co2.criticalTemperature() + 10.0, 1e-9);
    EXPECT_EQ(byPressure.liquidTemp, 35.0);  // an unset liquid temperature becomes 35 °C
}

TEST(CompleteConditions, SystemRatingWithLineLosses) {
    Trefrigerant r134a("R134a", 1, 'N', 1.1f);
    TConditions c = point(-10.0, 40.0);
    c.advanced = true;
    c.suctionLineDrop = 2.0;
    c.dischargeLineDrop = 1.0;
    c.usefulSuperheat = 5.0;
    c.useAll = false;
    ASSERT_EQ(Complete(c, &r134a), kCompleteOk);
    EXPECT_EQ(c.satSuctionTemp, -12.0);
    EXPECT_EQ(c.satDischargeTemp, 41.0);
    EXPECT_NEAR(c.suctionPressure, eosDewPressure("R134a", -12.0), 1e-4);
    EXPECT_NEAR(c.dischargePressure, eosDewPressure("R134a", 41.0), 1e-4);
    EXPECT_NEAR(c.compSubcooling, 41.0 - c.liquidTemp, 2e-3);
    EXPECT_NEAR(c.returnGasTemp, -2.0, 1e-9);  // 10 K above the saturated suction temperature
    // Only 5 of the 10 K are made in the evaporator: the rest is useless superheat, so the useful
    // capacity is larger than the compressor's by (h_suction - h_in) / (h_evaporator_out - h_in).
    EXPECT_GT(c.usefulSuperheatFactor, 1.0);
    EXPECT_LT(c.usefulSuperheatFactor, 1.05);
}

TEST(CompleteConditions, FailuresAndTheirCodes) {
    TConditions none = point(-10.0, 40.0);
    EXPECT_EQ(Complete(none, nullptr), kCompleteFailed);
    EXPECT_TRUE(none.invalid);

    Trefrigerant r134a("R134a", 1, 'N', 1.1f);
    // Less superheat than useful superheat.
    TConditions small = point(-10.0, 40.0);
    small.advanced = true;
    small.useAll = false;
    small.superheat = 5.0;
    small.usefulSuperheat = 10.0;
    EXPECT_EQ(Complete(small, &r134a), kCompleteSuperheatTooSmall);

    // Return gas below the evaporator outlet, with all superheat useful.
    TConditions low = point(-10.0, 40.0);
    low.advanced = true;
    low.useReturnGas = true;
    low.returnGasTemp = -5.0;
    low.usefulSuperheat = 10.0;
    EXPECT_EQ(Complete(low, &r134a), kCompleteReturnGasTooLow);

    // A condensing temperature beyond the critical point of a fluid that is not carbon dioxide.
    TConditions hot = point(-10.0, 120.0);
    EXPECT_EQ(Complete(hot, &r134a), kCompleteFailed);
    EXPECT_TRUE(hot.invalid);

    // A name the property engine does not know.
    Trefrigerant unknown("R999", 99, 'N', 1.1f);
    TConditions u = point(-10.0, 40.0);
    EXPECT_EQ(Complete(u, &unknown), kCompleteFailed);
}
