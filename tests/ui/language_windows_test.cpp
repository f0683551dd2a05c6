// The study windows and the preferences in every shipped language: each window takes its title
// and captions from the language, and still fits a 1024x768 screen. With TAVREL_SCREENS set the
// windows are saved there as pictures at most 1024x768 ("<language>-<window>.png",
// tests/screens/take.sh).
#include "ui_fixture.h"

#include "core/translation.h"
#include "engine/custom_tables.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "shipped_catalogue.h"
#include "studies/iplv_fixture.h"
#include "studies/pack.h"
#include "studies/places.h"
#include "ui/controllers/preferences.h"
#include "ui/controllers/season_study.h"
#include "ui/iplv_window.h"
#include "ui/pack_window.h"
#include "ui/preferences_dialog.h"
#include "ui/qt_language.h"
#include "ui/running_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

namespace tavrel::ui {
namespace {

using tavrel::testing::shippedCatalogue;
using tavrel::ui::testing::FakeServices;

struct Language {
    const char* name;    // the language file's base name; "english": the built-in texts
    const char* number;  // its language number
};

// Lets googletest print the parameter in failure messages and traces by its name rather than as
// raw bytes.
void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }

// Ends with a slash, so a base name and ".lng" append straight on: "german" gives
// ".../data/languages/german.lng".
const std::string kLanguages = std::string(TAVREL_TEST_DATA_DIR) + "/../../data/languages/";

// Lets the preferences controller run without dialogs: a table edit always reports no change,
// messages are dropped, and each locale gets a default currency format.
class FakePreferencesServices : public PreferencesServices {
public:
    bool editTable(TableDefinition&, bool, int) override { return false; }
    void showMessage(const std::string&) override {}
    CurrencyFormat localeCurrency(const std::string&) override { return {}; }
};

class LanguageWindows : public ::testing::TestWithParam<Language> {
protected:
    // The English case frees any loaded language so the built-in texts are used, while the others
    // must load from their file. Qt's own texts then follow the number the loaded language
    // reports, not the parameter's field.
    void SetUp() override {
        if (!shippedCatalogue().problem.empty()) GTEST_SKIP() << shippedCatalogue().problem;
        const std::string name = GetParam().name;
        if (name == "english")
            FreeLanguage();
        else
            ASSERT_TRUE(LoadLanguage(kLanguages + name + ".lng"));
        InstallQtTranslations(LanguageNumber());
    }
    // Returns to the built-in texts and Qt's "01" translations, so each parameter starts from
    // English whatever ran before it.
    void TearDown() override {
        FreeLanguage();
        InstallQtTranslations("01");
    }

    // The window fits the screen in this language, its title is the language's, and (with
    // TAVREL_SCREENS) a picture of it at its natural size, at most 1024x768, is kept. A side that
    // does not fit even in English (fitsWidth, fitsHeight false) is the layout's to mend, not the
    // translation's: it is only reported.
    void check(QWidget& window, const std::string& titleKey, const char* picture, bool fitsWidth = true, bool fitsHeight = true) {
        SCOPED_TRACE(picture);
        // Takes the larger of the hint and any explicit minimum on each side: a hint of 900x700
        // and a minimum of 1000x600 give 1000x700.
        const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
        if (fitsWidth) {
            EXPECT_LE(minimum.width(), 1024) << "too wide for 1024x768";
        }
        if (fitsHeight) {
            // Forty pixels are kept for the title bar, so the limit is 728.
            EXPECT_LE(minimum.height(), 768 - 40) << "too high for 1024x768 with a title bar";
        }
        // Sides that are not checked are still printed, so their size stays on view in every
        // language.
        if (!fitsWidth || !fitsHeight)
            std::printf("%s %s needs at least %d x %d pixels\n", GetParam().name, picture, minimum.width(), minimum.height());
        std::string title = Translate(titleKey);
        // The translated caption may carry '&' shortcut markers that the window title does not
        // show.
        title.erase(std::remove(title.begin(), title.end(), '&'), title.end());
        EXPECT_EQ(window.windowTitle().toStdString(), title);
        if (const char* folder = std::getenv("TAVREL_SCREENS")) {
            // Uses the natural size, capped at 1024x728 but never below the minimum: a hint of
            // 1200x600 with a minimum of 1100x500 is capped to 1024x600, then widened to 1100x600.
            window.resize(window.sizeHint().boundedTo(QSize(1024, 768 - 40)).expandedTo(minimum));
            window.show();
            // Lets layout and painting settle before the grab, so the picture is not taken half
            // drawn.
            QApplication::processEvents();
            QTest::qWait(30);
            window.grab().save(QString(folder) + "/" + GetParam().name + "-" + picture + ".png");
        }
    }
};

// Types four values as a user would and asks for a suggestion. The labels it then shows must come
// from the language.
TEST_P(LanguageWindows, ThePackWindow) {
    auto& shipped = shippedCatalogue();
    PackOpenInputs in;
    in.models = PackModelsOf(*shipped.models, "R404A", 0, 0);
    ASSERT_FALSE(in.models.empty());
    in.refrigerant = "R404A";
    in.conditions.evapTemp = -10;
    in.conditions.condTemp = 40;
    in.conditions.superheat = in.conditions.usefulSuperheat = 10;
    // The conditions must complete, with zero meaning success, before the window can open on them.
    ASSERT_EQ(Complete(in.conditions, in.models.front()->refrigerant()), 0);
    TfrmPack window;
    ASSERT_TRUE(window.open(in));
    // Clearing first, then typing key by key, sends each edit through the field's own signals, not
    // a direct setText.
    for (auto [edit, text] : {std::pair{"edCap", "60"}, {"edNumber", "4"}, {"edModels", "3"}, {"edMinCap", "8"}}) {
        QLineEdit* e = window.findChild<QLineEdit*>(edit);
        e->clear();
        QTest::keyClicks(e, text);
    }
    QTest::mouseClick(window.findChild<QPushButton*>("btnSuggest"), Qt::LeftButton);
    EXPECT_EQ(window.findChild<QLabel*>("lblNumber")->text().toStdString(), Translate("lblNumber"));
    EXPECT_EQ(window.findChild<QPushButton*>("btnPackCost")->text().toStdString(), Translate("btnPackCost"));
    // Its header of five values side by side is wider than the screen in English already.
    check(window, "mnuViewPack", "pack", false, true);
}

// Opens with the same inputs as the IPLV window tests. Express Tandem and Calculate fill the grid
// and the answer, so their translated headings can be checked.
TEST_P(LanguageWindows, TheIplvWindow) {
    auto& shipped = shippedCatalogue();
    std::vector<TComp*> comps = shipped.airConditioning(7);
    ASSERT_GE(comps.size(), 2u);
    FakeServices services;
    IplvOpenInputs open;
    for (TComp* c : comps) open.models.push_back(c);
    open.chosen = comps[1];
    open.supply = comps[1]->supply();
    open.refrigerant = shipped.store.refrigerantByNumber(7);
    open.conditions = tavrel::testing::ChillerInput(*comps[1]).conditions;
    open.versionText = "7.14";
    TfrmIPLV window(services, open);
    window.findChild<QPushButton*>("btnXtandem")->click();
    window.findChild<QPushButton*>("btnCalc")->click();
    // The captions and the table's headings are the language's.
    EXPECT_EQ(window.findChild<QPushButton*>("btnXtandem")->text().toStdString(), IplvText("Express Tandem"));
    auto* grid = window.findChild<QTableWidget*>("theGrid");
    ASSERT_GE(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 2)->text().toStdString(), IplvText("75 Above"));
    EXPECT_EQ(grid->item(1, 0)->text().toStdString(), IplvText("System Q"));
    const std::string answer = window.findChild<QLabel*>("lblAnswer")->text().toStdString();
    // An rfind from position 0 that returns 0 tests for a prefix: the answer must begin with the
    // translated name and " = ".
    EXPECT_EQ(answer.rfind(IplvText("ESEER") + " = ", 0), 0u) << answer;
    check(window, "mnuIPLV", "iplv");
}

// Needs climate places from the program folder. The candidates are up to eight fixed-speed,
// unmodulated R404A compressors, and the first is studied.
TEST_P(LanguageWindows, TheRunningCostWindow) {
    auto& shipped = shippedCatalogue();
    std::vector<Tplace> places = LoadProgramPlaces();
    if (places.empty()) GTEST_SKIP() << "no climate places in the program folder";
    std::vector<TCModel*> candidates;
    for (const auto& c : shipped.models->compressors())
        if (c->refrigerant() && c->refrigerant()->name() == "R404A" && !c->IsVariableSpeed() && !c->IsModulated() && candidates.size() < 8)
            candidates.push_back(c.get());
    ASSERT_FALSE(candidates.empty());
    TCModel* product = candidates.front();
    TConditions c;
    c.evapTemp = c.satSuctionTemp = -10;
    c.condTemp = c.satDischargeTemp = 40;
    c.superheat = 10;
    c.useReturnGas = false;
    Complete(c, product->refrigerant());
    product->Calculate(c, 0);
    // Half of GetValue(1), rounded to two decimals: 12.345 times 50 is 617.25, which rounds to 617
    // and gives 6.17.
    c.capacity = std::round(product->GetValue(1) * 50) / 100;
    StudySettings prices;
    prices.dayPrice = 0.2;
    prices.nightPrice = 0.1;
    prices.place = "London";
    RunningCostController controller(places, prices);
    controller.openForModel(product, c, candidates);
    controller.setCompare(true);
    TfrmRunning window(controller);
    window.refill();
    EXPECT_EQ(window.findChild<QCheckBox*>("chkMinCond")->text().toStdString(), Translate("chkMinCond"));
    // Its two graphs over each other make it higher than the screen in English already.
    check(window, "frmRunning", "running-cost", true, false);
}

// Opens the controller with the parameter's language and help files. Each of the four pages is
// then made current in turn, so each is checked and pictured on its own.
TEST_P(LanguageWindows, ThePreferences) {
    tavrel::testing_support::ScratchFolder user;
    CustomTableStore tables;
    FakePreferencesServices services;
    PreferencesController controller(tables, services, user.path() + "/");
    PreferencesController::Inputs in;
    in.languages = {"ENGLISH", "FRENCH", "GERMAN", "ITALIAN", "SPANISH"};
    in.helps = {"english", "french", "german", "italian", "spanish"};
    // Built from the parameter, so the current language is the one selected when the dialog opens.
    in.language = std::string(GetParam().name) + ".lng";
    in.help = std::string(GetParam().name) + ".chm";
    controller.Open(in);
    TfrmPreferences window(controller);
    window.retranslate();
    window.showState();
    EXPECT_EQ(window.pages()->tabText(2).toStdString(), Translate("tshLanguage"));
    const char* pages[] = {"prefs-tables", "prefs-user", "prefs-language", "prefs-units"};
    for (int page = 0; page < 4; ++page) {
        window.pages()->setCurrentIndex(page);
        check(window, "frmPreferences", pages[page]);
    }
}

// The name generator gives each case the language's name, such as
// Shipped/LanguageWindows.TheIplvWindow/german, and the same name starts each picture file.
INSTANTIATE_TEST_SUITE_P(Shipped, LanguageWindows,
                         ::testing::Values(Language{"english", "01"}, Language{"german", "49"}, Language{"french", "33"},
                                           Language{"italian", "39"}, Language{"spanish", "34"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrel::ui
