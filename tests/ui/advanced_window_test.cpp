// The advanced operating conditions dialog: component names, one update per finished entry,
// Tab cycling the items, clicks on the labels, the red edit, and pictures of its three states
// (written to the folder TAVREL_SHOTS_DIR names, only when it is set; never read back).
#include "ui_fixture.h"

#include "core/translation.h"
#include "core/units.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "ui/advanced_window.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

// A new fixture, with its own catalogue and dialog, is built for each test.
class AdvancedWindowTest : public ::testing::Test {
protected:
    TestCatalogue catalogue;
    TfrmAdvancedWin window;

    Trefrigerant& refrigerant(const char* name) { return *catalogue.store.refrigerantByName(name)->properties; }
    // No rating point is set here, so the TConditions default is used.
    TConditions completed(const char* name, double evap, double cond) {
        TConditions c;
        c.evapTemp = evap;
        c.condTemp = cond;
        EXPECT_EQ(Complete(c, &refrigerant(name)), 0);
        return c;
    }
    // Waiting until the window is exposed lets isVisible checks and simulated clicks act on a
    // shown window.
    void show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    template <class T>
    T* find(const char* name) {
        return window.findChild<T*>(name);
    }
    // Pictures for looking at by eye, only when asked for.
    void shoot(const char* name) {
        // Pictures are saved only when the variable is set and not empty. A failure to create the
        // folder is held in the error code rather than thrown.
        const char* shots = std::getenv("TAVREL_SHOTS_DIR");
        if (!shots || !*shots) return;
        const std::filesystem::path folder = shots;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // The image format follows the file name's suffix.
        window.grab().save(QString::fromStdString((folder / name).string()));
    }
};

TEST_F(AdvancedWindowTest, ComponentsCarryTheirNamesAndTheCaption) {
    TConditions c = completed("R404A", -10.0, 40.0);
    window.openWithRefrigerant(refrigerant("R404A"), c, kUnitsSI);
    EXPECT_EQ(window.objectName(), "frmAdvancedWin");
    EXPECT_EQ(window.windowTitle(), "Operating Conditions");
    for (const char* name : {"lblPressDrop", "numSGR", "numEvap", "numCond", "numLiquid", "numSuperht", "lblPhDiagram",
                             "lblVapourInj", "lblRefrig"})
        EXPECT_NE(find<QLabel>(name), nullptr) << name;
    for (const char* name : {"btnEviDiagram", "btnOK", "btnCancel"}) EXPECT_NE(find<QPushButton>(name), nullptr) << name;
    ASSERT_NE(find<QComboBox>("mixCombo"), nullptr);
    auto* edit = find<QDoubleSpinBox>("mixEdit");
    ASSERT_NE(edit, nullptr);
    // With keyboard tracking off, the spin box reports a value only when the entry is finished,
    // which the next test relies on.
    EXPECT_FALSE(edit->keyboardTracking());
    EXPECT_EQ(find<QLabel>("lblRefrig")->text(), "R404A");
    EXPECT_EQ(find<QLabel>("lblPhDiagram")->text(), "P-h Diagram");
    // The heat gain button stays disabled when the dialog is opened with a refrigerant and no
    // model.
    EXPECT_FALSE(find<QPushButton>("btnEviDiagram")->isEnabled());
}

TEST_F(AdvancedWindowTest, EditingTabbingAndClicking) {
    TConditions c = completed("R134a", -10.0, 30.0);
    window.openWithRefrigerant(refrigerant("R134a"), c, kUnitsSI);
    show();
    auto* edit = find<QDoubleSpinBox>("mixEdit");
    auto* combo = find<QComboBox>("mixCombo");
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(find<QLabel>("lblPressDrop")->isVisible());

    // Typing does nothing until the entry is finished.
    edit->setFocus();
    edit->selectAll();
    // Typing alone leaves the record unchanged; pressing Return finishes the entry and commits 2
    // K.
    QTest::keyClicks(edit, "2");
    EXPECT_EQ(window.controller().record().suctionLineDrop, 0.0);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(window.controller().record().suctionLineDrop, 2.0);
    EXPECT_EQ(find<QLabel>("numSuctLoss")->text(), "2.0 K");

    // Tab steps through the items and wraps.
    for (int expected : {1, 2, 3, 4, 0}) {
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(combo->currentIndex(), expected);
    }
    // The combo box and a click on a label choose too.
    combo->setCurrentIndex(2);
    EXPECT_EQ(window.controller().selectedQuantity(), AdvQuantity::Liquid);
    EXPECT_FALSE(find<QLabel>("lblPressDrop")->isVisible());
    // 35 °C is above the 30 °C condensing temperature, so the edit turns red.
    edit->setValue(35.0);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 80, 80));
    // Clicking the return gas label selects item 4, clears the red and moves the bold text to that
    // label.
    QTest::mouseClick(find<QLabel>("numSGR"), Qt::LeftButton);
    EXPECT_EQ(combo->currentIndex(), 4);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(find<QLabel>("numSGR")->font().bold());
    EXPECT_FALSE(find<QLabel>("numLiquid")->font().bold());

    QTest::mouseClick(find<QPushButton>("btnOK"), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    ASSERT_TRUE(window.controller().ReturnedConditions());
    EXPECT_DOUBLE_EQ(window.controller().ReturnedConditions()->liquidTemp, 35.0);
}

TEST_F(AdvancedWindowTest, PicturesOfTheThreeStates) {
    TConditions plain = completed("R404A", -10.0, 40.0);
    plain.suctionLineDrop = 2.0;
    plain.dischargeLineDrop = 1.0;
    plain.liquidTemp = 35.0;
    plain.subcooling = 5.0;
    window.openWithRefrigerant(refrigerant("R404A"), plain, kUnitsSI);
    show();
    shoot("plain.png");
    // The controller and the combo box are both moved to the discharge line before the picture is
    // taken.
    window.controller().SelectQuantity(AdvQuantity::DischargeLine);
    find<QComboBox>("mixCombo")->setCurrentIndex(1);
    shoot("plain_discharge.png");

    // Reopening with R744 at 40 °C gives the transcritical state without its discharge loss field.
    window.openWithRefrigerant(refrigerant("R744"), completed("R744", -10.0, 40.0), kUnitsSI);
    EXPECT_FALSE(find<QLabel>("numDiscLoss")->isVisible());
    shoot("transcritical.png");

    Trefrigerant& r404a = refrigerant("R404A");
    InjectionModel evi(*catalogue.entry("QR021A-405"), r404a.DewPressure(10.0), 15.0);
    plain.liquidLineRise = 2.0;
    window.openWithModel(evi, plain, kUnitsSI);
    // Clicking the button toggles heat gain on, which reveals VO and relabels the button.
    QTest::mouseClick(find<QPushButton>("btnEviDiagram"), Qt::LeftButton);
    EXPECT_TRUE(find<QLabel>("numVO")->isVisible());
    EXPECT_EQ(find<QPushButton>("btnEviDiagram")->text(), "Hide heat gain");
    shoot("economiser.png");

    // The injection view hides the edit and the Cancel button.
    window.openInjectionView(evi, nullptr, kUnitsSI, plain);
    EXPECT_FALSE(find<QDoubleSpinBox>("mixEdit")->isVisible());
    EXPECT_FALSE(find<QPushButton>("btnCancel")->isVisible());
    shoot("injection_view.png");
}

}  // namespace
