/*
 * Gives the controllers their Qt side: message boxes, file choosers for projects, drawings,
 * spreadsheets, logs and heat-pump files, and the windows of the studies. Each save chooser
 * returns nullopt on cancel or an empty selection, otherwise the first selected path; the open
 * choosers return nullopt for an empty path. Most windows are built on the stack and run modally
 * for a single call. The advanced, help, pump-cost and network windows are made on first use and
 * kept in QPointers, and the heat-pump-season controller is kept as well.
 */
#include "ui/qt_services.h"

#include "ui/heat_pump_windows.h"

#include "core/translation.h"
#include "core/units.h"
#include "ui/advanced_window.h"
#include "ui/controllers/refprop_view.h"
#include "ui/dialogs.h"
#include "ui/refprop_dialog.h"
#include "ui/help_window.h"
#include "ui/iplv_window.h"
#include "ui/components_dialog.h"
#include "ui/scop_window.h"
#include "ui/hp_season_windows.h"
#include "ui/cust_fam_window.h"
#include "studies/places.h"
#include "ui/network_window.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
QString title() { return qs(Translate("strTavrel")); }

}  // namespace

QtServices::QtServices(QWidget* parent, std::function<std::string()> helpName)
    : parent_(parent), helpName_(std::move(helpName)) {}

QtServices::~QtServices() {
    // QPointer::data() is null for a window that was never made or is already destroyed, and
    // deleting null does nothing.
    delete help_.data();
    delete advanced_.data();
    delete pumpCost_.data();  // before the controller it refers to
}

TfrmAdvancedWin& QtServices::advancedWindow() {
    if (!advanced_) advanced_ = new TfrmAdvancedWin(parent_);
    return *advanced_;
}

std::optional<TConditions> QtServices::editAdvancedConditions(TCModel* model, Trefrigerant* refrigerant, const TConditions& conditions,
                                                              int unitSystem) {
    // A model takes precedence over a refrigerant; with neither, nothing is shown and nullopt is
    // returned.
    if (model != nullptr) return advancedWindow().runWithModel(*model, conditions, unitSystem);
    if (refrigerant != nullptr) return advancedWindow().runWithRefrigerant(*refrigerant, conditions, unitSystem);
    return std::nullopt;
}

void QtServices::showInjectionView(TCModel& model, Trefrigerant* refrigerant, const TConditions& conditions, int unitSystem) {
    advancedWindow().showInjectionView(model, refrigerant, unitSystem, conditions);
}

void QtServices::showRefrigerantProperties(const RefPropInputs& inputs) {
    // Without a refrigerant, the call does nothing.
    if (inputs.refrigerant == nullptr) return;
    TfrmRefPropDlg dialog(parent_);
    dialog.SetInputs(inputs.refrigerant, inputs.midPoint, inputs.liquidGiven, inputs.tLiq, inputs.subcooling, inputs.superheat,
                     inputs.pHigh, inputs.pLow);
    dialog.exec();
}

Answer QtServices::askYesNoCancel(const std::string& text) {
    // Yes is the default button. Any answer other than Yes or No, such as closing the box, counts
    // as Cancel.
    const auto answer = QMessageBox::question(parent_, title(), qs(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Yes);
    return answer == QMessageBox::Yes ? Answer::Yes : answer == QMessageBox::No ? Answer::No : Answer::Cancel;
}

bool QtServices::askYesNo(const std::string& text) {
    // Any answer but Yes, including closing the box, gives false.
    return QMessageBox::question(parent_, title(), qs(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void QtServices::showMessage(const std::string& text) { QMessageBox::information(parent_, title(), qs(text)); }

void QtServices::showError(const std::string& text) { QMessageBox::critical(parent_, title(), qs(text), QMessageBox::Cancel); }

std::optional<std::string> QtServices::openProjectPath(const std::string& folder) {
    const QString path = QFileDialog::getOpenFileName(parent_, qs(StripChar('&', Translate("mnuFileLoad"))), qs(folder),
                                                      "Projects (*.sel *.SEL);;All files (*)");
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtServices::saveProjectPath(const std::string& folder) {
    // The name box starts with the pattern "*.sel", and a bare name gets the suffix added, so
    // "plant" becomes "plant.sel".
    QFileDialog dialog(parent_, qs(StripChar('&', Translate("mnuFileSaveas"))), qs(folder), "Projects (*.sel *.SEL)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("sel");
    dialog.selectFile("*.sel");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtServices::saveDrawingPath(const std::string& folder, const std::string& proposedName) {
    QFileDialog dialog(parent_, qs(Translate("btnSaveDrawing")), qs(folder), "Acrobat Files (*.pdf);;All Files (*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("pdf");
    dialog.selectFile(qs(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtServices::saveSpreadsheetPath(const std::string& folder) {
    // The dialog has no title and only the "*.XLS" filter; a bare name gets ".XLS" added.
    QFileDialog dialog(parent_, QString(), qs(folder), "*.XLS");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("XLS");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::pair<std::string, SpreadsheetChoice>> QtServices::saveWorkbookOrTextPath(const std::string& folder) {
    return AskWorkbookOrTextPath(parent_, folder);
}

// Also callable directly with any parent. The workbook filter is preselected with the suffix
// "xlsx", and the connection below switches the suffix to "XLS" when the text filter is picked.
std::optional<std::pair<std::string, SpreadsheetChoice>> AskWorkbookOrTextPath(QWidget* parent, const std::string& folder) {
    const QString workbook = qs(Translate("strWorkbookFiles")), text = qs(Translate("strTabTextFiles"));
    QFileDialog dialog(parent, QString(), qs(folder));
    dialog.setNameFilters({workbook, text});
    dialog.selectNameFilter(workbook);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("xlsx");
    // The suffix added to a bare name follows the kind chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString& filter) { dialog.setDefaultSuffix(filter == workbook ? "xlsx" : "XLS"); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Text only when the text filter is the one selected; anything else counts as Workbook.
    const SpreadsheetChoice choice = dialog.selectedNameFilter() == text ? SpreadsheetChoice::Text : SpreadsheetChoice::Workbook;
    return std::make_pair(dialog.selectedFiles().front().toStdString(), choice);
}

bool QtServices::openFile(const std::string& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(qs(path))); }

void QtServices::showIplv(const IplvOpenInputs& inputs) {
    // A window for each opening, released on close.
    TfrmIPLV window(*this, inputs, parent_);
    window.exec();
}

std::optional<std::pair<std::string, int>> QtServices::saveLogFilePath(const std::string& folder, const std::string& proposed) {
    const QStringList filters{qs(Translate("strWorkbookFiles")), qs(Translate("strScopFilterXls")) + " (*.xls)",
                              qs(Translate("strScopFilterTxt")) + " (*.txt)"};
    // The proposed name is joined to the folder, so the dialog opens there with that name filled
    // in.
    QFileDialog dialog(parent_, QString(), qs(folder + "/" + proposed));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The index of the chosen filter is 0 for workbook, 1 for .xls and 2 for .txt; an unmatched
    // filter falls back to 0.
    const int filter = filters.indexOf(dialog.selectedNameFilter());
    return std::pair{dialog.selectedFiles().front().toStdString(), filter < 0 ? 0 : filter};
}

void QtServices::showScop(const ScopOpenInputs& inputs) {
    TfrmHPscop window(*this, inputs, parent_);
    window.exec();
}

void QtServices::showHpSeason(const HpSeasonOpenInputs& inputs) {
    // Places are loaded only while no controller exists. If none load, the loader's note (or the
    // translated fallback) is shown and no controller is built, so the next call tries again.
    if (!hpSeason_) {
        std::string note;
        std::vector<Tplace> places = LoadProgramPlaces(&note);
        if (places.empty()) {
            showError(note.empty() ? Translate("strHpsNoPlaces") : note);
            return;
        }
        hpSeason_ = std::make_unique<HpSeasonController>(*this, std::move(places));
    }
    if (!pumpCost_) pumpCost_ = new TfrmPumpCost(*hpSeason_, parent_);
    // The new inputs are opened before refresh so that the kept window shows them when it runs.
    hpSeason_->open(inputs);
    pumpCost_->refresh();
    pumpCost_->exec();
}

void QtServices::showCustomFamilies(db::TdataStore& store, const std::vector<const db::ModelEntry*>& available) {
    TfrmCustFam window(*this, store, available, parent_);
    window.exec();
}

// Returns true only when the dialog is accepted and its controller's ok() yields a hand-over;
// chosen is written only in that case.
bool QtServices::showNetwork(const NetworkOpenInputs& inputs, NetworkHandOver& chosen) {
    if (!network_) network_ = new TfrmNetPack(parent_);
    network_->open(inputs);
    if (network_->exec() != QDialog::Accepted) return false;
    auto handOver = network_->controller().ok();
    if (!handOver) return false;
    chosen = *handOver;
    return true;
}

void QtServices::showComponents(const ComponentsOpenInputs& inputs) {
    TfrmComponents window(*this, inputs, parent_);
    window.exec();
}

bool QtServices::editProjectDetails(std::string (&fields)[7]) {
    TfrmProjectDetails dialog(parent_);
    // The seven fields are copied in, then read back only when the dialog is accepted; on cancel
    // they stay untouched.
    dialog.setFields(fields);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.fields(fields);
    return true;
}

bool QtServices::openUrl(const std::string& url) { return QDesktopServices::openUrl(QUrl(qs(url))); }

void QtServices::showHelp(int context) {
    if (!help_) help_ = new HelpWindow(parent_);
    // Without help pages a request does nothing.
    help_->showPage(helpName_ ? helpName_() : std::string(), context);
}

bool QtServices::printPdf(const std::string& path) {
    QPdfDocument document;
    // Fails without printing if the PDF cannot be loaded or has no pages, if the print dialog is
    // cancelled, or if painting cannot start.
    if (document.load(qs(path)) != QPdfDocument::Error::None || document.pageCount() == 0) return false;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent_);
    if (dialog.exec() != QDialog::Accepted) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect area = painter.viewport();
    for (int page = 0; page < document.pageCount(); ++page) {
        // A failed newPage ends the loop; the function still ends the painter and returns true.
        if (page > 0 && !printer.newPage()) break;
        const QSizeF points = document.pagePointSize(page);
        // Each page is scaled to fit the printer's viewport with its aspect kept, then centred
        // across and placed at the top. For example, a 595×842 pt page on a 4800×6800 viewport
        // scales by min(8.07, 8.08) to about 4800×6792, so the x offset is 0.
        const QSize size = points.scaled(area.size(), Qt::KeepAspectRatio).toSize();
        const QImage image = document.render(page, size);
        painter.drawImage(QPoint(area.x() + (area.width() - size.width()) / 2, area.y()), image);
    }
    painter.end();
    return true;
}

// ---- the user's heat pumps ----

bool QtServices::editHeatPumps(db::TdataStore& store, const db::HeatPumpEntry* heatPump, const db::CompressorEntry* compressor) {
    QtHeatPumpEditorServices dialogs(parent_);
    TfrmHPAdmin window(store, dialogs, parent_);
    // A given heat pump opens the editor; otherwise the compressor does. The state is opened
    // before showState and exec, and the return reports whether the controller recorded any
    // change.
    if (heatPump)
        window.controller().OpenWithHeatPump(heatPump);
    else
        window.controller().OpenWithCompressor(compressor);
    window.showState();
    window.exec();
    return window.controller().changed();
}

std::optional<std::string> QtServices::openHeatPumpPath(const std::string& folder) {
    const QString path = QFileDialog::getOpenFileName(parent_, qs(StripChar('&', Translate("mnuOpenHPfile"))), qs(folder),
                                                      "Heat pump files (*.ZPT *.zpt);;All files (*)");
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtServices::saveHeatPumpPath(const std::string& folder) {
    QFileDialog dialog(parent_, qs(StripChar('&', Translate("mnuSaveHPfileAs"))), qs(folder), "Heat pump files (*.ZPT *.zpt)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A bare name gets ".ZPT" added.
    dialog.setDefaultSuffix("ZPT");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace tavrel::ui
