// What the Report tab shows: visibility, enabling, captions and the rating texts.
#include "ui/controllers/report_tab.h"

#include "core/rating_presets.h"
#include "core/translation.h"
#include "core/units.h"

#include <cmath>
#include <limits>

namespace tavrel::ui {

using reports::ReportOutput;

namespace {

// The unit kinds this file formats with: a temperature, a temperature difference and a pressure
// difference.
constexpr int kTemperature = 9, kDifference = 41, kPressureDifference = 15;

std::string withUnit(int kind, int unitSystem, double value) {
    return FormatValue(kind, unitSystem, value) + " " + UnitLabel(kind, unitSystem);
}

std::string ruleText(int kind, int unitSystem, double value, const char* key) {
    return withUnit(kind, unitSystem, value) + " " + Translate(key);
}

// The suction and liquid rules of a rating base type, as its preset sets them: what the preset
// leaves alone stays unknown and gives no text.
struct RuleTexts {
    std::string suction, liquid;
};
// Starts from conditions with superheat, gas cooler outlet and liquid temperature set to NaN and
// return gas off, so any of these that ApplyRatingPreset leaves alone stays NaN and gives no text.
// Suction uses the return gas temperature when the preset turns return gas on, superheat
// otherwise, and stays empty if that value is not finite.
RuleTexts RuleTextsOf(int type, bool en, int unitSystem, bool liquidAlwaysZero) {
    constexpr double unknown = std::numeric_limits<double>::quiet_NaN();
    TConditions c;
    c.superheat = unknown;
    c.useReturnGas = false;
    c.gasCoolerOutletTemp = unknown;
    c.liquidTemp = unknown;
    ApplyRatingPreset(type, en, c);
    RuleTexts out;
    if (c.useReturnGas && std::isfinite(c.returnGasTemp))
        out.suction = ruleText(kTemperature, unitSystem, c.returnGasTemp, "lblSuctGasRet");
    else if (!c.useReturnGas && std::isfinite(c.superheat))
        out.suction = ruleText(kDifference, unitSystem, c.superheat, "lblSuperheat");
    // The liquid rules are tried in order: a forced 0 subcooling, then the gas cooler outlet, then
    // the liquid temperature (both only when the preset rates liquid as a temperature). The last
    // branch prints whatever subcooling the conditions hold, so the liquid text is never empty.
    if (liquidAlwaysZero)
        out.liquid = ruleText(kDifference, unitSystem, 0.0, "lblSubcool");
    else if (c.liquidAsTemp && std::isfinite(c.gasCoolerOutletTemp))
        out.liquid = ruleText(kTemperature, unitSystem, c.gasCoolerOutletTemp, "lblCoolGas");
    else if (c.liquidAsTemp && std::isfinite(c.liquidTemp))
        out.liquid = ruleText(kTemperature, unitSystem, c.liquidTemp, "strLiquidTemp");
    else
        out.liquid = ruleText(kDifference, unitSystem, c.subcooling, "lblSubcool");
    return out;
}

Control shown(bool visible) {
    Control c;
    c.visible = visible;
    return c;
}

// The caption of a page of the custom report's list.
std::string pageCaption(int page) {
    // Pages outside 1..5 give an empty caption; page n takes the translated caption of the n-th
    // add button, so page 3 reads as btnTables.
    if (page < 1 || page > static_cast<int>(kCustomPageButtons.size())) return {};
    return Translate(kCustomPageButtons[static_cast<std::size_t>(page - 1)]);
}

}  // namespace

// The EN and ARI texts are filled only in a compressor mode with a model. The valve nominal texts
// are filled in every mode.
std::map<std::string, Control> ReportTabController::ratingTexts() const {
    std::map<std::string, Control> v;
    const ReportContext& c = context_;
    const int units = c.unitSystem;
    if (compressorMode() && c.model) {
        const int type = ratingType();
        // Product mode 1 forces the liquid rule to 0 subcooling for both ratings.
        const RuleTexts en = RuleTextsOf(type, true, units, c.productMode == 1);
        const RuleTexts ari = RuleTextsOf(type, false, units, c.productMode == 1);
        v["lblISOa"].text = en.suction;
        v["lblISOb"].text = en.liquid;
        v["lblARIa"].text = ari.suction;
        v["lblARIb"].text = ari.liquid;
    }
    // The valve sheet names the conditions of the valve nominal rating.
    const ValveNominalConditions nominal = ValveNominalConditionsFor(c.refrigerantName, c.refrigerantCode);
    v["lblNumEvapDew"].text = withUnit(kTemperature, units, nominal.evapTemp);
    v["lblNumCondBubble"].text = withUnit(kTemperature, units, nominal.condTemp);
    v["lblNumTotLiq"].text = withUnit(kDifference, units, nominal.subcooling);
    v["lblNumSysPD"].text = withUnit(kPressureDifference, units, nominal.systemDrop);
    v["lblNumDiffPress"].text = withUnit(kPressureDifference, units, nominal.minDifferential);
    return v;
}

// Builds every component's state from the controller's fields and context_, starting from the
// rating texts, and changes nothing. Any name first reached through v[name] starts as a
// default-constructed Control.
std::map<std::string, Control> ReportTabController::viewState() const {
    std::map<std::string, Control> v = ratingTexts();
    const ReportContext& c = context_;
    const int mode = c.productMode;
    const int r = report();
    const bool model = c.model != nullptr;

    // The report choice.
    v["boxReport"] = shown(mode == 0 || mode == 2);
    // Each mode shows exactly one report box: boxReport in modes 0 and 2, boxReportUnit in mode 1
    // (the only box with the SEPR item), and boxReportVerd from mode 3 up. Each box keeps its own
    // index in choice_.
    v["boxReport"].items = std::vector<std::string>{Translate("litDatasheet"), Translate("litTable"), Translate("litIndModel"),
                                                    Translate("litCompare"), Translate("grpCustomReport")};
    v["boxReport"].index = choice_[0];
    v["boxReportUnit"] = shown(mode == 1);
    v["boxReportUnit"].items = std::vector<std::string>{Translate("litDatasheet"), Translate("litTable"), Translate("litIndModel"),
                                                        Translate("litCompare"),   Translate("litSepr"),  Translate("grpCustomReport")};
    v["boxReportUnit"].index = choice_[1];
    v["boxReportVerd"] = shown(mode >= 3);
    v["boxReportVerd"].items = std::vector<std::string>{Translate("litDatasheet"), Translate("litIndModel")};
    v["boxReportVerd"].index = choice_[2];
    v["lblReportVerd"] = shown(mode >= 3 && mode <= 5);

    // The output.
    const bool xls = compressorMode() && (r == 1 || r == 3);
    v["grpOutput"] = shown(r != 5);
    v["radPRN"].checked = output_ == ReportOutput::Printer;
    v["radPRN"].enabled = r != 5;
    v["radPDF"].checked = output_ == ReportOutput::Pdf;
    v["radXLS"].checked = output_ == ReportOutput::Spreadsheet;
    v["radXLS"].enabled = xls;
    // View-now is enabled only for PDF output, but its check state is kept whichever output is
    // chosen.
    v["cbxViewNow"].enabled = output_ == ReportOutput::Pdf;
    v["cbxViewNow"].checked = viewNow_;

    // The data sheet of compressors, units and heat-pump compressors.
    v["grpDatasheet"] = shown(r == 0 && model && compressorMode());
    v["radRepISO"].enabled = iSOEnabled();
    v["radRepISO"].checked = enRating();
    v["radRepARI"].enabled = aRIEnabled();
    v["radRepARI"].checked = !enRating();
    v["certified"] = shown((mode == 0 || mode == 1) && model && c.model->IsCertified());

    // The valve sheet.
    v["grpVerdSheet"] = shown(r == 0 && model && valveMode());
    v["lblDiffPress"] = shown(mode == 4);
    v["lblNumDiffPress"].visible = mode == 4;

    // The table options.
    const bool core = coreShown();
    // The Tables value boxes show in compressor modes only while the Core/All choice is hidden.
    const bool boxes = compressorMode() && !core;
    const auto caption = [&](int kind) {
        return ValueCaption(kind, c.unitSystem, mode, c.conditions.advanced, c.conditions.useAll);
    };
    // The value kinds of the seven boxes, in box order. Modes 2, 7 and 8 put kind 11 first and
    // kind 1 sixth. Other modes put kind 1 first and, sixth, kind 11 when rated in heating or kind
    // 8 otherwise.
    const bool heatingCaptions = mode == 2 || mode == 7 || mode == 8;
    const std::array<int, 7> kinds = {heatingCaptions ? 11 : 1, 2, 4, 3, 7,
                                      heatingCaptions ? 1 : (ratedInHeating() ? 11 : 8), kTemperature};
    v["grpOptions"] = shown((r == 1 || r == 2 || r == 3) && model);
    for (std::size_t i = 0; i < kValueBoxes.size(); ++i) {
        Control& box = v[kValueBoxes[i]];
        // In both sets the seventh box shows only in mode 1. The custom boxes ignore the Core
        // choice and reuse the Tables box caption.
        box.visible = boxes && (i + 1 < kValueBoxes.size() || mode == 1);
        box.checked = values_[i];
        box.text = caption(kinds[i]);
        Control& customBox = v[kCustomValueBoxes[i]];
        customBox.visible = compressorMode() && (i + 1 < kCustomValueBoxes.size() || mode == 1);
        customBox.checked = customValues_[i];
        customBox.text = box.text;
    }
    v["chkProjDets"] = shown(r == 1 || r == 2 || r == 3);
    v["chkProjDets"].checked = projectDetails_;
    for (const char* name : {"radCore", "radAll", "lblCore"}) v[name] = shown(core);
    v["radCore"].checked = core_;
    v["radAll"].checked = !core_;
    std::string coreText;
    // Joins the captions of the first box's kind and of kinds 2, 3, 4 and 7, separated by commas.
    for (int kind : {kinds[0], 2, 3, 4, 7}) coreText += (coreText.empty() ? "" : ", ") + caption(kind);
    v["lblCore"].text = coreText;

    // The custom report.
    const int count = pageCount();
    v["grpCustomReport"] = shown(r == 5);
    std::vector<std::string> rows;
    // Empty slots are skipped, so the list rows hold only real pages.
    for (int page : pages_)
        if (page != reports::kPageEmpty) rows.push_back(pageCaption(page));
    v["boxReportList"].items = rows;
    v["boxReportList"].index = selected_;
    // Every add button is disabled once kCustomPageSlots pages are listed. btnTables is set again
    // next because it also needs a valid table.
    for (const char* name : kCustomPageButtons) v[name].enabled = count < reports::kCustomPageSlots;
    v["btnTables"].enabled = count < reports::kCustomPageSlots && c.tableValid;
    v["btnClear"].enabled = count > 0;
    v["btnDelete"].enabled = selected_ >= 0 && selected_ < count;
    v["chkViewNow"].checked = customViewNow_;
    v["chkCustomProjDets"].enabled = hasPage(reports::kPageModel);
    v["chkCustomProjDets"].checked = customProjectDetails_;

    v["btnOK"].enabled = okEnabled();
    return v;
}

}  // namespace tavrel::ui
