/*
 * Turns a ReportOrder into a finished document. run() checks the order against the product mode
 * and the output, then either writes a spreadsheet or opens a PDF or printer device and hands it
 * to compose(). compose() draws each section onto one ReportCanvas through the page functions of
 * the report blocks. runPages() gives callers that draw their own pages the same device, canvas
 * and failure handling. Every entry resets error_ and the page counters that pageDone() passes to
 * the progress callback, and fail() builds the message for a write failure from the output and the
 * kind.
 */
#include "reports/report_composer.h"

#include "core/ini_file.h"

#include "core/translation.h"
#include "core/vector_state.h"
#include "core/version.h"
#include "engine/model.h"
#include "engine/unit.h"
#include "reports/report_blocks.h"

#include <QDesktopServices>
#include <QUrl>

namespace tavrel::reports {

namespace {

// Product modes 3 to 6 are treated as valves throughout: their data sheet counts one page, and
// tables, comparison lists and EuP sheets are refused for them.
bool IsValveMode(int productMode) { return productMode >= 3 && productMode <= 6; }

// The page total announced to the progress callback before drawing. A non-valve data sheet counts
// 2 pages and a valve one counts 1. A custom report sums its slots, so cover, data sheet and list
// for a compressor give 1 + 2 + 2 = 5, with empty slots counting 0. Every other kind counts 1, and
// pageDone() raises the total if more pages are actually finished.
int PlannedPages(const ReportOrder& order) {
    auto pagesOf = [&](int code) {
        switch (code) {
            case kPageCover: return 1;
            case kPageDataSheet: return IsValveMode(order.productMode) ? 1 : 2;
            case kPageList: return 2;
            case kPageEmpty: return 0;
            default: return 1;
        }
    };
    switch (order.kind) {
        case ReportKind::DataSheet: return pagesOf(kPageDataSheet);
        case ReportKind::Custom: {
            int total = 0;
            for (int code : order.customPages) total += pagesOf(code);
            return total;
        }
        default: return 1;
    }
}

// Only the comparison list can run without a chosen model; its document is named from its first
// candidate instead.
bool NeedsModel(ReportKind kind) { return kind != ReportKind::CompareList; }

// The translation key of a report's name, used for document titles, refusal messages and the
// list's workbook sheet. A value outside the enumerators falls back to the data sheet's key.
const char* KindKey(ReportKind kind) {
    switch (kind) {
        case ReportKind::DataSheet: return "litDatasheet";
        case ReportKind::Tables: return "litTable";
        case ReportKind::IndividualModel: return "litIndModel";
        case ReportKind::CompareList: return "litCompare";
        case ReportKind::ErpSheet: return "litSepr";
        case ReportKind::Custom: return "grpCustomReport";
    }
    return "litDatasheet";
}

}  // namespace

namespace {

// A text with its "{}" replaced by `name` (a language file's text is never a format string).
std::string Filled(const std::string& text, const std::string& name) {
    // Only the first "{}" is replaced; a text without one comes back unchanged, and the name is
    // then simply left out.
    std::string out = text;
    if (const auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, name);
    return out;
}

}  // namespace

// The valve check comes first, so a valve mode asking for an EuP sheet gets the valves message
// rather than the units-only one. An empty result means the report applies.
std::string NotApplicable(ReportKind kind, int productMode) {
    const std::string name = Translate(KindKey(kind));
    if (IsValveMode(productMode) && (kind == ReportKind::Tables || kind == ReportKind::CompareList || kind == ReportKind::ErpSheet))
        return Filled(Translate("strReportNotForValves"), name);
    // Every mode but 1 is refused the EuP sheet, including modes that passed the valve check.
    if (kind == ReportKind::ErpSheet && productMode != 1)
        return Filled(Translate("strReportUnitsOnly"), name);
    return {};
}

// Only the tables and list sections can be refused; cover, data sheet, model and empty slots
// always pass.
std::string SectionNotApplicable(int section, int productMode) {
    if (section == kPageTables) return NotApplicable(ReportKind::Tables, productMode);
    if (section == kPageList) return NotApplicable(ReportKind::CompareList, productMode);
    return {};
}

// Empty strings are skipped, so a dealer with no company but a salesman gets the salesman as
// author; with neither, the translated maker's name is used.
std::string ReportAuthor(const DealerDetails& dealer) {
    if (!dealer.company.empty()) return dealer.company;
    if (!dealer.salesman.empty()) return dealer.salesman;
    return Translate("strMaker");
}

DocumentInfo DocumentInfoOf(const std::string& title, const std::string& subject, const DealerDetails& dealer) {
    DocumentInfo info;
    info.title = title;
    info.subject = subject;
    info.author = ReportAuthor(dealer);
    info.creator = Translate("strTavrel") + " " + ProgramVersion();
    return info;
}

namespace {

// The subject is the model's name, else the first candidate's model name for a list. The title is
// the report's name followed by the subject, or the name alone when no subject was found.
DocumentInfo OrderInfo(const ReportOrder& order) {
    std::string subject;
    if (order.model) subject = order.model->name();
    else if (!order.candidates.empty()) subject = order.candidates.front()->model().name();
    const std::string kind = Translate(KindKey(order.kind));
    return DocumentInfoOf(subject.empty() ? kind : kind + " " + subject, subject, order.dealer);
}

}  // namespace

std::string ReportFileName(const std::string& modelName) {
    std::string name;
    for (char ch : modelName) {
        const auto u = static_cast<unsigned char>(ch);
        const bool bad = u < 32 || ch == '/' || ch == '\\' || ch == '*' || ch == '?' || ch == ':' || ch == '"' || ch == '<' ||
                         ch == '>' || ch == '|';
        name += bad ? ' ' : ch;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    return name.empty() ? "report" : name;
}

bool WriteTextFileAtomic(const std::string& path, const std::string& content, std::string* error) {
    return writeFileAtomically(path, content, error);
}

Treport::Treport(const db::TdataStore* store, std::string programFolder)
    : store_(store), programFolder_(std::move(programFolder)) {}

// Always returns -1 and replaces error_. Printer output gets the printer warning, a PDF data sheet
// gets "Unable to write to", and every other case gets "Error writing". A non-empty detail is
// appended in parentheses.
int Treport::fail(const ReportOrder& order, const std::string& detail) {
    if (order.output == ReportOutput::Printer)
        error_ = Translate("strCheckPrinter");
    else if (order.output == ReportOutput::Pdf && order.kind == ReportKind::DataSheet)
        error_ = "Unable to write to " + order.file;
    else
        error_ = "Error writing " + order.file;
    if (!detail.empty()) error_ += " (" + detail + ")";
    return -1;
}

int Treport::run(const ReportOrder& order) {
    // The toolkit's start-up (a command-line report creates its application just before) may
    // leave the vector registers dirty; the tables' ratings would run several times slower.
    ClearUpperVectorState();
    // Reset on every run, so pageDone() counts this report's pages against its own plan.
    error_.clear();
    pagesDone_ = 0;
    pagesPlanned_ = PlannedPages(order);
    // -2 when the model is missing; a comparison list is exempt.
    if (NeedsModel(order.kind) && order.model == nullptr) {
        error_ = "No model chosen";
        return -2;
    }
    // A report that does not apply to the product is refused rather than written blank.
    error_ = NotApplicable(order.kind, order.productMode);
    // For a custom report the first refused section supplies the message, because later ones only
    // write into an empty error_. Any message found gives -6.
    if (order.kind == ReportKind::Custom)
        for (int code : order.customPages)
            if (error_.empty()) error_ = SectionNotApplicable(code, order.productMode);
    if (!error_.empty()) return -6;
    // -5 unless the model is a Tunit with kind code 1 to 3. A model that is not a Tunit fails the
    // same way, and it is non-null here because the model check above has already run.
    if (order.kind == ReportKind::ErpSheet) {
        const auto* unit = dynamic_cast<const Tunit*>(order.model);
        if (unit == nullptr || unit->kindCode() < 1 || unit->kindCode() > 3) {
            error_ = order.model->name() + " is non-compliant";
            return -5;
        }
    }
    // Spreadsheet output bypasses devices entirely; only tables and comparison lists have one, and
    // any other kind gives -3.
    if (order.output == ReportOutput::Spreadsheet) {
        if (order.kind != ReportKind::Tables && order.kind != ReportKind::CompareList) {
            error_ = "This report has no spreadsheet output";
            return -3;
        }
        return writeSpreadsheet(order);
    }
    // A custom report to the printer is refused with -3 before any device is made.
    if (order.kind == ReportKind::Custom && order.output != ReportOutput::Pdf) {
        error_ = "The custom report goes to a PDF file only";
        return -3;
    }
    std::unique_ptr<ReportDevice> device;
    if (order.output == ReportOutput::Pdf) {
        // A PDF without a file name, or printer output without setPrinter(), fails with -1 before
        // any drawing.
        if (order.file.empty()) return fail(order, "no file name");
        device = MakePdfDevice(order.file);
    } else {
        if (printer_ == nullptr) return fail(order, "");
        device = MakePrinterDevice(*printer_);
    }
    const int status = compose(order, *device);
    // A negative status whose message compose() already set keeps that message; otherwise the
    // device's error becomes the detail.
    if (status < 0 && error_.empty()) return fail(order, device->error());
    // The viewer opens only for a fully written PDF, never after a cancel (1) or a failure.
    if (status == 0 && order.output == ReportOutput::Pdf && order.viewNow)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(order.file)));
    return status;
}

// When called directly, pagesPlanned_ may still be 0 and is computed here; run() has already set
// it.
int Treport::compose(const ReportOrder& order, ReportDevice& device) {
    if (pagesPlanned_ == 0) pagesPlanned_ = PlannedPages(order);
    device.setDocumentInfo(OrderInfo(order));
    if (!device.begin()) return fail(order, device.error());
    // Printer output uses the dealer's print font; every other output uses the PDF font.
    ReportCanvas canvas(device, order.output == ReportOutput::Printer ? order.dealer.printFont : order.dealer.pdfFont);
    SheetContext x{*this, order, canvas};
    std::string refusal;
    // Draws one section on a freshly started canvas section. An empty slot draws nothing and
    // leaves ok as it was. A section the canvas cannot start sets ok false without a message,
    // which is then reported below as a device failure or a cancel. The list section gets its own
    // arguments, and a list of units (mode 1) a different first one.
    auto section = [&](int code, bool& ok) {
        if (code == kPageEmpty) return;
        if (!canvas.startSection(code == kPageList && order.productMode == 1 ? 0.75 : 0.6,
                                 code == kPageList ? 1.2 : 1.5)) {
            ok = false;
            return;
        }
        switch (code) {
            case kPageCover: ok = CoverPage(x); break;
            case kPageDataSheet:
                // The data sheet follows the product mode: valves, mode 1 units, modes 7 and 8
                // heat pumps, and compressors for every other mode.
                if (IsValveMode(order.productMode)) ok = ValveSheet(x);
                else if (order.productMode == 1) ok = UnitSheet(x);
                else if (order.productMode == 7 || order.productMode == 8) ok = HeatPumpSheet(x);
                else ok = CompressorSheet(x);
                break;
            case kPageTables: ok = TablesPages(x); break;
            case kPageModel: ok = ModelSheet(x); break;
            case kPageList: ok = CompareListPages(x); break;
            default: break;
        }
    };
    bool ok = true;
    switch (order.kind) {
        case ReportKind::DataSheet: section(kPageDataSheet, ok); break;
        case ReportKind::Tables: section(kPageTables, ok); break;
        case ReportKind::IndividualModel: section(kPageModel, ok); break;
        case ReportKind::CompareList: section(kPageList, ok); break;
        case ReportKind::ErpSheet:
            // The EuP sheet starts its own section with its own arguments, and its result comes
            // from ErpSheetPage alone.
            canvas.startSection(0.5, 1.1);
            ok = ErpSheetPage(x);
            break;
        case ReportKind::Custom:
            // Custom pages are drawn in slot order and stop at the first section that fails or is
            // cancelled.
            for (int code : order.customPages) {
                section(code, ok);
                if (!ok) break;
            }
            // A custom report without sections is an empty page, without a number.
            if (std::all_of(order.customPages.begin(), order.customPages.end(), [](int code) { return code == kPageEmpty; }))
                canvas.omitPageNumber();
            break;
    }
    if (!ok) {
        // A page the device could not start (a full disk) is a failure, not a cancel.
        const std::string deviceError = device.error();
        device.abort();
        // A section that set error_ gives -4 with its own message. The device's error counts only
        // when no section explained the stop.
        if (!error_.empty()) return -4;
        if (!deviceError.empty()) return fail(order, deviceError);
        // A section that stops without an error was cancelled.
        return 1;
    }
    canvas.finishDocument();
    // Only a complete run reaches here; a device that fails to close its output gives -1 with the
    // device's error.
    if (!device.end()) return fail(order, device.error());
    return 0;
}

// Returns the same statuses as run(): 0 written, 1 when pages returns false with no error, -4 when
// error_ was set while drawing, and -1 on device failure. The plan is one page, and pageDone()
// raises the total as further pages finish.
int Treport::runPages(const ReportOrder& order, const PageComposer& pages, const DocumentInfo& info) {
    error_.clear();
    pagesDone_ = 0;
    pagesPlanned_ = 1;
    std::unique_ptr<ReportDevice> device;
    // A PDF needs a file name and printer output needs setPrinter(). Spreadsheet output or a
    // missing prerequisite fails with -1 before any drawing.
    if (order.output == ReportOutput::Pdf && !order.file.empty())
        device = MakePdfDevice(order.file);
    else if (order.output == ReportOutput::Printer && printer_ != nullptr)
        device = MakePrinterDevice(*printer_);
    else
        return fail(order, "");
    device->setDocumentInfo(info);
    if (!device->begin()) return fail(order, device->error());
    ReportCanvas canvas(*device, order.output == ReportOutput::Printer ? order.dealer.printFont : order.dealer.pdfFont);
    // The first page is started here; pages starts any further ones itself.
    canvas.startSection();
    if (!pages(canvas)) {
        const std::string deviceError = device->error();
        device->abort();
        if (error_.empty() && !deviceError.empty()) return fail(order, deviceError);
        return error_.empty() ? 1 : -4;
    }
    canvas.finishDocument();
    if (!device->end()) return fail(order, device->error());
    return 0;
}

// Only SpreadsheetFormat::Workbook writes a workbook; any other format writes the tab-separated
// text. Both return 0 or go through fail() with the writer's reason.
int Treport::writeSpreadsheet(const ReportOrder& order) {
    if (order.spreadsheet == SpreadsheetFormat::Workbook) {
        Workbook book = order.kind == ReportKind::Tables ? TablesWorkbook(order, *this) : CompareListWorkbook(order, *this);
        const DocumentInfo info = OrderInfo(order);
        // The list's single sheet is renamed to the translated report name; tables sheets keep
        // their value-kind captions.
        if (order.kind == ReportKind::CompareList && !book.sheets.empty()) book.sheets.front().name = Translate(KindKey(order.kind));
        book.title = info.title;
        book.subject = info.subject;
        book.author = info.author;
        std::string why;
        if (!WriteWorkbook(book, order.file, &why)) return fail(order, why);
        return 0;
    }
    const std::string content =
        order.kind == ReportKind::Tables ? TablesSpreadsheet(order, *this) : CompareListSpreadsheet(order, *this);
    std::string why;
    if (!WriteTextFileAtomic(order.file, content, &why)) return fail(order, why);
    return 0;
}

}  // namespace tavrel::reports
