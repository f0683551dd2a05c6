// Data kinds beyond the ten-coefficient polynomial (nine-term model, kinds 10 to 12), the
// polynomial temperatures of blends with glide, the special suction-gas correction, and ratings
// of arbitrary records that must end with a status and finite results.
#include "comp_fixture.h"

#include <cmath>
#include <random>

using namespace tavrel;
using namespace tavrel::testing;

// The nine-term model in absolute temperatures and pressures, at its rating basis.
TEST(CompKinds, NineTermModel) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    auto& rec = f.crate.record;
    rec.dataKind = 1;
    rec.blockA = {-20.0, 0.01, 0.08, -0.1, 1.5, 0.0, 0.002, 0.3, -0.2};
    rec.blockB = {1.0, 0.0, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0, 0.0};
    rec.blockC = {5.0};
    TComp& comp = f.build(r);
    const TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    const double ps = r->DewPressure(-10), pd = r->DewPressure(40);
    const double tc = 313.15, te = 263.15;
    const auto& a = rec.blockA;
    const double q = a[0] + a[1] * tc + a[2] * te + a[3] * pd + a[4] * ps + a[5] * te * tc + a[6] * pd * ps +
                     a[7] * pd / std::sqrt(ps) + a[8] * std::sqrt(ps);
    EXPECT_NEAR(comp.GetValue(1), q, 1e-12 * q);
    EXPECT_NEAR(comp.GetValue(2), 1.0 + 0.1 * pd, 1e-12);
    EXPECT_NEAR(comp.GetValue(3), 5.0, 1e-12);

    // Capacity and power in W (unit words 1).
    CompFixture w;
    w.crate.record = rec;
    for (double& x : w.crate.record.blockA) x *= 1000.0;
    for (double& x : w.crate.record.blockB) x *= 1000.0;
    w.crate.record.unitFlags = 1;
    w.crate.record.powerUnit = 1;
    TComp& inW = w.build(r);
    ASSERT_EQ(inW.Calculate(c, 0), 0);
    EXPECT_NEAR(inW.GetValue(1), q, 1e-9 * q);
    EXPECT_NEAR(inW.GetValue(2), 1.0 + 0.1 * pd, 1e-9);
}

// Kinds 11 and 12 carry no intermediate state: they rate as kinds 1 and 2 and count as
// vapour-injection compressors otherwise.
TEST(CompKinds, Kinds11And12RateAsTheirPlainForms) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    struct Case {
        std::uint8_t plain, injection;
    };
    for (const Case k : {Case{1, 11}, Case{2, 12}}) {
        CompFixture a, b;
        for (CompFixture* f : {&a, &b}) {
            auto& rec = f->crate.record;
            rec.blockA = {5.0, 0.2, 0.01, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
            rec.blockB = {2.0, 0.0, 0.03, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        }
        a.crate.record.dataKind = k.plain;
        b.crate.record.dataKind = k.injection;
        TComp& plain = a.build(r);
        TComp& injection = b.build(r);
        EXPECT_FALSE(plain.HasVapourInjection());
        EXPECT_TRUE(injection.HasVapourInjection());
        const TConditions c = conditionsFor(*r, -15, 45, 25, 3);
        ASSERT_EQ(plain.Calculate(c, 0), 0);
        ASSERT_EQ(injection.Calculate(c, 0), 0);
        for (int kind = 1; kind <= 28; ++kind) EXPECT_EQ(injection.GetValue(kind), plain.GetValue(kind)) << kind;
        EXPECT_EQ(injection.GetValue(26), 0.0);
    }
}

// Kind 10 keeps the power of the rating mass flow; kind 0 recomputes it with the corrected one.
TEST(CompKinds, Kind10KeepsThePowerOfTheRatingPoint) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture a, b;
    for (CompFixture* f : {&a, &b}) {
        auto& rec = f->crate.record;
        rec.unitFlags = 3;
        rec.blockA = {0.95, -0.03, -0.001, 0, 0, 0, 0, 0, 0, 0};
        rec.powerUnit = 4;
        rec.blockB = {0.2, 0.0, 0.0, 0.0, 0, 0, 0, 0, 0, 0};
    }
    a.crate.record.dataKind = 0;
    b.crate.record.dataKind = 10;
    TComp& kind0 = a.build(r);
    TComp& kind10 = b.build(r);
    const TConditions c = conditionsFor(*r, -10, 40, 25, 0);
    ASSERT_EQ(kind0.Calculate(c, 0), 0);
    ASSERT_EQ(kind10.Calculate(c, 0), 0);
    EXPECT_NEAR(kind0.GetValue(1), kind10.GetValue(1), 1e-12);
    // Isentropic power scales with the mass flow: the corrected one over the rating one.
    const double ps = r->DewPressure(-10);
    const double mRating = 0.003 * (0.95 - 0.03 * r->DewPressure(40) / ps - 0.001 * r->DewPressure(40)) /
                           r->VapourVolume(ps, 0.0);
    const double mCorrected = kind0.GetValue(7) / 1000.0;
    EXPECT_NEAR((kind0.GetValue(2) - 0.2) / (kind10.GetValue(2) - 0.2), mCorrected / mRating, 1e-9);
}

// A blend with glide rated at dew point: the polynomial takes the mid-point suction and mean
// discharge temperatures, or the dew temperatures with unit bit 2. Rated at the mid point the
// polynomial takes the requested temperatures themselves.
TEST(CompKinds, PolynomialTemperaturesOfABlend) {
    Trefrigerant* r = refrigerantFor("R407C", 3, 'M');
    if (r == nullptr) GTEST_SKIP() << "R407C not available";
    const std::array<double, 10> A = {12.0, 0.3, -0.1, 0, 0, 0, 0, 0, 0, 0};
    auto poly = [&](double S, double D) { return A[0] + A[1] * S + A[2] * D; };

    const double ps = r->DewPressure(-10), pd = r->DewPressure(45);
    double meanDischarge = 0;
    const double midSuction = r->MidPointEvapTemperature(0.0, pd, ps, meanDischarge);
    struct Case {
        const char* what;
        char point;
        std::uint16_t units;
        double expected;
    };
    const Case cases[] = {
        {"dew rating, mid-point polynomial", 'D', 0, poly(midSuction, meanDischarge)},
        {"dew rating, dew-point polynomial", 'D', 4, poly(-10, 45)},
        {"mid rating, mid-point polynomial", 'M', 0, poly(-10, 45)},
    };
    for (const Case& k : cases) {
        CompFixture f;
        f.crate.record.blockA = A;
        f.crate.record.unitFlags = k.units;
        TComp& comp = f.build(r);
        TConditions c;
        c.ratingPoint = k.point;
        c.evapTemp = -10;
        c.condTemp = 45;
        c.superheat = 10;
        ASSERT_EQ(Complete(c, r), 0);
        ASSERT_EQ(comp.Calculate(c, 0), 0) << k.what;
        EXPECT_NEAR(comp.GetValue(1), k.expected, 1e-9) << k.what;
    }
}

// The special suction-gas correction (second coefficient k2): below 135 °C discharge it splits
// the correction at T* = T_sg - 1 K (k2 from the rating suction gas to T*, the first coefficient
// from T* on); at 135 °C or more it is the inverse of the k2 correction, and the discharge is
// held at 135 °C.
TEST(CompKinds, SpecialSuctionCorrection) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    for (double power : {3.0, 11.0}) {
        CompFixture f;
        f.crate.record.suctionCorrection = 1.0f;
        f.crate.record.suctionCorrection2 = 1.1f;
        f.crate.record.blockB[0] = power;
        TComp& comp = f.build(r);
        const TConditions c = conditionsFor(*r, -10, 40, 25, 0);
        ASSERT_EQ(comp.Calculate(c, 0), 0);
        const double ps = r->DewPressure(-10), pd = r->DewPressure(40);
        const double tRat = 0.0, tSg = 15.0;
        const double mRating = 10.0 / (r->VapourEnthalpy(ps, tRat) - r->LiquidEnthalpy(pd, 40));
        const double eta = r->VapourVolume(ps, tRat) * mRating / 0.003;
        double factor = 0;
        if (power < 5) {
            const double g = referenceSuctionCorrection(tSg - 1.0, tRat, 1.1, eta);
            factor = referenceSuctionCorrection(tSg, tSg - 1.0, 1.0, eta / g) / g;
        } else {
            factor = 1.0 / referenceSuctionCorrection(tSg, tRat, 1.1, eta);
            EXPECT_EQ(comp.GetValue(10), 135.0);
        }
        const double m = eta * factor * 0.003 / r->VapourVolume(ps, tSg);
        EXPECT_NEAR(comp.GetValue(7), m * 1000.0, 1e-4 * m * 1000.0) << power;
    }
}

// Arbitrary records, capacity controls and conditions: every rating ends with a status between
// -25 and 8 and finite results, never a crash or a hang.
TEST(CompKinds, ArbitraryRecordsEndWithAStatus) {
    std::vector<Trefrigerant*> refrigerants = {r134a(), r744()};
    if (Trefrigerant* blend = refrigerantFor("R407C", 3, 'M')) refrigerants.push_back(blend);
    for (Trefrigerant* r : refrigerants) ASSERT_NE(r, nullptr);

    std::mt19937 rng(20240611);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pick = [&](std::initializer_list<int> values) {
        return *(values.begin() + std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng));
    };
    int ratings = 0, succeeded = 0;
    for (int round = 0; round < 1000; ++round) {
        CompFixture f;
        auto& rec = f.crate.record;
        rec.dataKind = static_cast<std::uint8_t>(pick({0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 99}));
        rec.typeCode = static_cast<std::uint8_t>(pick({0, 1, 2, 9, 10}));
        rec.optionFlags = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng));
        rec.unitFlags = static_cast<std::uint16_t>(pick({0, 1, 2, 3, 4, 5, 6, 7}));
        rec.powerUnit = static_cast<std::uint16_t>(pick({0, 1, 2, 3, 4, 5}));
        rec.lossPowerFlags = static_cast<std::uint16_t>(pick({0, 1, 2, 3}));
        rec.massFlowUnit = static_cast<std::uint16_t>(pick({0, 1, 2}));
        rec.displacement = pick({0, 1, 1, 1}) * uniform(0.0005, 0.02);
        rec.volumeRatio = static_cast<float>(uniform(-3, 4));
        rec.ratingSuperheatFlag = static_cast<std::int16_t>(pick({0, 1}));
        rec.ratingSuction = static_cast<float>(uniform(-10, 40));
        rec.ratingSubcooling = static_cast<float>(uniform(0, 10));
        rec.suctionCorrection = static_cast<float>(uniform(0, 1.5));
        rec.suctionCorrection2 = static_cast<float>(pick({0, 0, 1}) * uniform(0.5, 1.5));
        rec.maxPowerInput = uniform(0, 20);
        rec.minSuperheat = uniform(0, 4);
        for (auto* block : {&rec.blockA, &rec.blockB, &rec.blockC, &rec.blockD})
            for (double& x : *block) x = pick({0, 0, 1}) * uniform(-50, 50) * std::pow(10.0, -3.0 * pick({0, 1, 2}));
        rec.blockA[0] = uniform(-5, 40);
        rec.blockD[0] = uniform(-20, 80);
        const bool pressure = rec.typeCode == 10;
        f.crate.envelopes[0] = boxEnvelope(1, &f.standard, static_cast<float>(uniform(-60, -20)), static_cast<float>(uniform(-10, 25)),
                                           pressure ? 60 : -30, pressure ? 130 : 80, pressure);
        db::TCapControlObject control;
        control.record.kind = static_cast<std::int16_t>(pick({0, 1, 2, 3, 4, 101, 7}));
        for (auto* block : {&control.record.K, &control.record.P, &control.record.M, &control.record.I})
            for (double& x : *block) x = pick({0, 1}) * uniform(-1, 1) * 0.01;
        if (control.record.kind != 0) f.crate.capControl = &control;
        db::TcrateObj second = f.crate;
        second.record.number = 2;
        second.capControl = nullptr;
        const bool modulated = control.record.kind == 0 && pick({0, 1}) == 1;

        Trefrigerant* r = refrigerants[std::uniform_int_distribution<std::size_t>(0, refrigerants.size() - 1)(rng)];
        TComp& comp = f.build(r, modulated ? &second : nullptr);
        comp.SetSpeed(static_cast<float>(pick({0, 1, 1}) * uniform(10, 120)));
        comp.SetModulation(pick({0, 10, 33, 50, 75, 100, 120}));

        TConditions c;
        c.ratingPoint = pick({0, 1}) ? 'D' : 'M';
        c.evapTemp = uniform(-50, 20);
        c.condTemp = uniform(-10, 70);
        c.superheat = uniform(-2, 40);
        c.subcooling = uniform(0, 20);
        c.useReturnGas = pick({0, 1}) == 1;
        c.returnGasTemp = uniform(-20, 50);
        c.gasCoolerOutletTemp = uniform(20, 45);
        c.injectionKind = pick({0, 1, 2});
        c.useAll = pick({0, 1, 1, 1}) == 1;
        c.usefulSuperheat = uniform(0, 30);
        c.advanced = pick({0, 0, 1}) == 1;
        c.liquidLineRise = uniform(0, 5);
        Complete(c, r);
        const int mode = pick({0, 1, 2, 5});
        const int s = comp.Calculate(c, mode);
        ++ratings;
        if (s >= 0) ++succeeded;
        ASSERT_GE(s, -25) << round;
        ASSERT_LE(s, 8) << round;
        for (int k = 0; k < kResultCount; ++k) ASSERT_TRUE(std::isfinite(comp.GetValue(k))) << round << " kind " << k;
        if (round % 10 == 0) {
            c.capacity = uniform(0, 30);
            const int p = comp.MatchModulation(c, mode);
            EXPECT_GE(p, 0);
            EXPECT_LE(p, 100);
            double optimum = 0;
            const int os = comp.OptimumDischargePressure(c, optimum);
            EXPECT_GE(os, -25);
            EXPECT_TRUE(std::isfinite(optimum));
        }
    }
    // The records are arbitrary, yet some of them rate.
    EXPECT_GT(succeeded, 0) << ratings;
}
