/*
 * Runs the network condensing unit dialog: the widgets are built with their component names, and
 * each change the user makes goes through act() to NetworkWindowController, after which refresh()
 * reads the controller's whole view state and writes it back onto the widgets by name. The
 * filling_ flag keeps the signals that refresh itself raises from reaching the controller again.
 * The grid shows two heading rows and then one network per row, and clicking a row chooses that
 * network. The controller is built on the window itself, whose service methods at the end open
 * save dialogs, pick a printer, pass reports to the program-wide composer and open the
 * running-cost window.
 */
#include "ui/network_window.h"
#include "ui/window_fit.h"

#include "core/folders.h"
#include "core/translation.h"
#include "studies/places.h"
#include "ui/qt_services.h"
#include "ui/running_window.h"

#include <QCheckBox>

#include <algorithm>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrel::ui {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// One composer for the whole program, built on first use; it stays empty, so that it tests false,
// until SetNetworkReportComposer stores a function.
NetworkReportComposer& composer() {
    static NetworkReportComposer c;
    return c;
}

// Draws the black line that follows columns 2 and 5 of the grid.
class GridLines : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The cell is painted as usual first, so that the line lies on top of it; lines after columns
    // 2 and 5 split the nine columns into three groups of three.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() == 2 || index.column() == 5) {
            // Saving and restoring keeps the black pen from carrying over to the cells painted
            // after this one.
            painter->save();
            painter->setPen(QPen(Qt::black, 1));
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->restore();
        }
    }
};

}  // namespace

// An empty function here makes reportComposerAvailable false and composeNetworkReport return 1.
void SetNetworkReportComposer(NetworkReportComposer c) { composer() = std::move(c); }

// The handler runs on every mouse release over the watched object, and the base filter still
// decides, so the event goes on to the object too.
bool ClickFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) onClick_();
    return QObject::eventFilter(watched, event);
}

// The picture of the chosen network: the master unit and its one to three slave units on a
// common suction and liquid line, drawn in blue when the network lies outside the base load.
class NetworkPicture : public QWidget {
public:
    explicit NetworkPicture(QWidget* parent) : QWidget(parent) {
        setObjectName("imgNetwork");
        setMinimumSize(260, 120);
    }
    // A slave count below 1 leaves the picture blank; update() only schedules the repaint.
    void setNetwork(int slaves, bool blue) {
        slaves_ = slaves;
        blue_ = blue;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (slaves_ < 1) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The master plus its slaves, so 2 to 4 boxes.
        const int units = slaves_ + 1;
        const double w = width(), h = height();
        // Boxes are at most 56 wide and share the width with equal gaps; for example, at width 260
        // with 3 slaves, boxW = min(56, 240 / 4 - 10) = 50 and gap = (260 - 200) / 5 = 12, so the
        // boxes start at 12, 74, 136 and 198.
        const double boxW = std::min(56.0, (w - 20) / units - 10), boxH = h * 0.42;
        const double gap = (w - units * boxW) / (units + 1);
        // The boxes start 12% of the height from the top, and the common line runs 22% of the
        // height below them; at a height of 120 that is 14.4 + 50.4 + 26.4 = 91.2.
        const double top = h * 0.12, lineY = top + boxH + h * 0.22;
        const QColor ink = blue_ ? QColor(0, 0, 200) : QColor(40, 40, 40);
        p.setPen(QPen(ink, 2));
        // The common line starts and ends half a gap from the edges, so it reaches past the first
        // and last box.
        p.drawLine(QPointF(gap * 0.5, lineY), QPointF(w - gap * 0.5, lineY));
        for (int i = 0; i < units; ++i) {
            const double x = gap + i * (boxW + gap);
            const QRectF box(x, top, boxW, boxH);
            // The master, at index 0, is tinted blue; the slaves are grey.
            p.setBrush(i == 0 ? QColor(210, 225, 245) : QColor(235, 235, 235));
            p.drawRect(box);
            // The fan of the unit.
            const double r = std::min(boxW, boxH) * 0.3;
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box.center(), r, r);
            // Each unit's drop from the bottom of its box to the common line.
            p.drawLine(QPointF(box.center().x(), box.bottom()), QPointF(box.center().x(), lineY));
            // The caption is 6 pixels wider than the box on each side, under the line: M for the
            // master, then S1, S2 and so on.
            p.drawText(QRectF(x - 6, lineY + 2, boxW + 12, h - lineY - 2), Qt::AlignHCenter | Qt::AlignTop,
                       i == 0 ? "M" : QString("S%1").arg(i));
        }
    }

private:
    int slaves_ = 0;
    bool blue_ = false;
};

// The labels, buttons and controls made here start with no text; refresh() fills them in from the
// controller's view state, and it finds labels and buttons through labels_ and buttons_, so every
// named widget made here must be stored there.
TfrmNetPack::TfrmNetPack(QWidget* parent) : QDialog(parent), controller_(*this) {
    setObjectName("frmNetPack");
    setWindowTitle("Network Condensing Units");
    auto* top = new QVBoxLayout(this);
    auto label = [this](QWidget* parent, const char* name, const std::string& text = {}) {
        auto* l = new QLabel(qs(text), parent);
        l->setObjectName(name);
        labels_[name] = l;
        return l;
    };
    // Keyboard tracking off gives one valueChanged per finished entry instead of one per key, so
    // the controller does not work out the networks again for each digit.
    auto number = [this](const char* name) {
        auto* e = new QDoubleSpinBox(this);
        e->setObjectName(name);
        e->setRange(0, 100000);
        e->setDecimals(2);
        e->setKeyboardTracking(false);
        return e;
    };

    // Header: the operating point.
    auto* header = new QHBoxLayout;
    for (const char* name : {"lblEvapAmb", "lblRefrig", "lblSuction", "lblUseful"}) {
        QLabel* l = label(this, name);
        l->setFrameShape(QFrame::StyledPanel);
        header->addWidget(l);
    }
    header->addStretch(1);
    top->addLayout(header);

    // Inputs.
    auto* inputs = new QGridLayout;
    edtTotalReq_ = number("edtTotalReq");
    edtBaseLoad_ = number("edtBaseLoad");
    chkBaseLoad_ = new QCheckBox(this);
    chkBaseLoad_->setObjectName("chkBaseLoad");
    inputs->addWidget(label(this, "lblTotalReq"), 0, 0);
    inputs->addWidget(edtTotalReq_, 0, 1);
    inputs->addWidget(chkBaseLoad_, 1, 0);
    inputs->addWidget(edtBaseLoad_, 1, 1);
    auto* kinds = new QGroupBox(this);
    kinds->setObjectName("grpKind");
    auto* kg = new QGridLayout(kinds);
    radSteps_ = new QRadioButton(kinds);
    radSteps_->setObjectName("radSteps");
    radModels_ = new QRadioButton(kinds);
    radModels_->setObjectName("radModels");
    radModulated_ = new QRadioButton(kinds);
    radModulated_->setObjectName("radModulated");
    boxSteps_ = new QComboBox(kinds);
    boxSteps_->setObjectName("boxSteps");
    boxModels_ = new QComboBox(kinds);
    boxModels_->setObjectName("boxModels");
    kg->addWidget(radSteps_, 0, 0);
    kg->addWidget(boxSteps_, 0, 1);
    kg->addWidget(radModels_, 1, 0);
    kg->addWidget(boxModels_, 1, 1);
    kg->addWidget(radModulated_, 2, 0, 1, 2);
    // The kind group spans rows 0 to 2 of column 2, beside the requirement, base load and range.
    inputs->addWidget(kinds, 0, 2, 3, 1);
    rangeBox_ = new QComboBox(this);
    rangeBox_->setObjectName("rangeBox");
    inputs->addWidget(rangeBox_, 2, 0, 1, 2);
    edtTitle_ = new QLineEdit(this);
    edtTitle_->setObjectName("edtTitle");
    inputs->addWidget(label(this, "lblNetTitle"), 0, 3);
    inputs->addWidget(edtTitle_, 1, 3);
    // The network's refrigerant charge; its CO2 equivalent shows under the chosen network.
    auto* charge = new QHBoxLayout;
    edtCharge_ = new QLineEdit(this);
    edtCharge_->setObjectName("edtCharge");
    edtCharge_->setMaximumWidth(90);
    charge->addWidget(label(this, "lblCharge"));
    charge->addWidget(edtCharge_);
    inputs->addLayout(charge, 2, 3);
    // The empty column 4 takes the spare width, so the inputs stay packed to the left.
    inputs->setColumnStretch(4, 1);
    top->addLayout(inputs);

    // The grid.
    theGrid_ = new QTableWidget(this);
    theGrid_->setObjectName("theGrid");
    theGrid_->setColumnCount(9);
    theGrid_->horizontalHeader()->hide();
    theGrid_->verticalHeader()->hide();
    theGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theGrid_->setSelectionMode(QAbstractItemView::NoSelection);
    theGrid_->setItemDelegate(new GridLines(theGrid_));
    theGrid_->horizontalHeader()->setStretchLastSection(true);
    theGrid_->setMinimumHeight(200);
    top->addWidget(theGrid_, 1);

    // The chosen network.
    auto* chosen = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    for (const char* name : {"lblMasterNet", "lblSlaveNet", "lblTotalNet", "lblLoadError", "lblNoNetwork", "lblChargeCo2e"})
        names->addWidget(label(this, name));
    // These lookups rely on the loop above having made labels with these names.
    labels_["lblChargeCo2e"]->setWordWrap(true);
    labels_["lblTotalNet"]->setStyleSheet("font-weight: bold");
    labels_["lblLoadError"]->setStyleSheet("color: rgb(0, 0, 200)");
    labels_["lblLoadError"]->setWordWrap(true);
    names->addStretch(1);
    chosen->addLayout(names, 1);
    picture_ = new NetworkPicture(this);
    chosen->addWidget(picture_, 1);
    top->addLayout(chosen);

    // Buttons.
    auto* row = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        // A button keeps its translation, or else the caption given here: refresh() never sets the
        // text of controls whose names start with btn.
        auto* b = new QPushButton(qs(Translate(name).empty() ? caption : Translate(name)), this);
        b->setObjectName(name);
        buttons_[name] = b;
        row->addWidget(b);
        return b;
    };
    button("btnExcel", "Excel")->setProperty("tag", 1);
    button("btnPrinter", "to Printer")->setProperty("tag", 2);
    button("btnPDF", "to PDF")->setProperty("tag", 3);
    button("btnRunCost", "Annual Running Cost");
    row->addStretch(1);
    button("btnOK", "OK")->setDefault(true);
    button("btnCancel", "Cancel");
    top->addLayout(row);
    FitWindow(this, QSize(860, 600));

    // Wiring.
    NetworkWindowController& c = controller_;
    // Every handler goes through act(), so it is dropped while refresh() is filling the widgets
    // and is followed by a refresh of the whole window.
    connect(edtTotalReq_, &QDoubleSpinBox::valueChanged, this, [this, &c](double v) { act([&c, v] { c.setRequired(v); }); });
    connect(edtBaseLoad_, &QDoubleSpinBox::valueChanged, this, [this, &c](double v) { act([&c, v] { c.setBaseLoad(v); }); });
    connect(chkBaseLoad_, &QCheckBox::toggled, this, [this, &c](bool on) { act([&c, on] { c.setBaseLoadOn(on); }); });
    auto radio = [&](QRadioButton* r, NetworkKind k) {
        connect(r, &QRadioButton::toggled, this, [this, &c, k](bool on) {
            if (on) act([&c, k] { c.setKind(k); });
        });
    };
    radio(radSteps_, NetworkKind::Steps);
    radio(radModels_, NetworkKind::Units);
    radio(radModulated_, NetworkKind::Modulated);
    // Index i in these boxes stands for i + 2 steps or units: the first item is 2, and index 1
    // gives 3.
    connect(boxSteps_, &QComboBox::activated, this, [this, &c](int i) { act([&c, i] { c.setSteps(i + 2); }); });
    connect(boxModels_, &QComboBox::activated, this, [this, &c](int i) { act([&c, i] { c.setUnits(i + 2); }); });
    connect(rangeBox_, &QComboBox::activated, this, [this, &c](int i) { act([&c, i] { c.setRange(i); }); });
    // The title bypasses act(): typing does not rebuild the window, and since setText raises no
    // textEdited, refresh() cannot send it back.
    connect(edtTitle_, &QLineEdit::textEdited, this, [&c](const QString& t) { c.setTitle(t.toStdString()); });
    // Only the charge's line changes with the charge: the grid keeps its place.
    connect(edtCharge_, &QLineEdit::textEdited, this, [this, &c](const QString& t) {
        // Only the CO2-equivalent line is updated here, without a full refresh, so the grid keeps
        // its scroll position and rows while the charge is typed.
        c.setCharge(t.toStdString());
        const NetworkViewState v = c.viewState();
        if (auto it = v.controls.find("lblChargeCo2e"); it != v.controls.end() && it->second.text)
            labels_["lblChargeCo2e"]->setText(qs(*it->second.text));
    });
    // The row minus the two heading rows, so the first network is 0 and a click on a heading row
    // gives -1 or -2.
    connect(theGrid_, &QTableWidget::cellClicked, this, [this, &c](int r, int) { act([&c, r] { c.chooseRow(r - 2); }); });
    connect(buttons_["btnExcel"], &QPushButton::clicked, this, [this, &c] { act([&c] { c.output(NetworkOutput::Spreadsheet); }); });
    connect(buttons_["btnPrinter"], &QPushButton::clicked, this, [this, &c] { act([&c] { c.output(NetworkOutput::Printer); }); });
    connect(buttons_["btnPDF"], &QPushButton::clicked, this, [this, &c] { act([&c] { c.output(NetworkOutput::Pdf); }); });
    connect(buttons_["btnRunCost"], &QPushButton::clicked, this, [this, &c] { act([&c] { c.runningCost(); }); });
    connect(buttons_["btnOK"], &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons_["btnCancel"], &QPushButton::clicked, this, &QDialog::reject);
}

TfrmNetPack::~TfrmNetPack() = default;

// The title is cleared in the edit and in the controller alike, so that a new opening starts
// without the last title.
void TfrmNetPack::open(const NetworkOpenInputs& inputs) {
    controller_.open(inputs);
    edtTitle_->clear();
    controller_.setTitle("");
    refresh();
}

// Calls that come in while refresh() is writing values, checks and indexes would reach the
// controller again and start a refresh inside a refresh; filling_ drops them.
void TfrmNetPack::act(const std::function<void()>& handler) {
    if (filling_) return;
    handler();
    refresh();
}

void TfrmNetPack::refresh() {
    filling_ = true;
    const NetworkViewState v = controller_.viewState();
    setWindowTitle(qs(v.caption));
    // Every field of a Control is optional, and a field that is not set leaves that side of the
    // widget as it is, as does a name missing from the view state.
    auto apply = [&](QWidget* w, const std::string& name) {
        auto it = v.controls.find(name);
        if (it == v.controls.end()) return;
        const Control& ctl = it->second;
        if (ctl.visible) w->setVisible(*ctl.visible);
        if (ctl.enabled) w->setEnabled(*ctl.enabled);
        if (ctl.hint) w->setToolTip(qs(*ctl.hint));
        if (auto* l = qobject_cast<QLabel*>(w); l && ctl.text) l->setText(qs(*ctl.text));
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // Radio buttons and the check box take their text from the view state; the command
            // buttons keep their captions.
            if (ctl.text && name.rfind("btn", 0) != 0) b->setText(qs(*ctl.text));
            if (ctl.checked) b->setChecked(*ctl.checked);
        }
        if (auto* e = qobject_cast<QDoubleSpinBox*>(w)) {
            // The range is set before the value, so that a new value is not clamped to the old
            // range.
            if (ctl.minimum && ctl.maximum) e->setRange(*ctl.minimum, *ctl.maximum);
            if (ctl.decimals) e->setDecimals(*ctl.decimals);
            if (ctl.value) e->setValue(*ctl.value);
        }
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            // clear() resets the current index, so the index is applied after the items.
            if (ctl.items) {
                box->clear();
                for (const auto& item : *ctl.items) box->addItem(qs(item));
            }
            if (ctl.index) box->setCurrentIndex(*ctl.index);
        }
    };
    for (auto& [name, label] : labels_) apply(label, name);
    apply(edtTotalReq_, "edtTotalReq");
    apply(edtBaseLoad_, "edtBaseLoad");
    apply(chkBaseLoad_, "chkBaseLoad");
    apply(radSteps_, "radSteps");
    apply(radModels_, "radModels");
    apply(radModulated_, "radModulated");
    apply(boxSteps_, "boxSteps");
    apply(boxModels_, "boxModels");
    apply(rangeBox_, "rangeBox");
    // The edits are written only when their text differs, so that an unchanged text keeps its
    // cursor and selection.
    if (auto it = v.controls.find("edtTitle"); it != v.controls.end() && it->second.text && edtTitle_->text().toStdString() != *it->second.text)
        edtTitle_->setText(qs(*it->second.text));
    if (auto it = v.controls.find("edtCharge"); it != v.controls.end() && it->second.text && edtCharge_->text().toStdString() != *it->second.text)
        edtCharge_->setText(qs(*it->second.text));
    for (auto& [name, button] : buttons_) apply(button, name);
    apply(picture_, "imgNetwork");

    // The grid: two heading rows, then one network per row.
    theGrid_->setRowCount(static_cast<int>(v.rows.size()) + 2);
    QFont bold = theGrid_->font();
    bold.setBold(true);
    auto put = [&](int r, int col, const std::string& text, const QColor& background, const QColor& ink, bool strong) {
        auto* item = new QTableWidgetItem(qs(text));
        item->setBackground(background);
        item->setForeground(ink);
        if (strong) item->setFont(bold);
        // Columns 0, 3 and 8 are left-aligned and the rest right-aligned.
        item->setTextAlignment(col == 0 || col == 3 || col == 8 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        theGrid_->setItem(r, col, item);
    };
    const QColor fixed = palette().color(QPalette::Button);
    // Heading rows take the button colour; only the first one is bold.
    for (int h = 0; h < 2; ++h)
        for (int col = 0; col < 9; ++col) put(h, col, v.headings[static_cast<std::size_t>(h)][static_cast<std::size_t>(col)], fixed, Qt::black, h == 0);
    const QColor highlight = palette().color(QPalette::Highlight), highlightText = palette().color(QPalette::HighlightedText);
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
        const NetworkGridRow& row = v.rows[i];
        const bool chosen = row.colour == NetworkRowColour::Chosen;
        const QColor background = chosen ? highlight : QColor(Qt::white);
        // The chosen row takes the highlight colours; any other row is blue when it lies outside
        // the base load.
        const QColor ink = chosen ? highlightText : row.outsideBaseLoad ? QColor(0, 0, 200) : QColor(Qt::black);
        // Column 6 is bold in every network row.
        for (int col = 0; col < 9; ++col) put(static_cast<int>(i) + 2, col, row.cells[static_cast<std::size_t>(col)], background, ink, col == 6);
    }
    theGrid_->resizeColumnsToContents();
    // The widths fitted to the contents are kept at least 90 and 80 for columns 0 and 3.
    theGrid_->setColumnWidth(0, std::max(theGrid_->columnWidth(0), 90));
    theGrid_->setColumnWidth(3, std::max(theGrid_->columnWidth(3), 80));
    theGrid_->resizeRowsToContents();

    // The chosen network's picture and labels (blue outside the base load).
    picture_->setNetwork(v.picture.empty() ? 0 : v.picture.back() - '1', v.blueUnits);
    picture_->setToolTip(qs(v.pictureHint));
    const QString unitStyle = v.blueUnits ? "color: rgb(0, 0, 200)" : "";
    labels_["lblMasterNet"]->setStyleSheet(unitStyle);
    labels_["lblSlaveNet"]->setStyleSheet(unitStyle);
    filling_ = false;
}

// ---- services ----

std::optional<std::string> TfrmNetPack::saveReportPath(NetworkOutput output, const std::string& proposedName) {
    // The spreadsheet and the PDF output differ only in the filter and the default suffix.
    const bool sheet = output == NetworkOutput::Spreadsheet;
    QFileDialog dialog(this, QString(), qs(documentsFolder() + "/" + proposedName),
                       sheet ? "Excel Files (*.xls);;All Files (*)" : "Acrobat Files (*.pdf);;All Files (*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(sheet ? "XLS" : "PDF");
    // A cancelled dialog, or one with no file chosen, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::pair<std::string, SpreadsheetChoice>> TfrmNetPack::saveWorkbookOrTextPath(const std::string& proposedName) {
    return AskWorkbookOrTextPath(this, documentsFolder() + "/" + proposedName);
}

bool TfrmNetPack::choosePrinter() {
    // The printer is made at the first choice and kept, so later choices start from its settings
    // and composeNetworkReport can use it.
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    QPrintDialog dialog(printer_.get(), this);
    return dialog.exec() == QDialog::Accepted;
}

bool TfrmNetPack::reportComposerAvailable() const { return static_cast<bool>(composer()); }

int TfrmNetPack::composeNetworkReport(const NetworkReport& report, int route, const std::string& file, std::string* error) {
    // Without a composer the result is 1; only route 0 is given the printer, which is null if none
    // was ever chosen.
    if (!composer()) return 1;
    return composer()(report, route, file, route == 0 ? printer_.get() : nullptr, error);
}

void TfrmNetPack::showError(const std::string& text) { QMessageBox::warning(this, windowTitle(), qs(text)); }

// The unnamed int parameter is not used; the running-cost study takes the study settings the
// window was opened with and runs modally over this window.
void TfrmNetPack::showNetworkRunningCost(Tunit* master, Tunit* slave, int count, int, const TConditions& record) {
    std::string note;
    std::vector<Tplace> places = LoadProgramPlaces(&note);
    if (places.empty()) {
        showError(note.empty() ? "There are no climate places" : note);
        return;
    }
    RunningCostController running(std::move(places), controller_.inputs().study);
    running.openForNetwork(master, slave, count, record);
    TfrmRunning window(running, this);
    window.refill();
    window.exec();
}

}  // namespace tavrel::ui
