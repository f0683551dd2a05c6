#include "ui/main_window.h"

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
#include <utility>

namespace tavrel::ui {

// The top pane: it scrolls sideways when the window is narrower than its inputs, so that the
// inputs never widen the window, and it is exactly as high as its inputs (plus the scroll bar
// while that shows).
class SidewaysScroll : public QScrollArea {
public:
    explicit SidewaysScroll(QWidget* parent) : QScrollArea(parent) {
        setObjectName("scrollTop");
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {widget() ? widget()->sizeHint().width() : 0, height()}; }
    QSize minimumSizeHint() const override { return {0, height()}; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool handled = QScrollArea::eventFilter(watched, event);
        if (watched == widget() && event->type() == QEvent::LayoutRequest) fitHeight();
        return handled;
    }
    // Follows the height of the inputs.
    void fitHeight() {
        if (!widget()) return;
        const QSize need = widget()->minimumSizeHint();
        int h = std::max(need.height(), widget()->sizeHint().height());
        if (need.width() > viewport()->width()) h += horizontalScrollBar()->sizeHint().height();
        if (h == height()) return;
        setFixedHeight(h);
        // The main window keeps the minimum size of its central widget cached: a pane that got
        // lower must lower the window's minimum too, or the window could not be made that low.
        if (QLayout* l = window()->layout()) l->invalidate();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fitHeight();
    }
};

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

template <class W>
W* make(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const char* caption) {
    auto* l = make<QLabel>(parent, name);
    l->setText(caption);
    return l;
}

// Two radio buttons that exclude each other.
std::pair<QRadioButton*, QRadioButton*> radioPair(QWidget* parent, const char* firstName, const char* firstCaption,
                                                  const char* secondName, const char* secondCaption) {
    auto* group = new QButtonGroup(parent);
    auto* first = make<QRadioButton>(parent, firstName);
    first->setText(firstCaption);
    auto* second = make<QRadioButton>(parent, secondName);
    second->setText(secondCaption);
    group->addButton(first);
    group->addButton(second);
    return {first, second};
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, bool checkable = false) {
    auto* b = make<QPushButton>(parent, name);
    b->setText(caption);
    b->setCheckable(checkable);
    b->setAutoDefault(false);
    return b;
}

QDoubleSpinBox* number(QWidget* parent, const char* name) {
    auto* e = make<QDoubleSpinBox>(parent, name);
    e->setKeyboardTracking(false);  // one change per finished entry
    e->setRange(-1e6, 1e6);
    e->setDecimals(1);
    e->setMinimumWidth(80);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = make<QComboBox>(parent, name);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

QTableWidget* grid(QWidget* parent, const char* name, int columns) {
    auto* g = make<QTableWidget>(parent, name);
    g->setColumnCount(columns);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->setShowGrid(true);
    g->setWordWrap(false);
    return g;
}


// A push button as narrow as its caption (the preset buttons), below the style's usual minimum.
void narrow(QPushButton* b) { b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24); }

struct TabPage {
    const char* name;
    const char* caption;
};
constexpr TabPage kResultTabs[] = {
    {"tabSummary", "Summary"},      {"tabTable", "Table"},          {"tabEnvelope", "Envelope"}, {"tabDrawing", "Drawing"},
    {"tabCompare", "Selection List"}, {"tabOutput", "Report"},       {"tabTech", "Tech Data"},    {"tabAccess", "Accessories"},
    {"tabMotorcode", "Motor Codes"}, {"tabNotes", "Notes"},
};

}  // namespace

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
    top->installEventFilter(topScroll_);
    buildBottom(bottom);
    buildStatusBar();
    indexComponents();
    connectInputs();
    controller_.setLanguageLoader([this](const std::string& name) { loadLanguage(name); });
    preferences_ = std::make_unique<PreferencesHost>(*this, controller_, store_);
    retranslate();
    refresh();
    // Until now every component was shown: the sizes cached for that state are dropped, so that
    // the window may take any size its visible components allow.
    relayout();
}

void TfrmActivity::relayout() {
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    topScroll_->fitHeight();
    centralWidget()->updateGeometry();
    if (QLayout* l = layout()) {
        l->invalidate();
        l->activate();
    }
}

TfrmActivity::~TfrmActivity() { controller_.setLanguageLoader(nullptr); }

// ---------------------------------------------------------------------------------------------
// Building

void TfrmActivity::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");
    auto menu = [&](QMenu* parent, const char* name, const char* caption) {
        QMenu* m = parent ? parent->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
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
    QAction* exit = entry(file, "mnuFileExit", "E&xit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* config = menu(nullptr, "mnuConfig", "&Preferences");
    unitsMenu_ = menu(config, "mnuConfigUnits", "&Units");
    auto* units = new QActionGroup(this);
    const std::pair<const char*, int> systems[] = {{"mnuConfigUnitsSI", kUnitsSI}, {"mnuConfigUnitsImperial", kUnitsImperial},
                                                   {"mnuConfigUnitsKCal", kUnitsKCal}};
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
    for (int page = 0; page < 4; ++page) {
        QAction* a = entry(config, pages[page].first, pages[page].second);
        connect(a, &QAction::triggered, this, [this, page] { preferences_->open(page); });
    }
    entry(config, "mnuShowAllHeat", "Show all heat pumps");

    QMenu* view = menu(nullptr, "mnuView", "&View");
    entry(view, "mnuViewProject", "&Project Details...", [&c] { c.editProjectDetails(); });
    entry(view, "mnuViewRefProp", "&Refrigerant Properties...", [&c] { c.showRefrigerantProperties(); });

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
    for (const char* name : {"mnuTavrel8", "mnuWebSite", "mnuDownload"}) {
        const std::string n = name;
        entry(online, name, name, [&c, n] { c.openOnline(n); });
    }

    QMenu* help = menu(nullptr, "mnuHelp", "&Help");
    entry(help, "mnuHelpHelp", "&Contents", [&c] { c.showHelp(false); });
    QAction* context = entry(help, "mnuHelpContext", "Context Help", [&c] { c.showHelp(true); });
    context->setShortcut(QKeySequence::HelpContents);
    connect(entry(help, "mnuHelpAbout", "&About..."), &QAction::triggered, this, [this] { preferences_->showAbout(); });
    connect(entry(help, "mnuDisclaimer", "Disclaimer"), &QAction::triggered, this, [this] { preferences_->showDisclaimer(); });
    // F1 opens the help at the window's context even while the entry is hidden.
    auto* f1 = new QAction(this);
    f1->setShortcut(QKeySequence::HelpContents);
    addAction(f1);
    connect(f1, &QAction::triggered, this, [this] { act([this] { controller_.showHelp(true); }); });
}

void TfrmActivity::buildTop(QWidget* top) {
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);

    // Refrigerant, supply, speed and loading, glide reference.
    auto* db = make<QGroupBox>(top, "boxDB");
    auto* g = new QGridLayout(db);
    g->addWidget(label(db, "lblRefrig", "Refrigerant"), 0, 0);
    g->addWidget(combo(db, "boxRefrig"), 0, 1, 1, 2);
    g->addWidget(label(db, "lblSupply", "Supply"), 1, 0);
    g->addWidget(combo(db, "boxSupply"), 1, 1, 1, 2);
    auto [r50, r60] = radioPair(db, "rad50Hz", "50 Hz", "rad60Hz", "60 Hz");
    g->addWidget(r50, 2, 1);
    g->addWidget(r60, 2, 2);
    g->addWidget(combo(db, "boxGlide"), 3, 1, 1, 2);
    g->addWidget(number(db, "edRPM"), 4, 0);
    g->addWidget(combo(db, "boxRPM"), 4, 1);
    g->addWidget(label(db, "lblHz", "Speed Hz"), 4, 2);
    g->addWidget(number(db, "edLoading"), 5, 0);
    g->addWidget(label(db, "lblLoading", "% Load"), 5, 1);
    g->addWidget(button(db, "btnEditHP", "Edit HP"), 6, 1);
    g->setRowStretch(7, 1);
    // The first column: refrigerant and supply, below them the network totals or the line
    // losses when they show (they never widen the row).
    auto* first = new QVBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(db);
    row->addLayout(first);

    // Condition inputs of compressors, condensing units and valves.
    auto* ops = make<QGroupBox>(top, "panelCompOps");
    conditionGrid_ = new QGridLayout(ops);
    QGridLayout* cg = conditionGrid_;
    auto captionCell = [&](std::initializer_list<QWidget*> widgets) {
        auto* cell = new QWidget(ops);
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets) {
            w->setParent(cell);
            h->addWidget(w);
        }
        return cell;
    };
    cg->addWidget(captionCell({combo(ops, "boxEvap"), label(ops, "lblEvap", "Evaporating Temp")}), 0, 0);
    cg->addWidget(number(ops, "edEvap"), 0, 1);
    ambientRowCond_ = captionCell({combo(ops, "boxCond"), label(ops, "lblAmbient", "Ambient")});
    cg->addWidget(ambientRowCond_, 1, 0);
    cg->addWidget(number(ops, "edCond"), 1, 1);
    cg->addWidget(captionCell({combo(ops, "boxSGR")}), 2, 0);
    cg->addWidget(number(ops, "edSGR"), 2, 1);
    cg->addWidget(captionCell({combo(ops, "boxUseAll")}), 3, 0);
    cg->addWidget(number(ops, "edUseSH"), 3, 1);
    cg->addWidget(captionCell({combo(ops, "boxLiq"), label(ops, "lblCoolGas", "Cool gas temp")}), 4, 0);
    cg->addWidget(number(ops, "edLiq"), 4, 1);
    ambientRowDrop_ = captionCell({});
    cg->addWidget(ambientRowDrop_, 5, 0);
    cg->addWidget(number(ops, "edPressDrop"), 5, 1);
    // The rating standard and the preset buttons on two lines. The certified button keeps its
    // place while hidden, so that nothing moves when it shows.
    auto* standards = new QWidget(ops);
    auto* sh1 = new QHBoxLayout(standards);
    sh1->setContentsMargins(0, 0, 0, 0);
    auto [iso, ari] = radioPair(standards, "radISO", "EN", "radARI", "ARI");
    sh1->addWidget(iso);
    sh1->addWidget(ari);
    sh1->addStretch(1);
    sh1->addWidget(button(standards, "btnNomCapCond", "Nominal", true));
    sh1->addWidget(button(standards, "btnAdvanced", "Advanced..."));
    cg->addWidget(standards, 6, 0, 1, 2);
    auto* presets = new QWidget(ops);
    auto* ph = new QHBoxLayout(presets);
    ph->setContentsMargins(0, 0, 0, 0);
    for (auto [name, caption] : {std::pair{"btnLT", "LT"}, std::pair{"btnMT", "MT"}, std::pair{"btnHT", "HT"}, std::pair{"btnCert", "Cert"}}) {
        QPushButton* b = button(presets, name, caption, true);
        narrow(b);
        ph->addWidget(b);
    }
    if (auto* cert = presets->findChild<QPushButton*>("btnCert")) {
        QSizePolicy keep = cert->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        cert->setSizePolicy(keep);
    }
    ph->addStretch(1);
    cg->addWidget(presets, 7, 0, 1, 2);
    cg->setRowStretch(8, 1);
    row->addWidget(ops);

    // Heat-pump inputs.
    auto* pump = make<QGroupBox>(top, "panelPumpOps");
    auto* pg = new QGridLayout(pump);
    pg->addWidget(label(pump, "lblBrineInlet", "Brine Inlet Temp"), 0, 0);
    pg->addWidget(number(pump, "edInlet"), 0, 1);
    pg->addWidget(label(pump, "lblWaterOut", "Water Outlet Temp"), 1, 0);
    pg->addWidget(number(pump, "edWaterOut"), 1, 1);
    auto* hpButtons = new QWidget(pump);
    auto* hb = new QHBoxLayout(hpButtons);
    hb->setContentsMargins(0, 0, 0, 0);
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "btnHP" + std::to_string(i);
        QPushButton* b = button(hpButtons, name.c_str(), ("A" + std::to_string(i)).c_str(), true);
        narrow(b);
        hb->addWidget(b);
    }
    pg->addWidget(hpButtons, 2, 0, 1, 2);
    auto* pnlHP = make<QWidget>(pump, "pnlHP");
    auto* hv = new QVBoxLayout(pnlHP);
    hv->setContentsMargins(0, 0, 0, 0);
    hv->addWidget(label(pnlHP, "lblHPsuperheat", ""));
    hv->addWidget(label(pnlHP, "lblHPsubcool", ""));
    pg->addWidget(pnlHP, 3, 0, 1, 2);
    pg->setRowStretch(4, 1);
    row->addWidget(pump);

    // Selection by capacity or by hand.
    auto* cap = make<QGroupBox>(top, "boxCap");
    auto* sg = new QGridLayout(cap);
    auto [radCap, radMan] = radioPair(cap, "radCapacity", "Required Capacity", "radManual", "Manual Selection");
    sg->addWidget(radCap, 0, 0, 1, 2);
    auto* edCap = number(cap, "edCap");
    edCap->setDecimals(2);
    sg->addWidget(edCap, 1, 0);
    sg->addWidget(label(cap, "lblCapunits", "kW"), 1, 1);
    sg->addWidget(radMan, 2, 0, 1, 2);
    // Model names and range texts do not set the width: it stays when the lists change.
    for (auto [name, rowIndex] : {std::pair{"boxSelect", 3}, std::pair{"rangeBox", 4}}) {
        QComboBox* box = combo(cap, name);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(18);
        QSizePolicy keep = box->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        box->setSizePolicy(keep);
        sg->addWidget(box, rowIndex, 0, 1, 2);
    }
    auto* erp = make<QCheckBox>(cap, "chkSEPR");
    erp->setText("ErP models only");
    sg->addWidget(erp, 5, 0, 1, 2);
    auto* studies = new QWidget(cap);
    auto* sh = new QGridLayout(studies);
    sh->setContentsMargins(0, 0, 0, 0);
    int position = 0;
    for (auto [name, caption] : {std::pair{"btnNetwork", "Network"}, std::pair{"btnPack", "Pack"}, std::pair{"btnSCOP", "SCOP"},
                                 std::pair{"btnRunCost", "Cost"}, std::pair{"btnComponents", "Components"}}) {
        sh->addWidget(button(studies, name, caption), position / 3, position % 3);
        ++position;
    }
    sg->addWidget(studies, 6, 0, 1, 2);
    sg->setRowStretch(7, 1);
    row->addWidget(cap);

    // Network totals and line losses.
    auto* net = make<QGroupBox>(top, "netBox");
    auto* nv = new QVBoxLayout(net);
    nv->addWidget(label(net, "lblMasterName", ""));
    nv->addWidget(label(net, "lblSlaveName", ""));
    for (const char* name : {"lblNetCap", "lblNetPower", "lblNetCOP"}) nv->addWidget(label(net, name, ""));
    nv->addWidget(label(net, "lblNetError", ""));
    nv->addWidget(button(net, "btnClearPack", "Clear"));
    first->addWidget(net);
    auto* losses = make<QGroupBox>(top, "grpLosses");
    losses->setTitle("Line Losses");
    auto* lv = new QVBoxLayout(losses);
    for (const char* name : {"lblSuctLoss", "lblDiscLoss", "lblLiqRise"}) {
        QLabel* l = label(losses, name, "");
        l->setWordWrap(true);
        lv->addWidget(l);
    }
    lv->addWidget(button(losses, "btnClearSys", "Close"));
    first->addWidget(losses);
    first->addStretch(1);
    row->addStretch(1);
}

void TfrmActivity::buildBottom(QWidget* bottom) {
    auto* layout = new QHBoxLayout(bottom);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, bottom);
    splitter->setObjectName("Splitter1");
    layout->addWidget(splitter);

    // Family pages.
    tabFamily_ = make<QTabWidget>(splitter, "tabFamily");
    const struct {
        const char* page;
        const char* caption;
        std::vector<const char*> boxes;
    } pages[] = {
        {"pageComp", "Compressors", {"boxScroll", "boxSemi"}},
        {"pageCond", "Cond Units", {"boxCUscroll", "boxCUEasy", "boxCUzpt"}},
        {"pageVerd", "Verd", {"boxVerd"}},
        {"pageHP", "HP", {"boxBrine", "boxAir"}},
    };
    for (const auto& p : pages) {
        auto* page = make<QWidget>(tabFamily_, p.page);
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(2, 2, 2, 2);
        for (const char* boxName : p.boxes) {
            auto* box = new SectionListBox(page);
            box->setObjectName(boxName);
            box->setMinimumHeight(48);  // three boxes on a page still fit a low window
            v->addWidget(box);
            familyBoxes_[boxName] = box;
        }
        tabFamily_->addTab(page, p.caption);
    }
    splitter->addWidget(tabFamily_);

    // The model and its result tabs.
    auto* right = new QWidget(splitter);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    auto* panelModel = make<QWidget>(right, "PanelModel");
    auto* mh = new QHBoxLayout(panelModel);
    mh->setContentsMargins(0, 0, 0, 0);
    mh->addWidget(button(panelModel, "btnPrevModel", "<"));
    auto* model = label(panelModel, "lblModel", "");
    QFont big = model->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    model->setFont(big);
    mh->addWidget(model);
    mh->addWidget(button(panelModel, "btnNextModel", ">"));
    mh->addWidget(label(panelModel, "lblNetModel", ""));
    mh->addStretch(1);
    rv->addWidget(panelModel);

    tabActivity_ = make<QTabWidget>(right, "tabActivity");
    for (const TabPage& t : kResultTabs) {
        auto* page = make<QWidget>(tabActivity_, t.name);
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        const std::string name = t.name;
        if (name == "tabSummary") {
            // The summary takes the height of its tab: long summaries (condensing units with
            // their seasonal ratios, vapour injection) need no inner scroll bar.
            detsGrid_ = grid(page, "detsGrid", 2);
            v->addWidget(detsGrid_, 1);
            v->addWidget(label(page, "lblSEPRmsg", ""));
            v->addWidget(label(page, "lblError01", ""));
            v->addStretch(0);  // takes the height while the grid is hidden
        } else if (name == "tabTable") {
            frameTable_ = new TframeTable(controller_.tableView(), page);
            v->addWidget(frameTable_, 1);
        } else if (name == "tabEnvelope") {
            frameEnv_ = new TframeEnv(page);
            v->addWidget(frameEnv_, 1);
        } else if (name == "tabDrawing") {
            auto* pane = make<QWidget>(page, "DrawingPane");
            auto* dh = new QHBoxLayout(pane);
            dh->setContentsMargins(0, 0, 0, 0);
            dh->addWidget(button(pane, "btnDwnldDraw", "Download all Drawings"));
            dh->addWidget(button(pane, "btnVwDrawWeb", "View on Web"));
            dh->addWidget(button(pane, "btnPrint", "Print"));
            dh->addWidget(button(pane, "btnSaveDrawing", "Save as..."));
            dh->addWidget(button(pane, "btn3Ddraw", "3D Drawings"));
            dh->addStretch(1);
            v->addWidget(pane);
            v->addWidget(label(page, "lblError04", ""));
            v->addWidget(label(page, "lblDrawerror", ""));
            v->addWidget(label(page, "lblDrawDownload", ""));
            viewer_ = make<QPdfView>(page, "viewer");
            document_ = new QPdfDocument(this);
            viewer_->setDocument(document_);
            viewer_->setPageMode(QPdfView::PageMode::MultiPage);
            viewer_->setZoomMode(QPdfView::ZoomMode::FitInView);
            v->addWidget(viewer_, 1);
        } else if (name == "tabCompare") {
            frameCompare_ = new TframeCompare(controller_.compareList(), [this](const std::function<void()>& f) { act(f); }, page);
            v->addWidget(frameCompare_, 1);
        } else if (name == "tabOutput") {
            reportTab_ = new ReportTab(controller_, page);
            reportTab_->afterReport = [this] { refresh(); };
            v->addWidget(reportTab_, 1);
        } else if (name == "tabTech") {
            techGrid_ = grid(page, "techGrid", 2);
            v->addWidget(techGrid_);
            v->addWidget(label(page, "lblNoTechData", "No technical data available"));
            v->addWidget(label(page, "lblError07", ""));
        } else if (name == "tabAccess") {
            accsGrid_ = grid(page, "accsGrid", 2);
            v->addWidget(accsGrid_);
            v->addWidget(label(page, "lblNoAccs", ""));
            v->addWidget(label(page, "lblError08", ""));
        } else if (name == "tabMotorcode") {
            motorGrid_ = grid(page, "gridMotorCode", 6);
            v->addWidget(motorGrid_);
        } else if (name == "tabNotes") {
            notes_ = make<QTextBrowser>(page, "theNotes");
            notes_->setOpenLinks(false);
            v->addWidget(notes_);
        }
        if (name != "tabSummary" && name != "tabDrawing" && name != "tabNotes" && name != "tabTable" && name != "tabEnvelope" &&
            name != "tabOutput" && name != "tabCompare")
            v->addStretch(1);
        tabActivity_->addTab(page, t.caption);
    }
    rv->addWidget(tabActivity_, 1);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 520});
    splitter->setChildrenCollapsible(false);
    tabFamily_->setMinimumWidth(230);
}

void TfrmActivity::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("Status");
    statusVersion_ = label(bar, "StatusVersion", "");
    statusText_ = label(bar, "StatusText", "");
    statusText_->setStyleSheet("color: red; padding-left: 5px;");
    // A long status text is cut at the window's edge rather than widening the window.
    statusText_->setMinimumWidth(0);
    statusText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusUnits_ = label(bar, "StatusUnits", "");
    bar->addWidget(statusVersion_);
    bar->addWidget(statusText_, 1);
    bar->addPermanentWidget(statusUnits_);
}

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

QObject* TfrmActivity::component(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Wiring

void TfrmActivity::act(const std::function<void()>& handler) {
    if (applying_) return;
    ClearUpperVectorState();
    handler();
    refresh();
}

void TfrmActivity::connectInputs() {
    MainController& c = controller_;
    for (const char* name : {"edEvap", "edCond", "edSGR", "edUseSH", "edLiq", "edPressDrop", "edInlet", "edWaterOut", "edCap",
                             "edRPM", "edLoading"}) {
        auto* edit = findChild<QDoubleSpinBox*>(name);
        const std::string n = name;
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this, &c, n](double value) { act([&c, n, value] { c.onEdit(n, value); }); });
    }
    for (const char* name : {"boxEvap", "boxCond", "boxSGR", "boxLiq", "boxUseAll", "boxGlide", "boxRPM", "rangeBox"}) {
        auto* box = findChild<QComboBox*>(name);
        const std::string n = name;
        connect(box, &QComboBox::activated, this, [this, &c, n](int index) { act([&c, n, index] { c.onChoice(n, index); }); });
    }
    connect(findChild<QPushButton*>("btnSCOP"), &QPushButton::clicked, this, [this, &c] { act([&c] { c.openScop(); }); });
    connect(findChild<QPushButton*>("btnPack"), &QPushButton::clicked, this, [this] { act([this] { openPack(); }); });
    // The network box: the network window, its units and "Clear".
    connect(findChild<QPushButton*>("btnNetwork"), &QPushButton::clicked, this, [this, &c] { act([&c] { c.openNetwork(); }); });
    connect(findChild<QPushButton*>("btnClearPack"), &QPushButton::clicked, this, [this, &c] { act([&c] { c.clearNetwork(); }); });
    for (auto [name, master] : {std::pair{"lblMasterName", true}, std::pair{"lblSlaveName", false}})
        findChild<QLabel*>(name)->installEventFilter(new ClickFilter(this, [this, &c, master = master] { act([&c, master] { c.showNetworkUnit(master); }); }));
    connect(findChild<QPushButton*>("btnComponents"), &QPushButton::clicked, this, [this, &c] { act([&c] { c.openComponents(); }); });
    connect(findChild<QComboBox*>("boxRefrig"), &QComboBox::activated, this, [this, &c](int i) { act([&c, i] { c.onRefrigerant(i); }); });
    connect(findChild<QComboBox*>("boxSupply"), &QComboBox::activated, this, [this, &c](int i) { act([&c, i] { c.onSupply(i); }); });
    connect(findChild<QComboBox*>("boxSelect"), &QComboBox::activated, this, [this, &c](int i) { act([&c, i] { c.onSelectModel(i); }); });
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

    const auto& definitions = FamilyBoxDefinitions();
    for (std::size_t b = 0; b < definitions.size(); ++b) {
        SectionListBox* box = familyBoxes_.at(definitions[b].name);
        const auto id = static_cast<FamilyBoxId>(b);
        connect(box, &SectionListBox::itemToggled, this, [this, &c, id](int section, int item, bool checked) {
            act([&c, id, section, item, checked] { c.onFamilyTicked(id, section, item, checked); });
        });
    }
    connect(tabFamily_, &QTabWidget::currentChanged, this, [this, &c](int page) { act([&c, page] { c.onFamilyPage(page); }); });
    connect(tabActivity_, &QTabWidget::currentChanged, this, [this, &c](int tab) { act([&c, tab] { c.onResultTab(tab); }); });
    connect(notes_, &QTextBrowser::anchorClicked, this, [this, &c](const QUrl& url) {
        const std::string target = url.scheme().startsWith("http") ? url.toString().toStdString()
                                   : url.hasFragment() && url.path().isEmpty() ? url.fragment().toStdString()
                                                                               : url.path().toStdString();
        act([&c, target] { c.onNotesLink(target); });
    });
}

// ---------------------------------------------------------------------------------------------
// Language

void ApplyLanguage(const std::string& name, db::TdataStore& store) {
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
    store.TranslateNames([](std::string_view key) { return LookupLoaded(key); });
    Trefrigerant::setSuffixes(Translate("strMidPoint"), Translate("strDewPoint"));
}

void TfrmActivity::loadLanguage(const std::string& name) {
    ApplyLanguage(name, store_);
    retranslate();
    controller_.onLanguageChanged();
    refresh();
}

void TfrmActivity::retranslate() {
    TranslateMenu(menuBar());
    TranslateWindow(this);
    if (languageMenu_) {
        for (QAction* a : languageMenu_->actions())
            a->setChecked(a->text().compare(qs(CurrentLanguageFile()), Qt::CaseInsensitive) == 0);
    }
    const char* pageKeys[][2] = {{"pageComp", "Compressors"}, {"pageCond", "Cond Units"}, {"pageVerd", "Verd"}, {"pageHP", "HP"}};
    for (int i = 0; i < tabFamily_->count(); ++i) {
        auto loaded = LookupLoaded(pageKeys[i][0]);
        tabFamily_->setTabText(i, qs(loaded ? *loaded : pageKeys[i][1]));
    }
    // The chart's legend is made of texts: it is set up again when next shown.
    if (frameEnv_) {
        envelopeShown_ = false;
        frameEnv_->ReloadTexts();
    }
}

// ---------------------------------------------------------------------------------------------
// Showing the view

void TfrmActivity::refresh() {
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
    const QWidget* page = tabActivity_->currentWidget();
    if (page == nullptr || page->objectName() != "tabEnvelope") return;
    const TConditions& c = controller_.conditions();
    TCModel* model = controller_.currentModel();
    const int mode = controller_.productMode();
    if (!envelopeShown_ || model != envelopeModel_ || mode != envelopeMode_ || c.speedHz != envelopeConditions_.speedHz ||
        c.loadingPercent != envelopeConditions_.loadingPercent) {
        frameEnv_->ShowEnvelopes(model, c, mode);
    } else if (!(c == envelopeConditions_)) {
        frameEnv_->MovePoint(c);
    }
    envelopeShown_ = true;
    envelopeModel_ = model;
    envelopeMode_ = mode;
    envelopeConditions_ = c;
}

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
        if (c.minimum && c.maximum) spin->setRange(*c.minimum, *c.maximum);
        if (c.step) spin->setSingleStep(*c.step);
        if (c.value) spin->setValue(*c.value);
        if (c.red) spin->setStyleSheet(*c.red ? "QDoubleSpinBox { background: #ff8080; }" : "");
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        if (c.items) {
            QStringList items;
            for (const auto& item : *c.items) items << qs(item);
            QStringList current;
            for (int i = 0; i < box->count(); ++i) current << box->itemText(i);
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
        if (c.checked && buttonWidget->isCheckable()) buttonWidget->setChecked(*c.checked);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (c.text) group->setTitle(qs(*c.text));
    }
    if (c.bold) {
        QFont f = widget->font();
        f.setBold(*c.bold);
        widget->setFont(f);
    }
    if (c.visible) widget->setVisible(*c.visible);
}

void TfrmActivity::showGrid(QTableWidget* g, const GridRows& rows, bool heading) {
    g->setUpdatesEnabled(false);
    g->clearContents();
    g->setRowCount(static_cast<int>(rows.size()));
    const QColor fixed = palette().color(QPalette::Button);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t col = 0; col < rows[r].size() && static_cast<int>(col) < g->columnCount(); ++col) {
            auto* item = new QTableWidgetItem(qs(rows[r][col]));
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
    for (int col = 0; col < g->columnCount(); ++col) g->setColumnWidth(col, g->columnWidth(col) + 20);
    g->resizeRowsToContents();
    g->setUpdatesEnabled(true);
}

void TfrmActivity::showDrawing(const std::string& path) {
    if (path == drawingShown_) return;
    drawingShown_ = path;
    document_->close();
    if (!path.empty() && document_->load(qs(path)) != QPdfDocument::Error::None) {
        // A drawing that cannot be opened is reported as no drawing.
        if (auto* error = findChild<QLabel*>("lblDrawerror")) {
            error->setText(qs(Translate("strNoDrawings")));
            error->setVisible(true);
        }
        viewer_->setVisible(false);
        drawingShown_.clear();
    }
}

void TfrmActivity::apply(const MainViewState& view) {
    applying_ = true;
    setWindowTitle(qs(view.title));
    for (const auto& [name, control] : view.controls) {
        if (QObject* object = component(name)) applyControl(object, control);
    }
    // The caption beside the extra input sits beside the valves' pressure drop when that is
    // shown, else beside the condensing input (ambient, discharge pressure).
    if (auto* ambient = findChild<QLabel*>("lblAmbient")) {
        const bool drop = view.control("edPressDrop").visible.value_or(false);
        QWidget* cell = drop ? ambientRowDrop_ : ambientRowCond_;
        if (ambient->parentWidget() != cell) {
            cell->layout()->addWidget(ambient);
            ambient->setVisible(view.control("lblAmbient").visible.value_or(false));
        }
    }
    for (const FamilyBoxView& box : view.familyBoxes) {
        auto it = familyBoxes_.find(box.name);
        if (it != familyBoxes_.end()) it->second->show(box);
    }
    {
        const QSignalBlocker blocker(tabFamily_);
        tabFamily_->setCurrentIndex(view.familyPage);
    }
    {
        const QSignalBlocker blocker(tabActivity_);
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
    topScroll_->fitHeight();
    applying_ = false;
}

// ---------------------------------------------------------------------------------------------
// Placement and closing

void TfrmActivity::applyPlacement(const WindowPlacement& p) {
    relayout();
    QRect rect(p.left, p.top, std::max(p.width, 200), std::max(p.height, 150));
    // A placement from another screen layout is made to fit the screen and moved onto it.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        rect.setWidth(std::min(rect.width(), area.width()));
        rect.setHeight(std::min(rect.height(), area.height()));
        if (rect.right() > area.right()) rect.moveRight(area.right());
        if (rect.bottom() > area.bottom()) rect.moveBottom(area.bottom());
        if (rect.left() < area.left()) rect.moveLeft(area.left());
        if (rect.top() < area.top()) rect.moveTop(area.top());
    }
    setGeometry(rect);
    if (p.maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

WindowPlacement TfrmActivity::placement() const {
    WindowPlacement p;
    const QRect g = isMaximized() ? normalGeometry() : geometry();
    p.left = g.left();
    p.top = g.top();
    p.width = g.width();
    p.height = g.height();
    p.maximised = isMaximized();
    return p;
}

void TfrmActivity::closeEvent(QCloseEvent* event) {
    if (!controller_.closeRequested()) {
        event->ignore();
        refresh();
        return;
    }
    if (!settingsPath_.empty()) {
        std::string error;
        if (!controller_.writeSettings(settingsPath_, placement(), &error))
            QMessageBox::warning(this, qs(Translate("strTavrel")),
                                 qs("The settings could not be saved (" + error + "); the previous settings file is kept."));
    }
    event->accept();
}

}  // namespace tavrel::ui
