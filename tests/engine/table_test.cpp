// Performance tables: the grid rules, the definition and its SI values, and compressor, unit and
// transcritical tables whose cells are single ratings at their points.
#include "unit_fixture.h"

#include "database/records.h"
#include "core/translation.h"
#include "engine/comp.h"
#include "engine/polynomial_fit.h"
#include "engine/table.h"
#include "refrigerants/complete_conditions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrel {
namespace {

using testing::CompFixture;
using testing::UnitFixture;

// The examples of the grid rules, worked by hand.
TEST(TableGrid, EvaporatingValues) {
    // Extent −35.2 to 12.4 °C: from −35 in 5 K steps, then 5, 7, 10 (12.5 exceeds 12.4).
    EXPECT_EQ(EvaporatingGrid(-35.2, 12.4),
              (std::vector<double>{-35, -30, -25, -20, -15, -10, -5, 0, 5, 7, 10}));
    EXPECT_EQ(EvaporatingGrid(0, 30), (std::vector<double>{0, 5, 7, 10, 12.5, 15, 20, 25, 30}));
    // The start is truncated toward zero: −37.6 rounds to −38, −38 ÷ 5 truncates to −7.
    EXPECT_EQ(EvaporatingGrid(-37.6, -20).front(), -35.0);
    // At most 22 values.
    EXPECT_EQ(EvaporatingGrid(-150, 50).size(), 22u);
}

TEST(TableGrid, CondensingValues) {
    // 27 to 63 °C: 27 first, 30 … 60, and 63 closes the list (65 overshoots it by 2 K).
    EXPECT_EQ(CondensingGrid(27, 63), (std::vector<double>{27, 30, 35, 40, 45, 50, 55, 60, 63}));
    // 27 to 60 °C ends at 60 without a repeated maximum.
    EXPECT_EQ(CondensingGrid(27, 60), (std::vector<double>{27, 30, 35, 40, 45, 50, 55, 60}));
    // 61.9 is 3.1 K short of 65: not closed.
    EXPECT_EQ(CondensingGrid(25, 61.9).back(), 60.0);
    EXPECT_EQ(CondensingGrid(25, 62.04).back(), 62.0);
    EXPECT_EQ(CondensingGrid(-150, 150).size(), 22u);
    EXPECT_EQ(TranscriticalGrid(false), (std::vector<double>{5, 10, 15, 20, 25, 30, 35, 40}));
    EXPECT_EQ(TranscriticalGrid(true), (std::vector<double>{30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST(TableGrid, ImperialValues) {
    // Condensing 77 to 145.4 °F: from 80 (nearest multiple of 10 is 80, not below 77).
    EXPECT_EQ(ImperialCondensingGrid(77, 145.4), (std::vector<double>{80, 90, 100, 110, 120, 130, 140}));
    // 84 rounds to 80, below the minimum: the list starts at 90.
    EXPECT_EQ(ImperialCondensingGrid(84, 110).front(), 90.0);
    // Evaporating from the nearest multiple of 10, even when below the minimum.
    EXPECT_EQ(ImperialEvaporatingGrid(-31.4, 10), (std::vector<double>{-30, -20, -10, 0, 10}));
    EXPECT_EQ(ImperialEvaporatingGrid(-28, 0).front(), -30.0);
}

TEST(TableObject, DefinitionAndSiValues) {
    TableDefinition d;
    d.name = "Imperial";
    d.unitSystem = 2;
    d.condensingCount = 2;
    d.condensing = {50, 122};
    d.evaporatingCount = 1;
    d.evaporating = {-40};
    TTableObject t(d, false);
    EXPECT_FLOAT_EQ(static_cast<float>(t.CondensingSI(1)), 10.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(t.CondensingSI(2)), 50.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(t.EvaporatingSI(1)), -40.0f);
    EXPECT_EQ(t.CondensingSI(0), 0.0);
    EXPECT_EQ(t.CondensingSI(23), 0.0);
    // The row keeps the value as defined beside its °C value.
    TrowObj& row = t.AddRow(1);
    EXPECT_EQ(row.value, 50.0);
    EXPECT_FLOAT_EQ(static_cast<float>(row.valueC), 10.0f);

    // SetGrid limits the counts to 22.
    TTableObject g = TTableObject::CreateEmpty(false);
    g.SetGrid(25, 3, 5, 2, 30, -40);
    EXPECT_EQ(g.evaporatingCount(), 22);
    EXPECT_EQ(g.condensingCount(), 3);
    g.ConvertToSI();
    EXPECT_EQ(g.EvaporatingSI(22), 2.0);
    EXPECT_EQ(g.CondensingSI(3), 40.0);

    // A stored record with counts out of range is read within them.
    db::CustomTableRecord record;
    record.evaporatingCount = 40;
    record.condensingCount = -3;
    const TableDefinition read = DefinitionFromRecord(record);
    EXPECT_EQ(read.evaporatingCount, 22);
    EXPECT_EQ(read.condensingCount, 0);
    EXPECT_EQ(TTableObject::CreateEmpty(true).CellStatus(1, 1), kStatusNoCalculation);
}

// The default fill of a model without a table of its own leaves an empty, filled table.
TEST(TableObject, DefaultFill) {
    TCModel model("bare", 1, 'C');
    TTableObject t = TTableObject::CreateEmpty(true);
    t.rows.emplace_back(1.0, 1.0);
    model.FillTable(t, TConditions{}, 0, 1);
    EXPECT_TRUE(t.filled);
    EXPECT_TRUE(t.rows.empty());
}

TConditions compressorConditions() {
    TConditions c;
    c.superheat = 10;
    c.subcooling = c.compSubcooling = 2;
    ResetDerived(c);
    return c;
}

// The automatic grid of a compressor and every cell equal to a single rating at its point.
TEST(CompressorTable, CellsAreRatings) {
    UnitFixture f;
    f.comp.crate.envelopes[0] = testing::boxEnvelope(1, &f.comp.standard, -35.2f, 12.4f, 27, 63);
    f.build();
    TComp& comp = *f.comp.comp;
    TTableObject table = TTableObject::CreateEmpty(true);
    const TConditions base = compressorConditions();
    comp.FillTable(table, base, 0, 1);
    ASSERT_TRUE(table.filled);
    ASSERT_EQ(table.evaporatingCount(), 11);  // −35 … 0, 5, 7, 10
    ASSERT_EQ(table.condensingCount(), 9);    // 27, 30 … 60, 63
    ASSERT_EQ(table.rows.size(), 9u);
    EXPECT_EQ(table.EvaporatingSI(11), 10.0);
    EXPECT_EQ(table.CondensingSI(9), 63.0);
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 11; ++j) {
            TConditions c = base;
            c.condTemp = c.satDischargeTemp = table.CondensingSI(i);
            c.evapTemp = c.satSuctionTemp = table.EvaporatingSI(j);
            const int status = comp.Calculate(c, 0);
            ASSERT_EQ(table.CellStatus(i, j), status);
            for (int k = 1; k < kResultCount; ++k)
                EXPECT_EQ(table.CellValue(i, j, k), status < 0 ? 0.0 : comp.GetValue(k)) << i << " " << j << " " << k;
        }
    // An Imperial display makes an Imperial grid.
    TTableObject imperial = TTableObject::CreateEmpty(true);
    comp.FillTable(imperial, base, 0, 2);
    EXPECT_EQ(imperial.definition.unitSystem, 2);
    EXPECT_EQ(imperial.definition.condensing[0], 90.0f);  // 27 °C = 80.6 °F: 80 lies below it
    EXPECT_EQ(imperial.definition.evaporating[0], -30.0f);  // −35.2 °C = −31.4 °F
}

TEST(CompressorTable, NoTableForSystemRating) {
    UnitFixture f;
    f.build();
    TTableObject table = TTableObject::CreateEmpty(true);
    TConditions c = compressorConditions();
    c.advanced = true;
    f.comp.comp->FillTable(table, c, 0, 1);
    EXPECT_FALSE(table.filled);
    EXPECT_TRUE(table.rows.empty());
}

// A custom grid: a failed cell keeps only its status.
TEST(CompressorTable, FailedCellsKeepOnlyTheirStatus) {
    UnitFixture f;
    f.build();
    TableDefinition d;
    d.evaporatingCount = 2;
    d.evaporating = {-10, 30};  // 30 °C lies above the envelope
    d.condensingCount = 1;
    d.condensing = {40};
    TTableObject table(d, false);
    f.comp.comp->FillTable(table, compressorConditions(), 0, 1);
    EXPECT_GE(table.CellStatus(1, 1), 0);
    EXPECT_GT(table.CellValue(1, 1, 1), 0.0);
    EXPECT_LT(table.CellStatus(1, 2), 0);
    EXPECT_EQ(table.CellValue(1, 2, 0), table.CellStatus(1, 2));
    for (int k = 1; k < kResultCount; ++k) EXPECT_EQ(table.CellValue(1, 2, k), 0.0);
}

// A transcritical compressor's table has gas-cooler rows 5 to 40 °C; rows above the critical
// temperature are rated at their optimum discharge pressure, and the cell carries the rating at
// that pressure (not at the last pressure the search tried) with the pressure in entry 15.
TEST(CompressorTable, TranscriticalRowsAtTheOptimumPressure) {
    Trefrigerant* co2 = testing::r744();
    ASSERT_NE(co2, nullptr);
    CompFixture f;
    auto& rec = f.crate.record;
    rec.dataKind = 6;
    rec.typeCode = 10;
    rec.blockD = {0.156, 0.0042, -0.0004, 0, 0, 0, 0, 0, 0, 0};  // kg/s
    rec.blockB = {1.0, 0.0, 0.075, 0, -0.001, 0, 0, 0, 0, 0};    // kW
    f.crate.envelopes[0] = testing::boxEnvelope(1, &f.standard, -40, 0, 75, 120, true);
    f.crate.envelopes[1] = testing::boxEnvelope(2, &f.standard, -40, 0, 35, 75, true);
    TComp& comp = f.build(co2);
    ASSERT_TRUE(comp.IsTranscritical());

    TConditions base;
    base.superheat = 10;
    base.evapTemp = base.satSuctionTemp = -10;
    TTableObject table = TTableObject::CreateEmpty(true);
    comp.FillTable(table, base, 0, 1);
    ASSERT_TRUE(table.filled);
    ASSERT_EQ(table.condensingCount(), 8);
    EXPECT_EQ(table.CondensingSI(1), 5.0);
    EXPECT_EQ(table.CondensingSI(8), 40.0);
    int optimumCells = 0;
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= table.evaporatingCount(); ++j) {
            const double gasCooler = table.CondensingSI(i);
            TConditions c = base;
            c.gasCoolerOutletTemp = gasCooler;
            c.evapTemp = c.satSuctionTemp = table.EvaporatingSI(j);
            double pressure = 0;
            if (gasCooler > co2->criticalTemperature()) {
                const int search = comp.OptimumDischargePressure(c, pressure);
                if (search < 0) {
                    EXPECT_EQ(table.CellStatus(i, j), search);
                    continue;
                }
                ++optimumCells;
            } else {
                c.condTemp = c.satDischargeTemp = gasCooler;
                pressure = co2->BubblePressure(gasCooler);
            }
            c.condPressure = c.dischargePressure = pressure;
            const int status = comp.Calculate(c, 0);
            ASSERT_EQ(table.CellStatus(i, j), status) << gasCooler;
            if (status < 0) continue;
            EXPECT_DOUBLE_EQ(table.CellValue(i, j, 15), pressure);
            for (int k : {1, 2, 4, 7, 8, 10, 11})
                EXPECT_DOUBLE_EQ(table.CellValue(i, j, k), comp.GetValue(k)) << gasCooler << " " << k;
        }
    EXPECT_GT(optimumCells, 0);
}

// A condensing unit's table: ambient rows 27 … 49 °C over the compressor's evaporating values;
// each cell is the unit's balance at its point (to the balance's own tolerance).
TEST(UnitTable, CellsAreBalances) {
    UnitFixture f;
    f.comp.crate.envelopes[0] = testing::boxEnvelope(1, &f.comp.standard, -30, 10, 20, 70);
    Tunit& unit = f.build();
    TConditions base = testing::unitConditions(-10, 32);
    TTableObject table = TTableObject::CreateEmpty(true);
    unit.FillTable(table, base, 1, 1);
    ASSERT_TRUE(table.filled);
    ASSERT_EQ(table.condensingCount(), 6);
    const double ambients[] = {27, 32, 38, 43, 46, 49};
    for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(static_cast<float>(table.CondensingSI(i)), static_cast<float>(ambients[i - 1]));
    EXPECT_EQ(table.evaporatingCount(), 10);  // −30 … 0, 5, 7, 10
    int balanced = 0;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= table.evaporatingCount(); ++j) {
            TConditions c = base;
            c.ambientTemp = table.CondensingSI(i);
            c.evapTemp = c.satSuctionTemp = table.EvaporatingSI(j);
            const int status = unit.Calculate(c, 1);
            ASSERT_EQ(table.CellStatus(i, j), status) << i << " " << j;
            if (status < 0) continue;
            ++balanced;
            EXPECT_NEAR(table.CellValue(i, j, 9), unit.GetValue(9), 0.01);
            for (int k : {1, 2, 8})
                EXPECT_NEAR(table.CellValue(i, j, k), unit.GetValue(k), 1e-3 * unit.GetValue(k)) << k;
            const double tc = table.CellValue(i, j, 9);
            EXPECT_NEAR(table.CellValue(i, j, 8), unit.condenserUA() * (tc - c.ambientTemp), unit.condenserUA() * 0.01);
        }
    EXPECT_GT(balanced, 40);
    // Without useAll there is no unit table.
    base.useAll = false;
    unit.FillTable(table, base, 1, 1);
    EXPECT_FALSE(table.filled);
}

// The unit table fits the condensing temperature over the compressor's own table: ten valid
// compressor cells on at least four evaporating temperatures give the ten coefficients (the square
// system); fewer cells, or cells on too few evaporating temperatures, give no table and say why.
TEST(UnitTable, NeedsTenCompressorCellsOnFourColumns) {
    struct Case {
        float eLow, eHigh, cLow, cHigh;  // the compressor's envelope (a box a little wider than its grid)
        std::size_t cells;               // valid cells of the compressor's table
        const char* reason;              // empty: a unit table
    };
    const Case cases[] = {
        {-25.3f, -4.9f, 29.7f, 35.2f, 10, ""},                        // 5 columns × 2 rows
        {-15.3f, -4.9f, 29.7f, 40.2f, 9, "strUnitTableFewCells"},     // 3 × 3
        {-10.3f, -4.9f, 29.7f, 40.2f, 6, "strUnitTableFewCells"},     // 2 × 3
        {-15.3f, -4.9f, 29.7f, 45.2f, 12, "strUnitTableFewColumns"},  // 3 × 4: too few columns
    };
    for (const Case& k : cases) {
        UnitFixture f;
        f.comp.crate.envelopes[0] = testing::boxEnvelope(1, &f.comp.standard, k.eLow, k.eHigh, k.cLow, k.cHigh);
        Tunit& unit = f.build();
        const TConditions base = testing::unitConditions(-10, 32);

        // The compressor's own table, as the unit asks for it.
        TTableObject compTable = TTableObject::CreateEmpty(true);
        f.comp.comp->FillTable(compTable, base, 0, 1);
        std::size_t valid = 0;
        for (int i = 1; i <= compTable.condensingCount(); ++i)
            for (int j = 1; j <= compTable.evaporatingCount(); ++j) valid += compTable.CellStatus(i, j) >= 0 ? 1 : 0;
        ASSERT_EQ(valid, k.cells);

        TTableObject table = TTableObject::CreateEmpty(true);
        unit.FillTable(table, base, 1, 1);
        EXPECT_EQ(table.reasonKey, k.reason) << k.cells;
        if (*k.reason != '\0') {
            EXPECT_FALSE(table.filled) << k.cells;
            EXPECT_TRUE(table.rows.empty());
            EXPECT_FALSE(Translate(k.reason).empty());
            continue;
        }
        ASSERT_TRUE(table.filled);
        int balanced = 0;
        for (int i = 1; i <= table.condensingCount(); ++i)
            for (int j = 1; j <= table.evaporatingCount(); ++j) {
                if (table.CellStatus(i, j) < 0) continue;
                ++balanced;
                const double tc = table.CellValue(i, j, 9);
                EXPECT_NEAR(table.CellValue(i, j, 8), unit.condenserUA() * (tc - table.CondensingSI(i)), unit.condenserUA() * 0.01);
            }
        EXPECT_GT(balanced, 0);
    }
}

// The fit of the unit table: ten points give the square system, solved exactly; nine, or ten on
// three values of S, give none.
TEST(UnitTable, TenCoefficientsFromTenPoints) {
    const std::array<double, 10> c = {40, 0.3, 0.9, 0.002, -0.001, 0.0005, 1e-5, -2e-5, 3e-6, 1e-6};
    std::vector<PolynomialPoint> points;
    const double S[] = {-30, -20, -10, 0, 5}, D[] = {20, 32};
    for (double s : S)
        for (double d : D) points.push_back({s, d + 0.37 * s + 0.01 * s * s, EvaluatePolynomial(c, s, d + 0.37 * s + 0.01 * s * s)});
    ASSERT_EQ(points.size(), 10u);
    const PolynomialFit fit = FitTenCoefficients(points);
    ASSERT_TRUE(fit.ok);
    EXPECT_EQ(fit.terms, 10);
    for (const PolynomialPoint& p : points) EXPECT_NEAR(EvaluatePolynomial(fit.coefficients, p.S, p.D), p.value, 1e-8);
    // The export's fit of the same points keeps one term fewer.
    EXPECT_EQ(FitPolynomial(points).terms, 9);
    points.pop_back();
    EXPECT_FALSE(FitTenCoefficients(points).ok);
    std::vector<PolynomialPoint> threeColumns;
    for (double s : {-20.0, -10.0, 0.0})
        for (double d : {20.0, 25.0, 30.0, 35.0}) threeColumns.push_back({s, d + s, EvaluatePolynomial(c, s, d + s)});
    EXPECT_FALSE(FitTenCoefficients(threeColumns).ok);
}

}  // namespace
}  // namespace tavrel
