/*
 * Draws the compressor pack report: the operating point and required capacity, a table with one
 * line per pack row showing its single ratings and its count-times-rating totals, then the pack
 * totals, the COP, an optional mixed-types warning and the dealer block. When the rows run past a
 * fixed depth on the page, DrawPackReport closes the page with the foot lines, continues on a new
 * page and repeats the table heading there. WritePackReport refuses an empty pack, fills in a
 * default title and subject, and passes the drawing to RunSheet.
 */
#include "reports/pack_report.h"

#include "core/translation.h"
#include "core/units.h"

#include <fmt/format.h>

namespace tavrel::reports {

namespace {

// Columns of the compressor table (column units from the margin).
constexpr double kQty = 0.0, kModel = 0.45, kCap = 2.9, kPower = 3.9, kTotalCap = 5.0, kTotalPower = 6.0;

// One table cell: its column position, its text and how it aligns on that column.
struct Cell {
    double x;
    std::string text;
    Align align;
};

// Advances one line first, so that every cell lands on that same new line through writeOnPrevious.
void Row(ReportCanvas& c, const std::vector<Cell>& cells) {
    c.advance();
    for (const Cell& cell : cells) c.writeOnPrevious(cell.x, cell.text, cell.align);
}

// Draws the names row, the units row, and a thin rule with a small gap below it. It is called
// again at the top of every continuation page. The total columns reuse the single-rating units.
void TableHeading(ReportCanvas& c, int capKind, int u) {
    c.setFont(9.0, true);
    Row(c, {{kQty, Translate("strQty"), Align::Left},
            {kModel, Translate("strModel"), Align::Left},
            {kCap, Translate("litCapacity"), Align::Right},
            {kPower, Translate("litPower"), Align::Right},
            {kTotalCap, Translate("strTotal") + " " + Translate("litCapacity"), Align::Right},
            {kTotalPower, Translate("strTotal") + " " + Translate("litPower"), Align::Right}});
    const std::string cap = UnitLabel(capKind, u), power = UnitLabel(2, u);
    Row(c, {{kCap, cap, Align::Right}, {kPower, power, Align::Right}, {kTotalCap, cap, Align::Right}, {kTotalPower, power, Align::Right}});
    c.setFont(10.0, false);
    c.setPenWidth(0.5);
    c.line(c.X(0), c.y(), c.X(6), c.y());
    c.advance(0.2);
}

}  // namespace

bool DrawPackReport(SheetContext& x, const PackReport& r, int u) {
    ReportCanvas& c = x.canvas;
    // Mode 2 uses capacity kind 11 and the heat-capacity caption. Every other mode uses kind 1.
    const int capKind = r.productMode == 2 ? 11 : 1;
    const std::string title = Translate(r.suggested ? "strSuggestedPackage" : "strChosenPackage");
    HeaderLine(c, "", title, r.refrigerant);
    c.advance(0.5);

    c.setFont(10.0, true);
    c.writeLine(0, Translate("strOpConds"));
    c.setFont(10.0, false);
    CaptionValue(c, Translate("lblRefrig"), r.refrigerant);
    CaptionValue(c, Translate("strEvapTemp"), ValueUnit(9, u, r.conditions.evapTemp));
    CaptionValue(c, Translate("strCondensTemp"), ValueUnit(9, u, r.conditions.condTemp));
    CaptionValue(c, Translate("strSuctSuperheat"), ValueUnit(41, u, r.conditions.superheat));
    CaptionValue(c, Translate("strLiqSubcool"), ValueUnit(41, u, r.conditions.subcooling));
    CaptionValue(c, Translate(r.productMode == 2 ? "strReqHeatCap" : "strReqCap"), ValueUnit(capKind, u, r.required));
    c.advance(0.8);

    c.setFont(10.0, true);
    c.writeLine(0, Translate("strCompsSelected"));
    c.advance(0.3);
    TableHeading(c, capKind, u);
    // Lines stop above the dealer block; a long pack goes on over further pages.
    const double last = c.row() * 8.6;
    // Each line prints count × its printed single rating; the totals are the sums of the lines.
    double totalCapacity = 0.0, totalPower = 0.0;
    for (const PackReportRow& row : r.rows) {
        // This is checked before each line is drawn. If continuePage fails, the whole drawing
        // stops and returns false.
        if (c.y() > last) {
            FootLines(x);
            if (!c.continuePage()) return false;
            c.advance(0.5);
            TableHeading(c, capKind, u);
        }
        // For example, a count of 3 with a printed single capacity of 10.5 gives a line total of
        // 31.5, which is also added to the pack total.
        const double capacity = row.count * PrintedValue(capKind, u, row.capacity);
        const double power = row.count * PrintedValue(2, u, row.power);
        totalCapacity += capacity;
        totalPower += power;
        Row(c, {{kQty, std::to_string(row.count), Align::Left},
                {kModel, row.model, Align::Left},
                {kCap, ReportNumber(capKind, u, row.capacity), Align::Right},
                {kPower, ReportNumber(2, u, row.power), Align::Right},
                {kTotalCap, PrintedSum(capKind, u, capacity), Align::Right},
                {kTotalPower, PrintedSum(2, u, power), Align::Right}});
    }
    c.setPenWidth(1.0);
    c.line(c.X(0), c.y() + 0.1 * c.lineHeight(), c.X(6), c.y() + 0.1 * c.lineHeight());
    c.advance(0.25);
    c.setFont(10.0, true);
    // The quantity comes from r.compressors, not from adding up the row counts.
    Row(c, {{kQty, std::to_string(r.compressors), Align::Left},
            {kModel, Translate("strPackTotal"), Align::Left},
            {kTotalCap, PrintedSum(capKind, u, totalCapacity), Align::Right},
            {kTotalPower, PrintedSum(2, u, totalPower), Align::Right}});
    c.setFont(10.0, false);
    c.advance(0.5);
    // When the total power is not positive, "--" is printed rather than a COP.
    CaptionValue(c, ValueCaption(4, u, r.productMode, false, true),
                 r.totalPower > 0.0 ? ReportNumber(4, u, r.cop) : std::string("--"));
    if (r.mixedTypes) {
        c.advance(0.5);
        c.setFont(10.0, true);
        // This warning is fixed English text and is not translated.
        c.writeLine(0, "WARNING - mixed compressor types");
        c.setFont(10.0, false);
    }
    DealerBlock(x);
    return true;
}

int WritePackReport(const SheetRun& run, const PackReport& report, int unitSystem, std::string* error) {
    // An empty pack is rejected before any output starts. The error text is set only when a
    // pointer is given.
    if (report.rows.empty()) {
        if (error) *error = "The pack is empty";
        return -2;
    }
    SheetRun described = run;
    if (described.title.empty())
        described.title = Translate(report.suggested ? "strSuggested" : "strChosen") + " " + Translate("strPackage");
    if (described.subject.empty()) {
        for (const PackReportRow& row : report.rows)
            described.subject += (described.subject.empty() ? "" : ", ") + std::to_string(row.count) + " x " + row.model;
    }
    return RunSheet(described, [&](SheetContext& x) { return DrawPackReport(x, report, unitSystem); }, error);
}

}  // namespace tavrel::reports
