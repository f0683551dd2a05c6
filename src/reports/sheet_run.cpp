/*
 * Adapts a SheetRun to the composer. RunSheet builds a minimal tables-kind order, wraps the
 * caller's pages so a successful draw is counted with pageDone(), and hands them to runPages().
 * RenderSheet draws the same pages onto an image device without a composer run. The remaining
 * helpers format figures and table rows consistently for such sheets.
 */
#include "reports/sheet_run.h"

#include "core/folders.h"
#include "core/units.h"

#include <fmt/format.h>

#include <cmath>

namespace tavrel::reports {

namespace {

// Only output, file and dealer are copied; the composer takes its fonts and failure message from
// these.
ReportOrder OrderOf(const SheetRun& run) {
    ReportOrder order;
    // Not a data sheet: a PDF that cannot be written is reported as "Error writing <file>".
    order.kind = ReportKind::Tables;
    order.output = run.output;
    order.file = run.file;
    order.dealer = run.dealer;
    return order;
}

}  // namespace

int RunSheet(const SheetRun& run, const SheetPages& pages, std::string* error) {
    const ReportOrder order = OrderOf(run);
    // There is no data store for sheets. An empty folder falls back to programFolder().
    Treport composer(nullptr, run.programFolder.empty() ? programFolder() : run.programFolder);
    composer.setPrinter(run.printer);
    if (run.progress) composer.setProgress(run.progress);
    // Checked before runPages(), so spreadsheet output returns -3 without creating any device or
    // file.
    if (run.output != ReportOutput::Pdf && run.output != ReportOutput::Printer) {
        if (error) *error = "This sheet goes to a PDF file or the printer only";
        return -3;
    }
    const int status = composer.runPages(
        order,
        [&](ReportCanvas& canvas) {
            SheetContext x{composer, order, canvas};
            // A page is counted only when drawing succeeded; a false from pageDone() (a user
            // cancel) makes runPages() return 1.
            return pages(x) && composer.pageDone();
        },
        DocumentInfoOf(run.title, run.subject, run.dealer));
    if (status != 0 && error) *error = composer.error();
    return status;
}

std::vector<QImage> RenderSheet(const SheetRun& run, const SheetPages& pages, int dpi) {
    ReportOrder order = OrderOf(run);
    // Forced to PDF so the images are drawn as the PDF would be, with the PDF font.
    order.output = ReportOutput::Pdf;
    Treport composer(nullptr, run.programFolder.empty() ? programFolder() : run.programFolder);
    auto device = MakeImageDevice(dpi);
    // Every failure, including drawing that stopped, gives an empty list rather than partial
    // pages.
    if (!device->begin()) return {};
    ReportCanvas canvas(*device, order.dealer.pdfFont);
    canvas.startSection();
    SheetContext x{composer, order, canvas};
    if (!pages(x)) {
        device->abort();
        return {};
    }
    canvas.finishDocument();
    if (!device->end()) return {};
    return device->pages();
}

std::string CaptionUnit(const std::string& caption, int kind, int unitSystem) {
    const std::string unit = UnitLabel(kind, unitSystem);
    return unit.empty() ? caption : caption + ", " + unit;
}

std::string ValueUnit(int kind, int unitSystem, double si) {
    const std::string unit = UnitLabel(kind, unitSystem);
    return ReportNumber(kind, unitSystem, si) + (unit.empty() ? "" : " " + unit);
}

double PrintedValue(int kind, int unitSystem, double si) {
    const double display = ConvertToDisplay(kind, unitSystem, si);
    if (!std::isfinite(display)) return std::nan("");
    return RoundToStep(kind, unitSystem, display);
}

std::string PrintedSum(int kind, int unitSystem, double display) {
    if (!std::isfinite(display)) return "--";
    std::string text = fmt::format("{:.{}f}", display, DecimalsFor(kind, unitSystem, display));
    // A text with no nonzero digit loses its minus sign: -0.04 at one decimal formats as "-0.0"
    // and becomes "0.0".
    if (text.find_first_of("123456789") == std::string::npos && text.front() == '-') text.erase(0, 1);
    return text;
}

void TableRow(ReportCanvas& canvas, const std::vector<double>& columns, const std::vector<std::string>& cells) {
    // Cells beyond the last column, or columns beyond the last cell, are ignored. The first cell
    // starts a new line and the rest are written onto it.
    for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
        if (i == 0)
            canvas.writeLine(columns[i], cells[i]);
        else
            canvas.writeOnPrevious(columns[i], cells[i], Align::Right);
    }
}

}  // namespace tavrel::reports
