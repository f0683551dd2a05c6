// Heat pumps: the limited TD lines and their inverses, defrost de-rating, auxiliary power, the
// envelope check at water and source temperatures and the table grid.
#include "unit_fixture.h"

#include "engine/comp.h"
#include "engine/heat_pump.h"
#include "engine/table.h"
#include "refrigerants/complete_conditions.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

using testing::UnitFixture;

struct HeatPumpFixture {
    UnitFixture unit;  // its compressor
    std::unique_ptr<THeatPump> hp;

    THeatPump& build() {
        TComp& comp = unit.comp.build(testing::r404a());
        hp = std::make_unique<THeatPump>("HP", 0);
        hp->SetCompressor(&comp);
        hp->superheat = 5;
        hp->subcooling = 3;
        hp->evaporator = {0.0, 7.0, 5.0, 15.0};
        hp->condenser = {0.08, 0.2, 2.0, 8.0};
        return *hp;
    }
};

TEST(HeatPumpTd, EvaporatingFromSourceIsLimited) {
    THeatPump hp("HP", 0);
    hp.evaporator = {0.0, 8.0, 5.0, 15.0};
    EXPECT_DOUBLE_EQ(hp.EvaporatingFromSource(0.0), -8.0);
    hp.evaporator.offset = 20.0;  // TD limited to 15 K
    EXPECT_DOUBLE_EQ(hp.EvaporatingFromSource(0.0), -15.0);
    hp.evaporator.offset = 2.0;  // TD limited to 5 K
    EXPECT_DOUBLE_EQ(hp.EvaporatingFromSource(0.0), -5.0);
}

// Each inverse gives back the temperature it came from, inside and on both limits of the band:
// WaterFromCondensing(CondensingFromWater(35)) is 35.
TEST(HeatPumpTd, InversesGiveBackTheTemperature) {
    struct Case {
        TdLine line;
        double t;
    };
    const Case cases[] = {
        {{0.08, 0.2, 2.0, 8.0}, 35.0},    // TD 3 K, inside the band
        {{0.08, 0.2, 2.0, 8.0}, 5.0},     // TD 0.6 K: the minimum 2 K
        {{0.08, 0.2, 2.0, 8.0}, 120.0},   // TD 9.8 K: the maximum 8 K
        {{-0.05, 6.0, 3.0, 10.0}, 20.0},  // falling line
        {{0.0, 5.0, 5.0, 15.0}, -7.0},    // flat line at its minimum
        {{0.2857142857142857, 8.0, 4.0, 14.0}, -7.0},
        {{0.2857142857142857, 8.0, 4.0, 14.0}, 7.0},
        {{0.2857142857142857, 8.0, 4.0, 14.0}, 30.0},
    };
    for (const Case& k : cases) {
        THeatPump hp("HP", 0);
        hp.condenser = k.line;
        hp.evaporator = k.line;
        EXPECT_NEAR(hp.WaterFromCondensing(hp.CondensingFromWater(k.t)), k.t, 1e-9) << k.t;
        EXPECT_NEAR(hp.SourceFromEvaporating(hp.EvaporatingFromSource(k.t)), k.t, 1e-9) << k.t;
    }
    // Condenser TD 3 K at water 35 °C (0.08 · 35 + 0.2).
    THeatPump hp("HP", 0);
    hp.condenser = {0.08, 0.2, 2.0, 8.0};
    EXPECT_DOUBLE_EQ(hp.CondensingFromWater(35.0), 38.0);
    EXPECT_NEAR(hp.WaterFromCondensing(38.0), 35.0, 1e-12);
}

TEST(HeatPumpTd, InverseOfALineThatCannotBeInvertedIsFinite) {
    THeatPump hp("HP", 0);
    hp.evaporator = {1.0, 2.0, 5.0, 15.0};
    hp.condenser = {-1.0, 2.0, 2.0, 8.0};
    EXPECT_TRUE(std::isfinite(hp.SourceFromEvaporating(-10.0)));
    EXPECT_TRUE(std::isfinite(hp.WaterFromCondensing(40.0)));
}

TEST(HeatPumpTd, BreakPoints) {
    const TdLine line{0.2, 8.0, 3.0, 10.0};
    EXPECT_DOUBLE_EQ(line.BreakPoint(10.0, false), 10.0);  // (10 − 8) ÷ 0.2
    EXPECT_DOUBLE_EQ(line.BreakPoint(3.0, true), -25.0);
    const TdLine flat{0.0, 8.0, 3.0, 10.0};
    EXPECT_DOUBLE_EQ(flat.BreakPoint(3.0, true), -999.9);
    EXPECT_DOUBLE_EQ(flat.BreakPoint(10.0, false), 999.9);
    EXPECT_DOUBLE_EQ(line.Unlimited(20.0), 12.0);
    EXPECT_DOUBLE_EQ(line.At(20.0), 10.0);
}

TEST(HeatPump, WithoutCompressorFails) {
    THeatPump hp("HP", 0);
    EXPECT_EQ(hp.Calculate(TConditions{}, 7), -1);
    EXPECT_EQ(hp.GetValue(11), 0.0);
}

// The compressor rated directly at the heat pump's saturation temperatures, superheat and
// subcooling: what the heat pump reports before its own corrections.
Results compressorFor(THeatPump& hp, const TConditions& base, int productMode) {
    TConditions c = base;
    c.evapTemp = hp.EvaporatingFromSource(c.hpSourceInTemp);
    c.condTemp = hp.CondensingFromWater(c.hpWaterOutTemp);
    c.superheat = hp.superheat;
    c.subcooling = hp.subcooling;
    c.useReturnGas = false;
    c.liquidAsTemp = false;
    EXPECT_EQ(Complete(c, hp.compressor()->refrigerant()), 0);
    EXPECT_GE(hp.compressor()->Calculate(c, productMode), 0);
    return hp.compressor()->results();
}

// Air source with defrost limits source ≥ −7 °C and evaporating ≤ −2 °C, reductions 10 %
// capacity and 5 % power, 0.3 kW auxiliary power added after the reduction.
TEST(HeatPump, DefrostAndAuxiliaryPower) {
    HeatPumpFixture f;
    THeatPump& hp = f.build();
    hp.sourceKind = 'A';
    hp.defrostSourceLimit = -7;
    hp.defrostEvaporatingLimit = -2;
    hp.defrostCapacityReduction = 10;
    hp.defrostPowerReduction = 5;
    hp.auxiliaryPower = 0.3;

    struct Case {
        char source;
        float sourceTemp;
        bool derated;
    };
    const Case cases[] = {
        {'A', 2.0f, true},     // evaporating −5 °C, source above −7 °C
        {'A', -10.0f, false},  // source below the limit
        {'A', 7.0f, false},    // evaporating 0 °C, above the limit
        {'W', 2.0f, false},    // a water source is never de-rated
    };
    for (const Case& k : cases) {
        hp.sourceKind = k.source;
        TConditions c;
        c.hpWaterOutTemp = 35.0f;
        c.hpSourceInTemp = k.sourceTemp;
        ASSERT_GE(hp.Calculate(c, 7), 0) << k.sourceTemp;
        const Results comp = compressorFor(hp, c, 7);
        const double q = comp[11] * (k.derated ? 0.9 : 1.0);
        const double w = comp[2] * (k.derated ? 0.95 : 1.0) + 0.3;
        EXPECT_NEAR(hp.GetValue(11), q, 1e-12) << k.source << " " << k.sourceTemp;
        EXPECT_NEAR(hp.GetValue(2), w, 1e-12) << k.source << " " << k.sourceTemp;
        EXPECT_NEAR(hp.GetValue(4), q / w, 1e-12);
        EXPECT_DOUBLE_EQ(hp.GetValue(9), hp.CondensingFromWater(35.0));
        EXPECT_EQ(hp.GetValue(1), comp[1]);
    }
}

TEST(HeatPump, ForwardsCapacityControlAndSpeed) {
    HeatPumpFixture f;
    db::TCapControlObject control;
    control.record.kind = 1;
    f.unit.comp.crate.capControl = &control;
    f.unit.comp.crate.record.nominalSpeed = 3000;
    THeatPump& hp = f.build();
    EXPECT_EQ(hp.CapacityControlKind(), 1);
    EXPECT_TRUE(hp.IsVariableSpeed());
    EXPECT_EQ(hp.NominalSpeed(), 3000.0f);
    hp.SetSpeed(45.0f);
    TConditions c;
    c.hpWaterOutTemp = 35.0f;
    c.hpSourceInTemp = 0.0f;
    ASSERT_GE(hp.Calculate(c, 7), 0);
    EXPECT_EQ(hp.GetValue(27), 45.0);
    EXPECT_EQ(hp.compressor()->speed(), 0.0f);
}

TEST(HeatPump, CheckEnvelopesAt) {
    HeatPumpFixture f;
    // Standard envelope −45..15 °C evaporating over 10..70 °C condensing, superheat limit 60 K.
    THeatPump& hp = f.build();
    EXPECT_EQ(hp.CheckEnvelopesAt(35.0, 0.0), 0);
    EXPECT_GT(hp.CheckEnvelopesAt(80.0, 0.0), 0);   // condensing above the right edge
    EXPECT_GT(hp.CheckEnvelopesAt(35.0, 40.0), 0);  // evaporating above the upper boundary
    // A superheat over the envelope type's limit rejects a point inside it.
    f.unit.comp.standard.limit = 10.0f;  // counts as 11.2 K
    hp.superheat = 11.0;
    EXPECT_EQ(hp.CheckEnvelopesAt(35.0, 0.0), 0);
    hp.superheat = 12.0;
    EXPECT_EQ(hp.CheckEnvelopesAt(35.0, 0.0), 1);
    // A limit on the suction gas temperature.
    f.unit.comp.standard.flag = 1;
    f.unit.comp.standard.limit = 0.0f;
    EXPECT_EQ(hp.CheckEnvelopesAt(35.0, 10.0), 1);  // evaporating 3 °C + 12 K
    EXPECT_EQ(hp.CheckEnvelopesAt(35.0, -5.0), 0);  // evaporating −12 °C + 12 K
}

// Water rows and source columns in 5 K steps inside the compressor's envelope.
TEST(HeatPump, TableGridFromTheEnvelope) {
    HeatPumpFixture f;
    THeatPump& hp = f.build();
    TTableObject table = TTableObject::CreateEmpty(true);
    hp.SetupTableGrid(table, 1);
    // Condensing 10..70 °C: water from ⌈WaterFromCondensing(10) ÷ 5⌉ · 5 = 10 (water 8 °C at the
    // 2 K minimum TD) to ⌊WaterFromCondensing(70) ÷ 5⌋ · 5 = 60 (water 64.6 °C at TD 5.4 K).
    ASSERT_EQ(table.condensingCount(), 11);
    EXPECT_EQ(table.CondensingSI(1), 10.0);
    EXPECT_EQ(table.CondensingSI(11), 60.0);
    // Evaporating −45..15 °C with a 7 K TD: source −38..22 °C, columns −35..20.
    ASSERT_EQ(table.evaporatingCount(), 12);
    EXPECT_EQ(table.EvaporatingSI(1), -35.0);
    EXPECT_EQ(table.EvaporatingSI(12), 20.0);
}

// Every cell holds the heat pump's rating at its point, failed ones with their status and zeros.
TEST(HeatPump, TableCellsAreRatings) {
    HeatPumpFixture f;
    THeatPump& hp = f.build();
    TableDefinition d;
    d.evaporatingCount = 3;
    d.evaporating = {-10, 0, 40};  // source 40 °C lies above the envelope
    d.condensingCount = 2;
    d.condensing = {35, 55};
    TTableObject table(d, false);
    hp.FillTable(table, TConditions{}, 7, 1);
    ASSERT_TRUE(table.filled);
    ASSERT_EQ(table.rows.size(), 2u);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) {
            TConditions c;
            c.hpWaterOutTemp = static_cast<float>(table.CondensingSI(i));
            c.hpSourceInTemp = static_cast<float>(table.EvaporatingSI(j));
            const int status = hp.Calculate(c, 7);
            EXPECT_EQ(table.CellStatus(i, j), status);
            for (int k = 0; k < kResultCount; ++k) EXPECT_EQ(table.CellValue(i, j, k), hp.GetValue(k)) << i << j << k;
        }
    EXPECT_LT(table.CellStatus(1, 3), 0);
    EXPECT_EQ(table.CellValue(1, 3, 1), 0.0);
}

}  // namespace
}  // namespace tavrel
