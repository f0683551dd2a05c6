/*
 * The main window of the program. It builds its menus, a top input pane inside a
 * sideways-scrolling area, a lower pane and a status bar, and then indexes every named object by
 * its name. Every user action runs through act(), which calls a controller handler and then
 * refresh(). refresh() has the controller rebuild its data, and apply() writes the resulting view
 * state into the indexed components by name. While apply() runs, the applying_ flag makes act()
 * ignore any signals that the written controls emit. Language switching, saving and restoring the
 * window placement, and closing are also handled here, and the controller must agree before the
 * window closes.
 */
#include "ui/main_window.h"
#include "ui/main_window_widgets.h"

#include "core/vector_state.h"

#include "core/folders.h"
#include "core/translation.h"
#include "core/units.h"
#include "refrigerants/trefrigerant.h"
#include "ui/frame_compare.h"
#include "ui/frame_env.h"
#include "ui/frame_table.h"
#include "ui/network_window.h"
#include "ui/preferences_host.h"
#include "ui/qt_language.h"
#include "ui/report_tab.h"
#include "ui/section_list_box.h"
#include "ui/translate_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <utility>

namespace tavrel::ui {

// The top pane: it scrolls sideways when the window is narrower than its inputs, so that the
// inputs never widen the window, and it is exactly as high as its inputs (plus the scroll bar
// while that shows).
class SidewaysScroll : public QScrollArea {
public:
    // The inner widget is resizable, so it fills the viewport whenever the viewport is wider. The
    // vertical bar is always off because fitHeight keeps the pane as tall as its content. The
    // Ignored width policy stops the inputs from setting the window's width, and the Fixed height
    // policy makes the layout keep the height that fitHeight sets.
    explicit SidewaysScroll(QWidget* parent) : QScrollArea(parent) {
        setObjectName("scrollTop");
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    // The height is the current one, which fitHeight has already set, so the layout never asks the
    // pane for a different height.
    QSize sizeHint() const override { return {widget() ? widget()->sizeHint().width() : 0, height()}; }
    // A minimum width of 0 lets the window become narrower than the inputs; the horizontal scroll
    // bar then takes over.
    QSize minimumSizeHint() const override { return {0, height()}; }
    // The constructor installs this filter on the top widget. When that widget's layout changes,
    // for example when inputs are shown or hidden, the pane refits its height. The base filter
    // runs first so that the scroll area still does its own handling, and its result is returned.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool handled = QScrollArea::eventFilter(watched, event);
        if (watched == widget() && event->type() == QEvent::LayoutRequest) fitHeight();
        return handled;
    }
    // A height the pane keeps even while it needs less (room for a panel that may show).
    std::function<int()> reserved;
    // Follows the height of the inputs.
    void fitHeight() {
        // Until setWidget has run there is nothing to measure.
        if (!widget()) return;
        const QSize need = widget()->minimumSizeHint();
        // The larger of the minimum and preferred heights, so that no input is clipped even when
        // the two hints differ.
        int h = std::max(need.height(), widget()->sizeHint().height());
        // Example: the inputs need 120 px and reserved() returns 160, so the pane stays 160 px
        // high and the panel can show without moving the lower pane.
        if (reserved) h = std::max(h, reserved());
        // When the inputs' minimum width is more than the viewport's width, the horizontal bar
        // will show. Its height is added so the bar does not cover the bottom row of inputs.
        if (need.width() > viewport()->width()) h += horizontalScrollBar()->sizeHint().height();
        // Returning early on an unchanged height ends the loop in which setFixedHeight causes a
        // resizeEvent, which calls fitHeight again.
        if (h == height()) return;
        setFixedHeight(h);
        // The main window keeps the minimum size of its central widget cached: a pane that got
        // lower must lower the window's minimum too, or the window could not be made that low.
        if (QLayout* l = window()->layout()) l->invalidate();
    }

protected:
    // A width change can show or hide the horizontal bar, so the height is refitted after every
    // resize.
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fitHeight();
    }
};

using namespace window_detail;

// The order of the steps matters. indexComponents runs only after the menus, both panes and the
// status bar exist, so it finds every named object. connectInputs looks up widgets by name, so
// they must already be built. refresh and relayout come last, once the controller, the language
// loader and the preferences are in place.
TfrmActivity::TfrmActivity(MainController& controller, db::TdataStore& store, std::string settingsPath, QWidget* parent)
    : QMainWindow(parent), controller_(controller), store_(store), settingsPath_(std::move(settingsPath)) {
    setObjectName("frmMain");
    auto* central = new QWidget(this);
    central->setObjectName("pnlMain");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    topScroll_ = new SidewaysScroll(central);
    auto* top = new QWidget(topScroll_);
    top->setObjectName("pnlTop");
    auto* bottom = new QWidget(central);
    bottom->setObjectName("pnlBottom");
    layout->addWidget(topScroll_);
    layout->addWidget(bottom, 1);
    setCentralWidget(central);
    buildMenus();
    buildTop(top);
    topScroll_->setWidget(top);
    // The line losses (compressors) and the network totals (networked units) show below the
    // refrigerant and supply when they apply: the pane keeps their room in those modes, so that
    // the window neither grows nor moves its lower pane when they show.
    topScroll_->reserved = [this] {
        // Returns 0 when boxDB or the panel is missing. In product mode 0 the panel is grpLosses.
        // When btnNetwork is visible, netBox is used instead, even in mode 0. The reserved height
        // is boxDB's height plus the layout spacing plus the panel's height.
        auto* db = findChild<QWidget*>("boxDB");
        QWidget* panel = nullptr;
        if (controller_.productMode() == 0) panel = findChild<QWidget*>("grpLosses");
        if (auto* network = findChild<QWidget*>("btnNetwork"); network && network->isVisibleTo(this)) panel = findChild<QWidget*>("netBox");
        if (!db || !panel) return 0;
        // The panel is measured at boxDB's width, or at its preferred width if that is larger,
        // because a panel whose height depends on its width needs the width it will actually get.
        const int width = std::max(db->width(), db->sizeHint().width());
        const int height = panel->hasHeightForWidth() ? panel->heightForWidth(width) : panel->sizeHint().height();
        // If boxDB has no parent layout, 6 px is assumed. A negative layout spacing is clamped to
        // 0 below.
        const int spacing = db->parentWidget() && db->parentWidget()->layout() ? db->parentWidget()->layout()->spacing() : 6;
        return db->sizeHint().height() + std::max(0, spacing) + height;
    };
    // The filter is installed after setWidget, so widget() equals top when eventFilter compares
    // them.
    top->installEventFilter(topScroll_);
    buildBottom(bottom);
    buildStatusBar();
    indexComponents();
    connectInputs();
    // The controller calls back into the window to load a language. The destructor clears this
    // callback so the controller never calls into a destroyed window.
    controller_.setLanguageLoader([this](const std::string& name) { loadLanguage(name); });
    // refresh() syncs the preferences only once this host exists, so it must be created before the
    // first refresh below.
    preferences_ = std::make_unique<PreferencesHost>(*this, controller_, store_);
    retranslate();
    refresh();
    // Until now every component was shown: the sizes cached for that state are dropped, so that
    // the window may take any size its visible components allow.
    relayout();
}

void TfrmActivity::relayout() {
    // Pending layout requests are handled now, so fitHeight and the layout measure current sizes
    // instead of cached ones.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    topScroll_->fitHeight();
    // Invalidating and then activating the main layout makes it recompute the minimum sizes
    // straight away, instead of keeping the ones cached while every component was visible.
    centralWidget()->updateGeometry();
    if (QLayout* l = layout()) {
        l->invalidate();
        l->activate();
    }
}

// Clears the loader set in the constructor, so the controller holds no callback into this window.
TfrmActivity::~TfrmActivity() { controller_.setLanguageLoader(nullptr); }

// ---------------------------------------------------------------------------------------------
// Building

void TfrmActivity::buildMenus() {
    // Each action menu entry is named so that the view state can reach it through indexComponents.
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");
    // The menu and its menuAction get the same name. indexComponents then maps that name to the
    // action, which is the object the view sets visible, enabled or checked.
    auto menu = [&](QMenu* parent, const char* name, const char* caption) {
        QMenu* m = parent ? parent->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    // An entry with a handler runs it through act, so the view refreshes afterwards and the
    // handler is skipped while apply is writing. Without a handler, the caller connects the entry
    // itself.
    auto entry = [&](QMenu* m, const char* name, const char* caption, std::function<void()> handler = {}) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        if (handler) connect(a, &QAction::triggered, this, [this, handler] { act(handler); });
        return a;
    };
    MainController& c = controller_;

    QMenu* file = menu(nullptr, "mnuFile", "&File");
    entry(file, "mnuFileNew", "&New Project", [&c] { c.newProject(); });
    entry(file, "mnuFileLoad", "&Open Project...", [&c] { c.openProject(); });
    entry(file, "mnuFileSave", "&Save Project", [&c] { c.saveProject(); });
    entry(file, "mnuFileSaveas", "Save Project &As...", [&c] { c.saveProjectAs(); });
    file->addSeparator();
    entry(file, "mnuOpenHPfile", "Open Heat Pump File...", [&c] { c.openHeatPumpFile(); });
    entry(file, "mnuSaveHPfile", "Save Heat Pump File", [&c] { c.saveHeatPumpFile(); });
    entry(file, "mnuSaveHPfileAs", "Save Heat Pump File As...", [&c] { c.saveHeatPumpFileAs(); });
    file->addSeparator();
    // Exit only closes the window, so closeEvent still asks the controller whether closing may go
    // ahead.
    QAction* exit = entry(file, "mnuFileExit", "E&xit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* config = menu(nullptr, "mnuConfig", "&Preferences");
    unitsMenu_ = menu(config, "mnuConfigUnits", "&Units");
    // The group makes the three unit systems mutually exclusive checks.
    auto* units = new QActionGroup(this);
    const std::pair<const char*, int> systems[] = {{"mnuConfigUnitsSI", kUnitsSI}, {"mnuConfigUnitsImperial", kUnitsImperial},
                                                   {"mnuConfigUnitsKCal", kUnitsKCal}};
    // The binding is copied into the capture as system = system because a C++17 lambda cannot
    // capture a structured binding directly.
    for (auto [name, system] : systems) {
        QAction* a = entry(unitsMenu_, name, name, [&c, system = system] { c.onUnitSystem(system); });
        a->setCheckable(true);
        units->addAction(a);
    }
    // The preferences dialog on its pages.
    const std::pair<const char*, const char*> pages[] = {{"mnuConfigTables", "Performance &Tables..."},
                                                         {"mnuConfigUser", "&User Details..."},
                                                         {"mnuConfigLang", "&Language..."},
                                                         {"mnuconfigcurrency", "&Currency..."}};
    // The position in pages is the page index passed to the preferences host, so reordering the
    // array changes which page each entry opens. These entries are connected straight to the host
    // and do not go through act.
    for (int page = 0; page < 4; ++page) {
        QAction* a = entry(config, pages[page].first, pages[page].second);
        connect(a, &QAction::triggered, this, [this, page] { preferences_->open(page); });
    }
    entry(config, "mnuShowAllHeat", "Show all heat pumps");

    QMenu* view = menu(nullptr, "mnuView", "&View");
    entry(view, "mnuViewProject", "&Project Details...", [&c] { c.editProjectDetails(); });
    entry(view, "mnuViewRefProp", "&Refrigerant Properties...", [&c] { c.showRefrigerantProperties(); });
    entry(view, "mnuViewCharge", "Refrigerant &Charge...", [this] { openCharge(); });

    QMenu* tools = menu(nullptr, "mnuTools", "&Tools");
    QMenu* polynomials = menu(tools, "mnuPolynomials", "Polynomial &Coefficients");
    entry(polynomials, "mnuISO", "EN1200", [&c] { c.exportPolynomials(true); });
    entry(polynomials, "mnuARI", "ARI", [&c] { c.exportPolynomials(false); });
    entry(tools, "mnuViewPack", "Compressor Pack", [this] { openPack(); });
    entry(tools, "mnuNetwork", "Network Condensing Units", [&c] { c.openNetwork(); });
    entry(tools, "mnuViewSeasEff", "Seasonal Efficiency and Running Cost", [this] { openSeasonalStudy(); });
    entry(tools, "mnuIPLV", "IPLV and ESEER Calculation", [&c] { c.openIplv(); });
    entry(tools, "mnuSCOP", "SCOP Calculation", [&c] { c.openScop(); });
    entry(tools, "mnuCustFam", "Custom Families...", [&c] { c.openCustomFamilies(); });
    entry(tools, "mnuComponents", "Circuit Components...", [&c] { c.openComponents(); });
    entry(tools, "mnuHeatPump", "Heat Pump Editor...", [&c] { c.openHeatPumpEditor(); });

    QMenu* online = menu(nullptr, "mnuOnLine", "&On-Line");
    // Each name is copied into a std::string so that the lambda owns it; the controller receives
    // the entry's object name.
    for (const char* name : {"mnuTavrel8", "mnuWebSite", "mnuDownload"}) {
        const std::string n = name;
        entry(online, name, name, [&c, n] { c.openOnline(n); });
    }

    QMenu* help = menu(nullptr, "mnuHelp", "&Help");
    entry(help, "mnuHelpHelp", "&Contents", [&c] { c.showHelp(false); });
    QAction* context = entry(help, "mnuHelpContext", "Context Help", [&c] { c.showHelp(true); });
    // Shift+F1 or F1, depending on the platform's HelpContents key, asks for help about the
    // window's current context.
    context->setShortcut(QKeySequence::HelpContents);
    connect(entry(help, "mnuHelpAbout", "&About..."), &QAction::triggered, this, [this] { preferences_->showAbout(); });
    connect(entry(help, "mnuDisclaimer", "Disclaimer"), &QAction::triggered, this, [this] { preferences_->showDisclaimer(); });
    // F1 opens the help at the window's context even while the entry is hidden.
    auto* f1 = new QAction(this);
    f1->setShortcut(QKeySequence::HelpContents);
    addAction(f1);
    // Goes through act like the menu entry does, so the view refreshes after the help opens.
    connect(f1, &QAction::triggered, this, [this] { act([this] { controller_.showHelp(true); }); });
}

// The version sits at the left, the status text stretches over the free width, and the units stay
// permanently at the right.
void TfrmActivity::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("Status");
    statusVersion_ = label(bar, "StatusVersion", "");
    statusText_ = label(bar, "StatusText", "");
    statusText_->setStyleSheet("color: red; padding-left: 5px;");
    // A long status text is cut at the window's edge rather than widening the window.
    statusText_->setMinimumWidth(0);
    // With Ignored width the label takes only the width it is given, so a long message never
    // forces the window wider.
    statusText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusUnits_ = label(bar, "StatusUnits", "");
    bar->addWidget(statusVersion_);
    bar->addWidget(statusText_, 1);
    bar->addPermanentWidget(statusUnits_);
}

// When names collide, an action always wins and replaces whatever was stored before. A menu is
// kept only if nothing else has its name yet. Any other object keeps the first entry found. For
// example, if a menu is found before its action, the menu is stored first and then replaced by the
// action.
void TfrmActivity::indexComponents() {
    for (QObject* object : findChildren<QObject*>()) {
        const std::string name = object->objectName().toStdString();
        if (name.empty()) continue;
        // A menu and its action share the name; the action carries what the view sets.
        if (qobject_cast<QMenu*>(object) && components_.count(name)) continue;
        if (auto* action = qobject_cast<QAction*>(object)) {
            components_[name] = action;
            continue;
        }
        if (!components_.count(name)) components_[name] = object;
    }
}

// Unknown names give nullptr, and apply skips those controls.
QObject* TfrmActivity::component(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Wiring

void TfrmActivity::act(const std::function<void()>& handler) {
    // While apply writes controls, a signal that reaches act is ignored, so the controller's own
    // state is not fed back to it as a user action. Every accepted action clears the upper vector
    // state before its handler runs and refreshes the whole view after it.
    if (applying_) return;
    ClearUpperVectorState();
    handler();
    refresh();
}

void TfrmActivity::connectInputs() {
    MainController& c = controller_;
    // valueChanged also fires while the user types, because Qt keeps keyboard tracking on by
    // default. Each such change reaches onEdit with the box's name and the new value.
    for (const char* name : {"edEvap", "edCond", "edSGR", "edUseSH", "edLiq", "edPressDrop", "edInlet", "edWaterOut", "edCap",
                             "edRPM", "edLoading"}) {
        auto* edit = findChild<QDoubleSpinBox*>(name);
        const std::string n = name;
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this, &c, n](double value) { act([&c, n, value] { c.onEdit(n, value); }); });
    }
    // activated fires only when the user picks an entry, so the setCurrentIndex calls in
    // applyControl never reach onChoice.
    for (const char* name : {"boxEvap", "boxCond", "boxSGR", "boxLiq", "boxUseAll", "boxGlide", "boxRPM", "rangeBox"}) {
        auto* box = findChild<QComboBox*>(name);
        const std::string n = name;
        connect(box, &QComboBox::activated, this, [this, &c, n](int index) { act([&c, n, index] { c.onChoice(n, index); }); });
    }
    connect(findChild<QPushButton*>("btnSCOP"), &QPushButton::clicked, this, [this, &c] { act([&c] { c.openScop(); }); });
    connect(findChild<QPushButton*>("btnPack"), &QPushButton::clicked, this, [this] { act([this] { openPack(); }); });
    connect(findChild<QPushButton*>("btnRunCost"), &QPushButton::clicked, this, [this] { act([this] { openSeasonalStudy(); }); });
    // The network box: the network window, its units and "Clear".
    connect(findChild<QPushButton*>("btnNetwork"), &QPushButton::clicked, this, [this, &c] { act([&c] { c.openNetwork(); }); });
    connect(findChild<QPushButton*>("btnClearPack"), &QPushButton::clicked, this, [this, &c] { act([&c] { c.clearNetwork(); }); });
    // The two name labels become clickable through a filter parented to the window. The master
    // flag tells the controller which network unit to show.
    for (auto [name, master] : {std::pair{"lblMasterName", true}, std::pair{"lblSlaveName", false}})
        findChild<QLabel*>(name)->installEventFilter(new ClickFilter(this, [this, &c, master = master] { act([&c, master] { c.showNetworkUnit(master); }); }));
    connect(findChild<QPushButton*>("btnComponents"), &QPushButton::clicked, this, [this, &c] { act([&c] { c.openComponents(); }); });
    connect(findChild<QComboBox*>("boxRefrig"), &QComboBox::activated, this, [this, &c](int i) { act([&c, i] { c.onRefrigerant(i); }); });
    connect(findChild<QComboBox*>("boxSupply"), &QComboBox::activated, this, [this, &c](int i) { act([&c, i] { c.onSupply(i); }); });
    connect(findChild<QComboBox*>("boxSelect"), &QComboBox::activated, this, [this, &c](int i) { act([&c, i] { c.onSelectModel(i); }); });
    // toggled fires both for the button that turns off and for the one that turns on. Only the one
    // turning on is forwarded, so switching costs one controller call.
    auto radio = [&](const char* name, std::function<void()> handler) {
        connect(findChild<QRadioButton*>(name), &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on) act(handler);
        });
    };
    radio("rad50Hz", [&c] { c.onFrequency(50); });
    radio("rad60Hz", [&c] { c.onFrequency(60); });
    radio("radCapacity", [&c] { c.onCapacityMode(true); });
    radio("radManual", [&c] { c.onCapacityMode(false); });
    radio("radISO", [&c] { c.onRatingStandard(true); });
    radio("radARI", [&c] { c.onRatingStandard(false); });
    connect(findChild<QCheckBox*>("chkSEPR"), &QCheckBox::toggled, this, [this, &c](bool on) { act([&c, on] { c.onErpOnly(on); }); });
    auto click = [&](const char* name, std::function<void()> handler) {
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, [this, handler] { act(handler); });
    };
    click("btnLT", [&c] { c.onPreset(PresetButton::LT); });
    click("btnMT", [&c] { c.onPreset(PresetButton::MT); });
    click("btnHT", [&c] { c.onPreset(PresetButton::HT); });
    click("btnHP1", [&c] { c.onPreset(PresetButton::HP1); });
    click("btnHP2", [&c] { c.onPreset(PresetButton::HP2); });
    click("btnHP3", [&c] { c.onPreset(PresetButton::HP3); });
    click("btnHP4", [&c] { c.onPreset(PresetButton::HP4); });
    click("btnCert", [&c] { c.onPreset(PresetButton::Certified); });
    click("btnNomCapCond", [&c] { c.onPreset(PresetButton::ValveNominal); });
    click("btnClearSys", [&c] { c.onClearSystem(); });
    click("btnEditHP", [&c] { c.openHeatPumpEditor(); });
    click("btnAdvanced", [&c] { c.onAdvanced(); });
    click("btnPrevModel", [&c] { c.onBrowse(-1); });
    click("btnNextModel", [&c] { c.onBrowse(+1); });
    click("btnPrint", [&c] { c.printDrawing(); });
    click("btnSaveDrawing", [&c] { c.saveDrawing(); });
    click("btnDwnldDraw", [&c] { c.openOnline("btnDwnldDraw"); });
    click("btn3Ddraw", [&c] { c.openOnline("btn3Ddraw"); });

    // The position in FamilyBoxDefinitions is cast to FamilyBoxId, so the definition order must
    // match the enum order. familyBoxes_ must already hold every definition's name, or at() throws
    // std::out_of_range.
    const auto& definitions = FamilyBoxDefinitions();
    for (std::size_t b = 0; b < definitions.size(); ++b) {
        SectionListBox* box = familyBoxes_.at(definitions[b].name);
        const auto id = static_cast<FamilyBoxId>(b);
        connect(box, &SectionListBox::itemToggled, this, [this, &c, id](int section, int item, bool checked) {
            act([&c, id, section, item, checked] { c.onFamilyTicked(id, section, item, checked); });
        });
    }
    // apply changes both tab widgets under signal blockers, so only the user's tab changes reach
    // the controller.
    connect(tabFamily_, &QTabWidget::currentChanged, this, [this, &c](int page) { act([&c, page] { c.onFamilyPage(page); }); });
    connect(tabActivity_, &QTabWidget::currentChanged, this, [this, &c](int tab) { act([&c, tab] { c.onResultTab(tab); }); });
    connect(notes_, &QTextBrowser::anchorClicked, this, [this, &c](const QUrl& url) {
        // A link starting with "http" (which covers https) passes the whole URL. A pure fragment
        // passes just the fragment, so "#motors" becomes "motors". Anything else passes the path,
        // so "docs/a.html" stays "docs/a.html".
        const std::string target = url.scheme().startsWith("http") ? url.toString().toStdString()
                                   : url.hasFragment() && url.path().isEmpty() ? url.fragment().toStdString()
                                                                               : url.path().toStdString();
        act([&c, target] { c.onNotesLink(target); });
    });
}

// ---------------------------------------------------------------------------------------------
// Language

void LoadProgramLanguage(const std::string& name) {
    // If no language file is found, the loaded texts are freed and the global texts are loaded
    // again. A file that is found but fails to load only reports its error.
    auto path = resolveProgramFile(name);
    std::string error;
    if (!path) {
        FreeLanguage();
        LoadGlobalTexts();
        std::fprintf(stderr, "tavrel: language file %s not found in %s; showing the built-in English texts\n", name.c_str(),
                     programFolder().c_str());
    } else if (!LoadLanguage(*path, &error)) {
        std::fprintf(stderr, "tavrel: %s; showing the built-in English texts\n", error.c_str());
    }
    // Runs in every case, so Qt's own dialogs follow whichever language ended up loaded.
    InstallQtTranslations(LanguageNumber());
}

// The program texts are loaded first, because the store's names and the refrigerant suffixes are
// then translated from them.
void ApplyLanguage(const std::string& name, db::TdataStore& store) {
    LoadProgramLanguage(name);
    // A name the language file lacks takes the built-in English, so that switching languages
    // never leaves a name of the language before.
    store.TranslateNames([](std::string_view key) -> std::optional<std::string> {
        if (auto loaded = LookupLoaded(key)) return loaded;
        if (auto english = BuiltInEnglish(key)) return std::string(*english);
        return std::nullopt;
    });
    // The suffixes are translated texts, so they must be set again after each language load.
    Trefrigerant::setSuffixes(Translate("strMidPoint"), Translate("strDewPoint"));
}

// The texts are loaded, the window recaptioned and the controller told, in that order; refresh
// then shows the texts the controller has rebuilt.
void TfrmActivity::loadLanguage(const std::string& name) {
    ApplyLanguage(name, store_);
    retranslate();
    controller_.onLanguageChanged();
    refresh();
}

void TfrmActivity::retranslate() {
    TranslateMenu(menuBar());
    TranslateWindow(this);
    // Checks the language entry whose caption matches the current language file, ignoring case;
    // the others are unchecked.
    if (languageMenu_) {
        for (QAction* a : languageMenu_->actions())
            a->setChecked(a->text().compare(qs(CurrentLanguageFile()), Qt::CaseInsensitive) == 0);
    }
    // Each tab takes its loaded text, or the English caption when the language lacks it. The array
    // has four rows, so tabFamily_ may have at most four pages.
    const char* pageKeys[][2] = {{"pageComp", "Compressors"}, {"pageCond", "Cond Units"}, {"pageVerd", "Verd"}, {"pageHP", "HP"}};
    for (int i = 0; i < tabFamily_->count(); ++i) {
        auto loaded = LookupLoaded(pageKeys[i][0]);
        tabFamily_->setTabText(i, qs(loaded ? *loaded : pageKeys[i][1]));
    }
    // The preset buttons are as narrow as their captions in this language.
    for (const char* name : {"btnLT", "btnMT", "btnHT", "btnCert", "btnHP1", "btnHP2", "btnHP3", "btnHP4"})
        if (auto* b = findChild<QPushButton*>(name)) narrow(b);
    // The chart's legend is made of texts: it is set up again when next shown.
    if (frameEnv_) {
        // Clearing the flag makes the next refreshEnvelope redraw the chart in full, not just move
        // its point.
        envelopeShown_ = false;
        frameEnv_->ReloadTexts();
    }
}

// ---------------------------------------------------------------------------------------------
// Showing the view

void TfrmActivity::refresh() {
    // The table and compare list are rebuilt before the view state is read, so apply sees them up
    // to date. The frames and the report refresh only after that state is applied.
    if (preferences_) preferences_->syncTable();
    controller_.refreshTable();
    controller_.refreshCompareList();
    apply(controller_.viewState());
    frameTable_->refresh();
    frameCompare_->refresh();
    refreshEnvelope();
    reportTab_->refresh();
}

// The envelope chart follows the model while its tab is shown: set up again for another model,
// product mode, speed or loading, else its operating point moved.
void TfrmActivity::refreshEnvelope() {
    // With another tab shown, the chart is not drawn.
    const QWidget* page = tabActivity_->currentWidget();
    if (page == nullptr || page->objectName() != "tabEnvelope") {
        // The chart holds the window's copy of its model: let go of one the window no longer has.
        if (envelopeShown_ && controller_.ratedCurrent() != envelopeModel_) {
            frameEnv_->ShowEnvelopes(nullptr, controller_.conditions(), controller_.productMode());
            envelopeShown_ = false;
            envelopeModel_ = nullptr;
        }
        return;
    }
    const TConditions& c = controller_.conditions();
    // The window's own rating of the model: the speed and loading it runs at.
    TCModel* model = controller_.ratedCurrent();
    const int mode = controller_.productMode();
    // A new model, product mode, speed or loading redraws the chart in full. Another change in
    // conditions only moves the point. For example, speed going from 50 to 60 Hz redraws, while a
    // change to a condition other than speed or loading calls MovePoint. With no change at all,
    // nothing is drawn.
    if (!envelopeShown_ || model != envelopeModel_ || mode != envelopeMode_ || c.speedHz != envelopeConditions_.speedHz ||
        c.loadingPercent != envelopeConditions_.loadingPercent) {
        frameEnv_->ShowEnvelopes(model, c, mode);
    } else if (!(c == envelopeConditions_)) {
        frameEnv_->MovePoint(c);
    }
    // Everything compared above is remembered for the next refresh.
    envelopeShown_ = true;
    envelopeModel_ = model;
    envelopeMode_ = mode;
    envelopeConditions_ = c;
}

// Only the fields the view state sets are applied; unset optionals leave the control as it is. The
// signal blocker keeps these writes from raising valueChanged, toggled and similar signals. An
// action takes only visible, enabled, checked and text. A widget is matched by type, and the first
// type that matches wins.
void TfrmActivity::applyControl(QObject* object, const Control& c) {
    const QSignalBlocker blocker(object);
    if (auto* action = qobject_cast<QAction*>(object)) {
        if (c.visible) action->setVisible(*c.visible);
        if (c.enabled) action->setEnabled(*c.enabled);
        if (c.checked) action->setChecked(*c.checked);
        if (c.text) action->setText(qs(*c.text));
        return;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return;
    if (c.hint) widget->setToolTip(qs(*c.hint));
    if (c.enabled) widget->setEnabled(*c.enabled);
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget)) {
        if (c.decimals) spin->setDecimals(*c.decimals);
        // The range is applied only when both bounds are given.
        if (c.minimum && c.maximum) spin->setRange(*c.minimum, *c.maximum);
        if (c.step) spin->setSingleStep(*c.step);
        // The value is set after the decimals and range, because the spin box rounds a value to
        // its decimals and clamps it to its range.
        if (c.value) spin->setValue(*c.value);
        // When the flag is false the style sheet is emptied, so an earlier red background does not
        // stay.
        if (c.red) spin->setStyleSheet(*c.red ? "QDoubleSpinBox { background: #ff8080; }" : "");
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        if (c.items) {
            QStringList items;
            for (const auto& item : *c.items) items << qs(item);
            QStringList current;
            for (int i = 0; i < box->count(); ++i) current << box->itemText(i);
            // The items are replaced only when they differ, because clearing the box would also
            // reset its current index.
            if (items != current) {
                box->clear();
                box->addItems(items);
            }
        }
        if (c.index) box->setCurrentIndex(*c.index);
    } else if (auto* labelWidget = qobject_cast<QLabel*>(widget)) {
        if (c.text) labelWidget->setText(qs(*c.text));
        if (c.red) labelWidget->setStyleSheet(*c.red ? "color: red;" : "");
    } else if (auto* buttonWidget = qobject_cast<QAbstractButton*>(widget)) {
        if (c.text) buttonWidget->setText(qs(*c.text));
        // Only checkable buttons take a checked state.
        if (c.checked && buttonWidget->isCheckable()) buttonWidget->setChecked(*c.checked);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (c.text) group->setTitle(qs(*c.text));
    }
    if (c.bold) {
        QFont f = widget->font();
        f.setBold(*c.bold);
        widget->setFont(f);
    }
    // Visibility is set last, after every other property.
    if (c.visible) widget->setVisible(*c.visible);
}

// Updates are switched off while the grid is filled, so it repaints once at the end.
void TfrmActivity::showGrid(QTableWidget* g, const GridRows& rows, bool heading) {
    g->setUpdatesEnabled(false);
    g->clearContents();
    // clearContents deletes the items but keeps the columns. Cells beyond the grid's column count
    // are dropped.
    g->setRowCount(static_cast<int>(rows.size()));
    const QColor fixed = palette().color(QPalette::Button);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t col = 0; col < rows[r].size() && static_cast<int>(col) < g->columnCount(); ++col) {
            auto* item = new QTableWidgetItem(qs(rows[r][col]));
            // In a two-column grid the first column holds labels, and in a grid with a heading the
            // first row is the heading; both get the button colour. For a row {"Model","X"} in a
            // two-column grid, "Model" is shaded and "X" is left-aligned.
            const bool fixedCell = (col == 0 && g->columnCount() == 2) || (heading && r == 0);
            if (fixedCell) {
                item->setBackground(fixed);
                QFont f = item->font();
                if (heading && r == 0) f.setBold(true);
                item->setFont(f);
            }
            if (col > 0 && g->columnCount() == 2) item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            g->setItem(static_cast<int>(r), static_cast<int>(col), item);
        }
    }
    g->resizeColumnsToContents();
    // Each column gets 20 px on top of its content width as padding.
    for (int col = 0; col < g->columnCount(); ++col) g->setColumnWidth(col, g->columnWidth(col) + 20);
    g->resizeRowsToContents();
    g->setUpdatesEnabled(true);
}

void TfrmActivity::showDrawing(const std::string& path) {
    // The same path is not loaded again, so refreshes that keep the drawing cost nothing.
    if (path == drawingShown_) return;
    drawingShown_ = path;
    // The previous document is closed first. An empty path therefore leaves no drawing loaded.
    document_->close();
    if (!path.empty() && document_->load(qs(path)) != QPdfDocument::Error::None) {
        // A drawing that cannot be opened is reported as no drawing.
        if (auto* error = findChild<QLabel*>("lblDrawerror")) {
            error->setText(qs(Translate("strNoDrawings")));
            error->setVisible(true);
        }
        viewer_->setVisible(false);
        // Forgetting the path lets a later call with the same path try to load it again.
        drawingShown_.clear();
    }
}

void TfrmActivity::apply(const MainViewState& view) {
    // Set for the whole write; act ignores actions until it is cleared at the end.
    applying_ = true;
    setWindowTitle(qs(view.title));
    for (const auto& [name, control] : view.controls) {
        // Names no component carries are skipped.
        if (QObject* object = component(name)) applyControl(object, control);
    }
    // The caption beside the extra input sits beside the valves' pressure drop when that is
    // shown, else beside the condensing input (ambient, discharge pressure).
    if (auto* ambient = findChild<QLabel*>("lblAmbient")) {
        const bool drop = view.control("edPressDrop").visible.value_or(false);
        QWidget* cell = drop ? ambientRowDrop_ : ambientRowCond_;
        // The label moves only when its cell changes. Moving it reparents it, and Qt hides a
        // widget when its parent changes, so its visibility is applied again.
        if (ambient->parentWidget() != cell) {
            cell->layout()->addWidget(ambient);
            ambient->setVisible(view.control("lblAmbient").visible.value_or(false));
        }
    }
    for (const FamilyBoxView& box : view.familyBoxes) {
        auto it = familyBoxes_.find(box.name);
        // Views for boxes the window lacks are ignored.
        if (it != familyBoxes_.end()) it->second->show(box);
    }
    {
        const QSignalBlocker blocker(tabFamily_);
        // Blocked so that setting the page does not call onFamilyPage.
        tabFamily_->setCurrentIndex(view.familyPage);
    }
    {
        const QSignalBlocker blocker(tabActivity_);
        // view.tabs is matched to the tabs by position, so its order must follow the tab widget's
        // order.
        for (std::size_t i = 0; i < view.tabs.size(); ++i) {
            tabActivity_->setTabVisible(static_cast<int>(i), view.tabs[i].visible);
            tabActivity_->setTabText(static_cast<int>(i), qs(view.tabs[i].caption));
        }
        tabActivity_->setCurrentIndex(view.activeTab);
    }
    showGrid(detsGrid_, view.summary, false);
    showGrid(techGrid_, view.techData, true);
    showGrid(accsGrid_, view.accessories, true);
    showGrid(motorGrid_, view.motorCodes, true);
    // The browser is reset only when the notes change, which keeps its scroll position across
    // refreshes. The search path is set before the HTML, so relative images resolve against the
    // notes folder.
    if (view.notesHtml != notesShown_) {
        notesShown_ = view.notesHtml;
        notes_->setSearchPaths({qs(view.notesFolder)});
        notes_->setHtml(qs(view.notesHtml));
    }
    // The drawing is loaded while its tab is shown.
    if (tabActivity_->currentWidget() && tabActivity_->currentWidget()->objectName() == "tabDrawing") showDrawing(view.drawingPath);
    statusVersion_->setText(qs(view.statusVersion));
    statusText_->setText(qs(view.statusText));
    statusUnits_->setText(qs(view.statusUnits));
    steadyTopPane();
    // Run after every control is written, so the pane's height follows the inputs now showing.
    topScroll_->fitHeight();
    applying_ = false;
}

// ---------------------------------------------------------------------------------------------
// Placement and closing

void TfrmActivity::applyPlacement(const WindowPlacement& p) {
    // Relaying out first makes the minimum sizes current before the geometry is set. A width below
    // 200 or a height below 150 is raised to that value.
    relayout();
    QRect rect(p.left, p.top, std::max(p.width, 200), std::max(p.height, 150));
    // A placement from another screen layout is made to fit the screen and moved onto it.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        rect.setWidth(std::min(rect.width(), area.width()));
        rect.setHeight(std::min(rect.height(), area.height()));
        // Example: an available area 1920 wide and a rect with left 1800 and width 800 give a
        // right edge of 2599. moveRight(1919) sets the left to 1120. The size was already capped
        // to the area, so the later left and top checks cannot push the rect past the other edge.
        if (rect.right() > area.right()) rect.moveRight(area.right());
        if (rect.bottom() > area.bottom()) rect.moveBottom(area.bottom());
        if (rect.left() < area.left()) rect.moveLeft(area.left());
        if (rect.top() < area.top()) rect.moveTop(area.top());
    }
    setGeometry(rect);
    // The window is maximised after setGeometry, so the rect above becomes the geometry it returns
    // to when restored.
    if (p.maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

WindowPlacement TfrmActivity::placement() const {
    WindowPlacement p;
    // While maximised, the restored geometry is saved together with the maximised flag, so
    // restoring brings back both.
    const QRect g = isMaximized() ? normalGeometry() : geometry();
    p.left = g.left();
    p.top = g.top();
    p.width = g.width();
    p.height = g.height();
    p.maximised = isMaximized();
    return p;
}

void TfrmActivity::closeEvent(QCloseEvent* event) {
    // When the controller refuses, the close is ignored and the view refreshed, so any state
    // changed while the controller decided is shown.
    if (!controller_.closeRequested()) {
        event->ignore();
        refresh();
        return;
    }
    if (!settingsPath_.empty()) {
        std::string error;
        // The settings are written only when a path was given. A failure shows a warning but does
        // not stop the close.
        if (!controller_.writeSettings(settingsPath_, placement(), &error))
            QMessageBox::warning(this, qs(Translate("strTavrel")),
                                 qs("The settings could not be saved (" + error + "); the previous settings file is kept."));
    }
    event->accept();
}

}  // namespace tavrel::ui
