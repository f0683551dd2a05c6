// The network report's spreadsheet: its member lines and totals against the members' own single
// ratings, and a failed write that leaves the old file.
#include "studies/network.h"
#include "studies/network_report.h"

#include "shipped_catalogue.h"

#include "core/ini_file.h"
#include "engine/unit.h"
#include "refrigerants/complete_conditions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavrel {
namespace {

// Splits one line at its tabs; an empty cell between two tabs stays as an empty string, but a tab
// at the very end adds no last empty cell.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream s(line);
    while (std::getline(s, cell, '\t')) out.push_back(cell);
    return out;
}

// The line whose first cell is `first`, split at tabs.
std::vector<std::string> lineStarting(const std::string& text, const std::string& first) {
    // Returns the cells of the first line whose first cell matches, or an empty vector when no
    // line does, which the callers' size checks then catch.
    std::istringstream s(text);
    std::string line;
    while (std::getline(s, line)) {
        // Drops a trailing carriage return so that files with CRLF line ends still give an exact
        // last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto cells = cellsOf(line);
        if (!cells.empty() && cells[0] == first) return cells;
    }
    return {};
}

// Every test rates R404A units from the shared shipped catalogue at 0 °C evaporating, 10 K
// superheat, 25 °C ambient and 60 kW net; the whole fixture is skipped when the catalogue reported
// a problem.
struct NetworkReportCase : ::testing::Test {
    testing::ShippedCatalogue& s = testing::shippedCatalogue();
    const db::RefrigerantEntry* r404a = nullptr;
    TConditions conditions;
    void SetUp() override {
        if (!s.problem.empty()) GTEST_SKIP() << s.problem;
        // If several entries carry the name, the last one found is kept.
        for (const auto& r : s.store.refrigerants)
            if (r->name == "R404A") r404a = r.get();
        ASSERT_NE(r404a, nullptr);
        conditions.evapTemp = 0;
        conditions.superheat = 10;
        conditions.useReturnGas = false;
        conditions.ambientTemp = 25;
        conditions.totalNetCapacity = 60;
        // Complete must succeed, or every later rating would start from partly filled conditions.
        ASSERT_EQ(Complete(conditions, r404a->properties.get()), 0);
    }
    // Runs a units-kind search for the given count and returns the row the search chose, or an
    // empty pack, with a failure recorded, when nothing was listed.
    TnetPack chosen(int units, double required = 60) {
        NetworkSearchInput in;
        in.sets = &s.products->networkSets();
        in.refrigerantNumber = r404a->number;
        in.supplyCode = 1;
        in.conditions = conditions;
        in.required = required;
        in.kind = NetworkKind::Units;
        in.units = units;
        auto r = SearchNetworks(in);
        EXPECT_GE(r.chosen, 0);
        return r.chosen >= 0 ? r.rows[static_cast<std::size_t>(r.chosen)] : TnetPack{};
    }
};

// One slave (the one-slave variants) and three slaves: each member line carries that unit's own
// rating at the conditions, and the total line master + count × slave (2 decimals, kW).
TEST_F(NetworkReportCase, SpreadsheetTotalsAreTheSumsOfTheMembersSingleRatings) {
    // Two units means one slave, so the search hands over the one-slave "-NLO" master; four units
    // means three slaves and the "-NO" master.
    for (int units : {2, 4}) {
        SCOPED_TRACE(units);
        const TnetPack p = chosen(units, units == 2 ? 30 : 60);
        ASSERT_NE(p.masterUnit(), nullptr);
        NetworkReportInput in;
        in.master = p.masterUnit();
        in.slave = p.slaveUnit();
        in.slaves = p.slaves;
        in.conditions = conditions;
        in.masterStep = p.masterStep;
        in.steps = p.steps;
        in.rangeBits = p.rangeBits;
        in.title = "Cold store";
        in.refrigerant = "R404A";
        const NetworkReport report = BuildNetworkReport(in);
        ASSERT_EQ(report.status, 0);
        EXPECT_EQ(report.master.model, units == 2 ? p.masterSet->set->baseName + "-NLO" : p.masterSet->set->baseName + "-NO");

        // The single ratings, each unit on its own.
        ASSERT_GE(in.master->Calculate(conditions, 1), 0);
        const double mq = in.master->GetValue(1), mp = in.master->GetValue(2);
        ASSERT_GE(in.slave->Calculate(conditions, 1), 0);
        const double sq = in.slave->GetValue(1), sp = in.slave->GetValue(2);

        // A name per unit count keeps the two passes apart; the file is removed as soon as it is
        // read, before any check on its content, so a failed check leaves nothing behind.
        const std::string path = (std::filesystem::temp_directory_path() / ("network_report_" + std::to_string(units) + ".XLS")).string();
        ASSERT_TRUE(WriteNetworkSpreadsheet(path, report, "13 December 2026", nullptr));
        std::ifstream f(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());

        const auto master = lineStarting(text, "Master"), slave = lineStarting(text, "Slave"), total = lineStarting(text, "Total");
        // Master and Slave lines carry six cells and Total five; these asserts also stop the test
        // before indexing a missing line.
        ASSERT_EQ(master.size(), 6u);
        ASSERT_EQ(slave.size(), 6u);
        ASSERT_EQ(total.size(), 5u);
        EXPECT_EQ(master[1], in.master->name());
        EXPECT_EQ(slave[1], in.slave->name());
        // The counts are written as plain integers: four units give "3" slaves here and a total
        // count of "4".
        EXPECT_EQ(slave[2], std::to_string(p.slaves));
        // A tolerance of 0.005 allows for the two decimals written.
        EXPECT_NEAR(std::stod(master[3]), mq, 0.005);
        EXPECT_NEAR(std::stod(master[4]), mp, 0.005);
        EXPECT_NEAR(std::stod(slave[3]), sq, 0.005);
        EXPECT_NEAR(std::stod(total[3]), mq + p.slaves * sq, 0.005);
        EXPECT_NEAR(std::stod(total[4]), mp + p.slaves * sp, 0.005);
        EXPECT_EQ(total[2], std::to_string(1 + p.slaves));
        // The grid's total is the same network's.
        EXPECT_NEAR(report.totalCapacity, p.total, 1e-6);
        EXPECT_EQ(lineStarting(text, "Name of Network").at(1), "Cold store");
    }
}

// A modulated master that another window left at part load: the report rates every member as the
// search listed it, at full load, so that its total is the grid's, and leaves the master as it was.
TEST_F(NetworkReportCase, AModulatedMastersReportTotalIsTheGridsWhateverItsLeftoverLoading) {
    // Built here by hand because chosen() searches only the units kind.
    NetworkSearchInput search;
    search.sets = &s.products->networkSets();
    search.refrigerantNumber = r404a->number;
    search.supplyCode = 1;
    search.conditions = conditions;
    search.required = 40;
    search.kind = NetworkKind::Modulated;
    const NetworkSearchResult r = SearchNetworks(search);
    // The sample may hold no modulated R404A network for 40 kW; then there is nothing to check.
    if (r.chosen < 0) GTEST_SKIP() << "no modulated R404A network in the sample";
    const TnetPack p = r.rows[static_cast<std::size_t>(r.chosen)];
    ASSERT_NE(p.masterUnit(), nullptr);
    ASSERT_TRUE(p.masterUnit()->IsModulated());
    // The unit belongs to the shared catalogue that later tests reuse, so its modulation is saved
    // here and restored below.
    const int kept = p.masterUnit()->modulationPercent();
    // Leaves the master at part load, as another window might; the report must still rate it at
    // full load.
    p.masterUnit()->SetModulation(80);
    NetworkReportInput in;
    in.master = p.masterUnit();
    in.slave = p.slaveUnit();
    in.slaves = p.slaves;
    in.conditions = conditions;
    in.conditions.loadingPercent = 80;
    const NetworkReport report = BuildNetworkReport(in);
    // Checked before the restore: building the report must not touch the master's modulation.
    EXPECT_EQ(p.masterUnit()->modulationPercent(), 80);
    p.masterUnit()->SetModulation(kept);
    ASSERT_EQ(report.status, 0);
    // A tolerance relative to the total, one part in a billion.
    EXPECT_NEAR(report.totalCapacity, p.total, 1e-9 * p.total);
    EXPECT_NEAR(report.master.capacity, p.masterCapacity, 1e-9 * p.masterCapacity);
}

TEST_F(NetworkReportCase, AFailedWriteKeepsTheOldFile) {
    const TnetPack p = chosen(4);
    NetworkReportInput in;
    in.master = p.masterUnit();
    in.slave = p.slaveUnit();
    in.slaves = p.slaves;
    in.conditions = conditions;
    const auto report = BuildNetworkReport(in);
    const std::string path = (std::filesystem::temp_directory_path() / "network_report_kept.XLS").string();
    { std::ofstream(path) << "old"; }
    // Makes the next atomic write fail at its write step; the call must then return false, fill
    // the error text and keep the old content.
    injectAtomicWriteFault(AtomicWriteFault::Write);
    std::string error;
    EXPECT_FALSE(WriteNetworkSpreadsheet(path, report, "today", &error));
    EXPECT_FALSE(error.empty());
    std::ifstream f(path);
    std::string kept;
    std::getline(f, kept);
    EXPECT_EQ(kept, "old");
    std::remove(path.c_str());
}

}  // namespace
}  // namespace tavrel
