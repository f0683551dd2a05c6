/*
 * Draws the circuit components sheet onto a ReportCanvas and sends it to a printer or a PDF file.
 * DrawComponentsSheet lays the page out top to bottom: the heading, the operating conditions, the
 * model with its required capacity, the circuit diagram, and then one table row per circuit
 * position. CanvasComponentsOutput::write fills a SheetRun from the output kind. It then hands
 * RunSheet a callback that draws the sheet and keeps RunSheet's result for status().
 */
#include "reports/components_sheet_pdf.h"

#include "core/translation.h"
#include "core/units.h"
#include "engine/views/circuit_diagram.h"

#include <QPrinter>

#include <fmt/format.h>

namespace tavrel::reports {

namespace {

// Column positions of the component table, on the same column scale as X(); kRatio at 6.0 lines up
// with X(6), where the heading rule ends.
constexpr double kPosition = 0.0, kModel = 2.2, kCap = 4.3, kDrop = 5.2, kRatio = 6.0;

struct Cell {
    double x;
    std::string text;
    Align align;
};

// Advances one line first and then writes every cell onto that new line through writeOnPrevious,
// so all cells of a row share one line. An empty cell list still advances.
void Row(ReportCanvas& c, const std::vector<Cell>& cells) {
    c.advance();
    for (const Cell& cell : cells) c.writeOnPrevious(cell.x, cell.text, cell.align);
}

// Falls back to the position's own hint text when the translation of its hint key comes back
// empty.
std::string PositionCaption(const CircuitPosition& p) {
    const std::string text = Translate(p.hintKey);
    return text.empty() ? std::string(p.hint) : text;
}

}  // namespace

bool DrawComponentsSheet(SheetContext& x, const ComponentsSheet& s) {
    ReportCanvas& c = x.canvas;
    const int u = s.unitSystem;
    HeaderLine(c, "", s.heading, s.refrigerant);
    c.advance(0.3);
    c.setFont(10.0, true);
    c.writeLine(0, Translate("strOpConds"));
    c.setFont(10.0, false);
    for (const auto& [caption, value] : s.conditions) CaptionValue(c, caption, value);
    c.advance(0.3);
    c.setFont(10.0, true);
    CaptionValue(c, Translate("strModel"), s.model);
    c.setFont(10.0, false);
    CaptionValue(c, Translate("strReqCap"), ValueUnit(1, u, s.capacity));
    c.advance(0.5);

    // The diagram over the page's width, painted at the output's resolution by the dialog's
    // painter, with the chosen components' names and the model.
    CircuitDiagramTexts texts;
    // Only positions whose chosen component has a valve get a label; labels is indexed by the same
    // position index as chosen.
    for (std::size_t i = 0; i < s.chosen.size(); ++i)
        if (s.chosen[i] && s.chosen[i]->valve) texts.labels[i] = s.chosen[i]->valve->name();
    texts.model = s.model;
    texts.condenser = Translate("strCondenser");
    texts.evaporator = Translate("strEvaporator");
    // The diagram spans columns 0 to 6 and is 2.9 rows high from the current y. Afterwards y moves
    // half a line below its bottom, so the table starts clear of it.
    const QRectF box(c.X(0), c.y(), c.X(6) - c.X(0), c.row() * 2.9);
    c.drawCircuit(box, texts);
    c.setY(box.bottom() + 0.5 * c.lineHeight());

    c.setFont(9.0, true);
    Row(c, {{kPosition, Translate("strComponent"), Align::Left},
            {kModel, Translate("strModel"), Align::Left},
            {kCap, Translate("litCapacity"), Align::Right},
            {kDrop, Translate("strPressDrop"), Align::Right},
            {kRatio, Translate("strLoadRatio"), Align::Right}});
    // The second heading line holds only the unit labels under the capacity and pressure-drop
    // columns.
    Row(c, {{kCap, UnitLabel(1, u), Align::Right}, {kDrop, UnitLabel(15, u), Align::Right}});
    c.setFont(10.0, false);
    c.setPenWidth(0.5);
    c.line(c.X(0), c.y(), c.X(6), c.y());
    c.advance(0.2);
    for (std::size_t i = 0; i < s.chosen.size(); ++i) {
        const auto& chosen = s.chosen[i];
        // CircuitPositions() is read with the same index as chosen, so it needs at least as many
        // entries as s.chosen.
        const std::string caption = PositionCaption(CircuitPositions()[i]);
        // A position with no component, or whose component has no valve, prints its caption and a
        // dash only.
        if (!chosen || chosen->valve == nullptr) {
            Row(c, {{kPosition, caption, Align::Left}, {kModel, "-", Align::Left}});
            continue;
        }
        const double capacity = chosen->capacity();
        // The load ratio is the required capacity as a whole-number percentage of the component's
        // capacity: 10 required over 12.5 gives 80. A capacity of zero or below leaves the cell
        // empty rather than dividing by it.
        Row(c, {{kPosition, caption, Align::Left},
                {kModel, chosen->valve->name(), Align::Left},
                {kCap, ReportNumber(1, u, capacity), Align::Right},
                {kDrop, ReportNumber(15, u, chosen->drop()), Align::Right},
                {kRatio, capacity > 0.0 ? fmt::format("{:.0f}", s.capacity / capacity * 100.0) : std::string(), Align::Right}});
    }
    DealerBlock(x);
    return true;
}

bool CanvasComponentsOutput::write(const ComponentsSheet& sheet, SheetOutputKind kind, const std::string& file, std::string& error) {
    SheetRun run;
    run.dealer = dealer_;
    QPrinter printer;
    if (kind == SheetOutputKind::Pdf) {
        run.output = ReportOutput::Pdf;
        run.file = file;
        run.title = sheet.heading;
        run.subject = sheet.model;
    } else if (kind == SheetOutputKind::Printer) {
        run.output = ReportOutput::Printer;
        // On the printer route, file carries the printer's name; when it is empty, the QPrinter
        // keeps its default.
        if (!file.empty()) printer.setPrinterName(QString::fromStdString(file));
        run.printer = &printer;
    } else {
        // Any kind other than Pdf or Printer fails with status -3, the same two kinds that
        // offers() accepts.
        error = "This output writes printed and PDF sheets only.";
        status_ = -3;
        return false;
    }
    // RunSheet's result becomes status_, and only 0 counts as success, so a cancelled run (1) also
    // returns false.
    status_ = RunSheet(run, [&](SheetContext& x) { return DrawComponentsSheet(x, sheet); }, &error);
    return status_ == 0;
}

}  // namespace tavrel::reports
