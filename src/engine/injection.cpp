#include "engine/injection.h"

#include "engine/comp.h"
#include "engine/comp_rating.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

constexpr double kInjectedSuperheatOfData = 5.0;  // K above the intermediate dew point at the rating point
constexpr double kAutomaticApproach = 5.0;        // K, injection kind 0
constexpr double kAutomaticSuperheat = 5.0;       // K, injection kind 0
constexpr double kEconomiserStep = 0.1;           // K
constexpr double kEconomiserTolerance = 0.01;
constexpr int kEconomiserTrials = 101;
constexpr double kMidPointTolerance = 0.001;      // K
constexpr int kMidPointRatings = 100;
constexpr double kSearchEnd = 0.2;                // bar: the pressure search stops below this half-width
constexpr int kSearchSteps = 64;
constexpr double kInRange = 1e-9;                 // bar: a trial this close to a bound is at the bound
constexpr double kPolishStep = 0.05;              // bar: the resolution of the optimum
constexpr double kPolishWindow = 0.5;             // bar either side of the search's best, at least

bool finite(double x) { return std::isfinite(x); }

}  // namespace

// ---- economiser iteration -------------------------------------------------------------------

double InjectionVolumeRatio(Trefrigerant& r, const EconomiserBalance& b, double t) {
    const double p = r.BubblePressure(t - b.approach);
    const double tDew = r.DewTemperature(p);
    const double tVapour = tDew + kInjectedSuperheatOfData;
    const double hEntering = r.LiquidEnthalpy(b.dischargePressure, b.bubbleTemperature - b.credited);
    const double hLeaving = r.LiquidEnthalpy(b.dischargePressure, t);
    const double injected = (hEntering - hLeaving) * b.massFlow / (r.VapourEnthalpy(p, tVapour) - hEntering);
    return (injected + b.massFlow) * r.VapourVolume(p, tVapour) / b.displacement;
}

double EconomiserLiquidTemperature(Trefrigerant& r, const EconomiserBalance& b, double start, int* trials) {
    double t = start;
    int firstSide = 0;
    int trial = 0;
    while (true) {
        ++trial;
        const double ratio = InjectionVolumeRatio(r, b, t);
        if (std::abs(ratio - b.volumeRatio) <= kEconomiserTolerance) break;
        const int side = ratio >= b.volumeRatio ? 1 : -1;
        if (trial == 1)
            firstSide = side;
        else if (side != firstSide)
            break;  // crossed: the temperature after the last step
        t += side * kEconomiserStep;
        if (trial >= kEconomiserTrials) break;
    }
    if (trials) *trials = trial;
    return t;
}

// ---- the vapour-injection rating ------------------------------------------------------------

int TComp::Rating::injection() {
    const double tIn = tliq;  // the liquid entering the economiser
    const double approach = c.injectionKind == 0 ? kAutomaticApproach : c.economiserApproach;
    const double injectedSuperheat = c.injectionKind == 0 ? kAutomaticSuperheat : c.injectionSuperheat;

    // At the rating point.
    pf = powerFactorOf(w, current);
    volume = refr.VapourVolume(ps, trat) * m;
    etaV = volume / sweptVolume;
    bool ok = true;
    const double f = VolEffCorrection(tsg, trat, rec.suctionCorrection, etaV, &ok);
    if (!ok) return status::kNoCalculation;
    etaVOut = etaV * f;

    const double hEnteringRating = refr.LiquidEnthalpy(pd, tdBub - rec.ratingSubcooling);
    const double tVapour = ti + kInjectedSuperheatOfData;
    const double hVapour = refr.VapourEnthalpy(pi, tVapour);
    const double hLeavingRating = refr.LiquidEnthalpy(pd, tlo);
    const double injectedRating = (hEnteringRating - hLeavingRating) * m / (hVapour - hEnteringRating);

    const double hSuctionRating = refr.VapourEnthalpy(ps, trat);
    const double tIs1 = refr.IsentropicDischargeTemperature(pd, ps, tliq, trat);
    const double mainIsentropic = (refr.VapourEnthalpy(pd, tIs1) - hSuctionRating) * m;
    const double tIs2 = refr.IsentropicDischargeTemperature(pd, pi, tliq, tVapour);
    const double injectedIsentropic = (refr.VapourEnthalpy(pd, tIs2) - hVapour) * injectedRating;
    etaIs = w != 0.0 ? (mainIsentropic + injectedIsentropic) / w * 100.0 : 0.0;
    if (finite(etaIs) && !(etaIs > 0.0)) return notPhysical();
    if (refr.anyFailed()) return property();
    if (!finite(etaIs)) return notPhysical();

    EconomiserBalance balance;
    balance.dischargePressure = pd;
    balance.bubbleTemperature = tdBub;
    balance.credited = credited;
    balance.approach = approach;
    balance.massFlow = m;
    balance.displacement = rec.displacement;
    balance.volumeRatio = (injectedRating + m) * refr.VapourVolume(pi, tVapour) / rec.displacement;
    if (!finite(balance.volumeRatio)) return status::kNoCalculation;

    const double tLeaving = EconomiserLiquidTemperature(refr, balance, (rec.ratingSubcooling - credited) / 5.0 + tlo);
    tliqOut = std::min(tLeaving, tIn);

    mOut = etaVOut * sweptVolume / refr.VapourVolume(ps, tsg);

    // The intermediate state at the actual point.
    pInter = refr.BubblePressure(tLeaving - approach);
    const double tInter = refr.DewTemperature(pInter);
    const double tVapourOut = tInter + injectedSuperheat;
    const double hVapourOut = refr.VapourEnthalpy(pInter, tVapourOut);

    // Economiser balance.
    const double hEntering = refr.LiquidEnthalpy(pd, tdBub - credited);
    const double hLeaving = refr.LiquidEnthalpy(pd, tLeaving);
    mInj = (hEntering - hLeaving) * mOut / (hVapourOut - hEntering);
    qEcon = (hVapourOut - hEntering) * mInj;

    const double hsg = refr.VapourEnthalpy(ps, tsg);
    qOut = mOut * (hsg - hLeaving);

    const double tIs3 = refr.IsentropicDischargeTemperature(pd, pInter, tliq, tVapourOut);
    const double hIs3 = refr.VapourEnthalpy(pd, tIs3);
    wOut = (mainIsentropic + (hIs3 - hVapourOut) * mInj) / etaIs * 100.0;

    const double rise = c.advanced ? c.liquidLineRise : 0.0;
    if (rise != 0.0) {
        const double hReturn = refr.VapourEnthalpy(ps, c.returnGasTemp);
        qOut *= (hReturn - refr.LiquidEnthalpy(pd, tLeaving + rise)) / (hReturn - hLeaving);
    }

    iOut = phases > 0 && pf != 0.0 && voltage > 0 ? wOut * 1000.0 / voltage / std::sqrt(static_cast<double>(phases)) / pf
                                                 : current;

    // Multipliers; the injected flow scales with the economiser capacity it carries.
    wOut *= comp.powerFactor_;
    iOut *= comp.currentFactor_;
    qEcon *= comp.capacityFactor_;
    mOut *= comp.capacityFactor_;
    qOut *= comp.capacityFactor_;
    mInj *= comp.capacityFactor_;
    if (!finite(mOut) || !finite(qOut) || !finite(wOut) || !finite(mInj)) return status::kNoCalculation;
    if (!(mOut > 0.0)) return notPhysical();

    // Discharge of the main flow, heat rejection, and the discharge of the mixed flows.
    const double hMain = wOut * 0.95 / mOut + hsg;
    const double tMain = refr.VapourTemperatureAtEnthalpy(hMain, tliqOut, pd);
    const double hMainVapour = refr.VapourEnthalpy(pd, tMain);
    const double hSaturated = supercritical ? refr.VapourEnthalpy(pd, tliqOut) : refr.LiquidEnthalpy(pd, tdBub);
    const double hReported = supercritical ? refr.VapourEnthalpy(pd, tliqOut) : refr.LiquidEnthalpy(pd, tliqOut);
    qHr = (hMainVapour - hSaturated) * mOut + qEcon;
    qH = (hMainVapour - hReported) * mOut;
    const double total = mOut + mInj;
    const double hMixed = total != 0.0 ? (mInj * hIs3 + mOut * hMain) / total : hMain;
    tDis = refr.VapourTemperatureAtEnthalpy(hMixed, tliqOut, pd);

    // The liquid the useful-superheat ratio counts from.
    hIn = supercritical ? refr.VapourEnthalpy(pd, tIn) : refr.LiquidEnthalpy(pd, tIn);
    if (refr.errorCode() != 0 || refr.anyFailed()) return property();
    return 0;
}

// ---- the mid-point iteration ----------------------------------------------------------------

int TComp::midPointIteration(const TConditions& c, double ratio) {
    Trefrigerant& r = *refrigerant_;
    r.clearFailures();
    auto propertyFailed = [&] {
        noteCause(StatusCause::Property);
        return status::kProperty;
    };
    TConditions copy = c;
    const double pDischarge = c.condAsPressure ? c.condPressure : r.MeanPressure(c.satDischargeTemp);
    copy.condTemp = r.DewTemperature(pDischarge);
    copy.ratingPoint = 'D';
    if (r.anyFailed()) return propertyFailed();

    auto complete = [&] {
        copy.condAsPressure = 0;
        copy.evapAsPressure = 0;
        const int result = Complete(copy, &r);
        return copy.invalid || result == kCompletePropertyFailed ? propertyFailed() : 0;
    };

    if (c.evapAsPressure) {
        copy.evapTemp = r.DewTemperature(c.evapPressure);
        if (r.anyFailed() || complete() < 0) return propertyFailed();
        return coreRating(copy, data_[0], ratio);
    }

    const double tBubble = r.BubbleTemperature(pDischarge);
    const double target = c.satSuctionTemp;
    double tEvap = target + 2.0;
    copy.evapTemp = tEvap;
    if (r.anyFailed() || complete() < 0) return propertyFailed();
    for (int rating = 1; rating <= kMidPointRatings; ++rating) {
        const int s = coreRating(copy, data_[0], ratio);
        if (s < 0) return s;
        double ignored = 0.0;
        r.clearFailures();
        const double pEvap = r.DewPressure(tEvap);
        const double mid = r.MidPointEvapTemperature(tBubble - results_[12], pDischarge, pEvap, ignored);
        if (r.anyFailed() || !finite(mid)) return propertyFailed();
        if (std::abs(mid - target) < kMidPointTolerance) return s;
        tEvap += target - mid;
        copy.satSuctionTemp = tEvap;
        copy.evapTemp = tEvap;
        if (complete() < 0) return propertyFailed();
    }
    return status::kNoCalculation;
}

// ---- the optimum discharge pressure of transcritical CO2 ------------------------------------

int TComp::OptimumDischargePressure(TConditions c, double& pressureOut) {
    pressureOut = c.condPressure;
    if (refrigerant_ == nullptr || !refrigerant_->isCarbonDioxide()) return 0;
    Trefrigerant& r = *refrigerant_;
    if (!(c.gasCoolerOutletTemp > r.criticalTemperature())) {
        // Subcritical: the condensing pressure of the liquid.
        const double p = r.BubblePressure(c.liquidTemp);
        if (r.lastFailed()) return status::kProperty;
        pressureOut = p;
        return 0;
    }
    double lowest = 0.0, highest = 0.0;
    if (!PressureLimitsAtEvaporating(c.satSuctionTemp, lowest, highest)) return status::kBelowMinSuperheat;

    // The search stays within its bounds: supercritical (the critical pressure plus a margin)
    // and not above the envelopes. A trial outside them is never rated, so the rating never
    // sees a subcritical pressure it would have to pair with a saturation temperature.
    const double lo = std::max(std::trunc(r.criticalPressure()) + 1.0, lowest);
    const double hi = highest;
    auto copAt = [&](double pressure, int& s) {
        TConditions copy = c;
        copy.condPressure = pressure;
        copy.dischargePressure = pressure;
        s = Calculate(copy, 0);
        return results_[4];
    };
    if (!(hi >= lo)) {
        // The envelopes hold no supercritical pressure at this evaporating temperature: the
        // lowest supercritical pressure gives the envelope's verdict.
        int s = 0;
        copAt(lo, s);
        return s < 0 ? s : status::kAboveRight;
    }
    auto inRange = [&](double pressure) { return pressure >= lo - kInRange && pressure <= hi + kInRange; };
    double half = (hi - lo) / 2.0;
    double p = (hi + lo) / 2.0;
    int bestStatus = 0;
    double best = copAt(p, bestStatus);
    bool onlyUp = true, onlyDown = true;
    for (int step = 0; half > kSearchEnd && step < kSearchSteps; ++step) {
        int belowStatus = 0, aboveStatus = 0;
        const double lower = std::max(p - half, lo), upper = std::min(p + half, hi);
        const bool belowIn = inRange(p - half), aboveIn = inRange(p + half);
        const double below = belowIn ? copAt(lower, belowStatus) : 0.0;
        const double above = aboveIn ? copAt(upper, aboveStatus) : 0.0;
        if (belowIn && below > best) {
            p = lower;
            best = below;
            bestStatus = belowStatus;
            onlyUp = false;
        } else {
            if (aboveIn && above > best) {
                p = upper;
                best = above;
                bestStatus = aboveStatus;
            } else {
                onlyUp = false;
            }
            onlyDown = false;
        }
        half /= 2.0;
    }
    // A search that only ever moved one way may have its best at the end of the range.
    if (onlyDown) {
        int s = 0;
        const double cop = copAt(lo, s);
        if (cop > best) {
            best = cop;
            p = lo;
            bestStatus = s;
        }
    }
    if (onlyUp) {
        int s = 0;
        const double cop = copAt(hi, s);
        if (cop > best) {
            best = cop;
            p = hi;
            bestStatus = s;
        }
    }
    // The halving search leaves the best within two of its last steps (about 0.4 bar), where the
    // COP still changes in its fourth decimal near the critical point: the pressures around it are
    // rated every 0.05 bar, on the steps from the lower bound, and the best of them is the optimum.
    const double window = std::max(2.0 * half, kPolishWindow);
    const int first = static_cast<int>(std::ceil((std::max(p - window, lo) - lo) / kPolishStep - kInRange));
    const int last = static_cast<int>(std::floor((std::min(p + window, hi) - lo) / kPolishStep + kInRange));
    for (int k = first; k <= last; ++k) {
        const double pressure = std::min(lo + k * kPolishStep, hi);
        int s = 0;
        const double cop = copAt(pressure, s);
        if (cop > best) {
            best = cop;
            p = pressure;
            bestStatus = s;
        }
    }
    if (bestStatus >= 0) pressureOut = p;
    return bestStatus;
}

}  // namespace tavrel
