// Trefrigerant: the carbon-dioxide limits, the failure flags, the blend mid-point values, the
// secant searches and the names.
#include "refrigerants/eos/eos_calls.h"
#include "refrigerants/fluid_factory.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using tavrel::Trefrigerant;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool haveData(const char* name) { return tavrel::props::sharedFluidModel(name) != nullptr; }

// One call on a fresh refrigerant: its result and whether it failed.
struct CallCase {
    const char* what;
    const char* refrigerant;
    std::int16_t number;
    std::function<double(Trefrigerant&)> call;
    double expected;
    double tolerance;
    bool fails;
};

const CallCase kCalls[] = {
    // Carbon dioxide below -56 °C and 5.2 bar answers with the limits; above the critical point
    // the saturation calls fail with 0.
    {"CO2 dew pressure at -60 °C is 5.2 bar", "R744", 10, [](Trefrigerant& r) { return r.DewPressure(-60); }, 5.2, 0, false},
    {"CO2 bubble pressure at -60 °C is 5.2 bar", "R744", 10, [](Trefrigerant& r) { return r.BubblePressure(-60); }, 5.2, 0, false},
    {"CO2 dew temperature at 4 bar is -56 °C", "R744", 10, [](Trefrigerant& r) { return r.DewTemperature(4); }, -56, 0, false},
    {"CO2 bubble temperature at 4 bar is -56 °C", "R744", 10, [](Trefrigerant& r) { return r.BubbleTemperature(4); }, -56, 0, false},
    {"CO2 dew pressure at 35 °C fails", "R744", 10, [](Trefrigerant& r) { return r.DewPressure(35); }, 0, 0, true},
    {"CO2 dew temperature at 80 bar fails", "R744", 10, [](Trefrigerant& r) { return r.DewTemperature(80); }, 0, 0, true},
    // Span and Wagner (1996): saturation pressure 3.4851 MPa at 273.15 K.
    {"CO2 dew pressure at 0 °C", "R744", 10, [](Trefrigerant& r) { return r.DewPressure(0); }, 34.851, 0.001, false},
    {"CO2 vapour at 160 bar fails", "R744", 10, [](Trefrigerant& r) { return r.VapourEnthalpy(160, 100); }, 0, 0, true},
    // Other refrigerants: nothing above the critical temperature either.
    {"R134a dew pressure at 110 °C fails", "R134a", 1, [](Trefrigerant& r) { return r.DewPressure(110); }, 0, 0, true},
    {"R134a bubble temperature at 50 bar fails", "R134a", 1, [](Trefrigerant& r) { return r.BubbleTemperature(50); }, 0, 0, true},
    // Tillner-Roth and Baehr (1994) / NIST: 0.29280 MPa at 0 °C; saturated vapour 398.60 kJ/kg.
    {"R134a dew pressure at 0 °C", "R134a", 1, [](Trefrigerant& r) { return r.DewPressure(0); }, 2.9280, 0.0001, false},
    {"R134a vapour enthalpy at the dew point at 0 °C", "R134a", 1, [](Trefrigerant& r) { return r.VapourEnthalpy(2.92803182, 0); }, 398.60, 0.01, false},
    // Bad input fails and answers 0, never NaN.
    {"NaN temperature", "R134a", 1, [](Trefrigerant& r) { return r.DewPressure(kNaN); }, 0, 0, true},
    {"NaN pressure", "R134a", 1, [](Trefrigerant& r) { return r.VapourEnthalpy(kNaN, 20); }, 0, 0, true},
    {"negative pressure", "R134a", 1, [](Trefrigerant& r) { return r.VapourVolume(-1, 20); }, 0, 0, true},
    {"infinite temperature", "R134a", 1, [](Trefrigerant& r) { return r.LiquidEnthalpy(5, INFINITY); }, 0, 0, true},
    {"vapour far below the dew point", "R134a", 1, [](Trefrigerant& r) { return r.VapourEntropy(2.928, -20); }, 0, 0, true},
    {"vapour far too hot", "R134a", 1, [](Trefrigerant& r) { return r.VapourEntropy(2.928, 900); }, 0, 0, true},
    {"unknown refrigerant", "R999", 1, [](Trefrigerant& r) { return r.DewPressure(0); }, 0, 0, true},
    {"unknown refrigerant, vapour", "R999", 1, [](Trefrigerant& r) { return r.VapourEnthalpy(2, 10); }, 0, 0, true},
    {"unknown carbon dioxide below -56 °C", "R999", 10, [](Trefrigerant& r) { return r.DewPressure(-60); }, 0, 0, true},
};

TEST(TrefrigerantCalls, ResultsAndFailuresOfSingleCalls) {
    for (const CallCase& c : kCalls) {
        if (std::string(c.refrigerant) != "R999" && !haveData(c.refrigerant)) continue;
        Trefrigerant r(c.refrigerant, c.number, 'N', 1.3f);
        const double value = c.call(r);
        EXPECT_TRUE(std::isfinite(value)) << c.what;
        EXPECT_NEAR(value, c.expected, c.tolerance) << c.what;
        EXPECT_EQ(r.lastFailed(), c.fails) << c.what;
        EXPECT_EQ(r.anyFailed(), c.fails) << c.what;
    }
}

TEST(TrefrigerantFlags, AnyFailedIsStickyAndVapourFailuresSetErrorCodeMinusOne) {
    if (!haveData("R134a")) GTEST_SKIP();
    Trefrigerant r("R134a", 1, 'N', 1.1f);
    r.DewPressure(110);  // a saturation failure leaves the error code alone
    EXPECT_TRUE(r.lastFailed());
    EXPECT_EQ(r.errorCode(), 0);
    r.DewPressure(0);
    EXPECT_FALSE(r.lastFailed());
    EXPECT_TRUE(r.anyFailed());
    r.clearAnyFailed();
    EXPECT_FALSE(r.anyFailed());
    for (auto call : {&Trefrigerant::VapourEnthalpy, &Trefrigerant::VapourEntropy, &Trefrigerant::VapourVolume}) {
        r.clearFailures();
        EXPECT_EQ((r.*call)(2.928, -30), 0.0);
        EXPECT_TRUE(r.lastFailed());
        EXPECT_EQ(r.errorCode(), -1);
        (r.*call)(2.928, 20);  // a later success keeps the code and the sticky flag
        EXPECT_FALSE(r.lastFailed());
        EXPECT_TRUE(r.anyFailed());
        EXPECT_EQ(r.errorCode(), -1);
    }
}

// A vapour call a little below the dew point answers on the metastable continuation, so that the
// searches that start at the dew temperature do not fail on their first step down.
TEST(TrefrigerantVapour, SlightlyBelowTheDewPointGivesTheMetastableVapour) {
    if (!haveData("R134a")) GTEST_SKIP();
    Trefrigerant r("R134a", 1, 'N', 1.1f);
    const double p = r.DewPressure(0);
    const double hDew = r.VapourEnthalpy(p, 0);
    const double hBelow = r.VapourEnthalpy(p, -1);
    EXPECT_FALSE(r.lastFailed());
    EXPECT_LT(hBelow, hDew);
    EXPECT_NEAR(hDew - hBelow, 0.8, 0.3);  // about cp of the vapour, 0.9 kJ/(kg K)
    r.VapourEnthalpy(p, -5.5);
    EXPECT_TRUE(r.lastFailed());
}

TEST(TrefrigerantCarbonDioxide, LiquidEnthalpyTakesPressureAndTemperature) {
    if (!haveData("R744")) GTEST_SKIP();
    Trefrigerant r("R744", 10, 'N', 1.3f);
    const tavrel::props::FluidModel& model = *tavrel::props::sharedFluidModel("R744");
    // Subcritical: compressed liquid below the bubble point, saturated liquid at or above it.
    const double ts = r.BubbleTemperature(40);
    double hSat = 0, hCompressed = 0;
    ASSERT_TRUE(tavrel::props::eos::liquidEnthalpy(model, ts, hSat));
    EXPECT_NEAR(r.LiquidEnthalpy(40, ts + 5), hSat, 1e-6);
    EXPECT_NEAR(r.LiquidEnthalpy(40, ts), hSat, 1e-6);
    ASSERT_TRUE(tavrel::props::eos::liquidEnthalpyAt(model, 40, ts - 10, hCompressed));
    EXPECT_NEAR(r.LiquidEnthalpy(40, ts - 10), hCompressed, 1e-4);
    // Supercritical: the dense fluid at p and t (gas cooler outlet).
    double hDense = 0;
    ASSERT_TRUE(tavrel::props::eos::liquidEnthalpyAt(model, 90, 35, hDense));
    EXPECT_NEAR(r.LiquidEnthalpy(90, 35), hDense, 1e-3);
    EXPECT_FALSE(r.lastFailed());
    // Supercritical vapour calls reach 150 bar.
    double h = 0;
    ASSERT_TRUE(tavrel::props::eos::vapourEnthalpy(model, 120, 100, h));
    EXPECT_NEAR(r.VapourEnthalpy(120, 100), h, 1e-3);
    EXPECT_FALSE(r.lastFailed());
}

TEST(TrefrigerantCarbonDioxide, CriticalPointAndSecondValue) {
    if (!haveData("R744")) GTEST_SKIP();
    Trefrigerant r("R744", 10, 'N', 1.3f);
    // Span and Wagner (1996): 304.1282 K, 7.3773 MPa, 467.6 kg/m3.
    EXPECT_NEAR(r.criticalTemperature(), 30.9782, 1e-4);
    EXPECT_NEAR(r.criticalPressure(), 73.773, 1e-3);
    EXPECT_NEAR(r.criticalValue2(), 467.6, 0.1);
    EXPECT_TRUE(r.isCarbonDioxide());
}

TEST(TrefrigerantMidPoint, WithoutGlideMeanAndMidPointAreTheDewValues) {
    if (!haveData("R134a")) GTEST_SKIP();
    Trefrigerant r("R134a", 1, 'N', 1.1f);
    for (double t : {-30.0, 0.0, 45.0}) {
        EXPECT_EQ(r.MeanPressure(t), r.DewPressure(t));
        double pCondMean = 0;
        EXPECT_NEAR(r.MidPointEvapPressure(3, 45, t, pCondMean), r.DewPressure(t), 1e-12);
        EXPECT_NEAR(pCondMean, r.DewPressure(45), 1e-12);
        const double p = r.DewPressure(t);
        EXPECT_NEAR(r.MeanTemperature(p), t, 1e-9);
        double tCondMean = 0;
        EXPECT_NEAR(r.MidPointEvapTemperature(3, r.DewPressure(45), p, tCondMean), t, 1e-9);
        EXPECT_NEAR(tCondMean, 45, 1e-9);
    }
    EXPECT_FALSE(r.anyFailed());
}

TEST(TrefrigerantMidPoint, ForABlendTheMidPointLiesBetweenDewAndBubble) {
    if (!haveData("R407C")) GTEST_SKIP();
    Trefrigerant r("R407C", 2, 'M', 1.1f);
    const double tEvap = -5, tCond = 45;
    const double pDew = r.DewPressure(tEvap), pBub = r.BubblePressure(tEvap);
    ASSERT_LT(pDew, pBub);
    EXPECT_NEAR(r.MeanPressure(tEvap), 0.5 * (pDew + pBub), 1e-12);
    double pCondMean = 0;
    const double pMid = r.MidPointEvapPressure(5, tCond, tEvap, pCondMean);
    EXPECT_GT(pMid, pDew);
    EXPECT_LT(pMid, pBub);
    EXPECT_NEAR(pCondMean, r.MeanPressure(tCond), 1e-12);
    // The mid temperature at the mid pressure lies inside the glide.
    double tCondMean = 0;
    const double tMid = r.MidPointEvapTemperature(5, pCondMean, pMid, tCondMean);
    EXPECT_GT(tMid, r.BubbleTemperature(pMid));
    EXPECT_LT(tMid, r.DewTemperature(pMid));
    EXPECT_FALSE(r.anyFailed());
}

TEST(TrefrigerantMidPoint, AFailedPartFailsTheWhole) {
    if (!haveData("R134a")) GTEST_SKIP();
    Trefrigerant r("R134a", 1, 'N', 1.1f);
    EXPECT_EQ(r.MeanPressure(150), 0.0);
    EXPECT_TRUE(r.lastFailed());
    double second = 1;
    EXPECT_EQ(r.MidPointEvapPressure(3, 150, 0, second), 0.0);
    EXPECT_TRUE(r.lastFailed());
    EXPECT_EQ(second, 0.0);
}

TEST(TrefrigerantSearches, FindTheStatesTheyAreAskedFor) {
    if (!haveData("R134a")) GTEST_SKIP();
    Trefrigerant r("R134a", 1, 'N', 1.1f);
    const double pSuc = r.DewPressure(-10), pDis = r.DewPressure(45);
    const double tSuc = 0;
    double s = 0;
    const double tDis = r.IsentropicDischargeTemperature(pDis, pSuc, 0, tSuc, &s);
    EXPECT_FALSE(r.anyFailed());
    EXPECT_GT(tDis, 45);
    EXPECT_NEAR(s, r.VapourEntropy(pSuc, tSuc), 1e-5);
    EXPECT_NEAR(r.VapourEntropy(pDis, tDis), r.VapourEntropy(pSuc, tSuc), 1e-5);
    EXPECT_NEAR(r.IsentropicPowerTerm(2.0, pDis, pSuc, 0, tSuc),
                2.0 * (r.VapourEnthalpy(pDis, tDis) - r.VapourEnthalpy(pSuc, tSuc)), 1e-4);

    const double h = r.VapourEnthalpy(pDis, 70);
    EXPECT_NEAR(r.VapourTemperatureAtEnthalpy(h, 0, pDis), 70, 1e-4);
    const double hl = r.LiquidEnthalpy(pDis, 30);
    EXPECT_NEAR(r.LiquidTemperatureAtEnthalpy(hl, pDis), 30, 1e-4);
    // The start point itself meets the tolerance: it is returned as it is.
    EXPECT_EQ(r.VapourTemperatureAtEnthalpy(r.VapourEnthalpy(pDis, 45), 0, pDis), r.DewTemperature(pDis));
    EXPECT_FALSE(r.anyFailed());
}

TEST(TrefrigerantSearches, CarbonDioxideAboveTheCriticalPressureStartsAtTheGivenTemperature) {
    if (!haveData("R744")) GTEST_SKIP();
    Trefrigerant r("R744", 10, 'N', 1.3f);
    const double pSuc = r.DewPressure(-10), pDis = 100;
    const double tDis = r.IsentropicDischargeTemperature(pDis, pSuc, 60, 0);
    EXPECT_FALSE(r.anyFailed());
    EXPECT_NEAR(r.VapourEntropy(pDis, tDis), r.VapourEntropy(pSuc, 0), 1e-5);
    const double h = r.VapourEnthalpy(pDis, 110);
    EXPECT_NEAR(r.VapourTemperatureAtEnthalpy(h, 80, pDis), 110, 1e-3);
    EXPECT_FALSE(r.anyFailed());
}

TEST(TrefrigerantSearches, AFailedPropertyCallEndsTheSearchWithItsFlags) {
    if (!haveData("R134a")) GTEST_SKIP();
    Trefrigerant r("R134a", 1, 'N', 1.1f);
    const double p = r.DewPressure(0);
    // An enthalpy no vapour at p has: the search runs into the hot limit and stops there.
    const double t = r.VapourTemperatureAtEnthalpy(5000, 0, p);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_TRUE(r.lastFailed());
    EXPECT_TRUE(r.anyFailed());
    // A failing first call returns the start point.
    r.clearFailures();
    EXPECT_EQ(r.LiquidTemperatureAtEnthalpy(200, 80), 0.0);  // above the critical pressure
    EXPECT_TRUE(r.lastFailed());
}

struct NameCase {
    const char* name;
    char glide;
    char choice;
    const char* expected;
};

const NameCase kNames[] = {
    {"R134a", 'N', 'M', "R134a"},              // no glide: the bare name whatever the choice
    {"R134a", 'N', 'D', "R134a"},
    {"R407C", 'M', 'M', "R407C Mid Point"},    // glide, rated at the mid point
    {"R407C", 'M', 'D', "R407C"},              // glide but no dew-point letter
    {"R404A", 'D', 'D', "R404A Dew Point"},    // rated at dew point
    {"R404A", 'D', 'M', "R404A Mid Point"},
    {"R404A", 'G', 'D', "R404A Dew Point"},    // the file's G is stored as D
};

TEST(TrefrigerantNames, DisplayNameAddsTheSuffixOfTheRatingChoice) {
    for (const NameCase& c : kNames) {
        Trefrigerant r(c.name, 1, c.glide, 1.1f);
        EXPECT_EQ(r.DisplayName(c.choice), c.expected) << c.name << " " << c.glide << " " << c.choice;
    }
    Trefrigerant::setSuffixes("Mittelpunkt", "Taupunkt");
    Trefrigerant r("R404A", 1, 'D', 1.1f);
    EXPECT_EQ(r.DisplayName('D'), "R404A Taupunkt");
    EXPECT_EQ(r.DisplayName('M'), "R404A Mittelpunkt");
    Trefrigerant::setSuffixes("Mid Point", "Dew Point");
    EXPECT_EQ(r.glideLetter(), 'D');
}

TEST(TrefrigerantNames, NamesAreComparedWithoutRegardToCase) {
    Trefrigerant r("r134a", 1, 'N', 1.1f);
    EXPECT_TRUE(r.NameIs("R134A"));
    EXPECT_FALSE(r.NameIs("R134"));
    if (haveData("R134a")) {
        EXPECT_TRUE(r.bound());
        EXPECT_NEAR(r.DewPressure(0), 2.9280, 1e-4);
    }
}

TEST(TrefrigerantNames, OnlyR410AHasTheUpperLimit) {
    Trefrigerant r410a("r410a", 1, 'N', 1.1f);
    EXPECT_TRUE(r410a.hasUpperLimit());
    EXPECT_FALSE(r410a.AboveUpperLimit(67.5));
    EXPECT_TRUE(r410a.AboveUpperLimit(67.6));
    Trefrigerant r134a("R134a", 1, 'N', 1.1f);
    EXPECT_FALSE(r134a.hasUpperLimit());
    EXPECT_FALSE(r134a.AboveUpperLimit(67.6));
    EXPECT_FALSE(r134a.AboveUpperLimit(150));
}

}  // namespace

namespace {

// Whatever the input, every operation answers a finite number.
TEST(TrefrigerantInputs, NoInputGivesNaNOrInfinity) {
    const double values[] = {-1e300, -500, -273.15, -100, -56.5, -1, 0, 1e-300, 0.5, 5.2, 31, 45, 73.8, 100, 149,
                             151, 400, 1e300, NAN, INFINITY, -INFINITY};
    for (const char* name : {"R134a", "R744", "R407C", "R999"}) {
        Trefrigerant r(name, std::string(name) == "R744" ? 10 : 1, 'M', 1.2f);
        for (double a : values) {
            auto finite = [&](double v, const char* what) { EXPECT_TRUE(std::isfinite(v)) << name << " " << what << " " << a; };
            finite(r.DewPressure(a), "DewPressure");
            finite(r.BubblePressure(a), "BubblePressure");
            finite(r.DewTemperature(a), "DewTemperature");
            finite(r.BubbleTemperature(a), "BubbleTemperature");
            finite(r.MeanPressure(a), "MeanPressure");
            finite(r.MeanTemperature(a), "MeanTemperature");
            for (double b : {-40.0, 0.0, 20.0, 90.0, kNaN}) {
                finite(r.LiquidEnthalpy(a, b), "LiquidEnthalpy");
                finite(r.VapourEnthalpy(a, b), "VapourEnthalpy");
                finite(r.VapourEntropy(a, b), "VapourEntropy");
                finite(r.VapourVolume(a, b), "VapourVolume");
                double second = 0;
                finite(r.MidPointEvapPressure(3, b, a, second), "MidPointEvapPressure");
                finite(second, "MidPointEvapPressure second");
                finite(r.MidPointEvapTemperature(3, b, a, second), "MidPointEvapTemperature");
                finite(second, "MidPointEvapTemperature second");
                double s = 0;
                finite(r.IsentropicDischargeTemperature(a, 2, b, 10, &s), "IsentropicDischargeTemperature");
                finite(s, "IsentropicDischargeTemperature entropy");
                finite(r.VapourTemperatureAtEnthalpy(a, b, 10), "VapourTemperatureAtEnthalpy");
                finite(r.LiquidTemperatureAtEnthalpy(a, b), "LiquidTemperatureAtEnthalpy");
                finite(r.IsentropicPowerTerm(1.5, a, 2, b, 10), "IsentropicPowerTerm");
            }
        }
    }
}

}  // namespace
