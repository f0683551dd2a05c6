// The condensing-unit page without a display: the first run's families, the ticks of the
// stand-alone and networking units always agreeing with the listed models, and a unit or heat
// pump that is only too small still showing its rating.
#include "ui_fixture.h"

#include "core/translation.h"
#include "core/units.h"

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;
using App = FirstRunChoice::Application;

namespace {

class UnitPageTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;

    std::unique_ptr<MainController> make(const AppSettings& settings) {
        return std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, settings);
    }

    // Every unit family's tick equals its membership of the unit set, every listed unit belongs
    // to a ticked family, and every ticked family with units of this refrigerant is listed.
    static void expectTicksAgree(const MainController& c, const std::string& step) {
        const FamilySet& set = c.familySet(kGroupUnit);
        FamilySet ticked;
        for (FamilyBoxId box : {kBoxCUscroll, kBoxCUEasy, kBoxCUzpt}) {
            const auto& sections = c.familyLists().boxes[box];
            for (std::size_t s = 0; s < sections.size(); ++s) {
                if (GroupOfSection(box, static_cast<int>(s)) != kGroupUnit) continue;
                for (const FamilyItem& item : sections[s]) {
                    if (!item.family) continue;
                    EXPECT_EQ(item.checked, set.test(item.family->number)) << step << ": " << item.name();
                    if (item.checked) ticked.set(item.family->number);
                }
            }
        }
        FamilySet listed;
        for (TCModel* m : c.candidates()) {
            EXPECT_TRUE(ticked.test(m->family()->number)) << step << ": " << m->name();
            listed.set(m->family()->number);
        }
        EXPECT_EQ(listed, ticked) << step;
        EXPECT_EQ(c.currentSettings(WindowPlacement{}).groupU, ticked) << step;
    }
};

}  // namespace

TEST_F(UnitPageTest, AFirstRunOpensOnTheStandAloneUnitsWithOneThatMeetsTheCapacity) {
    auto c = make(FirstRun(catalogue, App::CondensingUnits));
    EXPECT_EQ(c->productMode(), 1);
    EXPECT_FALSE(c->networkMode());
    EXPECT_FALSE(c->familyLists().anyChecked(kBoxCUEasy, 1));  // no networking units
    EXPECT_TRUE(c->familyLists().anyChecked(kBoxCUEasy, 0));
    EXPECT_TRUE(c->familyLists().anyChecked(kBoxCUscroll, 0));
    expectTicksAgree(*c, "first run");
    ASSERT_NE(c->currentModel(), nullptr);
    // The largest unit of the test catalogue gives about 18 kW: a smaller requirement is met
    // by a stand-alone unit, the default 20 kW by none (the largest is shown, with its rating).
    const struct {
        double required;
        bool met;
    } cases[] = {{15.0, true}, {20.0, false}};
    for (const auto& k : cases) {
        c->onEdit("edCap", k.required);
        TCModel* chosen = c->currentModel();
        ASSERT_NE(chosen, nullptr);
        // The window's own ratings of its units.
        const TCModel* rated = c->ratedModel(chosen);
        EXPECT_EQ(rated->GetValue(1) > 0.98 * k.required, k.met) << k.required;
        EXPECT_EQ(c->statusOf(chosen) == 7, !k.met) << k.required;
        EXPECT_FALSE(SummaryValue(c->viewState(), "Capacity").empty()) << k.required;
        for (TCModel* m : c->candidates())
            EXPECT_LE(c->ratedModel(m)->GetValue(1), k.met ? 1e9 : rated->GetValue(1)) << m->name();
    }
}

TEST_F(UnitPageTest, TicksAndListedUnitsAlwaysAgree) {
    // Settings of an earlier version: every unit family ticked, networking ones included.
    AppSettings s = FirstRun(catalogue, App::CondensingUnits);
    s.groupU = ParseFamilySet("TUV");  // families 20, 21 (stand-alone) and 22 (networking)
    auto c = make(s);
    EXPECT_FALSE(c->networkMode());
    EXPECT_EQ(FamilySetLetters(c->familySet(kGroupUnit)), "TU");
    expectTicksAgree(*c, "start");

    const struct {
        FamilyBoxId box;
        int section;
        bool checked;
        bool network;
        const char* set;
    } steps[] = {
        {kBoxCUEasy, 1, true, true, "V"},     // a networking family: the others are unticked
        {kBoxCUEasy, 1, false, true, ""},     // unticked: nothing listed, nothing ticked
        {kBoxCUEasy, 0, true, false, "U"},    // a stand-alone family: only it
        {kBoxCUscroll, 0, true, false, "TU"}, // another stand-alone family adds to it
        {kBoxCUEasy, 0, false, false, "T"},
        {kBoxCUEasy, 0, true, false, "TU"},   // re-ticked: listed again beside the other
    };
    int n = 0;
    for (const auto& k : steps) {
        c->onFamilyTicked(k.box, k.section, 0, k.checked);
        const std::string step = "step " + std::to_string(++n);
        EXPECT_EQ(c->networkMode(), k.network) << step;
        EXPECT_EQ(FamilySetLetters(c->familySet(kGroupUnit)), k.set) << step;
        expectTicksAgree(*c, step);
    }
}

TEST_F(UnitPageTest, AModelThatIsOnlyTooSmallShowsItsRatingWithTheWarning) {
    const struct {
        int mode;
    } cases[] = {{1}, {8}};  // condensing units, air/water heat pumps
    for (const auto& k : cases) {
        AppSettings s = FirstRun(catalogue, App::CondensingUnits);
        if (k.mode == 8) {
            s.refrigerant = "R407C";
            s.productMode = 8;
            s.groupP = ParseFamilySet(std::string(1, static_cast<char>(64 + 72)));
        }
        auto c = make(s);
        ASSERT_EQ(c->productMode(), k.mode);
        c->onEdit("edCap", 900);  // no model reaches it
        ASSERT_NE(c->currentModel(), nullptr) << k.mode;
        ASSERT_EQ(c->statusOf(c->currentModel()), 7) << k.mode;
        const MainViewState view = c->viewState();
        EXPECT_EQ(view.statusText, "   " + Translate("strWarnCap")) << k.mode;
        for (const auto& row : view.summary) {
            EXPECT_NE(row[1], Translate("strOpCondOutLim")) << k.mode;
            EXPECT_NE(row[1], Translate("strOpCondOutCompLim")) << k.mode;
        }
        // The rating is shown: its duty value, as a formatted row.
        const int kind = k.mode == 8 ? 11 : 1;
        std::string caption, value;
        c->ratedCurrent()->DescribeValue(kind, 1, caption, value, c->conditions(), k.mode);
        ASSERT_FALSE(value.empty());
        bool shown = false;
        for (const auto& row : view.summary) shown = shown || (row[0] == caption && row[1] == value);
        EXPECT_TRUE(shown) << k.mode << " " << caption;
    }
}
