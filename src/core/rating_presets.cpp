#include "core/rating_presets.h"

#include <algorithm>
#include <cctype>

namespace tavrel {

namespace {

constexpr int kR744 = 10;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isR744(const PresetRequest& r) { return r.refrigerantCode == kR744 || sameName(r.refrigerantName, "R744"); }

// Temperatures of the LT/MT/HT buttons in product modes 0 and 3 to 6.
struct StandardPoint {
    double evap;
    double cond;            // °C, or bar when condByPressure
    bool condByPressure;
};
const StandardPoint kEnPoints[3] = {{-35.0, 40.0, false}, {-10.0, 45.0, false}, {5.0, 50.0, false}};
// AHRI 540: -25/105 °F, 20/120 °F, 45/130 °F.
const StandardPoint kAhriPoints[3] = {{FahrenheitToCelsius(-25.0), FahrenheitToCelsius(105.0), false},
                                      {FahrenheitToCelsius(20.0), FahrenheitToCelsius(120.0), false},
                                      {FahrenheitToCelsius(45.0), FahrenheitToCelsius(130.0), false}};
// Transcritical CO2: a low-stage cascade point, then two transcritical points at 90 bar.
const StandardPoint kR744Points[3] = {{-35.0, -5.0, false}, {-10.0, 90.0, true}, {-5.0, 90.0, true}};

// EN 13215 condensing-unit points (ambient instead of condensing), and the heat-pump compressor points.
struct UnitPoint {
    double evap;
    double ambient;
    bool returnGas;  // return gas 20 °C given, else superheat 10 K
};
const UnitPoint kUnitPoints[3] = {{-35.0, 32.0, true}, {-10.0, 32.0, true}, {5.0, 32.0, false}};
const StandardPoint kHeatPumpCompressorPoints[3] = {{-15.0, 60.0, false}, {-7.0, 35.0, false}, {-7.0, 50.0, false}};

// EN 14511 heat-pump test points: source inlet / water outlet, brine (mode 7) and air (mode 8).
struct HeatPumpPoint {
    double source, water;
};
const HeatPumpPoint kBrinePoints[4] = {{0.0, 35.0}, {0.0, 45.0}, {5.0, 35.0}, {5.0, 45.0}};
const HeatPumpPoint kAirPoints[4] = {{7.0, 45.0}, {7.0, 35.0}, {-7.0, 35.0}, {2.0, 35.0}};

void setSubcooling(TConditions& c, double value) {
    c.subcooling = value;
    c.compSubcooling = value;
}

void byTemperature(TConditions& c) {
    c.evapAsPressure = 0;
    c.condAsPressure = 0;
}

bool applyStandard(const PresetRequest& r, int tag, TConditions& c) {
    const int mode = r.productMode;
    if (mode == 0 || (mode >= 3 && mode <= 6)) {
        const bool co2 = mode == 0 && isR744(r);
        ApplyRatingPreset(RatingBaseType(tag, mode, r.refrigerantCode), r.en, c);
        const StandardPoint& point = co2 ? kR744Points[tag - 1] : (r.en ? kEnPoints[tag - 1] : kAhriPoints[tag - 1]);
        c.evapTemp = point.evap;
        if (point.condByPressure) {
            c.condPressure = point.cond;
            c.condAsPressure = 1;
        } else {
            c.condTemp = point.cond;
        }
        if (!co2 && !r.en && tag == 2) {
            // AHRI MT: 65 °F return gas, no subcooling.
            c.returnGasTemp = FahrenheitToCelsius(65.0);
            c.useReturnGas = true;
            setSubcooling(c, 0.0);
        }
        return true;
    }
    if (mode == 1 || mode == 2) {
        ResetDerived(c);
        byTemperature(c);
        c.liquidAsTemp = false;
        if (mode == 1) {
            const UnitPoint& point = kUnitPoints[tag - 1];
            setSubcooling(c, 0.0);
            c.evapTemp = point.evap;
            c.ambientTemp = point.ambient;
            if (point.returnGas) {
                c.returnGasTemp = 20.0;
                c.useReturnGas = true;
            } else {
                c.superheat = 10.0;
                c.useReturnGas = false;
            }
        } else {
            const StandardPoint& point = kHeatPumpCompressorPoints[tag - 1];
            c.evapTemp = point.evap;
            c.condTemp = point.cond;
            setSubcooling(c, 4.0);
            c.superheat = 5.0;
            c.useReturnGas = false;
        }
        return true;
    }
    return false;  // the buttons are hidden for heat pumps
}

bool applyHeatPump(const PresetRequest& r, int tag, TConditions& c) {
    if (r.productMode != 7 && r.productMode != 8) return false;
    const HeatPumpPoint& point = (r.productMode == 7 ? kBrinePoints : kAirPoints)[tag - 1];
    c.hpSourceInTemp = static_cast<float>(point.source);
    c.hpWaterOutTemp = static_cast<float>(point.water);
    return true;
}

bool applyCertified(const PresetRequest& r, TConditions& c) {
    if (r.productMode != 0 && r.productMode != 1) return false;
    const int application = r.productMode == 1 ? 1 : (r.applicationCode == 1 ? 1 : 2);
    if (isR744(r)) {
        if (r.transcritical) {
            c.gasCoolerOutletTemp = 35.0;
        } else {
            c.liquidAsTemp = false;
            setSubcooling(c, 0.0);
        }
        if (application == 1) {
            c.returnGasTemp = 20.0;
            c.useReturnGas = true;
        } else {
            c.useReturnGas = false;
            c.superheat = 10.0;
        }
    } else {
        // The rating base changes only superheat or return gas, subcooling and the flags;
        // the temperatures stay as they are.
        ApplyRatingPreset(application, true, c);
        c.condAsPressure = 0;
    }
    c.evapAsPressure = 0;
    c.advanced = false;
    c.useAll = true;
    return true;
}

bool applyValveNominal(const PresetRequest& r, TConditions& c) {
    if (r.productMode < 3 || r.productMode > 6) return false;
    const ValveNominalConditions nominal = ValveNominalConditionsFor(r.refrigerantName, r.refrigerantCode);
    c.suctionLineDrop = 0.0;
    c.dischargeLineDrop = 0.0;
    c.useAll = true;
    byTemperature(c);
    c.liquidAsTemp = false;
    setSubcooling(c, nominal.subcooling);
    c.valveSystemDrop = static_cast<float>(nominal.systemDrop);
    c.valveMinDiff = static_cast<float>(nominal.minDifferential);
    c.valveComponentDrop = static_cast<float>(nominal.componentDrop);
    c.evapTemp = nominal.evapTemp;
    c.condTemp = nominal.condTemp;
    return true;
}

void applyR744Default(TConditions& c) {
    ApplyRatingPreset(9, true, c);
    c.evapTemp = -10.0;
    c.condPressure = 90.0;
    c.condAsPressure = 1;
}

}  // namespace

int RatingBaseType(int tag, int productMode, int refrigerantCode) {
    if (productMode == 0) {
        if (refrigerantCode == kR744) return 7 + tag;
        if (tag == 1 && refrigerantCode == 23) return 5;
        return tag == 3 ? 2 : 1;
    }
    return tag;
}

bool ApplyPreset(const PresetRequest& request, TConditions& c) {
    switch (request.button) {
    case PresetButton::LT:
    case PresetButton::MT:
    case PresetButton::HT:
        return applyStandard(request, static_cast<int>(request.button), c);
    case PresetButton::HP1:
    case PresetButton::HP2:
    case PresetButton::HP3:
    case PresetButton::HP4:
        return applyHeatPump(request, static_cast<int>(request.button) - static_cast<int>(PresetButton::HP1) + 1, c);
    case PresetButton::Certified:
        return applyCertified(request, c);
    case PresetButton::ValveNominal:
        return applyValveNominal(request, c);
    case PresetButton::R744Default:
        applyR744Default(c);
        return true;
    }
    return false;
}

ValveNominalConditions ValveNominalConditionsFor(std::string_view name, int code) {
    ValveNominalConditions nominal;
    if (code == kR744 || sameName(name, "R744")) {
        nominal.evapTemp = -40.0;
        nominal.condTemp = -10.0;
    } else if (sameName(name, "R23")) {
        nominal.evapTemp = -60.0;
        nominal.condTemp = -25.0;
    } else if (sameName(name, "R124")) {
        nominal.evapTemp = 20.0;
        nominal.condTemp = 80.0;
    } else if (sameName(name, "R407C")) {
        nominal.evapTemp = 4.0;
        nominal.condTemp = 43.0;
    }
    return nominal;
}

PresetHint PresetHintFor(PresetButton button, int productMode, bool en, int refrigerantCode) {
    static const PresetHint enHints[3] = {{"hntEN12900LTCond", "Set to Standard EN12900 LT condition"},
                                          {"hntEN12900MTCond", "Set to Standard EN12900 MT condition"},
                                          {"hntEN12900HTCond", "Set to Standard EN12900 HT condition"}};
    static const PresetHint ariHints[3] = {{"hntLTARI", "Set to Standard ARI 540 LT condition"},
                                           {"hntMTARI", "Set to Standard ARI 540 MT condition"},
                                           {"hntHTARI", "Set to Standard ARI 540 HT condition"}};
    static const PresetHint co2Hints[3] = {{"hntLTR744", "Set to LT conditions for low stage cascade system"},
                                           {"hntMTR744", "Set to MT conditions for transcritical system"},
                                           {"hntHTR744", "Set to HT conditions for transcritical system"}};
    static const PresetHint unitHints[3] = {{"hntEN13215LTCond", "Set to Standard EN13215 LT condition"},
                                            {"hntEN13215MTCond", "Set to Standard EN13215 MT condition"},
                                            {"hntEN13215HTCond", "Set to Standard EN13215 HT condition"}};
    static const PresetHint hpCompHints[3] = {
        {"hntHP_L", "Set compressor condition 1, suitable for brine/water or air/water system"},
        {"hntHP_M", "Set compressor condition 2, suitable for brine/water or air/water system"},
        {"hntHP_H", "Set compressor condition 3, suitable for water/water system"}};
    static const PresetHint groundHints[4] = {
        {"hntGrd1", "Set to standard condition brine 0degC, water 35degC, EN14511"},
        {"hntGrd2", "Set to standard condition brine 0degC, water 45degC, EN14511"},
        {"hntGrd3", "Set to standard condition brine 5degC, water 35degC, EN14511"},
        {"hntGrd4", "Set to standard condition brine 5degC, water 45degC, EN14511"}};
    static const PresetHint airHints[4] = {
        {"hntAir1", "Set to standard condition air 7degC, water 45degC, EN14511"},
        {"hntAir2", "Set to standard condition air 7degC, water 35degC, EN14511"},
        {"hntAir3", "Set to standard condition air -7degC, water 35degC, EN14511"},
        {"hntAir4", "Set to standard condition air 2degC, water 35degC, EN14511"}};

    const int b = static_cast<int>(button);
    if (button >= PresetButton::HP1 && button <= PresetButton::HP4) {
        const int tag = b - static_cast<int>(PresetButton::HP1);
        return productMode == 8 ? airHints[tag] : groundHints[tag];
    }
    if (button > PresetButton::HT) return {"", ""};
    const int tag = b - 1;
    if (productMode == 1) return unitHints[tag];
    if (productMode == 2) return hpCompHints[tag];
    if (productMode == 0 && refrigerantCode == kR744) return co2Hints[tag];
    return en ? enHints[tag] : ariHints[tag];
}

}  // namespace tavrel
