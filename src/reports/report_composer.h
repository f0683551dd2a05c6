// Treport: the report composer. Writes one ReportOrder of the Report tab (or of tavrel-cli
// report) to a PDF file, the printer or a spreadsheet file, through one drawing path.
#pragma once

#include "core/workbook.h"
#include "engine/table.h"
#include "reports/report_canvas.h"
#include "reports/report_order.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

class QPrinter;

namespace tavrel::db {
class TdataStore;
}

namespace tavrel::reports {


// Long reports call this between pages with the pages done and the pages planned; returning
// false cancels the report (no file is left behind).
using ReportProgress = std::function<bool(int done, int total)>;

class Treport : public ReportSink {
public:
    // `store` gives the technical data and accessories; `programFolder` the pictures.
    Treport(const db::TdataStore* store, std::string programFolder);

    int run(const ReportOrder& order) override;

    // The run structure for reports whose pages others compose (circuit components, packs,
    // networks): the order gives the output, file, fonts and dealer; `pages` draws onto the
    // canvas, starting further pages itself, and returns false to cancel.
    using PageComposer = std::function<bool(ReportCanvas& canvas)>;
    int runPages(const ReportOrder& order, const PageComposer& pages, const DocumentInfo& info = {});
    std::string error() const override { return error_; }

    // Composes an order onto a device that the caller owns (page images in tests); the same
    // content as run() gives to a PDF or the printer.
    int compose(const ReportOrder& order, ReportDevice& device);

    // The printer of printed reports, set up by the print dialog; without one, printing fails
    // with the printer warning.
    void setPrinter(QPrinter* printer) { printer_ = printer; }
    void setProgress(ReportProgress progress) { progress_ = std::move(progress); }
    // A grid for the data sheet's tables instead of the model's own (°C).
    void setDataSheetGrid(std::optional<TableDefinition> grid) { dataSheetGrid_ = std::move(grid); }
    // The web-address line of the footers.
    void setWebAddress(std::string text) { webAddress_ = std::move(text); }

    const db::TdataStore* store() const { return store_; }
    const std::string& programFolder() const { return programFolder_; }
    const std::optional<TableDefinition>& dataSheetGrid() const { return dataSheetGrid_; }
    const std::string& webAddress() const { return webAddress_; }
    // Reports a finished page; false when the user cancelled.
    bool pageDone() const {
        ++pagesDone_;
        return !progress_ || progress_(pagesDone_, std::max(pagesPlanned_, pagesDone_));
    }

private:
    int fail(const ReportOrder& order, const std::string& detail);
    int writeSpreadsheet(const ReportOrder& order);

    const db::TdataStore* store_;
    std::string programFolder_;
    QPrinter* printer_ = nullptr;
    ReportProgress progress_;
    std::optional<TableDefinition> dataSheetGrid_;
    std::string webAddress_ = "www.tavrel.example";
    std::string error_;
    mutable int pagesDone_ = 0;
    int pagesPlanned_ = 0;
};

// Writes a text file atomically (a temporary file renamed into place); false with `error`.
bool WriteTextFileAtomic(const std::string& path, const std::string& content, std::string* error);

// The tab-separated spreadsheet of a tables or comparison-list order (UTF-8 text).
std::string TablesSpreadsheet(const ReportOrder& order, const Treport& composer);
std::string CompareListSpreadsheet(const ReportOrder& order, const Treport& composer);
// The workbook of a tables order: one sheet per value kind, the model and the conditions in the
// header block of each, the figures as numbers.
Workbook TablesWorkbook(const ReportOrder& order, const Treport& composer);
// The workbook of a comparison-list order: one sheet, a row per model, the figures as numbers.
Workbook CompareListWorkbook(const ReportOrder& order, const Treport& composer);
// A figure as reports print it (ReportNumber's rule), as a workbook number with its decimals.
WorkbookCell ReportFigure(int kind, int unitSystem, double si, bool noted = false);

// The rows of a data-sheet table kept from a list of evaporating temperatures (°C): with more
// than nine, up to n − 9 rows are left out, going down from the second row, each one whose
// temperature (rounded) is not a multiple of 10.
std::vector<int> DataSheetRows(const std::vector<double>& evaporatingC);

// Why a report does not apply to the products of a mode ("" when it does): valves have data
// sheets and model sheets only; the EuP sheet is for condensing units.
std::string NotApplicable(ReportKind kind, int productMode);
// Why a section of the custom report does not apply to the products of a mode ("" when it does).
std::string SectionNotApplicable(int section, int productMode);

// The author of a report's document: the dealer's company (or salesman), else the maker.
std::string ReportAuthor(const DealerDetails& dealer);
// The description of a report's document: `title`, `subject` (the model), the author from the
// dealer and this program as its creator.
DocumentInfo DocumentInfoOf(const std::string& title, const std::string& subject, const DealerDetails& dealer);

// The proposed file name of a report: the model name with every character a file name cannot
// hold replaced by a blank.
std::string ReportFileName(const std::string& modelName);

}  // namespace tavrel::reports
