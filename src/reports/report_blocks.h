// The blocks every report shares: header line, logo, preliminary-data overlay, rating
// conditions, project details, the foot lines and the dealer block; and the section composers of
// each report kind (one file each).
#pragma once

#include "engine/table.h"
#include "reports/report_canvas.h"
#include "reports/report_composer.h"

#include <string>
#include <utility>
#include <vector>

namespace tavrel {
class TCModel;
class Tvalve;
struct TdLine;
namespace db {
class TdataStore;
}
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

// Header in 16 points: left, centre (x = 3) and right (x = 6) texts, and a rule below; repeated
// at the top of the pages the section continues on.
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
// "GWP AR4 3922  AR5 3943  AR6 4728  Safety class A1" of the model's refrigerant; empty when the
// refrigerant has no such data.
std::string RefrigerantEnvironmentLine(const TCModel& model);
// The same by the refrigerant's name.
std::string RefrigerantEnvironmentLine(const std::string& refrigerant);
std::string SupplyCaption(const TCModel& model);
// The published rating of a model: its preset (+7 for carbon dioxide) of the EN or ARI standard.
TConditions RatingConditions(const TCModel& model, const ReportOrder& order, int* preset = nullptr);

// ---- data-sheet tables ----
// The model's table over its own grid (or the composer's data-sheet grid) at 50 Hz, full load,
// rated on a copy of the model.
TTableObject FullLoadTable(SheetContext& x, const TCModel& model, const TConditions& c, int productMode);
// What a sheet's tables show: the names of their two axes (with units), the value kinds and,
// where the kind's own caption does not fit, a caption per kind; `criticalC` marks the first
// column above it "Tgc" (carbon dioxide).
struct SheetGrid {
    std::string rowAxis, columnAxis;
    std::vector<int> kinds;
    std::vector<std::string> captions;
    double criticalC = 1e9;
};
// The tables one under the other, in the largest font (10 to 6 points) in which they end above
// `bottom`: the table's evaporating (or source) values are the sheet's rows, its condensing (or
// ambient, water) values the columns; cells outside the envelope stay empty.
void SheetTables(SheetContext& x, const TCModel& model, const TTableObject& table, const SheetGrid& grid, double bottom);
// A grid temperature as a heading: no decimals unless it has a fraction (12.5), never "-0".
std::string HeadingNumber(int unitSystem, double celsius);
// A heat pump's temperature-difference line as printed: "0.20 × T + 8.0 K (3.0 – 10.0 K)".
std::string TdLineText(const TdLine& td, int units);
// The axes and kinds of a heat pump's tables: source (air on or brine inlet) rows under water
// outlet columns; heating capacity, power input and COP.
SheetGrid HeatPumpGrid(int productMode, int units);
// The logo of a compressor's sheet.
std::string CompressorLogo(const TCModel& model);

// Page 2 blocks: mechanical and physical data, electrical data (motor codes), accessories.
void TechnicalBlocks(SheetContext& x, const TCModel& model, int productMode);

// ---- sections ----
// Data sheets: compressors and heat pumps (modes 0, 2, 7, 8), condensing units, valves.
bool CompressorSheet(SheetContext& x);
bool HeatPumpSheet(SheetContext& x);
bool UnitSheet(SheetContext& x);
bool ValveSheet(SheetContext& x);
bool ValveModelSheet(SheetContext& x);
bool TablesPages(SheetContext& x);
bool ModelSheet(SheetContext& x);
bool CompareListPages(SheetContext& x);
bool ErpSheetPage(SheetContext& x);
bool CoverPage(SheetContext& x);

// The conditions a comparison list's values are rated at, as its pages print them.
std::string ListConditions(const ReportOrder& order);

// A valve's technical data as caption and value: its orifice (expansion valves) or type, then
// each technical record under its caption (connections under their heading's name).
std::vector<std::pair<std::string, std::string>> ValveTechnicalLines(const db::TdataStore* store, const Tvalve& valve);

// The picture of a cover sheet of a model (a file name in the Reports folder).
std::string CoverPictureName(const TCModel& model, int productMode);

}  // namespace tavrel::reports
