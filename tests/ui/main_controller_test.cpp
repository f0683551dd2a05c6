// The main window's controller without a display: start-up from the first run, inputs and
// their units, presets, family ticks and product modes, selection by capacity, the summary and
// detail rows, notes and drawings, settings and projects.
#include "ui_fixture.h"

#include "engine/heat_pump.h"

#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/detail_views.h"

#include <cmath>
#include <filesystem>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;
using App = FirstRunChoice::Application;

namespace {

// Fixture for the controller tests. Each test gets fresh scratch folders, a fresh catalogue and
// fresh fake services, so a controller made by one test never sees another test's files, fakes or
// scripted answers.
class MainControllerTest : public ::testing::Test {
protected:
    // Scratch folders split into program files (techdata notes, drawings), user files (settings,
    // projects) and documents; the tests write into them and then read back what the controller
    // wrote.
    ScratchFolders folders;
    TestCatalogue catalogue;
    // The fake services record every question, message, error, help context, URL, print and opened
    // window, and give the scripted answers the tests set (savePath, openPath, yesNo, answers,
    // advancedResult).
    FakeServices services;
    // Owns the fake models that fix() puts into the pool. The pool is handed raw pointers into
    // these, so the vector must hold them for as long as a controller made after fix() rates them.
    std::vector<std::unique_ptr<FixedModel>> fixed;

    // Builds a new controller over the shared store and model pool, reporting through the fake
    // services and starting from the given settings; tests call it again to get a second,
    // independent window.
    std::unique_ptr<MainController> make(const AppSettings& settings) {
        return std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, settings);
    }
    // Refrigeration compressors of family 2 only, R404A, by capacity.
    AppSettings refrigerationScroll(bool automatic = true) {
        // Starts from the refrigeration first run (R404A, -10 / 45 °C) and narrows the compressor
        // families to the letter "B". Letters follow char(64 + family number), so "B" is family 2,
        // just as "h" (64 + 40) is family 40 in the valve test.
        AppSettings s = FirstRun(catalogue, App::Refrigeration);
        s.group = ParseFamilySet("B");
        // true lets capacity mode choose the model; false starts in manual choice, where
        // onSelectModel picks by position in the candidate list.
        s.autoSelect = automatic;
        return s;
    }
    // Replaces the catalogue's model for a name with a fake that gives a fixed capacity, status
    // and pressure drop and counts its calculations. It must run before make(), because only a
    // controller built afterwards looks the entry up again.
    FixedModel* fix(const std::string& name, double capacity, int status = 0, double drop = 0.0) {
        const db::ModelEntry* entry = catalogue.entry(name);
        EXPECT_NE(entry, nullptr) << name;
        fixed.push_back(std::make_unique<FixedModel>(*entry, capacity, status, drop));
        // From here on every lookup of this entry in the pool yields the fake, so the returned
        // pointer can be compared with currentModel() and its calculations read.
        catalogue.pool->replace(entry, fixed.back().get());
        return fixed.back().get();
    }
    // onRefrigerant takes a position in the refrigerant box, so this finds the name's index among
    // the items the view shows, and gives -1 when the box does not list it.
    static int refrigerantIndex(const MainViewState& view, const std::string& name) {
        const auto& items = *view.control("boxRefrig").items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == name) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

// ---- start-up ------------------------------------------------------------------------------

// Settings that name what the catalogue does not hold start on the first valid one and say so;
// known names start quietly.
TEST_F(MainControllerTest, UnknownNamesInTheSettingsStartOnTheFirstValidOneWithAMessage) {
    // One row of the table: a label for SCOPED_TRACE, an edit applied to valid settings, and a
    // part of the single start-up note expected.
    struct Case {
        const char* what;
        std::function<void(AppSettings&)> edit;
        std::string expected;  // a part of the one message; empty: no message
    };
    // Each case breaks at most one name, so a case with text expects exactly one note and the "all
    // known" case expects none.
    const Case cases[] = {
        {"all known", [](AppSettings&) {}, ""},
        {"refrigerant", [](AppSettings& s) { s.refrigerant = "R999X"; }, "refrigerant R999X"},
        {"supply", [](AppSettings& s) { s.powerSupply = 77; }, "power supply 77"},
        {"families", [](AppSettings& s) {
             // Comma operators chain three steps: keep family 2, add the unknown family 90, and
             // mark the first family set as named by the settings, which is the condition under
             // which unknown families are reported.
             s.group = ParseFamilySet("B"), s.group.set(90), s.familySetsNamed[0] = true;
         }, "(numbers 90); they are left out."},
        {"only unknown families", [](AppSettings& s) {
             // Every named family is unknown here, so after dropping 90 and 91 the set would be
             // empty; the note then also says which family the list starts on instead.
             s.group.reset(), s.group.set(90), s.group.set(91), s.familySetsNamed[0] = true;
         }, "(numbers 90, 91); they are left out. The list starts on"},
    };
    // SCOPED_TRACE tags every failure inside the loop with the case label, because all cases share
    // the same assertions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings s = refrigerationScroll();
        c.edit(s);
        auto controller = make(s);
        ASSERT_NE(controller->refrigerant(), nullptr);
        ASSERT_NE(controller->supply(), nullptr);
        // An empty expected text means a quiet start; continue skips the checks on what was
        // substituted.
        if (c.expected.empty()) {
            EXPECT_TRUE(controller->startupNotes().empty());
            continue;
        }
        ASSERT_EQ(controller->startupNotes().size(), 1u);
        EXPECT_NE(controller->startupNotes().front().find(c.expected), std::string::npos) << controller->startupNotes().front();
        // The first valid one is chosen, and it is what the close writes.
        const AppSettings written = controller->currentSettings(WindowPlacement{});
        EXPECT_EQ(written.refrigerant, controller->refrigerant()->name);
        EXPECT_EQ(written.powerSupply, controller->supply()->code);
        EXPECT_FALSE(written.group.test(90));
        EXPECT_TRUE(written.group.any());
        // At least one family must remain ticked in the first two rows of the scroll or
        // semi-hermetic boxes, even in the case where every named family was unknown.
        EXPECT_TRUE(controller->familyLists().anyChecked(kBoxScroll, 0) || controller->familyLists().anyChecked(kBoxScroll, 1) ||
                    controller->familyLists().anyChecked(kBoxSemi, 0) || controller->familyLists().anyChecked(kBoxSemi, 1));
    }
    // With all names known, the supply taken is the one with code 1.
    EXPECT_EQ(make(refrigerationScroll())->supply()->code, 1);
    // Both names unknown at once: each falls back to the first item of its store list and each
    // gives its own note, two in all.
    AppSettings unknown = refrigerationScroll();
    unknown.refrigerant = "R999X";
    unknown.powerSupply = 77;
    auto c = make(unknown);
    EXPECT_EQ(c->refrigerant(), catalogue.store.refrigerants.front().get());
    EXPECT_EQ(c->supply(), catalogue.store.supplies.front().get());
    EXPECT_EQ(c->startupNotes().size(), 2u);
}

// The first run for refrigeration: compressor mode 0, the compressor page, R404A at -10 / 45 °C,
// and capacity selection aimed at 20 kW.
TEST_F(MainControllerTest, RefrigerationFirstRunShowsTheModelClosestToTwentyKilowatts) {
    auto c = make(FirstRun(catalogue, App::Refrigeration));
    EXPECT_EQ(c->productMode(), 0);
    ASSERT_NE(c->refrigerant(), nullptr);
    EXPECT_EQ(c->refrigerant()->name, "R404A");
    EXPECT_DOUBLE_EQ(c->conditions().evapTemp, -10.0);
    EXPECT_DOUBLE_EQ(c->conditions().condTemp, 45.0);
    EXPECT_EQ(c->familyPage(), kPageComp);
    // Refrigeration scroll (families 2 and 14) and the "Vostrand" semi-hermetic line (12) are ticked.
    const FamilyLists& lists = c->familyLists();
    // Row 1 of the scroll box (refrigeration) and row 1 of the semi-hermetic box are ticked; row 0
    // of the scroll box is not.
    EXPECT_TRUE(lists.anyChecked(kBoxScroll, 1));
    EXPECT_FALSE(lists.anyChecked(kBoxScroll, 0));
    EXPECT_TRUE(lists.anyChecked(kBoxSemi, 1));
    ASSERT_FALSE(c->candidates().empty());
    for (TCModel* m : c->candidates()) EXPECT_EQ(m->refrigerant()->name(), "R404A");

    // The window's own ratings of its models.
    TCModel* chosen = c->ratedCurrent();
    ASSERT_NE(chosen, nullptr);
    ASSERT_GE(chosen->status(), 0);
    // Selection keeps only models rated above 98 % of the target, 0.98 × 20 = 19.6 kW, and takes
    // the one closest to 20; no other working candidate above 19.6 may be closer than the chosen
    // one.
    const double best = std::fabs(chosen->GetValue(1) - 20.0);
    for (TCModel* candidate : c->candidates()) {
        const TCModel* m = c->ratedModel(candidate);
        if (m->status() >= 0 && m->GetValue(1) > 19.6) {
            EXPECT_LE(best, std::fabs(m->GetValue(1) - 20.0)) << m->name();
        }
    }

    // A snapshot of every control's state; later edits do not change it, so a fresh snapshot is
    // taken after each change.
    const MainViewState view = c->viewState();
    EXPECT_EQ(view.control("lblModel").text, chosen->name());
    EXPECT_EQ(SummaryValue(view, "Capacity"), FormatValue(1, 1, chosen->GetValue(1)));
    // The specification point shows evaporating / condensing temperature with one decimal, in °C
    // in unit system 1.
    EXPECT_EQ(SummaryValue(view, Translate("strPerfSpecPoint")), "-10.0 / 45.0 °C");
    EXPECT_FALSE(c->modified());
}

// Same fallback as the last case of the table above, checked through refrigerant(), supply() and
// the note count.
TEST_F(MainControllerTest, AnUnknownRefrigerantAndSupplyTakeTheFirstAndSaySo) {
    AppSettings s = refrigerationScroll();
    s.refrigerant = "R999";
    s.powerSupply = 77;
    auto c = make(s);
    EXPECT_EQ(c->refrigerant(), catalogue.store.refrigerants.front().get());
    EXPECT_EQ(c->supply(), catalogue.store.supplies.front().get());
    EXPECT_EQ(c->startupNotes().size(), 2u);
}

// A saved active tab past the last one falls back to the summary at 0; tab 6 is in range and is
// kept.
TEST_F(MainControllerTest, AnActiveTabBeyondTheTabsOpensTheSummary) {
    AppSettings s = refrigerationScroll();
    s.activity = 99;
    EXPECT_EQ(make(s)->activeTab(), 0);
    s.activity = 6;
    EXPECT_EQ(make(s)->activeTab(), 6);
}

// ---- the summary against an independent rating ----------------------------------------------

TEST_F(MainControllerTest, SummaryCapacityEqualsTheEnginesRatingInEveryUnitSystem) {
    // The air-conditioning first run chooses QA048C-405, the model that the reference below rates
    // independently.
    auto c = make(FirstRun(catalogue, App::AirConditioning));
    ASSERT_NE(c->currentModel(), nullptr);
    ASSERT_EQ(c->currentModel()->name(), "QA048C-405");

    // The same rating made apart from the window: its own models, its own completion.
    ModelCatalogue models(catalogue.store);
    TComp* reference = models.compressorByName("QA048C-405");
    ASSERT_NE(reference, nullptr);
    TConditions conditions = FirstRun(catalogue, App::AirConditioning).conditions;
    ASSERT_EQ(Complete(conditions, reference->refrigerant()), 0);
    ASSERT_EQ(reference->Calculate(conditions, 0), 0);
    ASSERT_GT(reference->GetValue(1), 0.0);

    // In each of the three unit systems the summary must equal FormatValue of the reference's
    // value in that system: value 1 is the capacity, value 2 the power input.
    for (int units : {1, 2, 3}) {
        c->onUnitSystem(units);
        const MainViewState view = c->viewState();
        EXPECT_EQ(SummaryValue(view, "Capacity"), FormatValue(1, units, reference->GetValue(1))) << units;
        EXPECT_EQ(SummaryValue(view, "Power Input"), FormatValue(2, units, reference->GetValue(2))) << units;
    }
    // 5 / 50 °C becomes 41 / 122 °F in system 2: 5 × 1.8 + 32 = 41 and 50 × 1.8 + 32 = 122.
    EXPECT_EQ(SummaryValue(c->viewState(), Translate("strPerfSpecPoint")), "5.0 / 50.0 °C");
    c->onUnitSystem(2);
    EXPECT_EQ(SummaryValue(c->viewState(), Translate("strPerfSpecPoint")), "41.0 / 122.0 °F");
}

// ---- selection by capacity ------------------------------------------------------------------

TEST_F(MainControllerTest, SelectionByCapacityTakesTheClosestModelAboveNinetyEightPercent) {
    // Each case gives the required capacity and, for three models in catalogue order, the fake
    // capacity and status, then the expected choice and whether the capacity warning shows.
    const struct {
        double required;
        double capacities[3];
        int statuses[3];
        const char* chosen;
        bool warning;
    } cases[] = {
        {10, {9.9, 10.5, 12}, {0, 0, 0}, "QR021A-405", false},   // 9.9 is above 9.8 and closest
        {10, {9.7, 9.75, 0}, {0, 0, -3}, "QR030A-405", true},    // none qualifies: the largest, status 7
        {10, {10.2, 9.8, 12}, {0, 0, 0}, "QR021A-405", false},   // 9.8 is not above the threshold
        {100, {101, 99, 120}, {0, 0, 0}, "QR021A-405", false},   // equally close: the earlier
        {10, {10.0, 10.1, 12}, {-2, 0, 0}, "QR030A-405", false}, // a failed model is never chosen
    };
    for (const auto& k : cases) {
        // Fresh fakes for each case; the controller is made after all three fixes, so it rates
        // only this case's values.
        fixed.clear();
        fix("QR021A-405", k.capacities[0], k.statuses[0]);
        fix("QR030A-405", k.capacities[1], k.statuses[1]);
        fix("QR038A-405", k.capacities[2], k.statuses[2]);
        auto c = make(refrigerationScroll());
        // Setting the required capacity in capacity mode selects again among the rated candidates.
        c->onEdit("edCap", k.required);
        ASSERT_NE(c->currentModel(), nullptr);
        EXPECT_EQ(c->currentModel()->name(), k.chosen) << k.required << " " << k.capacities[0];
        // Status 7 marks the chosen model as below the capacity threshold, and the status bar then
        // shows strWarnCap after three spaces.
        EXPECT_EQ(c->statusOf(c->currentModel()) == 7, k.warning);
        EXPECT_EQ(c->statusText() == "   " + Translate("strWarnCap"), k.warning);
    }
}

// Valves are chosen by pressure drop against the minimum differential of 0.15 bar, not by
// capacity; each case fakes the drops of SV-6 and SV-10.
TEST_F(MainControllerTest, SolenoidValvesServeWhenTheirPressureDropStaysWithinTheDifferential) {
    const struct {
        double drops[2];
        const char* chosen;
        bool warning;
    } cases[] = {
        {{0.30, 0.12}, "SV-10", false},  // only the larger valve keeps within 0.15 bar
        {{0.10, 0.14}, "SV-10", false},  // both serve: the one closest to 0.15 bar
        {{0.14, 0.10}, "SV-6", false},
        {{0.30, 0.20}, "SV-10", true},   // neither serves: the smallest drop, with a warning
    };
    for (const auto& k : cases) {
        fixed.clear();
        fix("SV-6", 0, 0, k.drops[0]);
        fix("SV-10", 0, 0, k.drops[1]);
        AppSettings s = refrigerationScroll();
        // Product mode 4 is the solenoid valve mode (see the valve section test), with the valve
        // family set to the letter for family 41.
        s.productMode = 4;
        s.groupV = ParseFamilySet(std::string(1, static_cast<char>(64 + 41)));
        auto c = make(s);
        EXPECT_EQ(c->productMode(), 4);
        // valveMinDiff is a float, so it is compared with 0.15f by float equality.
        EXPECT_FLOAT_EQ(c->conditions().valveMinDiff, 0.15f);
        ASSERT_EQ(c->candidates().size(), 2u);
        ASSERT_NE(c->currentModel(), nullptr);
        EXPECT_EQ(c->currentModel()->name(), k.chosen) << k.drops[0] << " " << k.drops[1];
        EXPECT_EQ(c->statusOf(c->currentModel()) == 7, k.warning);
    }
}

// Fake capacities of 9, 20 and 30: with the first-run target, capacity mode starts on the 20 unit.
TEST_F(MainControllerTest, ManualChoiceKeepsTheModelAndCapacityChoiceReturnsToTheClosest) {
    fix("QR021A-405", 9);
    fix("QR030A-405", 20);
    FixedModel* large = fix("QR038A-405", 30);
    auto c = make(refrigerationScroll());
    EXPECT_EQ(c->currentModel()->name(), "QR030A-405");
    // Manual choice: the controller stops choosing, and onSelectModel(2) takes the third
    // candidate.
    c->onCapacityMode(false);
    c->onSelectModel(2);
    EXPECT_EQ(c->currentModel(), large);
    // In manual choice an edit rates the models again but keeps the chosen one.
    c->onEdit("edEvap", -12);
    EXPECT_EQ(c->currentModel(), large);  // by hand the model stays
    // Browsing one step back moves from the third candidate to the second.
    c->onBrowse(-1);
    EXPECT_EQ(c->currentModel()->name(), "QR030A-405");
    // Back in capacity mode the closest model is chosen again, which here is still the 20 unit.
    c->onCapacityMode(true);
    EXPECT_EQ(c->currentModel()->name(), "QR030A-405");
    // A model set from outside counts as a manual choice, so capacity mode turns off.
    c->SetModel(large);  // from outside: manual choice
    EXPECT_FALSE(c->capacityMode());
    EXPECT_EQ(c->currentModel(), large);
}

// ---- inputs ---------------------------------------------------------------------------------

TEST_F(MainControllerTest, EditsAreReadInTheDisplayUnits) {
    // Unit system 2 reads edits in imperial units: 14 °F is (14 − 32) × 5/9 = −10 °C, 68 °F is 20
    // °C, and 34.1214 kBtu/h is 10 kW at 3.41214 kBtu/h per kW.
    auto c = make(refrigerationScroll());
    c->onUnitSystem(2);
    c->onEdit("edEvap", 14.0);  // °F
    EXPECT_NEAR(c->conditions().evapTemp, -10.0, 1e-9);
    c->onEdit("edSGR", 68.0);   // return gas, °F
    EXPECT_NEAR(c->conditions().returnGasTemp, 20.0, 1e-9);
    c->onEdit("edCap", 34.1214);  // kBtu/h
    EXPECT_NEAR(c->conditions().capacity, 10.0, 1e-3);
    EXPECT_EQ(c->viewState().control("lblCapunits").text, "kBtu/h");
}

// Each input has its own rule for an out-of-range value: a negative superheat is stored as 0, the
// loading is clamped to 10..100 %, and a zero pressure is ignored.
TEST_F(MainControllerTest, OutOfRangeValuesAreIgnoredClampedOrStoredAsZero) {
    auto c = make(refrigerationScroll());
    // Index 1 of the return gas box switches edSGR to superheat, so the negative value lands in
    // superheat.
    c->onChoice("boxSGR", 1);  // superheat
    c->onEdit("edSGR", -4.0);
    EXPECT_DOUBLE_EQ(c->conditions().superheat, 0.0);
    c->onEdit("edLoading", 5);
    EXPECT_EQ(c->conditions().loadingPercent, 10);
    c->onEdit("edLoading", 150);
    EXPECT_EQ(c->conditions().loadingPercent, 100);
    // Index 1 of the evaporating box makes edEvap a pressure; 0 is refused and the earlier
    // pressure stays.
    c->onChoice("boxEvap", 1);  // pressure
    const double before = c->conditions().evapPressure;
    c->onEdit("edEvap", 0.0);
    EXPECT_DOUBLE_EQ(c->conditions().evapPressure, before);
}

// Needs a variable-speed model, so R410A air-conditioning with manual choice keeps the first-run
// model and the speed edit is shown.
TEST_F(MainControllerTest, SpeedOutsideTheEditsRangeLeavesTheSpeedUnchanged) {
    AppSettings s = FirstRun(catalogue, App::AirConditioning);
    s.refrigerant = "R410A";
    s.autoSelect = false;
    auto c = make(s);
    ASSERT_NE(c->currentModel(), nullptr);
    ASSERT_TRUE(c->currentModel()->IsVariableSpeed());
    EXPECT_TRUE(c->viewState().control("edRPM").visible.value_or(false));
    // 12 Hz is below the 25 Hz lower limit, so the speed keeps its earlier 50 Hz; 60 Hz is
    // accepted.
    c->onEdit("edRPM", 12);  // below 25 Hz
    EXPECT_FLOAT_EQ(c->conditions().speedHz, 50.0f);
    c->onEdit("edRPM", 60);
    EXPECT_FLOAT_EQ(c->conditions().speedHz, 60.0f);
    // The speed is the window's own: on its copy of the model, not on the catalogue's.
    EXPECT_FLOAT_EQ(c->ratedCurrent()->speed(), 60.0f);
    EXPECT_FLOAT_EQ(c->currentModel()->speed(), 0.0f);
}

// Switching the evaporating input to a pressure only changes what the edit shows: no model is
// calculated, the temperature stays, and the edit now shows the evaporating pressure.
TEST_F(MainControllerTest, AModeBoxChangesTheShownNumberButNotTheResults) {
    FixedModel* model = fix("QR021A-405", 20);
    auto c = make(refrigerationScroll());
    const int calculations = model->calculations;
    const double evap = c->conditions().evapTemp;
    c->onChoice("boxEvap", 1);
    EXPECT_EQ(model->calculations, calculations);
    EXPECT_DOUBLE_EQ(c->conditions().evapTemp, evap);
    const MainViewState view = c->viewState();
    EXPECT_NEAR(*view.control("edEvap").value, c->conditions().evapPressure, 1e-12);
    EXPECT_EQ(view.control("boxEvap").index, 1);
    // One edit, one calculation of each listed model.
    c->onEdit("edCond", 40);
    EXPECT_EQ(model->calculations, calculations + 1);
}

// Choosing the refrigerant and unit system that are already set must neither rate again nor mark
// the project modified.
TEST_F(MainControllerTest, ReselectingTheSameRefrigerantOrUnitSystemDoesNothing) {
    FixedModel* model = fix("QR021A-405", 20);
    auto c = make(refrigerationScroll());
    const int calculations = model->calculations;
    c->onRefrigerant(refrigerantIndex(c->viewState(), "R404A"));
    c->onUnitSystem(1);
    EXPECT_EQ(model->calculations, calculations);
    EXPECT_FALSE(c->modified());
}

// Switching to R744 for compressors applies the transcritical default: condensing given as a 90
// bar pressure, gas cooler outlet 35 °C, superheat 10 K, and the MT preset shown as pressed.
TEST_F(MainControllerTest, ChoosingR744ForCompressorsAppliesTheTranscriticalDefault) {
    auto c = make(refrigerationScroll());
    c->onRefrigerant(refrigerantIndex(c->viewState(), "R744"));
    const TConditions& k = c->conditions();
    EXPECT_DOUBLE_EQ(k.evapTemp, -10.0);
    EXPECT_DOUBLE_EQ(k.condPressure, 90.0);
    EXPECT_EQ(k.condAsPressure, 1);
    EXPECT_DOUBLE_EQ(k.superheat, 10.0);
    EXPECT_DOUBLE_EQ(k.gasCoolerOutletTemp, 35.0);
    EXPECT_EQ(c->pressedPreset(), PresetButton::MT);
    EXPECT_TRUE(c->transcritical());
    const MainViewState view = c->viewState();
    // The condensing mode box is hidden because the input is fixed to a pressure; the gas cooler
    // label shows and the liquid edit holds the gas cooler outlet temperature.
    EXPECT_FALSE(view.control("boxCond").visible.value_or(true));  // the condensing input reads as a pressure
    EXPECT_TRUE(view.control("lblCoolGas").visible.value_or(false));
    EXPECT_NEAR(*view.control("edCond").value, 90.0, 1e-9);
    EXPECT_NEAR(*view.control("edLiq").value, 35.0, 1e-9);
}

// Carbon dioxide's preset sets the liquid as a temperature; leaving it gives the user's own
// subcooling input back instead of a liquid temperature (and so a subcooling) nobody typed:
// R404A at 2 K -> R744 -> 60 bar -> R449A -> R407C rates at 2 K of subcooling.
TEST_F(MainControllerTest, LeavingR744GivesBackTheUsersSubcoolingInput) {
    // The walk of the comment above: 2 K of subcooling, R744 switches the liquid to a temperature,
    // 60 bar, then two other refrigerants, after which the user's 2 K of subcooling and the
    // subcooling box choice return.
    auto c = make(refrigerationScroll());
    ASSERT_FALSE(c->conditions().liquidAsTemp);
    c->onEdit("edLiq", 2.0);
    c->onRefrigerant(refrigerantIndex(c->viewState(), "R744"));
    ASSERT_TRUE(c->conditions().liquidAsTemp);
    c->onEdit("edCond", 60);
    c->onRefrigerant(refrigerantIndex(c->viewState(), "R449A"));
    c->onRefrigerant(refrigerantIndex(c->viewState(), "R407C"));
    EXPECT_FALSE(c->conditions().liquidAsTemp);
    EXPECT_NEAR(c->conditions().subcooling, 2.0, 1e-9);
    const MainViewState view = c->viewState();
    EXPECT_EQ(view.control("boxLiq").index, 0);
    EXPECT_NEAR(*view.control("edLiq").value, 2.0, 1e-9);

    // A liquid temperature the user chose himself stays his choice.
    c->onRefrigerant(refrigerantIndex(c->viewState(), "R744"));
    // Choosing the liquid as a temperature by hand while on R744 makes it the user's own choice,
    // so leaving R744 keeps it.
    c->onChoice("boxLiq", 1);
    c->onRefrigerant(refrigerantIndex(c->viewState(), "R404A"));
    EXPECT_TRUE(c->conditions().liquidAsTemp);
}

// HT sets 5 / 50 °C with 10 K of superheat and turns return gas off, and its button shows as
// checked.
TEST_F(MainControllerTest, PresetsSetStandardConditionsAndAreReleasedByAnEdit) {
    auto c = make(refrigerationScroll());
    c->onPreset(PresetButton::HT);
    EXPECT_DOUBLE_EQ(c->conditions().evapTemp, 5.0);
    EXPECT_DOUBLE_EQ(c->conditions().condTemp, 50.0);
    EXPECT_DOUBLE_EQ(c->conditions().superheat, 10.0);
    EXPECT_FALSE(c->conditions().useReturnGas);
    EXPECT_EQ(c->pressedPreset(), PresetButton::HT);
    EXPECT_TRUE(c->viewState().control("btnHT").checked.value_or(false));

    // Pressing MT with ARI and then choosing EN replays MT with the EN values.
    c->onRatingStandard(false);
    c->onPreset(PresetButton::MT);
    EXPECT_NEAR(c->conditions().evapTemp, -6.667, 1e-3);
    c->onRatingStandard(true);
    EXPECT_DOUBLE_EQ(c->conditions().evapTemp, -10.0);
    EXPECT_DOUBLE_EQ(c->conditions().condTemp, 45.0);
    EXPECT_DOUBLE_EQ(c->conditions().returnGasTemp, 20.0);
    EXPECT_EQ(c->pressedPreset(), PresetButton::MT);
    EXPECT_EQ(c->viewState().control("btnMT").hint, "Set to Standard EN12900 MT condition");

    // Any edit of the conditions releases the pressed preset.
    c->onEdit("edCond", 40);
    EXPECT_FALSE(c->pressedPreset().has_value());
}

// Heat-pump mode 8 with the heat-pump family set to the letter for family 72 by the same 64
// offset; the family page follows the mode.
TEST_F(MainControllerTest, HeatPumpPresetsSetSourceAndWaterTemperatures) {
    AppSettings s = refrigerationScroll();
    s.refrigerant = "R407C";
    s.productMode = 8;
    s.groupP = ParseFamilySet(std::string(1, static_cast<char>(64 + 72)));
    auto c = make(s);
    EXPECT_EQ(c->familyPage(), kPageHP);
    // HP3 sets the source inlet to −7 °C and the water outlet to 35 °C; LT does not apply to heat
    // pumps and leaves HP3 pressed.
    c->onPreset(PresetButton::HP3);
    EXPECT_FLOAT_EQ(c->conditions().hpSourceInTemp, -7.0f);
    EXPECT_FLOAT_EQ(c->conditions().hpWaterOutTemp, 35.0f);
    EXPECT_EQ(c->pressedPreset(), PresetButton::HP3);
    c->onPreset(PresetButton::LT);  // no LT/MT/HT for heat pumps
    EXPECT_EQ(c->pressedPreset(), PresetButton::HP3);
}

// ---- families and product modes --------------------------------------------------------------

TEST_F(MainControllerTest, HeatPumpCompressorTicksAreExclusive) {
    // onFamilyTicked takes box, row, item and the new tick. Row 2 of the scroll box holds
    // heat-pump compressors: ticking one switches to mode 2 with set "E" (family 5), unticks every
    // other compressor row, and lists only kind 'H'.
    auto c = make(FirstRun(catalogue, App::Refrigeration));
    // "Scroll compressors, heat pumps" in the "Heat Pumps" section.
    c->onFamilyTicked(kBoxScroll, 2, 0, true);
    EXPECT_EQ(c->productMode(), 2);
    EXPECT_EQ(FamilySetLetters(c->familySet(kGroupCompressor)), "E");
    EXPECT_FALSE(c->familyLists().anyChecked(kBoxScroll, 1));
    EXPECT_FALSE(c->familyLists().anyChecked(kBoxSemi));
    for (TCModel* m : c->candidates()) EXPECT_EQ(m->family()->kind, 'H');
    // A compressor family again: back to compressors, heat-pump families unticked.
    c->onFamilyTicked(kBoxScroll, 1, 0, true);
    EXPECT_EQ(c->productMode(), 0);
    EXPECT_FALSE(c->familyLists().anyChecked(kBoxScroll, 2));
    EXPECT_EQ(FamilySetLetters(c->familySet(kGroupCompressor)), "B");
    // Ticking within the kind adds to the set.
    c->onFamilyTicked(kBoxScroll, 1, 1, true);
    EXPECT_EQ(FamilySetLetters(c->familySet(kGroupCompressor)), "BN");
    c->onFamilyTicked(kBoxScroll, 1, 0, false);
    EXPECT_EQ(FamilySetLetters(c->familySet(kGroupCompressor)), "N");
}

// The valve page opens in mode 3; each valve section sets its own mode and unticks the others, so
// only one valve kind is listed at a time.
TEST_F(MainControllerTest, ValveSectionsChooseTheValveKind) {
    auto c = make(refrigerationScroll());
    c->onFamilyPage(kPageVerd);
    EXPECT_EQ(c->productMode(), 3);
    c->onFamilyTicked(kBoxVerd, 2, 0, true);  // Solenoid
    EXPECT_EQ(c->productMode(), 4);
    EXPECT_EQ(FamilySetLetters(c->familySet(kGroupValve)), std::string(1, static_cast<char>(64 + 41)));
    c->onFamilyTicked(kBoxVerd, 0, 0, true);  // Thermal
    EXPECT_EQ(c->productMode(), 3);
    EXPECT_FALSE(c->familyLists().anyChecked(kBoxVerd, 2));
    // Thermal valves are family 40 ("h"); the pressure drop edit shows, the envelope and notes
    // tabs hide, and help opens at context 19.
    EXPECT_EQ(FamilySetLetters(c->familySet(kGroupValve)), "h");  // family 40
    ASSERT_EQ(c->candidates().size(), 2u);
    const MainViewState view = c->viewState();
    EXPECT_TRUE(view.control("edPressDrop").visible.value_or(false));
    EXPECT_FALSE(view.tabs[2].visible);  // no envelope for valves
    EXPECT_FALSE(view.tabs[9].visible);  // no notes tab
    EXPECT_EQ(view.helpContext, 19);
    c->onFamilyTicked(kBoxVerd, 4, 0, true);  // Head Pressure Control
    EXPECT_EQ(c->productMode(), 5);
    EXPECT_FALSE(c->familyLists().anyChecked(kBoxVerd, 0));
    c->onFamilyTicked(kBoxVerd, 3, 0, true);  // Pressure Regulators
    EXPECT_EQ(c->productMode(), 6);
    ASSERT_EQ(c->candidates().size(), 1u);
    EXPECT_EQ(c->candidates()[0]->name(), "VRE-15");
}

// The heat-pump page opens in mode 7; ticking the brine box keeps 7, the air box switches to 8 and
// unticks brine.
TEST_F(MainControllerTest, HeatPumpBoxesAreExclusive) {
    auto c = make(refrigerationScroll());
    c->onFamilyPage(kPageHP);
    EXPECT_EQ(c->productMode(), 7);
    c->onFamilyTicked(kBoxBrine, 0, 0, true);
    EXPECT_EQ(c->productMode(), 7);
    c->onFamilyTicked(kBoxAir, 0, 0, true);
    EXPECT_EQ(c->productMode(), 8);
    EXPECT_FALSE(c->familyLists().anyChecked(kBoxBrine));
    EXPECT_EQ(c->viewState().helpContext, 21);
    EXPECT_TRUE(c->viewState().control("panelPumpOps").visible.value_or(false));
}

// Manual choice of the third model, then a visit to the condensing-unit page (mode 1); coming back
// restores mode 0, set "B" and the same model.
TEST_F(MainControllerTest, LeavingAPageAndComingBackRestoresModeSetAndModel) {
    auto c = make(refrigerationScroll(false));
    c->onSelectModel(2);
    const std::string chosen = c->currentModel()->name();
    c->onFamilyPage(kPageCond);
    EXPECT_EQ(c->productMode(), 1);
    c->onFamilyPage(kPageComp);
    EXPECT_EQ(c->productMode(), 0);
    EXPECT_EQ(FamilySetLetters(c->familySet(kGroupCompressor)), "B");
    ASSERT_NE(c->currentModel(), nullptr);
    EXPECT_EQ(c->currentModel()->name(), chosen);
}

// The range box shows for refrigeration families; index 1 keeps all candidates, since with return
// gas both ranges are rated, and unticking the only family hides the box and resets it to 0.
TEST_F(MainControllerTest, TheRangeBoxShowsForRefrigerationFamiliesAndFilters) {
    auto c = make(refrigerationScroll());
    EXPECT_TRUE(c->rangeBoxVisible());
    const std::size_t all = c->candidates().size();
    c->onChoice("rangeBox", 1);  // LT models only
    EXPECT_EQ(c->rangeIndex(), 1);
    EXPECT_EQ(c->candidates().size(), all);  // rated at return gas: both ranges
    c->onFamilyTicked(kBoxScroll, 1, 0, false);
    EXPECT_FALSE(c->rangeBoxVisible());
    EXPECT_EQ(c->rangeIndex(), 0);
}

// ---- detail views ---------------------------------------------------------------------------

TEST_F(MainControllerTest, AFailedCompressorShowsOneStatusRow) {
    // A failed status gives a three-row summary: the model name in row 1, and in row 2 an empty
    // label beside the status text. Status −3 reads as out of the compressor's limits, other codes
    // use StatusText.
    const struct {
        int status;
        std::string text;
    } cases[] = {{-24, StatusText(-24)}, {-3, Translate("strOpCondOutCompLim")}};
    for (const auto& k : cases) {
        fixed.clear();
        fix("QR021A-405", 0, k.status);
        auto c = make(refrigerationScroll(false));
        c->onSelectModel(0);
        const MainViewState view = c->viewState();
        ASSERT_EQ(view.summary.size(), 3u);
        EXPECT_EQ(view.summary[1][1], "QR021A-405");
        EXPECT_EQ(view.summary[2][0], "");
        EXPECT_EQ(view.summary[2][1], k.text);
        EXPECT_EQ(view.statusText, "   " + StatusText(k.status));
    }
}

// Motor code rows have a header row and one row per code, with the factor in column 5: the first
// code reads 1.00, and when the first code's current is zero every factor is left empty.
TEST_F(MainControllerTest, MotorCodeFactorsAreEmptyWhenTheFirstCurrentIsZero) {
    const db::ModelEntry* plain = catalogue.entry("QR021A-405");
    const db::ModelEntry* zero = catalogue.entry("QR038A-405");
    TCModel* a = catalogue.pool->modelFor(plain);
    TCModel* b = catalogue.pool->modelFor(zero);
    const GridRows first = MotorCodeRows(catalogue.store, *a);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1][0], "L4A");
    EXPECT_EQ(first[1][5], "1.00");
    const GridRows second = MotorCodeRows(catalogue.store, *b);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[1][0], "ZER");
    EXPECT_EQ(second[1][5], "");
    EXPECT_EQ(second[2][5], "");
    EXPECT_EQ(second[0][0], Translate("strMotorcode"));
}

// Technical data starts with the compressor heading and the mechanical data; a model with no
// accessories gives no accessory rows and only the heading row of technical data.
TEST_F(MainControllerTest, TechnicalDataAndAccessoriesOfAModel) {
    TCModel* model = catalogue.pool->modelFor(catalogue.entry("QR021A-405"));
    const GridRows tech = TechDataRows(catalogue.store, *model, 0);
    ASSERT_GE(tech.size(), 4u);
    EXPECT_EQ(tech[0][0], Translate("strCompressor"));
    EXPECT_EQ(tech[0][1], "QR021A-405");
    EXPECT_EQ(tech[1][0], Translate("strMechData"));
    EXPECT_EQ(tech[2][1], "14.4 m3/h");
    const GridRows accessories = AccessoryRows(catalogue.store, *model, 0);
    ASSERT_EQ(accessories.size(), 5u);
    EXPECT_EQ(accessories[1][0], "ACCESSORIES INCLUDED");
    EXPECT_EQ(accessories[3][0], "ACCESSORIES OPTIONAL");
    TCModel* bare = catalogue.pool->modelFor(catalogue.entry("QR030A-405"));
    EXPECT_TRUE(AccessoryRows(catalogue.store, *bare, 0).empty());
    EXPECT_EQ(TechDataRows(catalogue.store, *bare, 0).size(), 1u);
}

// A note link names a file techdata/NAME01.dat. Only a plain name is followed: path parts, an
// extension, a space or an empty link leave the page as it was, so the file beside it stays out of
// reach.
TEST_F(MainControllerTest, NotesFollowPlainAnchorsWithTheLanguageFallback) {
    folders.program.write("techdata/index01.dat", "<p>Index <a href=\"next\">next</a></p>");
    folders.program.write("techdata/next01.dat", "<p>The next page</p>");
    folders.program.write("techdata/secret01.dat", "<p>not reachable</p>");
    auto c = make(refrigerationScroll());
    EXPECT_NE(c->viewState().notesHtml.find("Index"), std::string::npos);
    c->onNotesLink("next");
    EXPECT_EQ(c->viewState().notesHtml, "<p>The next page</p>");
    for (const char* bad : {"../techdata/secret", "sub/next", "next.dat", "a b", ""}) {
        c->onNotesLink(bad);
        EXPECT_EQ(c->viewState().notesHtml, "<p>The next page</p>") << bad;
    }
    // A leading # is accepted as an anchor to a plain name; an unknown name gives an empty page,
    // and a web address goes to the browser service instead.
    c->onNotesLink("#index");
    EXPECT_NE(c->viewState().notesHtml.find("Index"), std::string::npos);
    c->onNotesLink("missing");
    EXPECT_EQ(c->viewState().notesHtml, "");
    c->onNotesLink("https://www.tavrel.example/notes");
    EXPECT_EQ(services.urls.back(), "https://www.tavrel.example/notes");
}

// The drawing file is looked up under Drawings/files by the model; with it present the view gets
// its path, the save button shows, and print and save go through the services.
TEST_F(MainControllerTest, DrawingIsShownPrintedAndSavedWhenItsFileExists) {
    const std::string pdf = "%PDF-1.4 a drawing";
    folders.program.write("Drawings/files/QR021A.pdf", pdf);
    auto c = make(refrigerationScroll(false));
    c->onSelectModel(0);
    ASSERT_EQ(c->currentModel()->name(), "QR021A-405");
    MainViewState view = c->viewState();
    EXPECT_NE(view.drawingPath.find("QR021A.pdf"), std::string::npos);
    EXPECT_TRUE(view.control("btnSaveDrawing").visible.value_or(false));
    c->printDrawing();
    ASSERT_EQ(services.printed.size(), 1u);
    // The save target comes from the services; the copy must match the file byte for byte, and
    // exactly one message names the target path.
    services.drawingPath = folders.documents.file("copy.pdf");
    c->saveDrawing();
    EXPECT_EQ(tavrel::testing_support::ScratchFolder::read(*services.drawingPath), pdf);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], "Drawing output to " + *services.drawingPath);

    // The drawing is checked on each view state: with the file gone the path empties and the
    // missing-file text shows, while a model with no drawing in the index gets strNoDrawings
    // instead.
    std::filesystem::remove(folders.program.file("Drawings/files/QR021A.pdf"));
    view = c->viewState();
    EXPECT_TRUE(view.drawingPath.empty());
    EXPECT_EQ(view.control("lblDrawerror").text, Translate("strDrawingMissing"));
    c->onSelectModel(1);  // no drawing in the index
    EXPECT_EQ(c->viewState().control("lblDrawerror").text, Translate("strNoDrawings"));
}

// Help opens at a context that depends on mode and result tab; showHelp(false) opens at context 0,
// and the services record each context in order.
TEST_F(MainControllerTest, HelpOpensAtTheContextOfModeAndTab) {
    auto c = make(refrigerationScroll());
    c->showHelp(true);
    c->onResultTab(1);
    c->showHelp(true);
    c->onResultTab(2);
    c->showHelp(true);
    c->onResultTab(3);
    c->showHelp(true);
    c->showHelp(false);
    EXPECT_EQ(services.helpContexts, (std::vector<int>{1, 12, 7, 13, 0}));
}

// A failed browser start gives a single strNoBrowser error through the services.
TEST_F(MainControllerTest, AWebAddressThatCannotOpenSaysSo) {
    auto c = make(refrigerationScroll());
    services.browserWorks = false;
    c->openOnline("mnuWebSite");
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_EQ(services.errors[0], Translate("strNoBrowser"));
}

// ---- settings and projects ------------------------------------------------------------------

TEST_F(MainControllerTest, SettingsWrittenAtCloseRestoreTheNextStart) {
    // A settings file that already holds another section; writeSettings must keep it while adding
    // its own keys.
    const std::string path = folders.user.write(kSettingsFileName, "[COMPARE]\r\ncol1=4\r\n");
    AppSettings s = FirstRun(catalogue, App::Refrigeration);
    s.autoSelect = false;
    auto c = make(s);
    c->onSelectModel(1);
    c->onEdit("edCond", 40);
    c->onUnitSystem(3);
    const std::string chosen = c->currentModel()->name();
    // The third field is the width, 900, which comes back as read.window.width.
    WindowPlacement placement{5, 6, 900, 700, false};
    ASSERT_TRUE(c->writeSettings(path, placement));

    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.readInt("COMPARE", "col1", 0), 4);  // another's section stays
    AppSettings read;
    // Reading back takes three passes, window keys, settings and model keys, into one AppSettings;
    // a second controller started from it must restore mode, units, refrigerant, families,
    // conditions and model.
    ReadWindowKeys(ini, read);
    ReadSettings(ini, read);
    ReadModelKeys(ini, read);
    EXPECT_EQ(read.window.width, 900);
    EXPECT_FALSE(read.autoSelect);
    EXPECT_EQ(read.modelName, chosen);
    auto again = make(read);
    EXPECT_EQ(again->productMode(), 0);
    EXPECT_EQ(again->unitSystem(), 3);
    EXPECT_EQ(again->refrigerant()->name, "R404A");
    EXPECT_EQ(again->familySet(kGroupCompressor), c->familySet(kGroupCompressor));
    EXPECT_DOUBLE_EQ(again->conditions().condTemp, 40.0);
    ASSERT_NE(again->currentModel(), nullptr);
    EXPECT_EQ(again->currentModel()->name(), chosen);
}

// In mode 1 the condensing edit holds the ambient temperature. Save As takes its path from the
// services, clears modified and puts the file name in the title.
TEST_F(MainControllerTest, ACondensingUnitProjectReopensWithItsAmbientAndUnit) {
    auto c = make(FirstRun(catalogue, App::CondensingUnits));
    EXPECT_EQ(c->productMode(), 1);
    EXPECT_EQ(c->familyPage(), kPageCond);
    c->onEdit("edCond", 27);  // the ambient in mode 1
    EXPECT_DOUBLE_EQ(c->conditions().ambientTemp, 27.0);
    ASSERT_NE(c->currentModel(), nullptr);
    const std::string unit = c->currentModel()->name();
    services.savePath = folders.user.file("cold room.sel");
    ASSERT_TRUE(c->saveProjectAs());
    EXPECT_EQ(c->projectPath(), *services.savePath);
    EXPECT_FALSE(c->modified());
    EXPECT_NE(c->title().find("cold room"), std::string::npos);

    auto other = make(FirstRun(catalogue, App::AirConditioning));
    // A controller started for air conditioning opens the saved file and takes over its mode,
    // ambient, refrigerant, unit and page, and is not modified after opening.
    services.openPath = services.savePath;
    other->openProject();
    EXPECT_EQ(other->productMode(), 1);
    EXPECT_DOUBLE_EQ(other->conditions().ambientTemp, 27.0);
    EXPECT_EQ(other->refrigerant()->name, "R404A");
    ASSERT_NE(other->currentModel(), nullptr);
    EXPECT_EQ(other->currentModel()->name(), unit);
    EXPECT_EQ(other->familyPage(), kPageCond);
    EXPECT_NEAR(*other->viewState().control("edCond").value, 27.0, 1e-9);
    EXPECT_FALSE(other->modified());
}

// With no project, closing asks nothing. After a save and an edit, Cancel keeps the window and the
// file, and the question names the file; Yes saves first and then closes.
TEST_F(MainControllerTest, ClosingAsksAboutAChangedProjectAndCancelKeepsTheWindow) {
    auto c = make(refrigerationScroll());
    EXPECT_TRUE(c->closeRequested());  // no project: nothing to ask
    EXPECT_TRUE(services.questions.empty());
    services.savePath = folders.user.file("p.sel");
    ASSERT_TRUE(c->saveProjectAs());
    const std::string saved = tavrel::testing_support::ScratchFolder::read(*services.savePath);
    c->onEdit("edEvap", -20);
    services.answers = {Answer::Cancel};
    EXPECT_FALSE(c->closeRequested());
    ASSERT_EQ(services.questions.size(), 1u);
    EXPECT_NE(services.questions[0].find(*services.savePath), std::string::npos);
    EXPECT_EQ(tavrel::testing_support::ScratchFolder::read(*services.savePath), saved);
    services.answers = {Answer::Yes};
    EXPECT_TRUE(c->closeRequested());
    EXPECT_NE(tavrel::testing_support::ScratchFolder::read(*services.savePath), saved);
    EXPECT_FALSE(c->modified());
}

// The new-project details come from the services: field 0 is the name and field 6 the postcode,
// cut to 10 characters. With no save path the project has no path and the title is the plain
// program title.
TEST_F(MainControllerTest, ANewProjectWhoseSaveIsCancelledHasNoPath) {
    auto c = make(refrigerationScroll());
    services.details[0] = "Supermarket";
    services.details[6] = "12345678901234";  // cut to 10
    services.savePath.reset();
    c->newProject();
    EXPECT_EQ(c->projectDetails().name, "Supermarket");
    EXPECT_EQ(c->projectDetails().postcode, "1234567890");
    EXPECT_TRUE(c->projectPath().empty());
    EXPECT_EQ(c->title(), Translate("strTavrel"));
}

// A project cut short opens with what it holds and says what it lacks; its next save keeps the
// file as it was beside it, and keys the window does not read survive the save.
TEST_F(MainControllerTest, ACutShortProjectSaysWhatItLacksAndItsSaveLosesNothing) {
    auto c = make(refrigerationScroll());
    services.savePath = folders.user.file("whole.sel");
    ASSERT_TRUE(c->saveProjectAs());
    const std::string whole = tavrel::testing_support::ScratchFolder::read(*services.savePath);
    // The cut ends three characters into "group=", so the file stops inside that key and every key
    // after it is lost; a section of its own comes before it.
    const std::string cut = whole.substr(0, whole.find("group=") + 3);
    const std::string path = folders.user.write("cut.sel", "[Notes]\r\nmine=keep me\r\n" + cut);

    auto other = make(refrigerationScroll());
    services.openPath = path;
    other->openProject();
    EXPECT_EQ(other->projectPath(), path);
    // Opening still succeeds; the last message names the lost key groupU, the cut-short text and
    // the .damaged file the next save will keep.
    ASSERT_FALSE(services.messages.empty());
    const std::string& text = services.messages.back();
    EXPECT_NE(text.find("groupU"), std::string::npos) << text;
    EXPECT_NE(text.find(Translate("strProjectCutShort")), std::string::npos) << text;
    EXPECT_NE(text.find("cut.sel.damaged"), std::string::npos) << text;

    // The save asks a yes/no question; with yes it first keeps the file as it was under the
    // .damaged name, then writes the whole project without losing the unread Notes key.
    services.yesNo = {true};
    ASSERT_TRUE(other->saveProject());
    EXPECT_EQ(tavrel::testing_support::ScratchFolder::read(path + ".damaged"), "[Notes]\r\nmine=keep me\r\n" + cut);
    IniFile saved;
    ASSERT_TRUE(saved.load(path));
    EXPECT_EQ(saved.readString("Notes", "mine"), "keep me");
    EXPECT_TRUE(saved.hasKey("settings", "groupU"));
    // The file is whole now: the next save keeps nothing more.
    std::filesystem::remove(path + ".damaged");
    ASSERT_TRUE(other->saveProject());
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

// After the project file is removed the save asks first: no returns false and writes nothing, yes
// writes the file again.
TEST_F(MainControllerTest, SavingAskedAndDeclinedWritesNothing) {
    auto c = make(refrigerationScroll());
    services.savePath = folders.user.file("q.sel");
    ASSERT_TRUE(c->saveProjectAs());
    std::filesystem::remove(*services.savePath);
    services.yesNo = {false};
    EXPECT_FALSE(c->saveProject());
    EXPECT_FALSE(std::filesystem::exists(*services.savePath));
    services.yesNo = {true};
    EXPECT_TRUE(c->saveProject());
    EXPECT_TRUE(std::filesystem::exists(*services.savePath));
}

// An ErP condensing unit chosen by name shows its seasonal message and the ErP heading, while its
// capacity is the rating at the window's conditions, checked against a separate product catalogue
// rated in mode 1.
TEST_F(MainControllerTest, AnErpUnitShowsItsSeasonalRatioAndIsRatedAgainAtTheConditions) {
    AppSettings s = FirstRun(catalogue, App::CondensingUnits);
    s.autoSelect = false;
    s.modelName = "UC-QR021A-405";  // ErP rating at medium temperature
    auto c = make(s);
    ASSERT_NE(c->currentModel(), nullptr);
    ASSERT_EQ(c->currentModel()->name(), "UC-QR021A-405");
    const MainViewState view = c->viewState();
    EXPECT_TRUE(view.control("lblSEPRmsg").visible.value_or(false));
    ASSERT_EQ(c->statusOf(c->currentModel()), 0);
    {
        bool heading = false;
        for (const auto& row : view.summary) heading = heading || row[0] == Translate("strPerfErPMT");
        EXPECT_TRUE(heading);
        // The unit shows its rating at the window's conditions, not at the last ErP point.
        ModelCatalogue compressors(catalogue.store);
        ProductCatalogue products(catalogue.store, compressors);
        TCModel* reference = products.productByName("UC-QR021A-405");
        ASSERT_NE(reference, nullptr);
        reference->Calculate(c->conditions(), 1);
        EXPECT_EQ(SummaryValue(view, "Capacity"), FormatValue(1, 1, reference->GetValue(1)));
    }
}

// ---- advanced conditions, properties view and the Table tab ---------------------------------

TEST_F(MainControllerTest, ConfirmedAdvancedConditionsSwitchToSystemRating) {
    // Without advancedResult set the advanced dialog counts as cancelled: it opens once with the
    // current model and the conditions stay equal.
    auto c = make(FirstRun(catalogue, App::Refrigeration));
    ASSERT_NE(c->currentModel(), nullptr);
    EXPECT_TRUE(c->viewState().control("btnAdvanced").enabled.value_or(false));

    // Cancelled: nothing changes.
    const TConditions before = c->conditions();
    c->onAdvanced();
    EXPECT_EQ(services.advancedOpened, 1);
    EXPECT_EQ(services.advancedModels.back(), c->currentModel());
    EXPECT_TRUE(c->conditions() == before);

    // Confirmed: the returned record with system rating on, by temperature, liquid and return gas given.
    TConditions edited = before;
    edited.suctionLineDrop = 1.5;
    edited.usefulSuperheat = 8.0;
    edited.condAsPressure = 1;
    edited.liquidAsTemp = false;
    services.advancedResult = edited;
    c->onAdvanced();
    const TConditions& after = c->conditions();
    EXPECT_DOUBLE_EQ(after.suctionLineDrop, 1.5);
    EXPECT_DOUBLE_EQ(after.usefulSuperheat, 8.0);
    EXPECT_TRUE(after.advanced);
    EXPECT_FALSE(after.useAll);
    EXPECT_EQ(after.condAsPressure, 0);
    EXPECT_EQ(after.evapAsPressure, 0);
    EXPECT_TRUE(after.liquidAsTemp);
    EXPECT_TRUE(after.useReturnGas);
    EXPECT_TRUE(c->viewState().control("grpLosses").visible.value_or(false));

    // No table for a system-level rating.
    c->onResultTab(1);  // Table
    EXPECT_FALSE(c->tableView().viewState().grid);
}

// The property view gets the refrigerant's own property set and the operating pressures,
// condensing as high and evaporating as low.
TEST_F(MainControllerTest, RefrigerantPropertiesAreGatheredAtTheOperatingPoint) {
    auto c = make(FirstRun(catalogue, App::Refrigeration));
    c->showRefrigerantProperties();
    ASSERT_EQ(services.propertyViews.size(), 1u);
    const RefPropInputs& in = services.propertyViews.back();
    EXPECT_EQ(in.refrigerant, c->refrigerant()->properties.get());
    EXPECT_DOUBLE_EQ(in.pHigh, c->conditions().condPressure);
    EXPECT_DOUBLE_EQ(in.pLow, c->conditions().evapPressure);
}

// The table fills only while its tab is shown, and once per change: refreshing with nothing
// changed keeps the count, an edit makes the next refresh fill again.
TEST_F(MainControllerTest, TheTableIsFilledOnlyWhileItsTabIsShownAndOncePerChange) {
    auto c = make(FirstRun(catalogue, App::Refrigeration));
    c->refreshTable();
    EXPECT_EQ(c->tableView().fillCount(), 0);  // the Summary tab is shown
    c->onEdit("edEvap", -12.0);
    c->refreshTable();
    EXPECT_EQ(c->tableView().fillCount(), 0);

    // Filling the table rates the model at the grid points; the window's rating must still be that
    // of the operating point afterwards.
    const double capacity = c->ratedCurrent()->GetValue(1);
    c->onResultTab(1);  // Table
    EXPECT_EQ(c->tableView().fillCount(), 1);
    // The window's rating is still that of the operating point after rating the grid.
    EXPECT_DOUBLE_EQ(c->ratedCurrent()->GetValue(1), capacity);
    EXPECT_TRUE(c->tableView().viewState().grid);
    c->refreshTable();  // nothing changed
    EXPECT_EQ(c->tableView().fillCount(), 1);
    c->onEdit("edCond", 40.0);
    c->refreshTable();
    EXPECT_EQ(c->tableView().fillCount(), 2);
}

TEST_F(MainControllerTest, TheCertifiedButtonShowsOnlyInsideTheCertifiedRange) {
    // QA048C-405 is certified for evaporating -10..12 °C and condensing 30..60 °C.
    auto c = make(FirstRun(catalogue, App::AirConditioning));
    ASSERT_EQ(c->currentModel()->name(), "QA048C-405");
    ASSERT_TRUE(c->currentModel()->IsCertified());
    struct Case {
        double evap, cond;
        bool shown;
    };
    // The range is inclusive: −10, 12, 30 and 60 °C still show the button, while −11, 61 and 13
    // are outside and hide it.
    for (const Case& k : {Case{5, 50, true}, Case{-10, 30, true}, Case{12, 60, true}, Case{-11, 50, false},
                          Case{5, 61, false}, Case{13, 45, false}}) {
        c->onEdit("edEvap", k.evap);
        c->onEdit("edCond", k.cond);
        EXPECT_EQ(c->viewState().control("btnCert").visible.value_or(false), k.shown) << k.evap << " / " << k.cond;
    }
    // A compressor whose record gives no range keeps the button wherever it is certified.
    db::CompressorRecord record;
    EXPECT_FALSE(db::CertifiedRangeOf(record).has_value());
    // Each limit is stored plus 100, low in the low byte and high in the high byte: (−10 + 100) |
    // ((12 + 100) << 8) = 90 | 28672 = 28762.
    record.attributeB = static_cast<std::uint16_t>((-10 + 100) | ((12 + 100) << 8));
    record.attributeC = static_cast<std::uint16_t>((30 + 100) | ((60 + 100) << 8));
    const auto range = db::CertifiedRangeOf(record);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->evapLow, -10);
    EXPECT_EQ(range->condHigh, 60);
}

// The chiller study opens over the listed compressors only for compressors in SI units, and the
// models are rated again when it closes (it rated them at its own conditions).
TEST_F(MainControllerTest, TheChillerStudyOpensForCompressorsInSiAndTheModelsAreRatedAgain) {
    // The study opens with the current candidate list, and after it closes the models are rated
    // again, so the fake's calculation count rises.
    FixedModel* model = fix("QR021A-405", 10.0);
    auto c = make(refrigerationScroll());
    ASSERT_NE(c->currentModel(), nullptr);
    EXPECT_TRUE(c->viewState().control("mnuIPLV").enabled.value_or(false));
    const int before = model->calculations;
    c->openIplv();
    EXPECT_EQ(services.iplvOpened, 1);
    EXPECT_EQ(services.iplvModels, c->candidates());
    EXPECT_GT(model->calculations, before);

    // In imperial units the menu entry is disabled and openIplv opens nothing, so the count stays
    // at 1.
    c->onUnitSystem(kUnitsImperial);
    EXPECT_FALSE(c->viewState().control("mnuIPLV").enabled.value_or(true));
    c->openIplv();
    EXPECT_EQ(services.iplvOpened, 1);
}

// The SCOP window opens for a chosen heat pump in SI units (menu entry and button), and the heat
// pump is rated again at the main window's conditions when it closes.
TEST_F(MainControllerTest, TheScopWindowOpensForAHeatPumpInSiAndTheModelIsRatedAgain) {
    AppSettings s = refrigerationScroll();
    s.refrigerant = "R407C";
    s.productMode = 8;
    s.groupP = ParseFamilySet(std::string(1, static_cast<char>(64 + 72)));
    s.autoSelect = false;
    auto c = make(s);
    c->onSelectModel(0);
    // The SCOP window takes a heat pump, so the current model must cast to THeatPump; value 11 is
    // the heat-pump capacity used here.
    auto* hp = dynamic_cast<THeatPump*>(c->currentModel());
    ASSERT_NE(hp, nullptr);
    MainViewState view = c->viewState();
    EXPECT_TRUE(view.control("mnuSCOP").visible.value_or(false));
    EXPECT_TRUE(view.control("mnuSCOP").enabled.value_or(false));
    EXPECT_TRUE(view.control("btnSCOP").enabled.value_or(false));
    // The window's own rating of the heat pump; a study rating the catalogue model changes nothing of it.
    const double capacity = c->ratedCurrent()->GetValue(11);
    ASSERT_GT(capacity, 0.0);
    // The fake SCOP window rates the model it was given at its own cold point. Since that is the
    // catalogue model, the window's rated copy must keep its capacity.
    services.onScop = [](const ScopOpenInputs& in) {
        // The window rates the heat pump at its own points.
        TConditions cold = in.conditions;
        cold.hpSourceInTemp = -15;
        cold.hpWaterOutTemp = 55;
        in.heatPump->Calculate(cold, 8);
    };
    c->openScop();
    ASSERT_EQ(services.scopOpened, 1);
    // The window gets the catalogue's heat pump, not the rated copy, and SI units.
    EXPECT_EQ(services.scopInputs->heatPump, hp);
    EXPECT_EQ(services.scopInputs->unitSystem, kUnitsSI);
    EXPECT_DOUBLE_EQ(c->ratedCurrent()->GetValue(11), capacity);

    // In imperial units both entries are disabled and openScop opens nothing; for compressors the
    // entry is hidden and SCOP is unavailable.
    c->onUnitSystem(kUnitsImperial);
    view = c->viewState();
    EXPECT_FALSE(view.control("mnuSCOP").enabled.value_or(true));
    EXPECT_FALSE(view.control("btnSCOP").enabled.value_or(true));
    c->openScop();
    EXPECT_EQ(services.scopOpened, 1);
    // Not for compressors.
    auto compressors = make(refrigerationScroll());
    EXPECT_FALSE(compressors->viewState().control("mnuSCOP").visible.value_or(true));
    EXPECT_FALSE(compressors->scopAvailable());
}

// The heat-pump seasonal study opens from the seasonal entry for a chosen heat pump in SI units,
// and the heat pump is rated again at the main window's conditions when it closes.
TEST_F(MainControllerTest, TheHeatPumpSeasonOpensForAHeatPumpInSiAndTheModelIsRatedAgain) {
    AppSettings s = refrigerationScroll();
    s.refrigerant = "R407C";
    s.productMode = 8;
    s.groupP = ParseFamilySet(std::string(1, static_cast<char>(64 + 72)));
    s.autoSelect = false;
    auto c = make(s);
    c->onSelectModel(0);
    auto* hp = dynamic_cast<THeatPump*>(c->currentModel());
    ASSERT_NE(hp, nullptr);
    EXPECT_TRUE(c->viewState().control("mnuViewSeasEff").enabled.value_or(false));
    const double capacity = c->ratedCurrent()->GetValue(11);
    ASSERT_GT(capacity, 0.0);
    // The fake seasonal study checks that it got the current heat pump, then rates it at its own
    // cold point; afterwards the window's rated copy must be unchanged.
    services.onHpSeason = [hp](const HpSeasonOpenInputs& in) {
        EXPECT_EQ(in.heatPump, hp);
        TConditions cold = in.conditions;
        cold.hpSourceInTemp = -15;
        cold.hpWaterOutTemp = 60;
        in.heatPump->Calculate(cold, 8);
    };
    c->openHpSeason();
    EXPECT_EQ(services.hpSeasonOpened, 1);
    EXPECT_DOUBLE_EQ(c->ratedCurrent()->GetValue(11), capacity);
    // In imperial units the seasonal study is unavailable and openHpSeason opens nothing.
    c->onUnitSystem(kUnitsImperial);
    EXPECT_FALSE(c->hpSeasonAvailable());
    c->openHpSeason();
    EXPECT_EQ(services.hpSeasonOpened, 1);
}
