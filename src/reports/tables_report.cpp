// The tables report: the performance table of a model for each chosen value kind, on pages (PDF,
// printer) or as a tab-separated spreadsheet file.
#include "reports/report_blocks.h"

#include "core/translation.h"
#include "core/units.h"
#include "engine/heat_pump.h"
#include "engine/model.h"
#include "engine/rating.h"
#include "engine/table.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tavrel::reports {

namespace {

// The note marker of spreadsheet cells: the degree sign, as UTF-8.
constexpr const char* kMarker = "\xC2\xB0";

// The chosen kinds in the order of the summary of the product mode.
std::vector<int> OrderedKinds(const ReportOrder& order, const TCModel& model) {
    std::vector<int> kinds;
    // Positions 1 to 16 of the mode's summary set the order, so output follows the summary, not
    // valueKinds. A negative kind marks an unused position, and kinds the order did not choose are
    // skipped.
    for (int position = 1; position <= 16; ++position) {
        const int kind = SummaryKinds(position, order.productMode);
        if (kind < 0 || std::find(order.valueKinds.begin(), order.valueKinds.end(), kind) == order.valueKinds.end()) continue;
        // Kinds 14 and 25 are left out for models without vapour injection. A kind appearing at
        // several positions is kept once.
        if ((kind == 14 || kind == 25) && !model.HasVapourInjection()) continue;
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }
    return kinds;
}

// The order's table, or the model's own over its automatic grid at the order's conditions.
const TTableObject& TableOf(const ReportOrder& order, std::unique_ptr<TTableObject>& own) {
    // A filled table from the order is used as it is. Otherwise a new table is built in `own`,
    // which the caller must keep alive while it uses the returned reference.
    if (order.table && order.table->filled) return *order.table;
    own = std::make_unique<TTableObject>(TTableObject::CreateEmpty(true));
    const TCModel& model = *order.model;
    // Copied so that completing the conditions for the refrigerant leaves the order untouched.
    TConditions c = order.conditions;
    Complete(c, model.refrigerant());
    FillRatedTable(model, *own, {c, order.productMode, order.control}, order.units);
    return *own;
}

// The speed (27) or loading (28) of a table's ratings: that of its first rated cell, else `otherwise`.
double TableControl(const TTableObject& table, int kind, double otherwise) {
    // Rows and columns are 1-based. The first cell with status 0 or more, scanning row by row,
    // supplies the value.
    for (int i = 1; i <= static_cast<int>(table.rows.size()); ++i)
        for (int j = 1; j <= table.evaporatingCount(); ++j)
            if (table.CellStatus(i, j) >= 0) return table.CellValue(i, j, kind);
    return otherwise;
}

// One decimal, never "-0.0" (a grid value of 0 °F comes back from °C a hair below zero).
std::string Fixed1(double v) {
    std::string text = fmt::format("{:.1f}", v);
    if (text == "-0.0") text = "0.0";
    return text;
}

// The names of a table's axes: its columns (the evaporating or source values) and its rows
// (condensing, gas-cooler outlet, ambient or water outlet values), and the critical temperature
// above which rows are gas-cooler outlet temperatures ("Tgc").
struct Axes {
    std::string evaporating, condensing;
    // So large that no row counts as a gas-cooler outlet unless a transcritical model's
    // refrigerant supplies its critical temperature.
    double criticalC = 1e9;
};

Axes AxesOf(const ReportOrder& order, const TCModel& model) {
    Axes a;
    const int mode = order.productMode;
    // Modes 7 and 8 differ only in the column name (brine inlet or air on); their rows are water
    // outlet temperatures.
    if (mode == 7 || mode == 8) {
        a.evaporating = Translate(mode == 7 ? "strBrineInlet" : "strAirOn");
        a.condensing = Translate("strWaterOut");
    } else if (mode == 1) {
        a.evaporating = Translate("strEvapTemp");
        a.condensing = Translate("strAMB");
    } else if (model.IsTranscritical()) {
        a.evaporating = Translate("strEvapTemp");
        a.condensing = Translate("strCondensTemp") + " / Tgc " + Translate("strGasCoolerOut");
        if (model.refrigerant()) a.criticalC = model.refrigerant()->criticalTemperature();
    } else {
        a.evaporating = Translate("strEvapTemp");
        a.condensing = Translate("strCondensTemp");
    }
    return a;
}

// The kinds a table prints: the chosen ones and, for a transcritical compressor, the discharge
// pressure each cell was rated at.
std::vector<int> TableKinds(const ReportOrder& order, const TCModel& model) {
    std::vector<int> kinds = OrderedKinds(order, model);
    // Kind 15 is appended last, and only when some kind was chosen, so an empty choice still
    // prints no table.
    if (model.IsTranscritical() && !kinds.empty()) kinds.push_back(15);
    return kinds;
}

std::string KindCaption(const ReportOrder& order, const TCModel& model, int kind) {
    // The appended kind 15 is captioned as discharge pressure only for transcritical models.
    if (kind == 15 && model.IsTranscritical()) return Translate("strDiscPress");
    return ValueCaption(kind, order.units, order.productMode, order.conditions.advanced, order.conditions.useAll);
}

// A negative status lies outside the envelope; 0 is a plain cell, and 1 or more a cell that gets
// the marker.
bool IsCellShown(int status) { return status >= 0; }

// The text of a cell: empty outside the envelope, else the rounded value.
std::string CellText(const TTableObject& table, int row, int column, int kind, int units) {
    const int status = table.CellStatus(row, column);
    if (!IsCellShown(status)) return {};
    return ReportNumber(kind, units, table.CellValue(row, column, kind));
}

// The suction line (return gas temperature or superheat) and the subcooling line, with the
// economiser's subcooling of a vapour-injection compressor.
std::string SuctionAndSubcoolingLines(const TConditions& c, const TCModel& model, int u, const std::string& separator) {
    std::string out;
    // Exactly one suction line is written, return gas temperature or superheat, as the conditions
    // choose.
    if (c.useReturnGas)
        out += Translate("strSuctRetTemp") + separator + Fixed1(ConvertToDisplay(9, u, c.returnGasTemp)) + UnitLabel(9, u) + "\n";
    else
        out += Translate("strSuctSuperheat") + separator + Fixed1(ConvertToDisplay(41, u, c.superheat)) + UnitLabel(41, u) + "\n";
    std::string subcool = Fixed1(ConvertToDisplay(41, u, c.subcooling));
    // The economiser's subcooling is capped at 5.6 in the stored value before conversion, and it
    // is shown as a second term after " + ".
    if (model.HasVapourInjection()) subcool += " + " + Fixed1(ConvertToDisplay(41, u, std::min(c.economiserSubcooling, 5.6)));
    out += Translate("strLiqSubcool") + separator + subcool + UnitLabel(41, u) + "\n";
    return out;
}

std::string ConditionHeaderLines(const ReportOrder& order, const TCModel& model, const std::string& separator) {
    const TConditions& c = order.conditions;
    const int u = order.units;
    std::string out = Translate("strOpConds") + "\n";
    // A heat pump returns early: its own values replace the condensing, suction and subcooling
    // lines of the conditions.
    if (const auto* pump = dynamic_cast<const THeatPump*>(&model)) {
        // A heat pump is rated at its own superheat, subcooling and temperature differences.
        out += Translate("strSuctSuperheat") + separator + Fixed1(ConvertToDisplay(41, u, pump->superheat)) + UnitLabel(41, u) + "\n";
        out += Translate("strLiqSubcool") + separator + Fixed1(ConvertToDisplay(41, u, pump->subcooling)) + UnitLabel(41, u) + "\n";
        out += Translate("grpEvap") + separator + TdLineText(pump->evaporator, u) + "\n";
        out += Translate("grpCond") + separator + TdLineText(pump->condenser, u) + "\n";
        return out;
    }
    // The rows are the condensing temperatures of a compressor; a unit's are its ambient
    // temperatures, a transcritical compressor's gas-cooler outlet temperatures.
    if (model.IsTranscritical())
        out += "Tgc" + separator + Translate("strTgcOptimum") + "\n";
    else if (order.productMode != 1)
        out += Translate("strCondensTemp") + separator + Fixed1(ConvertToDisplay(9, u, c.condTemp)) + UnitLabel(9, u) + "\n";
    // Units (mode 1) get no condensing line because their rows are ambient temperatures;
    // transcritical compressors show Tgc as optimum instead.
    return out + SuctionAndSubcoolingLines(c, model, u, separator);
}

std::string SpreadsheetConditionLines(const ReportOrder& order, const TCModel& model, const std::string& separator) {
    const TConditions& c = order.conditions;
    const int u = order.units;
    std::string out = Translate("strOpConds") + "\n";
    // Unlike the page header, the text spreadsheet always prints the condensing line, with no
    // heat-pump or transcritical case.
    out += Translate("strCondensTemp") + separator + Fixed1(ConvertToDisplay(9, u, c.condTemp)) + UnitLabel(9, u) + "\n";
    return out + SuctionAndSubcoolingLines(c, model, u, separator);
}

}  // namespace

std::string SpreadsheetHeader(const ReportOrder& order, const Treport& composer) {
    // Starts with an empty line. Program, version and date share one line, with three tabs before
    // the date. Refrigerant and supply appear only with a model.
    std::string out = "\n";
    out += Translate("strTavrel") + "\t" + VersionLine(composer) + "\t\t\t" + ReportDate() + "\n\n";
    if (order.model) {
        out += Translate("lblRefrig") + "\t" + RefrigerantName(*order.model, order.conditions) + "\n";
        out += Translate("lblSupply") + "\t" + SupplyCaption(*order.model) + "\n\n";
    }
    return out;
}

std::string TablesSpreadsheet(const ReportOrder& order, const Treport& composer) {
    const TCModel& model = *order.model;
    const int u = order.units;
    std::unique_ptr<TTableObject> own;
    const TTableObject& table = TableOf(order, own);
    std::string out = SpreadsheetHeader(order, composer);
    out += SpreadsheetConditionLines(order, model, "\t") + "\n";
    if (order.productMode == 1) out += Translate("strModel") + "\t" + model.name() + "\n";
    if (model.IsPreliminary()) out += Translate("strPrelimData") + "\n";
    // The speed and loading the table was rated at, as its cells carry them.
    if (model.IsVariableSpeed()) out += Translate("strSpeed") + "\t" + fmt::format("{:.1f}", TableControl(table, 27, order.conditions.speedHz)) + " Hz\n";
    if (model.IsModulated())
        out += Translate("strLoadingSummary") + "\t" + fmt::format("{:.0f}", TableControl(table, 28, order.conditions.loadingPercent)) + "\n";
    out += "\n";
    bool marked = false;
    const int condensing = static_cast<int>(table.rows.size());
    const int evaporating = table.evaporatingCount();
    // Each kind gives one block: a heading row whose first two cells are empty, then the
    // condensing values, followed by one line per evaporating value, so the values line up above
    // the cells.
    for (int kind : OrderedKinds(order, model)) {
        out += "\t";
        for (int i = 0; i < condensing; ++i)
            out += "\t" + Fixed1(ConvertToDisplay(9, u, table.rows[static_cast<std::size_t>(i)].valueC));
        out += "\n";
        const std::string unit = UnitLabel(kind, u);
        for (int j = 1; j <= evaporating; ++j) {
            std::string line;
            // The caption goes on the middle row only; with 7 evaporating rows that is j = 4 (7 /
            // 2 = 3), and the other rows start with an empty cell.
            if (j - 1 == evaporating / 2)
                line = ValueCaption(kind, u, order.productMode, order.conditions.advanced, order.conditions.useAll) +
                       (unit.empty() ? "" : " " + unit);
            line += "\t" + Fixed1(ConvertToDisplay(9, u, table.EvaporatingSI(j)));
            for (int i = 1; i <= condensing; ++i) {
                line += "\t";
                const std::string text = CellText(table, i, j, kind, u);
                // An out-of-envelope cell stays empty but keeps its tab, so the columns stay
                // aligned.
                if (text.empty()) continue;
                if (table.CellStatus(i, j) >= 1) {
                    line += kMarker;
                    marked = true;
                }
                line += text;
            }
            out += line + "\n";
        }
        out += "\n";
    }
    // One footnote after all blocks, only when some cell carried the marker.
    if (marked) out += std::string("\t\t[") + kMarker + " - " + Translate("strPleaseConsult") + ".]\n";
    return out;
}

Workbook TablesWorkbook(const ReportOrder& order, const Treport& composer) {
    const TCModel& model = *order.model;
    const int u = order.units;
    std::unique_ptr<TTableObject> own;
    const TTableObject& table = TableOf(order, own);
    using Cell = WorkbookCell;
    // Splits a tab-separated line into text cells, so "a\t\tb" yields three cells with an empty
    // middle one.
    auto textLine = [](const std::string& line) {
        WorkbookRow row;
        std::size_t start = 0;
        for (std::size_t end; (end = line.find('\t', start)) != std::string::npos; start = end + 1)
            row.push_back(Cell::Text(line.substr(start, end - start)));
        row.push_back(Cell::Text(line.substr(start)));
        return row;
    };
    // The block every sheet starts with: the program, the model, refrigerant, supply, conditions.
    std::vector<WorkbookRow> block;
    // Built once and copied into every sheet, including the fallback sheet.
    block.push_back({Cell::Text(Translate("strTavrel")), Cell::Text(VersionLine(composer)), Cell::Empty(), Cell::Text(ReportDate())});
    block.push_back({Cell::Text(Translate("strModel")), Cell::Text(model.name())});
    block.push_back({Cell::Text(Translate("lblRefrig")), Cell::Text(RefrigerantName(model, order.conditions))});
    block.push_back({Cell::Text(Translate("lblSupply")), Cell::Text(SupplyCaption(model))});
    {
        // Reuses the page header's lines: each line becomes a row, and the tab separator splits
        // caption and value into cells.
        const std::string lines = ConditionHeaderLines(order, model, "\t");
        std::size_t start = 0;
        for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
            block.push_back(textLine(lines.substr(start, end - start)));
    }
    if (model.IsPreliminary()) block.push_back({Cell::Text(Translate("strPrelimData"))});
    if (model.IsVariableSpeed())
        block.push_back({Cell::Text(Translate("strSpeed")), Cell::Number(TableControl(table, 27, order.conditions.speedHz), 1), Cell::Text("Hz")});
    if (model.IsModulated())
        block.push_back({Cell::Text(Translate("strLoadingSummary")),
                         Cell::Number(TableControl(table, 28, order.conditions.loadingPercent), 0), Cell::Text("%")});

    Workbook book;
    const Axes axes = AxesOf(order, model);
    const int condensing = static_cast<int>(table.rows.size());
    const int evaporating = table.evaporatingCount();
    const std::string temperatureUnit = UnitLabel(9, u);
    // A table without rows produces no sheets, which leads to the fallback sheet below.
    for (int kind : condensing > 0 ? TableKinds(order, model) : std::vector<int>{}) {
        WorkbookSheet sheet;
        const std::string caption = KindCaption(order, model, kind);
        const std::string unit = UnitLabel(kind, u);
        sheet.name = caption;
        sheet.block = block;
        sheet.block.push_back({Cell::Text(caption + (unit.empty() ? "" : " " + unit))});
        WorkbookRow captions{Cell::Text(axes.evaporating + " \\ " + axes.condensing)};
        WorkbookRow units{Cell::Text(temperatureUnit)};
        bool markedCritical = false;
        for (int i = 1; i <= condensing; ++i) {
            const double valueC = table.rows[static_cast<std::size_t>(i - 1)].valueC;
            // Rounded to one decimal like Fixed1 so the numbers match the printed tables; the +
            // 0.0 below turns -0.0 into 0.0.
            const double shown = std::nearbyint(ConvertToDisplay(9, u, valueC) * 10.0) / 10.0;
            // Only the first row above the critical temperature gets a foot line naming it Tgc.
            if (!markedCritical && valueC > axes.criticalC) {
                // The first gas-cooler outlet column is named so; its temperature stays a number below.
                markedCritical = true;
                sheet.foot.push_back({Cell::Text("Tgc"), Cell::Number(shown, 1), Cell::Text(Translate("strGasCoolerOut"))});
            }
            captions.push_back(Cell::Number(shown + 0.0, 1));
            // The units row starts with the temperature unit for the evaporating column, then
            // repeats the value's unit under each condensing column.
            units.push_back(Cell::Text(unit));
        }
        sheet.header = {captions, units};
        bool marked = false;
        for (int j = 1; j <= evaporating; ++j) {
            WorkbookRow row{Cell::Number(std::nearbyint(ConvertToDisplay(9, u, table.EvaporatingSI(j)) * 10.0) / 10.0 + 0.0, 1)};
            for (int i = 1; i <= condensing; ++i) {
                const int status = table.CellStatus(i, j);
                if (!IsCellShown(status)) {
                    row.push_back(Cell::Empty());
                    continue;
                }
                // Cells with status 1 or more are written as noted figures and produce the
                // footnote.
                row.push_back(ReportFigure(kind, u, table.CellValue(i, j, kind), status >= 1));
                marked = marked || status >= 1;
            }
            sheet.rows.push_back(std::move(row));
        }
        if (marked) sheet.foot.push_back({Cell::Text(std::string("[") + kMarker + " - " + Translate("strPleaseConsult") + ".]")});
        book.sheets.push_back(std::move(sheet));
    }
    // When no sheet was made, a single sheet named after the model carries the block and the
    // cannot-show message.
    if (book.sheets.empty()) {
        WorkbookSheet sheet;
        sheet.name = model.name();
        sheet.block = block;
        sheet.block.push_back({Cell::Text(Translate("strCantShow"))});
        book.sheets.push_back(std::move(sheet));
    }
    return book;
}

bool TablesPages(SheetContext& x) {
    ReportCanvas& canvas = x.canvas;
    const TCModel& model = *x.order.model;
    const int u = x.order.units;
    std::unique_ptr<TTableObject> own;
    const TTableObject& table = TableOf(x.order, own);
    HeaderLine(canvas, SupplyCaption(model), model.name(), RefrigerantName(model, x.order.conditions));
    ProjectBlock(x);
    {
        std::string lines = ConditionHeaderLines(x.order, model, "  ");
        std::size_t start = 0;
        for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
            canvas.writeLine(0, lines.substr(start, end - start));
    }
    const int condensing = static_cast<int>(table.rows.size());
    const int evaporating = table.evaporatingCount();
    // The lowest position a table may reach; the page check below compares a whole table against
    // it.
    const double bottom = canvas.row() * 11.15 - 5.5 * canvas.lineHeight();
    // With no rows only the message is printed, but the dealer block and pageDone() still follow.
    if (condensing == 0) canvas.writeLine(0, Translate("strCantShow"));
    canvas.setFont(9.0);
    // Tables use a tighter line height, 1.3 times the height of 9 pt text; the previous height is
    // restored after the tables.
    const double lineHeight = 1.3 * canvas.textHeight("My");
    const double keepLine = canvas.lineHeight();
    canvas.setLineHeight(lineHeight);
    bool marked = false;
    const Axes axes = AxesOf(x.order, model);
    for (int kind : condensing > 0 ? TableKinds(x.order, model) : std::vector<int>{}) {
        // Tables are kept whole. If the evaporating rows plus three lines would pass the bottom,
        // the page gets its foot, is counted as done, and a new page starts, after which font and
        // line height are set again.
        if (canvas.y() + (evaporating + 3) * lineHeight > bottom) {
            FootLines(x);
            // A cancel or a page that cannot start returns false, which compose() reports as a
            // cancel or a device failure.
            if (!x.composer.pageDone() || !canvas.continuePage()) return false;
            canvas.setFont(9.0);
            canvas.setLineHeight(lineHeight);
        }
        canvas.advance(0.4);
        canvas.rule();
        canvas.setFont(9.0, true);
        const std::string unit = UnitLabel(kind, u);
        canvas.writeLine(3, KindCaption(x.order, model, kind) + (unit.empty() ? "" : " " + unit), Align::Centre);
        canvas.setFont(9.0);
        // Right edges are evenly spaced up to 5.9; with 4 condensing rows, columns 1 to 4 sit at
        // 1.925, 3.25, 4.575 and 5.9.
        auto columnX = [&](int i) { return 5.9 - (condensing - i) * 5.3 / condensing; };
        canvas.writeLine(0, axes.evaporating + " \\ " + axes.condensing + " " + UnitLabel(9, u));
        // An empty line, onto which the condensing headings are then written with writeOnPrevious.
        canvas.writeLine(0, "");
        bool markedCritical = false;
        for (int i = 1; i <= condensing; ++i) {
            const double valueC = table.rows[static_cast<std::size_t>(i - 1)].valueC;
            std::string heading = Fixed1(ConvertToDisplay(9, u, valueC));
            if (!markedCritical && valueC > axes.criticalC) {
                heading = "Tgc " + heading;
                markedCritical = true;
            }
            canvas.writeOnPrevious(columnX(i), heading, Align::Right);
        }
        for (int j = 1; j <= evaporating; ++j) {
            canvas.writeLine(0, Fixed1(ConvertToDisplay(9, u, table.EvaporatingSI(j))));
            for (int i = 1; i <= condensing; ++i) {
                std::string text = CellText(table, i, j, kind, u);
                if (text.empty()) continue;
                if (table.CellStatus(i, j) >= 1) {
                    text = "\xC2\xB0" + text;
                    marked = true;
                }
                canvas.writeOnPrevious(columnX(i), text, Align::Right);
            }
        }
    }
    canvas.setLineHeight(keepLine);
    canvas.setFont(10.0);
    if (marked) canvas.writeLine(0, std::string("[") + "\xC2\xB0" + " - " + Translate("strPleaseConsult") + ".]");
    DealerBlock(x);
    // The last page counts as done; a false from pageDone() reports a cancel to the caller.
    return x.composer.pageDone();
}

}  // namespace tavrel::reports
