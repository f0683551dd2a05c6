// The blocks every report shares: header line, logo, preliminary-data overlay, rating
// conditions, project details, the foot lines and the dealer block; and the section composers of
// each report kind (one file each).
#pragma once

#include "reports/report_canvas.h"
#include "reports/report_composer.h"

#include <string>

namespace tavrel {
class TCModel;
}

namespace tavrel::reports {

// The background colour left out of logos (the RGB value 12632256 as the settings keep it).
inline constexpr QRgb kLogoBackground = 0xC0C0C0;

struct SheetContext {
    const Treport& composer;
    const ReportOrder& order;
    ReportCanvas& canvas;
};

std::string VersionLine(const Treport& composer);
std::string ReportDate();  // "d mmmm yyyy"

// Header in 16 points: left, centre (x = 3) and right (x = 6) texts, and a rule below.
void HeaderLine(ReportCanvas& canvas, const std::string& left, const std::string& centre, const std::string& right);
// The logo in the header rectangle (x = 4.5 to 6, one and a half lines high) at the current line.
void Logo(SheetContext& x, const std::string& resource, double top);
// The preliminary-data picture over the page.
void PrelimOverlay(SheetContext& x);
// Project details (when the order asks for them).
void ProjectBlock(SheetContext& x);
// The version, web-address and date lines at the foot of a page.
void FootLines(SheetContext& x);
// The dealer block at the foot of a page.
void DealerBlock(SheetContext& x);
// A caption/value list in two columns; returns false when nothing was written.
void CaptionValue(ReportCanvas& canvas, const std::string& caption, const std::string& value, double valueColumn = 3.0);

// Model helpers.
bool IsCarbonDioxide(const TCModel& model);
std::string RefrigerantName(const TCModel& model, const TConditions& c);
std::string SupplyCaption(const TCModel& model);
// The published rating of a model: its preset (+7 for carbon dioxide) of the EN or ARI standard.
TConditions RatingConditions(const TCModel& model, const ReportOrder& order, int* preset = nullptr);

// Page 2 blocks: mechanical and physical data, electrical data (motor codes), accessories.
void TechnicalBlocks(SheetContext& x, const TCModel& model, int productMode);

// ---- sections ----
// Data sheets: compressors and heat pumps (modes 0, 2, 7, 8), condensing units, valves.
bool CompressorSheet(SheetContext& x);
bool UnitSheet(SheetContext& x);
bool ValveSheet(SheetContext& x);
bool TablesPages(SheetContext& x);
bool ModelSheet(SheetContext& x);
bool CompareListPages(SheetContext& x);
bool ErpSheetPage(SheetContext& x);
bool CoverPage(SheetContext& x);

// The picture of a cover sheet of a model (a file name in the Reports folder).
std::string CoverPictureName(const TCModel& model, int productMode);

}  // namespace tavrel::reports
