/*
 * Draws the network report: the operating point, the network's own figures, a table with one row
 * each for the master and the slave unit, and, when the network has no error, the totals and COP,
 * followed by the dealer block. DrawNetworkReport writes top down, and each Row call first
 * advances the canvas one line. WriteNetworkReport fills in any missing document title and subject
 * before handing the drawing to RunSheet. NetworkSheetRun builds the SheetRun that
 * WriteNetworkReport expects, for either the printer or a PDF file.
 */
#include "reports/network_report_pdf.h"

#include "core/translation.h"
#include "core/units.h"

#include <fmt/format.h>

namespace tavrel::reports {

namespace {

// Table column positions, in the same column units as canvas.X(), where X(0) to X(6) is the ruled
// width.
constexpr double kRole = 0.0, kModel = 0.9, kQty = 3.0, kCap = 4.0, kPower = 5.0, kCurrent = 6.0;

// Only the two low bits count: 1 gives the LT text, 2 the MT text, 3 both, and 0 an empty cell.
// For example, 6 & 3 = 2 gives MT.
std::string RangeText(int bits) {
    switch (bits & 3) {
        case 1: return Translate("strLT");
        case 2: return Translate("strMT");
        case 3: return Translate("strLTMT");
        default: return std::string();
    }
}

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

}  // namespace

bool DrawNetworkReport(SheetContext& x, const NetworkReport& r) {
    ReportCanvas& c = x.canvas;
    const NetworkReportInput& in = r.input;
    const TConditions& k = in.conditions;
    const int u = in.unitSystem;
    std::string caption = Translate("frmNetwork");
    // A missing translation would otherwise leave the heading blank.
    if (caption.empty()) caption = "Network Condensing Units";
    HeaderLine(c, "", in.title, in.refrigerant);
    c.setFont(12.0, true);
    c.writeLine(3.0, caption, Align::Centre);
    c.setFont(10.0, false);
    c.advance(0.5);

    c.setFont(10.0, true);
    c.writeLine(0, Translate("strOpConds"));
    c.setFont(10.0, false);
    CaptionValue(c, Translate("lblRefrig"), in.refrigerant);
    CaptionValue(c, Translate("lblSupply"), in.supply);
    CaptionValue(c, Translate("strEvapTemp"), ValueUnit(9, u, k.evapTemp));
    CaptionValue(c, Translate("strAmbtemp"), ValueUnit(9, u, k.ambientTemp));
    // Only one suction condition is shown, chosen by the same flag that the conditions use.
    if (k.useReturnGas)
        CaptionValue(c, Translate("strSuctRetTemp"), ValueUnit(9, u, k.returnGasTemp));
    else
        CaptionValue(c, Translate("strSuctSuperheat"), ValueUnit(41, u, k.superheat));
    c.advance(0.5);
    CaptionValue(c, Translate("lblNetTitle"), in.title);
    CaptionValue(c, Translate("lblTotalReq"), ValueUnit(1, u, k.totalNetCapacity));
    CaptionValue(c, Translate("strBaseCap"), ValueUnit(1, u, in.masterStep));
    // A step count of 0 means the network is modulated, so that text is printed instead of a
    // number.
    CaptionValue(c, Translate("strSteps"), in.steps == 0 ? Translate("strModulated") : std::to_string(in.steps));
    CaptionValue(c, Translate("strAppRange"), RangeText(in.rangeBits));
    c.advance(0.8);

    c.setFont(10.0, true);
    c.writeLine(0, Translate("strSysPerfSpecOpPoin"));
    c.advance(0.3);
    c.setFont(9.0, true);
    Row(c, {{kModel, Translate("strModel"), Align::Left},
            {kQty, Translate("strQty"), Align::Right},
            {kCap, Translate("litCapacity"), Align::Right},
            {kPower, Translate("litPower"), Align::Right},
            {kCurrent, Translate("litCurrent"), Align::Right}});
    // A second heading row puts the unit labels under the capacity, power and current headings.
    Row(c, {{kCap, UnitLabel(1, u), Align::Right}, {kPower, UnitLabel(2, u), Align::Right}, {kCurrent, UnitLabel(3, u), Align::Right}});
    c.setFont(10.0, false);
    c.setPenWidth(0.5);
    c.line(c.X(0), c.y(), c.X(6), c.y());
    c.advance(0.2);
    // The totals are the sums of the printed members' ratings times their counts.
    double totalCapacity = 0.0, totalPower = 0.0;
    for (const NetworkReportMember* m : {&r.master, &r.slave}) {
        // A failed member prints its error just right of the quantity column, in place of its
        // ratings, and adds nothing to the totals.
        if (m->status < 0) {
            Row(c, {{kRole, m->role, Align::Left},
                    {kModel, m->model, Align::Left},
                    {kQty, std::to_string(m->count), Align::Right},
                    {kQty + 0.3, Translate("strError") + " : " + StatusText(m->status), Align::Left}});
            continue;
        }
        Row(c, {{kRole, m->role, Align::Left},
                {kModel, m->model, Align::Left},
                {kQty, std::to_string(m->count), Align::Right},
                {kCap, ReportNumber(1, u, m->capacity), Align::Right},
                {kPower, ReportNumber(2, u, m->power), Align::Right},
                {kCurrent, ReportNumber(3, u, m->current), Align::Right}});
        totalCapacity += m->count * PrintedValue(1, u, m->capacity);
        totalPower += m->count * PrintedValue(2, u, m->power);
    }
    c.setPenWidth(1.0);
    // A heavier rule drawn a tenth of a line below the last member row closes the table.
    c.line(c.X(0), c.y() + 0.1 * c.lineHeight(), c.X(6), c.y() + 0.1 * c.lineHeight());
    c.advance(0.25);
    // The totals and COP appear only when the network as a whole has no error. The quantity is the
    // master plus the slaves, so 3 slaves print 4.
    if (r.status >= 0) {
        c.setFont(10.0, true);
        Row(c, {{kRole, Translate("strTotal"), Align::Left},
                {kQty, std::to_string(1 + in.slaves), Align::Right},
                {kCap, PrintedSum(1, u, totalCapacity), Align::Right},
                {kPower, PrintedSum(2, u, totalPower), Align::Right}});
        c.setFont(10.0, false);
        c.advance(0.5);
        // When the total power is not positive, "--" is printed rather than a COP.
        CaptionValue(c, ValueCaption(4, u, in.productMode, false, true),
                     r.totalPower > 0.0 ? ReportNumber(4, u, r.cop) : std::string("--"));
    }
    DealerBlock(x);
    return true;
}

int WriteNetworkReport(const SheetRun& run, const NetworkReport& report, std::string* error) {
    // The caller's run is copied so that defaults can be filled in without changing it.
    SheetRun described = run;
    if (described.title.empty()) {
        std::string caption = Translate("frmNetwork");
        described.title = (caption.empty() ? std::string("Network Condensing Units") : caption) + " " + report.input.title;
    }
    // The default subject names the master's model and then the slave's model.
    if (described.subject.empty()) described.subject = report.master.model + ", " + report.slave.model;
    return RunSheet(described, [&](SheetContext& x) { return DrawNetworkReport(x, report); }, error);
}

SheetRun NetworkSheetRun(int route, const std::string& file, QPrinter* printer, const DealerDetails& dealer) {
    SheetRun run;
    // Route 0 goes to the given printer with no file. Any other route, not only 1, writes a PDF to
    // `file` with no printer.
    run.output = route == 0 ? ReportOutput::Printer : ReportOutput::Pdf;
    run.file = route == 0 ? std::string() : file;
    run.printer = route == 0 ? printer : nullptr;
    run.dealer = dealer;
    return run;
}

}  // namespace tavrel::reports
