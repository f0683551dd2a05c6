// The SCOP study of catalogue heat pumps: the design load from the bivalent point, the season's
// log, cycling, the operating limit and backup heat, and the declared-points form fed with a heat
// pump's own points.
#include "studies/scop.h"

#include "scop_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tavrel {
namespace {

ScopInput CatalogueInput(THeatPump& hp) {
    ScopInput in;
    in.heatPump = &hp;
    in.climate = ScopClimate::Average;
    in.application = ScopApplication::High;
    in.bivalent = 2;
    return in;
}

// The capacity of a heat pump at an outlet and outdoor temperature, rated here directly.
double CapacityAt(THeatPump& hp, double water, double outdoor) {
    TConditions c;
    c.hpWaterOutTemp = static_cast<float>(water);
    c.hpSourceInTemp = static_cast<float>(hp.sourceKind == 'W' ? 0.0 : outdoor);
    if (hp.Calculate(c, hp.sourceKind == 'W' ? 7 : 8) < 0) return -1;
    return hp.GetValue(11);
}

// A few heat pumps of each source: the first, a middle one and the last.
std::vector<THeatPump*> Sample(const testing::ShippedHeatPumps& s) {
    std::vector<THeatPump*> out;
    for (char source : {'A', 'W'}) {
        const auto all = s.heatPumpsOf(source);
        if (all.empty()) continue;
        for (std::size_t i : {std::size_t{0}, all.size() / 2, all.size() - 1}) out.push_back(all[i]);
    }
    return out;
}


// Average climate, fixed outlet 55 °C, Tbiv = 2: Pdesignh = capacity at +2 °C × (16 + 10) / (16 − 2).
TEST(ScopCatalogue, DesignLoadFromTheBivalentPoint) {
    REQUIRE_HEAT_PUMPS();
    for (THeatPump* hp : Sample(shipped)) {
        const double capacity = CapacityAt(*hp, 55, 2);
        ASSERT_GT(capacity, 0) << hp->name();
        const ScopResult r = CalculateScop(CatalogueInput(*hp));
        ASSERT_GE(r.status, 0) << hp->name() << ": " << r.error;
        EXPECT_NEAR(r.designLoad, capacity * 26 / 14, 1e-12 * capacity) << hp->name();
        EXPECT_EQ(r.tbiv, 2);
        // F lies on the load line: the load there is the capacity.
        EXPECT_NEAR(r.points[kScopF].load, r.points[kScopF].capacity, 1e-9 * capacity) << hp->name();
        EXPECT_EQ(r.points[kScopF].waterOut, 55);
    }
}

// The log's hours are the season's; SCOPon recomputed from its columns, as
// Σ h·D / Σ h·(covered / COPbin + backup), agrees to 1e-9.
TEST(ScopCatalogue, LogHoursAndScopFromItsColumns) {
    REQUIRE_HEAT_PUMPS();
    for (THeatPump* hp : Sample(shipped)) {
        const ScopInput in = CatalogueInput(*hp);
        const ScopResult r = CalculateScop(in);
        ASSERT_TRUE(r.calculated) << hp->name() << ": " << r.error;
        const std::string log = ScopLogText(in, r, hp->name());
        EXPECT_EQ(log.rfind("SCOPon  " + hp->name() + "\n", 0), 0u);
        EXPECT_NE(log.find("Climate = Average\n"), std::string::npos);
        EXPECT_NE(log.find("Application = High (55)\n"), std::string::npos);
        const auto rows = testing::ScopLogBins(log);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kScopBins));
        double hours = 0, heat = 0, power = 0;
        for (const auto& c : rows) {
            ASSERT_EQ(c.size(), 10u);
            const double h = c[2], demand = c[3], backup = c[5], cop = c[6];
            hours += h;
            const double covered = demand - backup;
            heat += h * demand;
            power += h * ((covered > 0 ? covered / cop : 0.0) + backup);
        }
        EXPECT_EQ(hours, 4910);
        ASSERT_GT(r.scopOn, 1.0) << hp->name();
        EXPECT_NEAR(heat / power, r.scopOn, 1e-9 * r.scopOn) << hp->name();
    }
}

// Cc = 1: no cycling loss, COPbin is the declared COP at every point.
TEST(ScopCatalogue, CcOneKeepsTheDeclaredCop) {
    REQUIRE_HEAT_PUMPS();
    for (THeatPump* hp : Sample(shipped)) {
        ScopInput in = CatalogueInput(*hp);
        in.cc = 1;
        const ScopResult r = CalculateScop(in);
        ASSERT_TRUE(r.calculated) << hp->name();
        for (int i = 0; i < kScopPoints; ++i) {
            const ScopPoint& p = r.points[static_cast<std::size_t>(i)];
            if (!p.used || p.status < 0) continue;
            EXPECT_NEAR(p.copBin, p.cop, 1e-12 * p.cop) << hp->name() << " point " << i;
        }
    }
}

// The operating limit is tested at the outlet the point E is rated at (the chosen climate's line),
// so E is always rated; bins below it are all backup.
TEST(ScopCatalogue, OperatingLimitAndBackupBelowIt) {
    REQUIRE_HEAT_PUMPS();
    int belowTol = 0;
    for (THeatPump* hp : shipped.heatPumpsOf('A')) {
        for (auto [climate, variableOutlet] : {std::pair{ScopClimate::Average, false}, std::pair{ScopClimate::Average, true},
                                               std::pair{ScopClimate::Cooler, false}, std::pair{ScopClimate::Cooler, true}}) {
            ScopInput in = CatalogueInput(*hp);
            in.climate = climate;
            in.bivalent = ScopClimateRecordOf(climate).defaultBivalent;
            in.variableOutlet = variableOutlet;
            const ScopResult r = CalculateScop(in);
            ASSERT_TRUE(r.calculated) << hp->name() << ": " << r.error;
            ASSERT_GE(r.tol, -29);
            const ScopPoint& e = r.points[kScopE];
            EXPECT_EQ(e.waterOut, ScopOutletAt(in.climate, in.application, variableOutlet, r.tol));
            EXPECT_EQ(hp->CheckEnvelopesAt(e.waterOut, r.tol), 0) << hp->name();
            if (r.tol > -29) {
                EXPECT_NE(hp->CheckEnvelopesAt(ScopOutletAt(in.climate, in.application, variableOutlet, r.tol - 1), r.tol - 1), 0);
            }
            EXPECT_GE(e.status, 0) << hp->name() << " fails at its own operating limit";
            for (const ScopBin& b : r.bins) {
                if (b.temperature >= r.tol || b.hours == 0) continue;
                ++belowTol;
                EXPECT_EQ(b.capacity, 0.0);
                EXPECT_EQ(b.backup, b.demand);
                EXPECT_EQ(b.power, b.hours * b.demand);
            }
        }
    }
    EXPECT_GT(belowTol, 0) << "no heat pump had a bin below its operating limit";
}

// A heat pump with capacity to spare in every bin (a brine source at a small design load) heats
// without the backup heater.
TEST(ScopCatalogue, CoveringEveryBinMeansNoDirectHeating) {
    REQUIRE_HEAT_PUMPS();
    const auto brine = shipped.heatPumpsOf('W');
    ASSERT_FALSE(brine.empty());
    THeatPump* hp = brine.front();
    ScopInput in = CatalogueInput(*hp);
    in.application = ScopApplication::Low;
    in.byDesignLoad = true;
    in.designLoad = 0.5 * CapacityAt(*hp, 35, 0);
    const ScopResult r = CalculateScop(in);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(r.tol, -29);
    EXPECT_EQ(r.directShare, 0.0);
    EXPECT_EQ(r.backupEnergy, 0.0);
    EXPECT_LT(r.tbiv, -10);
}

// An operating limit above the bivalent temperature is refused, declared or found: point F would
// lie where the heat pump does not run and would be ignored.
TEST(ScopCatalogue, AnOperatingLimitAboveTheBivalentTemperatureIsRefused) {
    ScopInput declared;
    declared.designLoad = 9;
    declared.bivalent = -3;
    declared.tol = 5;
    declared.declaredF = true;
    for (std::size_t i = 0; i < kScopPoints; ++i) declared.declared[i] = {6.0, 3.0};
    ScopResult r = CalculateScop(declared);
    EXPECT_EQ(r.status, scop_status::kBadInput);
    EXPECT_FALSE(r.calculated);
    EXPECT_EQ(r.error, "The operating limit TOL (5.0 °C) must not be above the bivalent temperature Tbiv (-3.0 °C)");
    declared.tol = -3;
    EXPECT_TRUE(CalculateScop(declared).calculated);

    REQUIRE_HEAT_PUMPS();
    THeatPump* hp = shipped.heatPumpsOf('A').front();
    ScopInput in = CatalogueInput(*hp);
    in.bivalent = -30;  // below any operating limit (never below -29 °C)
    r = CalculateScop(in);
    EXPECT_EQ(r.status, scop_status::kBadInput);
    EXPECT_NE(r.error.find("must not be above the bivalent temperature Tbiv (-30.0 °C)"), std::string::npos) << r.error;
}

// The declared-points form fed with a heat pump's own points gives the same SCOPon.
TEST(ScopCatalogue, DeclaredPointsGiveTheSameScop) {
    REQUIRE_HEAT_PUMPS();
    for (THeatPump* hp : Sample(shipped)) {
        for (bool byLoad : {false, true}) {
            ScopInput in = CatalogueInput(*hp);
            in.byDesignLoad = byLoad;
            in.designLoad = 1.3 * CapacityAt(*hp, 55, 2);
            const ScopResult rated = CalculateScop(in);
            ASSERT_TRUE(rated.calculated) << hp->name();
            ScopInput declared;
            declared.climate = in.climate;
            declared.application = in.application;
            declared.cc = in.cc;
            declared.designLoad = rated.designLoad;
            declared.bivalent = rated.tbiv;
            declared.tol = rated.tol;
            declared.declaredF = true;
            for (std::size_t i = 0; i < kScopPoints; ++i) declared.declared[i] = {rated.points[i].capacity, rated.points[i].cop};
            const ScopResult r = CalculateScop(declared);
            ASSERT_TRUE(r.calculated) << hp->name() << ": " << r.error;
            EXPECT_NEAR(r.scopOn, rated.scopOn, 1e-9 * rated.scopOn) << hp->name() << (byLoad ? " by load" : " by Tbiv");
            EXPECT_NEAR(r.directShare, rated.directShare, 1e-9) << hp->name();
        }
    }
}

// The warmer climate has no point A: its variable outlet follows the line through B and C, and
// the log says so; A (PLR above 1) is still calculated.
TEST(ScopCatalogue, WarmerClimateVariableOutlet) {
    REQUIRE_HEAT_PUMPS();
    THeatPump* hp = shipped.heatPumpsOf('W').front();
    ScopInput in = CatalogueInput(*hp);
    in.climate = ScopClimate::Warmer;
    in.application = ScopApplication::Low;
    in.variableOutlet = true;
    in.bivalent = 7;
    const ScopResult r = CalculateScop(in);
    ASSERT_TRUE(r.calculated) << r.error;
    EXPECT_GT(r.points[kScopA].plr, 1.0);
    EXPECT_EQ(r.points[kScopA].waterOut, 42);  // 35 + 9/5 × 4 = 42.2
    EXPECT_EQ(r.points[kScopB].waterOut, 35);
    EXPECT_EQ(r.points[kScopF].waterOut, 31);  // C itself
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_NE(ScopLogText(in, r, hp->name()).find(r.notes[0]), std::string::npos);
}

// A variable-speed heat pump is matched to the load at every point (no point F), left at the
// speed it had, and the declared-points form with --variable agrees with it.
TEST(ScopCatalogue, VariableSpeedMatchedPerPointAndRestored) {
    REQUIRE_HEAT_PUMPS();
    const auto variable = shipped.heatPumpsOf('A', true);
    if (variable.empty()) GTEST_SKIP() << "no variable-speed heat pump in the sample";
    THeatPump* hp = variable.front();
    const float speed = hp->CapacityControlKind() == 1 ? hp->NominalSpeed() / 60.0f : hp->NominalSpeed();
    hp->SetSpeed(speed);
    ScopInput in = CatalogueInput(*hp);
    in.byDesignLoad = false;  // a variable-speed heat pump is rated at a design load all the same
    // A load the smallest sample unit falls short of at -7 °C, so that the bivalent temperature
    // lies between the points (the declared points below take it as given).
    in.designLoad = 16;
    const ScopResult r = CalculateScop(in);
    ASSERT_TRUE(r.calculated) << r.error;
    EXPECT_TRUE(r.variableSpeed);
    EXPECT_EQ(r.designLoad, 16);
    EXPECT_FALSE(r.points[kScopF].used);
    EXPECT_EQ(hp->speed(), speed);
    for (int i = 0; i <= kScopE; ++i) {
        const ScopPoint& p = r.points[static_cast<std::size_t>(i)];
        ASSERT_GE(p.status, 0) << "point " << i;
        EXPECT_GE(p.speed, 16) << "point " << i;
        EXPECT_LE(p.speed, 160) << "point " << i;
        // Rated again at the speed found, the heat pump gives the point's capacity.
        hp->SetSpeed(static_cast<float>(p.speed));
        EXPECT_NEAR(CapacityAt(*hp, p.waterOut, p.temperature), p.capacity, 1e-9 * p.capacity) << "point " << i;
    }
    hp->SetSpeed(speed);

    ScopInput declared;
    declared.designLoad = r.designLoad;
    declared.bivalent = r.tbiv;
    declared.tol = r.tol;
    declared.variableSpeed = true;
    for (std::size_t i = 0; i < kScopPoints; ++i) declared.declared[i] = {r.points[i].capacity, r.points[i].cop};
    const ScopResult d = CalculateScop(declared);
    ASSERT_TRUE(d.calculated) << d.error;
    EXPECT_NEAR(d.scopOn, r.scopOn, 1e-9 * r.scopOn);
}

// Variable-speed units rate as today's: with the design load their capacity at top speed at
// -10 °C and the outlet following the outdoor temperature (the average climate), SCOPon lies in
// 3.8 to 4.8 at 35 °C and 2.8 to 3.6 at 55 °C, the ranges current air/water units publish.
TEST(ScopCatalogue, VariableSpeedUnitsRateAsTodaysUnits) {
    REQUIRE_HEAT_PUMPS();
    const auto variable = shipped.heatPumpsOf('A', true);
    if (variable.empty()) GTEST_SKIP() << "no variable-speed heat pump in the sample";
    const struct {
        ScopApplication application;
        double water, low, high;
    } bands[] = {{ScopApplication::Low, 35, 3.8, 4.8}, {ScopApplication::High, 55, 2.8, 3.6}};
    for (THeatPump* hp : variable) {
        SCOPED_TRACE(hp->name());
        const float nominal = hp->speed();
        for (const auto& band : bands) {
            // The top speed at -10 °C: the highest whole speed (Hz) the heat pump rates at there.
            double top = -1;
            for (int hz = 200; hz >= 10 && top <= 0; --hz) {
                hp->SetSpeed(static_cast<float>(hz));
                top = CapacityAt(*hp, band.water, -10);
            }
            hp->SetSpeed(nominal);
            ASSERT_GT(top, 0) << "no speed rates at -10 °C";
            ScopInput in = CatalogueInput(*hp);
            in.application = band.application;
            in.variableOutlet = true;
            in.byDesignLoad = true;
            in.designLoad = top;
            const ScopResult r = CalculateScop(in);
            ASSERT_TRUE(r.calculated) << r.error;
            EXPECT_GE(r.scopOn, band.low) << band.water << " °C, design load " << top;
            EXPECT_LE(r.scopOn, band.high) << band.water << " °C, design load " << top;
        }
    }
}

}  // namespace
}  // namespace tavrel
