// Heat-pump season at a climate place: the run-time sharing of heating and hot water, the
// outlet and load lines, the bins in use, and a shipped heat pump's season checked by balances.
#include "studies/hp_season.h"

#include "shipped_catalogue.h"
#include "engine/heat_pump.h"
#include "studies/places.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrel {
namespace {

HpSeasonPart part(double load, double capacity, double power, int status = 0) {
    HpSeasonPart p;
    p.load = load;
    p.capacity = capacity;
    p.power = power;
    p.status = status;
    return p;
}

struct ShareCase {
    const char* what;
    double hours;
    HpSeasonPart heating, dhw;
    // expected: heating run h, heating input, heating direct, dhw run %, dhw input, dhw delivered, dhw direct
    double hRun, hInput, hDirect, dPercent, dInput, dDelivered, dDirect;
};

TEST(HpSeason, HeatingAndHotWaterShareTheBin) {
    // By hand: heating 7 of 10 kW runs 70 h of 100; hot water 4 of 8 kW would need 50 %, gets
    // the 30 % left (240 kWh at 8 kW); the other 400 − 240 = 160 kWh is direct heating.
    const ShareCase cases[] = {
        {"70 % + 50 %", 100, part(7, 10, 3), part(4, 8, 4), 70, 210, 0, 30, 120, 240, 160},
        {"both fit", 100, part(5, 10, 3), part(2, 8, 4), 50, 150, 0, 25, 100, 200, 0},
        {"too small for heating", 100, part(12, 10, 3), part(4, 8, 4), 100, 300, 200, 0, 0, 0, 400},
        {"heating fails", 100, part(6, 10, 3, -2), part(4, 8, 4), 0, 0, 600, 50, 200, 400, 0},
        {"hot water fails", 100, part(6, 10, 3), part(4, 8, 4, -2), 60, 180, 0, 0, 0, 0, 400},
        {"no hot water", 100, part(6, 10, 3), part(0, 8, 4), 60, 180, 0, 0, 0, 0, 0},
        {"no heating load", 100, part(0, 10, 3), part(4, 8, 4), 0, 0, 0, 50, 200, 400, 0},
        {"no hours", 0, part(7, 10, 3), part(4, 8, 4), 0, 0, 0, 0, 0, 0, 0},
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.what);
        HpSeasonPart h = c.heating, d = c.dhw;
        HpSeasonShareBin(c.hours, h, d);
        EXPECT_NEAR(h.runHours, c.hRun, 1e-9);
        EXPECT_NEAR(h.input, c.hInput, 1e-9);
        EXPECT_NEAR(h.direct, c.hDirect, 1e-9);
        EXPECT_NEAR(h.totalInput, c.hInput + c.hDirect, 1e-9);
        EXPECT_NEAR(d.runPercent, c.dPercent, 1e-9);
        EXPECT_NEAR(d.input, c.dInput, 1e-9);
        EXPECT_NEAR(d.delivered, c.dDelivered, 1e-9);
        EXPECT_NEAR(d.direct, c.dDirect, 1e-9);
        EXPECT_NEAR(d.totalInput, c.dInput + c.dDirect, 1e-9);
        for (double v : {h.runPercent, h.delivered, d.runHours}) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(HpSeason, CompensatedOutletFallsOneKelvinPerKelvinDownToTheMinimum) {
    HpSeasonInput in;  // 55 °C at 0 °C design ambient, 1 K/K, minimum 35 °C
    in.control = HpOutletControl::Compensated;
    const double table[][2] = {{-5, 60}, {0, 55}, {10, 45}, {19, 36}, {20, 35}, {25, 35}, {40, 35}};
    for (const auto& row : table) EXPECT_NEAR(HpSeasonOutlet(in, row[0]), row[1], 1e-12) << row[0];
    in.control = HpOutletControl::Constant;
    for (const auto& row : table) EXPECT_DOUBLE_EQ(HpSeasonOutlet(in, row[0]), 55.0);
}

TEST(HpSeason, LoadLineThroughTheDesignPointStopsAtTheMaximumAmbient) {
    HpSeasonInput in;  // 10 kW at −5 °C, indoor 20 °C, heating below 17 °C
    EXPECT_NEAR(HpSeasonLoad(in, -5), 10.0, 1e-12);
    EXPECT_NEAR(HpSeasonLoad(in, 7.5), 5.0, 1e-12);
    EXPECT_NEAR(HpSeasonLoad(in, -15), 14.0, 1e-12);
    EXPECT_EQ(HpSeasonLoad(in, 17), 0.0);
    EXPECT_EQ(HpSeasonLoad(in, 18), 0.0);
    in.atAmbient = in.indoor;
    EXPECT_EQ(HpSeasonLoad(in, 0), 0.0);
}

Tplace placeOf(std::vector<std::array<int, 3>> bins) {
    db::PlaceRecord r;
    r.name = "Test";
    for (std::size_t i = 0; i < bins.size(); ++i) {
        r.temperature[i] = static_cast<float>(bins[i][0]);
        r.dayHours[i] = bins[i][1];
        r.nightHours[i] = bins[i][2];
    }
    return Tplace(r);
}

TEST(HpSeason, TheTwelfthBinIsNeverInUse) {
    std::vector<std::array<int, 3>> firstAndLast(12, {0, 0, 0});
    firstAndLast[0] = {-10, 5, 5};
    firstAndLast[11] = {30, 100, 100};
    EXPECT_EQ(HpSeasonBinsInUse(placeOf(firstAndLast)), 1);
    EXPECT_EQ(HpSeasonBinsInUse(placeOf({})), 1);
    std::vector<std::array<int, 3>> eleven(12, {5, 1, 1});
    EXPECT_EQ(HpSeasonBinsInUse(placeOf(eleven)), 11);
    eleven[10] = {5, 0, 0};
    EXPECT_EQ(HpSeasonBinsInUse(placeOf(eleven)), 10);
}

TEST(HpSeason, ShippedHeatPumpSeasonBalancesAndItsScopFollowsFromTheRows) {
    auto& cat = testing::shippedCatalogue();
    if (!cat.problem.empty()) GTEST_SKIP() << cat.problem;
    // A place with a bin without hours in the middle and one above the heating limit.
    const Tplace place = placeOf({{-15, 20, 30}, {-10, 100, 150}, {-5, 300, 300}, {0, 0, 0}, {5, 600, 500},
                                  {10, 700, 500}, {15, 600, 300}, {20, 400, 200}, {25, 0, 0}, {0, 0, 0},
                                  {0, 0, 0}, {30, 50, 0}});
    for (char source : {'A', 'W'}) {
        const auto pumps = cat.heatPumpsOf(source);
        if (pumps.empty()) continue;
        for (HpOutletControl control : {HpOutletControl::Constant, HpOutletControl::Compensated}) {
            HpSeasonInput in;
            in.heatPump = pumps.front();
            in.place = &place;
            in.control = control;
            in.dayPrice = 0.3;
            in.nightPrice = 0.2;
            in.directPrice = 0.3;
            const HpSeasonResult r = CalculateHpSeason(in);
            ASSERT_EQ(r.status, 0) << r.error;
            ASSERT_EQ(r.bins.size(), 8u);
            double hours = 0, heat = 0, elec = 0, cost = 0;
            for (const HpSeasonBin& b : r.bins) {
                SCOPED_TRACE(b.bin);
                hours += b.hours;
                // Every kWh asked for is delivered by the heat pump or directly.
                EXPECT_NEAR(b.heating.delivered + b.heating.direct, b.heating.load * b.hours, 1e-6);
                EXPECT_NEAR(b.dhw.delivered + b.dhw.direct, b.dhw.load * b.hours, 1e-6);
                EXPECT_LE(b.totalRunPercent, 100 + 1e-9);
                if (b.hours == 0) {
                    EXPECT_EQ(b.heating.totalInput + b.dhw.totalInput + b.totalRunPercent, 0.0);
                }
                if (b.ambient >= in.maxAmbient) {
                    EXPECT_EQ(b.heating.load, 0.0);
                }
                heat += b.heating.delivered + b.heating.direct + b.dhw.delivered + b.dhw.direct;
                elec += b.heating.input + b.heating.direct + b.dhw.input + b.dhw.direct;
                cost += b.cost;
            }
            EXPECT_EQ(r.totals.hours, hours);
            EXPECT_EQ(r.totals.heatingHours, 20 + 30 + 250 + 600 + 1100 + 1200 + 900);
            ASSERT_GT(elec, 0);
            EXPECT_NEAR(r.scop, heat / elec, 1e-9);
            EXPECT_GT(r.scop, 1.0);
            EXPECT_NEAR(r.totals.cost, cost, 1e-9);
        }
    }
}

TEST(HpSeason, ShippedHeatPumpAtSeventyPercentLeavesThirtyPercentForHotWater) {
    auto& cat = testing::shippedCatalogue();
    if (!cat.problem.empty()) GTEST_SKIP() << cat.problem;
    const auto pumps = cat.heatPumpsOf('A');
    if (pumps.empty()) GTEST_SKIP() << "no air-source heat pump";
    const Tplace place = placeOf({{5, 60, 40}});  // one bin, 5 °C, 100 h
    HpSeasonInput in;
    in.heatPump = pumps.front();
    in.place = &place;
    HpSeasonResult r = CalculateHpSeason(in);
    ASSERT_EQ(r.status, 0) << r.error;
    const double q = r.bins[0].heating.capacity, qd = r.bins[0].dhw.capacity;
    ASSERT_GT(q, 0);
    ASSERT_GT(qd, 0);
    // Load at 5 °C = (20 − 5) / (20 + 5) of the design load: 70 % of the capacity; hot water 50 %.
    in.demand = 0.7 * q * 25.0 / 15.0;
    in.dhwLoad = 0.5 * qd;
    r = CalculateHpSeason(in);
    ASSERT_EQ(r.status, 0) << r.error;
    const HpSeasonBin& b = r.bins[0];
    EXPECT_NEAR(b.heating.runPercent, 70, 1e-9);
    EXPECT_NEAR(b.dhw.runPercent, 30, 1e-9);
    EXPECT_NEAR(b.totalRunPercent, 100, 1e-9);
    EXPECT_NEAR(b.heating.direct, 0, 1e-9);
    EXPECT_NEAR(b.dhw.delivered, 0.3 * qd * 100, 1e-9);
    EXPECT_NEAR(b.dhw.direct, 0.2 * qd * 100, 1e-9);
    EXPECT_NEAR(b.dhw.input, 0.3 * b.dhw.power * 100, 1e-9);
}

TEST(HpSeason, VariableSpeedHeatPumpRunsEachBinAtTheSpeedThatMeetsItsLoad) {
    auto& cat = testing::shippedCatalogue();
    if (!cat.problem.empty()) GTEST_SKIP() << cat.problem;
    const auto pumps = cat.heatPumpsOf('A', true);
    if (pumps.empty()) GTEST_SKIP() << "no variable-speed heat pump";
    const Tplace cold = placeOf({{-5, 50, 50}});
    const Tplace place = placeOf({{-15, 20, 30}, {-10, 100, 150}, {-5, 300, 300}, {0, 400, 400}, {5, 600, 500},
                                  {10, 700, 500}, {15, 600, 300}, {20, 400, 200}});
    for (THeatPump* hp : pumps) {
        SCOPED_TRACE(hp->name());
        HpSeasonInput in;
        in.heatPump = hp;
        in.heatWater = 35;
        // Far more than it can give at the design ambient: it runs flat out at its top speed.
        in.place = &cold;
        in.demand = 1000;
        HpSeasonResult r = CalculateHpSeason(in);
        ASSERT_EQ(r.status, 0) << r.error;
        ASSERT_TRUE(r.variableSpeed);
        const HpSeasonPart top = r.bins[0].heating;
        ASSERT_GE(top.status, 0);
        EXPECT_GT(top.direct, 0);
        EXPECT_NEAR(top.runPercent, 100, 1e-9);

        // Sized to exactly that capacity, the season needs no direct heating from the design
        // ambient up; the speed falls as the load falls, and once the lowest speed gives more than
        // the load the heat pump cycles there. The main window's leftover speed changes nothing.
        in.place = &place;
        in.demand = top.capacity;
        const float leftover = hp->speed();
        r = CalculateHpSeason(in);
        ASSERT_EQ(r.status, 0) << r.error;
        EXPECT_GT(r.scop, 2.5);
        EXPECT_LT(r.scop, 6.0);
        double lastSpeed = top.speed;
        for (const HpSeasonBin& b : r.bins) {
            SCOPED_TRACE(b.ambient);
            if (!(b.heating.load > 0)) continue;
            ASSERT_GE(b.heating.status, 0);
            EXPECT_GT(b.heating.speed, 0);
            EXPECT_LE(b.heating.speed, top.speed);
            if (b.ambient >= in.atAmbient) {
                EXPECT_EQ(b.heating.direct, 0);
                EXPECT_LE(b.heating.speed, lastSpeed);
                lastSpeed = b.heating.speed;
            }
        }
        const HpSeasonBin& mild = r.bins[6];  // 15 °C: a fifth of the design load
        EXPECT_LT(mild.heating.runPercent, 100);
        EXPECT_LT(mild.heating.speed, top.speed);
        EXPECT_EQ(hp->speed(), leftover);
        // Whatever speed another window left on the catalogue model, the season is the same.
        hp->SetSpeed(67.0f);
        const HpSeasonResult again = CalculateHpSeason(in);
        hp->SetSpeed(leftover);
        ASSERT_EQ(again.bins.size(), r.bins.size());
        for (std::size_t i = 0; i < r.bins.size(); ++i) {
            EXPECT_EQ(again.bins[i].heating.speed, r.bins[i].heating.speed);
            EXPECT_EQ(again.bins[i].heating.capacity, r.bins[i].heating.capacity);
            EXPECT_EQ(again.bins[i].dhw.capacity, r.bins[i].dhw.capacity);
        }
        EXPECT_EQ(again.scop, r.scop);
        // Every side of a bin that could not be rated is named in the result's note.
        std::size_t failed = 0;
        for (const HpSeasonBin& b : r.bins)
            failed += (b.heating.load > 0 && b.heating.status < 0) + (b.dhw.load > 0 && b.dhw.status < 0);
        EXPECT_EQ(r.unmet.size(), failed);
        for (const UnmetRating& u : r.unmet) EXPECT_LT(u.status, 0);
        const std::string sheet = HpSeasonSheetText({}, in, r);
        EXPECT_NE(sheet.find("Capacity, kW"), std::string::npos);
        EXPECT_NE(sheet.find("\nSpeed, Hz\t"), std::string::npos);
    }
}

TEST(HpSeason, FixedSpeedHeatPumpShowsNoSpeed) {
    auto& cat = testing::shippedCatalogue();
    if (!cat.problem.empty()) GTEST_SKIP() << cat.problem;
    const auto pumps = cat.heatPumpsOf('A');
    if (pumps.empty()) GTEST_SKIP() << "no air-source heat pump";
    const Tplace place = placeOf({{-5, 50, 50}, {5, 100, 100}});
    HpSeasonInput in;
    in.heatPump = pumps.front();
    in.place = &place;
    const HpSeasonResult r = CalculateHpSeason(in);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_FALSE(r.variableSpeed);
    for (const HpSeasonBin& b : r.bins) EXPECT_EQ(b.heating.speed + b.dhw.speed, 0.0);
    EXPECT_EQ(HpSeasonSheetText({}, in, r).find("Speed, Hz"), std::string::npos);
}

TEST(HpSeason, RefusesMissingOrBadInput) {
    const Tplace place = placeOf({{0, 10, 10}});
    HpSeasonInput in;
    in.place = &place;
    EXPECT_EQ(CalculateHpSeason(in).status, hp_season_status::kNoHeatPump);
    auto& cat = testing::shippedCatalogue();
    if (!cat.problem.empty() || cat.heatPumpsOf('A').empty()) return;
    in.heatPump = cat.heatPumpsOf('A').front();
    in.place = nullptr;
    EXPECT_EQ(CalculateHpSeason(in).status, hp_season_status::kNoPlace);
    in.place = &place;
    in.demand = std::nan("");
    EXPECT_EQ(CalculateHpSeason(in).status, hp_season_status::kBadInput);
    in.demand = 10;
    in.dhwLoad = -1;
    EXPECT_EQ(CalculateHpSeason(in).status, hp_season_status::kBadInput);
}

}  // namespace
}  // namespace tavrel
