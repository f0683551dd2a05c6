// Vapour-injection compressors (the economiser balance and its iteration, the mid-point
// iteration of blends) and the optimum discharge pressure of transcritical CO2 compressors.
#include "engine/injection.h"

#include "comp_fixture.h"

#include <cmath>

using namespace tavrel;
using namespace tavrel::testing;

namespace {

// A data kind 4 compressor: 10 kW, 3 kW and 58.5 g/s at the rating basis (10 K superheat, no
// subcooling): the economiser cools the liquid to about 20 °C at -10/40 °C with R134a.
void makeKind4(CompFixture& f) {
    auto& rec = f.crate.record;
    rec.dataKind = 4;
    rec.massFlowUnit = 2;
    rec.blockD[0] = 58.5;
}

}  // namespace

// At its rating basis the injection rating reproduces the data: the economiser iteration starts
// and ends at the data's liquid temperature, so capacity and power are the polynomials' (to the
// tolerance of the suction correction's solution).
TEST(CompInjection, Kind4AtTheRatingBasis) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    makeKind4(f);
    TComp& comp = f.build(r);
    EXPECT_TRUE(comp.HasVapourInjection());
    const TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    EXPECT_NEAR(comp.GetValue(1), 10.0, 1e-4 * 10.0);
    EXPECT_NEAR(comp.GetValue(2), 3.0, 1e-4 * 3.0);
    EXPECT_NEAR(comp.GetValue(7), 58.5, 1e-4 * 58.5);

    // The liquid leaving the economiser and the intermediate state, by hand.
    const double ps = r->DewPressure(-10), pd = r->DewPressure(40);
    const double tLeaving = r->LiquidTemperatureAtEnthalpy(r->VapourEnthalpy(ps, 0.0) - 10.0 / 0.0585, pd);
    const double pInter = r->BubblePressure(tLeaving - 5.0);
    EXPECT_NEAR(comp.GetValue(12), tLeaving, 1e-9);
    EXPECT_NEAR(comp.GetValue(26), pInter, 1e-9);
    EXPECT_NEAR(comp.GetValue(14), r->DewTemperature(pInter), 1e-9);
    EXPECT_NEAR(comp.GetValue(25), tLeaving - 5.0, 1e-6);
    EXPECT_GT(comp.GetValue(26), ps);
    EXPECT_LT(comp.GetValue(26), pd);

    // Economiser balance: the injected vapour takes up what the liquid gives.
    const double tVapour = r->DewTemperature(pInter) + 5.0;
    const double injected = comp.GetValue(24) / 1000.0;
    const double hEntering = r->LiquidEnthalpy(pd, 40.0);
    EXPECT_NEAR(comp.GetValue(19), injected * (r->VapourEnthalpy(pInter, tVapour) - hEntering), 1e-9);
    const double mainFlow = comp.GetValue(7) / 1000.0;
    EXPECT_NEAR(injected * (r->VapourEnthalpy(pInter, tVapour) - hEntering),
                mainFlow * (hEntering - r->LiquidEnthalpy(pd, tLeaving)), 1e-9);
    EXPECT_GT(comp.GetValue(10), r->DewTemperature(pd));
}

// Injection kind 0 takes 5 K approach and 5 K injected superheat whatever the record holds;
// the other kinds take the record's values.
TEST(CompInjection, InjectionKindSettings) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    CompFixture f;
    makeKind4(f);
    TComp& comp = f.build(r);
    TConditions c = conditionsFor(*r, -10, 40, 15, 3);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    const Results automatic = comp.results();
    c.economiserApproach = 10;
    c.injectionSuperheat = 12;
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    for (int k = 1; k <= 28; ++k) EXPECT_EQ(comp.GetValue(k), automatic[static_cast<std::size_t>(k)]) << k;
    c.injectionKind = 1;
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    EXPECT_LT(comp.GetValue(26), automatic[26]);  // a wider approach: a lower intermediate pressure
}

// The liquid temperature reported is never above the liquid entering the economiser; a data
// kind 3 compressor gives the intermediate temperature by its polynomial.
TEST(CompInjection, ReportedLiquidTemperatureAndKind3) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    for (double subcooling : {0.0, 5.0, 20.0, 35.0}) {
        CompFixture f;
        makeKind4(f);
        TComp& comp = f.build(r);
        const TConditions c = conditionsFor(*r, -10, 40, 10, subcooling);
        const int s = comp.Calculate(c, 0);
        ASSERT_GE(s, 0) << subcooling;
        EXPECT_LE(comp.GetValue(12), 40.0 - subcooling + 1e-12) << subcooling;
    }

    CompFixture f;
    f.crate.record.dataKind = 3;
    f.crate.record.blockD[0] = 12.0;  // intermediate dew temperature, °C
    TComp& comp = f.build(r);
    const TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    ASSERT_EQ(comp.Calculate(c, 0), 0);
    const double pInter = r->DewPressure(12.0);
    EXPECT_NEAR(comp.GetValue(26), pInter, 1e-3 * pInter);
    EXPECT_NEAR(comp.GetValue(12), r->BubbleTemperature(pInter) + 5.0, 0.15);
    EXPECT_NEAR(comp.GetValue(1), 10.0, 1e-4 * 10.0);
}

// The economiser iteration: 0.1 K steps from the start towards the injection volume ratio; it
// stops within 0.01 of it, on crossing it, or after 101 trials.
TEST(CompInjection, EconomiserIteration) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    EconomiserBalance b;
    b.dischargePressure = r->DewPressure(40);
    b.bubbleTemperature = 40;
    b.credited = 0;
    b.approach = 5;
    b.massFlow = 0.06;
    b.displacement = 0.003;
    b.volumeRatio = InjectionVolumeRatio(*r, b, 18.0);
    int trials = 0;
    const double found = EconomiserLiquidTemperature(*r, b, 21.0, &trials);
    // Within the ratio's tolerance, or the last step before the ratio crossed.
    EXPECT_NEAR(found, 18.0, 0.25);
    EXPECT_LE(std::abs(InjectionVolumeRatio(*r, b, found) - b.volumeRatio), 0.01);
    EXPECT_GT(trials, 1);
    EXPECT_LE(trials, 101);

    // A ratio out of reach: the search ends after 101 trials, 101 steps from the start.
    b.volumeRatio = 1e6;
    const double capped = EconomiserLiquidTemperature(*r, b, 21.0, &trials);
    EXPECT_EQ(trials, 101);
    EXPECT_NEAR(capped, 21.0 - 10.1, 1e-9);
}

// A vapour-injection compressor rated at the mid point of a blend: the evaporating dew
// temperature is iterated until the mid point of the liquid leaving the economiser is the
// requested one.
TEST(CompInjection, MidPointIterationOfABlend) {
    Trefrigerant* r = refrigerantFor("R407C", 22, 'M');
    if (r == nullptr) GTEST_SKIP() << "R407C not available";
    CompFixture f;
    makeKind4(f);
    TComp& comp = f.build(r);
    TConditions c;
    c.ratingPoint = 'M';
    c.evapTemp = -10;
    c.condTemp = 40;
    c.superheat = 10;
    ASSERT_EQ(Complete(c, r), 0);
    const int s = comp.Calculate(c, 0);
    ASSERT_GE(s, 0);
    const double pDischarge = r->MeanPressure(40.0);
    const double tBubble = r->BubbleTemperature(pDischarge);
    double ignored = 0;
    const double mid = r->MidPointEvapTemperature(tBubble - comp.GetValue(12), pDischarge, comp.GetValue(21), ignored);
    EXPECT_NEAR(mid, -10.0, 0.002);
    EXPECT_NEAR(comp.GetValue(22), r->DewPressure(r->DewTemperature(pDischarge)), 1e-6);
}

// Transcritical CO2 (data kind 6, polynomials in evaporating temperature and discharge
// pressure): the pressure search lands within 0.5 bar of the best COP of a 0.1-bar sweep.
TEST(CompInjection, OptimumDischargePressureOfTranscriticalCo2) {
    Trefrigerant* co2 = r744();
    ASSERT_NE(co2, nullptr);
    CompFixture f;
    auto& rec = f.crate.record;
    rec.dataKind = 6;
    rec.typeCode = 10;
    rec.blockD = {0.156, 0.0042, -0.0004, 0, 0, 0, 0, 0, 0, 0};  // kg/s
    rec.blockB = {1.0, 0.0, 0.075, 0, -0.001, 0, 0, 0, 0, 0};    // kW
    f.crate.envelopes[0] = boxEnvelope(1, &f.standard, -40, 0, 75, 120, true);
    TComp& comp = f.build(co2);
    EXPECT_TRUE(comp.IsTranscritical());

    TConditions c;
    c.evapTemp = -10;
    c.condTemp = 40;
    c.gasCoolerOutletTemp = 35;
    c.superheat = 10;
    ASSERT_EQ(Complete(c, co2), 0);

    double bestPressure = 0, bestCop = -1;
    for (int i = 0; i <= 450; ++i) {
        const double p = 75.0 + 0.1 * i;
        TConditions at = c;
        at.condPressure = at.dischargePressure = p;
        if (comp.Calculate(at, 0) < 0) continue;
        if (comp.GetValue(4) > bestCop) {
            bestCop = comp.GetValue(4);
            bestPressure = p;
        }
    }
    ASSERT_GT(bestCop, 0.0);
    ASSERT_GT(bestPressure, 76.0);
    ASSERT_LT(bestPressure, 119.0);
    double optimum = 0;
    ASSERT_EQ(comp.OptimumDischargePressure(c, optimum), 0);
    EXPECT_NEAR(optimum, bestPressure, 0.5);

    // A gas cooler at or below the critical temperature: the condensing pressure of the liquid,
    // without a rating.
    comp.Calculate(c, 0);
    const Results before = comp.results();
    TConditions subcritical = c;
    subcritical.gasCoolerOutletTemp = 30;
    subcritical.liquidTemp = 25;
    ASSERT_EQ(comp.OptimumDischargePressure(subcritical, optimum), 0);
    EXPECT_NEAR(optimum, co2->BubblePressure(25), 1e-12);
    EXPECT_EQ(comp.results(), before);

    // Other refrigerants keep the condensing pressure; without envelope limits: -6.
    CompFixture plain;
    TComp& other = plain.build(r134a());
    EXPECT_EQ(other.OptimumDischargePressure(c, optimum), 0);
    EXPECT_EQ(optimum, c.condPressure);
    CompFixture bare;
    bare.crate.record = rec;
    bare.crate.envelopes = {};
    TComp& noEnvelope = bare.build(co2);
    EXPECT_EQ(noEnvelope.OptimumDischargePressure(c, optimum), -6);
}
