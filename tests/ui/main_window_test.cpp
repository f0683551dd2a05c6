// The main window's widgets on the offscreen platform: component names, one rating per finished
// entry, family ticks, tabs by product mode, the status bar, language and closing.
#include "ui_fixture.h"

#include "core/ini_file.h"
#include "core/translation.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/section_list_box.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

// Fixture for the main window's widget tests. A test may call fix to pin model capacities, then
// calls open, which builds the controller and window from the test catalogue, the fake services
// and the given settings. Tests then drive widgets or the controller and read results back through
// find or window->component.
class MainWindowTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
    // Owns the pinned models that fix puts into the catalogue pool. It is declared before
    // controller and window, so it is destroyed after them and the pool's pointers stay valid for
    // as long as either exists.
    std::vector<std::unique_ptr<FixedModel>> fixed;
    std::unique_ptr<MainController> controller;
    std::unique_ptr<TfrmActivity> window;

    // The window is destroyed first. FreeLanguage then drops any language a test loaded, so the
    // next test starts from the built-in English texts.
    void TearDown() override {
        window.reset();
        FreeLanguage();
    }
    // Puts a FixedModel in place of the named catalogue entry, with the given capacity. The entry
    // is dereferenced, so the name must be in the test catalogue. Call it before open so the
    // controller rates the pinned model.
    FixedModel* fix(const std::string& name, double capacity) {
        const db::ModelEntry* entry = catalogue.entry(name);
        fixed.push_back(std::make_unique<FixedModel>(*entry, capacity));
        catalogue.pool->replace(entry, fixed.back().get());
        return fixed.back().get();
    }
    // The window is resized to 1200 x 800 before it is shown. An empty settingsPath is passed to
    // the window as it stands; only the closing test passes a real settings file.
    void open(AppSettings settings, std::string settingsPath = {}) {
        controller = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, settings);
        window = std::make_unique<TfrmActivity>(*controller, catalogue.store, settingsPath);
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // First-run refrigeration settings, narrowed to the family set "B", which the tests below
    // assume.
    AppSettings refrigeration() {
        AppSettings s = FirstRun(catalogue, FirstRunChoice::Application::Refrigeration);
        s.group = ParseFamilySet("B");
        return s;
    }
    // Looks up a child of the window by object name and type. It returns null when none matches,
    // so tests that dereference the result assert on it first.
    template <class T>
    T* find(const char* name) {
        return window->findChild<T*>(name);
    }
};

}  // namespace

TEST_F(MainWindowTest, ComponentsCarryTheirComponentNames) {
    open(refrigeration());
    for (const char* name : {"edEvap", "edCond", "edSGR", "edUseSH", "edLiq", "edPressDrop", "edInlet", "edWaterOut", "edCap",
                             "edRPM", "edLoading"}) {
        auto* edit = find<QDoubleSpinBox>(name);
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_FALSE(edit->keyboardTracking()) << name;  // one change per finished entry
    }
    for (const char* name : {"boxRefrig", "boxSupply", "boxEvap", "boxCond", "boxSGR", "boxUseAll", "boxLiq", "boxGlide",
                             "boxRPM", "boxSelect", "rangeBox"})
        EXPECT_NE(find<QComboBox>(name), nullptr) << name;
    for (const char* name : {"btnLT", "btnMT", "btnHT", "btnCert", "btnNomCapCond", "btnAdvanced", "btnHP1", "btnHP4",
                             "btnPrevModel", "btnNextModel", "btnPrint", "btnSaveDrawing", "btnClearSys"})
        EXPECT_NE(find<QPushButton>(name), nullptr) << name;
    for (const char* name : {"boxScroll", "boxSemi", "boxCUscroll", "boxCUEasy", "boxCUzpt", "boxVerd", "boxBrine", "boxAir"})
        EXPECT_NE(find<SectionListBox>(name), nullptr) << name;
    for (const char* name : {"tabSummary", "tabTable", "tabEnvelope", "tabDrawing", "tabCompare", "tabOutput", "tabTech",
                             "tabAccess", "tabMotorcode", "tabNotes", "panelCompOps", "panelPumpOps", "grpLosses", "viewer"})
        EXPECT_NE(find<QWidget>(name), nullptr) << name;
    // Menu entries are QActions rather than widgets, so they are looked up through
    // window->component instead of findChild.
    for (const char* name : {"mnuFileNew", "mnuFileLoad", "mnuFileSave", "mnuFileSaveas", "mnuFileExit", "mnuConfigUnitsSI",
                             "mnuViewProject", "mnuHelpHelp", "mnuCustFam", "mnuHelpAbout"})
        EXPECT_NE(window->component(name), nullptr) << name;
    // The custom-families window opens in the compressor modes.
    EXPECT_TRUE(qobject_cast<QAction*>(window->component("mnuCustFam"))->isEnabled());
    // The save action starts enabled before any project exists.
    EXPECT_TRUE(qobject_cast<QAction*>(window->component("mnuFileSave"))->isEnabled());
}

// Pinned capacities are 18, 21 and 40, and the window selects the smallest model that reaches the
// requested capacity. The no-model case below puts that request at 20 kW, so 18 falls short and 21
// gives QR030A-405.
TEST_F(MainWindowTest, AFinishedEntryRatesEachModelOnce) {
    FixedModel* a = fix("QR021A-405", 18);
    FixedModel* b = fix("QR030A-405", 21);
    fix("QR038A-405", 40);
    open(refrigeration());
    EXPECT_EQ(find<QLabel>("lblModel")->text().toStdString(), "QR030A-405");
    // A single baseline, read from a, is also compared against b's count after the edit.
    const int before = a->calculations;
    auto* edit = find<QDoubleSpinBox>("edEvap");
    edit->setFocus();
    edit->selectAll();
    // Keyboard tracking is off, so typed keys alone do not rate the models. Return commits the
    // value, and every model is then rated exactly once.
    QTest::keyClicks(edit, "-12.5");
    EXPECT_EQ(a->calculations, before);  // nothing while typing
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(a->calculations, before + 1);
    EXPECT_EQ(b->calculations, before + 1);
    EXPECT_DOUBLE_EQ(controller->conditions().evapTemp, -12.5);
    EXPECT_DOUBLE_EQ(edit->value(), -12.5);

    // The capacity edit selects again.
    auto* cap = find<QDoubleSpinBox>("edCap");
    // Typing 17 lowers the request, so the smallest model reaching it is QR021A-405, pinned at 18.
    cap->setFocus();
    cap->selectAll();
    QTest::keyClicks(cap, "17");
    QTest::keyClick(cap, Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("lblModel")->text().toStdString(), "QR021A-405");
}

// Pinned capacities are 5, 6 and 4, so no model reaches the 20 kW request. The largest, QR030A-405
// at 6, is shown, and its capacity appears in the grid with two decimals.
TEST_F(MainWindowTest, SummaryGridAndStatusBarShowTheModel) {
    fix("QR021A-405", 5);
    fix("QR030A-405", 6);
    fix("QR038A-405", 4);
    open(refrigeration());
    auto* grid = find<QTableWidget>("detsGrid");
    ASSERT_GE(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "QR030A-405");
    EXPECT_EQ(grid->item(2, 1)->text().toStdString(), "6.00");
    // No model reaches 20 kW: the largest, with the warning in red.
    auto* status = window->statusBar()->findChild<QLabel*>("StatusText");
    ASSERT_NE(status, nullptr);
    // The status text is the translated capacity warning, prefixed with three spaces.
    EXPECT_EQ(status->text(), QString::fromStdString("   " + Translate("strWarnCap")));
    EXPECT_TRUE(status->styleSheet().contains("red"));
    auto* units = window->statusBar()->findChild<QLabel*>("StatusUnits");
    EXPECT_EQ(units->text(), "Units: SI    Data subject to change");
}

// Tab 9 is notes. Ticking the heat-pump entry under the third group switches the product mode to
// 2, clears the tick in the second group and colours the ticked group blue.
TEST_F(MainWindowTest, TickingAFamilyChangesTheProductModeAndTabs) {
    open(refrigeration());
    auto* tabs = find<QTabWidget>("tabActivity");
    EXPECT_TRUE(tabs->isTabVisible(9));  // notes
    auto* scroll = find<SectionListBox>("boxScroll");
    QTreeWidgetItem* heatPumps = scroll->topLevelItem(2)->child(0);
    heatPumps->setCheckState(0, Qt::Checked);
    EXPECT_EQ(controller->productMode(), 2);
    EXPECT_EQ(scroll->topLevelItem(1)->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(scroll->topLevelItem(2)->foreground(0).color(), QColor(Qt::blue));

    auto* pages = find<QTabWidget>("tabFamily");
    // Changing the family page also changes the product mode: page 2 gives mode 3, which hides the
    // envelope and notes tabs, and page 3 gives mode 7, which swaps the compressor panel for the
    // pump panel.
    pages->setCurrentIndex(2);  // Verd
    EXPECT_EQ(controller->productMode(), 3);
    EXPECT_FALSE(tabs->isTabVisible(2));  // no envelope
    EXPECT_FALSE(tabs->isTabVisible(9));  // no notes
    EXPECT_TRUE(tabs->isTabVisible(6));   // tech data
    EXPECT_TRUE(find<QDoubleSpinBox>("edPressDrop")->isVisible());
    pages->setCurrentIndex(3);  // HP
    EXPECT_EQ(controller->productMode(), 7);
    EXPECT_TRUE(find<QWidget>("panelPumpOps")->isVisible());
    EXPECT_FALSE(find<QWidget>("panelCompOps")->isVisible());
}

// The LT preset sets the evaporating temperature to -35 and stays pressed. Committing an edit of
// the condensing temperature releases it.
TEST_F(MainWindowTest, PresetButtonsStayDownUntilAnEdit) {
    open(refrigeration());
    auto* lt = find<QPushButton>("btnLT");
    QTest::mouseClick(lt, Qt::LeftButton);
    EXPECT_TRUE(lt->isChecked());
    EXPECT_DOUBLE_EQ(controller->conditions().evapTemp, -35.0);
    EXPECT_DOUBLE_EQ(find<QDoubleSpinBox>("edEvap")->value(), -35.0);
    auto* cond = find<QDoubleSpinBox>("edCond");
    cond->setFocus();
    cond->selectAll();
    QTest::keyClicks(cond, "38");
    QTest::keyClick(cond, Qt::Key_Return);
    EXPECT_FALSE(lt->isChecked());
    // A second click on a pressed button keeps it pressed.
    QTest::mouseClick(lt, Qt::LeftButton);
    QTest::mouseClick(lt, Qt::LeftButton);
    EXPECT_TRUE(lt->isChecked());
}

TEST_F(MainWindowTest, ALanguageFileTranslatesCaptionsAndTabs) {
    // The language file is written with CRLF line ends and supplies only four texts. Anything it
    // leaves out keeps its built-in English.
    folders.program.write("test.lng",
                          "[Language]\r\nlangNumber=49\r\n[Sections]\r\nTexts=1\r\n[Texts]\r\ntabSummary=Zusammenfassung\r\n"
                          "strNotSelected=Kein Modell\r\nbtnPrint=Drucken\r\nmnuFileSave=&Projekt speichern\r\n");
    AppSettings s = refrigeration();
    // An unknown refrigerant and supply code leave no model listed, so lblModel shows the
    // strNotSelected text the file translates.
    s.refrigerant = "R999";
    s.powerSupply = 77;  // nothing listed
    open(s);
    window->loadLanguage("test.lng");
    EXPECT_EQ(find<QTabWidget>("tabActivity")->tabText(0), "Zusammenfassung");
    EXPECT_EQ(find<QLabel>("lblModel")->text(), "Kein Modell");
    EXPECT_EQ(find<QPushButton>("btnPrint")->text(), "Drucken");
    EXPECT_EQ(qobject_cast<QAction*>(window->component("mnuFileSave"))->text(), "&Projekt speichern");
    // A file that cannot be found restores the built-in English captions.
    window->loadLanguage("missing.lng");  // back to the built-in English
    EXPECT_EQ(find<QTabWidget>("tabActivity")->tabText(0), "Summary");
}

// Saving the project and then editing leaves it modified, so closing asks a question. Cancel keeps
// the window open and writes no settings file. No closes without saving the project but still
// writes the settings.
TEST_F(MainWindowTest, ClosingWritesTheSettingsUnlessCancelled) {
    const std::string path = folders.user.file(kSettingsFileName);
    open(refrigeration(), path);
    services.savePath = folders.user.file("p.sel");
    ASSERT_TRUE(controller->saveProjectAs());
    controller->onEdit("edEvap", -20);
    services.answers = {Answer::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(std::filesystem::exists(path));
    services.answers = {Answer::No};
    EXPECT_TRUE(window->close());
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    // The evaporating temperature is stored as an integer in hundredths: -20 is written as -2000.
    EXPECT_EQ(ini.readInt("settings", "evap", 0), -2000);
    EXPECT_EQ(ini.readString("DEFAULTS", "refrigerant"), "R404A");
    EXPECT_EQ(ini.readString("DEFAULTS", "group"), "B");
    EXPECT_EQ(ini.readString("DEFAULTS", "autoSelect"), "True");
}

// The help name is matched without regard to case, as ENGLISH.chm shows. An unknown context falls
// back to that language's index.html. A language without its own page falls back to the English
// page, and an empty string means no help folder exists at all.
TEST(HelpWindow, PagesByContextWithTheContentsAsFallback) {
    ScratchFolders folders;
    EXPECT_EQ(HelpPagePath("english.chm", 1), "");  // no help at all
    folders.program.write("help/english/index.html", "<p>contents</p>");
    folders.program.write("help/english/ctx12.html", "<p>table</p>");
    EXPECT_NE(HelpPagePath("english.chm", 0).find("index.html"), std::string::npos);
    EXPECT_NE(HelpPagePath("ENGLISH.chm", 12).find("ctx12.html"), std::string::npos);
    EXPECT_NE(HelpPagePath("english.chm", 7).find("index.html"), std::string::npos);
    EXPECT_NE(HelpPagePath("german.chm", 12).find("ctx12.html"), std::string::npos);  // English help stands in
    // Help in German: its own pages, and the English page where it has none.
    folders.program.write("help/german/index.html", "<p>Inhalt</p>");
    folders.program.write("help/german/ctx1.html", "<p>Hauptfenster</p>");
    EXPECT_NE(HelpPagePath("german.chm", 1).find("german/ctx1.html"), std::string::npos);
    EXPECT_NE(HelpPagePath("german.chm", 12).find("english/ctx12.html"), std::string::npos);
    EXPECT_NE(HelpPagePath("german.chm", 0).find("german/index.html"), std::string::npos);
}

// An empty program folder gives a load error that names the folder and contains the translated
// strDBOpen text. No settings file is written, and a good catalogue gives no error at all.
TEST(Startup, AnEmptyProgramFolderGivesADatabaseErrorAndWritesNoSettings) {
    ScratchFolders folders;
    db::TdataStore store;
    store.load(folders.program.path());
    auto error = CatalogueLoadError(store, folders.program.path());
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(folders.program.path()), std::string::npos);
    EXPECT_NE(error->find(Translate("strDBOpen")), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folders.user.file(kSettingsFileName)));
    TestCatalogue good;
    EXPECT_FALSE(CatalogueLoadError(good.store, "x").has_value());
    // Shown before the main window, in the language the settings name.
    ASSERT_TRUE(LoadLanguage(std::string(TAVREL_TEST_DATA_DIR) + "/../../data/languages/german.lng"));
    error = CatalogueLoadError(store, folders.program.path());
    ASSERT_TRUE(error.has_value());
    // Calling rfind at position 0 checks that the error starts with the German database message
    // followed by the folder path.
    EXPECT_EQ(error->rfind("Datenbank: die Produktdatenbank in " + folders.program.path(), 0), 0u) << *error;
    // The global language is freed here because this test has no fixture TearDown to do it.
    FreeLanguage();
}

// The dialog takes a list of languages and a list of help names. Both start on English, even when
// English is not the first entry.
TEST(FirstRunDialog, ChoicesAndTheRulesOfItsButtons) {
    TfrmFirstRun dialog({"ENGLISH", "GERMAN"}, {"deutsch", "english"});
    auto* ok = dialog.findChild<QPushButton*>("btnOK");
    auto* scroll = dialog.findChild<QCheckBox*>("chkScroll");
    auto* semi = dialog.findChild<QCheckBox*>("chkSemi");
    ASSERT_TRUE(ok && scroll && semi);
    EXPECT_EQ(dialog.choice().application, FirstRunChoice::Application::AirConditioning);
    EXPECT_EQ(dialog.choice().language, "ENGLISH");
    EXPECT_EQ(dialog.choice().help, "english");  // starts on English, not on the first entry
    {
        // The help follows the language where there is help in it.
        TfrmFirstRun other({"ENGLISH", "FRENCH", "GERMAN"}, {"english", "german"});
        auto* language = other.findChild<QComboBox*>("boxLanguage");
        ASSERT_TRUE(language);
        language->setCurrentText("GERMAN");
        EXPECT_EQ(other.choice().help, "german");
        language->setCurrentText("FRENCH");
        // A language with no help of its own leaves the help choice where it was.
        EXPECT_EQ(other.choice().help, "german");  // no French help: the choice stays
    }
    EXPECT_TRUE(ok->isEnabled());
    scroll->setChecked(false);
    EXPECT_TRUE(ok->isEnabled());
    // OK needs at least one of the scroll or semi-hermetic boxes ticked. Clearing both disables
    // it.
    semi->setChecked(false);
    EXPECT_FALSE(ok->isEnabled());
    scroll->setChecked(true);
    semi->setChecked(true);
    // Choosing heating clears and disables the semi-hermetic box, which leaves scroll as the only
    // tick that can enable OK. Choosing refrigeration enables the box again.
    dialog.findChild<QRadioButton*>("radHeating")->setChecked(true);
    EXPECT_FALSE(semi->isChecked());
    EXPECT_FALSE(semi->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    scroll->setChecked(false);
    EXPECT_FALSE(ok->isEnabled());
    dialog.findChild<QRadioButton*>("radRefrig")->setChecked(true);
    EXPECT_TRUE(semi->isEnabled());
    semi->setChecked(true);
    EXPECT_TRUE(ok->isEnabled());
    const FirstRunChoice choice = dialog.choice();
    EXPECT_EQ(choice.application, FirstRunChoice::Application::Refrigeration);
    EXPECT_FALSE(choice.scroll);
    EXPECT_TRUE(choice.semiHermetic);
}
