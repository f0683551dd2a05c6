// TEWI (EN 378-1:2016 Annex B: TEWI = GWP·L·n + GWP·m·(1 − α) + n·E·β) against hand
// calculations, the EU leak-check bands, refused inputs, and TEWI beside the running cost.
#include "studies/running_cost.h"
#include "studies/tewi.h"

#include "engine/unit_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrel {
namespace {

// R404A on the AR4 basis: 0.44 × 3500 (R125) + 0.04 × 1430 (R134a) + 0.52 × 4470 (R143a)
// = 1540 + 57.2 + 2324.4 = 3921.6 (IPCC AR4 WG1 Table 2.14; the EU figure 3922).
constexpr double kGwpR404aAR4 = 3921.6;
// R449A on the AR4 basis: 0.243 × 675 (R32) + 0.247 × 3500 (R125) + 0.253 × 4 (R1234yf)
// + 0.257 × 1430 (R134a) = 164.025 + 864.5 + 1.012 + 367.51 = 1397.047 (the EU figure 1397).
constexpr double kGwpR449aAR4 = 1397.047;

TewiInput sample() {
    TewiInput in;
    in.refrigerant = "R404A";
    in.charge = 25;           // kg
    in.leakagePercent = 10;   // % a year: L = 2.5 kg a year
    in.lifetime = 15;         // years
    in.recovery = 0.75;
    in.annualEnergy = 40000;  // kWh a year
    in.emissionFactor = 0.4;  // kg CO2 per kWh
    return in;
}

TEST(Tewi, AgreesWithTheHandCalculationAndSplitsDirectAndIndirect) {
    // leakage       3921.6 × 2.5 kg/a × 15 a   = 147 060 kg CO2e
    // not recovered 3921.6 × 25 kg × (1 − 0.75) =  24 510 kg CO2e
    // direct                                     = 171 570 kg CO2e
    // indirect      15 a × 40 000 kWh/a × 0.4    = 240 000 kg CO2e
    // TEWI                                       = 411 570 kg CO2e
    const TewiInput in = sample();
    ASSERT_EQ(CheckTewiInput(in), "");
    const TewiResult r = CalculateTewi(in);
    EXPECT_NEAR(r.gwp, kGwpR404aAR4, 1e-9);
    EXPECT_NEAR(r.leakage, 147060, 0.001 * 147060);
    EXPECT_NEAR(r.recoveryLoss, 24510, 0.001 * 24510);
    EXPECT_NEAR(r.direct, 171570, 0.001 * 171570);
    EXPECT_NEAR(r.indirect, 240000, 0.001 * 240000);
    EXPECT_NEAR(r.total, 411570, 0.001 * 411570);
    // The charge: 3921.6 × 25 kg = 98.04 t CO2e, in the band from 50 t (every 6 months, 12 with
    // a leak-detection system).
    EXPECT_NEAR(r.chargeCo2e, 98.04, 1e-9);
    EXPECT_EQ(r.leakCheck.threshold, 50);
    EXPECT_EQ(r.leakCheck.months, 6);
    EXPECT_EQ(r.leakCheck.monthsWithDetection, 12);
}

TEST(Tewi, TheGwpBasisChangesTheDirectPartButNotTheChargesCo2Equivalent) {
    TewiInput in = sample();
    in.basis = props::GwpBasis::AR6;
    const TewiResult r = CalculateTewi(in);
    // AR6 (IPCC AR6 WG1 Table 7.SM.7): 0.44 × 3740 + 0.04 × 1530 + 0.52 × 5810 = 1645.6 + 61.2 + 3021.2 = 4728.
    EXPECT_NEAR(r.gwp, 4728.0, 1e-9);
    EXPECT_NEAR(r.direct, 4728.0 * (2.5 * 15 + 25 * 0.25), 1e-6);  // 206 850 kg CO2e
    EXPECT_NEAR(r.chargeCo2e, 98.04, 1e-9);  // the EU figure stays on AR4
}

TEST(Tewi, LeakCheckBandsOfTheEuThresholds) {
    const struct {
        double tonnes, threshold;
        int months, withDetection;
    } cases[] = {{0, 0, 0, 0},     {4.99, 0, 0, 0},   {5, 5, 12, 24},    {49.99, 5, 12, 24},
                 {50, 50, 6, 12},  {499, 50, 6, 12},  {500, 500, 3, 6},  {5000, 500, 3, 6}};
    for (const auto& c : cases) {
        const LeakCheck l = LeakCheckFor(c.tonnes);
        EXPECT_EQ(l.threshold, c.threshold) << c.tonnes;
        EXPECT_EQ(l.months, c.months) << c.tonnes;
        EXPECT_EQ(l.monthsWithDetection, c.withDetection) << c.tonnes;
    }
}

TEST(Tewi, BadInputsAreRefusedEachWithItsOwnMessage) {
    const struct {
        const char* what;
        void (*spoil)(TewiInput&);
    } cases[] = {
        {"unknown refrigerant", [](TewiInput& in) { in.refrigerant = "R999X"; }},
        {"negative charge", [](TewiInput& in) { in.charge = -1; }},
        {"leakage above 100 %", [](TewiInput& in) { in.leakagePercent = 100.5; }},
        {"negative leakage", [](TewiInput& in) { in.leakagePercent = -1; }},
        {"lifetime 0", [](TewiInput& in) { in.lifetime = 0; }},
        {"recovery above 1", [](TewiInput& in) { in.recovery = 1.5; }},
        {"negative energy", [](TewiInput& in) { in.annualEnergy = -10; }},
        {"negative emission factor", [](TewiInput& in) { in.emissionFactor = -0.1; }},
        {"charge not a number", [](TewiInput& in) { in.charge = std::nan(""); }},
    };
    std::set<std::string> messages;
    for (const auto& c : cases) {
        TewiInput in = sample();
        c.spoil(in);
        const std::string message = CheckTewiInput(in);
        EXPECT_FALSE(message.empty()) << c.what;
        messages.insert(message);
        EXPECT_EQ(CalculateTewi(in).total, 0.0) << c.what;
    }
    EXPECT_EQ(messages.size(), std::size(cases) - 2);  // negative and too large share one message
    // The edges are accepted: no charge, no leakage, all recovered, 100 % a year.
    TewiInput edge = sample();
    edge.charge = 0;
    edge.recovery = 1;
    edge.leakagePercent = 100;
    EXPECT_EQ(CheckTewiInput(edge), "");
}

// A running-cost comparison of one duty: option A the test scroll in R404A, option B the same
// compressor in R449A; TEWI for both from each option's own annual energy.
TEST(Tewi, ARunningCostComparisonCarriesTewiForBothOptions) {
    Trefrigerant* r404a = testing::r404a();
    Trefrigerant* r449a = testing::refrigerantFor("R449A", 3, 'D');
    ASSERT_NE(r404a, nullptr);
    ASSERT_NE(r449a, nullptr);
    testing::CompFixture a, b;
    TComp& compA = a.build(r404a);
    TComp& compB = b.build(r449a);

    db::PlaceRecord record;
    record.name = "Test";
    record.temperature[0] = 10;
    record.dayHours[0] = 3000;
    record.nightHours[0] = 2000;
    record.temperature[1] = 25;
    record.dayHours[1] = 1500;
    record.nightHours[1] = 500;
    const Tplace place(record);

    RunningCostInput in;
    in.design.product = &compA;
    in.design.place = &place;
    in.design.conditions = testing::conditionsFor(*r404a, -10, 30, 10, 0);
    in.design.conditions.capacity = 5;
    in.design.conditions.nightLoadPercent = 60;
    in.design.aboveAmbient = 5;
    in.design.minCondensing = 20;
    in.compare = true;
    in.optionB.product = &compB;
    TewiInput tewi = sample();
    tewi.refrigerant.clear();  // each option's own
    tewi.annualEnergy = 0;
    in.tewi = tewi;

    const RunningCostResult r = CalculateRunningCost(in);
    ASSERT_TRUE(r.a.ok());
    ASSERT_TRUE(r.b.ok());
    ASSERT_TRUE(r.a.tewi.has_value()) << r.a.tewiError;
    ASSERT_TRUE(r.b.tewi.has_value()) << r.b.tewiError;
    // Direct: GWP × (2.5 kg/a × 15 a + 25 kg × 0.25) = GWP × 43.75 kg.
    EXPECT_NEAR(r.a.tewi->direct, kGwpR404aAR4 * 43.75, 0.001 * kGwpR404aAR4 * 43.75);
    EXPECT_NEAR(r.b.tewi->direct, kGwpR449aAR4 * 43.75, 0.001 * kGwpR449aAR4 * 43.75);
    // Indirect: 15 a × each option's annual energy × 0.4 kg/kWh.
    for (const RunningCostOption* o : {&r.a, &r.b}) {
        ASSERT_GT(o->seasonal.energy(), 0);
        EXPECT_NEAR(o->tewi->indirect, 15 * o->seasonal.energy() * 0.4, 0.001 * o->tewi->indirect);
        EXPECT_NEAR(o->tewi->total, o->tewi->direct + o->tewi->indirect, 1e-9 * o->tewi->total);
    }
    // Without a TEWI input the options carry none; a bad one is refused with its message.
    in.tewi.reset();
    EXPECT_FALSE(CalculateRunningCost(in).a.tewi.has_value());
    tewi.lifetime = 0;
    in.tewi = tewi;
    const RunningCostResult refused = CalculateRunningCost(in);
    EXPECT_FALSE(refused.a.tewi.has_value());
    EXPECT_EQ(refused.a.tewiError, CheckTewiInput([&] {
                  TewiInput t = tewi;
                  t.refrigerant = "R404A";
                  return t;
              }()));
}

}  // namespace
}  // namespace tavrel
