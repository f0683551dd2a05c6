// The main window's layout on the offscreen platform: it opens at a size that fits the screen,
// lays out at its default 790 x 550 pixels without squeezed captions, keeps its width whatever
// the page, tab or panel, keeps its controls in place when the certified button hides, and its
// summary takes the height of its tab.
#include "ui_fixture.h"

#include "core/translation.h"
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;
using App = FirstRunChoice::Application;

namespace {

class MainWindowLayoutTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
    std::unique_ptr<MainController> controller;
    std::unique_ptr<TfrmActivity> window;

    void TearDown() override { window.reset(); }
    void open(const AppSettings& settings, int width = 790, int height = 550) {
        controller = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, settings);
        window = std::make_unique<TfrmActivity>(*controller, catalogue.store, std::string());
        window->show();  // as the application does: shown, then placed
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->applyPlacement(WindowPlacement{0, 0, width, height, false});
        settle();
    }
    void settle() {
        window->refresh();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Captions of the top pane squeezed below what they need, by component name.
    std::vector<std::string> squeezed() const {
        std::vector<std::string> out;
        auto* top = window->findChild<QWidget*>("pnlTop");
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->objectName().isEmpty()) continue;
            int need = 0;
            if (auto* push = qobject_cast<QPushButton*>(w))  // the style's size, or the caption and a margin
                need = std::min(push->minimumSizeHint().width(), push->fontMetrics().horizontalAdvance(push->text()) + 12);
            else if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w))
                need = w->minimumSizeHint().width();
            else
                continue;
            if (w->width() < need) out.push_back(w->objectName().toStdString());
        }
        return out;
    }
    bool topScrolls() const {
        auto* scroll = window->findChild<QScrollArea*>("scrollTop");
        return scroll && scroll->horizontalScrollBar()->isVisible();
    }
};

}  // namespace

TEST_F(MainWindowLayoutTest, AtItsDefaultSizeEveryPageFitsAndTheWindowKeepsItsWidth) {
    AppSettings s = FirstRun(catalogue, App::Refrigeration);
    open(s, s.window.width, s.window.height);
    ASSERT_EQ(window->width(), 790);
    EXPECT_EQ(window->height(), 550);
    auto* pages = window->findChild<QTabWidget*>("tabFamily");
    auto* tabs = window->findChild<QTabWidget*>("tabActivity");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        settle();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (!tabs->isTabVisible(tab)) continue;
            tabs->setCurrentIndex(tab);
            settle();
            const std::string where = "page " + std::to_string(page) + " tab " + std::to_string(tab);
            EXPECT_EQ(window->width(), 790) << where;
            EXPECT_LE(window->minimumSizeHint().width(), 790) << where;
            EXPECT_LE(window->minimumSizeHint().height(), 550) << where;
            EXPECT_EQ(squeezed(), std::vector<std::string>{}) << where << " mode " << controller->productMode();
            EXPECT_FALSE(topScrolls()) << where;
        }
    }
    // The line losses of a system rating show without widening the window.
    pages->setCurrentIndex(0);
    settle();
    TConditions advanced = controller->conditions();
    advanced.suctionLineDrop = 1.5;
    services.advancedResult = advanced;
    controller->onAdvanced();
    settle();
    ASSERT_TRUE(window->findChild<QWidget*>("grpLosses")->isVisible());
    EXPECT_EQ(window->width(), 790);
    EXPECT_EQ(squeezed(), std::vector<std::string>{});
}

TEST_F(MainWindowLayoutTest, APlacementLargerThanTheScreenIsMadeToFit) {
    open(FirstRun(catalogue, App::Refrigeration));
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    window->applyPlacement(WindowPlacement{-50, 40, area.width() + 600, area.height() + 400, false});
    EXPECT_LE(window->width(), area.width());
    EXPECT_LE(window->height(), area.height());
    EXPECT_TRUE(area.contains(window->geometry().topLeft()));
}

TEST_F(MainWindowLayoutTest, NothingMovesWhenTheCertifiedButtonHides) {
    open(FirstRun(catalogue, App::AirConditioning));  // a certified compressor inside its range
    auto* cert = window->findChild<QWidget*>("btnCert");
    ASSERT_TRUE(cert->isVisible());
    const char* watched[] = {"boxCap", "edCond", "btnMT", "edCap", "panelCompOps"};
    std::vector<QRect> before;
    for (const char* name : watched) {
        auto* w = window->findChild<QWidget*>(name);
        before.push_back(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()));
    }
    controller->onEdit("edEvap", -11.0);  // outside the certified range
    settle();
    ASSERT_FALSE(cert->isVisible());
    for (std::size_t i = 0; i < std::size(watched); ++i) {
        auto* w = window->findChild<QWidget*>(watched[i]);
        EXPECT_EQ(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()), before[i]) << watched[i];
    }
}

TEST_F(MainWindowLayoutTest, TheSummaryTakesTheHeightOfItsTab) {
    AppSettings s = FirstRun(catalogue, App::CondensingUnits);
    s.autoSelect = false;
    s.modelName = "UC-QR021A-405";  // a unit with its seasonal ratios: a long summary
    open(s, 1000, 760);
    auto* grid = window->findChild<QTableWidget*>("detsGrid");
    ASSERT_GE(grid->rowCount(), 10);
    int rows = 0;
    for (int r = 0; r < grid->rowCount(); ++r) rows += grid->rowHeight(r);
    EXPECT_GE(grid->viewport()->height(), rows);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
    // The grid fills the page down to the labels below it.
    auto* page = window->findChild<QWidget*>("tabSummary");
    EXPECT_GT(grid->height(), page->height() / 2);
}
