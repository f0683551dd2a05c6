#include "core/units.h"

#include "core/translation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

// Conversion constants.
constexpr double kKBtuPerKW = 3.41214;    // kW -> kBtu/h, and COP -> EER in Btu/h/W
constexpr double kMcalPerKW = 0.8596;     // kW -> Mcal/h
constexpr double kLbPerHourPerGs = 7.93656;  // g/s -> lb/h
constexpr double kGramsPerKg = 1000.0;    // g/s -> kg/s
constexpr double kPsiPerBar = 14.5;       // bar -> psi
constexpr double kFPerK = 1.8;            // K -> °F difference

bool isCapacity(int kind) { return kind == 1 || kind == 8 || kind == 11 || kind == 17 || kind == 19; }
bool isEfficiencyRatio(int kind) { return kind == 4 || kind == 20; }
bool isMassFlow(int kind) { return kind == 7 || kind == 24; }
bool isTemperature(int kind) {
    switch (kind) {
        case 9: case 10: case 12: case 14: case 25: case 31: case 32: case 33: return true;
        default: return false;
    }
}
bool isPressure(int kind) { return kind == 15 || kind == 21 || kind == 26; }

double roundToMultiple(double x, float step) {
    const double s = static_cast<double>(step);
    return std::nearbyint(x / s) * s + 0.0;  // + 0.0: no negative zero
}

// Steps of the capacities and power (kinds 1, 2, 8, 11, 17 and 19).
float capacityStep(double x) {
    if (x < 0.075) return 0.0001f;
    if (x < 0.15) return 0.0005f;
    if (x <= 1) return 0.001f;
    if (x <= 2) return 0.005f;
    if (x <= 10) return 0.01f;
    if (x <= 20) return 0.05f;
    if (x <= 100) return 0.1f;
    if (x <= 200) return 0.5f;
    return 1.0f;
}

// Steps of every other kind.
float generalStep(double x) {
    if (x < 75) return 0.1f;
    if (x < 150) return 0.5f;
    if (x <= 1000) return 1.0f;
    if (x <= 2000) return 5.0f;
    if (x <= 10000) return 10.0f;
    if (x <= 20000) return 50.0f;
    if (x <= 100000) return 100.0f;
    if (x <= 200000) return 500.0f;
    return 1000.0f;
}

// Mass flows in kg/s keep three significant digits, down to steps of 1 mg/s.
constexpr int kMaxMassFlowDecimals = 6;

bool isKgPerSecond(int kind, int unitSystem) { return unitSystem == kUnitsKCal && isMassFlow(kind); }

// The power of ten of the last of three significant digits of x (x finite, not 0).
int lastSignificantExponent(double x) {
    const double a = std::fabs(x);
    int exponent = static_cast<int>(std::floor(std::log10(a)));
    // log10 may land a hair beside an exact power of ten.
    if (a >= std::pow(10.0, exponent + 1)) ++exponent;
    if (a < std::pow(10.0, exponent)) --exponent;
    return exponent - 2;
}

double roundToSignificant(double x) {
    if (!std::isfinite(x) || x == 0) return x + 0.0;
    int exponent = std::max(lastSignificantExponent(x), -kMaxMassFlowDecimals);
    // Scaling by an exact power of ten keeps the halves exact where the value is.
    if (exponent < 0) {
        double scale = std::pow(10.0, -exponent);
        return std::nearbyint(x * scale) / scale + 0.0;
    }
    double step = std::pow(10.0, exponent);
    return std::nearbyint(x / step) * step + 0.0;
}

}  // namespace

double ConvertToDisplay(int kind, int unitSystem, double x) {
    if (unitSystem == kUnitsImperial) {
        if (isCapacity(kind) || isEfficiencyRatio(kind)) return x * kKBtuPerKW;
        if (isMassFlow(kind)) return x * kLbPerHourPerGs;
        if (isTemperature(kind)) return (x + 40) * kFPerK - 40;
        if (kind == 41) return x * kFPerK;
        if (isPressure(kind)) return x * kPsiPerBar;
    } else if (unitSystem == kUnitsKCal) {
        if (isCapacity(kind)) return x * kMcalPerKW;
        if (isMassFlow(kind)) return x / kGramsPerKg;
    }
    return x;
}

double ConvertFromDisplay(int kind, int unitSystem, double x) {
    if (unitSystem == kUnitsImperial) {
        if (isCapacity(kind) || isEfficiencyRatio(kind)) return x / kKBtuPerKW;
        if (isMassFlow(kind)) return x / kLbPerHourPerGs;
        if (isTemperature(kind)) return (x + 40) / kFPerK - 40;
        if (kind == 41) return x / kFPerK;
        if (isPressure(kind)) return x / kPsiPerBar;
    } else if (unitSystem == kUnitsKCal) {
        if (isCapacity(kind)) return x / kMcalPerKW;
        if (isMassFlow(kind)) return x * kGramsPerKg;
    }
    return x;
}

std::string UnitLabel(int kind, int unitSystem) {
    const bool imperial = unitSystem == kUnitsImperial;
    const bool kcal = unitSystem == kUnitsKCal;
    if (isCapacity(kind)) return imperial ? "kBtu/h" : kcal ? "MCal/h" : "kW";
    if (isEfficiencyRatio(kind)) return imperial ? "Btu/h/W" : "";
    if (isMassFlow(kind)) return imperial ? "lb/h" : kcal ? "kg/s" : "g/s";
    if (isTemperature(kind)) return imperial ? DegreeF() : DegreeC();
    if (kind == 41) return imperial ? DegreeF() : DegreeK();
    if (isPressure(kind)) return imperial ? "psi" : "bar";
    switch (kind) {
        case 2: return "kW";
        case 3: return "A";
        case 16: return "m3/h";
        default: return "";
    }
}

std::string ValueCaption(int kind, int unitSystem, int productMode, bool advanced, bool useAll) {
    switch (kind) {
        case 1:
            if (productMode == 2 || productMode == 7 || productMode == 8) return Translate("strRefrigCap");
            if (productMode == 0 && advanced) return Translate("strEvapCap");
            if (productMode == 1 && !useAll) return Translate("strEvapCap");
            return KindCaption(1);
        case 4:
            if (unitSystem == kUnitsImperial) return Translate(advanced && productMode != 2 ? "litSysEER" : "litEER");
            return advanced ? Translate("litSysCOP") : KindCaption(4);
        case 15: return Translate("lblDiffPress");
        case 16: return Translate("strDisp");
        case 24: return Translate("strInjMassFlow");
        case 25: return Translate("strTsiBubble");
        case 26: return Translate("strIpress");
        case 31: return Translate("strVOTemp");
        case 32: return Translate("strLiqTempLI");
        case 33: return Translate("strLiqTempLX");
        default: return KindCaption(kind);  // empty for 21 to 23, 29, 30 and outside 1..28
    }
}

int DecimalsFor(int kind) {
    switch (kind) {
        case 9: case 10: case 12: case 14: case 25: case 41: return 1;
        default: return 2;
    }
}

int DecimalsFor(int kind, int unitSystem, double displayValue) {
    if (isKgPerSecond(kind, unitSystem) && std::isfinite(displayValue) && displayValue != 0) {
        int decimals = -lastSignificantExponent(displayValue);
        return std::clamp(decimals, 2, kMaxMassFlowDecimals);
    }
    return DecimalsFor(kind);
}

double RoundToStep(int kind, double x) {
    if (!std::isfinite(x)) return x;
    switch (kind) {
        case 3: case 4: case 5: case 6: case 15:
        // Power factor, load ratio and refrigerant-side COP are ratios like the COP: a 0.1 step
        // would show a COP of 3.456 as 3.50 and a power factor of 0.87 as 0.90.
        case 13: case 18: case 20:
            return roundToMultiple(x, 0.01f);
        case 1: case 2: case 8: case 11: case 17: case 19:
            return roundToMultiple(x, capacityStep(x));
        case 27:
            return std::nearbyint(x) + 0.0;
        default:
            return roundToMultiple(x, generalStep(x));
    }
}

double RoundToStep(int kind, int unitSystem, double x) {
    if (isKgPerSecond(kind, unitSystem)) return roundToSignificant(x);
    return RoundToStep(kind, x);
}

std::string FormatValue(int kind, int unitSystem, double x, char decimalSeparator) {
    double display = ConvertToDisplay(kind, unitSystem, x);
    if (!std::isfinite(display)) return "--";
    double rounded = RoundToStep(kind, unitSystem, display);
    const int decimals = DecimalsFor(kind, unitSystem, rounded);
    std::string text = fmt::format("{:3.{}f}", rounded, decimals);
    // A negative value that rounds to zero is written as zero.
    if (text.find_first_of("123456789") == std::string::npos) text = fmt::format("{:3.{}f}", 0.0, decimals);
    if (decimalSeparator != '.') std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

int SummaryKinds(int position, int productMode) {
    static constexpr int kCompressors[] = {1, 2, 4, 3, 7, 6, 8, 11, 19};
    static constexpr int kCondensingUnits[] = {1, 2, 4, 3, 7, 8, 9};
    static constexpr int kHeatPumpCompressors[] = {11, 2, 4, 3, 7, 1, 19};
    static constexpr int kHeatPumps[] = {11, 2, 4, 3};
    auto pick = [&](const auto& kinds) {
        const int count = static_cast<int>(std::size(kinds));
        return (position >= 1 && position <= count) ? kinds[position - 1] : -1;
    };
    if (position < 1 || position > 16) return -1;
    switch (productMode) {
        case 0: return pick(kCompressors);
        case 1: return pick(kCondensingUnits);
        case 2: return pick(kHeatPumpCompressors);
        case 7: case 8: return pick(kHeatPumps);
        default: return -1;
    }
}

std::string StripChar(char ch, std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ch) out += c;
    return out;
}

}  // namespace tavrel
