// The one rating call: conditions, product mode and control in; status, results and the control
// used out. Checked over a fixed-speed, a continuously modulated, a digitally modulated and a
// variable-speed compressor of the shipped sample, and over condensing units and heat pumps built
// on such compressors: the catalogue model is never changed, whatever another caller left on it
// does not count, and each control rates as the model rates when that control is set on it.
#include "shipped_catalogue.h"

#include "engine/rating.h"
#include "engine/table.h"
#include "engine/unit.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tavrel {
namespace {

using testing::shippedCatalogue;

#define REQUIRE_SHIPPED()                                                     \
    testing::ShippedCatalogue& s = shippedCatalogue();                        \
    ASSERT_TRUE(s.problem.empty()) << "the shipped catalogue: " << s.problem

struct Product {
    const char* name;
    int controlKind;  // the capacity-control kind the sample gives it
    double evap, cond;
};

// One of each capacity control, at a point inside its envelopes.
const Product kProducts[] = {
    {"QR021A-405", 0, -10.0, 40.0},    // fixed speed
    {"PM074M-405", 101, -10.0, 40.0},  // continuous modulation
    {"QM070A-405", 102, -10.0, 40.0},  // modulation between data sets (digital)
    {"QV033H-405", 4, 5.0, 45.0},      // variable speed (Hz)
    {"PV019M-405", 1, -10.0, 40.0},    // variable speed (rpm data)
};

TConditions conditionsAt(const TCModel& model, double evap, double cond) {
    TConditions c;
    c.evapTemp = evap;
    c.condTemp = cond;
    c.useReturnGas = false;
    c.superheat = 10.0;
    c.subcooling = 3.0;
    EXPECT_EQ(Complete(c, model.refrigerant()), 0);
    return c;
}

// What a caller may see of a model: its control and its last rating.
struct Seen {
    float speed;
    int modulation;
    int status;
    Results results;
};
Seen seen(const TCModel& m) { return {m.speed(), m.modulationPercent(), m.status(), m.results()}; }
void expectSame(const Seen& a, const Seen& b, const std::string& what) {
    EXPECT_EQ(a.speed, b.speed) << what;
    EXPECT_EQ(a.modulation, b.modulation) << what;
    EXPECT_EQ(a.status, b.status) << what;
    for (int k = 0; k < kResultCount; ++k) EXPECT_EQ(a.results[static_cast<std::size_t>(k)], b.results[static_cast<std::size_t>(k)]) << what << " kind " << k;
}

void expectSameRating(const RatingResult& a, const RatingResult& b, const std::string& what) {
    EXPECT_EQ(a.status, b.status) << what;
    EXPECT_EQ(a.control, b.control) << what;
    for (int k = 0; k < kResultCount; ++k) EXPECT_EQ(a.GetValue(k), b.GetValue(k)) << what << " kind " << k;
}

// The reference: the control set on a private copy of the model as a caller sets it, then one
// calculation (what `tavrel-cli rate --speed/--loading` does).
Results setAndCalculate(const TCModel& model, float speed, int percent, const TConditions& c, int mode) {
    auto copy = model.Clone();
    copy->SetSpeed(speed);
    copy->SetModulation(percent);
    copy->Calculate(c, mode);
    return copy->results();
}

TComp* compressorNamed(testing::ShippedCatalogue& s, const char* name) {
    return s.models->compressorByName(name);
}

}  // namespace

// Every control of every kind of product: the result is that of the control set on the model;
// the catalogue model is left as it was; a leftover speed, modulation and rating on the model
// changes nothing.
TEST(Rating, EveryControlOfEveryProductKind) {
    REQUIRE_SHIPPED();
    for (const Product& p : kProducts) {
        TComp* model = compressorNamed(s, p.name);
        ASSERT_NE(model, nullptr) << p.name;
        ASSERT_EQ(model->CapacityControlKind(), p.controlKind) << p.name;
        const TConditions c = conditionsAt(*model, p.evap, p.cond);
        const bool vs = model->IsVariableSpeed(), modulated = model->IsModulated();
        const float full = FullLoadSpeed(*model);
        if (vs) {
            EXPECT_GT(full, 10.0f) << p.name;
        }

        const RatingControl controls[] = {RatingControl::FullLoad(), RatingControl::AtSpeed(41.0), RatingControl::AtLoading(75),
                                          RatingControl::Stated(63.0, 60), RatingControl::Matched(8.0)};
        std::vector<RatingResult> clean;
        const Seen before = seen(*model);
        for (const RatingControl& control : controls) clean.push_back(Rate(*model, {c, 0, control}));
        expectSame(seen(*model), before, std::string(p.name) + ": the catalogue model after rating");

        // The control used is what was asked for, where the product has that control.
        EXPECT_EQ(clean[0].control, (AppliedControl{full, modulated ? 100 : 0})) << p.name;
        EXPECT_EQ(clean[1].control, (AppliedControl{vs ? 41.0f : 0.0f, modulated ? 100 : 0})) << p.name;
        EXPECT_EQ(clean[2].control, (AppliedControl{full, modulated ? 75 : 0})) << p.name;
        EXPECT_EQ(clean[3].control, (AppliedControl{vs ? 63.0f : 0.0f, modulated ? 60 : 0})) << p.name;
        for (int i = 0; i < 4; ++i) {
            ASSERT_GE(clean[static_cast<std::size_t>(i)].status, 0) << p.name << " control " << i;
            const AppliedControl& used = clean[static_cast<std::size_t>(i)].control;
            const Results reference = setAndCalculate(*model, vs ? used.speedHz : 0.0f, used.loadingPercent, c, 0);
            for (int k : {1, 2, 3, 4, 7, 8, 10, 11, 16, 27, 28})
                EXPECT_EQ(clean[static_cast<std::size_t>(i)].GetValue(k), reference[static_cast<std::size_t>(k)])
                    << p.name << " control " << i << " kind " << k;
        }
        // A fixed product ignores every control; the others rate lower at part load.
        if (!vs && !modulated) {
            for (const RatingResult& r : clean) EXPECT_EQ(r.GetValue(1), clean[0].GetValue(1)) << p.name;
        }
        if (modulated) {
            EXPECT_LT(clean[2].GetValue(1), clean[0].GetValue(1)) << p.name;
        }
        if (vs) {
            EXPECT_LT(clean[1].GetValue(1), clean[3].GetValue(1)) << p.name;
        }

        // Another caller leaves an odd speed, modulation and rating on the catalogue model.
        model->SetSpeed(74.0f);
        model->SetModulation(63);
        model->Calculate(conditionsAt(*model, p.evap - 5.0, p.cond + 5.0), 0);
        for (std::size_t i = 0; i < std::size(controls); ++i)
            expectSameRating(Rate(*model, {c, 0, controls[i]}), clean[i], std::string(p.name) + " with a leftover, control " + std::to_string(i));
        model->SetSpeed(before.speed);
        model->SetModulation(before.modulation);
    }
}

// A matched control meets the capacity as the matching rules do: the variable-speed product at
// the lowest whole speed whose capacity reaches it, the continuously modulated one at the lowest
// percent still above it, the digital one between the percents around it.
TEST(Rating, MatchedCapacity) {
    REQUIRE_SHIPPED();
    for (const Product& p : kProducts) {
        TComp* model = compressorNamed(s, p.name);
        ASSERT_NE(model, nullptr) << p.name;
        const TConditions c = conditionsAt(*model, p.evap, p.cond);
        const RatingResult full = Rate(*model, {c, 0, RatingControl::FullLoad()});
        ASSERT_GE(full.status, 0) << p.name;
        const double required = 0.7 * full.GetValue(1);
        const RatingResult matched = Rate(*model, {c, 0, RatingControl::Matched(required)});
        ASSERT_GE(matched.status, 0) << p.name;
        auto capacityAt = [&](double speed, int percent) {
            return Rate(*model, {c, 0, RatingControl::Stated(speed, percent)}).GetValue(1);
        };
        const AppliedControl used = matched.control;
        if (model->IsVariableSpeed()) {
            EXPECT_LT(used.speedHz, FullLoadSpeed(*model)) << p.name;
            EXPECT_GT(matched.GetValue(1), required) << p.name;
            EXPECT_LE(capacityAt(used.speedHz - 1.0, 0), required) << p.name;
        } else if (p.controlKind == 101) {
            EXPECT_GT(matched.GetValue(1), required) << p.name;
            EXPECT_LE(capacityAt(0, used.loadingPercent - 1), required) << p.name;
        } else if (p.controlKind == 102) {
            EXPECT_LE(capacityAt(0, used.loadingPercent - 1), required) << p.name;
            EXPECT_GE(capacityAt(0, used.loadingPercent + 1), required) << p.name;
        } else {
            expectSameRating(matched, full, p.name);
        }
        // The same as the stated control it settled on.
        expectSameRating(Rate(*model, {c, 0, RatingControl::Stated(used.speedHz, used.loadingPercent)}), matched, p.name);
    }
}

// A condensing unit on a digitally modulated scroll rates at the unit's own loading: its
// compressor, a catalogue compressor other lists rate too, is left as it was.
TEST(Rating, UnitRatesItsCompressorAtTheUnitsControl) {
    REQUIRE_SHIPPED();
    auto* unit = dynamic_cast<Tunit*>(s.products->productByName("UC-QM070A-405"));
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->IsModulated());
    TComp& comp = *unit->compressor();
    comp.SetModulation(55);  // a leftover on the compressor
    TConditions c = conditionsAt(comp, -10.0, 40.0);
    c.ambientTemp = 32.0;
    const Seen compressorBefore = seen(comp), unitBefore = seen(*unit);
    const RatingResult full = Rate(*unit, {c, 1, RatingControl::FullLoad()});
    const RatingResult part = Rate(*unit, {c, 1, RatingControl::AtLoading(75)});
    expectSame(seen(comp), compressorBefore, "the unit's compressor");
    expectSame(seen(*unit), unitBefore, "the unit");
    ASSERT_EQ(full.status, 0);
    ASSERT_EQ(part.status, 0);
    EXPECT_EQ(full.control.loadingPercent, 100);
    EXPECT_EQ(part.control.loadingPercent, 75);
    EXPECT_EQ(full.GetValue(28), 100.0);
    EXPECT_EQ(part.GetValue(28), 75.0);
    EXPECT_LT(part.GetValue(1), full.GetValue(1));
    // The balance settles lower at part load: less heat to reject.
    EXPECT_LT(part.GetValue(9), full.GetValue(9));
    comp.SetModulation(compressorBefore.modulation);
}

// The unit's table at its control: filled, and every cell the single rating of the unit at that
// cell's ambient and evaporating temperature (the table balances from a fitted start, to 0.005 K).
TEST(Rating, UnitTableAtTheUnitsControl) {
    REQUIRE_SHIPPED();
    for (const char* name : {"UC-QM070A-405", "UC-QR007A-405"}) {
        auto* unit = dynamic_cast<Tunit*>(s.products->productByName(name));
        ASSERT_NE(unit, nullptr) << name;
        TConditions c = conditionsAt(*unit->compressor(), -10.0, 40.0);
        for (int loading : {100, 70}) {
            const RatingInput input{c, 1, RatingControl::AtLoading(loading)};
            TTableObject table = TTableObject::CreateEmpty(true);
            const AppliedControl used = FillRatedTable(*unit, table, input, 1);
            EXPECT_EQ(used.loadingPercent, unit->IsModulated() ? loading : 0) << name;
            ASSERT_TRUE(table.filled) << name << " " << table.reasonKey;
            int valid = 0, cells = 0, apart = 0;
            for (int i = 1; i <= table.condensingCount(); ++i)
                for (int j = 1; j <= table.evaporatingCount(); ++j) {
                    TConditions cell = c;
                    cell.ambientTemp = table.CondensingSI(i);
                    cell.evapTemp = cell.satSuctionTemp = table.EvaporatingSI(j);
                    const RatingResult single = Rate(*unit, {cell, 1, input.control});
                    ++cells;
                    // At the edge of the envelopes the two balances, started from different
                    // temperatures, may end on either side of it.
                    if ((table.CellStatus(i, j) < 0) != (single.status < 0)) ++apart;
                    if (table.CellStatus(i, j) < 0 || single.status < 0) continue;
                    ++valid;
                    EXPECT_EQ(table.CellStatus(i, j), single.status) << name << " " << i << "," << j;
                    for (int k : {1, 2, 9})
                        EXPECT_NEAR(table.CellValue(i, j, k), single.GetValue(k), 2e-3 * std::fabs(single.GetValue(k)) + 0.02)
                            << name << " " << i << "," << j << " kind " << k;
                    EXPECT_EQ(table.CellValue(i, j, 28), unit->IsModulated() ? loading : 0.0);
                }
            EXPECT_GE(valid, 10) << name;
            EXPECT_LE(apart * 10, cells) << name;
        }
    }
}

// Heat pumps of the user's file on variable-speed compressors: rated at the stated speed, the
// catalogue heat pump and its compressor untouched.
TEST(Rating, HeatPumpAtAStatedSpeed) {
    REQUIRE_SHIPPED();
    const auto pumps = s.heatPumpsOf('A', true);
    if (pumps.empty()) GTEST_SKIP() << "no variable-speed heat pump in the sample";
    THeatPump& hp = *pumps.front();
    TConditions c;
    c.hpWaterOutTemp = 35.0f;
    c.hpSourceInTemp = 7.0f;
    hp.compressor()->SetSpeed(90.0f);
    const Seen before = seen(hp), compBefore = seen(*hp.compressor());
    const RatingResult at40 = Rate(hp, {c, 8, RatingControl::AtSpeed(40.0)});
    const RatingResult at60 = Rate(hp, {c, 8, RatingControl::AtSpeed(60.0)});
    expectSame(seen(hp), before, "the heat pump");
    expectSame(seen(*hp.compressor()), compBefore, "its compressor");
    ASSERT_GE(at40.status, 0);
    ASSERT_GE(at60.status, 0);
    EXPECT_EQ(at40.control.speedHz, 40.0f);
    EXPECT_LT(at40.GetValue(11), at60.GetValue(11));
    hp.compressor()->SetSpeed(0.0f);
}

}  // namespace tavrel
