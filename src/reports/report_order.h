// What the Report tab hands to the report composer: one report, its output and its options.
// The tab fills a ReportOrder from its controls; the composer (a ReportSink) writes it.
#pragma once

#include "core/conditions.h"
#include "core/customer_settings.h"
#include "core/project.h"
#include "core/units.h"
#include "engine/rating.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tavrel {

class TCModel;
class TTableObject;
class TperfObject;
struct SeprOutcome;

namespace reports {

// The report number of the Report tab's choice.
enum class ReportKind { DataSheet = 0, Tables = 1, IndividualModel = 2, CompareList = 3, ErpSheet = 4, Custom = 5 };

// The output kind: printer 0, PDF 1, spreadsheet 2.
enum class ReportOutput { Printer = 0, Pdf = 1, Spreadsheet = 2 };

// The file a spreadsheet output writes: a workbook (.xlsx) or tab-separated text.
enum class SpreadsheetFormat { Text = 0, Workbook = 1 };

// Entries of the custom report's page list; 0 is an empty slot.
enum CustomPage : int { kPageEmpty = 0, kPageCover = 1, kPageDataSheet = 2, kPageTables = 3, kPageModel = 4, kPageList = 5 };
inline constexpr int kCustomPageSlots = 20;
using CustomPageList = std::array<int, kCustomPageSlots>;

struct ReportOrder {
    ReportKind kind = ReportKind::DataSheet;
    ReportOutput output = ReportOutput::Pdf;
    std::string file;             // the PDF or spreadsheet file; empty for the printer
    SpreadsheetFormat spreadsheet = SpreadsheetFormat::Text;  // the spreadsheet output's kind of file
    bool viewNow = false;         // open a finished PDF in the desktop's viewer
    bool projectDetails = false;  // print the project block
    bool enRating = true;         // data sheet at the EN (true) or the ARI rating
    int ratingType = 0;           // the rating base type handed to the data sheet
    int productMode = 0;
    UnitSystem units = kUnitsSI;
    std::vector<int> valueKinds;  // the value kinds of table-like reports, in order
    TConditions conditions;
    const TCModel* model = nullptr;
    const TTableObject* table = nullptr;              // the performance table (tables, custom)
    RatingControl control;                            // the control the model and the list's rows are rated at
    std::vector<const TperfObject*> candidates;       // the comparison list's rows (their ratings), in order
    bool listDigital = false;                         // modulated models are in the list: a % Load column
    bool listVariableSpeed = false;                   // variable-speed models are in the list: a speed column
    CustomPageList customPages{};                     // the custom report's pages, 0 = empty
    const SeprOutcome* seprMedium = nullptr;          // the ErP sheet's SEPR results
    const SeprOutcome* seprLow = nullptr;
    std::string printer;                              // the printer the print dialog chose
    // Called as the report advances (`done` of `total` steps); returns false when the user asked
    // to stop: the composer then stops, leaves no file and returns 1. May be empty.
    std::function<bool(int done, int total)> progress;
    DealerDetails dealer;                             // the dealer block and the report fonts
    ProjectDetails project;                           // the project block (with projectDetails)
};

// The composer's side: writes one order. Returns 0 when written, a negative status on failure
// (the reason in error()), 1 when the user cancelled; a failed or cancelled output leaves no file.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual int run(const ReportOrder& order) = 0;
    virtual std::string error() const = 0;
};

}  // namespace reports
}  // namespace tavrel
