// The run of the sheets that study windows and dialogs hand over (compressor packs, networks of
// condensing units, circuit components): one composer run to a PDF file or the printer with the
// dealer's fonts and foot, or pages painted into images for previews and tests.
#pragma once

#include "core/customer_settings.h"
#include "reports/report_blocks.h"

#include <QImage>

#include <functional>
#include <string>
#include <vector>

class QPrinter;

namespace tavrel::reports {

struct SheetRun {
    ReportOutput output = ReportOutput::Pdf;  // PDF or printer
    std::string file;                         // the PDF file
    QPrinter* printer = nullptr;              // set up by the print dialog (printer output)
    DealerDetails dealer;
    std::string programFolder;                // pictures; empty: the program folder
    ReportProgress progress;                  // may be empty
    std::string title, subject;               // the document's title and subject (the model)
};

// Draws a sheet's pages (the first page is started); false stops the run.
using SheetPages = std::function<bool(SheetContext& x)>;

// Writes the sheet: 0 when written, 1 when cancelled, negative with `error` ("Error writing " and
// the file; the printer warning) when it could not be written. No file is left unless written.
int RunSheet(const SheetRun& run, const SheetPages& pages, std::string* error);

// The sheet's pages as images (A4 at `dpi`); empty when drawing stopped.
std::vector<QImage> RenderSheet(const SheetRun& run, const SheetPages& pages, int dpi = 100);

// "caption, unit" or the caption alone where the kind has no unit.
std::string CaptionUnit(const std::string& caption, int kind, int unitSystem);
// A value in display units with its unit label ("12.50 kW").
std::string ValueUnit(int kind, int unitSystem, double si);

// A figure as every report prints it (ReportNumber's rule): converted to display units and
// rounded to its step; NaN when not finite.
double PrintedValue(int kind, int unitSystem, double si);
// A sum or multiple of printed figures (display units), written with the kind's decimals and not
// rounded again, so that printed lines add up to the printed total; "--" when not finite.
std::string PrintedSum(int kind, int unitSystem, double display);

// A table row written across the page: cells at the given column positions (column units), the
// first left-aligned, the others right-aligned at their position; advances one line.
void TableRow(ReportCanvas& canvas, const std::vector<double>& columns, const std::vector<std::string>& cells);

}  // namespace tavrel::reports
