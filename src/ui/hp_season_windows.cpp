#include "ui/hp_season_windows.h"

#include "ui/named_controls.h"
#include "ui/scop_window.h"
#include "ui/window_fit.h"

#include "core/translation.h"
#include "engine/heat_pump.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Today as "d mmmm yyyy", in English month names whatever the desktop's language.
std::string today() { return QLocale(QLocale::English).toString(QDate::currentDate(), "d MMMM yyyy").toStdString(); }

// A tick step for an axis up to `top` whose labels, `labelHeight` apart at least, do not overlap
// in `pixels`.
double tickStep(double top, int pixels, int labelHeight) {
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0})
        if (top / step * labelHeight * 1.5 <= pixels) return step;
    return std::max(1.0, std::ceil(top / 5.0));
}

// Draws the cells as usual and the table's two black rules: under one row and before the total
// column.
class RuleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int ruleRow = -1, totalColumn = -1;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        p->setPen(QPen(Qt::black, 2));
        if (index.row() == ruleRow) p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        if (index.column() == totalColumn) p->drawLine(option.rect.topLeft(), option.rect.bottomLeft());
        p->restore();
    }
};

}  // namespace

// ---- results ----

TfrmPumpEffy::TfrmPumpEffy(HpSeasonController& controller, QWidget* parent) : QDialog(parent), controller_(controller) {
    setObjectName("frmPumpEffy");
    setModal(false);
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    lblModel_ = new QLabel(this);
    lblModel_->setObjectName("lblHpsResultModel");
    head->addWidget(lblModel_, 1);
    lblAnswer_ = new QLabel(this);
    lblAnswer_->setObjectName("lblAnswer");
    QFont big = lblAnswer_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblAnswer_->setFont(big);
    head->addWidget(lblAnswer_);
    btnExcel_ = new QPushButton(this);
    btnExcel_->setObjectName("btnExcel");
    btnExcel_->setAutoDefault(false);
    connect(btnExcel_, &QPushButton::clicked, this, [this] { controller_.exportSheet(today()); });
    head->addWidget(btnExcel_);
    auto* close = new QPushButton(qs(Translate("btnClose")), this);
    close->setObjectName("btnClose");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    head->addWidget(close);
    top->addLayout(head);
    // The bins and sides the heat pump could not be rated at, under the answer.
    // (Read-only text that scrolls beyond four lines, so that a long note never squeezes the table.)
    memNote_ = new QPlainTextEdit(this);
    memNote_->setObjectName("memHpsNote");
    memNote_->setReadOnly(true);
    memNote_->setFrameShape(QFrame::NoFrame);
    memNote_->setBackgroundRole(QPalette::Window);
    memNote_->viewport()->setAutoFillBackground(false);
    memNote_->setFixedHeight(memNote_->fontMetrics().lineSpacing() * 4 + 8);
    memNote_->setVisible(false);
    top->addWidget(memNote_);

    theGrid_ = new QTableWidget(this);
    theGrid_->setObjectName("theGrid");
    theGrid_->horizontalHeader()->setVisible(false);
    theGrid_->verticalHeader()->setVisible(false);
    theGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theGrid_->verticalHeader()->setDefaultSectionSize(18);
    // On a low screen the table scrolls; on a tall one it shows all its rows.
    theGrid_->setMinimumHeight(8 * 18 + 6);
    theGrid_->setItemDelegate(new RuleDelegate(theGrid_));
    top->addWidget(theGrid_, 1);
    theGraph_ = new ScopChart("theGraph", [this](QPainter& p, const QRect& r) { paintChart(p, r); }, this);
    theGraph_->setMinimumHeight(150);
    top->addWidget(theGraph_);
    FitWindow(this, QSize(1000, 760));
}

void TfrmPumpEffy::refresh() {
    view_ = controller_.resultsView();
    setWindowTitle(qs(view_.caption));
    lblAnswer_->setText(qs(view_.answer));
    memNote_->setPlainText(qs(view_.note));
    memNote_->setVisible(!view_.note.empty());
    btnExcel_->setText(qs(Translate("btnExcel")));
    btnExcel_->setToolTip(qs(Translate("hntHpsExcel")));
    btnExcel_->setEnabled(view_.exportEnabled);
    lblModel_->setText(controller_.heatPump() ? qs(controller_.heatPump()->name() + "   " +
                                                     (controller_.resultInput().place ? controller_.resultInput().place->name()
                                                                                      : std::string()))
                                              : QString());
    const int cols = static_cast<int>(view_.header.size());
    const int rows = static_cast<int>(view_.rows.size()) + 1;
    theGrid_->clear();
    theGrid_->setRowCount(view_.rows.empty() ? 0 : rows);
    theGrid_->setColumnCount(cols);
    if (view_.rows.empty()) return;
    const QColor lightGrey(225, 225, 225), green(190, 235, 190), blue(215, 230, 250), yellow(255, 250, 205),
        runYellow(255, 240, 120), grey(200, 200, 200);
    for (int c = 0; c < cols; ++c) {
        auto* item = new QTableWidgetItem(qs(view_.header[static_cast<std::size_t>(c)]));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setBackground(lightGrey);
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        theGrid_->setItem(0, c, item);
    }
    using Kind = HpSeasonRow::Kind;
    if (auto* rules = dynamic_cast<RuleDelegate*>(theGrid_->itemDelegate())) {
        rules->totalColumn = cols - 1;
        rules->ruleRow = -1;
        for (int r = 1; r < rows; ++r)
            if (view_.rows[static_cast<std::size_t>(r - 1)].ruleBelow) rules->ruleRow = r;
    }
    for (int r = 1; r < rows; ++r) {
        const HpSeasonRow& row = view_.rows[static_cast<std::size_t>(r - 1)];
        for (int c = 0; c < cols; ++c) {
            const QString text = c == 0 ? qs(row.caption) : qs(row.cells[static_cast<std::size_t>(c - 1)]);
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            QColor back = Qt::white;
            switch (row.kind) {
            case Kind::Top: case Kind::Scop: back = lightGrey; break;
            case Kind::Evaporating: back = green; break;
            case Kind::Heating: back = blue; break;
            case Kind::Dhw: back = yellow; break;
            case Kind::RunTime: back = runYellow; break;
            case Kind::Header: back = Qt::white; break;
            }
            // Heating cells of a bin without a heating load are grey.
            const bool heatingRow = r >= 5 && r <= 14;
            if (heatingRow && c >= 1 && c < cols - 1 && !view_.binHasHeating[static_cast<std::size_t>(c - 1)]) back = grey;
            item->setBackground(back);
            if (row.direct) item->setForeground(Qt::red);
            if (row.kind == Kind::Header || row.kind == Kind::Scop) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            theGrid_->setItem(r, c, item);
        }
    }
    theGrid_->resizeColumnsToContents();
    // The caption column is 150 pixels wide, wider where a caption would be cut off.
    theGrid_->setColumnWidth(0, std::max(150, theGrid_->columnWidth(0) + 8));
    for (int c = 1; c < cols; ++c) theGrid_->setColumnWidth(c, std::max(theGrid_->columnWidth(c) + 6, 52));
    theGraph_->update();
}

void TfrmPumpEffy::paintChart(QPainter& p, const QRect& area) const {
    const QFontMetrics fm = p.fontMetrics();
    p.setPen(Qt::black);
    p.drawText(area.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, qs(view_.chartCaption));
    if (view_.bars.empty() || !(view_.chartTop > 0)) return;
    const int left = area.left() + fm.horizontalAdvance("0000") + 8;
    const QRect plot(left, area.top() + fm.height() + 8, area.right() - left - 8, area.height() - fm.height() - 16);
    const double top = view_.chartTop;
    const double step = tickStep(top, plot.height(), fm.height());
    auto y = [&](double v) { return plot.bottom() - static_cast<int>(std::lround(v / top * plot.height())); };
    p.setPen(Qt::lightGray);
    for (double v = 0; v <= top + 1e-9; v += step) {
        p.drawLine(plot.left(), y(v), plot.right(), y(v));
        p.setPen(Qt::black);
        p.drawText(QRect(area.left(), y(v) - fm.height() / 2, left - area.left() - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(static_cast<int>(std::lround(v))));
        p.setPen(Qt::lightGray);
    }
    double hours = 0;
    for (const HpSeasonBar& b : view_.bars) hours += b.hours;
    if (!(hours > 0)) return;
    double x = plot.left();
    for (const HpSeasonBar& b : view_.bars) {
        const double width = std::max(3.0, b.hours / hours * plot.width());
        if (b.drawn && b.height > 0) {
            const int x0 = static_cast<int>(x), x1 = std::max(x0 + 3, static_cast<int>(x + width) - 1);
            // From the top: direct heating (red), DHW (green), heating by the heat pump (yellow).
            double level = b.height;
            const std::pair<double, QColor> parts[] = {{b.direct, Qt::red}, {b.dhw, QColor(40, 170, 40)}, {b.heating, QColor(240, 210, 0)}};
            for (const auto& [size, colour] : parts) {
                if (!(size > 0)) continue;
                const double bottom = std::max(0.0, level - size);
                p.fillRect(QRect(QPoint(x0, y(level)), QPoint(x1, y(bottom))), colour);
                level = bottom;
            }
            p.setPen(Qt::black);
            p.drawRect(QRect(QPoint(x0, y(b.height)), QPoint(x1, y(0))));
        }
        x += width;
    }
    p.setPen(Qt::black);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
}

// ---- input ----

QLineEdit* TfrmPumpCost::edit(const char* name) {
    QLineEdit* e = MakeNamedEdit(this, name, 70, edits_, [this](const std::string& n, const std::string& text) {
        if (showing_) return;
        controller_.setField(n, text);
        theChart_->update();
    });
    const std::string n = name;
    connect(e, &QLineEdit::editingFinished, this, [this, n] {
        if (showing_) return;
        controller_.leaveField(n);
        afterChange();
    });
    return e;
}

QLabel* TfrmPumpCost::label(const char* name) { return MakeNamedLabel(this, name, QString(), labels_); }

TfrmPumpCost::TfrmPumpCost(HpSeasonController& controller, QWidget* parent) : QDialog(parent), controller_(controller) {
    setObjectName("frmPumpCost");
    auto* top = new QHBoxLayout(this);
    auto* form = new QGridLayout;
    top->addLayout(form);
    int row = 0;
    form->addWidget(label("lblHpsModel"), row++, 0, 1, 2);
    form->addWidget(label("lblHpsPlace"), row, 0);
    placeBox_ = new QComboBox(this);
    placeBox_->setObjectName("placeBox");
    connect(placeBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_ || index < 0) return;
        controller_.setPlace(index);
        afterChange();
    });
    form->addWidget(placeBox_, row++, 1);
    auto field = [&](const char* labelName, const char* editName) {
        form->addWidget(label(labelName), row, 0);
        form->addWidget(edit(editName), row++, 1);
    };
    field("lblHpsDemand", "edDemand");
    field("lblHpsAtAmb", "edAtAmb");
    field("lblHpsMaxAmb", "edMaxAmb");
    field("lblHpsIndoor", "edIndoor");
    auto* control = new QGroupBox(this);
    control->setObjectName("grpHpsControl");
    auto* cl = new QVBoxLayout(control);
    radConst_ = new QRadioButton(control);
    radConst_->setObjectName("radConst");
    radCompen_ = new QRadioButton(control);
    radCompen_->setObjectName("radCompen");
    auto* group = new QButtonGroup(this);
    group->addButton(radConst_);
    group->addButton(radCompen_);
    cl->addWidget(radConst_);
    cl->addWidget(radCompen_);
    for (QRadioButton* r : {radConst_, radCompen_})
        connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
            if (showing_ || !on) return;
            controller_.setCompensated(r == radCompen_);
            afterChange();
        });
    form->addWidget(control, row++, 0, 1, 2);
    field("lblHpsHeatWater", "edHeatWater");
    field("lblHpsDesignAmb", "edDesignAmb");
    field("lblHpsMinFlow", "edMinFlow");
    field("lblHpsReduction", "edReduction");
    field("lblHpsHeatLoad", "edHeatLoad");
    field("lblHpsHeatFlow", "edHeatFlow");
    field("lblHpsBrineReturn", "edBrineReturn");
    form->setRowStretch(row, 1);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    right->addWidget(label("lblHpsChart"));
    theChart_ = new ScopChart("theChart", [this](QPainter& p, const QRect& r) { paintPlace(p, r); }, this);
    theChart_->setMinimumSize(330, 240);
    right->addWidget(theChart_, 1);
    right->addWidget(label("lblHpsHours"));
    auto* buttons = new QHBoxLayout;
    btnCalculate_ = new QPushButton(this);
    btnCalculate_->setObjectName("btnCalculate");
    btnReset_ = new QPushButton(this);
    btnReset_->setObjectName("btnHpsReset");
    btnClose_ = new QPushButton(this);
    btnClose_->setObjectName("btnClose");
    for (QPushButton* b : {btnCalculate_, btnReset_, btnClose_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(btnCalculate_, &QPushButton::clicked, this, [this] { calculate(); });
    connect(btnReset_, &QPushButton::clicked, this, [this] {
        controller_.resetDefaults();
        afterChange();
    });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    right->addLayout(buttons);

    results_ = new TfrmPumpEffy(controller_, this);
    results_->setWindowFlag(Qt::Window, true);
    refresh();
    FitWindow(this);
}

void TfrmPumpCost::refresh() {
    showing_ = true;
    view_ = controller_.inputView();
    setWindowTitle(qs(view_.controls.at("frmPumpCost").text));
    for (const auto& [name, control] : view_.controls) {
        if (auto e = edits_.find(name); e != edits_.end()) {
            if (e->second->text().toStdString() != control.text) e->second->setText(qs(control.text));
            e->second->setEnabled(control.enabled);
            e->second->setVisible(control.visible);
        } else if (auto l = labels_.find(name); l != labels_.end()) {
            l->second->setText(qs(control.text));
            l->second->setEnabled(control.enabled);
            l->second->setVisible(control.visible);
        }
    }
    radConst_->setText(qs(view_.controls.at("radConst").text));
    radCompen_->setText(qs(view_.controls.at("radCompen").text));
    radConst_->setChecked(!view_.compensated);
    radCompen_->setChecked(view_.compensated);
    btnCalculate_->setText(qs(view_.controls.at("btnCalculate").text));
    btnReset_->setText(qs(view_.controls.at("btnHpsReset").text));
    btnClose_->setText(qs(view_.controls.at("btnClose").text));
    if (placeBox_->count() != static_cast<int>(view_.places.size())) {
        placeBox_->clear();
        for (const std::string& p : view_.places) placeBox_->addItem(qs(p));
    }
    placeBox_->setCurrentIndex(view_.place);
    theChart_->update();
    showing_ = false;
}

void TfrmPumpCost::afterChange() {
    refresh();
    if (controller_.resultsVisible()) results_->refresh();
}

void TfrmPumpCost::calculate() {
    if (!controller_.calculate()) return;
    results_->refresh();
    results_->show();
    results_->raise();
}

void TfrmPumpCost::done(int result) {
    controller_.close();
    results_->hide();
    QDialog::done(result);
}

void TfrmPumpCost::paintPlace(QPainter& p, const QRect& area) const {
    const PumpCostView v = controller_.inputView();  // the fields as typed, not yet left
    const QFontMetrics fm = p.fontMetrics();
    if (v.bars.empty() || v.totalHours <= 0) return;
    int most = 0;
    for (const HpPlaceBar& b : v.bars) most = std::max(most, b.hours);
    const int left = area.left() + fm.horizontalAdvance("00000") + 6;
    const QRect plot(left, area.top() + 8, area.right() - left - 8, area.height() - 2 * fm.height() - 14);
    const double step = tickStep(most, plot.height(), fm.height());
    const double top = std::ceil(most / step) * step;
    auto y = [&](double h) { return plot.bottom() - static_cast<int>(std::lround(h / top * plot.height())); };
    for (double h = 0; h <= top + 1e-9; h += step) {
        p.setPen(Qt::lightGray);
        p.drawLine(plot.left(), y(h), plot.right(), y(h));
        p.setPen(Qt::black);
        p.drawText(QRect(area.left(), y(h) - fm.height() / 2, left - area.left() - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(static_cast<int>(h)));
    }
    const double width = static_cast<double>(plot.width()) / static_cast<double>(v.bars.size());
    for (std::size_t i = 0; i < v.bars.size(); ++i) {
        const HpPlaceBar& b = v.bars[i];
        const int x0 = plot.left() + static_cast<int>(i * width) + 2, x1 = plot.left() + static_cast<int>((i + 1) * width) - 2;
        p.fillRect(QRect(QPoint(x0, y(b.hours)), QPoint(x1, plot.bottom())), b.heating ? QColor(90, 140, 220) : QColor(200, 200, 200));
        p.setPen(Qt::black);
        // The bin after the last one with hours may be an unused record: no temperature under it.
        if (b.hours > 0 || i + 1 < v.bars.size())
            p.drawText(QRect(x0 - 4, plot.bottom() + 2, x1 - x0 + 8, fm.height()), Qt::AlignHCenter,
                       QString::number(b.temperature, 'f', 0));
    }
    p.setPen(Qt::black);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawText(QRect(plot.left(), plot.bottom() + fm.height() + 2, plot.width(), fm.height()), Qt::AlignHCenter,
               qs(Translate("strHpsAmbient")));
}

}  // namespace tavrel::ui
