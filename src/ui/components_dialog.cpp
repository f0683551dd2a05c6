/*
 * Builds the circuit components window and its two helper dialogs in Qt, and leaves every decision
 * to their controllers. CircuitDiagram paints the circuit with the shared diagram painter, turns
 * clicks on a position's picture into onClick calls and shows each picture's hint as a tooltip.
 * TfrmComponents owns the spreadsheet and canvas outputs and a ComponentsController that is bound
 * to the dialog itself as its ComponentsServices. Each button or diagram click runs through act(),
 * which calls the controller and then redraws from viewState(). TfrmVerdChoice shows a
 * VerdChoiceController's rows in a grid filtered by ticked families, and TdlgVerd is the notice
 * with its "do not show again" box.
 */
#include "ui/components_dialog.h"
#include "ui/window_fit.h"

#include "core/translation.h"
#include "engine/views/circuit_diagram.h"
#include "ui/controllers/services.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// When Translate returns an empty string for the key, the built-in English fallback is shown, so
// an untranslated key still gets a readable caption.
QString text(const char* key, const char* fallback) {
    const std::string t = Translate(key);
    return qs(t.empty() ? std::string(fallback) : t);
}

}  // namespace

// ---- the diagram ----------------------------------------------------------------------------

CircuitDiagram::CircuitDiagram(QWidget* parent) : QWidget(parent) {
    setObjectName("imgDiagram");
    // The size is fixed because pictureRect and the label rects are fixed coordinates inside this
    // widget; a resizable widget would let them drift from what is painted.
    setFixedSize(kCircuitDiagramWidth, kCircuitDiagramHeight);
    // Tells Qt not to erase the background before paintEvent, so the painter has to cover the
    // whole rect itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect CircuitDiagram::pictureRect(int position) { return CircuitPictureRect(position); }

void CircuitDiagram::paintEvent(QPaintEvent*) {
    // The same painter as the printed and PDF sheets; the labels are the dialog's own widgets.
    QPainter p(this);
    CircuitDiagramTexts texts;
    texts.condenser = text("strCondenser", "Condenser").toStdString();
    texts.evaporator = text("strEvaporator", "Evaporator").toStdString();
    PaintCircuitDiagram(p, QRectF(rect()), texts, false);
}

void CircuitDiagram::mousePressEvent(QMouseEvent* event) {
    // Positions are tried in index order and the first picture containing the click wins.
    for (int i = 0; i < kCircuitPositionCount; ++i) {
        if (!pictureRect(i).contains(event->position().toPoint())) continue;
        // A click on a picture is consumed even when onClick is unset or the button is neither
        // left nor right, for example middle. Only clicks outside every picture fall through to
        // QWidget.
        if (onClick && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
            onClick(i, event->button() == Qt::LeftButton);
        return;
    }
    QWidget::mousePressEvent(event);
}

bool CircuitDiagram::event(QEvent* e) {
    // Hints are resolved per picture here because one widget holds all positions, so a single
    // setToolTip could not tell them apart.
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        for (int i = 0; i < kCircuitPositionCount; ++i)
            if (pictureRect(i).contains(help->pos())) {
                const CircuitPosition& pos = CircuitPositions()[static_cast<std::size_t>(i)];
                // The position's hint key is translated, with the position's own hint text as the
                // fallback.
                QToolTip::showText(help->globalPos(), text(pos.hintKey, pos.hint), this);
                return true;
            }
        // Outside any picture, an open tooltip is hidden and the event is ignored. Returning true
        // still keeps QWidget from showing a widget-wide tooltip.
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}

// ---- the dialog -----------------------------------------------------------------------------

TfrmComponents::TfrmComponents(UiServices& services, const ComponentsOpenInputs& inputs, QWidget* parent)
    : QDialog(parent), services_(services), canvas_(inputs.dealer), controller_(*this, inputs, {&spreadsheet_, &canvas_}) {
    // By this point spreadsheet_ and canvas_ are already constructed, because they are declared
    // before controller_, which receives pointers to them. Reordering those members would hand the
    // controller outputs that are not yet built.
    setObjectName("frmComponents");
    auto* layout = new QVBoxLayout(this);
    auto* header = new QWidget(this);
    header->setObjectName("pnlHeader");
    auto* headerLayout = new QHBoxLayout(header);
    heading_ = new QLabel(header);
    heading_->setObjectName("lblHeading");
    QFont bold = heading_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading_->setFont(bold);
    headerLayout->addWidget(heading_);
    headerLayout->addStretch();
    layout->addWidget(header);

    diagram_ = new CircuitDiagram(this);
    // A left click opens the position's valve page and a right click opens the component choice
    // for it. Both go through act so the view is redrawn afterwards.
    diagram_->onClick = [this](int position, bool left) {
        act([this, position, left] { left ? controller_.onOpenValvePage(position) : controller_.onChoose(position); });
    };
    layout->addWidget(diagram_, 0, Qt::AlignHCenter);
    // The position labels are children of the diagram, not of a layout; refresh places each one by
    // absolute geometry.
    for (int i = 0; i < kCircuitPositionCount; ++i) {
        auto* label = new QLabel(diagram_);
        label->setObjectName(QString("lblPos%1").arg(i + 1));
        label->setFont(CircuitDiagramFont());
        const char letter = CircuitPositions()[static_cast<std::size_t>(i)].letter;
        // Alignment follows the position's letter: 'Y' is right-aligned, 'T' is left-aligned and
        // every other letter is centred.
        label->setAlignment(letter == 'Y' ? Qt::AlignRight | Qt::AlignVCenter
                            : letter == 'T' ? Qt::AlignLeft | Qt::AlignVCenter
                                            : Qt::AlignCenter);
        labels_[static_cast<std::size_t>(i)] = label;
    }
    model_ = new QLabel(diagram_);
    model_->setObjectName("lblModel");
    model_->setAlignment(Qt::AlignCenter);
    QFont modelFont = CircuitDiagramFont();
    modelFont.setBold(true);
    model_->setFont(modelFont);

    auto* buttons = new QHBoxLayout;
    // Each button's object name equals its translation key, and refresh relies on this to find
    // btnPrnt, btnPDF and btnExcel with findChild. Every click is routed through act.
    auto button = [&](const char* name, const char* fallback, std::function<void()> handler) {
        auto* b = new QPushButton(text(name, fallback), this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, handler] { act(handler); });
        buttons->addWidget(b);
        return b;
    };
    button("btnExcel", "Output to spreadsheet", [this] { controller_.onSpreadsheet(); });
    button("btnPrnt", "to Printer", [this] { controller_.onPrinter(); });
    button("btnPDF", "to PDF", [this] { controller_.onPdf(); });
    buttons->addStretch();
    button("btnClear", "Clear selection", [this] { controller_.onClear(); });
    // Close also goes through act, so refresh still runs after reject unless the controller
    // reports closed().
    button("btnClose", "Close", [this] { reject(); });
    layout->addLayout(buttons);
    refresh();
    FitWindow(this);
}

// Runs one user action and then redraws from the controller's state. The redraw is skipped once
// controller_.closed() is true, so a closed window is not repainted.
void TfrmComponents::act(const std::function<void()>& handler) {
    handler();
    if (!controller_.closed()) refresh();
}

void TfrmComponents::refresh() {
    const ComponentsViewState v = controller_.viewState();
    setWindowTitle(qs(v.caption));
    heading_->setText(qs(v.heading));
    // Each label as wide as its text, where the printed diagram puts it.
    model_->setText(qs(v.model));
    model_->setGeometry(CircuitModelRect(v.model, model_->font()).toAlignedRect());
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        // v.labels and v.hints are indexed by position, so each must hold at least
        // kCircuitPositionCount entries.
        labels_[i]->setText(qs(v.labels[i]));
        labels_[i]->setToolTip(qs(v.hints[i]));
        labels_[i]->setGeometry(CircuitLabelRect(static_cast<int>(i), v.labels[i], labels_[i]->font()).toAlignedRect());
    }
    // findChild looks the buttons up by the names given in the constructor; renaming one there
    // without renaming it here would give a null pointer.
    findChild<QPushButton*>("btnPrnt")->setEnabled(v.printOffered);
    findChild<QPushButton*>("btnPDF")->setEnabled(v.pdfOffered);
    findChild<QPushButton*>("btnExcel")->setEnabled(v.spreadsheetOffered);
}

void TfrmComponents::showMessage(const std::string& t) { services_.showMessage(t); }
void TfrmComponents::showError(const std::string& t) { services_.showError(t); }

// Runs the range dialog modally. Cancel or closing the window gives nullopt; OK or a double-click
// gives whatever the choice controller reports through chosen().
std::optional<const Tvalve*> TfrmComponents::chooseComponent(const VerdChoiceInputs& inputs) {
    TfrmVerdChoice dialog(inputs, this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.controller().chosen();
}

bool TfrmComponents::confirmNotice(const std::string& t, bool& dontShowAgain) {
    TdlgVerd dialog(t, this);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The checkbox state is reported for both OK and Cancel, so the notice can be suppressed even
    // when it is declined.
    dontShowAgain = dialog.dontShowAgain();
    return ok;
}

std::optional<std::string> TfrmComponents::saveSpreadsheetPath(const std::string& folder) {
    return services_.saveSpreadsheetPath(folder);
}

std::optional<std::pair<std::string, SpreadsheetChoice>> TfrmComponents::saveWorkbookOrTextPath(const std::string& folder) {
    return services_.saveWorkbookOrTextPath(folder);
}

std::optional<std::string> TfrmComponents::savePdfPath(const std::string& folder) {
    // An empty path means the file dialog was cancelled.
    QString path = QFileDialog::getSaveFileName(this, QString(), qs(folder), "Acrobat Files (*.pdf);;All Files (*)");
    if (path.isEmpty()) return std::nullopt;
    // ".pdf" is appended only when no suffix was typed: "sheet" becomes "sheet.pdf", while
    // "sheet.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += ".pdf";
    return path.toStdString();
}

std::optional<std::string> TfrmComponents::choosePrinter() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Only the printer's name leaves this method; any other setting chosen in the dialog goes away
    // with the local QPrinter.
    return printer.printerName().toStdString();
}

void TfrmComponents::closeDialog() { accept(); }

// ---- the range dialog -----------------------------------------------------------------------

TfrmVerdChoice::TfrmVerdChoice(const VerdChoiceInputs& inputs, QWidget* parent) : QDialog(parent), controller_(inputs) {
    setObjectName("frmVerdChoice");
    setWindowTitle(text("frmVerdChoice", "Component Selection"));
    auto* layout = new QVBoxLayout(this);
    cappy_ = new QLabel(this);
    cappy_->setObjectName("lblCappy");
    layout->addWidget(cappy_);
    auto* middle = new QHBoxLayout;
    families_ = new QListWidget(this);
    families_->setObjectName("boxFamily");
    families_->setMaximumWidth(220);
    // Every family starts ticked. The items are added before itemChanged is connected, so building
    // them sends nothing to the controller.
    for (std::size_t i = 0; i < controller_.families().size(); ++i) {
        auto* item = new QListWidgetItem(qs(controller_.families()[i]), families_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    connect(families_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // showing_ is true only inside refresh, so check changes made while the grid is being
        // redrawn are not sent back to the controller.
        if (showing_) return;
        controller_.onFamilyTicked(families_->row(item), item->checkState() == Qt::Checked);
        refresh();
    });
    middle->addWidget(families_);
    grid_ = new QTableWidget(this);
    grid_->setObjectName("gridChoice");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Grid rows start at 0, but the controller's row 0 is the heading, hence +1. The showing_
        // guard keeps the signals raised by clear() and setCurrentCell() in refresh from
        // overwriting the selection.
        if (!showing_) controller_.selectRow(row + 1);
    });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // A double-click selects the row and closes with Accepted in one step.
        controller_.selectRow(row + 1);
        accept();
    });
    middle->addWidget(grid_, 1);
    layout->addLayout(middle);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(text("btnOK", "OK"), this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(text("btnCancel", "Cancel"), this);
    cancel->setObjectName("btnCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    FitWindow(this, QSize(680, 420));
    refresh();
}

void TfrmVerdChoice::refresh() {
    showing_ = true;
    cappy_->setText(qs(controller_.heading()));
    const auto& rows = controller_.rows();
    // rows must hold at least the heading row. The heading's cell count fixes the column count;
    // shorter rows are padded with empty cells and extra cells are dropped.
    const int columns = static_cast<int>(rows.front().cells.size());
    grid_->clear();
    grid_->setColumnCount(columns);
    // The heading becomes the header labels, not a grid row. With 4 rows, for example, the grid
    // gets 3 rows.
    grid_->setRowCount(static_cast<int>(rows.size()) - 1);
    QStringList headings;
    for (const auto& h : rows.front().cells) headings << qs(h);
    grid_->setHorizontalHeaderLabels(headings);
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
        const VerdChoiceRow& row = rows[static_cast<std::size_t>(r)];
        // Rows toned Outside get a reddish fill. The others alternate by row number: odd rows (r =
        // 1, 3, …) are white and even rows are light grey.
        const QColor fill = row.tone == CellTone::Outside ? QColor(255, 200, 200)
                            : r % 2 ? QColor(Qt::white) : QColor(245, 245, 245);
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem(c < static_cast<int>(row.cells.size()) ? qs(row.cells[static_cast<std::size_t>(c)]) : QString());
            item->setBackground(fill);
            // The first column keeps the default alignment and every later column is
            // right-aligned.
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r - 1, c, item);
        }
    }
    grid_->resizeColumnsToContents();
    // Converts the controller's row number back to a grid row, the reverse of the +1 in the signal
    // handlers.
    grid_->setCurrentCell(controller_.selectedRow() - 1, 0);
    showing_ = false;
}

// ---- the notice -----------------------------------------------------------------------------

TdlgVerd::TdlgVerd(const std::string& message, QWidget* parent) : QDialog(parent) {
    setObjectName("dlgVerd");
    setWindowTitle(text("frmComponents", "Circuit Components"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(qs(message), this);
    label->setObjectName("lblMessage");
    label->setWordWrap(true);
    layout->addWidget(label);
    check_ = new QCheckBox(text("chkMessage", "Do not show this message again"), this);
    check_->setObjectName("chkMessage");
    layout->addWidget(check_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(text("btnOK", "OK"), this);
    ok->setObjectName("btnOK");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(text("btnCancel", "Cancel"), this);
    cancel->setObjectName("btnCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    FitWindow(this, QSize(420, 160));
}

// Valid after exec() returns, while the dialog object still exists.
bool TdlgVerd::dontShowAgain() const { return check_->isChecked(); }

}  // namespace tavrel::ui
