// Valves and controls: the correction tables, every sizing kind, the valve grid and tables.
#include "comp_fixture.h"

#include "core/translation.h"
#include "engine/table.h"
#include "engine/valve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrel {
namespace {

// A range starting at liquid 20 °C and evaporating −40 °C with rows 5 K apart:
// K(i, j) = 1 + 0.1 i − 0.05 j, all positive.
TverdObj linearRange(char kind, int rows = 3, int columns = 4) {
    TverdObj range;
    range.number = 1;
    range.kind = kind;
    range.liquidStart = 20.0f;
    range.evaporatingStart = -40.0f;
    for (int i = 0; i < rows; ++i) {
        TverdRow row;
        row.value = 20 + 5 * i;
        for (int j = 0; j < columns; ++j) row.factors[static_cast<std::size_t>(j)] = 1.0 + 0.1 * i - 0.05 * j;
        range.rows.push_back(row);
    }
    range.rowCount = rows;
    range.columnCount = columns;
    return range;
}

// A range whose correction is 1 everywhere it is defined.
TverdObj unitRange(char kind) {
    TverdObj range;
    range.number = 2;
    range.kind = kind;
    range.liquidStart = -10.0f;
    range.evaporatingStart = -50.0f;
    for (int i = 0; i < 14; ++i) {
        TverdRow row;
        row.factors.fill(0.0);
        for (int j = 0; j < 12; ++j) row.factors[static_cast<std::size_t>(j)] = 1.0;
        range.rows.push_back(row);
    }
    range.rowCount = 14;
    range.columnCount = 12;
    return range;
}

TEST(ValveCorrection, BilinearInsideTheTable) {
    const TverdObj range = linearRange('T');
    struct Case {
        double e, l, expected;
        const char* what;
    };
    // Hand values of the linear table: 1 + 0.1 (l − 20) ÷ 5 − 0.05 (e + 40) ÷ 5.
    const Case cases[] = {
        {-40, 20, 1.0, "first cell"},
        {-37.5, 22.5, 1.0 + 0.05 - 0.025, "middle of a cell"},
        {-26, 27, 1.0 + 0.14 - 0.14, "interior"},
        {-25, 27, 1.0 + 0.14 - 0.15, "exactly on the last column: along the liquid temperature only"},
        {-24.999, 27, 0.0, "0.001 K beyond the last column"},
        {-30, 30, 1.2 - 0.1, "exactly on the last row"},
        {-30, 30.001, 0.0, "beyond the last row"},
        {-40.001, 25, 0.0, "below the first column"},
        {-30, 19.99, 0.0, "below the first row"},
        {-25, 30, 1.2 - 0.15, "last row and last column"},
    };
    for (const Case& k : cases) EXPECT_NEAR(CorrectionAt(range, k.e, k.l), k.expected, 1e-12) << k.what;
}

TEST(ValveCorrection, NonPositiveValuesGiveNothing) {
    TverdObj range = linearRange('T');
    range.rows[1].factors[1] = 0.0;
    EXPECT_EQ(CorrectionAt(range, -37, 22), 0.0);  // the cell uses K(1, 1)
    EXPECT_GT(CorrectionAt(range, -27, 22), 0.0);  // this one does not
    EXPECT_EQ(CorrectionAt(range, NAN, 22), 0.0);
}

TEST(ValveCorrection, AlongTheFirstRow) {
    const TverdObj range = linearRange('U');
    EXPECT_EQ(CorrectionAtEvaporating(range, 5.0), 1.0);  // whatever the table holds
    EXPECT_EQ(CorrectionAtEvaporating(range, 4.0), 1.0);
    EXPECT_EQ(CorrectionAtEvaporating(range, -40.0), 1.0);
    EXPECT_EQ(CorrectionAtEvaporating(range, -40.5), 0.0);
    EXPECT_NEAR(CorrectionAtEvaporating(range, -35.0), 0.95, 1e-12);
    EXPECT_NEAR(CorrectionAtEvaporating(range, -32.5), 0.925, 1e-12);
    EXPECT_NEAR(CorrectionAtEvaporating(range, -25.0), 0.85, 1e-12);  // on the last column
    EXPECT_EQ(CorrectionAtEvaporating(range, -24.0), 0.0);             // beyond it
}

TEST(Valve, ProductModes) {
    EXPECT_EQ(ProductModeOfKind('S'), 4);
    EXPECT_EQ(ProductModeOfKind('P'), 5);
    EXPECT_EQ(ProductModeOfKind('Q'), 5);
    EXPECT_EQ(ProductModeOfKind('E'), 3);
    EXPECT_EQ(ProductModeOfKind('T'), 3);
    EXPECT_EQ(ProductModeOfKind('R'), 6);
    EXPECT_EQ(ProductModeOfKind('Z'), 6);
}

struct ValveFixture {
    TverdObj range;
    Tvalve valve{"V", 1};
    explicit ValveFixture(TverdObj r, float nominal, float second) : range(std::move(r)) {
        valve.setRefrigerant(testing::r404a());
        valve.SetRange(&range);
        valve.SetValues(nominal, second);
    }
};

TConditions valveConditions(double evap, double cond, double subcooling = 0) {
    TConditions c;
    c.evapTemp = c.satSuctionTemp = evap;
    c.condTemp = c.satDischargeTemp = cond;
    c.subcooling = subcooling;
    return c;
}

// A solenoid valve of 10 kW at K = 1: 0.15 bar at 10 kW, 0.6 bar at 20 kW; 1.35 bar at 30 kW is
// too much (undersized), 0.0375 bar at 5 kW too little (oversized). A failed sizing keeps the drop
// that makes it fail, and no capacity.
TEST(Valve, SolenoidPressureDrop) {
    ValveFixture f(unitRange('S'), 10.0f, 0.0f);
    struct Case {
        double capacity;
        int status;
        double drop;
    };
    const Case cases[] = {{10, 0, 0.15}, {20, 0, 0.6}, {30, -3, 1.35}, {5, -2, 0.0375}};
    for (const Case& k : cases) {
        TConditions c = valveConditions(-10, 40);
        c.capacity = k.capacity;
        EXPECT_EQ(f.valve.Calculate(c, 4), k.status) << k.capacity;
        EXPECT_NEAR(f.valve.GetValue(15), k.drop, 1e-12) << k.capacity;
        EXPECT_EQ(f.valve.GetValue(1), 0.0);
        EXPECT_EQ(f.valve.GetValue(12), 40.0);
        // Its status speaks of the valve, not of a compressor's envelope.
        EXPECT_EQ(StatusTextOf(f.valve), k.status == 0 ? StatusText(0) : ValveMessage(-k.status)) << k.capacity;
    }
    EXPECT_EQ(ValveMessage(3), "Pressure drop too high: the valve is undersized");
    // The duty of a solenoid valve is its drop, kept by the failed sizing too (selection skips
    // failed sizings by their status).
    EXPECT_NEAR(f.valve.DutyValue(4), 0.0375, 1e-12);
}

// A solenoid valve without a nominal capacity cannot be sized: status −1, no number that is not one.
TEST(Valve, SolenoidWithoutNominalCapacityFails) {
    ValveFixture f(unitRange('S'), 0.0f, 0.0f);
    TConditions c = valveConditions(-10, 40);
    c.capacity = 10;
    EXPECT_EQ(f.valve.Calculate(c, 4), -1);
    for (int k = 0; k < kResultCount; ++k) EXPECT_TRUE(std::isfinite(f.valve.GetValue(k))) << k;
    EXPECT_EQ(f.valve.GetValue(15), 0.0);
}

TEST(Valve, SizingKinds) {
    Trefrigerant& r = *testing::r404a();
    const double dewStepE = r.DewPressure(-9.0) - r.DewPressure(-10.0);
    const double dewStepC = r.DewPressure(41.0) - r.DewPressure(40.0);
    struct Case {
        char kind;
        float nominal, second, componentDrop;
        int status;
        double capacity, drop;
    };
    const Case cases[] = {
        // Regulator: capacity at 0.07 bar and at 0.14 bar, interpolated at the component drop.
        {'P', 4.0f, 6.0f, 0.1f, 0, 4.0 + 2.0 * 0.03 / 0.07, 0.1},
        {'P', 4.0f, 6.0f, 0.06f, -2, 0, 0},
        {'P', 4.0f, 6.0f, 0.15f, -3, 0, 0},
        {'P', 0.0f, 6.0f, 0.1f, -1, 0, 0},
        // Capacity at the nominal pressure drop, scaled with the root of the drops.
        {'Q', 8.0f, 0.4f, 0.1f, 0, 8.0 / 2.0, 0.1},
        {'Q', 8.0f, 0.4f, 0.0f, -1, 0, 0},
        {'Q', 8.0f, 0.0f, 0.1f, -1, 0, 0},
        {'R', 5.0f, 0.0f, 0.1f, 0, 5.0, 0.0},
        {'W', 5.0f, 0.0f, 0.1f, 0, 5.0, dewStepE},
        {'Y', 5.0f, 0.0f, 0.1f, 0, 5.0, dewStepC},
        {'R', 0.0f, 0.0f, 0.1f, -1, 0, 0},
        {'X', 5.0f, 0.0f, 0.1f, 0, 0.0, 0.1},
    };
    for (const Case& k : cases) {
        ValveFixture f(unitRange(k.kind), k.nominal, k.second);
        TConditions c = valveConditions(-10, 40);
        c.valveComponentDrop = k.componentDrop;
        EXPECT_EQ(f.valve.Calculate(c, 6), k.status) << k.kind << " " << k.nominal;
        EXPECT_NEAR(f.valve.GetValue(1), k.capacity, 1e-6) << k.kind;
        EXPECT_NEAR(f.valve.GetValue(15), k.drop, 1e-6) << k.kind;
    }
    // 'U' and 'Z' need a factor of at least 1 from the first row: below 4 °C this one gives less.
    for (char kind : {'U', 'Z'}) {
        ValveFixture f(linearRange(kind), 5.0f, 0.3f);
        EXPECT_EQ(f.valve.Calculate(valveConditions(-35, 40), 6), -1) << kind;
        EXPECT_EQ(f.valve.GetValue(1), 0.0);
        EXPECT_EQ(f.valve.GetValue(15), 0.0);
    }
    // 'U' and 'Z' above 4 °C: the factor is 1; 'U' shows its fixed drop, 'Z' the dew step.
    for (char kind : {'U', 'Z'}) {
        ValveFixture f(unitRange(kind), 5.0f, 0.3f);
        TConditions c = valveConditions(5, 40);
        EXPECT_EQ(f.valve.Calculate(c, 6), 0) << kind;
        EXPECT_NEAR(f.valve.GetValue(1), 5.0, 1e-12);
        EXPECT_NEAR(f.valve.GetValue(15), kind == 'U' ? 0.3f : r.DewPressure(6.0) - r.DewPressure(5.0), 1e-6);
    }
}

// Expansion valves: capacity Q_n ÷ K ÷ √(p_n ÷ Δp) with Δp = P_c − P_e − system drop; a 'T'
// valve at more than 15 K subcooling has its capacity divided by (100 − SC) ÷ 100.
TEST(Valve, ExpansionValves) {
    Trefrigerant& r = *testing::r404a();
    const TverdObj linear = linearRange('E', 8, 11);
    for (double subcooling : {0.0, 10.0, 20.0}) {
        for (char kind : {'E', 'T'}) {
            TverdObj range = linear;
            range.kind = kind;
            ValveFixture f(range, 5.3f, 11.0f);
            const TConditions c = valveConditions(-20, 45, subcooling);
            ASSERT_EQ(f.valve.Calculate(c, 3), 0) << kind << subcooling;
            const double dp = r.DewPressure(45) - r.DewPressure(-20) - 1.5;
            const double k = CorrectionAt(range, -20, 45 - subcooling);
            const double o = kind == 'T' && subcooling > 15 ? 0.8 : 1.0;
            EXPECT_NEAR(f.valve.GetValue(1), double(5.3f) / k / std::sqrt(11.0 / dp) / o, 1e-9) << kind << subcooling;
            EXPECT_NEAR(f.valve.GetValue(15), dp, 1e-9);
            EXPECT_NEAR(f.valve.GetValue(12), 45 - subcooling, 1e-12);
        }
    }
    // No pressure difference across the valve.
    ValveFixture f(linear, 5.3f, 11.0f);
    TConditions c = valveConditions(-20, 45);
    c.valveSystemDrop = 30.0f;
    EXPECT_EQ(f.valve.Calculate(c, 3), -1);
    EXPECT_EQ(f.valve.GetValue(1), 0.0);
    EXPECT_EQ(f.valve.GetValue(15), 0.0);
}

// The liquid temperature a valve shows (result 12) is the same for every kind at the same
// conditions: the bubble point at the condensing dew pressure less the subcooling. For a blend
// rated at mid point (R407C, glide letter "M") an expansion valve reads its correction table at
// its own liquid (the bubble point at the mean condensing pressure), 2.6 K warmer here.
TEST(Valve, LiquidTemperatureIsTheSameForEveryKind) {
    Trefrigerant& r407c = *testing::refrigerantFor("R407C", 6, 'M');
    Trefrigerant& r404a = *testing::r404a();
    struct Case {
        Trefrigerant* refrigerant;
        double expected;  // by hand: bubble point at the dew pressure of 40 °C, less 2 K
    };
    const Case cases[] = {
        {&r407c, r407c.BubbleTemperature(r407c.DewPressure(40.0)) - 2.0},
        {&r404a, 40.0 - 2.0},
    };
    for (const Case& k : cases) {
        for (char kind : {'E', 'T', 'S', 'R', 'X'}) {
            ValveFixture f(unitRange(kind), 10.0f, 4.0f);
            f.valve.setRefrigerant(k.refrigerant);
            TConditions c = valveConditions(-10, 40, 2.0);
            c.capacity = 10.0;
            c.valveComponentDrop = 0.1f;
            EXPECT_GE(f.valve.Calculate(c, kind == 'S' ? 4 : 3), 0) << kind << " " << k.refrigerant->name();
            EXPECT_NEAR(f.valve.GetValue(12), k.expected, 1e-9) << kind << " " << k.refrigerant->name();
        }
    }
    // The mid-point liquid of R407C lies below the one an expansion valve reads its table at.
    double meanPressure = 0.0;
    r407c.MidPointEvapPressure(2.0, 40.0, -10.0, meanPressure);
    EXPECT_GT(r407c.BubbleTemperature(meanPressure) - 2.0 - cases[0].expected, 2.0);
    EXPECT_NEAR(cases[0].expected, 32.9, 0.2);
}

TEST(Valve, LoadRatio) {
    ValveFixture f(unitRange('R'), 5.0f, 0.0f);
    EXPECT_EQ(f.valve.LoadRatio(2.0), 0.0);  // no sizing yet
    ASSERT_EQ(f.valve.Calculate(valveConditions(-10, 40), 6), 0);
    EXPECT_NEAR(f.valve.LoadRatio(2.0), 40.0, 1e-12);
}

TEST(ValveGrid, SiAndImperial) {
    std::vector<double> e, c;
    // 11 columns from −40 °C, 8 rows from liquid 20 °C + 5 K subcooling.
    ValveGrid(linearRange('T', 8, 11), 5.0, 1, e, c);
    EXPECT_EQ(e, (std::vector<double>{-40, -35, -30, -25, -20, -15, -10, -5, 0, 5, 10}));
    EXPECT_EQ(c, (std::vector<double>{25, 30, 35, 40, 45, 50, 55, 60}));
    // 30 columns need more than 22 steps of 5 K: steps of 10 K.
    TverdObj wide = linearRange('T', 2, 30);
    wide.evaporatingStart = -62.0f;
    ValveGrid(wide, 0.0, 1, e, c);
    EXPECT_EQ(e.front(), -60.0);
    EXPECT_EQ(e[1], -50.0);
    EXPECT_EQ(e.back(), 80.0);  // −62 + 145 = 83
    EXPECT_EQ(c, (std::vector<double>{20, 25}));
    // A start between steps: the rounded start first; an end just short of the next step closes.
    TverdObj odd = linearRange('T', 3, 4);
    odd.liquidStart = 22.0f;
    ValveGrid(odd, 1.3, 1, e, c);
    EXPECT_EQ(c, (std::vector<double>{23, 25, 30, 33.3}));
    // Imperial: −40 °F ... 5 °C = 41 °F in steps of 10 °F; rows from 68 °F (20 °C) as 70, 80, ...
    ValveGrid(linearRange('T', 8, 10), 0.0, 2, e, c);
    EXPECT_EQ(e, (std::vector<double>{-40, -30, -20, -10, 0, 10, 20, 30, 40}));
    EXPECT_EQ(c.front(), 70.0);
    EXPECT_EQ(c.back(), 130.0);  // 55 °C = 131 °F
}

// Every cell of a valve table is the valve's sizing at its point.
TEST(ValveTable, CellsAreSizings) {
    ValveFixture f(linearRange('T', 8, 11), 5.3f, 11.0f);
    TTableObject table = TTableObject::CreateEmpty(true);
    const TConditions base = valveConditions(-10, 40, 2.0);
    f.valve.FillTable(table, base, 3, 1);
    ASSERT_TRUE(table.filled);
    // Rows from liquid 20 °C + 2 K subcooling: 22, 25, ..., 55 and 57 closing the list.
    ASSERT_EQ(table.condensingCount(), 9);
    EXPECT_EQ(table.CondensingSI(1), 22.0);
    EXPECT_EQ(table.CondensingSI(9), 57.0);
    ASSERT_EQ(table.evaporatingCount(), 11);
    int good = 0;
    for (int i = 1; i <= table.condensingCount(); ++i)
        for (int j = 1; j <= table.evaporatingCount(); ++j) {
            TConditions c = base;
            c.condTemp = c.satDischargeTemp = table.CondensingSI(i);
            c.evapTemp = c.satSuctionTemp = table.EvaporatingSI(j);
            const int status = f.valve.Calculate(c, 0);
            ASSERT_EQ(table.CellStatus(i, j), status) << i << " " << j;
            if (status < 0) continue;
            ++good;
            for (int k = 0; k < kResultCount; ++k) EXPECT_EQ(table.CellValue(i, j, k), f.valve.GetValue(k));
        }
    EXPECT_GT(good, 40);
    // A range of kind 'U' has no table.
    ValveFixture u(unitRange('U'), 5.0f, 0.3f);
    u.valve.FillTable(table, base, 6, 1);
    EXPECT_FALSE(table.filled);
    EXPECT_TRUE(table.rows.empty());
}

}  // namespace
}  // namespace tavrel
