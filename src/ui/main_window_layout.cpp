// The main window's panes: the inputs at the top and the lists and result tabs below.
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
#include <QHash>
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
#include <QStyle>
#include <QStyleOption>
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

using namespace window_detail;

namespace {

// A caption as wide as it may become in any unit system: a unit label at its end (or before a
// colon) is replaced by the widest label of the same quantity.
QString widestUnitVariant(const QString& text, const QFontMetrics& fm) {
    // Worked out once per caption: the window asks on every refresh.
    static QHash<QString, QString> known;
    // Results are reused by caption text, so a caption seen before skips the search below; the
    // window asks again on every refresh.
    if (auto it = known.constFind(text); it != known.constEnd()) return *it;
    // The caption itself is the starting best, so the result is never narrower than the text as
    // given, and a caption that matches no unit label comes back unchanged.
    QString best = text;
    int bestWidth = fm.horizontalAdvance(text);
    // Every quantity kind from 0 to 60 is tried in each unit system from 1 to 3, and every label
    // that matches is varied, so a caption that matches labels of several kinds ends with the
    // widest variant over all of them.
    for (int kind = 0; kind <= 60; ++kind) {
        for (int system = 1; system <= 3; ++system) {
            const QString unit = qs(UnitLabel(kind, system));
            // A kind or system without a label gives an empty string and is skipped before any
            // matching.
            if (unit.isEmpty()) continue;
            int at = -1;
            // Three places count as a unit: the whole caption, the end after a space, or the first
            // place before a colon after a space. For example, with the label "kW", "Capacity kW"
            // (11 characters) gives at = 11 - 2 = 9, and "Power kW: total" finds " kW:" at 5, so
            // at = 6, just past the space.
            if (text == unit)
                at = 0;
            else if (text.endsWith(" " + unit))
                at = static_cast<int>(text.size() - unit.size());
            else if (int colon = static_cast<int>(text.indexOf(" " + unit + ":")); colon >= 0)
                at = colon + 1;
            // This label is not in the caption, so the next one is tried.
            if (at < 0) continue;
            // The matched label is swapped in turn for the same quantity's label in each system,
            // its own included, and only a variant wider in this font than the best so far
            // replaces it.
            for (int other = 1; other <= 3; ++other) {
                QString variant = text;
                variant.replace(at, unit.size(), qs(UnitLabel(kind, other)));
                const int width = fm.horizontalAdvance(variant);
                if (width > bestWidth) {
                    best = variant;
                    bestWidth = width;
                }
            }
        }
    }
    // Stored whether or not a wider variant was found, so captions without units are also answered
    // from the cache next time.
    known.insert(text, best);
    return best;
}

// The width a component takes with its widest caption in any unit system.
int steadyWidth(const QWidget* w) {
    // A combo box is measured by its widest item, with each item widened to its widest unit
    // variant; an empty box measures no text and so gets its style's empty size or its size hint.
    if (const auto* box = qobject_cast<const QComboBox*>(w)) {
        int text = 0;
        for (int i = 0; i < box->count(); ++i)
            text = std::max(text, box->fontMetrics().horizontalAdvance(widestUnitVariant(box->itemText(i), box->fontMetrics())));
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        // The 4 pixels of slack are added to the text width before the style adds the frame, arrow
        // and margins for a box of this editability.
        const QSize contents(text + 4, box->fontMetrics().height());
        // The size hint still wins when it is wider, so the result is never below what Qt would
        // give the box.
        return std::max(box->sizeHint().width(),
                        box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, box).width());
    }
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        // Margins on both sides plus the margin and indent on both sides; the sum is clamped at
        // zero because an unset QLabel indent counts as -1.
        const int margins = l->contentsMargins().left() + l->contentsMargins().right() + 2 * l->margin() + 2 * l->indent();
        return std::max(l->sizeHint().width(), l->fontMetrics().horizontalAdvance(widestUnitVariant(l->text(), l->fontMetrics())) +
                                                   std::max(0, margins));
    }
    // Any other widget keeps its ordinary size hint.
    return w->sizeHint().width();
}

}  // namespace

// conditionGrid_ is used without a null check, so buildTop must have run before this.
void TfrmActivity::steadyTopPane() {
    // The captions of the condition inputs share one column: it is as wide as the widest of
    // them, shown or not, in any unit system.
    int captions = 0;
    // Missing names are skipped; hidden widgets still count, because findChild finds them whatever
    // their visibility.
    for (const char* name : {"boxEvap", "lblEvap", "boxCond", "lblAmbient", "boxSGR", "boxUseAll", "boxLiq", "lblCoolGas"})
        if (auto* w = findChild<QWidget*>(name)) captions = std::max(captions, steadyWidth(w));
    // Each width here and below is set only when it differs from the current one, so a refresh
    // that changes nothing leaves the layout as it is.
    if (conditionGrid_->columnMinimumWidth(0) != captions) conditionGrid_->setColumnMinimumWidth(0, captions);
    // The capacity choice is as wide as its widest caption in this product mode (a system
    // rating names the evaporator capacity).
    if (auto* radio = findChild<QRadioButton*>("radCapacity")) {
        const QFontMetrics fm = radio->fontMetrics();
        // The radio's minimum hint holds its indicator, spacing and current text, so swapping the
        // current text width for the widest gives the needed width. For example, a hint of 140, a
        // current caption of 100 and a widest of 120 give 160.
        const int current = fm.horizontalAdvance(radio->text());
        int widest = current;
        if (controller_.productMode() == 0)  // elsewhere the caption changes with the product mode only
            for (const char* key : {"strReqCap", "strReqEvapCap"}) widest = std::max(widest, fm.horizontalAdvance(qs(Translate(key))));
        const int width = radio->minimumSizeHint().width() - current + widest;
        if (radio->minimumWidth() != width) radio->setMinimumWidth(width);
    }
    // The study buttons keep their places while any is offered (valves have none).
    if (auto* studies = findChild<QWidget*>("pnlStudies")) {
        // isHidden is used rather than isVisible because isVisible is false for every button while
        // the panel itself is hidden, and the panel could then never show again.
        bool any = false;
        for (const char* name : {"btnNetwork", "btnPack", "btnSCOP", "btnRunCost", "btnComponents"})
            if (auto* b = findChild<QWidget*>(name)) any = any || !b->isHidden();
        // The panel's hidden state equal to any means it disagrees with the buttons: hidden while
        // one is offered, or shown while none is.
        if (studies->isHidden() == any) studies->setVisible(any);
    }
    // Line losses wrap within the width of the refrigerant and supply.
    if (auto* losses = findChild<QWidget*>("grpLosses"); losses && findChild<QWidget*>("boxDB")) {
        // The cap is the refrigerant box's hint width, so the wrapping loss labels never widen the
        // first column.
        const int width = findChild<QWidget*>("boxDB")->sizeHint().width();
        if (losses->maximumWidth() != width) losses->setMaximumWidth(width);
    }
    // The other captions with a unit keep the width of their widest unit.
    for (const char* name : {"lblCapunits", "lblWaterOut", "lblBrineInlet", "lblHPsuperheat", "lblHPsubcool", "boxRefrig"}) {
        auto* w = findChild<QWidget*>(name);
        if (!w) continue;
        // These captions get a minimum width rather than a fixed one, so switching unit systems
        // neither shrinks nor grows them.
        const int width = steadyWidth(w);
        if (w->minimumWidth() != width) w->setMinimumWidth(width);
    }
}

void TfrmActivity::buildTop(QWidget* top) {
    // The pane is one row: the first column (refrigerant box, network totals, line losses), then
    // the condition, heat-pump and capacity boxes, with a closing stretch.
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);

    // Refrigerant, supply, speed and loading, glide reference.
    auto* db = make<QGroupBox>(top, "boxDB");
    // Column 0 holds captions or number inputs, and columns 1 and 2 hold the choices; the
    // refrigerant and supply combos span both, and the 50/60 Hz pair splits them.
    auto* g = new QGridLayout(db);
    g->addWidget(label(db, "lblRefrig", "Refrigerant"), 0, 0);
    g->addWidget(combo(db, "boxRefrig"), 0, 1, 1, 2);
    g->addWidget(label(db, "lblSupply", "Supply"), 1, 0);
    g->addWidget(combo(db, "boxSupply"), 1, 1, 1, 2);
    auto [r50, r60] = radioPair(db, "rad50Hz", "50 Hz", "rad60Hz", "60 Hz");
    g->addWidget(r50, 2, 1);
    g->addWidget(r60, 2, 2);
    g->addWidget(combo(db, "boxGlide"), 3, 1, 1, 2);
    // Speed and loading put the number input in column 0, with its choice and caption to the
    // right.
    g->addWidget(number(db, "edRPM"), 4, 0);
    g->addWidget(combo(db, "boxRPM"), 4, 1);
    g->addWidget(label(db, "lblHz", "Speed Hz"), 4, 2);
    g->addWidget(number(db, "edLoading"), 5, 0);
    g->addWidget(label(db, "lblLoading", "% Load"), 5, 1);
    g->addWidget(button(db, "btnEditHP", "Edit HP"), 6, 1);
    // Row 7 takes spare height, so the inputs stay at the top when the box is stretched.
    g->setRowStretch(7, 1);
    // The first column: refrigerant and supply, below them the network totals or the line
    // losses when they show (they never widen the row).
    auto* first = new QVBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(db);
    row->addLayout(first);

    // Condition inputs of compressors, condensing units and valves.
    auto* ops = make<QGroupBox>(top, "panelCompOps");
    // Kept in a member because steadyTopPane sets this grid's caption column width.
    conditionGrid_ = new QGridLayout(ops);
    QGridLayout* cg = conditionGrid_;
    // Each caption cell is a margin-free row of widgets that are created under ops and then moved
    // into the cell; the cell, not the widgets, goes into grid column 0, so a combo and a label
    // that share a row share one column slot.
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
    // The ambient row's cell and the row 5 cell are kept in members so other methods can reach
    // them after building.
    ambientRowCond_ = captionCell({combo(ops, "boxCond"), label(ops, "lblAmbient", "Ambient")});
    cg->addWidget(ambientRowCond_, 1, 0);
    cg->addWidget(number(ops, "edCond"), 1, 1);
    cg->addWidget(captionCell({combo(ops, "boxSGR")}), 2, 0);
    cg->addWidget(number(ops, "edSGR"), 2, 1);
    cg->addWidget(captionCell({combo(ops, "boxUseAll")}), 3, 0);
    cg->addWidget(number(ops, "edUseSH"), 3, 1);
    cg->addWidget(captionCell({combo(ops, "boxLiq"), label(ops, "lblCoolGas", "Cool gas temp")}), 4, 0);
    cg->addWidget(number(ops, "edLiq"), 4, 1);
    // Starts with no widgets in it.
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
    // Four preset buttons, each narrowed by the shared helper, followed by a stretch that holds
    // them to the left.
    for (auto [name, caption] : {std::pair{"btnLT", "LT"}, std::pair{"btnMT", "MT"}, std::pair{"btnHT", "HT"}, std::pair{"btnCert", "Cert"}}) {
        QPushButton* b = button(presets, name, caption, true);
        narrow(b);
        ph->addWidget(b);
    }
    if (auto* cert = presets->findChild<QPushButton*>("btnCert")) {
        // A size policy is a value, so it is copied, changed and set back; the same pattern keeps
        // other hidden widgets' room below.
        QSizePolicy keep = cert->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        cert->setSizePolicy(keep);
    }
    ph->addStretch(1);
    cg->addWidget(presets, 7, 0, 1, 2);
    // Row 8 takes spare height, keeping rows 0 to 7 at the top.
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
    // Buttons btnHP1 to btnHP4 are captioned A1 to A4.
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
    // Both labels start empty; steadyTopPane later holds them at their widest unit width.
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
    // The required capacity is entered with two decimals.
    edCap->setDecimals(2);
    sg->addWidget(edCap, 1, 0);
    sg->addWidget(label(cap, "lblCapunits", "kW"), 1, 1);
    sg->addWidget(radMan, 2, 0, 1, 2);
    // Model names and range texts do not set the width: it stays when the lists change.
    for (auto [name, rowIndex] : {std::pair{"boxSelect", 3}, std::pair{"rangeBox", 4}}) {
        QComboBox* box = combo(cap, name);
        // The width follows a minimum of 18 characters rather than the items, so the box does not
        // resize as models or ranges change.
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
    auto* studies = make<QWidget>(cap, "pnlStudies");
    auto* sh = new QGridLayout(studies);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setVerticalSpacing(2);
    // The network, pack and SCOP buttons belong to different products and share one place; a
    // study button that is not offered keeps its place, so that the others never move.
    const struct {
        const char* name;
        const char* caption;
        int row, column;
    } studyButtons[] = {{"btnNetwork", "Network", 0, 0}, {"btnPack", "Pack", 0, 0},         {"btnSCOP", "SCOP", 0, 0},
                        {"btnRunCost", "Cost", 0, 1},    {"btnComponents", "Components", 1, 0}};
    for (const auto& s : studyButtons) {
        QPushButton* b = button(studies, s.name, s.caption);
        QSizePolicy keep = b->sizePolicy();
        // With the size retained, a hidden study button still holds its cell, so Cost and
        // Components stay put whichever product is shown.
        keep.setRetainSizeWhenHidden(true);
        b->setSizePolicy(keep);
        sh->addWidget(b, s.row, s.column);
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
    // The network totals go into the first column under the refrigerant box, not into the row.
    first->addWidget(net);
    auto* losses = make<QGroupBox>(top, "grpLosses");
    losses->setTitle("Line Losses");
    // Compact: the panel takes the room below the refrigerant and supply without making the
    // pane higher.
    auto* lv = new QVBoxLayout(losses);
    lv->setSpacing(1);
    // Tighter spacing and margins than the defaults keep the panel short.
    lv->setContentsMargins(6, 2, 6, 4);
    for (const char* name : {"lblSuctLoss", "lblDiscLoss", "lblLiqRise"}) {
        QLabel* l = label(losses, name, "");
        // Wrapping lets the long loss texts fit the width that steadyTopPane caps.
        l->setWordWrap(true);
        lv->addWidget(l);
    }
    lv->addWidget(button(losses, "btnClearSys", "Close"));
    first->addWidget(losses);
    // The stretch at the bottom of the first column keeps its boxes at the top.
    first->addStretch(1);
    // A trailing stretch keeps all the boxes packed to the left as the window widens.
    row->addStretch(1);
}

void TfrmActivity::buildBottom(QWidget* bottom) {
    auto* layout = new QHBoxLayout(bottom);
    layout->setContentsMargins(0, 0, 0, 0);
    // The splitter divides the family lists on the left from the model and its result tabs on the
    // right.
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
    // Each page stacks its section list boxes vertically, and every box is also recorded in
    // familyBoxes_ under its object name so it can be looked up by that name.
    for (const auto& p : pages) {
        auto* page = make<QWidget>(tabFamily_, p.page);
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(2, 2, 2, 2);
        for (const char* boxName : p.boxes) {
            auto* box = new SectionListBox(page);
            box->setObjectName(boxName);
            // A minimum of 48 pixels each keeps a three-box page usable.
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
    // The model row holds the previous button, the bold model name, the next button, the network
    // model label and a stretch.
    auto* panelModel = make<QWidget>(right, "PanelModel");
    auto* mh = new QHBoxLayout(panelModel);
    mh->setContentsMargins(0, 0, 0, 0);
    mh->addWidget(button(panelModel, "btnPrevModel", "<"));
    auto* model = label(panelModel, "lblModel", "");
    QFont big = model->font();
    big.setBold(true);
    // Bold and 1.3 times the inherited point size: for example, 9 pt becomes 11.7 pt.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    model->setFont(big);
    mh->addWidget(model);
    mh->addWidget(button(panelModel, "btnNextModel", ">"));
    mh->addWidget(label(panelModel, "lblNetModel", ""));
    mh->addStretch(1);
    rv->addWidget(panelModel);

    tabActivity_ = make<QTabWidget>(right, "tabActivity");
    // Each entry of kResultTabs becomes a page, and its name picks the content; a name not listed
    // below gets a page with only a stretch.
    for (const TabPage& t : kResultTabs) {
        auto* page = make<QWidget>(tabActivity_, t.name);
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        const std::string name = t.name;
        if (name == "tabSummary") {
            // The summary takes the height of its tab: long summaries (condensing units with
            // their seasonal ratios, vapour injection) need no inner scroll bar.
            detsGrid_ = grid(page, "detsGrid", 2);
            // The grid takes stretch 1, so it fills the tab's height.
            v->addWidget(detsGrid_, 1);
            v->addWidget(label(page, "lblSEPRmsg", ""));
            v->addWidget(label(page, "lblError01", ""));
            v->addStretch(0);  // takes the height while the grid is hidden
        } else if (name == "tabTable") {
            // The table frame is built over the controller's table view, so it shows what the
            // controller holds.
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
            // The PDF document is a child of the window rather than the page, and the view only
            // shows it.
            document_ = new QPdfDocument(this);
            viewer_->setDocument(document_);
            viewer_->setPageMode(QPdfView::PageMode::MultiPage);
            viewer_->setZoomMode(QPdfView::ZoomMode::FitInView);
            v->addWidget(viewer_, 1);
        } else if (name == "tabCompare") {
            // The compare frame runs its handlers through act, so the window shows the
            // controller's result after each one.
            frameCompare_ = new TframeCompare(controller_.compareList(), [this](const std::function<void()>& f) { act(f); }, page);
            v->addWidget(frameCompare_, 1);
        } else if (name == "tabOutput") {
            reportTab_ = new ReportTab(controller_, page);
            // After each report the whole window is refreshed from the controller.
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
            // The browser does not follow links by itself when they are clicked.
            notes_->setOpenLinks(false);
            v->addWidget(notes_);
        }
        // Pages whose main widget takes the stretch are left alone; on every other page a stretch
        // pushes the grids and labels to the top.
        if (name != "tabSummary" && name != "tabDrawing" && name != "tabNotes" && name != "tabTable" && name != "tabEnvelope" &&
            name != "tabOutput" && name != "tabCompare")
            v->addStretch(1);
        tabActivity_->addTab(page, t.caption);
    }
    rv->addWidget(tabActivity_, 1);
    splitter->addWidget(right);
    // Extra width goes to the right pane while the family tabs keep theirs.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The initial split is 260 to 520 pixels, neither side can be collapsed, and the family tabs
    // never get narrower than 230.
    splitter->setSizes({260, 520});
    splitter->setChildrenCollapsible(false);
    tabFamily_->setMinimumWidth(230);
}

}  // namespace tavrel::ui
