// Tables of the shipped transcritical CO2 compressors: every supercritical cell is rated at the
// optimum discharge pressure, which stays within the search's bounds and agrees with a brute-force
// sweep of the pressure range every 0.05 bar (to 0.2 bar and a COP of 1e-4), whichever row the
// grid starts at; and every cell's values belong to its own row and column.
#include "comp_fixture.h"
#include "shipped_catalogue.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "engine/table.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavrel {
namespace {

using Shipped = testing::ShippedCatalogue;
Shipped& shipped() { return testing::shippedCatalogue(); }

// One compressor per transcritical performance record (the others share its numbers).
std::vector<TComp*> transcriticalCompressors() {
    std::vector<TComp*> out;
    std::set<const TCompData*> seen;
    for (const auto& comp : shipped().models->compressors())
        if (comp->IsTranscritical() && comp->refrigerant() && comp->refrigerant()->bound() && seen.insert(comp->data(0)).second)
            out.push_back(comp.get());
    return out;
}

TConditions baseConditions(Trefrigerant& co2) {
    TConditions c;
    c.evapTemp = c.satSuctionTemp = -10;
    c.condTemp = c.satDischargeTemp = 25;
    c.superheat = 10;
    c.subcooling = c.compSubcooling = 0;
    Complete(c, &co2);
    return c;
}

// Gas-cooler rows 30.5 … 40 °C every 0.5 K starting at `firstRow`, evaporating −40 … 5 °C.
TTableObject gridFrom(double firstRow) {
    TableDefinition d;
    d.name = "Transcritical";
    d.unitSystem = kUnitsSI;
    TTableObject t(d, false);
    std::vector<double> rows, columns;
    for (double g = firstRow; g <= 40.0 + 1e-9; g += 0.5) rows.push_back(g);
    for (double e = -40; e <= 5 + 1e-9; e += 5) columns.push_back(e);
    t.SetValues(columns, rows);
    t.ConvertToSI();
    return t;
}

struct Sweep {
    bool any = false;
    double pressure = 0.0, cop = 0.0;
};

// The best COP over the search range, rated every 0.05 bar.
Sweep bruteForce(TComp& comp, TConditions c, double lo, double hi) {
    Sweep best;
    const int steps = static_cast<int>(std::floor((hi - lo) / 0.05 + 1e-9));
    for (int k = 0; k <= steps; ++k) {
        const double p = lo + 0.05 * k;
        c.condPressure = c.dischargePressure = p;
        if (comp.Calculate(c, 0) < 0) continue;
        const double cop = comp.GetValue(4);
        if (!best.any || cop > best.cop) best = {true, p, cop};
    }
    return best;
}

TEST(TranscriticalTable, OptimumWithinBoundsAndEqualToSweep) {
    Shipped& s = shipped();
    ASSERT_TRUE(s.problem.empty()) << s.problem;
    const std::vector<TComp*> compressors = transcriticalCompressors();
    ASSERT_FALSE(compressors.empty());
    int supercritical = 0;
    for (TComp* comp : compressors) {
        Trefrigerant& co2 = *comp->refrigerant();
        const TConditions base = baseConditions(co2);
        ASSERT_FALSE(base.invalid);
        // The sweep of every cell, once: it does not depend on the grid.
        std::map<std::pair<double, double>, Sweep> sweeps;
        for (double firstRow : {30.5, 31.0, 33.5}) {
            TTableObject table = gridFrom(firstRow);
            comp->FillTable(table, base, 0, kUnitsSI);
            ASSERT_TRUE(table.filled) << comp->name();
            for (int i = 1; i <= table.condensingCount(); ++i)
                for (int j = 1; j <= table.evaporatingCount(); ++j) {
                    const double gasCooler = table.CondensingSI(i), evap = table.EvaporatingSI(j);
                    const std::string where = comp->name() + " at " + std::to_string(gasCooler) + " / " +
                                              std::to_string(evap) + ", first row " + std::to_string(firstRow);
                    if (!(gasCooler > co2.criticalTemperature())) continue;
                    double lowest = 0, highest = 0;
                    if (!comp->PressureLimitsAtEvaporating(evap, lowest, highest)) continue;
                    const double lo = std::max(std::trunc(co2.criticalPressure()) + 1.0, lowest), hi = highest;
                    TConditions c = base;
                    c.gasCoolerOutletTemp = gasCooler;
                    c.evapTemp = c.satSuctionTemp = evap;
                    auto found = sweeps.find({gasCooler, evap});
                    if (found == sweeps.end()) found = sweeps.emplace(std::make_pair(gasCooler, evap), bruteForce(*comp, c, lo, hi)).first;
                    const Sweep& sweep = found->second;
                    const int status = table.CellStatus(i, j);
                    if (!sweep.any) {
                        EXPECT_LT(status, 0) << where;
                        continue;
                    }
                    ASSERT_GE(status, 0) << where;
                    ++supercritical;
                    const double optimum = table.CellValue(i, j, 15);
                    EXPECT_GE(optimum, lo - 1e-9) << where;
                    EXPECT_LE(optimum, hi + 1e-9) << where;
                    EXPECT_NEAR(optimum, sweep.pressure, 0.2) << where;
                    EXPECT_NEAR(table.CellValue(i, j, 4), sweep.cop, 1e-4) << where;
                    // The cell's values are its own: the liquid leaves the gas cooler at the row's
                    // temperature, the discharge is at the optimum.
                    EXPECT_DOUBLE_EQ(table.CellValue(i, j, 12), gasCooler) << where;
                    EXPECT_DOUBLE_EQ(table.CellValue(i, j, 22), optimum) << where;
                    // And a single rating at that point from the caller's conditions gives them all.
                    c.condPressure = c.dischargePressure = optimum;
                    ASSERT_EQ(comp->Calculate(c, 0), status) << where;
                    for (int k : {1, 2, 4, 7, 10, 12, 22})
                        EXPECT_DOUBLE_EQ(table.CellValue(i, j, k), comp->GetValue(k)) << where << " kind " << k;
                }
        }
    }
    EXPECT_GT(supercritical, 100);
}

// The subcritical rows of the same tables: liquid and discharge belong to the row (30.5 °C is
// below the critical temperature of 30.98 °C), whichever rows came before.
TEST(TranscriticalTable, SubcriticalRowsBelongToTheirRow) {
    Shipped& s = shipped();
    ASSERT_TRUE(s.problem.empty()) << s.problem;
    for (TComp* comp : transcriticalCompressors()) {
        Trefrigerant& co2 = *comp->refrigerant();
        const TConditions base = baseConditions(co2);
        TableDefinition d;
        d.unitSystem = kUnitsSI;
        TTableObject table(d, false);
        // A supercritical row first, then subcritical ones.
        table.SetValues({-30, -20, -10, 0}, {35, 30.5, 25, 36, 20});
        table.ConvertToSI();
        comp->FillTable(table, base, 0, kUnitsSI);
        ASSERT_TRUE(table.filled);
        for (int i = 1; i <= table.condensingCount(); ++i) {
            const double row = table.CondensingSI(i);
            for (int j = 1; j <= table.evaporatingCount(); ++j) {
                if (table.CellStatus(i, j) < 0) continue;
                EXPECT_NEAR(table.CellValue(i, j, 12), row - (row < co2.criticalTemperature() ? base.compSubcooling : 0.0), 1e-9)
                    << comp->name() << " " << row;
                if (row < co2.criticalTemperature())
                    EXPECT_NEAR(table.CellValue(i, j, 22), co2.BubblePressure(row), 1e-9) << comp->name() << " " << row;
                else
                    EXPECT_GT(table.CellValue(i, j, 22), co2.criticalPressure()) << comp->name() << " " << row;
            }
        }
    }
}

// The search never leaves its bounds: with envelopes from 80 to 100 bar every optimum lies there;
// with envelopes that hold no supercritical pressure at all there is no optimum, only the
// envelope's verdict, and the pressure given is kept.
TEST(TranscriticalSearch, StaysWithinItsBounds) {
    Trefrigerant* co2 = testing::r744();
    ASSERT_NE(co2, nullptr);
    struct Case {
        float low, high;  // the envelope's discharge pressures, bar
        bool found;
    };
    for (const Case k : {Case{80, 100, true}, Case{35, 73, false}}) {
        testing::CompFixture f;
        auto& rec = f.crate.record;
        rec.dataKind = 6;
        rec.typeCode = 10;
        rec.blockD = {0.156, 0.0042, -0.0004, 0, 0, 0, 0, 0, 0, 0};  // kg/s
        rec.blockB = {1.0, 0.0, 0.075, 0, -0.001, 0, 0, 0, 0, 0};    // kW
        f.crate.envelopes = {};
        f.crate.envelopes[0] = testing::boxEnvelope(1, &f.standard, -40, 0, k.low, k.high, true);
        TComp& comp = f.build(co2);
        for (double gasCooler : {31.5, 35.0, 40.0})
            for (double evap : {-20.0, -10.0, 0.0}) {
                TConditions c;
                c.superheat = 10;
                c.evapTemp = c.satSuctionTemp = evap;
                c.gasCoolerOutletTemp = gasCooler;
                c.condPressure = 60.0;
                double pressure = -1.0;
                const int status = comp.OptimumDischargePressure(c, pressure);
                if (k.found) {
                    ASSERT_GE(status, 0) << gasCooler << " " << evap;
                    EXPECT_GE(pressure, k.low - 1e-9);
                    EXPECT_LE(pressure, k.high + 1e-9);
                } else {
                    EXPECT_LT(status, 0) << gasCooler << " " << evap;
                    EXPECT_EQ(pressure, 60.0);
                }
            }
    }
}

}  // namespace
}  // namespace tavrel
