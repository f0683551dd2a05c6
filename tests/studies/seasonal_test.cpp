// The seasonal calculation against single ratings worked by hand, and the running cost.
#include "studies/running_cost.h"
#include "studies/seasonal.h"

#include "engine/unit_fixture.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

using testing::UnitFixture;

Tplace placeOf(std::vector<std::array<double, 3>> bins) {
    db::PlaceRecord r;
    r.name = "Test";
    for (std::size_t i = 0; i < bins.size(); ++i) {
        r.temperature[i] = static_cast<float>(bins[i][0]);
        r.dayHours[i] = static_cast<std::int32_t>(bins[i][1]);
        r.nightHours[i] = static_cast<std::int32_t>(bins[i][2]);
    }
    return Tplace(r);
}

// A refrigeration scroll for R404A (polynomial data) at −10 °C evaporating, 10 K superheat.
struct SeasonalCase : ::testing::Test {
    UnitFixture fixture;
    TComp* comp = nullptr;
    TConditions conditions;

    void SetUp() override {
        ASSERT_NE(testing::r404a(), nullptr);
        comp = &fixture.comp.build(testing::r404a());
        conditions = testing::conditionsFor(*testing::r404a(), -10, 30, 10, 0);
    }

    // Capacity and power of one rating at −10 °C evaporating and a condensing temperature.
    std::pair<double, double> rating(double condensing, double evaporating = -10) {
        TConditions c = conditions;
        c.evapTemp = c.satSuctionTemp = evaporating;
        c.condTemp = c.satDischargeTemp = condensing;
        EXPECT_GE(comp->CalculateWithRatio(c, 1.0), 0);
        return {comp->GetValue(1), comp->GetValue(2)};
    }

    SeasonalInput input(const Tplace& place, double dayLoad, double nightPercent) {
        SeasonalInput in;
        in.product = comp;
        in.place = &place;
        in.conditions = conditions;
        in.conditions.capacity = dayLoad;
        in.conditions.nightLoadPercent = nightPercent;
        in.aboveAmbient = 5;
        in.minCondensing = 20;
        return in;
    }
};

// Bin 1: 10 °C, 1,000 day hours, condensing raised to the 20 °C minimum; bin 2: 20 °C, 1,000
// night hours, condensing at 25 °C. Day load half the capacity at −10/20 °C, night load 60 %.
TEST_F(SeasonalCase, TwoBinPlaceMatchesTheHandCalculationFromSingleRatings) {
    const Tplace place = placeOf({{10, 1000, 0}, {20, 0, 1000}});
    const auto [q20, p20] = rating(20);
    const auto [q25, p25] = rating(25);
    const double load = q20 / 2;
    const SeasonalResult r = CalculateSeasonal(input(place, load, 60));

    const double dayEnergy = 500 * p20;
    const double nightEnergy = 1000 * p25 * (0.6 * load) / q25;
    EXPECT_NEAR(r.dayEnergy, dayEnergy, 1e-3 * dayEnergy);
    EXPECT_NEAR(r.nightEnergy, nightEnergy, 1e-3 * nightEnergy);
    const double cooling = 1000 * load + 1000 * 0.6 * load;
    EXPECT_NEAR(r.seasonalEfficiency, cooling / (dayEnergy + nightEnergy), 1e-3 * r.seasonalEfficiency);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.bins.size(), 2u);
    EXPECT_DOUBLE_EQ(r.bins[0].condensing, 20.0);
    EXPECT_DOUBLE_EQ(r.bins[1].condensing, 25.0);
    EXPECT_NEAR(r.bins[0].day.runHours, 500, 1e-6);
    EXPECT_GT(r.heatRejection, cooling);
    EXPECT_DOUBLE_EQ(comp->GetValue(kSeasonalEfficiencyKind), r.seasonalEfficiency);
}

TEST_F(SeasonalCase, RunHoursFollowTheRatioOfLoadToCapacity) {
    const Tplace place = placeOf({{15, 800, 400}});
    const double q = rating(20).first;
    struct Case {
        double load, dayRun, nightRun;
    } cases[] = {{q, 800, 400}, {q / 2, 400, 200}, {0, 0, 0}};
    for (const auto& c : cases) {
        const SeasonalResult r = CalculateSeasonal(input(place, c.load, 100));
        EXPECT_NEAR(r.bins[0].day.runHours, c.dayRun, 1e-6) << c.load;
        EXPECT_NEAR(r.bins[0].night.runHours, c.nightRun, 1e-6) << c.load;
        EXPECT_EQ(r.status, 0);
    }
    // No load: no energy, and no seasonal efficiency either.
    EXPECT_EQ(CalculateSeasonal(input(place, 0, 50)).seasonalEfficiency, 0.0);
}

TEST_F(SeasonalCase, CapacityBelowTheLoadCountsNoEnergyInThatPeriodAndReportsStatusFour) {
    const Tplace place = placeOf({{15, 800, 400}});
    const double q = rating(20).first;
    // Day load above the capacity, night load (40 %) below it: night energy only.
    const SeasonalResult r = CalculateSeasonal(input(place, 1.5 * q, 40));
    EXPECT_EQ(r.status, kStatusCapacityTooLow);
    EXPECT_EQ(r.dayEnergy, 0.0);
    EXPECT_GT(r.nightEnergy, 0.0);
    EXPECT_TRUE(r.bins[0].day.capacityTooLow);
    EXPECT_EQ(comp->status(), kStatusCapacityTooLow);
    EXPECT_DOUBLE_EQ(comp->GetValue(kSeasonalEfficiencyKind), r.seasonalEfficiency);
}

TEST_F(SeasonalCase, CustomLoadsReplaceTheRecordsLoadsOnlyWhereSet) {
    Tplace place = placeOf({{15, 1000, 1000}, {20, 1000, 1000}});
    const double q = rating(20).first;
    SeasonalInput in = input(place, q / 2, 50);
    in.customLoads = true;
    place.setCustomDayLoad(2, q / 4);      // bin 2: its own day load, the record's night percentage
    place.setCustomNightPercent(1, 100);  // bin 1: the record's day load, its own night percentage
    const SeasonalResult r = CalculateSeasonal(in);
    EXPECT_DOUBLE_EQ(r.bins[0].day.load, q / 2);
    EXPECT_DOUBLE_EQ(r.bins[0].night.load, q / 2);
    EXPECT_FLOAT_EQ(static_cast<float>(r.bins[1].day.load), static_cast<float>(q / 4));  // kept as a float
    EXPECT_FLOAT_EQ(static_cast<float>(r.bins[1].night.load), static_cast<float>(q / 8));
    in.customLoads = false;
    const SeasonalResult off = CalculateSeasonal(in);
    EXPECT_DOUBLE_EQ(off.bins[1].day.load, q / 2);
    EXPECT_DOUBLE_EQ(off.bins[0].night.load, q / 4);
}

TEST_F(SeasonalCase, APackOfThreeUsesThreeTimesTheEnergyOfOneAtThreeTimesTheLoad) {
    const Tplace place = placeOf({{0, 2000, 2000}, {10, 1500, 1500}, {25, 600, 1160}});
    const double q = rating(20).first;
    const SeasonalResult one = CalculateSeasonal(input(place, q / 3, 50));
    SeasonalInput pack = input(place, 999, 50);  // the pack's day load is its design load
    pack.kind = SeasonalKind::Pack;
    pack.count = 3;
    pack.designLoad = q;
    const SeasonalResult three = CalculateSeasonal(pack);
    EXPECT_NEAR(three.energy(), 3 * one.energy(), 1e-9 * three.energy());
    EXPECT_NEAR(three.heatRejection, 3 * one.heatRejection, 1e-9 * three.heatRejection);
    EXPECT_NEAR(three.seasonalEfficiency, one.seasonalEfficiency, 1e-9);
}

TEST_F(SeasonalCase, FloatingHeadDownToTenDegreesUsesLessEnergyThanTwenty) {
    const Tplace place = placeOf({{-5, 300, 500}, {0, 500, 700}, {5, 900, 1000}, {10, 1000, 900},
                                  {15, 900, 700}, {20, 600, 300}, {25, 300, 100}, {30, 60, 0}});
    const double q = rating(40).first;
    RunningCostInput in;
    in.design = input(place, 0.6 * q, 66.7);
    in.dayPrice = 0.2;
    in.nightPrice = 0.1;
    in.compare = true;
    in.optionB.minCondensing = 10;
    const RunningCostResult r = CalculateRunningCost(in);
    ASSERT_TRUE(r.a.ok());
    ASSERT_TRUE(r.b.ok());
    EXPECT_LT(r.b.seasonal.energy(), 0.9 * r.a.seasonal.energy());
    EXPECT_GT(r.b.seasonal.seasonalEfficiency, r.a.seasonal.seasonalEfficiency);
    // The cost is the day energy at the day price plus the night energy at the night price.
    for (const RunningCostOption* o : {&r.a, &r.b})
        EXPECT_NEAR(o->cost, 0.2 * o->seasonal.dayEnergy + 0.1 * o->seasonal.nightEnergy, 1e-9 * o->cost);
    // The night price changes the cost only.
    in.nightPrice = 0.3;
    const RunningCostResult dearer = CalculateRunningCost(in);
    EXPECT_DOUBLE_EQ(dearer.a.seasonal.energy(), r.a.seasonal.energy());
    EXPECT_GT(dearer.a.cost, r.a.cost);
}

TEST_F(SeasonalCase, OptionsChangeEvaporatingAndSubcoolingOfTheirOwnRecordOnly) {
    const Tplace place = placeOf({{10, 100, 100}});
    const SeasonalInput design = input(place, 3, 50);
    RunningCostChanges b;
    b.evaporating = -15;
    b.subcooling = 4;
    const SeasonalInput caseB = OptionCase(design, b);
    EXPECT_EQ(caseB.conditions.evapTemp, -15);
    EXPECT_EQ(caseB.conditions.satSuctionTemp, -15);
    EXPECT_EQ(caseB.conditions.subcooling, 4);
    EXPECT_EQ(caseB.conditions.compSubcooling, 4);
    EXPECT_EQ(caseB.minCondensing, design.minCondensing);
    RunningCostInput in;
    in.design = design;
    in.compare = true;
    in.optionB = b;
    const RunningCostResult r = CalculateRunningCost(in);
    EXPECT_GT(r.b.seasonal.energy(), r.a.seasonal.energy());  // colder evaporating costs more
    in.compare = false;
    const RunningCostResult notCompared = CalculateRunningCost(in);
    EXPECT_DOUBLE_EQ(notCompared.a.seasonal.energy(), r.a.seasonal.energy());
}

TEST_F(SeasonalCase, LineLossesOfSystemConditionsLowerTheCompressorsSuction) {
    const Tplace place = placeOf({{10, 1000, 1000}});
    SeasonalInput in = input(place, 2, 50);
    const SeasonalResult plain = CalculateSeasonal(in);
    in.conditions.advanced = true;
    in.conditions.suctionLineDrop = 3;
    in.conditions.useAll = true;
    const SeasonalResult system = CalculateSeasonal(in);
    ASSERT_EQ(system.status, 0);
    EXPECT_LT(system.bins[0].capacity, plain.bins[0].capacity);
    EXPECT_NEAR(system.bins[0].capacity, rating(20, -13).first, 1e-6);
}

TEST_F(SeasonalCase, AFailedBinKeepsTheOthersAndReportsTheFailure) {
    // 80 °C condensing lies outside the envelope (condensing 10 to 70 °C).
    const Tplace place = placeOf({{10, 1000, 0}, {75, 100, 0}});
    const SeasonalResult r = CalculateSeasonal(input(place, 1, 50));
    EXPECT_LT(r.status, 0);
    EXPECT_GT(r.dayEnergy, 0);
    EXPECT_EQ(r.bins[1].day.energy, 0);
    EXPECT_EQ(comp->status(), r.status);
}

TEST_F(SeasonalCase, NothingToRateGivesZeroResults) {
    const Tplace place = placeOf({{10, 10, 10}});
    SeasonalInput in = input(place, 1, 50);
    in.product = nullptr;
    EXPECT_LT(CalculateSeasonal(in).status, 0);
    in = input(place, 1, 50);
    in.place = nullptr;
    const SeasonalResult r = CalculateSeasonal(in);
    EXPECT_LT(r.status, 0);
    EXPECT_EQ(r.energy(), 0);
}

struct UnitSeasonal : ::testing::Test {
    UnitFixture fixture;
    Tunit* unit = nullptr;
    TConditions conditions;
    void SetUp() override {
        ASSERT_NE(testing::r404a(), nullptr);
        unit = &fixture.build();
        conditions = testing::unitConditions(-10, 32);
        Complete(conditions, testing::r404a());
    }
};

TEST_F(UnitSeasonal, AUnitBalancesAtEachBinWithTheMinimumAsFloor) {
    const Tplace place = placeOf({{0, 1000, 1000}, {25, 500, 500}});
    TConditions at25 = conditions;
    at25.ambientTemp = 25;
    ASSERT_GE(unit->CalculateWithMinimum(at25, 20), 0);
    const double q25 = unit->GetValue(1), p25 = unit->GetValue(2);
    SeasonalInput in;
    in.product = unit;
    in.place = &place;
    in.conditions = conditions;
    in.conditions.capacity = q25 / 2;
    in.conditions.nightLoadPercent = 50;
    in.minCondensing = 20;
    const SeasonalResult r = CalculateSeasonal(in);
    ASSERT_EQ(r.status, 0);
    EXPECT_GE(r.bins[0].condensing, 20 - 1e-9);
    EXPECT_NEAR(r.bins[1].day.energy, 250 * p25, 1e-6 * p25);

    // A network of the unit as master and two slaves: three times the capacity.
    in.kind = SeasonalKind::Network;
    in.slave = unit;
    in.count = 2;
    in.conditions.totalNetCapacity = static_cast<float>(3 * q25 / 2);
    const SeasonalResult net = CalculateSeasonal(in);
    ASSERT_EQ(net.status, 0);
    EXPECT_NEAR(net.bins[1].capacity, 3 * q25, 1e-6);
    EXPECT_NEAR(net.energy(), 3 * r.energy(), 1e-3 * net.energy());
    EXPECT_EQ(net.heatRejection, 0.0);
}

}  // namespace
}  // namespace tavrel

namespace tavrel {
namespace {

// A variable-speed compressor whose capacity is 10 kW + 0.1 kW per Hz (power 3 kW + 0.02 kW
// per Hz) at any temperature: the speed is matched to the design load in every bin, whatever
// the bin's own load, and the compressor cycles to meet the bin's load at that speed.
TEST(SeasonalVariableSpeed, TheSpeedIsMatchedToTheDesignLoad) {
    Trefrigerant* r = testing::r404a();
    ASSERT_NE(r, nullptr);
    testing::CompFixture f;
    db::TCapControlObject cc;
    cc.record.kind = 2;
    cc.record.K = {0.1};
    cc.record.P = {0.02};
    f.crate.capControl = &cc;
    f.crate.record.nominalSpeed = 50;
    TComp& comp = f.build(r);
    ASSERT_TRUE(comp.IsVariableSpeed());
    Tplace place = placeOf({{5, 1000, 0}, {15, 1000, 0}});
    place.setCustomDayLoad(2, 6.5);
    SeasonalInput in;
    in.product = &comp;
    in.place = &place;
    in.conditions = testing::conditionsFor(*r, -10, 30, 10, 0);
    in.conditions.capacity = 13;  // the design load: 31 Hz is the lowest whole speed above it
    in.customLoads = true;
    const SeasonalResult res = CalculateSeasonal(in);
    ASSERT_EQ(res.status, 0);
    for (const SeasonalBin& b : res.bins) {
        EXPECT_NEAR(b.capacity, 10 + 31 * 0.1, 1e-6) << b.bin;
        EXPECT_NEAR(b.power, 3 + 31 * 0.02, 1e-6) << b.bin;
    }
    EXPECT_NEAR(res.bins[0].day.runHours, 1000 * 13 / 13.1, 1e-6);
    EXPECT_NEAR(res.bins[1].day.runHours, 1000 * 6.5 / 13.1, 1e-6);
}

}  // namespace
}  // namespace tavrel
