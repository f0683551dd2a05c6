// Every top-level window at 1024 x 768 pixels (the tests' screen), in every language file of the
// program folder and every unit system, over the shipped catalogue: the main window on each
// family page at its default size and filling the screen, and every window its menus and buttons
// open (and the windows their buttons open in turn). Each fits the screen, its layout fits the
// window, and no caption of a label, button, check box, radio button or group box is cut: its
// text fits its size by the font's metrics. With TAVREL_SCREENS set, each window is saved there
// as a picture.
#include "core/folders.h"
#include "core/translation.h"
#include "core/units.h"
#include "core/window_sizes.h"
#include "database/data_store.h"
#include "engine/model_catalogue.h"
#include "ui/controllers/family_lists.h"
#include "ui/controllers/main_controller.h"
#include "ui/controllers/model_pool.h"
#include "ui/dialogs.h"
#include "ui/frame_compare.h"
#include "ui/main_window.h"
#include "ui/preferences_host.h"
#include "ui/qt_services.h"
#include "ui/window_fit.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavrel::ui {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The language files of the program folder (english.lng first).
std::vector<std::string> languageFiles() {
    std::vector<std::string> out;
    const QDir folder(qs(programFolder()));
    // Only regular files are listed, sorted by name, and the extension test ignores case. A
    // "German.LNG" counts, and the other languages follow in the order of the listing.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(".lng", Qt::CaseInsensitive)) continue;
        // The comparison ignores case, so "English.lng" also goes to the front. Inserting at the
        // front puts it first however it sorts among the other names.
        if (name.compare("english.lng", Qt::CaseInsensitive) == 0)
            out.insert(out.begin(), name.toStdString());
        else
            out.push_back(name.toStdString());
    }
    return out;
}

// The catalogue is loaded from the program folder and shared by every test in the process. `pool`
// stays null when the store is not usable, and `SetUp` reads that as "no catalogue" and skips the
// test.
struct Shipped {
    db::TdataStore store;
    std::unique_ptr<ModelPool> pool;
    Shipped() {
        store.load(programFolder(), nullptr, EngineLoadOptions());
        // When the load leaves the store unusable, the heat-pump file and the pool are never made.
        if (!store.usable()) return;
        // The heat-pump file is added only when `resolveProgramFile` finds it. Without it, the
        // rest of the catalogue is still used.
        if (auto heatPumps = resolveProgramFile("hpump7.ZPT")) store.LoadHeatPumpFile(*heatPumps);
        // The pool is made last, after every file the store loads.
        pool = std::make_unique<ModelPool>(store);
    }
    std::vector<FamilyRef> families() const {
        std::vector<FamilyRef> out;
        // Each family becomes a `FamilyRef` of kind, number and range, in store order. `open()`
        // hands this list to `FirstRunSettings`.
        for (const auto& f : store.families) out.push_back({f->kind, f->number, f->range()});
        return out;
    }
};
Shipped& shipped() {
    // This static is built on the first call, so the catalogue is loaded once per process and the
    // first test pays for it.
    static Shipped s;
    return s;
}

// Inside a list or table, or inside a pane that scrolls: reached by scrolling.
bool insideScrollingView(const QWidget* w, const QWidget* window) {
    // The walk goes up from the parent and stops at the window itself. An item view always counts.
    // A scroll area counts only while one of its bars is shown, so a widget cut inside a scroll
    // area whose content fits is still reported.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            if (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible()) return true;
    }
    return false;
}

std::string describe(const QWidget* w) {
    // The object name is preferred, with the class name as the fallback; an unnamed label is
    // reported as "QLabel".
    std::string name = w->objectName().toStdString();
    if (name.empty()) name = w->metaObject()->className();
    return name;
}

// What is wrong with a shown window at this screen: empty when nothing.
std::vector<std::string> problems(QWidget* window) {
    std::vector<std::string> out;
    // The position is checked against the screen's available geometry and the size against
    // `ScreenRoom`. Failing either one adds the first problem.
    const QRect screen = window->screen()->availableGeometry();
    const QRect room = ScreenRoom(window);
    auto text = [](const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); };
    if (window->width() > room.width() || window->height() > room.height() || !screen.contains(window->geometry()))
        out.push_back("window " + text(window->size()) + " does not fit the screen " + text(room.size()));
    // A window shown at a fitting size can still have a minimum that is larger than the room; this
    // catches that case.
    const QSize least = window->minimumSizeHint();
    if (least.width() > room.width() || least.height() > room.height()) out.push_back("needs at least " + text(least));
    if (QLayout* l = window->layout()) {
        // The layout's minimum is compared with the current size, not with the room. A window
        // squeezed below its layout's needs is reported even when it fits the screen.
        const QSize need = l->totalMinimumSize();
        if (need.width() > window->width() || need.height() > window->height())
            out.push_back("layout needs " + text(need) + " in a window of " + text(window->size()));
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // This skips widgets that belong to another top-level window, such as a child dialog, and
        // widgets hidden in this window themselves or through an ancestor.
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        if (insideScrollingView(w, window)) continue;  // reached by scrolling
        if (w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) continue;  // cut on purpose (status texts)
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        // Widgets of zero width or height are never reported as outside.
        if (!window->rect().contains(at) && w->width() > 0 && w->height() > 0)
            out.push_back(describe(w) + " lies outside the window");
        // The widget's own font metrics are used, so a caption with a bold or larger font is
        // measured in that font.
        const QFontMetrics fm = w->fontMetrics();
        std::string cut;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label with no text, or one showing a pixmap, is skipped before any check.
            if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
            const QSize need = l->minimumSizeHint();
            if (l->wordWrap()) {
                // A wrapped label fails when the height its text needs at its current width
                // exceeds its height by more than one pixel. For example, needing 42 fails at a
                // height of 40 (40+1 < 42) but passes at 41.
                if (l->height() + 1 < l->heightForWidth(l->width())) cut = "wraps taller than it is";
            } else if (l->width() + 1 < need.width() || l->height() + 1 < fm.height()) {
                cut = "is " + std::to_string(l->width()) + " wide, needs " + std::to_string(need.width());
            }
            if (!cut.empty()) cut = "label \"" + l->text().toStdString() + "\" " + cut;
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            // Ampersands are removed before measuring because they mark mnemonics and are not
            // drawn. Six pixels are added, so "&Close" measuring 30 needs 36.
            const int need = fm.horizontalAdvance(b->text().remove('&')) + 6;
            if (!b->text().isEmpty() && b->width() < need)
                cut = "button \"" + b->text().toStdString() + "\" is " + std::to_string(b->width()) + " wide, needs " +
                      std::to_string(need);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // The cast holds because both classes tested above derive from `QAbstractButton`.
            // Their minimum size hint includes the indicator.
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().isEmpty() && b->width() < b->minimumSizeHint().width())
                cut = "choice \"" + b->text().toStdString() + "\" is " + std::to_string(b->width()) + " wide, needs " +
                      std::to_string(b->minimumSizeHint().width());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // Group titles are measured like button captions, with 12 pixels added to the text's
            // advance.
            const int need = fm.horizontalAdvance(g->title().remove('&')) + 12;
            if (!g->title().isEmpty() && g->width() < need)
                cut = "group \"" + g->title().toStdString() + "\" is " + std::to_string(g->width()) + " wide, needs " +
                      std::to_string(need);
        }
        // The report reads, for example, `btnOK: button "OK" is 40 wide, needs 52`.
        if (!cut.empty()) out.push_back(describe(w) + ": " + cut);
    }
    return out;
}

// Opens a window with `trigger`, hands it to `check` once it shows, then closes it. False when
// no window opened.
bool openAndCheck(const std::function<void()>& trigger, const std::function<void(QWidget*)>& check) {
    // Windows already visible before the trigger, such as the main window or a parent dialog, are
    // recorded so they are not taken for the new one.
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) before.insert(w);
    bool seen = false;
    // If `trigger` opens a modal window with its own event loop, this timer still fires inside
    // that loop. The window is then checked and closed, and `trigger` can return.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            // Only the first new visible window of type `Window` or `Dialog` is taken. Tool tips
            // and popups have other types and are passed over, and `seen` stops any later tick.
            if (seen || !w->isVisible() || before.contains(w) || (type != Qt::Window && type != Qt::Dialog)) continue;
            if (qobject_cast<QProgressDialog*>(w)) continue;  // the progress of the work that opens the window
            seen = true;
            timer.stop();
            // Pending layout and show events are handled first, so `check` sees the window as it
            // is drawn.
            QApplication::processEvents();
            check(w);
            // A dialog is rejected, so a modal `exec()` returns with no accepting action run. Any
            // other window is closed.
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
            return;
        }
    });
    timer.start();
    trigger();
    // After `trigger` returns, the loop waits up to 200 rounds of 5 ms, about one second, for a
    // window opened without blocking. A blocking one has already set `seen` by then.
    for (int i = 0; i < 200 && !seen; ++i) QTest::qWait(5);
    timer.stop();
    return seen;
}

// The parameter is the unit system given to every window this fixture opens.
class ScreenFit : public ::testing::TestWithParam<int> {
protected:
    std::unique_ptr<QtServices> services;
    std::unique_ptr<MainController> controller;
    std::unique_ptr<TfrmActivity> window;
    std::string language;
    // These sizes are printed in `TearDown`, one line per window looked at.
    std::vector<std::string> sizes;  // what each window opened at

    void SetUp() override {
        // A test is skipped when no catalogue is usable, and fails when the program folder has no
        // language file.
        if (!shipped().pool) GTEST_SKIP() << "no catalogue in the program folder";
        ASSERT_FALSE(languageFiles().empty());
    }
    void TearDown() override {
        // The window is released before the controller it was built from, and the controller
        // before the services. After that, the language `open()` applied is freed and the global
        // texts are loaded again.
        window.reset();
        controller.reset();
        services.reset();
        FreeLanguage();
        LoadGlobalTexts();
        for (const std::string& s : sizes) std::printf("%s\n", s.c_str());
    }
    int units() const { return GetParam(); }

    // The settings start from the first-run choice and the shipped families. Unit system and
    // language are then forced, and `adjust` runs last so it can override either, as the product
    // mode is overridden below. The language is applied before the window is built, so the widgets
    // take its texts.
    void open(FirstRunChoice::Application application, const std::string& lng, std::function<void(AppSettings&)> adjust = {}) {
        window.reset();
        controller.reset();
        language = lng;
        FirstRunChoice choice;
        choice.application = application;
        AppSettings s = FirstRunSettings(choice, shipped().families(), false);
        s.unitSystem = units();
        s.language = lng;
        if (adjust) adjust(s);
        ApplyLanguage(lng, shipped().store);
        services = std::make_unique<QtServices>(nullptr, [] { return std::string(); });
        controller = std::make_unique<MainController>(shipped().store, *shipped().pool, *services, s);
        window = std::make_unique<TfrmActivity>(*controller, shipped().store, std::string());
        services->setParent(window.get());
        window->show();
        // The test waits for the window to be exposed so that `ScreenRoom` reads the frame the
        // shown window really has.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QRect room = ScreenRoom(window.get());
        // The window is then placed at the corner and size of the room, filling the space the
        // screen gives.
        window->applyPlacement(WindowPlacement{room.left(), room.top(), room.width(), room.height(), false});
        settle();
    }
    void settle() {
        // Two passes of events run so that events posted while the first pass is handled are also
        // done before anything is measured.
        window->refresh();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    std::string where(const std::string& what) const {
        // The prefix names the language file, the unit number and the product mode, so every
        // failure shows which run it comes from.
        return language + ", units " + std::to_string(units()) + ", mode " + std::to_string(controller->productMode()) + ": " + what;
    }
    void look(QWidget* w, const std::string& what) {
        QApplication::processEvents();
        const std::vector<std::string> found = problems(w);
        // Comparing with an empty list prints every problem found in one failure message.
        EXPECT_EQ(found, std::vector<std::string>{}) << where(what);
        sizes.push_back(where(what) + " opened at " + std::to_string(w->width()) + "x" + std::to_string(w->height()));
        if (const char* folder = std::getenv("TAVREL_SCREENS")) {
            // Names follow the pattern `fit-<language>-u<units>-m<mode>-<what>.png`, with the
            // spaces turned into underscores below.
            QString file = qs(std::string(folder) + "/fit-" + language + "-u" + std::to_string(units()) + "-m" +
                              std::to_string(controller->productMode()) + "-" + what + ".png");
            file.replace(' ', '_');
            w->grab().save(file);
        }
    }
    // The main window on every family page, at its default size and filling the screen.
    void lookAtMainWindow() {
        auto* pages = window->findChild<QTabWidget*>("tabFamily");
        // The current page is remembered and set again after the sizes are tried, so later windows
        // open from the same page.
        const int start = pages->currentIndex();
        const QRect room = ScreenRoom(window.get());
        // The main window is checked at 790 x 550 and at the full room. At each size the top pane
        // must show no horizontal scroll bar.
        for (auto [width, height] : {std::pair{790, 550}, std::pair{room.width(), room.height()}}) {
            window->applyPlacement(WindowPlacement{room.left(), room.top(), width, height, false});
            settle();
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            look(window.get(), "main window " + size);
            auto* scroll = window->findChild<QScrollArea*>("scrollTop");
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << where("the top pane scrolls at " + size);
        }
        pages->setCurrentIndex(start);
        settle();
    }
    void trigger(const char* name) {
        // An object that is neither an action nor a button is left untouched. `openAndCheck` then
        // reports that no window opened.
        QObject* o = window->component(name);
        ASSERT_NE(o, nullptr) << name;
        if (auto* a = qobject_cast<QAction*>(o)) {
            // A failed assertion here returns only from this helper, so the test goes on and
            // reports the window as not opened.
            ASSERT_TRUE(a->isEnabled()) << where(name);
            a->trigger();
        } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            ASSERT_TRUE(b->isEnabled()) << where(name);
            b->click();
        }
    }
    // Opens a window from a menu entry or button of the main window and looks at it; `inside`
    // then opens the windows of its own buttons.
    void lookAt(const char* entry, const std::string& what, const std::function<void(QWidget*)>& inside = {}) {
        const bool opened = openAndCheck([&] { trigger(entry); }, [&](QWidget* w) {
            look(w, what);
            // `inside` runs while the window is still open, before `openAndCheck` closes it.
            if (inside) inside(w);
        });
        EXPECT_TRUE(opened) << where(what + " did not open from " + entry);
        // The main window is brought up to date after each window closes, since that window may
        // have changed settings.
        settle();
    }
    void lookAtChild(QWidget* parent, const char* button, const std::string& what) {
        // `findChild` searches all descendants, not only direct children.
        auto* b = parent->findChild<QAbstractButton*>(button);
        ASSERT_NE(b, nullptr) << where(button);
        ASSERT_TRUE(b->isEnabled()) << where(std::string(button) + " disabled");
        EXPECT_TRUE(openAndCheck([&] { b->click(); }, [&](QWidget* w) { look(w, what); })) << where(what + " did not open");
    }
};

TEST_P(ScreenFit, EveryWindowFitsTheScreenWithItsCaptionsWhole) {
    // The windows checked under `si` below are opened only when the unit system is SI.
    const bool si = units() == kUnitsSI;
    for (const std::string& lng : languageFiles()) {
        // ---- compressors ----
        open(FirstRunChoice::Application::Refrigeration, lng);
        ASSERT_NE(controller->currentModel(), nullptr) << where("no model");
        lookAtMainWindow();
        lookAt("mnuViewProject", "project details");
        lookAt("mnuViewRefProp", "refrigerant properties");
        lookAt("mnuViewCharge", "refrigerant charge");
        lookAt("mnuViewPack", "pack");
        lookAt("mnuComponents", "components");
        lookAt("btnAdvanced", "advanced conditions");
        lookAt("mnuCustFam", "custom families", [&](QWidget* w) { lookAtChild(w, "btnNewCustFam", "add custom family"); });
        for (const char* page : {"mnuConfigTables", "mnuConfigUser", "mnuConfigLang", "mnuconfigcurrency"})
            lookAt(page, std::string("preferences ") + page);
        lookAt("mnuHelpAbout", "about");
        lookAt("mnuDisclaimer", "disclaimer");
        {
            // The column editor is built directly and shown without blocking. Its scope destroys
            // it once it has been checked.
            TfrmColumnEditor editor(controller->compareList().columnEditor(), window.get());
            EXPECT_TRUE(openAndCheck([&] { static_cast<QDialog&>(editor).show(); }, [&](QWidget* w) { look(w, "column editor"); }));
        }
        {
            TfrmFirstRun first(TfrmFirstRun::languageNames(), TfrmFirstRun::helpNames());
            EXPECT_TRUE(openAndCheck([&] { first.show(); }, [&](QWidget* w) { look(w, "first run"); }));
        }
        if (si) {
            lookAt("mnuIPLV", "iplv");
            lookAt("btnRunCost", "running cost", [&](QWidget* w) {
                lookAtChild(w, "btnSeasonDetails", "season details");
                // After the season details, the running-cost window is checked again in its
                // compared state without reopening it. Custom loads are then chosen before
                // variable loads are opened.
                w->findChild<QPushButton*>("btnCompare")->click();
                QApplication::processEvents();
                look(w, "running cost compared");
                w->findChild<QPushButton*>("btnCustomLoads")->click();
                lookAtChild(w, "btnVariLoad", "variable loads");
            });
        }
        // ---- condensing units: the network ----
        open(FirstRunChoice::Application::CondensingUnits, lng, [](AppSettings& s) {
            // Only the kind 'U' families of range 12 stay ticked, after the group is emptied.
            s.groupU.reset();
            for (const auto& f : shipped().store.families)
                if (f->kind == 'U' && f->range() == 12) s.groupU.set(f->number);
        });
        lookAtMainWindow();
        lookAt("btnNetwork", "network");
        lookAt("mnuViewCharge", "unit refrigerant charge");
        // ---- heat pumps ----
        open(FirstRunChoice::Application::Heating, lng, [](AppSettings& s) {
            // The product mode and a group of kind 'P' families of range below 10 are set. The
            // assertion below confirms the mode took effect.
            s.productMode = 7;
            s.groupP.reset();
            for (const auto& f : shipped().store.families)
                if (f->kind == 'P' && f->range() < 10) s.groupP.set(f->number);
        });
        ASSERT_EQ(controller->productMode(), 7);
        lookAtMainWindow();
        lookAt("mnuHeatPump", "heat pumps");
        lookAt("mnuViewCharge", "heat-pump refrigerant charge");
        // The SCOP and season windows are opened only in SI and only when a model is current.
        if (si && controller->currentModel()) {
            lookAt("btnSCOP", "scop");
            lookAt("btnRunCost", "heat-pump season input", [&](QWidget* w) {
                auto* calculate = w->findChild<QPushButton*>("btnCalculate");
                ASSERT_NE(calculate, nullptr);
                // The results window opens from inside the input window. This nested call records
                // the input window as already visible, so only the results are taken.
                EXPECT_TRUE(openAndCheck([&] { calculate->click(); }, [&](QWidget* r) { look(r, "heat-pump season results"); }))
                    << where("no results window");
            });
        }
        // ---- valves ----
        open(FirstRunChoice::Application::Refrigeration, lng, [](AppSettings& s) {
            s.productMode = 3;
            // Kind 'V' families of range up to 2 are added to the group without emptying it first.
            for (const auto& f : shipped().store.families)
                if (f->kind == 'V' && f->range() <= 2) s.groupV.set(f->number);
        });
        lookAtMainWindow();
    }
}

// Where the inputs of the top pane and the lower pane stand, for those shown.
std::map<std::string, QRect> places(QWidget* window) {
    std::map<std::string, QRect> out;
    auto* top = window->findChild<QWidget*>("pnlTop");
    // Every widget under `pnlTop` is watched, plus five named ones. A missing named widget adds a
    // null that is skipped below.
    QList<QWidget*> watched = top->findChildren<QWidget*>();
    for (const char* name : {"pnlBottom", "tabFamily", "tabActivity", "PanelModel", "scrollTop"})
        watched.push_back(window->findChild<QWidget*>(name));
    for (QWidget* w : watched) {
        // Only named widgets visible in the window count. Two with the same name share one entry,
        // and the later one wins.
        if (!w || w->objectName().isEmpty() || !w->isVisibleTo(window)) continue;
        out[w->objectName().toStdString()] = QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }
    return out;
}

// The components shown both before and after an option changed that moved.
std::vector<std::string> moved(const std::map<std::string, QRect>& before, const std::map<std::string, QRect>& after) {
    std::vector<std::string> out;
    // Only widgets present both before and after are compared, by their top-left corner. An input
    // that appears or disappears is not counted as moved.
    for (const auto& [name, rect] : before) {
        auto it = after.find(name);
        if (it == after.end() || it->second.topLeft() == rect.topLeft()) continue;
        out.push_back(name + " from " + std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " to " +
                      std::to_string(it->second.x()) + "," + std::to_string(it->second.y()));
    }
    // The lower pane keeps its whole place too.
    for (const char* name : {"pnlBottom", "scrollTop"})
        if (before.count(name) && after.count(name) && before.at(name) != after.at(name)) out.push_back(std::string(name) + " changed size");
    return out;
}

// A window opens at its layout's size grown towards its roomy size, within the screen; the size
// the user gives it is kept when it hides and taken again when it shows, and a kept size larger
// than the screen is made to fit.
TEST(WindowSizes, AWindowKeepsTheSizeTheUserGaveItWithinTheScreen) {
    // Sizes remembered by earlier tests are cleared first so they cannot decide this window's
    // size.
    RememberedWindowSizes().clear();
    QDialog dialog;
    dialog.setObjectName("frmSizeTest");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("A caption of some length", &dialog));
    // The window is asked for a roomy size of 2000 x 300, which is wider than the screen, so its
    // width must stop at the room.
    FitWindow(&dialog, QSize(2000, 300));
    dialog.show();
    QApplication::processEvents();
    const QRect room = ScreenRoom(&dialog);  // the frame as the shown window has it
    // Eight pixels of slack are allowed over the room's width.
    EXPECT_LE(dialog.width(), room.width() + 8);  // grown towards 2000, held by the screen
    EXPECT_GT(dialog.width(), 900);
    EXPECT_EQ(dialog.height(), 300);
    // The size the user gives is recorded under the object name when the window hides.
    dialog.resize(500, 260);
    dialog.hide();
    ASSERT_TRUE(RememberedWindowSizes().find("frmSizeTest").has_value());
    EXPECT_EQ(RememberedWindowSizes().find("frmSizeTest")->width, 500);
    // Any size set while the window is hidden is replaced by the remembered one when it shows.
    dialog.resize(100, 100);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(500, 260));
    dialog.hide();
    // A remembered 5000 x 4000 must be shrunk to the room and kept inside the available screen.
    RememberedWindowSizes().keep("frmSizeTest", {5000, 4000});
    dialog.show();
    QApplication::processEvents();
    EXPECT_LE(dialog.width(), room.width());
    EXPECT_LE(dialog.height(), room.height());
    EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.geometry()));
    dialog.hide();
    // The remembered sizes are cleared again so no later test inherits this window's size.
    RememberedWindowSizes().clear();
}

// This test reuses the `ScreenFit` fixture with its own instantiation over two unit systems.
class SteadyMainWindow : public ScreenFit {};

// The options that show or change components of the top pane: nothing else moves, the window
// keeps its size; at the default size, in every language.
TEST_P(SteadyMainWindow, NoInputMovesWhenAnOptionChanges) {
    for (const std::string& lng : languageFiles()) {
        struct Option {
            const char* what;
            FirstRunChoice::Application application;
            std::function<void(AppSettings&)> settings;
            std::function<void(MainController&)> change;
        };
        const std::vector<Option> options = {
            {"the network family ticked", FirstRunChoice::Application::CondensingUnits, {},
             [](MainController& c) {
                 // The search takes the first unticked family of kind 'U' and range 12 across
                 // every box and section, ticks it and stops. When there is none, nothing changes.
                 const FamilyLists& lists = c.familyLists();
                 for (int b = 0; b < kFamilyBoxCount; ++b)
                     for (std::size_t sec = 0; sec < lists.boxes[static_cast<std::size_t>(b)].size(); ++sec)
                         for (std::size_t i = 0; i < lists.boxes[static_cast<std::size_t>(b)][sec].size(); ++i) {
                             const FamilyItem& item = lists.boxes[static_cast<std::size_t>(b)][sec][i];
                             if (item.family && item.family->kind == 'U' && item.family->range() == 12 && !item.checked) {
                                 c.onFamilyTicked(static_cast<FamilyBoxId>(b), static_cast<int>(sec), static_cast<int>(i), true);
                                 return;
                             }
                         }
             }},
            {"mid point", FirstRunChoice::Application::CondensingUnits, [](AppSettings& s) { s.refrigerant = "R449A"; },
             [](MainController& c) { c.onChoice("boxGlide", 1); }},
            {"mid point of compressors", FirstRunChoice::Application::AirConditioning, {},
             [](MainController& c) { c.onChoice("boxGlide", 1); }},
            {"the next unit system", FirstRunChoice::Application::Refrigeration, {},
             [this](MainController& c) { c.onUnitSystem(units() % 3 + 1); }},
            {"the next unit system for units", FirstRunChoice::Application::CondensingUnits, {},
             [this](MainController& c) { c.onUnitSystem(units() % 3 + 1); }},
            {"the next unit system for heat pumps", FirstRunChoice::Application::Heating, {},
             [this](MainController& c) { c.onUnitSystem(units() % 3 + 1); }},
            {"line losses", FirstRunChoice::Application::Refrigeration, {},
             [](MainController& c) {
                 // The current conditions are copied and advanced conditions are turned on with
                 // line drops of 1.5, 1.0 and 0.5. Then they are set back.
                 TConditions advanced = c.conditions();
                 advanced.advanced = true;
                 advanced.suctionLineDrop = 1.5;
                 advanced.dischargeLineDrop = 1.0;
                 advanced.liquidLineRise = 0.5;
                 c.SetConditions(advanced);
             }},
        };
        for (const Option& option : options) {
            open(option.application, lng, option.settings);
            // Each option is tried at the default 790 x 550 at the screen's origin, and size and
            // places are recorded just before the change.
            window->applyPlacement(WindowPlacement{0, 0, 790, 550, false});
            settle();
            const QSize size = window->size();
            const auto before = places(window.get());
            option.change(*controller);
            settle();
            EXPECT_EQ(moved(before, places(window.get())), std::vector<std::string>{}) << where(option.what);
            EXPECT_EQ(window->size(), size) << where(option.what);
            if (const char* folder = std::getenv("TAVREL_SCREENS")) {
                // The pictures before and after, for a person to compare.
                QString file = qs(std::string(folder) + "/steady-" + lng + "-u" + std::to_string(units()) + "-" + option.what);
                file.replace(' ', '_');
                window->grab().save(file + "-after.png");
                open(option.application, lng, option.settings);
                window->applyPlacement(WindowPlacement{0, 0, 790, 550, false});
                settle();
                window->grab().save(file + "-before.png");
            }
        }
    }
}

// Test names get a readable suffix per unit system, such as SI or Imperial. `ScreenFit` adds kCal
// and runs over three systems.
INSTANTIATE_TEST_SUITE_P(UnitSystems, SteadyMainWindow, ::testing::Values(kUnitsSI, kUnitsImperial),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(info.param == kUnitsSI ? "SI" : "Imperial"); });

INSTANTIATE_TEST_SUITE_P(UnitSystems, ScreenFit, ::testing::Values(kUnitsSI, kUnitsImperial, kUnitsKCal),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == kUnitsSI ? "SI" : info.param == kUnitsImperial ? "Imperial" : "kCal");
                         });

}  // namespace
}  // namespace tavrel::ui
