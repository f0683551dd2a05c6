/*
 * Builds the heat-pump SCOP dialog, which owns a controller made from the services and opening
 * inputs. Each control forwards its edit to that controller (climate, application, outlet, load or
 * bivalent mode, named fields, calculate, log file) and then calls refresh. refresh copies the
 * controller's view state into view_ and into every control, with showing_ set so the signals
 * raised by those updates are ignored. The texts of labels, edits and buttons come from the view
 * state's controls map by object name. Two ScopChart widgets paint from view_: the climate bins
 * and the capacity against load chart.
 */
#include "ui/scop_window.h"
#include "ui/named_controls.h"
#include "ui/window_fit.h"

#include "core/translation.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The list is rebuilt only when its length changes; with an equal count the existing entries are
// kept and only the selection is set. A rebuild's clear() emits index −1, which the box handlers
// ignore.
void setItems(QComboBox* box, const std::vector<std::string>& items, int index) {
    if (box->count() != static_cast<int>(items.size())) {
        box->clear();
        for (const auto& item : items) box->addItem(qs(item));
    }
    box->setCurrentIndex(index);
}

}  // namespace

// The widget does no drawing of its own beyond a frame. The paint callback draws the content and
// is given the inner area.
ScopChart::ScopChart(const char* name, std::function<void(QPainter&, const QRect&)> paint, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
    setObjectName(name);
    setAutoFillBackground(false);
}

// After a white fill and a gray border on the outermost pixels, the callback gets the rectangle
// inset by one pixel, so its drawing stays inside the border.
void ScopChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    paint_(p, rect().adjusted(1, 1, -1, -1));
}

TfrmHPscop::TfrmHPscop(UiServices& services, const ScopOpenInputs& inputs, QWidget* parent)
    : QDialog(parent), controller_(services, inputs) {
    setObjectName("frmHPscop");
    auto* top = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;
    top->addLayout(upper);

    // ---- the heat pump, the climate and the application ----
    auto* heatPump = new QGroupBox(this);
    auto* hl = new QGridLayout(heatPump);
    hl->addWidget(label("lblModel"), 0, 0, 1, 2);
    hl->addWidget(label("lblRefrigerant"), 1, 0);
    hl->addWidget(label("lblSource"), 1, 1);
    hl->addWidget(label("lblClimate"), 2, 0);
    boxClimate_ = new QComboBox(heatPump);
    boxClimate_->setObjectName("boxClimate");
    hl->addWidget(boxClimate_, 2, 1);
    connect(boxClimate_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // showing_ drops the index changes caused by refresh's setItems, and −1 comes from
        // clearing the box.
        if (showing_ || index < 0) return;
        controller_.setClimate(index);
        refresh();
    });
    theChart_ = new ScopChart("theChart", [this](QPainter& p, const QRect& r) { paintClimate(p, r); }, heatPump);
    theChart_->setFixedSize(250, 110);
    hl->addWidget(theChart_, 3, 0, 1, 2);
    hl->addWidget(label("lblApplication"), 4, 0);
    boxCond_ = new QComboBox(heatPump);
    boxCond_->setObjectName("boxCond");
    hl->addWidget(boxCond_, 4, 1);
    connect(boxCond_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_ || index < 0) return;
        controller_.setApplication(index);
        refresh();
    });
    auto* outlet = new QGroupBox(heatPump);
    outlet->setObjectName("radOutlet");
    auto* ol = new QVBoxLayout(outlet);
    auto* outletGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        radOutlet_[i] = new QRadioButton(outlet);
        radOutlet_[i]->setObjectName(i == 0 ? "radOutletFixed" : "radOutletVariable");
        outletGroup->addButton(radOutlet_[i], i);
        ol->addWidget(radOutlet_[i]);
        // Button i stands for outlet i (0 fixed, 1 variable). Only the button being switched on
        // acts, so one click makes one setOutlet call rather than two.
        connect(radOutlet_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (showing_ || !on) return;
            controller_.setOutlet(i);
            refresh();
        });
    }
    hl->addWidget(outlet, 5, 0, 1, 2);
    upper->addWidget(heatPump);

    // ---- design load or bivalent temperature, cycling ----
    auto* load = new QGroupBox(this);
    auto* ll = new QGridLayout(load);
    auto* loadGroup = new QButtonGroup(this);
    radLoad_ = new QRadioButton(load);
    radLoad_->setObjectName("radLoad");
    radBivalent_ = new QRadioButton(load);
    radBivalent_->setObjectName("radBivalent");
    loadGroup->addButton(radLoad_);
    loadGroup->addButton(radBivalent_);
    for (QRadioButton* r : {radLoad_, radBivalent_})
        connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
            if (showing_ || !on) return;
            // The two buttons are exclusive in loadGroup. radLoad_ selects calculating by design
            // load, and radBivalent_ by bivalent temperature.
            controller_.setByLoad(r == radLoad_);
            refresh();
        });
    ll->addWidget(radLoad_, 0, 0);
    // Labels and edits are created without text; refresh fills them from the view state by object
    // name.
    ll->addWidget(edit("edLoad"), 0, 1);
    ll->addWidget(label("lblLoadUnit"), 0, 2);
    ll->addWidget(radBivalent_, 1, 0);
    ll->addWidget(edit("edBivalent"), 1, 1);
    ll->addWidget(label("lblBivalentUnit"), 1, 2);
    ll->addWidget(label("lblBivalent"), 2, 0, 1, 3);
    ll->addWidget(label("lblCycling"), 3, 0);
    ll->addWidget(edit("edCycling"), 3, 1);
    ll->setRowStretch(4, 1);
    upper->addWidget(load);

    // ---- calculation and results ----
    auto* results = new QVBoxLayout;
    btnCalculate_ = new QPushButton(this);
    btnCalculate_->setObjectName("btnCalculate");
    btnCalculate_->setAutoDefault(false);
    connect(btnCalculate_, &QPushButton::clicked, this, [this] {
        controller_.calculate();
        refresh();
    });
    btnSetLogFile_ = new QPushButton(this);
    btnSetLogFile_->setObjectName("btnSetLogFile");
    btnSetLogFile_->setAutoDefault(false);
    connect(btnSetLogFile_, &QPushButton::clicked, this, [this] {
        controller_.chooseLogFile();
        refresh();
    });
    auto* close = btnClose_ = new QPushButton(this);
    close->setObjectName("btnClose");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    results->addWidget(btnCalculate_);
    results->addWidget(btnSetLogFile_);
    results->addWidget(label("lblScopon"));
    results->addWidget(label("lblDirect"));
    results->addWidget(label("lblError"));
    results->addStretch();
    results->addWidget(close);
    upper->addLayout(results);
    // labels_ is keyed by object name, so lblScopon is the label created a few lines up. It is
    // drawn bold at 1.3 times the font size.
    QFont big = labels_["lblScopon"]->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    labels_["lblScopon"]->setFont(big);
    labels_["lblError"]->setWordWrap(true);
    labels_["lblError"]->setMaximumWidth(260);

    // ---- the grid and the capacity chart ----
    theGrid_ = new QTableWidget(this);
    theGrid_->setObjectName("theGrid");
    theGrid_->horizontalHeader()->setVisible(false);
    theGrid_->verticalHeader()->setVisible(false);
    theGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theGrid_->verticalHeader()->setDefaultSectionSize(20);
    // The minimum height leaves room for seven rows at the 20 px row height set above, plus 6 px.
    theGrid_->setMinimumHeight(7 * 20 + 6);
    top->addWidget(theGrid_);
    theGraph_ = new ScopChart("theGraph", [this](QPainter& p, const QRect& r) { paintCapacity(p, r); }, this);
    theGraph_->setMinimumHeight(160);
    top->addWidget(theGraph_, 1);
    FitWindow(this, QSize(1010, 720));
    // The first refresh fills every text, list and state from the controller before the window is
    // shown.
    refresh();
}

QLineEdit* TfrmHPscop::edit(const char* name) {
    // Each edit reports its object name as the field key with the new text; the controller parses
    // it, and refresh shows the outcome.
    return MakeNamedEdit(this, name, 80, edits_, [this](const std::string& key, const std::string& text) {
        controller_.setField(key, text);
        refresh();
    });
}

QLabel* TfrmHPscop::label(const char* name, const QString& text) {
    return MakeNamedLabel(this, name, text, labels_);
}

void TfrmHPscop::refresh() {
    showing_ = true;
    // view_ is kept as a member because the paint callbacks read it later, outside refresh.
    view_ = controller_.viewState();
    const ScopViewState& v = view_;
    setWindowTitle(qs(v.caption));
    setItems(boxClimate_, v.climateItems, v.climate);
    setItems(boxCond_, v.applicationItems, v.application);
    for (int i = 0; i < 2; ++i) {
        // The view must supply at least two outlet texts, one per radio button.
        radOutlet_[i]->setText(qs(v.outletItems[static_cast<std::size_t>(i)]));
        radOutlet_[i]->setChecked(v.outlet == i);
    }
    // at() throws std::out_of_range for a missing name, so every name asked for here, and every
    // edit name, must be a key of the view's controls.
    auto control = [&](const char* name) -> const ScopControl& { return v.controls.at(name); };
    radLoad_->setText(qs(control("radLoad").text));
    radBivalent_->setText(qs(control("radBivalent").text));
    radBivalent_->setVisible(control("radBivalent").visible);
    radLoad_->setChecked(v.byLoad);
    radBivalent_->setChecked(!v.byLoad);
    for (auto& [name, e] : edits_) {
        const ScopControl& c = control(name.c_str());
        // The text is replaced only when it differs, so an edit whose text has not changed keeps
        // its cursor and selection.
        if (e->text() != qs(c.text)) e->setText(qs(c.text));
        e->setEnabled(c.enabled);
        e->setVisible(c.visible);
    }
    // Unlike edits, labels may be missing from the controls map; those keep their current text and
    // visibility.
    for (auto& [name, l] : labels_) {
        const auto it = v.controls.find(name);
        if (it == v.controls.end()) continue;
        l->setText(qs(it->second.text));
        l->setVisible(it->second.visible);
    }
    labels_["lblError"]->setStyleSheet(v.errorRed ? "color: red" : "");
    btnCalculate_->setEnabled(control("btnCalculate").enabled);
    btnCalculate_->setText(qs(control("btnCalculate").text));
    btnSetLogFile_->setText(qs(control("btnSetLogFile").text));
    btnClose_->setText(qs(control("btnClose").text));
    btnSetLogFile_->setToolTip(qs(control("hntSetLogFile").text));

    const int rows = static_cast<int>(v.grid.size());
    // The column count comes from the first grid row, and every row is read up to that count.
    const int cols = rows > 0 ? static_cast<int>(v.grid.front().size()) : 0;
    theGrid_->setRowCount(rows);
    theGrid_->setColumnCount(cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            QTableWidgetItem* item = theGrid_->item(r, c);
            // Cells are created only when missing and are reused on later refreshes.
            if (item == nullptr) {
                item = new QTableWidgetItem;
                theGrid_->setItem(r, c, item);
            }
            item->setText(qs(v.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            // The first row and first column are captions, drawn bold and left-aligned; the
            // figures are right-aligned.
            const bool caption = r == 0 || c == 0;
            QFont f = item->font();
            f.setBold(caption);
            item->setFont(f);
            item->setTextAlignment(caption ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        }
    theGrid_->resizeColumnsToContents();
    // Each column gets its content width plus 8 px, at least 100 px for the caption column and 64
    // px for the others. For example, a figure column fitting 50 px becomes 64 px.
    for (int c = 0; c < cols; ++c) theGrid_->setColumnWidth(c, std::max(theGrid_->columnWidth(c) + 8, c == 0 ? 100 : 64));
    // Both charts repaint from the view_ just stored.
    theChart_->update();
    theGraph_->update();
    showing_ = false;
}

// The bins of the chosen climate: a bar of 5 pixels per 1 K bin from −30 °C, hours / 600 of the
// height, with a base line and ticks at −20, −10, 0 and 10 °C.
void TfrmHPscop::paintClimate(QPainter& p, const QRect& area) const {
    // A strip one text line plus 2 px high is kept under the base line for the tick labels.
    const int labels = p.fontMetrics().height() + 2;
    const int base = area.bottom() - labels;
    const int height = base - area.top() - 4;
    // The bars are centred: the offset is half the space left after 5 px per bin. For example, a
    // width of 248 with 46 bins gives (248 − 230) / 2 = 9.
    const int left = area.left() + (area.width() - 5 * static_cast<int>(view_.climateHours.size())) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    for (std::size_t i = 0; i < view_.climateHours.size(); ++i) {
        const int h = static_cast<int>(std::lround(view_.climateHours[i] / 600.0 * height));
        // Bins rounding to zero height draw nothing; each bar is 4 px wide, leaving a 1 px gap.
        if (h > 0) p.drawRect(left + 5 * static_cast<int>(i), base - h, 4, h);
    }
    p.setPen(Qt::black);
    p.drawLine(left, base, left + 5 * static_cast<int>(view_.climateHours.size()), base);
    for (int t : {-20, -10, 0, 10}) {
        // Temperature t is bin t + 30 (bin 0 is −30 °C), and +2 centres the tick on the 4 px bar.
        // For example, 0 °C gives left + 152.
        const int x = left + 5 * (t + 30) + 2;
        p.drawLine(x, base, x, base + 3);
        p.drawText(QRect(x - 15, base + 2, 30, labels), Qt::AlignHCenter | Qt::AlignTop, QString::number(t));
    }
}

// CAP of the test points (navy) and the load line (maroon) from TOL to 15 °C, with the points A
// to D and the bivalent temperature marked.
void TfrmHPscop::paintCapacity(QPainter& p, const QRect& area) const {
    const ScopViewState& v = view_;
    // Nothing is drawn before a calculation, or unless the chart top is positive and TOL is below
    // 15 °C. The negated comparisons also reject NaN.
    if (!v.calculated || !(v.chartTop > 0) || !(v.tol < 15)) return;
    p.setRenderHint(QPainter::Antialiasing);
    const int textHeight = p.fontMetrics().height();
    const double left = area.left() + 10, right = area.right() - 10;
    const double top = area.top() + textHeight + 6, base = area.bottom() - 6;
    // x maps TOL to the left edge and 15 °C to the right. For example, with TOL −10, 2.5 °C falls
    // halfway. y clamps value / chartTop to 0–1, so values above the top sit on the top line.
    auto x = [&](double t) { return left + (t - v.tol) / (15.0 - v.tol) * (right - left); };
    auto y = [&](double value) { return base - std::clamp(value / v.chartTop, 0.0, 1.0) * (base - top); };

    p.setPen(Qt::black);
    p.drawLine(QPointF(left, base), QPointF(right, base));
    QPen dotted(Qt::darkGray, 1, Qt::DotLine);
    const char* const letters[] = {"A", "B", "C", "D"};
    const double temperatures[] = {-7, 2, 7, 12};
    for (int i = 0; i < 4; ++i) {
        // Test points colder than TOL are not drawn. For example, A at −7 °C is left out when TOL
        // is −2 °C.
        if (temperatures[i] < v.tol) continue;
        const double px = x(temperatures[i]);
        p.setPen(dotted);
        p.drawLine(QPointF(px, top), QPointF(px, base));
        p.setPen(Qt::black);
        p.drawText(QRectF(px - 20, area.top() + 2, 40, textHeight), Qt::AlignHCenter, letters[i]);
    }
    if (v.showBivalent) {
        const double px = x(v.tbiv);
        p.setPen(dotted);
        p.drawLine(QPointF(px, top), QPointF(px, base));
        p.setPen(Qt::black);
        p.drawText(QRectF(px + 3, top, 100, textHeight), Qt::AlignLeft, qs(Translate("strBiValent")));
    }
    auto polyline = [&](const std::vector<ScopChartPoint>& line, const QColor& colour) {
        // A line with fewer than two points draws nothing.
        if (line.size() < 2) return;
        QPainterPath path;
        path.moveTo(x(line.front().temperature), y(line.front().value));
        for (std::size_t i = 1; i < line.size(); ++i) path.lineTo(x(line[i].temperature), y(line[i].value));
        p.setPen(QPen(colour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    // The capacity line is drawn first, so the load line lies on top where they cross.
    polyline(v.capacityLine, QColor(0, 0, 128));
    polyline(v.loadLine, QColor(128, 0, 0));
}

}  // namespace tavrel::ui
