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

#include <string>
#include <utility>
#include <vector>

namespace tavrel::reports {

namespace {

// Lays out the valve and condensing-unit report pages on the shared ReportCanvas, and WithUnit
// joins a formatted number to its unit label with one space, or returns the number alone when
// UnitLabel gives an empty label. ValveSheet rates a copy of the valve at the nominal conditions
// from ValveNominalConditionsFor and ApplyPreset. ValveModelSheet rates a copy at the order's own
// conditions and product mode. Both valve pages end with TechnicalBlock, which prints the
// caption/value pairs that ValveTechnicalLines builds from the store's technical records, then
// DealerBlock and pageDone. ErpSheetPage rates a full-load copy of a unit and evaluates a Tsepr
// once for each level that the unit's kind code selects.
std::string WithUnit(const std::string& number, int kind, int units) {
    const std::string unit = UnitLabel(kind, units);
    return unit.empty() ? number : number + " " + unit;
}

// The captions of a valve technical record's two texts: records of the valve's type (power
// assembly, body, MOP, superheat controller) have a caption for each; the others (connections)
// give their heading's name to the value.
struct TechCaptions {
    // Translation key of the caption printed before the record's text1.
    const char* first;
    // Translation key of the caption printed before the record's text2.
    const char* second;
};

// Returns a pointer to a function-local static, so it stays valid for the whole run. The four
// valve-type headings get their caption pair and every other heading gets nullptr.
// ValveTechnicalLines treats a nullptr result as a connection record.
const TechCaptions* CaptionsOf(int heading) {
    static const TechCaptions kPowerAssembly{"strPowAssembly", "strMaxEvap"};
    static const TechCaptions kBody{"strValveBody", "strMOPclosed"};
    static const TechCaptions kMop{"strMOPopt", "strMOPclosed"};
    static const TechCaptions kController{"strSHcontroller", "strMOPsetting"};
    switch (heading) {
        case db::kValveHeadingPowerAssembly: return &kPowerAssembly;
        case db::kValveHeadingBody: return &kBody;
        case db::kValveHeadingMop: return &kMop;
        case db::kValveHeadingController: return &kController;
        default: return nullptr;
    }
}

// Picks the translation key of the pressure-drop line from the valve kind. 'S' gets strPressDrop,
// 'P' and 'Q' share strCompPD, and every other kind, 'T', 'E' and 'X' included, gets lblDiffPress.
const char* DropCaption(char kind) {
    switch (kind) {
        case 'S': return "strPressDrop";
        case 'P': case 'Q': return "strCompPD";
        default: return "lblDiffPress";
    }
}

}  // namespace

// Builds the pairs in print order: the optional orifice/type line first, then one or two lines per
// technical record in the order the store returns them. Captions from CaptionsOf are translated,
// while heading names are used as stored. The result is empty when the second text is empty and
// there is no store or entry.
std::vector<std::pair<std::string, std::string>> ValveTechnicalLines(const db::TdataStore* store, const Tvalve& valve) {
    std::vector<std::pair<std::string, std::string>> lines;
    // Expansion valves name their orifice in their second text ("orifice 03").
    if (!valve.secondText().empty())
        lines.emplace_back(Translate(valve.kind() == 'T' || valve.kind() == 'E' ? "strOrifice" : "strType"), valve.secondText());
    // With no store or no catalogue entry there are no records to look up, so only the second-text
    // line can have been added.
    if (store == nullptr || valve.entry() == nullptr) return lines;
    for (const db::TverdTech* tech : store->valveTechnicalData(*valve.entry())) {
        const db::ValveTechRecord& r = tech->record;
        // A valve-type record adds each non-empty text under its own caption, so a record with
        // both texts empty adds nothing.
        if (const TechCaptions* captions = CaptionsOf(r.heading)) {
            if (!r.text1.empty()) lines.emplace_back(Translate(captions->first), r.text1);
            if (!r.text2.empty()) lines.emplace_back(Translate(captions->second), r.text2);
            continue;
        }
        // The heading pointer may be null, and a null heading or an empty name both give an empty
        // caption. An empty caption falls back to text1 below, e.g. no heading, text1 "3/8", text2
        // "" gives the pair ("3/8", "3/8").
        const std::string caption = tech->heading ? tech->heading->name : std::string();
        // A connection gives its size in its own words (text2 "ODF 3/8 in", else text1).
        lines.emplace_back(caption.empty() ? r.text1 : caption, r.text2.empty() ? r.text1 : r.text2);
    }
    return lines;
}

namespace {

// Draws the heading and rule, then one CaptionValue per pair from ValveTechnicalLines. Once the
// canvas is below 9.4 times row(), the remaining pairs are dropped, not moved to another page.
void TechnicalBlock(SheetContext& x, const Tvalve& valve) {
    ReportCanvas& canvas = x.canvas;
    canvas.advance(0.5);
    canvas.setFont(11.0, true);
    canvas.writeLine(0, Translate("strMechData"));
    canvas.rule();
    canvas.setFont(10.0);
    for (const auto& [caption, value] : ValveTechnicalLines(x.composer.store(), valve)) {
        if (canvas.y() > canvas.row() * 9.4) break;  // the dealer block keeps the foot
        CaptionValue(canvas, caption, value);
    }
}

}  // namespace

// Returns false and draws nothing for a model that is not a Tvalve; otherwise it returns the
// composer's pageDone result.
bool ValveSheet(SheetContext& x) {
    ReportCanvas& canvas = x.canvas;
    if (dynamic_cast<const Tvalve*>(x.order.model) == nullptr) return false;
    // Rated on a copy: the catalogue's valve keeps what the main window rated.
    ModelCopy copy(*x.order.model);
    auto* valve = static_cast<Tvalve*>(&copy.model());
    const int units = x.order.units;
    const int mode = valve->ProductModeOf();
    // A catalogue entry's refrigerant takes precedence for both name and number. Without one, the
    // name comes from the valve with the order's conditions and the number from refrigerantId.
    const db::RefrigerantEntry* refrigerant = valve->entry() ? valve->entry()->refrigerant : nullptr;
    const std::string refrigerantName = refrigerant ? refrigerant->name : RefrigerantName(*valve, x.order.conditions);
    const int refrigerantCode = refrigerant ? refrigerant->number : valve->refrigerantId();

    // The sheet prints the conditions the nominal rating is made at: both come from one table.
    const ValveNominalConditions nominal = ValveNominalConditionsFor(refrigerantName, refrigerantCode);
    // c starts as the order's conditions and ApplyPreset then applies the valve-nominal preset for
    // this product mode, EN choice and refrigerant. Only the preset's fields change, so the order
    // itself is untouched.
    TConditions c = x.order.conditions;
    PresetRequest request;
    request.button = PresetButton::ValveNominal;
    request.productMode = mode;
    request.en = x.order.enRating;
    request.refrigerantCode = refrigerantCode;
    request.refrigerantName = refrigerantName;
    ApplyPreset(request, c);
    // Complete runs after the preset, so what it fills in rests on the nominal conditions rather
    // than the order's.
    Complete(c, valve->refrigerant());
    const bool solenoid = valve->kind() == 'S';
    // A solenoid valve's nominal capacity is the capacity at its nominal pressure drop.
    const double solenoidCapacity = solenoid ? valve->SolenoidCapacityAtDrop(c, kSolenoidNominalDrop) : 0.0;
    // Kind 'S' is never passed to Calculate: its status is 0 when the capacity at
    // kSolenoidNominalDrop is positive and -1 otherwise. Other kinds take Calculate's status.
    const int status = solenoid ? (solenoidCapacity > 0.0 ? 0 : -1) : valve->Calculate(c, mode);
    // For non-'S' kinds, capacity and drop are read back from the valve and so depend on the
    // Calculate call above.
    const double capacity = solenoid ? solenoidCapacity : valve->GetValue(1);
    const double drop = solenoid ? kSolenoidNominalDrop : valve->GetValue(15);

    // The logo is drawn at the current y, and the header starts 1.8 line heights below that same
    // top.
    const double top = canvas.y();
    Logo(x, "VERDLOGO", top);
    canvas.setY(top + 1.8 * canvas.lineHeight());
    HeaderLine(canvas, Translate("strValve"), valve->name(), RefrigerantName(*valve, c));
    ProjectBlock(x);

    canvas.setFont(11.0, true);
    canvas.writeLine(0, Translate("lblNomRating"));
    canvas.rule();
    canvas.setFont(10.0);
    // The condition lines print the table values in nominal, not the fields of c, in the order's
    // unit system.
    CaptionValue(canvas, Translate("lblEvapDew"), WithUnit(ReportNumber(9, units, nominal.evapTemp), 9, units));
    CaptionValue(canvas, Translate("lblCondBubble"), WithUnit(ReportNumber(9, units, nominal.condTemp), 9, units));
    CaptionValue(canvas, Translate("lblTotLiq"), WithUnit(ReportNumber(41, units, nominal.subcooling), 41, units));
    // The system pressure drop line appears only for kinds 'T' and 'E'.
    if (valve->kind() == 'T' || valve->kind() == 'E')
        CaptionValue(canvas, Translate("lblSysPD"), WithUnit(ReportNumber(15, units, nominal.systemDrop), 15, units));
    canvas.advance(0.5);
    // The rating shows only for a non-negative status with a positive capacity, otherwise the
    // valve's status text replaces it. A zero or negative drop hides just the drop line.
    if (status >= 0 && capacity > 0.0) {
        CaptionValue(canvas, Translate("strNomCap"), WithUnit(ReportNumber(1, units, capacity), 1, units));
        if (drop > 0.0) CaptionValue(canvas, Translate(DropCaption(valve->kind())), WithUnit(ReportNumber(15, units, drop), 15, units));
    } else {
        canvas.writeLine(0.1, StatusTextOf(*valve));
    }
    TechnicalBlock(x, *valve);
    DealerBlock(x);
    return x.composer.pageDone();
}

// Same frame as ValveSheet, but the valve is rated at the order's conditions and product mode. The
// inputs are printed, then the performance at that operating point.
bool ValveModelSheet(SheetContext& x) {
    ReportCanvas& canvas = x.canvas;
    if (dynamic_cast<const Tvalve*>(x.order.model) == nullptr) return false;
    ModelCopy copy(*x.order.model);
    auto* valve = static_cast<Tvalve*>(&copy.model());
    const int u = x.order.units;
    const int mode = x.order.productMode;
    const char kind = valve->kind();
    TConditions c = x.order.conditions;
    Complete(c, valve->refrigerant());
    // Calculate runs before anything is drawn because its status decides which performance lines
    // appear and whether the status text is written.
    const int status = valve->Calculate(c, mode);

    HeaderLine(canvas, Translate("strValve"), valve->name(), RefrigerantName(*valve, c));
    ProjectBlock(x);
    canvas.setFont(11.0, true);
    canvas.writeLine(0, Translate("strOpConds"));
    canvas.rule();
    canvas.setFont(10.0);
    CaptionValue(canvas, Translate("strEvapTemp"), WithUnit(ReportNumber(9, u, c.evapTemp), 9, u));
    CaptionValue(canvas, Translate("strCondensTemp"), WithUnit(ReportNumber(9, u, c.condTemp), 9, u));
    CaptionValue(canvas, Translate("strLiqSubcool"), WithUnit(ReportNumber(41, u, c.subcooling), 41, u));
    // The input lines depend on the kind: system drop for 'T'/'E', component drop for 'P'/'Q'/'X',
    // and minimum differential only for 'S'.
    if (kind == 'T' || kind == 'E')
        CaptionValue(canvas, Translate("lblSysPD"), WithUnit(ReportNumber(15, u, c.valveSystemDrop), 15, u));
    if (kind == 'P' || kind == 'Q' || kind == 'X')
        CaptionValue(canvas, Translate("strCompPD"), WithUnit(ReportNumber(15, u, c.valveComponentDrop), 15, u));
    CaptionValue(canvas, Translate("strReqCap"), WithUnit(ReportNumber(1, u, c.capacity), 1, u));
    if (kind == 'S') CaptionValue(canvas, Translate("strReqDiffP"), WithUnit(ReportNumber(15, u, c.valveMinDiff), 15, u));

    canvas.advance(0.5);
    canvas.setFont(11.0, true);
    canvas.writeLine(0, Translate("strPerfSpecOpPoint"));
    canvas.rule();
    canvas.setFont(10.0);
    // An 'S' valve that is oversized or undersized still shows its figures whatever the sign of
    // that status. Every other case needs a non-negative status.
    const bool keepsDrop = kind == 'S' && (status == valve_status::kOversized || status == valve_status::kUndersized);
    if (status >= 0 || keepsDrop) {
        // Kinds 'S' and 'X' get no capacity or load-ratio lines. The load ratio is printed with no
        // decimals.
        if (kind != 'S' && kind != 'X') {
            CaptionValue(canvas, ValueCaption(1, u, mode, false, true), WithUnit(ReportNumber(1, u, valve->GetValue(1)), 1, u));
            CaptionValue(canvas, Translate("strLoadRatio"), fmt::format("{:.0f}", valve->LoadRatio(c.capacity)));
        }
        // The drop line is omitted when the rated drop is zero or less.
        if (valve->GetValue(15) > 0.0)
            CaptionValue(canvas, Translate(DropCaption(kind)), WithUnit(ReportNumber(15, u, valve->GetValue(15)), 15, u));
        CaptionValue(canvas, Translate("strLiquidTemp"), WithUnit(ReportNumber(9, u, valve->GetValue(12)), 9, u));
    }
    // Any non-zero status, positive ones included, adds the status text after whatever figures
    // were printed.
    if (status != 0) canvas.writeLine(0.1, StatusTextOf(*valve));
    TechnicalBlock(x, *valve);
    DealerBlock(x);
    return x.composer.pageDone();
}

// Returns false for models that are not Tunit. The page is drawn in SI units whatever units the
// order asks for.
bool ErpSheetPage(SheetContext& x) {
    ReportCanvas& canvas = x.canvas;
    const auto* unit = dynamic_cast<const Tunit*>(x.order.model);
    if (unit == nullptr) return false;
    canvas.setFont(10.0);
    canvas.writeLine(0, Translate("strTavrel") + ", " + VersionLine(x.composer));
    canvas.writeOnPrevious(6, ReportDate(), Align::Right);
    canvas.advance(0.5);
    HeaderLine(canvas, SupplyCaption(*unit), unit->name(), RefrigerantName(*unit, x.order.conditions));
    ProjectBlock(x);
    // The kind code picks the SEPR levels: 1 gives one block with low=true, 2 one block with
    // low=false, and 3 both, low first. Any other code gives no blocks, leaving only the header,
    // project and dealer blocks.
    std::vector<bool> levels;
    switch (unit->kindCode()) {
        case 1: levels = {true}; break;
        case 2: levels = {false}; break;
        case 3: levels = {true, false}; break;
        default: break;
    }
    // The SEPR of the unit at full load, on a copy of it.
    ModelCopy copy(*unit);
    // Full-load control is set on the copy before any Evaluate call, so the order's model keeps
    // its own control.
    copy.SetControl(RatingControl::FullLoad(), x.order.conditions, 1);
    Tunit& rated = static_cast<Tunit&>(copy.model());
    for (bool low : levels) {
        Tsepr sepr;
        sepr.Evaluate(rated, low);
        canvas.advance(0.5);
        canvas.setFont(12.0, true);
        // The block heading shows the level's evaporating temperature from SeprLevelOf, formatted
        // with {:g}, e.g. 5.0 prints as 5.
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
        // An empty line is written so the two column headings can be placed on it with
        // writeOnPrevious.
        canvas.writeLine(0.1, "");
        canvas.writeOnPrevious(column, ValueCaption(1, kUnitsSI, 1, false, true) + " " + UnitLabel(1, kUnitsSI));
        canvas.writeOnPrevious(4.5, ValueCaption(4, kUnitsSI, 1, false, true));
        canvas.setFont(10.0);
        // Rows A to D read index 0 to 3 of ratedAmbients, capacity and cop, so each array needs at
        // least four entries.
        const char* points = "ABCD";
        for (int i = 0; i < 4; ++i) {
            canvas.writeLine(0.1, std::string(1, points[i]) + "  " + fmt::format("{:g}", sepr.ratedAmbients[static_cast<std::size_t>(i)]) +
                                      " " + UnitLabel(9, kUnitsSI));
            // The unit text " kW" is written directly, in keeping with the SI page.
            canvas.writeOnPrevious(column, ReportNumber(1, kUnitsSI, sepr.capacity[static_cast<std::size_t>(i)]) + " kW");
            canvas.writeOnPrevious(4.5, fmt::format("{:.2f}", sepr.cop[static_cast<std::size_t>(i)]));
        }
        canvas.advance(0.3);
        CaptionValue(canvas, Translate("strDegrade"), fmt::format("{:.2f}", sepr.degradation), column);
        canvas.setFont(10.0, true);
        // A negative SEPR status prints "--" for both the ratio and the annual electricity, while
        // the points and degradation above are still shown. smallUnit picks which SEPR caption is
        // used.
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
