// The Report tab's page in the main window on the offscreen platform: its components, the
// custom list driven by its buttons, and the valve sheet reached from the valve report box.
// With TAVREL_SCREENS set the tab is also saved there as pictures (tests/screens/take.sh).
#include "ui_fixture.h"

#include "core/rating_presets.h"
#include "core/translation.h"
#include "core/units.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

// Each test builds its own controller and window through open(), so settings can differ per test;
// the window is given the controller by reference and is declared after it.
class ReportTabWindowTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
    std::unique_ptr<MainController> controller;
    std::unique_ptr<TfrmActivity> window;

    // The window is released explicitly before FreeLanguage runs; the controller stays until the
    // fixture itself is destroyed.
    void TearDown() override {
        window.reset();
        FreeLanguage();
    }
    // The window is shown at 1200×800 and awaited until exposed, so later isVisible checks hold;
    // index 5 selects the Report tab.
    void open(AppSettings settings) {
        controller = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, settings);
        window = std::make_unique<TfrmActivity>(*controller, catalogue.store, std::string());
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->findChild<QTabWidget*>("tabActivity")->setCurrentIndex(5);
    }
    // Records a non-fatal failure carrying the name when no child of that object name exists, and
    // returns the pointer either way.
    template <class T>
    T* find(const char* name) {
        T* widget = window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so it is
    // emitted here to run the handlers a user's choice would run.
    void choose(const char* box, int index) {
        auto* combo = find<QComboBox>(box);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Does nothing unless TAVREL_SCREENS is set; posted layout requests are flushed and 50 ms
    // waited so the grab shows the laid-out page, saved as <folder>/<name>.png.
    void picture(const char* name) {
        const char* folder = std::getenv("TAVREL_SCREENS");
        if (!folder) return;
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(50);
        window->grab().save(QString(folder) + "/" + name + ".png");
    }
};

TEST_F(ReportTabWindowTest, TheCustomListFillsFromItsButtonsUpToTwentyPages) {
    AppSettings s = FirstRun(catalogue, FirstRunChoice::Application::Refrigeration);
    s.group = ParseFamilySet("B");
    open(s);
    auto* box = find<QComboBox>("boxReport");
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->count(), 5);
    EXPECT_FALSE(find<QComboBox>("boxReportUnit")->isVisible());
    EXPECT_TRUE(find<QGroupBox>("grpDatasheet")->isVisible());
    choose("boxReport", 4);
    EXPECT_TRUE(find<QGroupBox>("grpCustomReport")->isVisible());
    EXPECT_FALSE(find<QGroupBox>("grpOutput")->isVisible());
    auto* cover = find<QPushButton>("btnCover");
    // The twentieth click fills the list to twenty entries and leaves Cover disabled.
    for (int i = 0; i < 20; ++i) cover->click();
    EXPECT_EQ(find<QListWidget>("boxReportList")->count(), 20);
    EXPECT_FALSE(cover->isEnabled());
    EXPECT_TRUE(find<QPushButton>("btnOK")->isEnabled());
    picture("report-custom");
    // Clear empties the list, and with no entries OK is disabled again.
    find<QPushButton>("btnClear")->click();
    EXPECT_EQ(find<QListWidget>("boxReportList")->count(), 0);
    EXPECT_FALSE(find<QPushButton>("btnOK")->isEnabled());
}

TEST_F(ReportTabWindowTest, TheValveSheetIsReachedFromTheValveReportBox) {
    AppSettings s = FirstRun(catalogue, FirstRunChoice::Application::Refrigeration);
    s.productMode = 3;
    s.groupV = ParseFamilySet("h");
    open(s);
    ASSERT_EQ(controller->productMode(), 3);
    ASSERT_NE(controller->currentModel(), nullptr);
    // Hidden until index 0 of the valve report box is chosen.
    EXPECT_FALSE(find<QGroupBox>("grpVerdSheet")->isVisible());  // the individual model first
    choose("boxReportVerd", 0);
    EXPECT_TRUE(find<QGroupBox>("grpVerdSheet")->isVisible());
    const ValveNominalConditions nominal = ValveNominalConditionsFor(controller->refrigerant()->name, controller->refrigerant()->number);
    // The bubble label must show the nominal condensing temperature for the current refrigerant,
    // formatted and labelled with the same unit arguments.
    EXPECT_EQ(find<QLabel>("lblNumCondBubble")->text().toStdString(),
              FormatValue(9, 1, nominal.condTemp) + " " + UnitLabel(9, 1));
    picture("report-valve-sheet");
}

}  // namespace
