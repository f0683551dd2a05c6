#include "reports/report_composer.h"

#include "core/ini_file.h"

#include "core/translation.h"
#include "engine/model.h"
#include "engine/unit.h"
#include "reports/report_blocks.h"

#include <QDesktopServices>
#include <QUrl>

namespace tavrel::reports {

namespace {

bool IsValveMode(int productMode) { return productMode >= 3 && productMode <= 6; }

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

bool NeedsModel(ReportKind kind) { return kind != ReportKind::CompareList; }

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
    error_.clear();
    pagesDone_ = 0;
    pagesPlanned_ = PlannedPages(order);
    if (NeedsModel(order.kind) && order.model == nullptr) {
        error_ = "No model chosen";
        return -2;
    }
    if (order.kind == ReportKind::ErpSheet) {
        const auto* unit = dynamic_cast<const Tunit*>(order.model);
        if (unit == nullptr || unit->kindCode() < 1 || unit->kindCode() > 3) {
            error_ = order.model->name() + " is non-compliant";
            return -5;
        }
    }
    if (order.output == ReportOutput::Spreadsheet) {
        if (order.kind != ReportKind::Tables && order.kind != ReportKind::CompareList) {
            error_ = "This report has no spreadsheet output";
            return -3;
        }
        return writeSpreadsheet(order);
    }
    if (order.kind == ReportKind::Custom && order.output != ReportOutput::Pdf) {
        error_ = "The custom report goes to a PDF file only";
        return -3;
    }
    std::unique_ptr<ReportDevice> device;
    if (order.output == ReportOutput::Pdf) {
        if (order.file.empty()) return fail(order, "no file name");
        device = MakePdfDevice(order.file);
    } else {
        if (printer_ == nullptr) return fail(order, "");
        device = MakePrinterDevice(*printer_);
    }
    const int status = compose(order, *device);
    if (status < 0 && error_.empty()) return fail(order, device->error());
    if (status == 0 && order.output == ReportOutput::Pdf && order.viewNow)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(order.file)));
    return status;
}

int Treport::compose(const ReportOrder& order, ReportDevice& device) {
    if (pagesPlanned_ == 0) pagesPlanned_ = PlannedPages(order);
    if (!device.begin()) return fail(order, device.error());
    ReportCanvas canvas(device, order.output == ReportOutput::Printer ? order.dealer.printFont : order.dealer.pdfFont);
    SheetContext x{*this, order, canvas};
    std::string refusal;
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
                if (IsValveMode(order.productMode)) ok = ValveSheet(x);
                else if (order.productMode == 1) ok = UnitSheet(x);
                else ok = CompressorSheet(x);
                break;
            case kPageTables: ok = IsValveMode(order.productMode) ? true : TablesPages(x); break;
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
            canvas.startSection(0.5, 1.1);
            ok = ErpSheetPage(x);
            break;
        case ReportKind::Custom:
            for (int code : order.customPages) {
                section(code, ok);
                if (!ok) break;
            }
            break;
    }
    if (!ok) {
        // A page the device could not start (a full disk) is a failure, not a cancel.
        const std::string deviceError = device.error();
        device.abort();
        if (!error_.empty()) return -4;
        if (!deviceError.empty()) return fail(order, deviceError);
        // A section that stops without an error was cancelled.
        return 1;
    }
    if (!device.end()) return fail(order, device.error());
    return 0;
}

int Treport::runPages(const ReportOrder& order, const PageComposer& pages) {
    error_.clear();
    pagesDone_ = 0;
    pagesPlanned_ = 1;
    std::unique_ptr<ReportDevice> device;
    if (order.output == ReportOutput::Pdf && !order.file.empty())
        device = MakePdfDevice(order.file);
    else if (order.output == ReportOutput::Printer && printer_ != nullptr)
        device = MakePrinterDevice(*printer_);
    else
        return fail(order, "");
    if (!device->begin()) return fail(order, device->error());
    ReportCanvas canvas(*device, order.output == ReportOutput::Printer ? order.dealer.printFont : order.dealer.pdfFont);
    canvas.startSection();
    if (!pages(canvas)) {
        const std::string deviceError = device->error();
        device->abort();
        if (error_.empty() && !deviceError.empty()) return fail(order, deviceError);
        return error_.empty() ? 1 : -4;
    }
    if (!device->end()) return fail(order, device->error());
    return 0;
}

int Treport::writeSpreadsheet(const ReportOrder& order) {
    const std::string content =
        order.kind == ReportKind::Tables ? TablesSpreadsheet(order, *this) : CompareListSpreadsheet(order, *this);
    std::string why;
    if (!WriteTextFileAtomic(order.file, content, &why)) return fail(order, why);
    return 0;
}

}  // namespace tavrel::reports
