// The network search: hand-built sets whose listings are worked out on paper, then the shipped
// sample's network sets at a real operating point.
#include "studies/network.h"

#include "network_fixture.h"
#include "shipped_catalogue.h"

#include "refrigerants/complete_conditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrel {
namespace {

using testing::HandNetworks;

// "master/slave×n=total" for each row, to compare a whole listing at once.
std::vector<std::string> listing(const NetworkSearchResult& r) {
    std::vector<std::string> out;
    for (const auto& p : r.rows)
        out.push_back(p.masterName + "/" + p.slaveName + "x" + std::to_string(p.slaves) + "=" + std::to_string(static_cast<int>(p.total + 0.5)) +
                      (p.outsideBaseLoad ? "!" : ""));
    return out;
}

// Single-step sets of 4, 6 and 10 kW, a two-step set of 12 kW (steps of 6) and a modulated set
// of 15 kW, all medium temperature, in this catalogue order.
struct NetworkHandSearch : ::testing::Test {
    HandNetworks nets;
    void SetUp() override {
        nets.add("S4", 4);
        nets.add("S6", 6);
        nets.add("S10", 10);
        nets.add("T12", 12);
        nets.add("D15", 15);
    }
};

// Required 20 kW: totals from 18 to 40 kW. Without a base load each master takes slaves of its
// own set and modulated masters stay out.
//  steps 4: S4 3 slaves 16 (too small); S6 3 slaves 24; S10 3 slaves 40 (the upper bound
//           counts); T12 (2 steps) one two-step slave: 12 + 12 = 24.
//  steps 3: S6 two slaves 18 (the lower bound counts), S10 30; T12 would need one two-step
//           step: odd, not listed.
//  steps 5: T12 would need 3 two-step steps: odd, not listed; S6 and S10 need 4 slaves.
//  units 4: S6 24, S10 40; T12 12 + 3 × 12 = 48 is above 40.
//  units 5: 4 slaves are more than a network holds.
TEST_F(NetworkHandSearch, KindsListTheHandWorkedCombinations) {
    struct Case {
        NetworkKind kind;
        int count;
        std::vector<std::string> rows;
        int chosen;
    } cases[] = {
        {NetworkKind::Steps, 4, {"S6-NO/S6-Nx3=24", "T12-NLO/T12-NLx1=24", "S10-NO/S10-Nx3=40"}, 0},
        {NetworkKind::Steps, 5, {}, -1},
        {NetworkKind::Steps, 3, {"S6-NO/S6-Nx2=18", "S10-NO/S10-Nx2=30"}, 1},
        {NetworkKind::Units, 4, {"S6-NO/S6-Nx3=24", "S10-NO/S10-Nx3=40"}, 0},
        {NetworkKind::Units, 5, {}, -1},
    };
    for (const auto& c : cases) {
        auto in = nets.input(c.kind, 20);
        (c.kind == NetworkKind::Steps ? in.steps : in.units) = c.count;
        const auto r = SearchNetworks(in);
        EXPECT_EQ(listing(r), c.rows) << "kind " << static_cast<int>(c.kind) << " count " << c.count;
        EXPECT_EQ(r.chosen, c.chosen) << "kind " << static_cast<int>(c.kind) << " count " << c.count;
    }
}

TEST_F(NetworkHandSearch, RowsCarryStepsRangeAndUnitVariants) {
    auto in = nets.input(NetworkKind::Steps, 20);
    in.steps = 4;
    const auto r = SearchNetworks(in);
    ASSERT_EQ(r.rows.size(), 3u);
    const TnetPack& t = r.rows[1];  // T12 with one two-step slave
    EXPECT_EQ(t.steps, 4);
    EXPECT_DOUBLE_EQ(t.masterStep, 6.0);
    EXPECT_DOUBLE_EQ(t.masterCapacity, 12.0);
    EXPECT_DOUBLE_EQ(t.slaveCapacity, 12.0);
    EXPECT_EQ(t.rangeBits, 2);
    // One slave: the one-slave variants are handed over; three slaves: the others.
    EXPECT_EQ(t.masterUnit()->name(), "T12-NLO");
    EXPECT_EQ(t.slaveUnit()->name(), "T12-NL");
    EXPECT_EQ(r.rows[0].masterUnit()->name(), "S6-NO");
    EXPECT_EQ(r.rows[0].slaveUnit()->name(), "S6-N");
    EXPECT_EQ(r.rows[0].colour, NetworkRowColour::Chosen);
    EXPECT_EQ(r.rows[1].colour, NetworkRowColour::Plain);
}

// Modulated kind: only D15 masters, slaves of every non-modulated set no larger than 15 kW, one
// to three of them; totals 15 + n × slave within 18..40 kW. The chosen row is the first at or
// above 20 kW; every row has 0 steps (modulated).
TEST_F(NetworkHandSearch, ModulatedMasterTakesEverySmallerSet) {
    const auto r = SearchNetworks(nets.input(NetworkKind::Modulated, 20));
    const std::vector<std::string> expected = {
        "D15-NLO/S4-NLx1=19", "D15-NLO/S6-NLx1=21", "D15-NO/S4-Nx2=23",  "D15-NLO/S10-NLx1=25", "D15-NO/S4-Nx3=27",
        "D15-NO/S6-Nx2=27",   "D15-NLO/T12-NLx1=27", "D15-NO/S6-Nx3=33", "D15-NO/S10-Nx2=35",  "D15-NO/T12-Nx2=39"};
    EXPECT_EQ(listing(r), expected);
    EXPECT_EQ(r.chosen, 1);
    for (const auto& p : r.rows) EXPECT_EQ(p.steps, 0);
}

// Base load 10 kW: the master step must lie in 8..11 kW; only S10 masters qualify, with slaves
// of any set no larger than 10 kW (S4, S6, S10; T12 is larger): 10 + 2 × 4, 2 × 6, 2 × 10.
// Base load 8 kW (6.4..8.8 kW): no master step qualifies; the nearest above (S10 with two S4
// slaves, step 10) and the nearest below (S6 with two S6, step 6) are listed, flagged.
TEST_F(NetworkHandSearch, BaseLoadWindowAndNearestOutside) {
    auto in = nets.input(NetworkKind::Steps, 20, 10);
    in.steps = 3;
    auto r = SearchNetworks(in);
    EXPECT_EQ(listing(r), (std::vector<std::string>{"S10-NO/S4-Nx2=18", "S10-NO/S6-Nx2=22", "S10-NO/S10-Nx2=30"}));
    EXPECT_EQ(r.chosen, 1);
    EXPECT_FALSE(r.outsideBaseLoad);

    in.baseLoad = 8;
    r = SearchNetworks(in);
    EXPECT_EQ(listing(r), (std::vector<std::string>{"S10-NO/S4-Nx2=18!", "S6-NO/S6-Nx2=18!"}));
    EXPECT_TRUE(r.outsideBaseLoad);
    EXPECT_EQ(r.chosen, 1);  // nothing reaches 20 kW: the last row
    EXPECT_EQ(r.rows[0].colour, NetworkRowColour::OutsideBaseLoad);
    EXPECT_DOUBLE_EQ(r.rows[0].masterStep, 10.0);
    EXPECT_DOUBLE_EQ(r.rows[1].masterStep, 6.0);
}

TEST(NetworkSearch, RangeStatusRefrigerantAndSupplyFilterTheSets) {
    HandNetworks nets;
    nets.add("LOW8", 8, 1);
    nets.add("MEA8", 8, 2);
    nets.add("ANY9", 9, 0);
    nets.add("BAX7", 7, 2, 1, 1, -3);  // its rating failed
    nets.add("OXER8", 8, 2, 2, 1);    // another refrigerant
    nets.add("SIXY8", 8, 2, 1, 2);    // another supply
    auto in = nets.input(NetworkKind::Units, 16);
    in.units = 2;
    struct Case {
        int range;
        std::vector<std::string> rows;
    } cases[] = {
        {0, {"LOW8-NLO/LOW8-NLx1=16", "MEA8-NLO/MEA8-NLx1=16", "ANY9-NLO/ANY9-NLx1=18"}},
        {1, {"LOW8-NLO/LOW8-NLx1=16", "ANY9-NLO/ANY9-NLx1=18"}},
        {2, {"MEA8-NLO/MEA8-NLx1=16", "ANY9-NLO/ANY9-NLx1=18"}},
        {3, {"LOW8-NLO/LOW8-NLx1=16", "MEA8-NLO/MEA8-NLx1=16", "ANY9-NLO/ANY9-NLx1=18"}},
    };
    for (const auto& c : cases) {
        in.rangeIndex = c.range;
        EXPECT_EQ(listing(SearchNetworks(in)), c.rows) << "range " << c.range;
    }
    EXPECT_EQ(SearchNetworks(in).sets.size(), 4u);
    in.refrigerantNumber = 3;
    const auto none = SearchNetworks(in);
    EXPECT_TRUE(none.sets.empty());
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.chosen, -1);
}

TEST(NetworkSearch, SlaveStepMustStayBelowOnePointTwoMasterSteps) {
    // A two-step 10 kW master (steps of 5 kW) with a base load of 5 kW (4..5.5 kW) and one slave
    // for 14 kW (12.6..28 kW): 1.2 × 5 = 6 must exceed the slave step. A 5 kW slave (15 kW) and
    // a two-step 10 kW slave (steps of 5, 20 kW) pass; a 6 kW slave (16 kW) does not. The 5 kW
    // master reaches only 10 kW; the 6 kW master lies outside the base load.
    HandNetworks nets;
    nets.add("T10", 10);
    nets.add("S5", 5);
    nets.add("S6", 6);
    auto in = nets.input(NetworkKind::Units, 14, 5);
    in.units = 2;
    EXPECT_EQ(listing(SearchNetworks(in)), (std::vector<std::string>{"T10-NLO/S5-NLx1=15", "T10-NLO/T10-NLx1=20"}));
}

// ---- the shipped sample ----

struct ShippedNetworks : ::testing::Test {
    testing::ShippedCatalogue& s = testing::shippedCatalogue();
    const db::RefrigerantEntry* r404a = nullptr;
    void SetUp() override {
        if (!s.problem.empty()) GTEST_SKIP() << s.problem;
        for (const auto& r : s.store.refrigerants)
            if (r->name == "R404A") r404a = r.get();
        ASSERT_NE(r404a, nullptr);
    }
    // 0 °C evaporating, 10 K superheat, 25 °C ambient.
    NetworkSearchInput input(NetworkKind kind, double required, double baseLoad = 0) const {
        NetworkSearchInput in;
        in.sets = &s.products->networkSets();
        in.refrigerantNumber = r404a->number;
        in.supplyCode = 1;
        TConditions c;
        c.evapTemp = 0;
        c.superheat = 10;
        c.useReturnGas = false;
        c.ambientTemp = 25;
        Complete(c, r404a->properties.get());
        in.conditions = c;
        in.required = required;
        in.baseLoad = baseLoad;
        in.kind = kind;
        return in;
    }
};

// 60 kW: every total within 54..120 kW inclusive, ascending, the chosen row the first at or
// above 60 kW; base load 10 kW: every master step within 8..11 kW unless all rows are the
// flagged nearest ones.
TEST_F(ShippedNetworks, SixtyKilowattsWithAndWithoutBaseLoad) {
    struct Case {
        NetworkKind kind;
        int count;
        double base;
    } cases[] = {{NetworkKind::Steps, 4, 0},  {NetworkKind::Steps, 6, 0},  {NetworkKind::Units, 4, 0},
                 {NetworkKind::Units, 3, 0},  {NetworkKind::Modulated, 0, 0}, {NetworkKind::Steps, 4, 10},
                 {NetworkKind::Units, 4, 10}, {NetworkKind::Steps, 8, 10}, {NetworkKind::Units, 4, 1}};
    int listedSomewhere = 0, flaggedSomewhere = 0;
    for (const auto& c : cases) {
        auto in = input(c.kind, 60, c.base);
        in.steps = in.units = c.count;
        const auto r = SearchNetworks(in);
        SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " count " << c.count << " base " << c.base);
        EXPECT_GT(r.ratedUnits, 0);
        for (std::size_t i = 0; i < r.rows.size(); ++i) {
            const TnetPack& p = r.rows[i];
            EXPECT_GE(p.total, 54.0);
            EXPECT_LE(p.total, 120.0);
            if (i > 0) {
                EXPECT_LE(r.rows[i - 1].total, p.total);
            }
            EXPECT_NEAR(p.total, p.masterCapacity + p.slaves * p.slaveCapacity, 1e-9);
            if (c.base > 0 && !r.outsideBaseLoad) {
                EXPECT_GE(p.masterStep, 8.0 * c.base / 10);
                EXPECT_LE(p.masterStep, 11.0 * c.base / 10);
            }
            EXPECT_EQ(p.outsideBaseLoad, r.outsideBaseLoad);
        }
        if (r.rows.empty()) continue;
        ++listedSomewhere;
        if (r.outsideBaseLoad) ++flaggedSomewhere;
        ASSERT_GE(r.chosen, 0);
        int firstReaching = -1;
        for (std::size_t i = 0; i < r.rows.size() && firstReaching < 0; ++i)
            if (r.rows[i].total >= 60) firstReaching = static_cast<int>(i);
        EXPECT_EQ(r.chosen, firstReaching < 0 ? static_cast<int>(r.rows.size()) - 1 : firstReaching);
    }
    EXPECT_GE(listedSomewhere, 6);
    EXPECT_GE(flaggedSomewhere, 1);  // a 1 kW base load lies below every master's first step
}

TEST_F(ShippedNetworks, TheSearchRatesTheUnitsItselfAtItsConditions) {
    // Results the unit lists left at another point do not count: the search rates again.
    auto in = input(NetworkKind::Units, 60);
    in.units = 4;
    const auto fresh = SearchNetworks(in);
    ASSERT_FALSE(fresh.rows.empty());
    for (const NetworkSet* set : fresh.sets)
        for (Tunit* u : set->units)
            if (u) u->StoreStudyResult(0, 1, 1000.0);
    const auto again = SearchNetworks(in);
    ASSERT_EQ(again.rows.size(), fresh.rows.size());
    for (std::size_t i = 0; i < fresh.rows.size(); ++i) EXPECT_DOUBLE_EQ(again.rows[i].total, fresh.rows[i].total);
}

}  // namespace
}  // namespace tavrel
