// The two-page data sheets of compressors, heat-pump compressors, heat pumps and condensing
// units: header, envelope chart (not for units), rating conditions, four performance tables at
// 50 Hz and full load, the foot lines and logo; page 2 the technical data and the dealer block.
#include "reports/report_blocks.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/rating.h"
#include "engine/table.h"
#include "engine/views/envelope_chart.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <cmath>

namespace tavrel::reports {

// Picks the evaporating temperatures that become the sheet's rows, aiming at nine. skip is the
// count above nine. From the second row on, rows whose rounded temperature is not a multiple of
// ten are dropped until skip runs out. Row 0 and multiples of ten are always kept, so more than
// nine can remain. Example: -30 to 20 in steps of 5 (11 rows) gives skip 2. That drops -25 and -15
// and keeps -30, -20, -10, -5, 0, 5, 10, 15, 20.
std::vector<int> DataSheetRows(const std::vector<double>& evaporatingC) {
    std::vector<int> kept;
    int skip = std::max(0, static_cast<int>(evaporatingC.size()) - 9);
    for (int i = 0; i < static_cast<int>(evaporatingC.size()); ++i) {
        if (i >= 1 && skip > 0 && std::lround(evaporatingC[static_cast<std::size_t>(i)]) % 10 != 0) {
            --skip;
            continue;
        }
        kept.push_back(i);
    }
    return kept;
}

// A grid temperature as a heading: no decimals unless it has a fraction (12.5).
std::string HeadingNumber(int unitSystem, double celsius) {
    // Rounds the display value to one decimal before the test: 12.46 becomes 12.5 and prints as
    // "12.5", while 11.96 becomes 12.0 and prints as "12".
    double v = ConvertToDisplay(9, unitSystem, celsius);
    v = std::round(v * 10.0) / 10.0;
    // A value that rounds to -0.0 (for example -0.04) passes round(v) == 0.0, so it prints as 0
    // and never as "-0".
    if (std::fabs(v - std::round(v)) < 1e-6) return fmt::format("{:.0f}", std::round(v) == 0.0 ? 0.0 : v);
    return fmt::format("{:.1f}", v);
}

namespace {

// dynamic_cast yields null when the model's entry is not a compressor entry; callers check for
// that before use.
const db::CompressorEntry* compressorEntryOf(const TCModel& model) {
    return dynamic_cast<const db::CompressorEntry*>(model.entry());
}

}  // namespace

std::string CompressorLogo(const TCModel& model) {
    const db::CompressorEntry* entry = compressorEntryOf(model);
    // Only a compressor entry whose first data record has type code 2 gets the first logo name; a
    // null entry, a null first record or any other code gets the second.
    if (entry && entry->data[0] && entry->data[0]->record.typeCode == 2) return "NEWVOST3";
    return "VOSTBRAND";
}

namespace {

std::string UnitLogo(const TCModel& model) {
    // A model without a family counts as range 0. Ranges 10 to 19 take one logo; otherwise the
    // catalogue class letter 'D' picks one of the other two.
    const int range = model.family() ? model.family()->range() : 0;
    if (range >= 10 && range < 20) return "ARCTIVON";
    return model.catalogueClassLetter() == 'D' ? "VOSTBRAND" : "NEWVOST3";
}

void RatingConditionLines(ReportCanvas& canvas, const TCModel& model, const TConditions& c, int units) {
    // Prints exactly one suction line: the return-gas temperature when useReturnGas is set, else
    // the superheat.
    if (c.useReturnGas)
        canvas.writeLine(0, Translate("strSuctRetTemp") + " " + ReportNumber(9, units, c.returnGasTemp) + " " + UnitLabel(9, units));
    else
        canvas.writeLine(0, Translate("strSuctSuperheat") + " " + ReportNumber(41, units, c.superheat) + " " + UnitLabel(41, units));
    if (model.HasVapourInjection()) {
        // With vapour injection, the economiser subcooling is printed after the liquid subcooling,
        // capped at 5.6: 8 prints as 5.6 and 3 prints as 3.
        const double credited = std::min(c.economiserSubcooling, 5.6);
        canvas.writeLine(0, Translate("strLiqSubcoolIncl") + " " + ReportNumber(41, units, c.subcooling) + " + " +
                                ReportNumber(41, units, credited) + " " + UnitLabel(41, units));
    } else {
        canvas.writeLine(0, Translate("strLiqSubcool") + " " + ReportNumber(41, units, c.subcooling) + " " + UnitLabel(41, units));
    }
}

}  // namespace

TTableObject FullLoadTable(SheetContext& x, const TCModel& model, const TConditions& c, int productMode) {
    // Builds the table from the composer's data-sheet grid when one is set, otherwise from an
    // empty table.
    TTableObject table = x.composer.dataSheetGrid() ? TTableObject(*x.composer.dataSheetGrid(), false)
                                                    : TTableObject::CreateEmpty(true);
    // The sheet's tables: 50 Hz and full load, on a copy of the model.
    TConditions rating = c;
    // Speed and loading are pinned to 50 and 100 on a copy of the conditions, so the caller's
    // conditions stay unchanged.
    rating.speedHz = 50.0f;
    rating.loadingPercent = 100;
    FillRatedTable(model, table, {rating, productMode, RatingControl::Stated(50.0, 100)}, x.order.units);
    return table;
}

void SheetTables(SheetContext& x, const TCModel& model, const TTableObject& table, const SheetGrid& grid, double bottom) {
    ReportCanvas& canvas = x.canvas;
    const int units = x.order.units;
    canvas.writeLine(0, grid.rowAxis);
    canvas.writeOnPrevious(6, grid.columnAxis, Align::Right);
    // An unfilled or empty table prints a notice under the axis line instead of the tables.
    if (!table.filled || table.rows.empty()) {
        canvas.writeLine(0, Translate("strCantShow"));
        return;
    }
    const int n = static_cast<int>(table.rows.size());
    std::vector<double> evaps;
    // The evaporating index is 1-based, so evaps[0] is EvaporatingSI(1) and DataSheetRows' indices
    // are one below the table's.
    for (int j = 1; j <= table.evaporatingCount(); ++j) evaps.push_back(table.EvaporatingSI(j));
    const std::vector<int> rows = DataSheetRows(evaps);

    // The font of the tables: the largest (10 points down to 6) at which they all fit.
    const double tables = static_cast<double>(grid.kinds.size());
    // The estimate gives each table its kept rows plus two heading lines, and adds the 0.4-line
    // advance before each table. Four tables of nine rows need 4·11 + 1.6 = 45.6 lines.
    const double lines = tables * (static_cast<double>(rows.size()) + 2.0) + tables * 0.4;
    double points = 10.0, lineHeight = 0.0;
    // Tries 10, 9.5, … points and stops at the first size whose estimated height ends at or above
    // bottom.
    for (; points >= 6.0; points -= 0.5) {
        canvas.setFont(points);
        lineHeight = 1.25 * canvas.textHeight("My");
        if (canvas.y() + lines * lineHeight <= bottom) break;
    }
    // The caller's line height is saved here and restored after the tables.
    const double keepLine = canvas.lineHeight();
    canvas.setLineHeight(lineHeight);
    // Column i of n ends at 5.9 − (n − i)·5.5/n. The last column ends at 5.9 and the others step
    // leftwards evenly; with n = 11 each step is 0.5.
    auto columnX = [&](int i) { return 5.9 - (n - i) * 5.5 / n; };
    const bool preliminary = model.IsPreliminary();
    const double critical = grid.criticalC;
    for (std::size_t k = 0; k < grid.kinds.size(); ++k) {
        const int kind = grid.kinds[k];
        canvas.advance(0.4);
        canvas.rule();
        canvas.setFont(points, true);
        const std::string unit = UnitLabel(kind, units);
        // A non-empty caption supplied by the grid replaces the generated ValueCaption for that
        // table.
        const std::string caption = k < grid.captions.size() && !grid.captions[k].empty()
                                        ? grid.captions[k]
                                        : ValueCaption(kind, units, x.order.productMode, x.order.conditions.advanced,
                                                       x.order.conditions.useAll);
        canvas.writeLine(3, caption + (unit.empty() ? "" : " " + unit), Align::Centre);
        canvas.setFont(points, false);
        canvas.writeLine(0, "");
        // Reset for each table, so every table marks its own first column above the critical
        // temperature.
        bool markedCritical = false;
        for (int i = 1; i <= n; ++i) {
            const double valueC = table.rows[static_cast<std::size_t>(i - 1)].valueC;
            std::string heading = HeadingNumber(units, valueC);
            // Carbon dioxide: the first gas-cooler outlet temperature above the critical point.
            if (!markedCritical && valueC > critical) {
                heading = "Tgc " + heading;
                markedCritical = true;
            }
            canvas.writeOnPrevious(columnX(i), heading, Align::Right);
        }
        for (int r : rows) {
            const int column = r + 1;  // the table's columns are the sheet's rows
            canvas.writeLine(0, HeadingNumber(units, table.EvaporatingSI(column)));
            for (int i = 1; i <= n; ++i) {
                // Inside the envelope: 0 and 1 (with fan). Every cell of preliminary data
                // carries its own warning instead; the sheet shows the rated ones under its
                // preliminary overlay rather than printing empty tables.
                const int status = table.CellStatus(i, column);
                if (preliminary ? status < 0 : (status != 0 && status != 1)) continue;
                const double value = table.CellValue(i, column, kind);
                // For kind 3, a zero value leaves the cell blank instead of printing it.
                if (kind == 3 && value == 0.0) continue;
                canvas.writeOnPrevious(columnX(i), ReportNumber(kind, units, value), Align::Right);
            }
        }
    }
    // Restores the saved line height and a 10-point font for whatever is drawn next.
    canvas.setLineHeight(keepLine);
    canvas.setFont(10.0);
}

namespace {

// The axes and kinds of a compressor's or unit's sheet: evaporating rows under condensing,
// gas-cooler outlet (transcritical carbon dioxide) or ambient columns.
SheetGrid ProductGrid(const TCModel& model, int productMode, bool unit, int units) {
    SheetGrid grid;
    grid.rowAxis = Translate("strEvapTemp") + " " + UnitLabel(9, units);
    if (unit) {
        grid.columnAxis = Translate("strAMB") + " " + UnitLabel(9, units);
    } else if (model.IsTranscritical()) {
        grid.columnAxis = Translate("strCondensTemp") + " / Tgc " + Translate("strGasCoolerOut") + " " + UnitLabel(9, units);
        // criticalC is set only for a transcritical model that has a refrigerant.
        if (model.refrigerant()) grid.criticalC = model.refrigerant()->criticalTemperature();
    } else {
        grid.columnAxis = Translate("strCondensTemp") + " " + UnitLabel(9, units);
    }
    // Four tables in this order; product mode 2 switches the first table's kind from 1 to 11.
    grid.kinds = {productMode == 2 ? 11 : 1, 2, 3, 7};
    // Above the critical point each cell is rated at its best discharge pressure: the sheet says which.
    if (model.IsTranscritical()) {
        grid.kinds.push_back(15);
        // Captions are sized to the kinds, so only the added last table carries its own caption.
        // The others stay empty and fall back to ValueCaption in SheetTables.
        grid.captions.resize(grid.kinds.size());
        grid.captions.back() = Translate("strDiscPress");
    }
    return grid;
}

// Page 1 and page 2 of a compressor-like or unit sheet.
bool ProductSheet(SheetContext& x, bool unit) {
    ReportCanvas& canvas = x.canvas;
    TCModel& model = const_cast<TCModel&>(*x.order.model);
    const int units = x.order.units;
    const int productMode = x.order.productMode;
    int preset = 0;
    // RatingConditions also fills preset, which later decides whether the certification logo is
    // drawn.
    TConditions c = RatingConditions(model, x.order, &preset);
    Complete(c, model.refrigerant());

    const double top = canvas.y();
    Logo(x, unit ? UnitLogo(model) : CompressorLogo(model), top);
    // The header starts 1.8 lines below the top, under the logo.
    canvas.setY(top + 1.5 * canvas.lineHeight() + 0.3 * canvas.lineHeight());
    HeaderLine(canvas, SupplyCaption(model), model.name(), RefrigerantName(model, c));
    ProjectBlock(x);

    // The certification logo needs a certified model, the order's enRating flag, and a preset
    // below 3 or from 7 to 9.
    const bool certifiedLogo = model.IsCertified() && x.order.enRating && (preset < 3 || (preset >= 7 && preset <= 9));
    // Compressors get the envelope chart with the logo at its left; units get no chart, and any
    // logo goes at the page top instead.
    if (!unit) {
        const double chartTop = canvas.y();
        const double chartHeight = 2.9 * canvas.row();
        EnvelopeChart chart = BuildEnvelopeChart(&model, c, productMode);
        // hasPoint is cleared, so the chart shows the envelope without a marked operating point.
        chart.hasPoint = false;
        canvas.drawChart(QRectF(canvas.X(1.5), chartTop, canvas.X(6) - canvas.X(1.5), chartHeight), chart);
        if (certifiedLogo)
            canvas.drawBitmap(QRectF(canvas.X(0), chartTop, 1.2 * canvas.column(), 0.8 * canvas.column()),
                              ReportPicture(x.composer.programFolder(), "CERTLOGO.png"), kLogoBackground);
        canvas.setY(chartTop + chartHeight + 0.3 * canvas.lineHeight());
    } else if (certifiedLogo) {
        canvas.drawBitmap(QRectF(canvas.X(0), top, 1.0 * canvas.column(), 1.5 * canvas.lineHeight()),
                          ReportPicture(x.composer.programFolder(), "CERTLOGO.png"), kLogoBackground);
    }
    canvas.setLineHeight(1.2 * canvas.textHeight("My"));
    RatingConditionLines(canvas, model, c, units);
    if (model.IsPreliminary()) canvas.writeLine(0, Translate("strPrelimData"));
    // The tables must end three lines above row 11.15; SheetTables picks its font size against
    // this limit.
    const double bottom = canvas.row() * 11.15 - 3.0 * canvas.lineHeight();
    const TTableObject table = FullLoadTable(x, model, c, productMode);
    SheetTables(x, model, table, ProductGrid(model, productMode, unit, units), bottom);
    FootLines(x);
    if (model.IsPreliminary()) PrelimOverlay(x);
    // If page 1 cannot be finished, the sheet stops before page 2.
    if (!x.composer.pageDone()) return false;

    // Page 2 repeats the logo and header, then adds the technical data and the dealer block.
    if (!canvas.continuePage(false)) return false;
    const double top2 = canvas.y();
    Logo(x, unit ? UnitLogo(model) : CompressorLogo(model), top2);
    canvas.setY(top2 + 1.8 * canvas.lineHeight());
    HeaderLine(canvas, SupplyCaption(model), model.name(), RefrigerantName(model, c));
    TechnicalBlocks(x, model, productMode);
    DealerBlock(x);
    if (model.IsPreliminary()) PrelimOverlay(x);
    return x.composer.pageDone();
}

}  // namespace

// Both entry points share ProductSheet; the flag picks the logo, the column axis and whether the
// envelope chart is drawn.
bool CompressorSheet(SheetContext& x) { return ProductSheet(x, false); }
bool UnitSheet(SheetContext& x) { return ProductSheet(x, true); }

}  // namespace tavrel::reports
