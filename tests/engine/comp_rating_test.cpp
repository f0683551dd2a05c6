// Compressor rating: the rating basis, the unit flags, the correction to the actual suction gas
// and liquid, product modes and the failure statuses, checked against hand calculations made
// here from the polynomial and the refrigerant's properties.
#include "comp_fixture.h"

#include <cmath>
#include <functional>

using namespace tavrel;
using namespace tavrel::testing;

namespace {

// A realistic capacity (kW) and power (kW) polynomial in °C.
const std::array<double, 10> kCapacity = {16.0, 0.55, -0.12, 0.008, -0.004, 0.0002, 0.00005, -0.00002, 0.00001, -0.000003};
const std::array<double, 10> kPower = {1.5, -0.02, 0.05, 0.0001, 0.0002, 0.0003, 0.0, 0.0, 0.0, 0.0};

double evaluate(const std::array<double, 10>& c, double S, double D) {
    return c[0] + c[1] * S + c[2] * D + c[3] * S * S + c[4] * S * D + c[5] * D * D + c[6] * S * S * S +
           c[7] * D * S * S + c[8] * S * D * D + c[9] * D * D * D;
}

// The polynomial in °F whose value is `scale` times the °C polynomial, by exact substitution of
// T = (F - 32) / 1.8 and expansion of every term.
std::array<double, 10> toFahrenheit(const std::array<double, 10>& c, double scale) {
    // Exponents (i of S, j of D) of the ten terms.
    const int ex[10][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}, {3, 0}, {2, 1}, {1, 2}, {0, 3}};
    const double a = 1.0 / 1.8, b = -32.0 / 1.8;
    auto binomial = [](int n, int k) {
        double r = 1;
        for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
        return r;
    };
    double out[4][4] = {};
    for (int k = 0; k < 10; ++k) {
        const int i = ex[k][0], j = ex[k][1];
        for (int p = 0; p <= i; ++p)
            for (int q = 0; q <= j; ++q)
                out[p][q] += c[static_cast<std::size_t>(k)] * binomial(i, p) * binomial(j, q) * std::pow(a, p + q) *
                             std::pow(b, i - p + j - q);
    }
    std::array<double, 10> f{};
    for (int k = 0; k < 10; ++k) f[static_cast<std::size_t>(k)] = scale * out[ex[k][0]][ex[k][1]];
    return f;
}

}  // namespace

// At its own rating basis (10 K superheat, no subcooling, no capacity control, multipliers 1)
// a model gives its polynomial's capacity, power and current as they stand.
TEST(CompRating, ConstantCoefficientsAtTheRatingBasis) {
    for (Trefrigerant* r : {r134a(), r404a()}) {
        if (r == nullptr) GTEST_SKIP() << "refrigerant not available";
        CompFixture f;
        TComp& comp = f.build(r);
        struct Case {
            double evap, cond;
        };
        for (const Case k : {Case{-10, 40}, Case{-25, 35}, Case{0, 50}}) {
            const TConditions c = conditionsFor(*r, k.evap, k.cond, 10.0, 0.0);
            ASSERT_EQ(comp.Calculate(c, 0), 0) << r->name();
            EXPECT_DOUBLE_EQ(comp.GetValue(1), 10.0) << r->name() << " " << k.evap << "/" << k.cond;
            EXPECT_DOUBLE_EQ(comp.GetValue(2), 3.0);
            EXPECT_DOUBLE_EQ(comp.GetValue(3), 6.0);
            EXPECT_NEAR(comp.GetValue(4), 10.0 / 3.0, 1e-12);
            // Mass flow: capacity over the rating enthalpy difference.
            const double ps = r->DewPressure(k.evap), pd = r->DewPressure(k.cond);
            const double dh = r->VapourEnthalpy(ps, k.evap + 10.0) - r->LiquidEnthalpy(pd, k.cond);
            EXPECT_NEAR(comp.GetValue(7), 10.0 / dh * 1000.0, 1e-9);
            EXPECT_NEAR(comp.GetValue(21), ps, 1e-12);
            EXPECT_NEAR(comp.GetValue(22), pd, 1e-12);
            EXPECT_NEAR(comp.GetValue(12), k.cond, 1e-12);
        }
    }
}

// A rating suction gas given as a temperature (20 °C return gas) is matched by a return gas of 20 °C.
TEST(CompRating, RatingSuctionGasTemperature) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    f.crate.record.ratingSuperheatFlag = 0;
    f.crate.record.ratingSuction = 20.0f;
    TComp& comp = f.build(r);
    TConditions c;
    c.evapTemp = -10;
    c.condTemp = 45;
    c.returnGasTemp = 20;
    c.useReturnGas = true;
    ASSERT_EQ(Complete(c, r), 0);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    EXPECT_DOUBLE_EQ(comp.GetValue(1), 10.0);
}

// °F and Btu/h coefficients (unit bit 0) with power in W give what their SI originals give.
TEST(CompRating, FahrenheitCoefficientsMatchTheirSiEquivalents) {
    for (Trefrigerant* r : {r134a(), r404a()}) {
        if (r == nullptr) continue;
        CompFixture si, imperial;
        si.crate.record.blockA = kCapacity;
        si.crate.record.blockB = kPower;
        imperial.crate.record.blockA = toFahrenheit(kCapacity, 3412.14);
        imperial.crate.record.blockB = toFahrenheit(kPower, 1000.0);
        imperial.crate.record.unitFlags = 1;
        imperial.crate.record.powerUnit = 1;
        TComp& a = si.build(r);
        TComp& b = imperial.build(r);
        struct Case {
            double evap, cond, superheat, subcooling;
        };
        for (const Case k : {Case{-10, 40, 10, 0}, Case{-30, 45, 20, 5}, Case{5, 55, 8, 3}}) {
            const TConditions c = conditionsFor(*r, k.evap, k.cond, k.superheat, k.subcooling);
            ASSERT_EQ(a.Calculate(c, 0), 0);
            ASSERT_EQ(b.Calculate(c, 0), 0);
            EXPECT_NEAR(b.GetValue(1), a.GetValue(1), 1e-6) << r->name() << " " << k.evap << "/" << k.cond;
            EXPECT_NEAR(b.GetValue(2), a.GetValue(2), 1e-6);
            EXPECT_NEAR(b.GetValue(7), a.GetValue(7), 1e-6);
        }
    }
}

// Away from the rating basis: mass flow scales with suction density, capacity with the enthalpy
// difference. Without the suction correction (type code 9) the hand calculation is
//   m = Q_pol / dh_rat * v(ps, T_rat) / v(ps, T_sg),  Q = m (h(ps, T_sg) - h_liq(T_liq)).
// With the correction, m is multiplied by the correction factor solved here independently.
TEST(CompRating, OtherSuperheatsAndSubcoolingsAgreeWithAHandCalculation) {
    for (Trefrigerant* r : {r134a(), r404a()}) {
        if (r == nullptr) continue;
        for (bool corrected : {false, true}) {
            CompFixture f;
            f.crate.record.blockA = kCapacity;
            f.crate.record.blockB = kPower;
            f.crate.record.typeCode = corrected ? 0 : 9;
            f.crate.record.suctionCorrection = 1.1f;
            f.crate.record.ratingSubcooling = 2.0f;
            TComp& comp = f.build(r);
            struct Case {
                double evap, cond, superheat, subcooling;
            };
            const Case cases[] = {{-10, 40, 20, 0}, {-10, 40, 5, 8}, {-30, 35, 30, 3}, {0, 50, 15, 10}, {-20, 45, 10, 2}};
            for (const Case& k : cases) {
                const TConditions c = conditionsFor(*r, k.evap, k.cond, k.superheat, k.subcooling);
                ASSERT_EQ(comp.Calculate(c, 0), 0);
                const double ps = r->DewPressure(k.evap), pd = r->DewPressure(k.cond);
                const double tRat = k.evap + 10.0, tSg = k.evap + k.superheat;
                const double qPol = evaluate(kCapacity, k.evap, k.cond);
                const double dhRat = r->VapourEnthalpy(ps, tRat) - r->LiquidEnthalpy(pd, k.cond - 2.0);
                const double mRat = qPol / dhRat;
                double factor = 1.0;
                if (corrected) {
                    const double eta = r->VapourVolume(ps, tRat) * mRat / 0.003;
                    factor = referenceSuctionCorrection(tSg, tRat, 1.1, eta);
                }
                const double m = mRat * factor * r->VapourVolume(ps, tRat) / r->VapourVolume(ps, tSg);
                const double q = m * (r->VapourEnthalpy(ps, tSg) - r->LiquidEnthalpy(pd, k.cond - k.subcooling));
                const std::string what = r->name() + (corrected ? " corrected " : " ") + std::to_string(k.evap) + "/" +
                                         std::to_string(k.cond) + " sh " + std::to_string(k.superheat);
                EXPECT_NEAR(comp.GetValue(1), q, 1e-3 * q) << what;
                EXPECT_NEAR(comp.GetValue(7), m * 1000.0, 1e-3 * m * 1000.0) << what;
                EXPECT_NEAR(comp.GetValue(2), evaluate(kPower, k.evap, k.cond), 1e-12) << what;
                // Heat rejection includes the power: Q_h = Q + W less the 5 % lost to the
                // surroundings that the discharge enthalpy leaves out.
                EXPECT_NEAR(comp.GetValue(11), q + 0.95 * comp.GetValue(2), 2e-3 * q) << what;
            }
        }
    }
}

TEST(CompRating, SuctionCorrectionFactor) {
    // Independent reference over a table of points, and exactly 1 without a temperature change
    // to within the solution's tolerance.
    struct Case {
        double tAct, tRef, c, eta;
    };
    const Case cases[] = {{20, 0, 1.0, 0.8}, {-10, 10, 1.2, 0.7}, {35, 20, 1.0, 0.6}, {5, -20, 0.9, 0.95}, {30, 30, 1.0, 0.8}};
    for (const Case& k : cases) {
        bool ok = false;
        EXPECT_NEAR(VolEffCorrection(k.tAct, k.tRef, k.c, k.eta, &ok), referenceSuctionCorrection(k.tAct, k.tRef, k.c, k.eta), 2e-5);
        EXPECT_TRUE(ok);
    }
    // A rating temperature at which Newton's derivative vanishes: no endless loop, no NaN.
    bool ok = true;
    const double flat = 25.0 - 1.0 / (0.0186 - 2 * 0.03673 * 1.0 + 3 * 0.018368);
    const double f = VolEffCorrection(20.0, flat, 1.0, 1.0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(f, 1.0);
    EXPECT_EQ(VolEffCorrection(20.0, 10.0, std::nan(""), 0.8, &ok), 1.0);
    EXPECT_FALSE(ok);
}

// Option bit 3 credits the subcooling only up to 3 K (5.6 K for vapour-injection compressors,
// here a data kind 12 compressor); bit 2 credits none.
TEST(CompRating, SubcoolingCredit) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    struct Case {
        std::uint8_t flags;
        std::uint8_t kind;
        double credited;
    };
    const Case cases[] = {{8, 2, 3.0}, {8, 12, 5.6}, {4, 2, 0.0}, {0, 2, 8.0}, {12, 2, 3.0}};
    for (const Case& k : cases) {
        CompFixture f;
        f.crate.record.optionFlags = k.flags;
        f.crate.record.dataKind = k.kind;
        TComp& comp = f.build(r);
        const TConditions c = conditionsFor(*r, -10, 40, 10, 8);
        ASSERT_EQ(comp.Calculate(c, 0), 0);
        EXPECT_NEAR(comp.GetValue(12), 40.0 - k.credited, 1e-9) << int(k.flags) << " kind " << int(k.kind);
    }
}

// Product mode 2 (heat-pump compressors) shows the heating COP and keeps the cooling COP.
TEST(CompRating, HeatPumpModeSwapsTheCop) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    TComp& comp = f.build(r);
    const TConditions c = conditionsFor(*r, -5, 50, 10, 4);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    const double cooling = comp.GetValue(4);
    ASSERT_EQ(comp.Calculate(c, 2), 0);
    EXPECT_NEAR(comp.GetValue(20), cooling, 1e-12);
    EXPECT_NEAR(comp.GetValue(4), comp.GetValue(11) / comp.GetValue(2), 1e-12);
    EXPECT_GT(comp.GetValue(4), cooling);
}

// Every failure gives its status and leaves results 1 to 28 at 0, except displacement, speed and
// modulation, which are written again.
TEST(CompRating, FailuresGiveTheirStatusAndZeroResults) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    struct Case {
        const char* what;
        std::function<void(CompFixture&)> data;
        std::function<void(TConditions&)> conditions;
        int status;
    };
    const Case cases[] = {
        {"suction gas at 76.5 °C", nullptr,
         [](TConditions& c) {
             c.useReturnGas = true;
             c.returnGasTemp = 76.5;
         },
         -16},
        {"superheat below the useful superheat", nullptr,
         [](TConditions& c) {
             c.useAll = false;
             c.usefulSuperheat = 15;
         },
         -19},
        {"data kind 5", [](CompFixture& f) { f.crate.record.dataKind = 5; }, nullptr, -5},
        {"unknown data kind", [](CompFixture& f) { f.crate.record.dataKind = 7; }, nullptr, -9},
        {"no displacement: no volumetric efficiency", [](CompFixture& f) { f.crate.record.displacement = 0; }, nullptr, -17},
        {"capacity not above 0.01 kW", [](CompFixture& f) { f.crate.record.blockA[0] = 0.005; }, nullptr, -5},
        {"power at the maximum (efficiency model)",
         [](CompFixture& f) {
             auto& rec = f.crate.record;
             rec.dataKind = 0;
             rec.unitFlags = 3;  // volumetric efficiency form 3
             rec.blockA = {0.8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             rec.powerUnit = 4;  // loss power form 4
             rec.blockB = {0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             rec.maxPowerInput = 1.0;
         },
         nullptr, -20},
        {"below the data's minimum superheat", [](CompFixture& f) { f.crate.record.minSuperheat = 12; }, nullptr, -6},
        {"outside every envelope", nullptr, [](TConditions& c) { c.satSuctionTemp = 40; }, -1},
        {"liquid colder than the suction", nullptr, [](TConditions& c) { c.compSubcooling = 55; }, -14},
    };
    for (const Case& k : cases) {
        CompFixture f;
        if (k.data) k.data(f);
        TComp& comp = f.build(r);
        comp.SetSpeed(0.0f);
        comp.SetModulation(0);
        TConditions c = conditionsFor(*r, -10, 40, 10, 0);
        if (k.conditions) k.conditions(c);
        EXPECT_EQ(comp.Calculate(c, 0), k.status) << k.what;
        EXPECT_EQ(comp.GetValue(0), k.status) << k.what;
        for (int kind = 1; kind <= 28; ++kind) {
            if (kind == 16) continue;
            EXPECT_EQ(comp.GetValue(kind), 0.0) << k.what << " kind " << kind;
        }
        EXPECT_NEAR(comp.GetValue(16), f.crate.record.displacement * 3600.0, 1e-12) << k.what;
    }

    // No performance data and no refrigerant: -17, never a crash.
    TComp bare("Bare", 2);
    EXPECT_EQ(bare.Calculate(TConditions{}, 0), -17);
    CompFixture f;
    TComp& noRefrigerant = f.build(nullptr);
    EXPECT_EQ(noRefrigerant.Calculate(TConditions{}, 0), -17);
}

// Results 16, 27 and 28 after a failed rating: displacement (scaled by the capacity factor up to
// 1.1, else by 1.2069), speed and modulation as set.
TEST(CompRating, DisplacementSpeedAndModulationAfterAFailure) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    for (double factor : {1.0, 1.2}) {
        CompFixture f;
        TComp& comp = f.build(r);
        comp.SetMultipliers(factor, 1, 1);
        comp.SetSpeed(42.0f);
        comp.SetModulation(77);
        TConditions c = conditionsFor(*r, -10, 40, 10, 0);
        c.useReturnGas = true;
        c.returnGasTemp = 76.5;
        ASSERT_EQ(comp.Calculate(c, 0), -16);
        EXPECT_NEAR(comp.GetValue(16), 0.003 * (factor <= 1.1 ? factor : 1.2069) * 3600.0, 1e-12);
        EXPECT_EQ(comp.GetValue(27), 42.0);
        EXPECT_EQ(comp.GetValue(28), 77.0);
    }
}

// The multipliers of the catalogue record scale capacity and mass flow, power and current.
TEST(CompRating, Multipliers) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    TComp& comp = f.build(r);
    const TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    const Results base = comp.results();
    comp.SetMultipliers(1.2, 1.1, 1.05);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    EXPECT_NEAR(comp.GetValue(1), base[1] * 1.2, 1e-9);
    EXPECT_NEAR(comp.GetValue(7), base[7] * 1.2, 1e-9);
    EXPECT_NEAR(comp.GetValue(2), base[2] * 1.1, 1e-9);
    EXPECT_NEAR(comp.GetValue(3), base[3] * 1.05, 1e-9);
    comp.SetMultipliers(0, -1, std::nan(""));  // not given: 1
    EXPECT_EQ(comp.capacityFactor(), 1.0);
    EXPECT_EQ(comp.powerFactor(), 1.0);
    EXPECT_EQ(comp.currentFactor(), 1.0);
}

// The efficiency model at its rating basis: m = eta_v V / v(ps, T_rat), Q = m dh_rat,
// W = isentropic power + loss power.
TEST(CompRating, EfficiencyModelAgreesWithAHandCalculation) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    auto& rec = f.crate.record;
    rec.dataKind = 0;
    rec.unitFlags = 3;  // eta_v = A1 + A2 pi + A3 pd
    rec.blockA = {0.95, -0.03, -0.001, 0, 0, 0, 0, 0, 0, 0};
    rec.powerUnit = 4;  // W_loss = B1 + B2 ps + B4 pd
    rec.blockB = {0.2, 0.01, 0, 0.02, 0, 0, 0, 0, 0, 0};
    TComp& comp = f.build(r);
    const TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    const double ps = r->DewPressure(-10), pd = r->DewPressure(40);
    const double eta = 0.95 - 0.03 * pd / ps - 0.001 * pd;
    const double m = eta * 0.003 / r->VapourVolume(ps, 0.0);
    const double q = m * (r->VapourEnthalpy(ps, 0.0) - r->LiquidEnthalpy(pd, 40));
    const double tIs = r->IsentropicDischargeTemperature(pd, ps, 40, 0.0);
    const double w = m * (r->VapourEnthalpy(pd, tIs) - r->VapourEnthalpy(ps, 0.0)) + 0.2 + 0.01 * ps + 0.02 * pd;
    EXPECT_NEAR(comp.GetValue(1), q, 1e-9 * q);
    EXPECT_NEAR(comp.GetValue(2), w, 1e-9 * w);
    EXPECT_NEAR(comp.GetValue(5), eta * 100.0, 1e-9);
    // The isentropic efficiency is the isentropic share of the power.
    EXPECT_NEAR(comp.GetValue(6), 100.0 * (w - 0.2 - 0.01 * ps - 0.02 * pd) / w, 1e-6);
}

// Discharge temperature: the power less 5 % heats the gas; with option bit 4 it is capped at 135 °C.
TEST(CompRating, DischargeTemperature) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    TComp& comp = f.build(r);
    const TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    const double pd = r->DewPressure(40);
    const double m = comp.GetValue(7) / 1000.0;
    const double h = 3.0 * 0.95 / m + r->VapourEnthalpy(r->DewPressure(-10), 0.0);
    EXPECT_NEAR(r->VapourEnthalpy(pd, comp.GetValue(10)), h, 1e-4);

    CompFixture hot;
    hot.crate.record.blockB[0] = 10.0;
    hot.crate.record.optionFlags = 16;
    TComp& capped = hot.build(r);
    ASSERT_EQ(capped.Calculate(c, 0), 0);
    EXPECT_EQ(capped.GetValue(10), 135.0);
}

// The power factor of a three-phase compressor: P = sqrt(3) U I cos(phi).
TEST(CompRating, PowerFactor) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    TComp& comp = f.build(r);
    const TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    EXPECT_NEAR(comp.GetValue(13), 3000.0 / (400.0 * std::sqrt(3.0) * 6.0), 1e-12);
    comp.setMotorVoltage(230.0f);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    EXPECT_NEAR(comp.GetValue(13), 3000.0 / (230.0 * std::sqrt(3.0) * 6.0), 1e-12);
}
