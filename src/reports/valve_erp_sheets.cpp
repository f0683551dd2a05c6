// The valve data sheet (nominal rating from the valve nominal conditions table, the valve's
// technical data) and the EuP sheet of condensing units (the SEPR at their ErP levels).
#include "reports/report_blocks.h"

#include "core/rating_presets.h"
#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/rating.h"
#include "engine/sepr.h"
#include "engine/unit.h"
#include "engine/valve.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

namespace tavrel::reports {

namespace {

std::string WithUnit(const std::string& number, int kind, int units) {
    const std::string unit = UnitLabel(kind, units);
    return unit.empty() ? number : number + " " + unit;
}

}  // namespace

bool ValveSheet(SheetContext& x) {
    ReportCanvas& canvas = x.canvas;
    TCModel& model = const_cast<TCModel&>(*x.order.model);
    const int units = x.order.units;
    const db::RefrigerantEntry* refrigerant = model.entry() ? model.entry()->refrigerant : nullptr;
    const std::string refrigerantName = refrigerant ? refrigerant->name : RefrigerantName(model, x.order.conditions);
    const int refrigerantCode = refrigerant ? refrigerant->number : model.refrigerantId();

    // The sheet prints the conditions the nominal rating is made at: both come from one table.
    const ValveNominalConditions nominal = ValveNominalConditionsFor(refrigerantName, refrigerantCode);
    TConditions c = x.order.conditions;
    PresetRequest request;
    request.button = PresetButton::ValveNominal;
    request.productMode = x.order.productMode;
    request.en = x.order.enRating;
    request.refrigerantCode = refrigerantCode;
    request.refrigerantName = refrigerantName;
    ApplyPreset(request, c);
    Complete(c, model.refrigerant());
    const int status = model.Calculate(c, x.order.productMode);
    const double capacity = model.GetValue(1);

    const double top = canvas.y();
    Logo(x, "VERDLOGO", top);
    canvas.setY(top + 1.8 * canvas.lineHeight());
    HeaderLine(canvas, Translate("strValve"), model.name(), RefrigerantName(model, c));
    ProjectBlock(x);

    canvas.setFont(11.0, true);
    canvas.writeLine(0, Translate("lblNomRating"));
    canvas.rule();
    canvas.setFont(10.0);
    CaptionValue(canvas, Translate("lblEvapDew"), WithUnit(ReportNumber(9, units, nominal.evapTemp), 9, units));
    CaptionValue(canvas, Translate("lblCondBubble"), WithUnit(ReportNumber(9, units, nominal.condTemp), 9, units));
    CaptionValue(canvas, Translate("lblTotLiq"), WithUnit(ReportNumber(41, units, nominal.subcooling), 41, units));
    CaptionValue(canvas, Translate("lblSysPD"), WithUnit(ReportNumber(15, units, nominal.systemDrop), 15, units));
    canvas.advance(0.5);
    if (status >= 0 && capacity > 0.0)
        CaptionValue(canvas, Translate("strNomCap"), WithUnit(ReportNumber(1, units, capacity), 1, units));

    canvas.advance(0.5);
    canvas.setFont(11.0, true);
    canvas.writeLine(0, Translate("strMechData"));
    canvas.rule();
    canvas.setFont(10.0);
    if (x.composer.store() && model.entry()) {
        for (const db::TverdTech* tech : x.composer.store()->valveTechnicalData(*model.entry())) {
            if (canvas.y() > canvas.row() * 9.4) break;
            const std::string caption = tech->record.text1.empty() && tech->heading ? tech->heading->name : tech->record.text1;
            CaptionValue(canvas, caption, tech->record.text2);
        }
    }
    DealerBlock(x);
    model.Calculate(x.order.conditions, x.order.productMode);
    return x.composer.pageDone();
}

bool ErpSheetPage(SheetContext& x) {
    ReportCanvas& canvas = x.canvas;
    auto* unit = dynamic_cast<Tunit*>(const_cast<TCModel*>(x.order.model));
    if (unit == nullptr) return false;
    canvas.setFont(10.0);
    canvas.writeLine(0, Translate("strTavrel") + ", " + VersionLine(x.composer));
    canvas.writeOnPrevious(6, ReportDate(), Align::Right);
    canvas.advance(0.5);
    HeaderLine(canvas, SupplyCaption(*unit), unit->name(), RefrigerantName(*unit, x.order.conditions));
    ProjectBlock(x);
    std::vector<bool> levels;
    switch (unit->kindCode()) {
        case 1: levels = {true}; break;
        case 2: levels = {false}; break;
        case 3: levels = {true, false}; break;
        default: break;
    }
    // The SEPR of the unit at full load, on a copy of it.
    ModelCopy copy(*unit);
    copy.SetControl(RatingControl::FullLoad(), x.order.conditions, 1);
    Tunit& rated = static_cast<Tunit&>(copy.model());
    for (bool low : levels) {
        Tsepr sepr;
        sepr.Evaluate(rated, low);
        canvas.advance(0.5);
        canvas.setFont(12.0, true);
        canvas.writeLine(0, Translate("strSEPRatio") + " (" + fmt::format("{:g}", SeprLevelOf(low).evaporating) + " " +
                                UnitLabel(9, kUnitsSI) + ")");
        canvas.advance(0.4);
        canvas.rule();
        canvas.setFont(10.0);
        const double column = 3.0;
        CaptionValue(canvas, Translate("strCapControl"),
                     Translate(sepr.variableCapacity ? "strStepless" : "strFixed"), column);
        canvas.advance(0.3);
        canvas.setFont(10.0, true);
        canvas.writeLine(0.1, "");
        canvas.writeOnPrevious(column, ValueCaption(1, kUnitsSI, 1, false, true) + " " + UnitLabel(1, kUnitsSI));
        canvas.writeOnPrevious(4.5, ValueCaption(4, kUnitsSI, 1, false, true));
        canvas.setFont(10.0);
        const char* points = "ABCD";
        for (int i = 0; i < 4; ++i) {
            canvas.writeLine(0.1, std::string(1, points[i]) + "  " + fmt::format("{:g}", sepr.ratedAmbients[static_cast<std::size_t>(i)]) +
                                      " " + UnitLabel(9, kUnitsSI));
            canvas.writeOnPrevious(column, ReportNumber(1, kUnitsSI, sepr.capacity[static_cast<std::size_t>(i)]) + " kW");
            canvas.writeOnPrevious(4.5, fmt::format("{:.2f}", sepr.cop[static_cast<std::size_t>(i)]));
        }
        canvas.advance(0.3);
        CaptionValue(canvas, Translate("strDegrade"), fmt::format("{:.2f}", sepr.degradation), column);
        canvas.setFont(10.0, true);
        CaptionValue(canvas, sepr.smallUnit ? Translate("strSEPRpart") : Translate("strSEPRfull"),
                     sepr.status < 0 ? "--" : fmt::format("{:.2f}", sepr.result), column);
        canvas.setFont(10.0);
        CaptionValue(canvas, Translate("strAnnualElectricity"),
                     sepr.status < 0 ? "--" : fmt::format("{:.0f} ", sepr.annualElectricity) + Translate("strkWhy"), column);
    }
    DealerBlock(x);
    return x.composer.pageDone();
}

}  // namespace tavrel::reports
