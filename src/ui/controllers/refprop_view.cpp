/*
 * Gathers the refrigerant-properties inputs from the main window's state and turns them into the
 * dialog's rows. GatherRefPropInputs completes the conditions for the refrigerant and may replace
 * the high pressure and the liquid temperature with results of the model's last successful
 * calculation. FillRefPropView then calls the refrigerant's property functions through one
 * RowWriter, which records whether each call failed, and makeRow turns each value into a formatted
 * row or "--". Steps run in order: dew and bubble temperatures come before the enthalpies and
 * volumes that use them, and a failed earlier value marks the later rows as not ok without calling
 * them.
 */
#include "ui/controllers/refprop_view.h"

#include "core/translation.h"
#include "engine/model.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/environment.h"
#include "reports/report_blocks.h"
#include "refrigerants/trefrigerant.h"

#include <cmath>
#include <cstdio>

namespace tavrel::ui {

namespace {

const char* const kPressureUnit = "bar a";
const char* const kEnthalpyUnit = "kJ/kg";
const char* const kVolumeUnit = "cu.dm/kg";

// The caption of a component: its text in the language, else the window's English.
std::string captionOf(const std::string& name, const char* english) {
    // An empty translation means the language lacks the key, so the window's English caption is
    // used instead.
    std::string text = Translate(name);
    return text.empty() ? std::string(english) : text;
}

// Builds rows, each from one property call of the refrigerant.
class RowWriter {
public:
    // A single writer serves every call of the view, and each call overwrites ok_, so ok() must be
    // read right after the call it belongs to.
    explicit RowWriter(Trefrigerant& r) : r_(r) {}

    // Runs a property call and keeps whether it succeeded; `scale` applies to the result.
    template <class Call>
    double call(Call&& f, double scale = 1.0) {
        const double value = f();
        // A call fails when the refrigerant flags its last call or the value is NaN or infinite;
        // the result is then 0 and is never scaled. A value of 0.025 with scale 1000 returns 25.
        ok_ = !r_.lastFailed() && std::isfinite(value);
        return ok_ ? value * scale : 0.0;
    }
    bool ok() const { return ok_; }

private:
    Trefrigerant& r_;
    bool ok_ = true;
};

RefPropRow makeRow(std::string name, std::string caption, double value, bool ok, const std::string& unit, bool visible = true) {
    RefPropRow row;
    row.name = std::move(name);
    row.caption = std::move(caption);
    // The row is ok only when the caller's flag and the value both pass; otherwise the value is
    // zeroed. "%15.5f" right-aligns in 15 characters with five decimals, so 12.3 is written "
    // 12.30000".
    row.ok = ok && std::isfinite(value);
    row.value = row.ok ? value : 0.0;
    if (row.ok) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%15.5f", row.value);
        row.text = buffer;
    } else {
        row.text = "--";
    }
    row.unit = unit;
    row.visible = visible;
    return row;
}

}  // namespace

RefPropInputs GatherRefPropInputs(TConditions conditions, Trefrigerant* refrigerant, int productMode, const TCModel* model) {
    RefPropInputs in;
    in.refrigerant = refrigerant;
    // Without a refrigerant every field keeps its default, including completeResult 0.
    if (refrigerant == nullptr) return in;
    // Since conditions is taken by value, whatever Complete does to it stays within this call.
    in.completeResult = Complete(conditions, refrigerant);
    in.midPoint = UsesMidPoint(conditions, *refrigerant);
    in.pHigh = conditions.condPressure;
    in.pLow = conditions.evapPressure;
    in.subcooling = conditions.subcooling;
    in.superheat = conditions.superheat;
    // A rated model is one that exists with a status of 0 or more; only then are its results used.
    const bool rated = model != nullptr && model->status() >= 0;
    // For a condensing unit, value 9 of the model is a temperature turned into a pressure: the
    // mean pressure for a mid-point blend, else the dew pressure. If that conversion fails, the
    // conditions' pressure stays.
    if (productMode == 1 && rated) {
        const double tCond = model->GetValue(9);
        const double p = in.midPoint ? refrigerant->MeanPressure(tCond) : refrigerant->DewPressure(tCond);
        if (!refrigerant->lastFailed() && std::isfinite(p)) in.pHigh = p;
    }
    in.tLiq = conditions.gasCoolerOutletTemp;
    in.liquidGiven = false;
    // A vapour-injection compressor in modes 0 to 2 supplies the liquid temperature itself (value
    // 12), which FillRefPropView then uses as it stands instead of bubble point minus subcooling.
    if (rated && productMode >= 0 && productMode <= 2 && model->HasVapourInjection()) {
        in.tLiq = model->GetValue(12);
        in.liquidGiven = true;
    }
    return in;
}

// Searches the high side, then the low side, and returns the first match. The pointer is valid
// only while the view's vectors are unchanged.
const RefPropRow* RefPropView::row(const std::string& name) const {
    for (const auto* side : {&high, &low})
        for (const RefPropRow& r : *side)
            if (r.name == name) return &r;
    return nullptr;
}

// The first three characters are replaced only when the name is longer than three: "lblDewH" gives
// "valDewH", while "abc" gives "valabc".
std::string RefPropValueName(const std::string& rowName) { return "val" + rowName.substr(rowName.size() > 3 ? 3 : 0); }
std::string RefPropUnitName(const std::string& rowName) { return "unt" + rowName.substr(rowName.size() > 3 ? 3 : 0); }

RefPropView FillRefPropView(const RefPropInputs& in) {
    RefPropView view;
    view.title = captionOf("frmRefPropDlg", "Refrigerant Properties");
    // Without a refrigerant the view has only its title and no rows.
    if (in.refrigerant == nullptr) return view;
    Trefrigerant& r = *in.refrigerant;
    view.refrigerant = r.name();
    view.environment = reports::RefrigerantEnvironmentLine(r.name());
    // The practical-limit line appears only when environmental data exists and the environment
    // line is not empty. A limit of 0 or less reads "not published".
    if (const auto data = props::EnvironmentalData(r.name()); data && !view.environment.empty()) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g kg/m\u00b3", data->practicalLimit);
        view.practicalLimit = captionOf("strPracticalLimit", "Practical limit") + " " +
                              (data->practicalLimit > 0.0 ? std::string(limit) : captionOf("strNotPublished", "not published"));
    }
    // Transcritical means carbon dioxide with a high pressure above its critical pressure; the
    // high side then has no saturation state.
    view.transcritical = r.isCarbonDioxide() && in.pHigh > r.criticalPressure();
    const bool tc = view.transcritical;
    const std::string& degC = DegreeC();
    const std::string dew = Translate("strDewPoint");
    const std::string bubble = captionOf("lblBubPoint", "Bubble Point");
    RowWriter w(r);

    // ---- high side ----
    double tDewH = 0.0, tBubH = 0.0, tCondMean = 0.0, tEvapMid = 0.0;
    bool dewOk = false, bubOk = false, midOk = false;
    // In the transcritical case none of these calls run, so the dew and bubble flags stay false
    // and their rows show "--" and are hidden.
    if (!tc) {
        tDewH = w.call([&] { return r.DewTemperature(in.pHigh); });
        dewOk = w.ok();
        tBubH = w.call([&] { return r.BubbleTemperature(in.pHigh); });
        bubOk = w.ok();
        if (in.midPoint) {
            // tCondMean is read only after this call and is the condensing temperature of a
            // mid-point blend, so the call is expected to set it; midOk also requires it to be
            // finite.
            tEvapMid = w.call([&] { return r.MidPointEvapTemperature(in.subcooling, in.pHigh, in.pLow, tCondMean); });
            midOk = w.ok() && std::isfinite(tCondMean);
        }
    }
    const double tCond = in.midPoint ? tCondMean : tDewH;
    const bool condOk = in.midPoint ? midOk : dewOk;
    view.high.push_back(makeRow("lblCondTempH", captionOf("lblCondTempH", "Condensing Temp"), tCond, condOk, degC, !tc));
    // The pressure is an input, not a computed property, so its row is always ok.
    view.high.push_back(makeRow("lblPressH", Translate(tc ? "strDiscPress" : "strCondPress"), in.pHigh, true, kPressureUnit));
    view.high.push_back(makeRow("lblDewH", dew, tDewH, dewOk, degC, !tc));
    view.high.push_back(makeRow("lblBubH", bubble, tBubH, bubOk, degC, !tc));
    double hVap = 0.0, vVap = 0.0;
    bool hVapOk = false, vVapOk = false;
    // Saturated-vapour properties are taken at the dew temperature, so they are skipped when that
    // temperature failed.
    if (!tc && dewOk) {
        hVap = w.call([&] { return r.VapourEnthalpy(in.pHigh, tDewH); });
        hVapOk = w.ok();
        vVap = w.call([&] { return r.VapourVolume(in.pHigh, tDewH); }, 1000.0);
        vVapOk = w.ok();
    }
    view.high.push_back(makeRow("lblVapEnthH", captionOf("lblVapEnthH", "Sat. Vapour Enthalpy"), hVap, hVapOk, kEnthalpyUnit, !tc));
    view.high.push_back(makeRow("lblVapVolH", captionOf("lblVapVolH", "Sat. Vapour Volume"), vVap, vVapOk, kVolumeUnit, !tc));

    double tLiquid = 0.0, hLiquid = 0.0;
    bool liquidOk = false, hLiquidOk = false;
    // Above the critical point the liquid line is gas-cooler outlet gas: its temperature is the
    // input, and its enthalpy comes from the vapour function, not the liquid one.
    if (tc) {
        tLiquid = in.tLiq;
        liquidOk = true;
        hLiquid = w.call([&] { return r.VapourEnthalpy(in.pHigh, tLiquid); });
        hLiquidOk = w.ok();
    } else {
        // Without a given temperature, the liquid is the bubble point minus subcooling: a bubble
        // point of 40.0 and subcooling of 5 give 35.0. That value is only usable when the bubble
        // point succeeded.
        tLiquid = in.liquidGiven ? in.tLiq : tBubH - in.subcooling;
        liquidOk = in.liquidGiven || bubOk;
        if (liquidOk) {
            hLiquid = w.call([&] { return r.LiquidEnthalpy(in.pHigh, tLiquid); });
            hLiquidOk = w.ok();
        }
    }
    view.high.push_back(makeRow("lblLiqTempH", Translate(tc ? "lblCoolGas" : "strLiquidTemp"), tLiquid, liquidOk, degC));
    view.high.push_back(makeRow("lblLiqEnthH", tc ? Translate("strCoolGasEnth") : captionOf("lblLiqEnthH", "Liquid Enthalpy"),
                                hLiquid, hLiquidOk, kEnthalpyUnit));

    // ---- low side ----
    const double tBubL = w.call([&] { return r.BubbleTemperature(in.pLow); });
    const bool bubLOk = w.ok();
    const double tDewL = w.call([&] { return r.DewTemperature(in.pLow); });
    const bool dewLOk = w.ok();
    // The mid-point evaporating temperature was computed only on the subcritical path, so the
    // transcritical case falls back to the low-side dew temperature.
    const bool useMid = in.midPoint && !tc;
    view.low.push_back(makeRow("lblEvapTempL", captionOf("lblEvapTempL", "Evaporating Temp"), useMid ? tEvapMid : tDewL,
                               useMid ? midOk : dewLOk, degC));
    view.low.push_back(makeRow("lblPressL", captionOf("lblPressL", "Evaporating Pressure"), in.pLow, true, kPressureUnit));
    view.low.push_back(makeRow("lblBubL", bubble, tBubL, bubLOk, degC));
    view.low.push_back(makeRow("lblDewL", dew, tDewL, dewLOk, degC));
    // Suction vapour is the dew point plus superheat: a dew point of -10 and superheat of 10 give
    // 0. The row's ok flag follows only the dew point.
    const double tVap = tDewL + in.superheat;
    double vSuction = 0.0, hSuction = 0.0;
    bool vSuctionOk = false, hSuctionOk = false;
    // Suction volume and enthalpy use tVap, so they are skipped when the low-side dew temperature
    // failed.
    if (dewLOk) {
        vSuction = w.call([&] { return r.VapourVolume(in.pLow, tVap); }, 1000.0);
        vSuctionOk = w.ok();
        hSuction = w.call([&] { return r.VapourEnthalpy(in.pLow, tVap); });
        hSuctionOk = w.ok();
    }
    view.low.push_back(makeRow("lblVapTempL", captionOf("lblVapTempL", "Vapour Temp"), tVap, dewLOk, degC));
    view.low.push_back(makeRow("lblVapVolL", captionOf("lblVapVolL", "Vapour Volume"), vSuction, vSuctionOk, kVolumeUnit));
    view.low.push_back(makeRow("lblVapEnthL", captionOf("lblVapEnthL", "Vapour Enthalpy"), hSuction, hSuctionOk, kEnthalpyUnit));
    return view;
}

}  // namespace tavrel::ui
