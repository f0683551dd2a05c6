// The two-page data sheet of a heat pump: header, the envelope chart of its compressor, the
// heat pump's own rating conditions (superheat, subcooling, the temperature differences of its
// evaporator and condenser, pump or fan power, defrost), heating capacity, power input and COP
// over source × water outlet temperatures; page 2 names the compressor with its technical data.
#include "reports/report_blocks.h"

#include "core/translation.h"
#include "core/units.h"
#include "engine/comp.h"
#include "engine/heat_pump.h"
#include "engine/table.h"
#include "engine/views/envelope_chart.h"
#include "refrigerants/complete_conditions.h"

#include <fmt/format.h>

#include <cmath>

namespace tavrel::reports {

namespace {

std::string WithUnit(const std::string& number, int kind, int units) {
    const std::string unit = UnitLabel(kind, units);
    return unit.empty() ? number : number + " " + unit;
}

}  // namespace

std::string TdLineText(const TdLine& td, int units) {
    // TD = slope · T + offset in °C and K; in °F the offset takes the shifted zero along.
    const double offset = ConvertToDisplay(41, units, td.offset) - td.slope * ConvertToDisplay(9, units, 0.0);
    const std::string sign = offset < 0.0 ? " - " : " + ";
    const std::string offsetText = ReportNumber(41, units, std::fabs(offset));
    return fmt::format("{:.2f} \u00D7 T{}{} {} ({} \u2013 {})", td.slope, sign, offsetText, UnitLabel(41, units),
                       ReportNumber(41, units, td.minimum), WithUnit(ReportNumber(41, units, td.maximum), 41, units));
}

SheetGrid HeatPumpGrid(int productMode, int units) {
    SheetGrid grid;
    grid.rowAxis = Translate(productMode == 7 ? "strBrineInlet" : "strAirOn") + " " + UnitLabel(9, units);
    grid.columnAxis = Translate("strWaterOut") + " " + UnitLabel(9, units);
    grid.kinds = {11, 2, 4};
    return grid;
}

bool HeatPumpSheet(SheetContext& x) {
    auto* pump = dynamic_cast<THeatPump*>(const_cast<TCModel*>(x.order.model));
    if (pump == nullptr) return CompressorSheet(x);
    ReportCanvas& canvas = x.canvas;
    const int units = x.order.units;
    const int mode = x.order.productMode;
    TComp* compressor = pump->compressor();
    TConditions c = x.order.conditions;
    Complete(c, pump->refrigerant());
    const std::string logo = compressor ? CompressorLogo(*compressor) : std::string("VOSTBRAND");
    std::string supply = SupplyCaption(*pump);
    if (supply.empty() && compressor) supply = SupplyCaption(*compressor);
    const std::string refrigerant = RefrigerantName(*pump, c);

    const double top = canvas.y();
    Logo(x, logo, top);
    canvas.setY(top + 1.8 * canvas.lineHeight());
    HeaderLine(canvas, supply, pump->name(), refrigerant);
    ProjectBlock(x);

    // The compressor's envelope, in its evaporating and condensing temperatures.
    const double chartTop = canvas.y();
    const double chartHeight = 2.6 * canvas.row();
    EnvelopeChart chart = BuildEnvelopeChart(pump, c, mode);
    chart.hasPoint = false;
    canvas.drawChart(QRectF(canvas.X(1.5), chartTop, canvas.X(6) - canvas.X(1.5), chartHeight), chart);
    canvas.setY(chartTop + chartHeight + 0.3 * canvas.lineHeight());

    // The heat pump's own conditions: its tables are rated at these, whatever the window holds.
    canvas.setLineHeight(1.2 * canvas.textHeight("My"));
    const double column = 2.6;
    CaptionValue(canvas, Translate("strCompressor"), compressor ? compressor->name() : pump->compressorName(), column);
    CaptionValue(canvas, Translate("grpSource"), Translate(pump->sourceKind == 'W' ? "strBrineWater" : "strAirWater"), column);
    CaptionValue(canvas, Translate("strSuctSuperheat"), WithUnit(ReportNumber(41, units, pump->superheat), 41, units), column);
    CaptionValue(canvas, Translate("strLiqSubcool"), WithUnit(ReportNumber(41, units, pump->subcooling), 41, units), column);
    CaptionValue(canvas, Translate("grpEvap"), TdLineText(pump->evaporator, units), column);
    CaptionValue(canvas, Translate("grpCond"), TdLineText(pump->condenser, units), column);
    CaptionValue(canvas, Translate(pump->sourceKind == 'W' ? "strPumpPower" : "strFanPower"),
                 ReportNumber(2, kUnitsSI, pump->auxiliaryPower), column);
    if (pump->sourceKind != 'W' && (pump->defrostCapacityReduction > 0.0 || pump->defrostPowerReduction > 0.0)) {
        CaptionValue(canvas, Translate("grpDefrost"),
                     fmt::format("-{:g} % / -{:g} %, {} \u2265 {}, {} \u2264 {}", pump->defrostCapacityReduction,
                                 pump->defrostPowerReduction, Translate("strAirOn"),
                                 WithUnit(ReportNumber(9, units, pump->defrostSourceLimit), 9, units), Translate("strEvapTemp"),
                                 WithUnit(ReportNumber(9, units, pump->defrostEvaporatingLimit), 9, units)),
                     column);
    }
    if (pump->IsPreliminary()) canvas.writeLine(0, Translate("strPrelimData"));
    const double bottom = canvas.row() * 11.15 - 3.0 * canvas.lineHeight();
    const TTableObject table = FullLoadTable(x, *pump, c, mode);
    SheetTables(x, *pump, table, HeatPumpGrid(mode, units), bottom);
    FootLines(x);
    if (pump->IsPreliminary()) PrelimOverlay(x);
    if (!x.composer.pageDone()) return false;

    // Page 2: the compressor of the heat pump with its technical data.
    if (!canvas.continuePage(false)) return false;
    const double top2 = canvas.y();
    Logo(x, logo, top2);
    canvas.setY(top2 + 1.8 * canvas.lineHeight());
    HeaderLine(canvas, supply, pump->name(), refrigerant);
    if (const std::string environment = RefrigerantEnvironmentLine(*pump); !environment.empty()) canvas.writeLine(0, environment);
    canvas.setFont(12.0, true);
    canvas.writeLine(0, Translate("strCompressor") + " " + (compressor ? compressor->name() : pump->compressorName()));
    canvas.setFont(10.0, false);
    if (compressor) TechnicalBlocks(x, *compressor, 0);
    DealerBlock(x);
    if (pump->IsPreliminary()) PrelimOverlay(x);
    return x.composer.pageDone();
}

}  // namespace tavrel::reports
