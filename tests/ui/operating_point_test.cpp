// Operating points the refrigerant cannot have, without a display: a pressure or temperature at
// or above the critical point is shown as an invalid point (red input, the cause, nothing
// rated); a change of refrigerant lands on a valid point; leaving a transcritical point keeps
// the user's subcooling instead of a leftover liquid temperature.
#include "ui_fixture.h"

#include "core/translation.h"
#include "core/units.h"
#include "refrigerants/trefrigerant.h"

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;
using App = FirstRunChoice::Application;

namespace {

class OperatingPointTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
    std::vector<std::unique_ptr<FixedModel>> fixed;

    std::unique_ptr<MainController> refrigeration() {
        AppSettings s = FirstRun(catalogue, App::Refrigeration);
        s.group = ParseFamilySet("B");
        return std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, s);
    }
    static int refrigerantIndex(const MainController& c, const std::string& name) {
        const auto& items = *c.viewState().control("boxRefrig").items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == name) return static_cast<int>(i);
        return -1;
    }
    static bool summaryHas(const MainViewState& v, const std::string& text) {
        for (const auto& row : v.summary)
            if (row[1] == text) return true;
        return false;
    }
};

}  // namespace

TEST_F(OperatingPointTest, APointBeyondTheCriticalPointIsShownAsInvalid) {
    const struct {
        const char* box;  // the mode box switched to its pressure form first, or none
        const char* edit;
        double value;
        PointSide side;
        const char* key;
    } cases[] = {
        {"boxCond", "edCond", 40.0, PointSide::Condensing, "strCondAboveCritical"},  // R404A: 37.3 bar
        {nullptr, "edCond", 80.0, PointSide::Condensing, "strCondTempAboveCritical"},
        {"boxEvap", "edEvap", 40.0, PointSide::Evaporating, "strEvapAboveCritical"},
    };
    for (const auto& k : cases) {
        fixed.clear();
        const db::ModelEntry* entry = catalogue.entry("QR021A-405");
        fixed.push_back(std::make_unique<FixedModel>(*entry, 20.0));
        catalogue.pool->replace(entry, fixed.back().get());
        auto c = refrigeration();
        if (k.box) c->onChoice(k.box, 1);
        const int calculations = fixed.back()->calculations;
        c->onEdit(k.edit, k.value);

        const std::string what = std::string(k.edit) + " " + std::to_string(k.value);
        EXPECT_EQ(c->pointProblem().side, k.side) << what;
        EXPECT_EQ(fixed.back()->calculations, calculations) << what;  // nothing is rated
        const MainViewState view = c->viewState();
        EXPECT_EQ(view.control(k.edit).red, true) << what;
        EXPECT_EQ(view.control(k.side == PointSide::Condensing ? "edEvap" : "edCond").red, false) << what;
        EXPECT_EQ(view.statusText.rfind("   " + Translate(k.key), 0), 0u) << view.statusText;
        EXPECT_NE(view.statusText.find("R404A"), std::string::npos) << view.statusText;
        // The summary names the cause instead of an envelope verdict or results.
        EXPECT_TRUE(summaryHas(view, c->pointProblem().text)) << what;
        EXPECT_TRUE(SummaryValue(view, "Capacity").empty()) << what;
        for (int status = 1; status <= 4; ++status) EXPECT_FALSE(summaryHas(view, StatusText(-status))) << what;

        // Back at a valid value, the point is rated again.
        c->onEdit(k.edit, k.box ? 10.0 : 40.0);
        EXPECT_FALSE(c->pointProblem().invalid()) << what;
        EXPECT_EQ(fixed.back()->calculations, calculations + 1) << what;
        EXPECT_FALSE(SummaryValue(c->viewState(), "Capacity").empty()) << what;
    }
}

TEST_F(OperatingPointTest, TheSummaryShowsTheCondensingPressureThatCannotExist) {
    auto c = refrigeration();
    c->onChoice("boxCond", 1);
    c->onEdit("edCond", 40.0);
    EXPECT_EQ(SummaryValue(c->viewState(), Translate("strPerfSpecPoint")), "-10.0 °C / 40.0 bar");
}

TEST_F(OperatingPointTest, SwitchingFromATranscriticalPointLandsOnAValidPoint) {
    auto c = refrigeration();
    c->onRefrigerant(refrigerantIndex(*c, "R744"));
    ASSERT_TRUE(c->transcritical());
    ASSERT_DOUBLE_EQ(c->conditions().condPressure, 90.0);
    c->onRefrigerant(refrigerantIndex(*c, "R404A"));
    const TConditions& k = c->conditions();
    const Trefrigerant& r404a = *c->refrigerant()->properties;
    EXPECT_FALSE(c->pointProblem().invalid()) << c->pointProblem().text;
    EXPECT_EQ(k.condAsPressure, 0);
    EXPECT_LT(k.condTemp, r404a.criticalTemperature());
    EXPECT_LT(k.condPressure, r404a.criticalPressure());
    EXPECT_GE(k.subcooling, 0.0);
    EXPECT_NEAR(k.liquidTemp, k.condTemp - k.subcooling, 1e-9);  // no glide: bubble = condensing
    const MainViewState view = c->viewState();
    EXPECT_EQ(view.control("edCond").red, false);
    EXPECT_EQ(view.control("edLiq").red, false);
    ASSERT_NE(c->currentModel(), nullptr);
    EXPECT_GE(c->statusOf(c->currentModel()), 0);
}

TEST_F(OperatingPointTest, LeavingATranscriticalPointKeepsTheUsersSubcooling) {
    const double cases[] = {0.0, 3.0};  // the subcooling the user had before the point went transcritical
    for (double subcooling : cases) {
        auto c = refrigeration();
        c->onRefrigerant(refrigerantIndex(*c, "R744"));
        ASSERT_TRUE(c->transcritical());
        if (subcooling > 0.0) {
            c->onEdit("edCond", 50.0);  // subcritical: the subcooling can be given
            c->onChoice("boxLiq", 0);
            c->onEdit("edLiq", subcooling);
            c->onChoice("boxLiq", 1);   // and the liquid shown as a temperature
            c->onEdit("edCond", 90.0);
            ASSERT_TRUE(c->transcritical());
        }
        c->onEdit("edCond", 60.0);
        ASSERT_FALSE(c->transcritical());
        const TConditions& k = c->conditions();
        const double bubble = c->refrigerant()->properties->BubbleTemperature(60.0);
        EXPECT_NEAR(k.subcooling, subcooling, 1e-6) << subcooling;
        EXPECT_NEAR(k.liquidTemp, bubble - subcooling, 1e-6) << subcooling;
        const MainViewState view = c->viewState();
        EXPECT_EQ(view.control("edLiq").red, false) << subcooling;
        if (k.liquidAsTemp) {
            EXPECT_NEAR(*view.control("edLiq").value, bubble - subcooling, 1e-6);
        }
    }
}
