/*
 * Holds two dialogs. TfrmSeason shows one running-cost result: labels, bin tables for option A
 * and, when compared, option B, and a grid ranking candidate models. showCase loads a result and
 * clears the old comparison. runComparison then fills the ranking, and a click on a row records
 * chosen_. Copy and export act on the stored result. TfrmLoadDlg edits the rows of a
 * LoadsController. fill writes them into the grid, and readCells copies the two editable columns
 * back before each paste or accept.
 */
#include "ui/season_window.h"

#include "core/folders.h"
#include "core/translation.h"
#include "core/workbook.h"
#include "engine/model.h"
#include "refrigerants/trefrigerant.h"
#include "ui/translate_window.h"
#include "ui/window_fit.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace tavrel::ui {

namespace {
QString qs(const std::string& text) { return QString::fromStdString(text); }

// Read-only tables without row numbers and with 18-pixel rows, shared by every grid of the season
// window.
QTableWidget* makeGrid(QWidget* parent, const char* name) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(18);
    return g;
}
}  // namespace

TfrmSeason::TfrmSeason(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSeason");
    const std::string caption = Translate("frmSeason");
    // The title is set only when a translation exists.
    if (!caption.empty()) setWindowTitle(qs(caption));
    auto* top = new QVBoxLayout(this);
    auto label = [&](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        top->addWidget(l);
        return l;
    };
    lblModel_ = label("lblModel");
    lblPlace_ = label("lblPlace");
    lblPrices_ = label("lblPrices");
    lblCost_ = label("lblCost");
    lblOptions_ = label("lblOptions");
    lblProblems_ = label("lblProblems");
    lblProblems_->setStyleSheet("color: red");
    // The bin tables beside the comparison of every candidate; the user moves the borders.
    auto* body = new QSplitter(Qt::Horizontal, this);
    body->setObjectName("splitCompare");
    auto* splitter = new QSplitter(Qt::Vertical, body);
    gridA_ = makeGrid(splitter, "theGrid");
    gridB_ = makeGrid(splitter, "theGridB");
    splitter->addWidget(gridA_);
    splitter->addWidget(gridB_);
    body->addWidget(splitter);
    gridCompare_ = makeGrid(body, "compGrid");
    gridCompare_->setColumnCount(2);
    gridCompare_->setHorizontalHeaderLabels({qs(Translate("strModel")), qs(Translate("strSeason"))});
    gridCompare_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridCompare_->horizontalHeader()->setStretchLastSection(true);
    body->addWidget(gridCompare_);
    // The bin tables take three quarters of any extra width and the ranking one quarter. No pane
    // can be dragged shut.
    body->setStretchFactor(0, 3);
    body->setStretchFactor(1, 1);
    body->setChildrenCollapsible(false);
    top->addWidget(body, 1);
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(qs(Translate("btnSeasonCopy")), this);
    copy->setObjectName("btnCopy");
    auto* exportButton = new QPushButton(qs(Translate("btnSeasonExport")), this);
    exportButton->setObjectName("btnExcel");
    auto* close = new QPushButton(qs(Translate("btnClose")), this);
    close->setObjectName("btnClose");
    // Close never becomes the default button, so Enter does not press it.
    close->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(exportButton);
    buttons->addWidget(close);
    top->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    connect(copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setPixmap(grab()); });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        // A workbook first, tab-separated text second: the filter chosen decides.
        const QString workbook = qs(Translate("strWorkbookFiles")), text = qs(Translate("strTabTextFiles"));
        // The dialog starts on the workbook filter. Any choice other than the text filter exports
        // a workbook.
        QString filter = workbook;
        const QString path = QFileDialog::getSaveFileName(this, qs(Translate("btnSeasonExport")), qs(documentsFolder()),
                                                          workbook + ";;" + text, &filter);
        if (path.isEmpty()) return;
        const bool asWorkbook = filter != text;
        QString chosen = path;
        // An extension is added only when the path has no dot anywhere, so "costs" becomes
        // "costs.xlsx" or "costs.XLS".
        if (!chosen.contains('.')) chosen += asWorkbook ? ".xlsx" : ".XLS";
        exportTo(chosen.toStdString(), asWorkbook);
    });
    connect(gridCompare_, &QTableWidget::cellClicked, this, [this](int row, int) {
        // comparison_ and the grid rows share their order, so the row index picks the model; an
        // out-of-range row changes nothing.
        if (row >= 0 && row < static_cast<int>(comparison_.size())) chosen_ = comparison_[static_cast<std::size_t>(row)].model;
    });
    TranslateWindow(this);
    // Translation runs before fitting so the window is sized to the translated captions.
    FitWindow(this, QSize(1100, 640));
}

void TfrmSeason::fillTable(QTableWidget* grid, const SeasonTable& table, int bins) {
    grid->clear();
    grid->setRowCount(static_cast<int>(table.rows.size()));
    // One caption column, one column per bin and one total column.
    grid->setColumnCount(bins + 2);
    QStringList headers{""};
    for (int b = 1; b <= bins; ++b) headers << QString::number(b);
    headers << QString::fromStdString(Translate("strTotal"));
    grid->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
        const SeasonRow& row = table.rows[static_cast<std::size_t>(r)];
        QColor background = row.night ? QColor(225, 240, 255) : QColor(255, 250, 225);
        // Hours and run-hours rows override the day (cream) and night (blue) shading.
        if (row.kind == SeasonRow::Kind::Hours) background = QColor(190, 240, 190);
        if (row.kind == SeasonRow::Kind::RunHours) background = QColor(255, 255, 150);
        auto* caption = new QTableWidgetItem(qs(row.caption));
        QFont f = caption->font();
        f.setBold(row.kind == SeasonRow::Kind::Header);
        caption->setFont(f);
        caption->setBackground(background);
        grid->setItem(r, 0, caption);
        for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
            auto* item = new QTableWidgetItem(qs(row.cells[static_cast<std::size_t>(c)]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setBackground(background);
            // Capacity cells are coloured by result_.a's bin status: red for a negative status,
            // blue otherwise. The bound leaves the total column unshaded. result_ must be stored
            // before this runs, as showCase does.
            if (row.kind == SeasonRow::Kind::Capacity && c < static_cast<int>(result_.a.seasonal.bins.size()))
                item->setBackground(result_.a.seasonal.bins[static_cast<std::size_t>(c)].status < 0 ? QColor(255, 160, 160)
                                                                                                 : QColor(200, 230, 255));
            grid->setItem(r, c + 1, item);
        }
    }
    // Every figure shows whole: the columns take the width of their widest cell.
    grid->resizeColumnsToContents();
    // The four extra pixels per figure column keep digits off the cell edge; the caption column
    // keeps its fitted width.
    for (int c = 1; c < grid->columnCount(); ++c) grid->setColumnWidth(c, grid->columnWidth(c) + 4);
}

void TfrmSeason::showCase(const RunningCostResult& result, double dayPrice, double nightPrice, const std::string& currency,
                          std::vector<TCModel*> candidates) {
    result_ = result;
    dayPrice_ = dayPrice;
    nightPrice_ = nightPrice;
    candidates_ = std::move(candidates);
    // A selection from the previous case's ranking no longer applies.
    chosen_ = nullptr;
    const SeasonalInput& in = result.a.input;
    std::string model = in.product ? in.product->name() : "";
    // A pack shows its unit count before the name, such as "3 x name".
    if (in.kind == SeasonalKind::Pack) model = fmt::format("{} x {}", in.count, model);
    lblModel_->setText(qs(model + "   " + (in.product && in.product->refrigerant() ? in.product->refrigerant()->name() : "")));
    lblPlace_->setText(qs(Translate("lblPlace") + ": " + (in.place ? in.place->name() : "")));
    // {:.4g} keeps up to four significant figures, so a price of 0.15 shows as 0.15.
    lblPrices_->setText(qs(fmt::format("{} {}{:.4g}   {} {}{:.4g}   {} {:.1f}", Translate("lblDay"), currency, dayPrice,
                                       Translate("lblNight"), currency, nightPrice, Translate("lblAboveAmbient"), in.aboveAmbient)));
    const SeasonalResult& a = result.a.seasonal;
    // A failed option A shows its status text instead of a cost; the cost is rounded to whole
    // units.
    lblCost_->setText(qs(result.a.ok() ? fmt::format("{} {}{:.0f}", Translate("strRunCost"), currency,
                                                     EnergyCost(a.dayEnergy, a.nightEnergy, dayPrice, nightPrice))
                                       : Translate("strError") + " : " + StatusText(a.status)));
    if (result.compared) {
        auto line = [&](const RunningCostOption& o, const char* key) {
            return fmt::format("{}: {}  {} {:.3f}  {}{:.0f}", Translate(key),
                               o.input.product && o.input.product->refrigerant() ? o.input.product->refrigerant()->name() : "",
                               Translate("strSeason"), o.seasonal.seasonalEfficiency, currency, o.cost);
        };
        lblOptions_->setText(qs(line(result.a, "strOptionA") + "      " + line(result.b, "strOptionB")));
    } else {
        lblOptions_->setText(qs(fmt::format("{} {:.3f}", Translate("strSeason"), a.seasonalEfficiency)));
    }
    const SeasonTable tableA = BuildSeasonTable(in, a, result.compared ? Translate("strOptionA") : "");
    fillTable(gridA_, tableA, static_cast<int>(a.bins.size()));
    std::string problems;
    // Only option A's table reports problems; they are joined on one line, two spaces apart.
    for (const auto& p : tableA.problems) problems += p + "  ";
    lblProblems_->setText(qs(problems));
    // Option B's grid is hidden and left unfilled unless the result compares two options.
    gridB_->setVisible(result.compared);
    if (result.compared)
        fillTable(gridB_, BuildSeasonTable(result.b.input, result.b.seasonal, Translate("strOptionB")),
                  static_cast<int>(result.b.seasonal.bins.size()));
    comparison_.clear();
    // The old ranking belonged to the previous case; runComparison must be called again to fill
    // it.
    gridCompare_->setRowCount(0);
}

void TfrmSeason::runComparison() {
    // With no candidates, no progress dialog is shown and the ranking stays empty.
    if (candidates_.empty()) return;
    QProgressDialog progress(qs(Translate("strComparing")), qs(Translate("btnCancel")), 0, static_cast<int>(candidates_.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    // Short comparisons finish before the progress dialog appears.
    progress.setMinimumDuration(500);
    bool cancelled = false;
    comparison_ = CompareCandidates(result_.a.input, candidates_, [&](int done, int) {
        progress.setValue(done);
        // Processing events keeps the Cancel button live. Returning false asks CompareCandidates
        // to stop.
        QApplication::processEvents();
        return !progress.wasCanceled();
    }, &cancelled);
    // Reaching the maximum lets the progress dialog close.
    progress.setValue(static_cast<int>(candidates_.size()));
    gridCompare_->setRowCount(static_cast<int>(comparison_.size()));
    for (int r = 0; r < static_cast<int>(comparison_.size()); ++r) {
        gridCompare_->setItem(r, 0, new QTableWidgetItem(qs(comparison_[static_cast<std::size_t>(r)].name)));
        auto* v = new QTableWidgetItem(qs(comparison_[static_cast<std::size_t>(r)].value));
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridCompare_->setItem(r, 1, v);
    }
    // Only the name column is fitted; the value column stretches to the remaining width.
    gridCompare_->resizeColumnToContents(0);
}

std::string TfrmSeason::exportText() const {
    // The date uses day, English month name and four-digit year, whatever the system locale.
    return SeasonExportText(result_, dayPrice_, nightPrice_, QLocale(QLocale::English).toString(QDate::currentDate(), "d MMMM yyyy").toStdString());
}

bool TfrmSeason::exportTo(const std::string& path, bool workbook) {
    std::string error;
    if (workbook) {
        // On failure the writer's error text is shown and false is returned; the dialog stays
        // open.
        if (WriteWorkbook(WorkbookOfText(Translate("frmSeason"), Translate("strTavrel"), exportText()), path, &error)) return true;
        QMessageBox::warning(this, windowTitle(), qs(error));
        return false;
    }
    if (WriteSeasonExport(path, exportText(), &error)) return true;
    // The text export's error is prefixed with the path it tried to write.
    QMessageBox::warning(this, windowTitle(), qs(path + ": " + error));
    return false;
}

// ---- variable loads ----

TfrmLoadDlg::TfrmLoadDlg(LoadsController& loads, QWidget* parent) : QDialog(parent), loads_(loads) {
    // The dialog edits the controller it is given by reference; Reset and Paste change the rows at
    // once, and Cancel just rejects.
    setObjectName("frmLoadDlg");
    setWindowTitle(qs(Translate("frmLoadDlg")));
    auto* top = new QVBoxLayout(this);
    auto* caption = new QLabel(qs(loads.caption()), this);
    caption->setObjectName("lblPlace");
    top->addWidget(caption);
    grid_ = new QTableWidget(this);
    grid_->setObjectName("theGrid");
    grid_->setColumnCount(5);
    grid_->setHorizontalHeaderLabels({qs(Translate("strSeasAmbient")), qs(Translate("colDayHours")), qs(Translate("colNightHours")),
                                      qs(Translate("colDayLoad")), qs(Translate("colNightLoad"))});
    grid_->verticalHeader()->setVisible(false);
    top->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* key) {
        auto* b = new QPushButton(qs(Translate(key)), this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    auto* reset = button("btnReset", "btnLoadsReset");
    auto* paste = button("btnPaste", "btnLoadsPaste");
    auto* accept = button("btnAccept", "btnLoadsAccept");
    auto* cancel = new QPushButton(QString::fromStdString(Translate("btnCancel")), this);
    cancel->setObjectName("btnCancel");
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    connect(reset, &QPushButton::clicked, this, [this] {
        loads_.reset();
        // Reset changes only the controller, so the grid is refilled to show the restored rows.
        fill();
    });
    connect(paste, &QPushButton::clicked, this, [this] { pasteText(QGuiApplication::clipboard()->text().toStdString()); });
    connect(accept, &QPushButton::clicked, this, [this] {
        // The dialog closes only when the controller accepts the rows.
        if (acceptLoads()) QDialog::accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    fill();
    TranslateWindow(this);
    // Columns are fitted after filling so they match the values shown.
    grid_->resizeColumnsToContents();
    FitWindow(this, QSize(560, 420));
}

void TfrmLoadDlg::fill() {
    const auto& rows = loads_.rows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const LoadRow& row = rows[static_cast<std::size_t>(r)];
        // Temperature shows one decimal. Day load and night percent stay the user's own text, so
        // entries that are not yet valid survive a refill.
        const QString cells[5] = {QString::number(row.temperature, 'f', 1), QString::number(row.dayHours),
                                  QString::number(row.nightHours), qs(row.dayLoad), qs(row.nightPercent)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Temperature and hours are read-only; only columns 3 and 4 can be edited.
            if (c < 3) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r, c, item);
        }
    }
}

void TfrmLoadDlg::readCells() {
    auto& rows = loads_.rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // Missing items are skipped; only the two editable columns are written back.
        if (auto* d = grid_->item(r, 3)) rows[static_cast<std::size_t>(r)].dayLoad = d->text().toStdString();
        if (auto* n = grid_->item(r, 4)) rows[static_cast<std::size_t>(r)].nightPercent = n->text().toStdString();
    }
}

void TfrmLoadDlg::pasteText(const std::string& text) {
    // Typed edits are stored first so the paste does not discard them; the grid is then rebuilt
    // from the merged rows.
    readCells();
    loads_.paste(text);
    fill();
}

bool TfrmLoadDlg::acceptLoads() {
    readCells();
    const auto messages = loads_.accept();
    // An empty message list means the rows were accepted. Otherwise every message is shown, one
    // per line.
    if (messages.empty()) return true;
    std::string text;
    for (const auto& m : messages) text += m + "\n";
    QMessageBox::warning(this, windowTitle(), qs(text));
    return false;
}

}  // namespace tavrel::ui
