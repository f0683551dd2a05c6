/*
 * Builds the compressor pack dialog and the widget that paints the pack. TfrmPack lays out the
 * header values, the suggestion inputs, the candidate grid, the add button, the painting and the
 * charge row. It sends each user action to PackController and then calls refresh(), which copies
 * the controller's PackView into the labels, enable states, grid colours and painting. A hidden
 * spin box (rover_) is placed over a line's count box to edit that count, and roverLine_ holds the
 * line it edits or -1 while it is closed. filling_ is set while open() fills the edits and grid,
 * so their change signals do not reach the controller, and the PackServices overrides answer the
 * controller with file and print dialogs or forward its orders to the main window's callbacks.
 */
#include "ui/pack_window.h"

#include "ui/qt_services.h"

#include "core/translation.h"
#include "studies/refrigerant_charge.h"
#include "ui/named_controls.h"
#include "ui/translate_window.h"
#include "ui/window_fit.h"

#include <QApplication>
#include <QProgressDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrel::ui {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The grid's model names use these colours by their mark, and the painting's heading and total use
// them by view_.suggested.
const QColor kSuggested(128, 0, 128);  // purple
const QColor kByHand(0, 128, 0);       // green

// The painted pack's geometry: the count column is 50 pixels wide.
constexpr int kLeft = 8, kCountWidth = 50, kNameWidth = 150, kNumberWidth = 95, kLineHeight = 24, kFirstLine = 56;

// Creates a named push button, and sets a tooltip only for a non-empty hint, so an empty
// translation leaves the button without one.
QPushButton* button(QWidget* parent, const char* name, const char* caption, const std::string& hint = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!hint.empty()) b->setToolTip(qs(hint));
    return b;
}

// A hint from the language file, or `fallback` where it has none.
std::string HintOr(const char* key, const char* fallback) {
    std::string text = Translate(key);
    // An empty result and one equal to the key itself both count as no hint.
    return text.empty() || text == key ? fallback : text;
}

}  // namespace

// ---- the painted pack ----

PackPainting::PackPainting(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlPack");
    // The minimum width fits every column plus a margin: 8 + 50 + 150 + 2 × 95 + 24 = 422 pixels.
    setMinimumSize(kLeft + kCountWidth + kNameWidth + 2 * kNumberWidth + 24, 260);
    // Auto-fill with a white Window colour gives the painting a white background behind the drawn
    // text.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void PackPainting::show(const PackView& view) {
    // The stored copy is what paintEvent draws and what countLineAt tests a click against, so both
    // always follow the last view shown.
    view_ = view;
    update();
}

QRect PackPainting::countBox(int line) const {
    return QRect(kLeft, kFirstLine + line * kLineHeight, kCountWidth - 8, kLineHeight - 4);
}

int PackPainting::countLineAt(const QPoint& point) const {
    // A hit is any point in the whole 50-pixel count column, gap included, at or below the first
    // line.
    if (point.x() < kLeft || point.x() >= kLeft + kCountWidth || point.y() < kFirstLine) return -1;
    const int line = (point.y() - kFirstLine) / kLineHeight;
    return line < static_cast<int>(view_.lines.size()) ? line : -1;
}

void PackPainting::mousePressEvent(QMouseEvent* event) {
    const int line = countLineAt(event->position().toPoint());
    // A click on a count line is handled here and not passed on; any other click goes to the base
    // handler.
    if (line >= 0 && onCountClicked) {
        onCountClicked(line);
        return;
    }
    QWidget::mousePressEvent(event);
}

void PackPainting::paintEvent(QPaintEvent*) {
    // Only draws the view: counts and ratings were settled before.
    QPainter p(this);
    // Purple marks a suggested pack and green a pack built by hand, matching the grid's colours.
    const QColor colour = view_.suggested ? kSuggested : kByHand;
    // The name column starts at x = 58, the capacity column at 208 and the total column at 303.
    const int nameX = kLeft + kCountWidth, capX = nameX + kNameWidth, totalX = capX + kNumberWidth;
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(colour);
    p.drawText(QRect(kLeft, 6, width() - kLeft, 20), Qt::AlignLeft | Qt::AlignVCenter, qs(view_.heading));
    p.setFont(font());
    p.setPen(Qt::black);
    // The capacity heading may reach over the name column: it is never cut.
    p.drawText(QRect(nameX, 30, capX + kNumberWidth - nameX, 20), Qt::AlignRight | Qt::AlignVCenter, qs(view_.capacityHeading));
    p.drawText(QRect(totalX, 30, kNumberWidth, 20), Qt::AlignRight | Qt::AlignVCenter, qs(view_.totalHeading));
    int y = kFirstLine;
    // Each line draws its framed count, then its name, capacity and total on the same 24-pixel
    // band that countBox and countLineAt use.
    for (std::size_t i = 0; i < view_.lines.size(); ++i) {
        const PackViewLine& line = view_.lines[i];
        const QRect box = countBox(static_cast<int>(i));
        p.setPen(Qt::black);
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, QString::number(line.count));
        p.drawText(QRect(nameX, y, kNameWidth, kLineHeight - 4), Qt::AlignLeft | Qt::AlignVCenter, qs(line.name));
        p.drawText(QRect(capX, y, kNumberWidth, kLineHeight - 4), Qt::AlignRight | Qt::AlignVCenter, qs(line.capacity));
        p.drawText(QRect(totalX, y, kNumberWidth, kLineHeight - 4), Qt::AlignRight | Qt::AlignVCenter, qs(line.total));
        y += kLineHeight;
    }
    // With no lines, neither the rule nor the total is drawn.
    if (view_.lines.empty()) return;
    p.setPen(QPen(Qt::black, 2));
    // A 2-pixel rule under the total column marks the sum, starting 10 pixels inside that column.
    p.drawLine(totalX + 10, y, totalX + kNumberWidth, y);
    y += 6;
    p.setPen(colour);
    p.setFont(bold);
    // The total's label spans both the name and capacity columns, so a long label is not cut at
    // the name column's edge.
    p.drawText(QRect(nameX, y, kNameWidth + kNumberWidth, kLineHeight - 4), Qt::AlignLeft | Qt::AlignVCenter, qs(view_.totalLabel));
    p.drawText(QRect(totalX, y, kNumberWidth, kLineHeight - 4), Qt::AlignRight | Qt::AlignVCenter, qs(view_.total));
}

// ---- the window ----

TfrmPack::TfrmPack(QWidget* parent) : QDialog(parent), controller_(*this) {
    setObjectName("frmPack");
    // A fallback title, replaced by the translated one once TranslateWindow has run.
    setWindowTitle("Pack");
    auto* top = new QVBoxLayout(this);

    // The header: total, temperatures and refrigerant on one line, subcooling and superheat on
    // the next, each value in a column of its own so that nothing moves as the total grows.
    auto* header = new QGridLayout;
    header->setHorizontalSpacing(6);
    // Each pair gives the value label's object name and the translation key of its caption.
    const std::pair<const char*, const char*> heads[] = {{"lblTotalCap", "strTotal"},     {"lblTemps", "lblCondit"},
                                                         {"lblRefrig", "strRefrig"},      {"lblSubcool", "lblSubcool"},
                                                         {"lblSuperheat", "lblSuperheat"}};
    int at = 0;
    for (auto [name, key] : heads) {
        const int line = at / 3, column = 3 * (at % 3);
        ++at;
        header->addWidget(new QLabel(qs(Translate(key)) + ":", this), line, column);
        QLabel* value = MakeNamedLabel(this, name, QString(), labels_);
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
        // Room for the longest value.
        value->setMinimumWidth(QFontMetrics(f).horizontalAdvance("-100.0 / -100.0  °F") + 4);
        header->addWidget(value, line, column + 1);
        header->setColumnMinimumWidth(column + 2, 12);
    }
    // Column 9, after the last group, takes all spare width, so the groups stay packed to the
    // left.
    header->setColumnStretch(9, 1);
    top->addLayout(header);

    auto* body = new QHBoxLayout;
    // The left pane: the inputs of a suggestion.
    auto* left = new QGridLayout;
    // Every named edit reports through edited(), which drops the report while filling_ is set.
    auto onEdit = [this](const std::string& name, const std::string& text) { edited(name, text); };
    lblCap_ = MakeNamedLabel(this, "lblCap", QString(), labels_);
    left->addWidget(lblCap_, 0, 0);
    left->addWidget(MakeNamedEdit(this, "edCap", 80, edits_, onEdit), 0, 1);
    left->addWidget(MakeNamedLabel(this, "lblNumber", "Number of Compressors", labels_), 1, 0);
    left->addWidget(MakeNamedEdit(this, "edNumber", 80, edits_, onEdit), 1, 1);
    left->addWidget(MakeNamedLabel(this, "lblModels", "Number of models", labels_), 2, 0);
    left->addWidget(MakeNamedEdit(this, "edModels", 80, edits_, onEdit), 2, 1);
    left->addWidget(MakeNamedLabel(this, "lblMinCap", "Minimum Capacity", labels_), 3, 0);
    left->addWidget(MakeNamedEdit(this, "edMinCap", 80, edits_, onEdit), 3, 1);
    btnSuggest_ = button(this, "btnSuggest", "Show Suggestion");
    left->addWidget(btnSuggest_, 4, 0, 1, 2);
    // Hidden or shown by refresh() from the view's warning flag.
    msgPackText_ = MakeNamedLabel(this, "msgPackText", "WARNING - mixed compressor types. Press F1 for help", labels_);
    msgPackText_->setWordWrap(true);
    msgPackText_->setStyleSheet("color: red; font-weight: bold;");
    left->addWidget(msgPackText_, 5, 0, 1, 2);
    left->setRowStretch(6, 1);
    body->addLayout(left);

    // Two columns, model and capacity; the rows are created only in open().
    theGrid_ = new QTableWidget(0, 2, this);
    theGrid_->setObjectName("theGrid");
    theGrid_->verticalHeader()->hide();
    theGrid_->verticalHeader()->setDefaultSectionSize(20);
    theGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    theGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only and selects one whole row, so the current row is the chosen candidate.
    theGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(theGrid_);

    btnAdd_ = button(this, "btnAdd", ">>", Translate("hntAddToPack"));
    body->addWidget(btnAdd_, 0, Qt::AlignVCenter);

    painting_ = new PackPainting(this);
    body->addWidget(painting_, 1);
    // As a child of the painting, the editor can take countBox coordinates as they are; counts
    // range from 0 to 999.
    rover_ = new QSpinBox(painting_);
    rover_->setObjectName("rover");
    rover_->setRange(0, 999);
    rover_->hide();
    top->addLayout(body, 1);

    // The pack's refrigerant charge and its CO2 equivalent.
    auto* charge = new QHBoxLayout;
    auto* lblCharge = new QLabel(this);
    lblCharge->setObjectName("lblCharge");
    edCharge_ = new QLineEdit(this);
    edCharge_->setObjectName("edCharge");
    edCharge_->setMaximumWidth(80);
    // This prompt stays until the user types a charge.
    lblChargeCo2e_ = new QLabel(qs(Translate("strChargeEnter")), this);
    lblChargeCo2e_->setObjectName("lblChargeCo2e");
    lblChargeCo2e_->setWordWrap(true);
    charge->addWidget(lblCharge);
    charge->addWidget(edCharge_);
    charge->addWidget(lblChargeCo2e_, 1);
    top->addLayout(charge);
    // textEdited fires only for the user's typing, not for setText, so the CO2 equivalent follows
    // input alone.
    connect(edCharge_, &QLineEdit::textEdited, this, &TfrmPack::chargeEdited);

    auto* buttons = new QHBoxLayout;
    btnComponents_ = button(this, "btnComponents", "Components", Translate("btnComponents"));
    btnExcel_ = button(this, "btnExcel", "Excel");
    // An empty fallback means no tooltip in a language without the hint.
    btnPrnt_ = button(this, "btnPrnt", "to Printer", HintOr("radPRN", ""));
    btnPDF_ = button(this, "btnPDF", "to PDF", HintOr("radPDF", ""));
    btnPackCost_ = button(this, "btnPackCost", "Seasonal Efficiency", Translate("strRunCost"));
    auto* btnClose = button(this, "btnClose", "Close");
    for (QPushButton* b : {btnComponents_, btnExcel_, btnPrnt_, btnPDF_, btnPackCost_}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    top->addLayout(buttons);
    TranslateWindow(this);
    setWindowTitle(qs(Translate("mnuViewPack")));
    // The add button's caption is an arrow in every language ("btnAdd" is another window's "Add").
    btnAdd_->setText(">>");

    // A row change chooses that candidate, except while open() fills the grid and resets its
    // current cell.
    connect(theGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (filling_) return;
        controller_.chooseCandidate(row);
        refresh();
    });
    // A double click chooses the candidate and adds it in one step.
    connect(theGrid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        controller_.chooseCandidate(row);
        controller_.add();
        refresh();
    });
    connect(btnAdd_, &QPushButton::clicked, this, [this] {
        // The count being typed is committed first, so it is not lost when the pack changes.
        closeCountEditor(true);
        controller_.add();
        refresh();
    });
    connect(btnSuggest_, &QPushButton::clicked, this, [this] {
        // The editor closes without committing its text; counts it has already stepped were sent
        // by countChanged.
        closeCountEditor(false);
        // A search over many candidates and compressors can take a moment: progress after half a
        // second, and Cancel keeps the pack as it was.
        QProgressDialog progress(qs(Translate("strPackSearching")), qs(Translate("btnCancel")), 0, 1, this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        // processEvents keeps the dialog responsive so Cancel can be pressed, and returning false
        // tells the search to stop.
        controller_.suggest([&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
        progress.reset();
        refresh();
        // The first model of the suggestion comes into view.
        const PackView v = controller_.view();
        for (int r = 0; r < static_cast<int>(v.candidates.size()); ++r)
            if (v.candidates[static_cast<std::size_t>(r)].mark != PackMark::None) {
                theGrid_->scrollToItem(theGrid_->item(r, 0), QAbstractItemView::PositionAtCenter);
                break;
            }
    });
    connect(btnExcel_, &QPushButton::clicked, this, [this] { controller_.exportSpreadsheet(); });
    connect(btnPrnt_, &QPushButton::clicked, this, [this] { controller_.printReport(); });
    connect(btnPDF_, &QPushButton::clicked, this, [this] { controller_.pdfReport(); });
    connect(btnComponents_, &QPushButton::clicked, this, [this] {
        // The pack window closes only when the controller reports that the components were shown.
        if (controller_.showComponents()) accept();
    });
    connect(btnPackCost_, &QPushButton::clicked, this, [this] { controller_.runningCost(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Every step or typed digit sets the count at once, while a line is open.
    connect(rover_, &QSpinBox::valueChanged, this, [this](int value) { countChanged(value); });
    connect(rover_, &QSpinBox::editingFinished, this, [this] {
        // editingFinished also fires when Enter is pressed; the editor closes only once focus has
        // left it, and then without committing its text.
        if (!rover_->hasFocus()) closeCountEditor(false);
    });
    painting_->onCountClicked = [this](int line) { openCountEditor(line); };
    FitWindow(this, QSize(900, 480));
}

TfrmPack::~TfrmPack() = default;

void TfrmPack::chargeEdited(const QString& text) {
    // Uses the refrigerant that refresh() last wrote into the header, so the text follows the
    // pack's refrigerant.
    lblChargeCo2e_->setText(qs(ChargeFieldText(labels_["lblRefrig"]->text().toStdString(), text.toStdString())));
}

bool TfrmPack::open(const PackOpenInputs& inputs) {
    // When the controller refuses, nothing in the window is changed.
    if (!controller_.open(inputs)) return false;
    // filling_ keeps the edit and grid signals raised below from reaching the controller.
    filling_ = true;
    for (auto& [name, edit] : edits_) edit->setText(qs(controller_.field(name)));
    const PackView v = controller_.view();
    theGrid_->setRowCount(static_cast<int>(v.candidates.size()));
    theGrid_->setHorizontalHeaderLabels({qs(v.modelHeader), qs(v.capacityHeader)});
    for (int r = 0; r < static_cast<int>(v.candidates.size()); ++r) {
        theGrid_->setItem(r, 0, new QTableWidgetItem(qs(v.candidates[static_cast<std::size_t>(r)].name)));
        auto* cap = new QTableWidgetItem(qs(v.candidates[static_cast<std::size_t>(r)].capacity));
        cap->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        theGrid_->setItem(r, 1, cap);
    }
    // Every name and capacity shows whole; the grid is as wide as its columns.
    theGrid_->resizeColumnsToContents();
    for (int c = 0; c < 2; ++c) theGrid_->setColumnWidth(c, theGrid_->columnWidth(c) + 8);
    theGrid_->setMinimumWidth(theGrid_->horizontalHeader()->length() + theGrid_->verticalScrollBar()->sizeHint().width() +
                              2 * theGrid_->frameWidth());
    // No row is current, so no candidate is chosen until the user picks one.
    theGrid_->setCurrentCell(-1, -1);
    filling_ = false;
    // Closes any editor left open from an earlier pack without taking its text.
    closeCountEditor(false);
    refresh();
    return true;
}

// Re-reads every label, enable state, grid colour and the painting from one view, so each action
// only needs to call it once.
void TfrmPack::refresh() {
    const PackView v = controller_.view();
    lblCap_->setText(qs(v.requiredLabel));
    labels_["lblTotalCap"]->setText(qs(v.totalCapacity));
    labels_["lblTemps"]->setText(qs(v.temperatures));
    labels_["lblRefrig"]->setText(qs(v.refrigerant));
    labels_["lblSubcool"]->setText(qs(v.subcooling));
    labels_["lblSuperheat"]->setText(qs(v.superheat));
    msgPackText_->setVisible(v.warning);
    edits_["edMinCap"]->setEnabled(v.minCapEnabled);
    btnAdd_->setEnabled(v.addEnabled);
    btnSuggest_->setEnabled(v.suggestEnabled);
    btnExcel_->setEnabled(v.excelEnabled);
    btnPrnt_->setEnabled(v.printEnabled);
    btnPDF_->setEnabled(v.pdfEnabled);
    btnComponents_->setEnabled(v.componentsEnabled);
    btnPackCost_->setEnabled(v.costEnabled);
    // Only rows that exist in both the grid and the view are coloured, since the grid's rows are
    // created in open().
    for (int r = 0; r < theGrid_->rowCount() && r < static_cast<int>(v.candidates.size()); ++r) {
        const PackMark mark = v.candidates[static_cast<std::size_t>(r)].mark;
        if (QTableWidgetItem* item = theGrid_->item(r, 0))
            item->setForeground(mark == PackMark::Suggested ? kSuggested : mark == PackMark::ByHand ? kByHand : QColor(Qt::black));
    }
    painting_->show(v);
}

void TfrmPack::edited(const std::string& name, const std::string& text) {
    if (filling_) return;
    controller_.setField(name, text);
    refresh();
}

void TfrmPack::openCountEditor(int line) {
    const PackView v = controller_.view();
    // A line outside the view is ignored.
    if (line < 0 || line >= static_cast<int>(v.lines.size())) return;
    roverLine_ = line;
    const QRect box = painting_->countBox(line);
    // At least 48 pixels wide (the box is 42) and 2 pixels taller, so the spin box's arrows fit.
    rover_->setGeometry(box.x(), box.y(), std::max(box.width(), 48), box.height() + 2);
    {
        // Blocking signals keeps the initial value from being sent to the controller as a change.
        const QSignalBlocker quiet(rover_);
        rover_->setValue(v.lines[static_cast<std::size_t>(line)].count);
    }
    rover_->show();
    rover_->setFocus();
    // Focus and selection let typing replace the shown count.
    rover_->selectAll();
}

void TfrmPack::closeCountEditor(bool takeText) {
    // Returns at once when the editor is closed, so callers may call it freely.
    if (rover_ == nullptr || !rover_->isVisible()) return;
    const int line = roverLine_;
    // The line is cleared and the editor hidden before the commit, so the editor already counts as
    // closed while the controller updates.
    roverLine_ = -1;
    const std::string text = rover_->text().toStdString();
    rover_->hide();
    // The text is committed only when asked and only if a line was open.
    if (takeText && line >= 0) controller_.commitCountText(line, text);
    refresh();
}

void TfrmPack::countChanged(int value) {
    // Ignores value changes that arrive while no line is open.
    if (roverLine_ < 0) return;
    const int line = roverLine_;
    controller_.setCount(line, value);
    // A count of 0 removes the line from the pack, so the editor closes without committing
    // anything.
    if (value == 0) {
        // The line left the pack.
        roverLine_ = -1;
        rover_->hide();
    }
    refresh();
}

void TfrmPack::mousePressEvent(QMouseEvent* event) {
    // A click elsewhere on the window takes the editor's text as the count.
    closeCountEditor(true);
    QDialog::mousePressEvent(event);
}

std::optional<std::string> TfrmPack::saveSpreadsheetPath(const std::string& folder) {
    // Proposes *.XLS in the given folder; the XLS suffix is added when the user types a name
    // without one.
    QFileDialog dialog(this, QString(), qs(folder + "/*.XLS"), "Excel Files (*.xls);;All Files (*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("XLS");
    // A cancelled dialog or an empty selection gives no path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::pair<std::string, SpreadsheetChoice>> TfrmPack::saveWorkbookOrTextPath(const std::string& folder) {
    return AskWorkbookOrTextPath(this, folder);
}

std::optional<std::string> TfrmPack::savePdfPath(const std::string& folder) {
    QFileDialog dialog(this, QString(), qs(folder), "Acrobat Files (*.pdf);;All Files (*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("PDF");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

bool TfrmPack::choosePrinter() {
    // Created at first use in high resolution and then kept, so each later print dialog starts
    // from the last settings.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), this);
    return dialog.exec() == QDialog::Accepted;
}

void TfrmPack::showError(const std::string& text) { QMessageBox::warning(this, windowTitle(), qs(text)); }

void TfrmPack::showRunningCost(const PackRunningCostOrder& order) {
    // Does nothing when the main window has not connected a running-cost window.
    if (onRunningCost) onRunningCost(order);
}

bool TfrmPack::composePackReport(const PackReport& report, PackRoute route, const std::string& file, int unitSystem) {
    // Gives false when no report composer is connected.
    return onReport && onReport(report, route, file, unitSystem);
}

void TfrmPack::showPackComponents(const PackComponentsOrder& order) {
    if (onComponents) onComponents(order);
}

}  // namespace tavrel::ui
