/*
 * Builds the Qt dialogs for heat pumps: a list of the user's heat pumps, an editor for one heat
 * pump with two draggable TD charts, a compressor picker, and the services object that opens them.
 * The dialogs keep no data of their own: each user input goes to a controller, then showState or
 * showRows copies the controller's state back into the widgets. A showing_ flag or a signal
 * blocker keeps the change signals raised during that pass from being taken for user input.
 * TdChartWidget asks the controller for a new picture at each paint and passes presses, moves and
 * releases to it.
 */
#include "ui/heat_pump_windows.h"
#include "ui/window_fit.h"

#include "core/translation.h"
#include "ui/translate_window.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Used for captions that need an English text when Translate gives an empty string.
std::string textOr(std::string_view key, const char* fallback) {
    std::string t = Translate(key);
    return t.empty() ? std::string(fallback) : t;
}

// The parent owns the new widget. The requires-expression compiles the setText call only for
// widget types that have one, so the same helper builds labels, buttons, combo boxes and tables; a
// null caption leaves the text unset.
template <class W>
W* make(QWidget* parent, const char* name, const char* caption = nullptr) {
    auto* w = new W(parent);
    w->setObjectName(name);
    if constexpr (requires(W* x) { x->setText(QString()); })
        if (caption) w->setText(caption);
    return w;
}

// A read-only table with one whole-row selection; the number of headings sets the column count.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& headings) {
    auto* g = make<QTableWidget>(parent, name);
    g->setColumnCount(static_cast<int>(headings.size()));
    g->setHorizontalHeaderLabels(headings);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

}  // namespace

// ---- the TD chart -----------------------------------------------------------------------------

// One TD chart of the editor, painted from the controller; its handles are dragged with the
// left button.
class TdChartWidget : public QWidget {
public:
    TdChartWidget(HeatFileController& controller, TdChartKind kind, QWidget* parent) : QWidget(parent), controller_(controller), kind_(kind) {
        setObjectName(kind == TdChartKind::Evaporator ? "pbEvap" : "pbCond");
        setMinimumSize(300, 190);
        // Mouse tracking makes mouseMoveEvent fire with no button held, which the hover cursor
        // needs.
        setMouseTracking(true);
    }
    // Called after a drag ends, so the dialog can show the fields the drag changed.
    std::function<void()> onReleased;

protected:
    void paintEvent(QPaintEvent*) override {
        // The picture is computed anew for the current size at every paint; all its coordinates
        // are widget pixels.
        const TdChartPicture p = controller_.Chart(kind_, width(), height());
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        g.fillRect(rect(), Qt::white);
        const QRectF plot(QPointF(p.left, p.top), QPointF(p.right, p.bottom));
        g.setPen(QPen(Qt::black, 1));
        g.drawRect(plot);
        QFont small = g.font();
        small.setPointSizeF(8);
        g.setFont(small);
        // Each x label is centred in a 40 px box under its 4 px tick.
        for (const auto& [x, text] : p.xLabels) {
            g.drawLine(QPointF(x, p.bottom), QPointF(x, p.bottom + 4));
            g.drawText(QRectF(x - 20, p.bottom + 4, 40, 14), Qt::AlignCenter, qs(text));
        }
        for (const auto& [y, text] : p.yLabels) {
            g.drawLine(QPointF(p.left - 4, y), QPointF(p.left, y));
            // Y labels are right-aligned in the left margin, ending 6 px before the plot.
            g.drawText(QRectF(0, y - 7, p.left - 6, 14), Qt::AlignRight | Qt::AlignVCenter, qs(text));
        }
        g.drawText(QRectF(p.left, p.bottom + 15, p.right - p.left, 14), Qt::AlignCenter, qs(p.xCaption));
        g.drawText(QRectF(p.left + 4, p.top + 2, 60, 14), Qt::AlignLeft, qs(p.yCaption));
        // Dotted lines through the handles.
        g.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        g.drawLine(QPointF(p.referenceLowX, p.top), QPointF(p.referenceLowX, p.bottom));
        g.drawLine(QPointF(p.referenceHighX, p.top), QPointF(p.referenceHighX, p.bottom));
        // A horizontal line is drawn only for the minimum and maximum handles that are visible.
        for (int h : {kHandleMinimum, kHandleMaximum})
            if (p.blobs[h].visible) g.drawLine(QPointF(p.left, p.blobs[h].y), QPointF(p.right, p.blobs[h].y));
        if (!p.line.empty()) {
            QPolygonF line;
            for (const auto& [x, y] : p.line) line << QPointF(x, y);
            g.setPen(QPen(QColor(0, 0, 220), 2));
            g.drawPolyline(line);
        }
        for (const Tblob& b : p.blobs) {
            if (!b.visible) continue;
            // Kind 0 is a round green handle of radius s/2 + 1; every other kind is a triangle
            // with its tip on (x, y). For kind 1 the base lies s above the tip, otherwise s below;
            // with s = 8 the base is 10 px wide.
            if (b.kind == 0) {
                g.setPen(QPen(QColor(0, 100, 0), 1));
                g.setBrush(QColor(0, 200, 0));
                g.drawEllipse(QPointF(b.x, b.y), b.s / 2 + 1, b.s / 2 + 1);
            } else {
                const double dy = b.kind == 1 ? -b.s : b.s;
                QPolygonF triangle;
                triangle << QPointF(b.x, b.y) << QPointF(b.x - b.s / 2 - 1, b.y + dy) << QPointF(b.x + b.s / 2 + 1, b.y + dy);
                g.setPen(QPen(Qt::red, 1));
                g.setBrush(Qt::yellow);
                g.drawPolygon(triangle);
            }
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        // The controller decides whether the press hit a handle; only then is the chart repainted.
        if (e->button() == Qt::LeftButton && controller_.Press(kind_, width(), height(), e->position().x(), e->position().y()))
            update();
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        // dragging() gives the chart kind and the handle index of a drag in progress; only this
        // chart's drag is handled here, and only the pointer's y goes to the controller.
        if (auto d = controller_.dragging(); d && d->first == kind_) {
            controller_.Drag(e->position().y());
            // The pointer stays on the handle's vertical line.
            const TdChartPicture p = controller_.Chart(kind_, width(), height());
            const double x = p.blobs[d->second].x;
            // If the pointer strays more than half a pixel sideways, it is put back on the
            // handle's x, so a drag stays vertical.
            if (std::abs(e->position().x() - x) > 0.5) QCursor::setPos(mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(e->position().y()))));
            update();
            return;
        }
        // With no drag, the cursor only shows whether the pointer is over a handle.
        const bool over = controller_.OverHandle(kind_, width(), height(), e->position().x(), e->position().y());
        setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        // A release counts only with the left button and a drag in progress; Release ends it at
        // the final y, then onReleased refreshes the dialog's fields.
        if (e->button() != Qt::LeftButton || !controller_.dragging()) return;
        controller_.Release(e->position().y());
        if (onReleased) onReleased();
        update();
    }

private:
    HeatFileController& controller_;
    TdChartKind kind_;
};

// ---- services ---------------------------------------------------------------------------------

bool QtHeatPumpEditorServices::editHeatPump(db::TdataStore& store, db::HeatPumpEntry& heatPump) {
    // A modal editor on the stack; true only when it was accepted, which TfrmHeatFile::accept
    // allows only after the controller's Accept succeeds.
    TfrmHeatFile window(store, heatPump, *this, parent_);
    return window.exec() == QDialog::Accepted;
}

// The outer nullopt means the picker was cancelled; otherwise the dialog's chosen() value is
// passed on as it is.
std::optional<const db::CompressorEntry*> QtHeatPumpEditorServices::chooseCompressor(const db::TdataStore& store,
                                                                                     const db::CompressorEntry* current) {
    TfrmHPselcomp window(store, current, parent_);
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    return window.chosen();
}

bool QtHeatPumpEditorServices::confirm(const std::string& text) {
    // True only when the user pressed OK.
    return QMessageBox::question(parent_, qs(textOr("strConfirm", "Confirm")), qs(text), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void QtHeatPumpEditorServices::showMessage(const std::string& text) { QMessageBox::information(parent_, QString(), qs(text)); }

// ---- TfrmHPselcomp ----------------------------------------------------------------------------

TfrmHPselcomp::TfrmHPselcomp(const db::TdataStore& store, const db::CompressorEntry* current, QWidget* parent)
    : QDialog(parent), controller_(store, current) {
    setObjectName("frmHPselcomp");
    setWindowTitle(qs(textOr("frmHPselcomp", "Choose compressor")));
    auto* v = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    // Puts a label in row 0 and the combo box in row 1 of the column; the label's name drops the
    // first three characters of the box's name, so "boxSupply" gives "lblSupply". activated fires
    // only on user choices, then the rows are refilled for the new filter.
    auto combo = [&](const char* name, const char* caption, const std::vector<std::string>& items, int column,
                     std::function<void(int)> set) {
        filters->addWidget(make<QLabel>(this, (std::string("lbl") + (name + 3)).c_str(), caption), 0, column);
        auto* box = make<QComboBox>(this, name);
        for (const auto& item : items) box->addItem(qs(item));
        filters->addWidget(box, 1, column);
        connect(box, &QComboBox::activated, this, [this, set](int i) {
            set(i);
            showRows();
        });
    };
    combo("boxSupply", "Supply", controller_.supplyItems(), 0, [this](int i) { controller_.SetSupply(i); });
    combo("boxRefrig", "Refrigerant", controller_.refrigerantItems(), 1, [this](int i) { controller_.SetRefrigerant(i); });
    combo("boxFamily", "Family", controller_.familyItems(), 2, [this](int i) { controller_.SetFamily(i); });
    filters->addWidget(make<QLabel>(this, "lblMatch", "Match characters"), 0, 3);
    auto* match = make<QLineEdit>(this, "edMatch");
    filters->addWidget(match, 1, 3);
    // textEdited fires only for the user's typing, so each keystroke narrows the rows at once.
    connect(match, &QLineEdit::textEdited, this, [this](const QString& t) {
        controller_.SetMatch(t.toStdString());
        showRows();
    });
    v->addLayout(filters);
    grid_ = grid(this, "gridComp",
                 {qs(Translate("strCompressor")), qs(Translate("lblSupply")), qs(Translate("lblRefrig")), qs(Translate("lblFamily"))});
    // Moving the current row tells the controller; showRows blocks these signals while it refills.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { controller_.Choose(row); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { accept(); });
    v->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = make<QPushButton>(this, "btnOK", "OK");
    auto* cancel = make<QPushButton>(this, "btnCancel", "Cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FitWindow(this, QSize(640, 420));
    TranslateWindow(this);
    showRows();
}

// The chosen row is read before the refill, and the blocker keeps setRowCount and setCurrentCell
// from reporting back through Choose. Four cells per row match the four headings; with no chosen
// row the selection is cleared.
void TfrmHPselcomp::showRows() {
    const int chosen = controller_.chosenRow();
    QSignalBlocker block(grid_);
    grid_->setRowCount(static_cast<int>(controller_.rows().size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const auto cells = controller_.Cells(r);
        for (int c = 0; c < 4; ++c) grid_->setItem(r, c, new QTableWidgetItem(qs(cells[static_cast<std::size_t>(c)])));
    }
    grid_->resizeColumnsToContents();
    if (chosen >= 0) {
        grid_->setCurrentCell(chosen, 0);
        grid_->scrollToItem(grid_->item(chosen, 0));
    } else {
        grid_->clearSelection();
    }
}

// ---- TfrmHeatFile -----------------------------------------------------------------------------

TfrmHeatFile::TfrmHeatFile(db::TdataStore& store, db::HeatPumpEntry& heatPump, HeatPumpEditorServices& services, QWidget* parent)
    : QDialog(parent), controller_(store, heatPump, services) {
    setObjectName("frmHeatFile");
    setWindowTitle(qs(textOr("frmHeatFile", "Edit Heat Pump")));
    // A width of 0 sets no maximum, as for the name field. Each edit is kept by name in edits_, so
    // showState can reload every field, and the same name is the key passed to SetField; each user
    // edit is stored and then the whole dialog is shown again.
    auto edit = [this](QWidget* parent, const char* name, int width = 70) {
        auto* e = make<QLineEdit>(parent, name);
        if (width > 0) e->setMaximumWidth(width);
        edits_[name] = e;
        const std::string n = name;
        connect(e, &QLineEdit::textEdited, this, [this, n](const QString& text) {
            controller_.SetField(n, text.toStdString());
            showState();
        });
        return e;
    };
    // Labels are kept by name so captions can be reset after translation and in showState.
    auto label = [this](QWidget* parent, const char* name, const char* caption) {
        auto* l = make<QLabel>(parent, name, caption);
        labels_[name] = l;
        return l;
    };

    auto* v = new QVBoxLayout(this);
    // The heat pump and its compressor.
    auto* head = new QGridLayout;
    head->addWidget(label(this, "lblName", "Name"), 0, 0);
    head->addWidget(edit(this, "edName", 0), 0, 1, 1, 3);
    auto* choose = make<QPushButton>(this, "btnChooseComp", "Choose Compressor");
    head->addWidget(choose, 1, 0);
    head->addWidget(label(this, "lblCompName", ""), 1, 1);
    head->addWidget(label(this, "lblRefrigName", ""), 1, 2);
    head->addWidget(label(this, "lblSupplyName", ""), 1, 3);
    // Both radio buttons share a parent, so checking one unchecks the other.
    ground_ = make<QRadioButton>(this, "radGround", "Ground Source");
    air_ = make<QRadioButton>(this, "radAir", "Air Source");
    head->addWidget(ground_, 2, 0);
    head->addWidget(air_, 2, 1);
    head->addWidget(label(this, "lblFamily", "Family"), 2, 2);
    family_ = make<QComboBox>(this, "boxFamily");
    head->addWidget(family_, 2, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    v->addLayout(head);
    auto* values = new QHBoxLayout;
    values->addWidget(label(this, "lblFan", "Fan Power kW"));
    values->addWidget(edit(this, "edFan"));
    values->addWidget(label(this, "lblSuper", "Superheat K"));
    values->addWidget(edit(this, "edSuper"));
    values->addWidget(label(this, "lblSubcool", "Subcooling K"));
    values->addWidget(edit(this, "edsubcool"));
    values->addStretch(1);
    v->addLayout(values);

    // The two charts with their fields.
    auto chartBox = [&](const char* name, const char* caption, TdChartKind kind, const char* names[4], const char* labelNames[4],
                        const char* captions[4]) {
        auto* box = make<QGroupBox>(this, name);
        box->setTitle(caption);
        auto* h = new QHBoxLayout(box);
        auto* chart = new TdChartWidget(controller_, kind, box);
        chart->onReleased = [this] { showState(); };
        h->addWidget(chart, 1);
        auto* fields = new QGridLayout;
        for (int i = 0; i < 4; ++i) {
            fields->addWidget(label(box, labelNames[i], captions[i]), i, 0);
            QLineEdit* e = edit(box, names[i]);
            e->setMinimumWidth(60);
            fields->addWidget(e, i, 1);
        }
        fields->setRowStretch(4, 1);
        h->addLayout(fields);
        return std::make_pair(box, chart);
    };
    // Index i of the names, labels and captions arrays belongs to one field.
    const char* evapNames[4] = {"edA", "edB", "edMaxTD", "edMinTD"};
    const char* evapCaptions[4] = {"TD at +7 °C", "TD at -7 °C", "Max TD", "Min TD"};
    const char* evapLabels[4] = {"lblTdA", "lblTdB", "lblTdMax", "lblTdMin"};
    const char* condNames[4] = {"edC", "edD", "edMaxCond", "edMinCond"};
    const char* condLabels[4] = {"lblCondC", "lblCondD", "lblCondMax", "lblCondMin"};
    const char* condCaptions[4] = {"TD at 60 °C", "TD at 35 °C", "Max TD", "Min TD"};
    auto charts = new QHBoxLayout;
    auto [evapBox, evapChart] = chartBox("grpEvap", "Evaporator TD", TdChartKind::Evaporator, evapNames, evapLabels, evapCaptions);
    auto [condBox, condChart] = chartBox("grpCond", "Condenser TD", TdChartKind::Condenser, condNames, condLabels, condCaptions);
    // Kept so showState can repaint both charts after any change.
    evaporatorChart_ = evapChart;
    condenserChart_ = condChart;
    charts->addWidget(evapBox);
    charts->addWidget(condBox);
    v->addLayout(charts, 1);

    // Defrost and cycling.
    auto* defrost = make<QGroupBox>(this, "grpDefrost");
    defrost->setTitle("Defrost");
    auto* d = new QHBoxLayout(defrost);
    d->addWidget(label(defrost, "lblCapRed", "Capacity reduction %"));
    d->addWidget(edit(defrost, "edCapRed"));
    d->addWidget(label(defrost, "lblPowRed", "Power reduction %"));
    d->addWidget(edit(defrost, "edPowRed"));
    d->addWidget(label(defrost, "lblDefrostBelow", "Evaporating at or below °C"));
    d->addWidget(edit(defrost, "edBelow"));
    d->addWidget(label(defrost, "lblDefrostAbove", "Source at or above °C"));
    d->addWidget(edit(defrost, "edAbove"));
    d->addStretch(1);
    v->addWidget(defrost);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(label(this, "lblCycle", "Cycling coefficient"));
    buttons->addWidget(edit(this, "edCycle"));
    buttons->addStretch(1);
    ok_ = make<QPushButton>(this, "btnOK", "OK");
    auto* cancel = make<QPushButton>(this, "btnCancel", "Cancel");
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    v->addLayout(buttons);

    // Whatever the controller holds after the choice is then shown.
    connect(choose, &QPushButton::clicked, this, [this] {
        controller_.ChooseCompressor();
        showState();
    });
    // Only ground_ is connected: choosing air unchecks it and sends SetGround(false). showing_
    // stops showState's own setChecked calls from coming back here.
    connect(ground_, &QRadioButton::toggled, this, [this](bool on) {
        if (showing_) return;
        controller_.SetGround(on);
        showState();
    });
    // activated fires only on a user choice, so showState rebuilding the list does not reach
    // ChooseFamily.
    connect(family_, &QComboBox::activated, this, [this](int i) {
        controller_.ChooseFamily(i);
        showState();
    });
    // Goes to the overridden accept, which asks the controller first.
    connect(ok_, &QPushButton::clicked, this, &TfrmHeatFile::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The captions below are set after TranslateWindow, so these texts are the ones left on the
    // labels.
    TranslateWindow(this);
    // Captions that carry a unit or a temperature after the text.
    labels_["lblSuper"]->setText(qs(Translate("lblSuperheat") + " K"));
    labels_["lblSubcool"]->setText(qs(Translate("lblSubcool") + " K"));
    labels_["lblCondC"]->setText(qs(Translate("strTdAt") + " 60 °C"));
    labels_["lblCondD"]->setText(qs(Translate("strTdAt") + " 35 °C"));
    for (const char* name : {"lblTdMax", "lblCondMax"}) labels_[name]->setText(qs(Translate("strMaxTD")));
    for (const char* name : {"lblTdMin", "lblCondMin"}) labels_[name]->setText(qs(Translate("strMinTD")));
    FitWindow(this, QSize(980, 560));
    showState();
}

// showing_ stays set for the whole pass, so the radio buttons' signals during it are ignored.
void TfrmHeatFile::showState() {
    showing_ = true;
    const HeatFileController& c = controller_;
    for (const auto& [name, e] : edits_) {
        const QString text = qs(c.Field(name));
        // Only changed texts are written, so the field being typed in is not rewritten and keeps
        // its cursor.
        if (e->text() != text) e->setText(text);
    }
    ground_->setChecked(c.ground());
    air_->setChecked(!c.ground());
    labels_["lblCompName"]->setText(qs(c.CompressorText()));
    labels_["lblRefrigName"]->setText(qs(c.RefrigerantText()));
    labels_["lblSupplyName"]->setText(qs(c.SupplyText()));
    labels_["lblFan"]->setText(qs(c.PowerCaption()));
    labels_["lblTdA"]->setText(qs(Translate("strTdAt") + " " + c.PointCaptionA()));
    labels_["lblTdB"]->setText(qs(Translate("strTdAt") + " " + c.PointCaptionB()));
    // The four defrost fields are enabled or disabled together.
    for (const char* name : {"edCapRed", "edPowRed", "edBelow", "edAbove"}) edits_[name]->setEnabled(c.DefrostEnabled());
    // The family list is rebuilt on every pass and the controller's index set again.
    family_->clear();
    for (const auto* f : c.families()) family_->addItem(qs(f->name));
    family_->setCurrentIndex(c.familyIndex());
    ok_->setEnabled(c.CanAccept());
    // Repainted on every pass, since the handles follow the field values.
    evaporatorChart_->update();
    condenserChart_->update();
    showing_ = false;
}

void TfrmHeatFile::accept() {
    // The dialog stays open when the controller's Accept fails.
    if (controller_.Accept()) QDialog::accept();
}

// ---- TfrmHPAdmin ------------------------------------------------------------------------------

TfrmHPAdmin::TfrmHPAdmin(db::TdataStore& store, HeatPumpEditorServices& services, QWidget* parent)
    : QDialog(parent), controller_(store, services) {
    setObjectName("frmHPAdmin");
    setWindowTitle(qs(textOr("frmHPAdmin", "Editing My Heat Pumps")));
    auto* v = new QVBoxLayout(this);
    auto* source = make<QGroupBox>(this, "grpSource");
    source->setTitle("Source");
    auto* s = new QHBoxLayout(source);
    ground_ = make<QRadioButton>(source, "radGroundList", "Ground");
    air_ = make<QRadioButton>(source, "radAirList", "Air");
    s->addWidget(ground_);
    s->addWidget(air_);
    s->addStretch(1);
    v->addWidget(source);
    grid_ = grid(this, "gridHP", {qs(Translate("strHeatPump")), qs(Translate("lblRefrig"))});
    v->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = make<QPushButton>(this, "btnAddHP", "Add New");
    copy_ = make<QPushButton>(this, "btnCopyHP", "Create Copy");
    edit_ = make<QPushButton>(this, "btnEditHProw", "Edit");
    delete_ = make<QPushButton>(this, "btnDeleteHP", "Delete");
    auto* close = make<QPushButton>(this, "btnClose", "Close");
    for (QPushButton* b : {add, copy_, edit_, delete_}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    v->addLayout(buttons);

    // Turns a controller action into a slot that runs it and then shows the new state; Edit serves
    // both its button and a double click on a row.
    auto run = [this](void (HPAdminController::*action)()) {
        return [this, action] {
            (controller_.*action)();
            showState();
        };
    };
    connect(add, &QPushButton::clicked, this, run(&HPAdminController::AddNew));
    connect(copy_, &QPushButton::clicked, this, run(&HPAdminController::CreateCopy));
    connect(edit_, &QPushButton::clicked, this, run(&HPAdminController::Edit));
    connect(delete_, &QPushButton::clicked, this, run(&HPAdminController::Delete));
    connect(grid_, &QTableWidget::cellDoubleClicked, this, run(&HPAdminController::Edit));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Guarded like the editor's radio button, since showState sets the check marks itself.
    connect(ground_, &QRadioButton::toggled, this, [this](bool on) {
        if (showing_) return;
        controller_.SetGround(on);
        showState();
    });
    // showState's setRowCount and setCurrentCell emit currentCellChanged; showing_ keeps those
    // from being sent to Choose.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (showing_) return;
        controller_.Choose(row);
        showState();
    });
    TranslateWindow(this);
    FitWindow(this, QSize(520, 380));
    showState();
}

void TfrmHPAdmin::showState() {
    showing_ = true;
    const HPAdminController& c = controller_;
    ground_->setChecked(c.ground());
    air_->setChecked(!c.ground());
    grid_->setRowCount(static_cast<int>(c.rows().size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const db::HeatPumpEntry& h = *c.rows()[static_cast<std::size_t>(r)];
        grid_->setItem(r, 0, new QTableWidgetItem(qs(h.name)));
        // A heat pump without a refrigerant shows an empty cell.
        grid_->setItem(r, 1, new QTableWidgetItem(qs(h.refrigerant ? h.refrigerant->name : std::string())));
    }
    grid_->resizeColumnToContents(0);
    grid_->setVisible(c.GridVisible());
    // With no chosen row the current cell is left as it is.
    if (c.chosenRow() >= 0) grid_->setCurrentCell(c.chosenRow(), 0);
    // Edit, Create Copy and Delete need a chosen row; Add New is always enabled.
    for (QPushButton* b : {edit_, copy_, delete_}) b->setEnabled(c.RowChosen());
    showing_ = false;
}

}  // namespace tavrel::ui
