// The individual-model sheet, the comparison list (pages and spreadsheet) and cover sheets.
#include "reports/report_blocks.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/model.h"
#include "engine/rating.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <QFileInfo>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tavrel::reports {

namespace {

// Absolute temperatures convert through kind 9, differences through kind 41 in Kelvin below; each
// helper appends its unit label after a space.
std::string Degrees(double celsius, int units) {
    return ReportNumber(9, units, celsius) + " " + UnitLabel(9, units);
}
std::string Kelvin(double k, int units) { return ReportNumber(41, units, k) + " " + UnitLabel(41, units); }

// The chosen kinds of a list in summary order.
std::vector<int> ListKinds(const ReportOrder& order) {
    // Walks summary positions 1 to 16 and keeps each kind the order selected, once, in position
    // order. A negative kind from SummaryKinds means the position has none. A selected kind that
    // appears at no position is left out.
    std::vector<int> kinds;
    for (int position = 1; position <= 16; ++position) {
        const int kind = SummaryKinds(position, order.productMode);
        if (kind >= 0 && std::find(order.valueKinds.begin(), order.valueKinds.end(), kind) != order.valueKinds.end() &&
            std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            kinds.push_back(kind);
    }
    return kinds;
}

// A carbon-dioxide rating above the critical pressure (a gas cooler, no condensing temperature).
bool Supercritical(const TCModel& model, const TConditions& c) {
    // A refrigerant is needed for the comparison; without one the rating never counts as
    // supercritical.
    return IsCarbonDioxide(model) && model.refrigerant() && c.condPressure > model.refrigerant()->criticalPressure();
}

// A row's value: its rating's, "--" for a failed rating.
std::string ListValue(const TperfObject& perf, int kind, int units) {
    // Value 0 of a rating holds its status; any negative status prints "--" in place of the value.
    const int status = static_cast<int>(perf.GetValue(0));
    if (status < 0) return "--";
    return ReportNumber(kind, units, perf.GetValue(kind));
}

// The control columns of a list: the speed (27) where variable-speed models are listed, the
// loading (28) where modulated ones are.
std::vector<int> ControlKinds(const ReportOrder& order) {
    // Starts from the order's own flags and switches each one on if any candidate has that
    // control. Speed always comes before loading in the returned kinds.
    bool speed = order.listVariableSpeed, loading = order.listDigital;
    for (const TperfObject* perf : order.candidates) {
        if (perf->model().IsVariableSpeed()) speed = true;
        if (perf->model().IsModulated()) loading = true;
    }
    std::vector<int> kinds;
    if (speed) kinds.push_back(27);
    if (loading) kinds.push_back(28);
    return kinds;
}

// A row's speed or loading: only for a model with that control.
std::string ControlValue(const TperfObject& perf, int kind) {
    const TCModel& model = perf.model();
    // A model without the control gets an empty cell, so the column stays aligned; a model with it
    // prints one decimal.
    if (kind == 27 && !model.IsVariableSpeed()) return "";
    if (kind == 28 && !model.IsModulated()) return "";
    return fmt::format("{:.1f}", perf.GetValue(kind));
}

// Only speed has a unit label here; loading gets none.
std::string ControlUnit(int kind) { return kind == 27 ? "Hz" : ""; }

}  // namespace

// Cases are checked in order: modes 7 and 8, then mode 1, then a supercritical first candidate,
// else evaporating and condensing temperatures. Only the first candidate decides the supercritical
// case for the whole list. An empty list falls through to the last case.
std::string ListConditions(const ReportOrder& order) {
    const TConditions& c = order.conditions;
    const int u = order.units;
    const int mode = order.productMode;
    // The list's values are rated at these: a heat pump at its source and water outlet, a unit
    // at its ambient, a compressor at its evaporating and condensing temperatures.
    if (mode == 7 || mode == 8)
        return Translate(mode == 7 ? "strBrineInlet" : "strAirOn") + " " + Degrees(c.hpSourceInTemp, u) + "    " +
               Translate("strWaterOut") + " " + Degrees(c.hpWaterOutTemp, u);
    if (mode == 1)
        return Translate("strEvapTemp") + " " + Degrees(c.evapTemp, u) + "    " + Translate("strAMB") + " " +
               Degrees(c.ambientTemp, u);
    if (!order.candidates.empty() && Supercritical(order.candidates.front()->model(), c))
        return Translate("strEvapTemp") + " " + Degrees(c.evapTemp, u) + "    " + Translate("strDiscPress") + " " +
               ReportNumber(15, u, c.condPressure) + " " + UnitLabel(15, u) + "    Tgc " + Degrees(c.gasCoolerOutletTemp, u);
    return Translate("strEvapTemp") + " " + Degrees(c.evapTemp, u) + "    " + Translate("strCondensTemp") + " " +
           Degrees(c.condTemp, u);
}

bool ModelSheet(SheetContext& x) {
    // Modes 3 to 6 are drawn by the valve sheet instead.
    if (x.order.productMode >= 3 && x.order.productMode <= 6) return ValveModelSheet(x);
    ReportCanvas& canvas = x.canvas;
    const TCModel& model = *x.order.model;
    const int u = x.order.units;
    const int mode = x.order.productMode;
    TConditions c = x.order.conditions;
    // Completed on a local copy; the order's conditions are not changed.
    Complete(c, model.refrigerant());
    // Rated at the report's conditions and control on a copy: its captions and values are the copy's.
    ModelCopy copy(model);
    const RatingResult rating = copy.Rate({c, mode, x.order.control});
    const int status = rating.status;

    const double top = canvas.y();
    // This sheet draws no logo; the header starts 0.3 lines below the top.
    canvas.setY(top + 0.3 * canvas.lineHeight());
    HeaderLine(canvas, SupplyCaption(model), model.name(), RefrigerantName(model, c));
    ProjectBlock(x);
    canvas.setFont(11.0, true);
    canvas.writeLine(0, Translate("strOpConds"));
    canvas.rule();
    canvas.setFont(10.0);
    if (mode == 7 || mode == 8) {
        CaptionValue(canvas, Translate(mode == 7 ? "strBrineInlet" : "strAirOn"), Degrees(c.hpSourceInTemp, u));
        CaptionValue(canvas, Translate("strWaterOut"), Degrees(c.hpWaterOutTemp, u));
    } else {
        CaptionValue(canvas, Translate("strEvapTemp"), Degrees(c.evapTemp, u));
        const bool supercritical = Supercritical(model, c);
        if (mode == 1) {
            CaptionValue(canvas, Translate("strAMB"), Degrees(c.ambientTemp, u));
        } else if (supercritical) {
            // Above the critical point there is no condensing temperature: the discharge
            // pressure and the gas-cooler outlet temperature are the conditions.
            CaptionValue(canvas, Translate("strDiscPress"), ReportNumber(15, u, c.condPressure) + " " + UnitLabel(15, u));
            CaptionValue(canvas, "Tgc " + Translate("strGasCoolerOut"), Degrees(c.gasCoolerOutletTemp, u));
        } else {
            CaptionValue(canvas, Translate("strCondensTemp"), Degrees(c.condTemp, u));
        }
        if (c.advanced) {
            CaptionValue(canvas, Translate("strSuctionLinePD"), Kelvin(c.suctionLineDrop, u));
            CaptionValue(canvas, Translate("strDischargeLinePD"), Kelvin(c.dischargeLineDrop, u));
        }
        // Subcooling is left out above the critical point, where there is no condensing.
        if (!supercritical) CaptionValue(canvas, Translate("strLiqSubcool"), Kelvin(c.subcooling, u));
        if (c.useReturnGas)
            CaptionValue(canvas, Translate("strSuctRetTemp"), Degrees(c.returnGasTemp, u));
        else
            CaptionValue(canvas, Translate("strSuctSuperheat"), Kelvin(c.superheat, u));
    }
    // Modes 7 and 8 caption the capacity as a required heating capacity.
    CaptionValue(canvas, Translate(mode == 7 || mode == 8 ? "strReqHeatCap" : "strReqCap"),
                 ReportNumber(1, u, c.capacity) + " " + UnitLabel(1, u));

    canvas.advance(0.5);
    canvas.setFont(11.0, true);
    canvas.writeLine(0, Translate(c.advanced ? "strSysPerfSpecOpPoin" : "strPerfSpecOpPoint"));
    canvas.rule();
    canvas.setFont(10.0);
    // A negative status prints only the rating's message. Status 0 prints the values. Any positive
    // status prints the values and then one of two out-of-limit notes: the first for 1, the second
    // for every other positive status.
    if (status < 0) {
        canvas.writeLine(0.1, rating.StatusMessage());
    } else {
        std::vector<int> kinds = ListKinds(x.order);
        for (int kind : kinds) {
            std::string caption, value;
            // Captions and values come from the rated copy, not from the order's model; kinds
            // whose caption comes back empty are skipped.
            copy.model().DescribeValue(kind, u, caption, value, c, mode);
            if (caption.empty()) continue;
            CaptionValue(canvas, caption, value);
        }
        if (status > 0) canvas.writeLine(0.1, Translate(status == 1 ? "strOpCondOutLim" : "strOpCondOutCompLim"));
    }
    // The technical data and dealer block follow on the same page, whatever the rating status.
    TechnicalBlocks(x, model, mode);
    DealerBlock(x);
    return x.composer.pageDone();
}

bool CompareListPages(SheetContext& x) {
    ReportCanvas& canvas = x.canvas;
    const int u = x.order.units;
    const std::vector<int> kinds = ListKinds(x.order);
    // Condensing units with more than four kinds print them in two halves on two pages.
    std::vector<std::vector<int>> halves;
    // Mode 1 with more than four kinds splits them, with the first half rounded up: seven kinds
    // gives 4 and 3. Each half then gets its own run of pages over all candidates.
    if (x.order.productMode == 1 && kinds.size() > 4) {
        const std::size_t first = (kinds.size() + 1) / 2;
        halves.emplace_back(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(first));
        halves.emplace_back(kinds.begin() + static_cast<std::ptrdiff_t>(first), kinds.end());
    } else {
        halves.push_back(kinds);
    }
    const std::string refrigerant =
        x.order.candidates.empty() ? std::string() : RefrigerantName(x.order.candidates.front()->model(), x.order.conditions);
    // Only the very first page skips closing a page. Every later page, including the first page of
    // the second half, finishes the previous page through pageDone and continuePage.
    bool firstPage = true;
    for (const std::vector<int>& part : halves) {
        std::size_t next = 0;
        // Because this is a do-while, a half with no candidates still prints one page of headings.
        do {
            if (!firstPage) {
                if (!x.composer.pageDone() || !canvas.continuePage(false)) return false;
            }
            firstPage = false;
            const int mode = x.order.productMode;
            HeaderLine(canvas, Translate(mode == 1 ? "strCondUnitSelected" : (mode == 7 || mode == 8) ? "strHPSelected" : "strCompsSelected"),
                       "", refrigerant);
            ProjectBlock(x);
            const TConditions& c = x.order.conditions;
            canvas.writeLine(0, ListConditions(x.order));
            canvas.advance(0.3);
            // Column headings: caption and unit in two short lines, 8 points bold. The speed and
            // loading the rows were rated at follow the model name.
            const std::vector<int> controls = ControlKinds(x.order);
            const double controlWidth = 0.7;
            // nameWidth grows by 0.7 per control column. The value columns share what remains of
            // 5.5 columns (6.25 − 0.75). With two controls and four kinds: name 3.0, span 2.5,
            // each width 0.625.
            const double nameWidth = 1.6 + controlWidth * static_cast<double>(controls.size());
            const double span = 6.25 - 0.75 - nameWidth;
            // At least one column, so width is never divided by zero when no kind is chosen.
            const int columns = std::max<int>(1, static_cast<int>(part.size()));
            const double width = span / columns;
            canvas.setFont(8.0, true);
            const double headTop = canvas.y();
            const double headHeight = 3.2 * canvas.textHeight("My");
            canvas.painter().setPen(Qt::black);
            canvas.painter().drawText(QRectF(canvas.X(0), headTop, nameWidth * canvas.column(), headHeight),
                                      Qt::AlignLeft | Qt::AlignBottom, QString::fromStdString(Translate("strModel")));
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const int kind = controls[i];
                const std::string unit = ControlUnit(kind);
                const std::string caption =
                    ValueCaption(kind, u, x.order.productMode, c.advanced, c.useAll) + (unit.empty() ? "" : "\n" + unit);
                const QRectF cell(canvas.X(1.6 + static_cast<double>(i) * controlWidth), headTop,
                                  controlWidth * canvas.column() - canvas.column() * 0.05, headHeight);
                canvas.painter().drawText(cell, Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap,
                                          QString::fromStdString(caption));
            }
            for (int i = 0; i < columns && i < static_cast<int>(part.size()); ++i) {
                const int kind = part[static_cast<std::size_t>(i)];
                const std::string unit = UnitLabel(kind, u);
                const std::string caption =
                    ValueCaption(kind, u, x.order.productMode, c.advanced, c.useAll) + (unit.empty() ? "" : "\n" + unit);
                const QRectF cell(canvas.X(nameWidth + i * width), headTop, width * canvas.column() - canvas.column() * 0.05,
                                  headHeight);
                canvas.painter().drawText(cell, Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap,
                                          QString::fromStdString(caption));
            }
            canvas.setY(headTop + headHeight + 0.3 * canvas.lineHeight());
            canvas.rule(0, 5.5);
            // Rows in 12 points (smaller when the columns are many).
            double points = 12.0;
            canvas.setFont(points);
            // Shrinks by whole points, down to 7, while a sample number is wider than 95% of a
            // value column.
            while (points > 7.0 && canvas.textWidth("00000.00") > width * canvas.column() * 0.95) {
                points -= 1.0;
                canvas.setFont(points);
            }
            canvas.setLineHeight(1.2 * canvas.textHeight("My"));
            // Rows stop 2.5 lines above row 11.15. next keeps its value, so the following page of
            // the same half resumes at the first candidate not yet printed.
            const double bottom = canvas.row() * 11.15 - 2.5 * canvas.lineHeight();
            for (; next < x.order.candidates.size() && canvas.y() + canvas.lineHeight() <= bottom; ++next) {
                const TperfObject& perf = *x.order.candidates[next];
                canvas.writeLine(0, perf.model().name());
                for (std::size_t i = 0; i < controls.size(); ++i)
                    canvas.writeOnPrevious(1.6 + static_cast<double>(i + 1) * controlWidth - 0.05, ControlValue(perf, controls[i]),
                                           Align::Right);
                for (int i = 0; i < static_cast<int>(part.size()); ++i)
                    canvas.writeOnPrevious(nameWidth + (i + 1) * width - 0.05, ListValue(perf, part[static_cast<std::size_t>(i)], u),
                                           Align::Right);
            }
            FootLines(x);
        } while (next < x.order.candidates.size());
    }
    return x.composer.pageDone();
}

std::string CompareListSpreadsheet(const ReportOrder& order, const Treport& composer) {
    const int u = order.units;
    const TConditions& c = order.conditions;
    // Tab-separated text: a title line, the first candidate's refrigerant and supply, two
    // condition lines, a heading row, then one row per candidate in order.
    std::string out = "\n" + Translate("strTavrel") + "\t" + VersionLine(composer) + "\t\t\t" + ReportDate() + "\n\n";
    if (!order.candidates.empty()) {
        const TCModel& first = order.candidates.front()->model();
        out += Translate("lblRefrig") + "\t" + RefrigerantName(first, c) + "\n";
        out += Translate("lblSupply") + "\t" + SupplyCaption(first) + "\n\n";
    }
    out += Translate("strOpConds") + "\n";
    // Temperatures print with one decimal, with the unit label directly after the number and no
    // space.
    out += Translate("strEvapTemp") + "\t" + fmt::format("{:.1f}", ConvertToDisplay(9, u, c.evapTemp)) + UnitLabel(9, u) + "\n";
    const bool unit = order.productMode == 1;
    // Mode 1 shows the ambient temperature in place of the condensing temperature.
    out += Translate(unit ? "strAMB" : "strCondensTemp") + "\t" +
           fmt::format("{:.1f}", ConvertToDisplay(9, u, unit ? c.ambientTemp : c.condTemp)) + UnitLabel(9, u) + "\n\n";
    const std::vector<int> kinds = ListKinds(order);
    const std::vector<int> controls = ControlKinds(order);
    out += Translate("strModel");
    for (int kind : controls) {
        // Control headings use ControlUnit, so speed gets its unit after a space and loading gets
        // none.
        const std::string label = ControlUnit(kind);
        out += "\t" + ValueCaption(kind, u, order.productMode, c.advanced, c.useAll) + (label.empty() ? "" : " " + label);
    }
    for (int kind : kinds) {
        const std::string label = UnitLabel(kind, u);
        out += "\t" + ValueCaption(kind, u, order.productMode, c.advanced, c.useAll) + (label.empty() ? "" : " " + label);
    }
    out += "\n";
    for (const TperfObject* perf : order.candidates) {
        out += perf->model().name();
        for (int kind : controls) out += "\t" + ControlValue(*perf, kind);
        for (int kind : kinds) out += "\t" + ListValue(*perf, kind, u);
        out += "\n";
    }
    return out;
}

// The same content as the spreadsheet text, as workbook cells, with a two-row header of captions
// and units. Numbers stay numeric with their decimal count.
Workbook CompareListWorkbook(const ReportOrder& order, const Treport& composer) {
    using Cell = WorkbookCell;
    const int u = order.units;
    const TConditions& c = order.conditions;
    WorkbookSheet sheet;
    sheet.block.push_back({Cell::Text(Translate("strTavrel")), Cell::Text(VersionLine(composer)), Cell::Empty(), Cell::Text(ReportDate())});
    if (!order.candidates.empty()) {
        const TCModel& first = order.candidates.front()->model();
        sheet.block.push_back({Cell::Text(Translate("lblRefrig")), Cell::Text(RefrigerantName(first, c))});
        sheet.block.push_back({Cell::Text(Translate("lblSupply")), Cell::Text(SupplyCaption(first))});
    }
    sheet.block.push_back({Cell::Text(Translate("strOpConds"))});
    // Rounded to one decimal; adding 0.0 turns a -0.0 result into 0.0.
    auto temperature = [&](double celsius) { return Cell::Number(std::nearbyint(ConvertToDisplay(9, u, celsius) * 10.0) / 10.0 + 0.0, 1); };
    sheet.block.push_back({Cell::Text(Translate("strEvapTemp")), temperature(c.evapTemp), Cell::Text(UnitLabel(9, u))});
    const bool unit = order.productMode == 1;
    sheet.block.push_back(
        {Cell::Text(Translate(unit ? "strAMB" : "strCondensTemp")), temperature(unit ? c.ambientTemp : c.condTemp), Cell::Text(UnitLabel(9, u))});
    const std::vector<int> kinds = ListKinds(order);
    const std::vector<int> controls = ControlKinds(order);
    WorkbookRow captions{Cell::Text(Translate("strModel"))}, units{Cell::Empty()};
    for (int kind : controls) {
        captions.push_back(Cell::Text(ValueCaption(kind, u, order.productMode, c.advanced, c.useAll)));
        // In the workbook, loading's unit row reads "%", where the text output leaves it blank.
        units.push_back(Cell::Text(kind == 27 ? "Hz" : "%"));
    }
    for (int kind : kinds) {
        captions.push_back(Cell::Text(ValueCaption(kind, u, order.productMode, c.advanced, c.useAll)));
        units.push_back(Cell::Text(UnitLabel(kind, u)));
    }
    sheet.header = {captions, units};
    for (const TperfObject* perf : order.candidates) {
        const TCModel& model = perf->model();
        WorkbookRow row{Cell::Text(model.name())};
        for (int kind : controls) {
            const bool has = kind == 27 ? model.IsVariableSpeed() : model.IsModulated();
            row.push_back(has ? Cell::Number(std::nearbyint(perf->GetValue(kind) * 10.0) / 10.0 + 0.0, 1) : Cell::Empty());
        }
        // A negative status turns each value of the row into "--", while the control values still
        // print.
        const bool rated = static_cast<int>(perf->GetValue(0)) >= 0;
        for (int kind : kinds) row.push_back(rated ? ReportFigure(kind, u, perf->GetValue(kind)) : Cell::Text("--"));
        sheet.rows.push_back(std::move(row));
    }
    Workbook book;
    book.sheets.push_back(std::move(sheet));
    return book;
}

// Modes 3 to 6 are checked first, then 2, then the ranges for modes 1 and 0. Any combination not
// matched gets the generic cover, and a model without a family counts as range 0.
std::string CoverPictureName(const TCModel& model, int productMode) {
    const int range = model.family() ? model.family()->range() : 0;
    if (productMode >= 3 && productMode <= 6) return "coverVerd.jpg";
    if (productMode == 2) return "coverHeatPump.jpg";
    if (productMode == 1) {
        if (range == 1) return "coverCUIndoorScroll.jpg";
        if (range == 11 || range == 12) return "coverCUArctivon.jpg";
        if (range == 21) return "coverCUZPT.jpg";
        return "coversheet.jpg";
    }
    if (productMode == 0) {
        if (range == 1) return "coverACScroll.jpg";
        if (range == 2) return "coverRefScroll.jpg";
        if (range == 3) return "coverHeatPump.jpg";
        if (range == 11 || range == 12) return "coverZPT.jpg";
    }
    return "coversheet.jpg";
}

bool CoverPage(SheetContext& x) {
    QImage picture = ReportPicture(x.composer.programFolder(), CoverPictureName(*x.order.model, x.order.productMode));
    // If the chosen picture does not load, the generic cover is used instead.
    if (picture.isNull()) picture = ReportPicture(x.composer.programFolder(), "coversheet.jpg");
    // Fitted into the whole page area, from the top-left corner.
    x.canvas.drawFitted(QRectF(0, 0, x.canvas.width(), x.canvas.height()), picture);
    // A cover is counted but carries no number over its picture.
    x.canvas.omitPageNumber();
    return x.composer.pageDone();
}

}  // namespace tavrel::reports
