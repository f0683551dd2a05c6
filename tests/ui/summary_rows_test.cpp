// Rows of the summary without a display: every pressure carries its unit in the display unit
// system, and a compressor sized to part load says at which loading.
#include "ui_fixture.h"

#include "core/translation.h"
#include "core/units.h"
#include "ui/controllers/detail_views.h"

#include <fmt/format.h>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;
using App = FirstRunChoice::Application;

namespace {

// A condensing unit of fixed results with its evaporating and condensing pressures.
class UnitWithPressures : public FixedModel {
public:
    UnitWithPressures(const db::ModelEntry& entry) : FixedModel(entry, 12.0) {}
    int Calculate(TConditions c, int mode) override {
        FixedModel::Calculate(c, mode);
        mutableResults()[21] = 4.1;
        mutableResults()[22] = 18.6;
        return 0;
    }
};

std::string pressure(int units, double bar) {
    return fmt::format("{:.{}f}", ConvertToDisplay(21, units, bar), DecimalsFor(21, units, ConvertToDisplay(21, units, bar)));
}

}  // namespace

TEST(SummaryRows, EveryPressureCarriesItsUnitInTheDisplayUnits) {
    TestCatalogue catalogue;
    UnitWithPressures unit(*catalogue.entry("UC-QR021A-405"));
    unit.Calculate(TConditions{}, 1);
    for (int units : {kUnitsSI, kUnitsImperial, kUnitsKCal}) {
        const std::string bar = UnitLabel(21, units);
        ASSERT_FALSE(bar.empty());
        // A transcritical point: evaporating temperature over the discharge pressure.
        SummaryContext trans;
        trans.unitSystem = units;
        trans.transcritical = true;
        trans.conditions.evapTemp = -10.0;
        trans.conditions.condPressure = 90.0;
        const GridRows point = SummaryRows(unit, trans);
        EXPECT_EQ(point[0][1], fmt::format("{:.1f} {} / {:.1f} {}", ConvertToDisplay(9, units, -10.0), UnitLabel(9, units),
                                           ConvertToDisplay(21, units, 90.0), bar))
            << units;
        // A unit rated at the mid point of a blend: its two pressures.
        SummaryContext mid;
        mid.unitSystem = units;
        mid.productMode = 1;
        mid.midPoint = true;
        const GridRows rows = SummaryRows(unit, mid);
        const std::pair<const char*, double> expected[] = {{"strEvapPress", 4.1}, {"strCondPress", 18.6}};
        for (auto [key, value] : expected) {
            bool found = false;
            for (const auto& row : rows) {
                if (row[0] != Translate(key) + " " + bar) continue;
                found = true;
                EXPECT_EQ(row[1], pressure(units, value)) << key << " " << units;
            }
            EXPECT_TRUE(found) << key << " " << units;
        }
    }
    EXPECT_EQ(pressure(kUnitsImperial, 90.0).substr(0, 4), "1305");
}

TEST(SummaryRows, ACompressorSizedToPartLoadSaysAtWhichLoading) {
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
    for (const char* name : {"QM045A-405"}) {  // a digital scroll
        TCModel* model = catalogue.pool->modelFor(catalogue.entry(name));
        ASSERT_NE(model, nullptr) << name;
        ASSERT_TRUE(model->IsModulated()) << name;
        AppSettings s = FirstRun(catalogue, App::Refrigeration);
        s.group = FamilySet{}.set(static_cast<std::size_t>(model->family()->number));
        MainController c(catalogue.store, *catalogue.pool, services, s);
        // Half the full-load capacity: sized to part load.
        c.onCapacityMode(false);
        c.onEdit("edLoading", 100);
        c.onSelectModel(0);
        ASSERT_EQ(c.currentModel(), model) << name;
        // The loading is the window's own: on its copy of the model.
        const double full = c.ratedCurrent()->GetValue(1);
        c.onCapacityMode(true);
        c.onEdit("edCap", full / 2.0);
        ASSERT_EQ(c.currentModel(), model) << name;
        const TCModel* rated = c.ratedCurrent();
        ASSERT_LT(rated->modulationPercent(), 100) << name;
        EXPECT_EQ(model->modulationPercent(), 0) << name;
        EXPECT_EQ(SummaryValue(c.viewState(), Translate("strLoadingSummary")), std::to_string(rated->modulationPercent())) << name;
    }
}

// A solenoid valve too small for the capacity fails, and says so in the valve's own words, with
// the pressure drop it would give: 30 kW through SV-6 (6 kW nominal) is far above 0.75 bar.
TEST(SummaryRows, AFailedSolenoidValveShowsItsPressureDropAndWhy) {
    TestCatalogue catalogue;
    TCModel* valve = catalogue.pool->modelFor(catalogue.entry("SV-6"));
    ASSERT_NE(valve, nullptr);
    ASSERT_NE(valve->refrigerant(), nullptr);
    TConditions c;
    c.evapTemp = c.satSuctionTemp = -10;
    c.condTemp = c.satDischargeTemp = 40;
    c.capacity = 30;
    ASSERT_EQ(valve->Calculate(c, 4), -3);
    const double drop = valve->GetValue(15);
    ASSERT_GT(drop, 0.75);
    SummaryContext x;
    x.productMode = 4;
    x.status = -3;
    x.conditions = c;
    const GridRows rows = SummaryRows(*valve, x);
    std::string caption, value;
    valve->DescribeValue(15, x.unitSystem, caption, value, c, 4);
    bool reason = false, shown = false;
    for (const auto& row : rows) {
        reason = reason || row[1] == ValveMessage(3);
        shown = shown || (row[0] == caption && row[1] == value);
    }
    EXPECT_TRUE(reason) << "no row says the valve is undersized";
    EXPECT_TRUE(shown) << "no row shows the pressure drop " << value;
    EXPECT_EQ(StatusTextOf(*valve), ValveMessage(3));
}
