// The preferences, the custom-table editor and the Help menu's dialogs as widgets on the
// offscreen platform, opened from the main window's menus; the language switch translates the
// whole main window at once.
#include "ui_fixture.h"

#include "core/ini_file.h"
#include "core/translation.h"
#include "ui/about_dialogs.h"
#include "ui/custom_table_dialog.h"
#include "ui/main_window.h"
#include "ui/preferences_dialog.h"
#include "ui/preferences_host.h"
#include "ui/section_list_box.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

// Reads the whole file, as bytes, at the given path relative to two folders above the test data
// folder.
std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/../../" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The main window is reset in TearDown before FreeLanguage, so a language loaded by one test does
// not carry into the next one while a window still uses it.
class PreferencesWindowTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
    std::unique_ptr<MainController> controller;
    std::unique_ptr<TfrmActivity> window;

    void TearDown() override {
        window.reset();
        FreeLanguage();
    }
    // Builds the refrigeration main window on family set "B", shows it and waits until it is
    // exposed. A failed ASSERT here returns only from this helper.
    void open() {
        AppSettings s = FirstRun(catalogue, FirstRunChoice::Application::Refrigeration);
        s.group = ParseFamilySet("B");
        controller = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, s);
        // An empty settings path is used here. The restart test passes a real path so that the
        // settings written when the window closes can be read on the next run.
        window = std::make_unique<TfrmActivity>(*controller, catalogue.store, std::string());
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Triggers the named menu action synchronously. Any modal dialog it opens goes through
    // runDialog, which each test sets first.
    void trigger(const char* entry) { qobject_cast<QAction*>(window->component(entry))->trigger(); }
    template <class T>
    static T* in(QWidget& parent, const char* name) {
        auto* w = parent.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The captions a user reads: result tabs, family pages, family sections, summary rows.
    std::vector<QString> captions() const {
        std::vector<QString> out;
        auto* tabs = window->findChild<QTabWidget*>("tabActivity");
        for (int i = 0; i < tabs->count(); ++i) out.push_back(tabs->tabText(i));
        auto* pages = window->findChild<QTabWidget*>("tabFamily");
        for (int i = 0; i < pages->count(); ++i) out.push_back(pages->tabText(i));
        for (auto* box : window->findChildren<SectionListBox*>())
            for (int i = 0; i < box->topLevelItemCount(); ++i) out.push_back(box->topLevelItem(i)->text(0));
        auto* summary = window->findChild<QTableWidget*>("detsGrid");
        for (int r = 0; r < summary->rowCount(); ++r)
            if (summary->item(r, 0)) out.push_back(summary->item(r, 0)->text());
        return out;
    }
};

}  // namespace

TEST_F(PreferencesWindowTest, EachMenuEntryOpensItsPage) {
    open();
    std::vector<int> shown;
    // Replaces the modal run of the dialog. It records the page shown at opening and closes the
    // dialog, so each menu entry's page can be checked in turn.
    window->preferences().runDialog = [&](QDialog& d) {
        shown.push_back(static_cast<TfrmPreferences&>(d).pages()->currentIndex());
        QTest::mouseClick(in<QPushButton>(d, "btnClose"), Qt::LeftButton);
    };
    for (const char* entry : {"mnuConfigTables", "mnuConfigUser", "mnuConfigLang", "mnuconfigcurrency"}) trigger(entry);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PreferencesWindowTest, ALanguageChosenInThePreferencesTranslatesTheWholeWindowAtOnce) {
    // Only german.lng is put in the program folder, so the language list holds a single entry.
    folders.program.write("german.lng", sourceFile("data/languages/german.lng"));
    open();
    const std::vector<QString> before = captions();
    ASSERT_GT(before.size(), 14u);
    window->preferences().runDialog = [&](QDialog& d) {
        auto* list = in<QListWidget>(d, "theList");
        ASSERT_EQ(list->count(), 1);  // GERMAN; english.lng is not in this program folder
        EXPECT_EQ(list->item(0)->text(), "GERMAN");
        list->setCurrentRow(0);
        QTest::mouseClick(in<QPushButton>(d, "btnClose"), Qt::LeftButton);
    };
    trigger("mnuConfigLang");
    const std::vector<QString> after = captions();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], "Übersicht");
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) ++changed;
        // Nothing that German words differently stays English.
        if (i < 14) {
            EXPECT_NE(after[i], before[i]) << before[i].toStdString();
        }
    }
    // Integer arithmetic checks that at least 80 % of the captions changed. For example, 20
    // captions need at least 16 changed.
    EXPECT_GE(changed * 10, after.size() * 8) << changed << " of " << after.size();
    EXPECT_EQ(qobject_cast<QAction*>(window->component("mnuFileSave"))->text(), "Projekt &speichern");
    // Reopening the preferences checks that the dialog is also built in German, not only the main
    // window.
    EXPECT_EQ(controller->settings().language.size() > 0, true);
    // The dialog itself speaks German at its next opening.
    window->preferences().runDialog = [&](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmPreferences&>(d).pages()->tabText(0), "Tabellen");
        EXPECT_EQ(in<QPushButton>(d, "btnClose")->text(), "Schließen");
        QTest::mouseClick(in<QPushButton>(d, "btnClose"), Qt::LeftButton);
    };
    trigger("mnuConfigTables");
}

TEST_F(PreferencesWindowTest, UnitsDealerAndPricesAreAppliedWhenTheDialogCloses) {
    open();
    window->preferences().runDialog = [&](QDialog& d) {
        // The custom unit option is disabled in this mode.
        EXPECT_FALSE(in<QRadioButton>(d, "rbtCustom")->isEnabled());
        in<QRadioButton>(d, "rbtImperial")->click();
        in<QRadioButton>(d, "radEuro")->click();
        EXPECT_EQ(in<QLabel>(d, "currencyshow")->text(), "1,234.57€");
        auto* day = in<QLineEdit>(d, "inputmoney");
        day->setText("0.27");
        // setText does not emit editingFinished, so it is emitted by hand to commit the day price
        // as leaving the field would. The company name in Edit2 is taken without any signal when
        // the dialog closes.
        emit day->editingFinished();
        in<QLineEdit>(d, "Edit2")->setText("Kühl & Co");
        QTest::mouseClick(in<QPushButton>(d, "btnClose"), Qt::LeftButton);
    };
    trigger("mnuconfigcurrency");
    EXPECT_EQ(controller->unitSystem(), 2);
    EXPECT_EQ(controller->settings().customer.currency, "€");
    EXPECT_DOUBLE_EQ(controller->settings().customer.dayPrice(), 0.27);
    EXPECT_EQ(controller->settings().dealer.company, "Kühl & Co");
}

TEST_F(PreferencesWindowTest, ATableMadeInTheEditorBecomesThePerformanceTable) {
    open();
    std::string refusal;
    window->preferences().runDialog = [&](QDialog& d) {
        // runDialog is used both for the preferences dialog and for the table editor opened from
        // it, and the dynamic_cast tells the two apart.
        if (auto* editor = dynamic_cast<TfrmCustabDLG*>(&d)) {
            editor->message = [&](const std::string& text) { refusal = text; };
            auto* inc = in<QLineEdit>(d, "evapinc");
            inc->setText("0");
            // The field is marked modified before each emit, as a user's typing would leave it.
            inc->setModified(true);
            emit inc->editingFinished();
            // The refused zero increment leaves the count at 9. Increment 2 then gives 21 values
            // ending at 15, as in the editor controller test.
            EXPECT_EQ(in<QLineEdit>(d, "nume")->text(), "9");
            inc->setText("2");
            inc->setModified(true);
            emit inc->editingFinished();
            EXPECT_EQ(in<QLineEdit>(d, "nume")->text(), "21");
            EXPECT_EQ(in<QLineEdit>(d, "evapend")->text(), "15");
            in<QLineEdit>(d, "namedit")->setText("");
            QTest::keyClicks(in<QLineEdit>(d, "namedit"), "Deep freeze");
            QTest::mouseClick(in<QPushButton>(d, "btnOK"), Qt::LeftButton);
            return;
        }
        // Add runs the nested editor through the same hook, so the new "Deep freeze" row is
        // present and selected when the click returns.
        QTest::mouseClick(in<QPushButton>(d, "btnAdd"), Qt::LeftButton);
        auto* list = in<QListWidget>(d, "TypeListBox");
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 1);
        QTest::mouseClick(in<QPushButton>(d, "btnSetDefault"), Qt::LeftButton);
        EXPECT_EQ(in<QLabel>(d, "lblDefault")->text(), "Default: Deep freeze");
        QTest::mouseClick(in<QPushButton>(d, "btnClose"), Qt::LeftButton);
    };
    trigger("mnuConfigTables");
    EXPECT_EQ(refusal, "The increment must not be 0.");
    EXPECT_EQ(controller->tableView().table().definition.name, "Deep freeze");
    EXPECT_EQ(controller->tableView().table().definition.evaporatingCount, 21);
    // 452 bytes is the file holding the one added table.
    EXPECT_EQ(std::filesystem::file_size(folders.user.file("table.dat")), 452u);
}

TEST_F(PreferencesWindowTest, AboutBoxAndDisclaimer) {
    open();
    std::string message;
    window->preferences().runDialog = [&](QDialog& d) {
        if (auto* about = dynamic_cast<TfrmAbout*>(&d)) {
            // Captures the message that a double click on the about picture shows.
            about->message = [&](const std::string& text) { message = text; };
            EXPECT_NE(in<QLabel>(d, "lblDatabase")->text().toStdString().find(std::to_string(catalogue.store.databaseNumber())),
                      std::string::npos);
            EXPECT_TRUE(in<QLabel>(d, "lblProgramVersion")->text().contains("7.14"));
            QTest::mouseDClick(in<QLabel>(d, "imgAbout"), Qt::LeftButton);
        } else {
            EXPECT_EQ(d.windowTitle(), "Disclaimer");
            EXPECT_TRUE(in<QTextBrowser>(d, "memDisclaimer")->toPlainText().contains("no liability"));
        }
    };
    trigger("mnuHelpAbout");
    EXPECT_EQ(message, "Mvzigby tspbcoe BH");
    trigger("mnuDisclaimer");
    // A disclaimer file in the program folder is returned byte for byte, line endings included.
    folders.program.write("Eula/eula01.dat", "Our own terms.\r\n");
    EXPECT_EQ(DisclaimerText(), "Our own terms.\r\n");
}

// Pictures of every page of the preferences, the table editor and the about box, written when
// TAVREL_SCREENS names a folder (tests/screens/take.sh sets it).
TEST_F(PreferencesWindowTest, Screenshots) {
    const char* out = std::getenv("TAVREL_SCREENS");
    // Runs only when the variable names a folder. Otherwise the test is skipped.
    if (!out) GTEST_SKIP() << "TAVREL_SCREENS is not set";
    folders.program.write("german.lng", sourceFile("data/languages/german.lng"));
    // Writing both language files and both help folders fills the language and help lists, so the
    // pictured pages are not empty.
    folders.program.write("english.lng", EnglishLanguageFileBytes());
    folders.program.write("help/english/index.html", "<p>Help</p>");
    folders.program.write("help/german/index.html", "<p>Hilfe</p>");
    open();
    window->preferences().runDialog = [&](QDialog& d) {
        if (auto* editor = dynamic_cast<TfrmCustabDLG*>(&d)) {
            // The short wait lets the dialog paint before it is grabbed.
            QTest::qWait(50);
            editor->grab().save(QString(out) + "/prefs-table-editor.png");
            QTest::keyClicks(in<QLineEdit>(d, "namedit"), " 1");
            QTest::mouseClick(in<QPushButton>(d, "btnOK"), Qt::LeftButton);
            return;
        }
        auto& prefs = static_cast<TfrmPreferences&>(d);
        QTest::mouseClick(in<QPushButton>(d, "btnAdd"), Qt::LeftButton);
        QTest::mouseClick(in<QPushButton>(d, "btnSetDefault"), Qt::LeftButton);
        in<QLineEdit>(d, "Edit1")->setText("A. Engineer");
        in<QLineEdit>(d, "Edit2")->setText("Cold Store Services Ltd");
        in<QLineEdit>(d, "Edit7")->setText("+44 1632 960000");
        const char* names[] = {"tables", "user", "language", "units"};
        // Grabs the four pages in turn, using the names above in the same order.
        for (int page = 0; page < 4; ++page) {
            prefs.pages()->setCurrentIndex(page);
            QTest::qWait(50);
            prefs.grab().save(QString(out) + "/prefs-" + names[page] + ".png");
        }
        QTest::mouseClick(in<QPushButton>(d, "btnClose"), Qt::LeftButton);
    };
    trigger("mnuConfigTables");
    window->preferences().runDialog = [&](QDialog& d) {
        QTest::qWait(50);
        d.grab().save(QString(out) + "/about.png");
    };
    trigger("mnuHelpAbout");
}

// This window gets a real settings path, so closing it writes the settings that the later runs
// read back.
TEST_F(PreferencesWindowTest, TheDefaultTableIsTheSameAfterTheProgramIsStartedAgain) {
    const std::string settingsPath = folders.user.file(kSettingsFileName);
    AppSettings s = FirstRun(catalogue, FirstRunChoice::Application::Refrigeration);
    s.group = ParseFamilySet("B");
    controller = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, s);
    window = std::make_unique<TfrmActivity>(*controller, catalogue.store, settingsPath);
    int added = 0;
    window->preferences().runDialog = [&](QDialog& d) {
        if (dynamic_cast<TfrmCustabDLG*>(&d)) {
            in<QLineEdit>(d, "namedit")->setText("");
            // The first editor opening names its table "First" and the second names it "Second".
            // The set-default click then applies to the selected row, which is the newest table,
            // "Second".
            QTest::keyClicks(in<QLineEdit>(d, "namedit"), added++ == 0 ? "First" : "Second");
            QTest::mouseClick(in<QPushButton>(d, "btnOK"), Qt::LeftButton);
            return;
        }
        QTest::mouseClick(in<QPushButton>(d, "btnAdd"), Qt::LeftButton);
        QTest::mouseClick(in<QPushButton>(d, "btnAdd"), Qt::LeftButton);
        QTest::mouseClick(in<QPushButton>(d, "btnSetDefault"), Qt::LeftButton);  // "Second"
        QTest::mouseClick(in<QPushButton>(d, "btnClose"), Qt::LeftButton);
    };
    trigger("mnuConfigTables");
    ASSERT_TRUE(window->close());
    // The two tables take 904 bytes.
    EXPECT_EQ(std::filesystem::file_size(folders.user.file("table.dat")), 904u);

    // The next run reads the settings file and the tables; deleting "First" keeps "Second".
    for (int run = 0; run < 2; ++run) {
        window.reset();
        IniFile ini;
        ASSERT_TRUE(ini.load(settingsPath));
        AppSettings again;
        ReadWindowKeys(ini, again);
        ReadSettings(ini, again);
        controller = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, again);
        window = std::make_unique<TfrmActivity>(*controller, catalogue.store, settingsPath);
        EXPECT_EQ(controller->tableView().table().definition.name, "Second") << run;
        window->preferences().runDialog = [&](QDialog& d) {
            auto* list = in<QListWidget>(d, "TypeListBox");
            EXPECT_EQ(list->currentItem()->text(), "Second");
            if (list->count() == 3) {
                list->setCurrentRow(1);  // "First", above the default
                QTest::mouseClick(in<QPushButton>(d, "btnDelete"), Qt::LeftButton);
            }
            QTest::mouseClick(in<QPushButton>(d, "btnClose"), Qt::LeftButton);
        };
        trigger("mnuConfigTables");
        EXPECT_EQ(controller->tableView().table().definition.name, "Second") << run;
        ASSERT_TRUE(window->close());
    }
    // Only "Second" is left, at 452 bytes.
    EXPECT_EQ(std::filesystem::file_size(folders.user.file("table.dat")), 452u);
}
