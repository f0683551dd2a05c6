#include "refrigerants/complete_conditions.h"

#include "refrigerants/trefrigerant.h"

#include <cmath>

namespace tavrel {

bool UsesMidPoint(const TConditions& c, const Trefrigerant& refrigerant) {
    return refrigerant.glideLetter() != 'N' && c.ratingPoint == 'M';
}

bool IsTranscritical(const TConditions& c, const Trefrigerant& refrigerant) {
    if (!refrigerant.isCarbonDioxide()) return false;
    if (c.condAsPressure) return c.condPressure > refrigerant.criticalPressure();
    return c.condTemp > refrigerant.criticalTemperature();
}

namespace {

bool allFinite(const TConditions& c) {
    for (double v : {c.subcooling, c.returnGasTemp, c.superheat, c.usefulSuperheat, c.evapTemp, c.condTemp,
                     c.liquidTemp, c.satDischargeTemp, c.satSuctionTemp, c.compSubcooling, c.usefulSuperheatFactor,
                     c.condPressure, c.evapPressure, c.suctionPressure, c.dischargePressure})
        if (!std::isfinite(v)) return false;
    return true;
}

// The system rating: line losses at the compressor and the useful-superheat factor.
int completeSystemRating(TConditions& c, Trefrigerant& r, bool midPoint, bool transcritical) {
    r.clearAnyFailed();
    c.satSuctionTemp = c.evapTemp - c.suctionLineDrop;
    c.satDischargeTemp = c.condTemp + c.dischargeLineDrop;
    if (c.useReturnGas)
        c.superheat = c.returnGasTemp - c.satSuctionTemp;
    else
        c.returnGasTemp = c.satSuctionTemp + c.superheat;

    if (c.suctionLineDrop > 0.0 || c.dischargeLineDrop > 0.0) {
        if (!midPoint) {
            c.suctionPressure = r.DewPressure(c.satSuctionTemp);
            if (!transcritical) {
                c.dischargePressure = r.DewPressure(c.satDischargeTemp);
                c.compSubcooling = r.BubbleTemperature(c.dischargePressure) - c.liquidTemp;
            } else {
                c.compSubcooling = c.subcooling;
            }
        } else if (!transcritical) {
            c.dischargePressure = r.MeanPressure(c.satDischargeTemp);
            c.compSubcooling = r.BubbleTemperature(c.dischargePressure) - c.liquidTemp;
            double ignored = 0.0;
            c.suctionPressure = r.MidPointEvapPressure(c.compSubcooling, c.satDischargeTemp, c.satSuctionTemp, ignored);
        }
    }

    const double tDew = r.glideLetter() == 'N' ? c.evapTemp : r.DewTemperature(c.evapPressure);
    int result = (c.returnGasTemp + 0.005 >= tDew + c.usefulSuperheat) ? kCompleteOk : kCompleteReturnGasTooLow;

    if (result == kCompleteOk && !c.useAll) {
        r.clearAnyFailed();
        const double hIn = r.LiquidEnthalpy(c.dischargePressure, transcritical ? c.gasCoolerOutletTemp : c.liquidTemp);
        const double hEvapOut = r.VapourEnthalpy(c.evapPressure, tDew + c.usefulSuperheat);
        const double hSuction = r.VapourEnthalpy(c.suctionPressure, c.returnGasTemp);
        const double factor = (hSuction - hIn) / (hEvapOut - hIn);
        if (r.anyFailed() || !std::isfinite(factor)) {
            result = kCompletePropertyFailed;
        } else {
            c.usefulSuperheatFactor = factor < 1.0 ? 1.0 : factor;
        }
    }
    if (c.superheat + 0.005 < c.usefulSuperheat && !c.useAll) result = kCompleteSuperheatTooSmall;
    return result;
}

}  // namespace

int Complete(TConditions& c, Trefrigerant* refrigerant) {
    if (refrigerant == nullptr || !refrigerant->bound()) {
        c.invalid = true;
        return kCompleteFailed;
    }
    Trefrigerant& r = *refrigerant;
    r.clearAnyFailed();
    const bool midPoint = UsesMidPoint(c, r);

    bool transcritical = false;
    if (r.isCarbonDioxide()) {
        if (c.condTemp < -290.0) c.condTemp = 30.0;
        if (c.condAsPressure) {
            transcritical = c.condPressure > r.criticalPressure();
        } else {
            transcritical = c.condTemp > r.criticalTemperature();
            if (transcritical && c.condPressure < r.criticalPressure()) c.condPressure = r.criticalPressure() + 1.0;
        }
    }

    // Condensing side.
    if (transcritical) {
        c.condTemp = r.criticalTemperature() + 10.0;
    } else if (c.condAsPressure) {
        c.condTemp = midPoint ? r.MeanTemperature(c.condPressure) : r.DewTemperature(c.condPressure);
    } else {
        c.condPressure = midPoint ? r.MeanPressure(c.condTemp) : r.DewPressure(c.condTemp);
    }
    c.satDischargeTemp = c.condTemp;
    c.dischargePressure = c.condPressure;

    // Liquid side.
    const double tBubble =
        (r.glideLetter() == 'N' || transcritical) ? c.condTemp : r.BubbleTemperature(c.condPressure);
    if (!transcritical) {
        if (c.liquidAsTemp)
            c.subcooling = tBubble - c.liquidTemp;
        else
            c.liquidTemp = tBubble - c.subcooling;
    } else if (c.liquidTemp < -275.0) {
        c.liquidTemp = 35.0;
    }
    c.compSubcooling = c.subcooling;

    // Evaporating side.
    double tDew = 0.0;
    if (c.evapAsPressure) {
        tDew = r.DewTemperature(c.evapPressure);
        if (midPoint) {
            double ignored = 0.0;
            c.evapTemp = r.MidPointEvapTemperature(c.subcooling, c.condPressure, c.evapPressure, ignored);
        } else {
            c.evapTemp = tDew;
        }
    } else if (midPoint) {
        double ignored = 0.0;
        c.evapPressure = r.MidPointEvapPressure(c.subcooling, c.condTemp, c.evapTemp, ignored);
        tDew = r.DewTemperature(c.evapPressure);
    } else {
        c.evapPressure = r.DewPressure(c.evapTemp);
        tDew = c.evapTemp;
    }
    c.satSuctionTemp = c.evapTemp;
    c.suctionPressure = c.evapPressure;

    // Suction state.
    if (c.useReturnGas)
        c.superheat = c.returnGasTemp - tDew;
    else
        c.returnGasTemp = tDew + c.superheat;
    if (!c.advanced) c.usefulSuperheat = c.superheat;

    // A failed saturation call leaves the record unusable: say so rather than rate at 0 bar.
    if (r.anyFailed() || !allFinite(c)) {
        c.invalid = true;
        return kCompleteFailed;
    }
    c.invalid = false;
    if (!c.advanced) return kCompleteOk;
    const int result = completeSystemRating(c, r, midPoint, transcritical);
    if (!allFinite(c)) return kCompletePropertyFailed;
    return result;
}

}  // namespace tavrel
