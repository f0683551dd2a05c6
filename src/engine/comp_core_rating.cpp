// The core rating of one compressor at one point: the saturation states, the data set's
// polynomials or efficiencies, the corrections to the actual suction gas and liquid, and the
// results vector.
#include "engine/comp.h"

#include "engine/check_envelopes.h"
#include "engine/comp_rating.h"
#include "refrigerants/complete_conditions.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tavrel {

namespace {

// Converts a capacity computed in inch-pound units into the engine's units.
constexpr double kBtuPerHourPerKW = 3412.14;
// Applied when the record's mass-flow unit is 1.
constexpr double kKgPerSecondPerLbPerHour = 1.26e-4;
// A suction gas hotter than this is rejected in prepare.
constexpr double kHottestSuctionGas = 76.0;     // °C
constexpr double kDischargeLimit = 135.0;       // °C, the limit of option bit 4 and the special correction
constexpr double kDischargeFallback = 145.0;    // °C, when the discharge temperature cannot be found
// Used for the active current of a three-phase supply.
constexpr double kSqrt3 = 1.732050808;
// Suction gas temperatures closer than this count as the rating suction gas temperature itself
// (the rating value is held in single precision).
constexpr double kSameTemperature = 1e-6;
// The 1 K steps of the special correction.
constexpr int kMaxSpecialSteps = 200;

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool finite(double x) { return std::isfinite(x); }

}  // namespace

// The capacity-control record is always taken from the first data set, even when another set is
// rated. Speed and percent are read once, here.
TComp::Rating::Rating(TComp& comp, const TConditions& c, const TCompData& set, Trefrigerant& refrigerant, double ratio)
    : comp(comp),
      c(c),
      set(set),
      rec(set.record()),
      refr(refrigerant),
      ratio(ratio),
      controlKind(comp.CapacityControlKind()),
      control(comp.data_[0] ? comp.data_[0]->capControl() : nullptr),
      percent(comp.modulationPercent()),
      speedHz(comp.speed()) {}

int TComp::Rating::states() {
    // Only CO2 above its critical pressure counts as supercritical. The discharge pressure then
    // comes from the conditions, and the liquid is the gas-cooler outlet.
    supercritical = refr.isCarbonDioxide() && c.condPressure > refr.criticalPressure();
    const double supplyPhases = comp.supply() ? comp.supply()->phases : 0.0;
    // Family 6, or a phase count outside 0..12 (including NaN), gives 0 phases, which makes
    // powerFactorOf return 0.
    phases = comp.familyNumber() == 6 || !(supplyPhases >= 0.0 && supplyPhases <= 12.0)
                 ? 0
                 : static_cast<int>(std::nearbyint(supplyPhases));
    voltage = comp.SupplyVoltage();

    // The credited subcooling.
    const bool injection = comp.HasVapourInjection();
    // Option bit 8 caps credited subcooling at 5.6 K with injection and 3 K without: 8 K of
    // subcooling with injection credits 5.6. Bit 4 credits none.
    if ((rec.optionFlags & 8) != 0)
        credited = std::min(c.compSubcooling, injection ? 5.6 : 3.0);
    else if ((rec.optionFlags & 4) != 0)
        credited = 0.0;
    else
        credited = c.compSubcooling;

    // The swept volume scales with the percent for kind 101 and with speed/50 for variable speed;
    // 75 Hz gives 1.5 times the displacement.
    sweptVolume = rec.displacement;
    if (controlKind == 101 && percent > 0) sweptVolume *= percent / 100.0;
    if (comp.IsVariableSpeed() && speedHz > 0.0) sweptVolume *= speedHz / 50.0;

    // Cleared so that anyFailed reports only this point's property failures.
    refr.clearFailures();

    // Saturation states at the rating basis.
    const char point = upper(c.ratingPoint);
    const bool glide = refr.glideLetter() != 'N';
    // For a mid-point rating the given temperatures are mid-points: pressures come from the
    // refrigerant's mid-point routine, and dew and bubble temperatures are derived from them.
    if (point == 'M' && glide) {
        double pdMean = 0.0;
        ps = refr.MidPointEvapPressure(credited, c.satDischargeTemp, c.satSuctionTemp, pdMean);
        pd = pdMean;
        tsDew = refr.DewTemperature(ps);
        tdBub = refr.BubbleTemperature(pd);
        tdDew = refr.DewTemperature(pd);
        sPoly = c.satSuctionTemp;
        dPoly = c.satDischargeTemp;
        envEvap = sPoly;
        envCond = dPoly;
    } else if (point == 'D' && glide) {
        tsDew = c.satSuctionTemp;
        tdDew = c.satDischargeTemp;
        ps = refr.DewPressure(tsDew);
        pd = refr.DewPressure(tdDew);
        tdBub = refr.BubbleTemperature(pd);
        double dMean = 0.0;
        sPoly = refr.MidPointEvapTemperature(credited, pd, ps, dMean);
        dPoly = dMean;
        envEvap = tsDew;
        envCond = tdDew;
    } else {
        ps = refr.DewPressure(c.satSuctionTemp);
        pd = supercritical ? c.condPressure : refr.DewPressure(c.satDischargeTemp);
        tsDew = sPoly = envEvap = c.satSuctionTemp;
        tdDew = tdBub = dPoly = envCond = c.satDischargeTemp;
    }
    checkEvap = envEvap;
    checkCond = envCond;
    // A refrigerant with glide letter 'D' reads its envelopes at dew temperatures; other gliding
    // refrigerants read them at mid-points.
    if (glide) {
        const bool readAtDew = refr.glideLetter() == 'D';
        checkEvap = readAtDew ? tsDew : sPoly;
        checkCond = readAtDew ? tdDew : dPoly;
    }
    // The data's mid-point suction temperature belongs to its own rating subcooling.
    if (glide && std::abs(static_cast<double>(rec.ratingSubcooling) - credited) >= 0.1) {
        // The threshold is 0.1 K. The second output of the mid-point routine is discarded.
        double ignored = 0.0;
        sPoly = refr.MidPointEvapTemperature(rec.ratingSubcooling, pd, ps, ignored);
    }

    // A given return gas temperature fixes the suction gas, and superheat is derived from it;
    // otherwise the reverse.
    if (c.useReturnGas) {
        tsg = c.returnGasTemp;
        superheat = tsg - tsDew;
    } else {
        superheat = c.superheat;
        tsg = tsDew + superheat;
    }
    tliq = supercritical ? c.gasCoolerOutletTemp : tdBub - credited;
    // Property failures take precedence over the finiteness test, so they reach the property
    // status path.
    if (refr.anyFailed()) return property();
    if (!finite(ps) || !finite(pd) || !finite(tsg) || !finite(tliq)) return status::kNoCalculation;
    return 0;
}

int TComp::Rating::checkEnvelopes() {
    return CheckEnvelopes(comp, set, speedHz, superheat, tsg, pd, checkCond, checkEvap);
}

int TComp::Rating::prepare() {
    const int s = states();
    if (s == status::kProperty) {
        // A point whose properties fail may lie outside the envelopes altogether: that verdict
        // comes first, when the envelope temperatures are there to ask with.
        if (finite(checkEvap) && finite(checkCond) && finite(pd) && finite(superheat) && finite(tsg)) {
            const int envelope = checkEnvelopes();
            if (envelope < 0) {
                comp.clearCause();
                return envelope == status::kProperty ? belowEnvelope() : envelope;
            }
        }
        return s;
    }
    if (s < 0) return s;
    const int kind = rec.dataKind;
    // Liquid colder than evaporation is rejected, except for injection kinds 3 and 4 and
    // supercritical CO2.
    if (kind != 3 && kind != 4 && tliq < envEvap && !supercritical) return status::kLiquidTooCold;
    if (tsg > kHottestSuctionGas) return status::kSuctionGasTooHot;

    envelopeStatus = checkEnvelopes();
    if (envelopeStatus == status::kProperty) return belowEnvelope();
    if (envelopeStatus < 0) return envelopeStatus;
    // Positive envelope statuses other than 1, 4, 5 and 8 note an approval-envelope cause and fail
    // as a property status.
    if (envelopeStatus > 1 && envelopeStatus != 4 && envelopeStatus != 5 && envelopeStatus != 8) {
        comp.noteCause(StatusCause::ApprovalEnvelope);
        return status::kProperty;
    }

    // With the superheat flag, the rating suction value is a superheat above dew; otherwise it is
    // an absolute temperature.
    trat = rec.ratingSuperheatFlag != 0 ? tsDew + rec.ratingSuction : static_cast<double>(rec.ratingSuction);
    // dhRat spans the rating suction gas to the liquid at the rating subcooling. Kinds 3 and 4
    // skip it because their mass flow comes from the economiser balance.
    if (kind != 3 && kind != 4) {
        const double hLiquid = supercritical ? refr.VapourEnthalpy(pd, tliq)
                                             : refr.LiquidEnthalpy(pd, tdBub - rec.ratingSubcooling);
        dhRat = refr.VapourEnthalpy(ps, trat) - hLiquid;
    }
    return envelopeStatus;
}

double TComp::Rating::additive(const std::array<double, 10>& k, double s, double d) const {
    // Kind 1 takes the speed in Hz times 60; other kinds use it as stored. The polynomial in s and
    // d is weighted by n, with further n² and n³ terms.
    const double n = controlKind == 1 ? speedHz * 60.0 : speedHz;
    return n * (k[0] + k[1] * s + k[2] * d + k[3] * s * s + k[4] * s * d + k[5] * d * d) +
           n * n * (k[6] + k[7] * s + k[8] * d) + k[9] * n * n * n;
}

double TComp::Rating::correctCapacity(double value, double s, double d) const {
    if (control == nullptr) return value;
    const auto& K = control->record.K;
    const double n = speedHz;
    switch (controlKind) {
    case 1: case 2: case 4: return value + additive(K, s, d);
    case 3: return value * (n / 50.0) * K[0] * (K[1] + K[2] * n + K[3] * n * n);
    // Capacity scales with the percent only within 10..100; outside it the capacity is 0, which
    // evaluate rejects as not physical.
    case 101: return percent >= 10 && percent <= 100 ? value * percent / 100.0 : 0.0;
    default: return value;
    }
}

double TComp::Rating::correctPower(double value, double s, double d) const {
    if (control == nullptr) return value;
    const auto& P = control->record.P;
    const double n = speedHz;
    switch (controlKind) {
    case 1: case 2: case 4: return value + additive(P, s, d);
    case 3: return value * (n / 50.0) * P[0] * (P[1] + P[2] * n + P[3] * n * n);
    // Power factor is linear in the percent: P0 = 0.8 and P1 = 0.2 at 50 % give 0.6 times the
    // full-load power.
    case 101: return value * (P[0] * percent / 100.0 + P[1]);
    default: return value;
    }
}

double TComp::Rating::correctMassFlow(double value, double s, double d) const {
    if (control == nullptr || (controlKind != 1 && controlKind != 2)) return value;
    return value + additive(control->record.M, s, d);
}

// Current is rated only for non-modulated kinds, or at 100 % for modulated ones.
bool TComp::Rating::currentAllowed() const { return controlKind < 101 || percent > 99; }

double TComp::Rating::currentFromPower(double power) const {
    if (control == nullptr) return 0.0;
    const auto& I = control->record.I;
    // Kind 3 uses a linear current-power relation; the others use a cubic.
    if (controlKind == 3) return I[0] * power + I[1];
    return ((I[0] * power + I[1]) * power + I[2]) * power + I[3];
}

double TComp::Rating::powerFactorOf(double power, double amps) const {
    // P·1000/(U·√phases·I): 5 kW, 400 V, three phases and 8 A give about 0.90. With no phases, no
    // voltage or no current the result is 0.
    if (phases < 1 || amps == 0.0 || voltage <= 0) return 0.0;
    return power * 1000.0 / voltage / std::sqrt(static_cast<double>(phases)) / amps;
}

double TComp::Rating::efficiencyVolumetric() const {
    const auto& A = rec.blockA;
    // The unit flags select one of five forms in the pressure ratio and discharge pressure; any
    // other value gives 0.
    const double pr = pd / ps;
    const double form1 = A[0] + A[1] * pr + A[2] * pr * pd + A[3] * pd;
    switch (rec.unitFlags) {
    case 1: return form1;
    case 2:
        return A[0] + A[1] * pr + A[2] * pr * pd + A[3] * (refr.DewTemperature(pd) + 273.15) + A[4] * ps * ps +
               A[5] * std::sqrt(pr);
    case 3: return A[0] + A[1] * pr + A[2] * pd;
    case 4: return form1 + A[4] * pd * pd;
    case 5: return form1 + A[4] * pd * pd * pr;
    default: return 0.0;
    }
}

double TComp::Rating::lossPower() const {
    const auto& B = rec.blockB;
    // Bit 1 swaps B[2] and B[3]; bit 2 divides the loss by 1000.
    const bool swap = (rec.lossPowerFlags & 1) != 0;
    const double b3 = swap ? B[3] : B[2];
    const double b4 = swap ? B[2] : B[3];
    const double tc = envCond + 273.15;
    const double te = tsDew + 273.15;
    double loss = 0.0;
    switch (rec.powerUnit) {
    case 1: loss = B[0] + B[1] * ps + b4 * pd + b3 * pd * ps; break;
    case 2: loss = B[0] + B[1] * te + b4 * tc + b3 * tc * te; break;
    case 3: loss = B[0] + B[1] * ps + b4 * tc + b3 * tc * te; break;
    case 4: loss = B[0] + B[1] * ps + b4 * pd; break;
    default: loss = 0.0; break;
    }
    return (rec.lossPowerFlags & 2) != 0 ? loss / 1000.0 : loss;
}

double TComp::Rating::efficiencyPower(double massFlow, double volumeFlow) const {
    const double tIs = refr.IsentropicDischargeTemperature(pd, ps, tliq, tsg);
    const double isentropic = massFlow * (refr.VapourEnthalpy(pd, tIs) - refr.VapourEnthalpy(ps, tsg));
    double volumeRatioLoss = 0.0;
    const double vi = std::abs(static_cast<double>(rec.volumeRatio));
    const double kappa = refr.isentropicExponent();
    // The volume-ratio loss applies only to typeCode 2 with a positive built-in volume ratio and
    // isentropic exponent.
    if (rec.typeCode == 2 && rec.volumeRatio > 0.005f && kappa > 0.005) {
        volumeRatioLoss = 50.0 * volumeFlow * (pd - ps * std::pow(vi, kappa)) * (1.0 / vi - std::pow(ps / pd, 1.0 / kappa));
    }
    return isentropic + lossPower() + volumeRatioLoss;
}

double TComp::Rating::efficiencyCurrent(double power) const {
    const auto& C = rec.blockC;
    const double reactive = C[0] + C[1] * power + C[2] * power * power;
    // All-zero first coefficients mean the record has no current data, and the current is 0.
    if (C[0] + C[1] + C[2] == 0.0) return 0.0;
    // C[3] is used as the voltage when it is at least 10; otherwise the supply voltage is used.
    const double u = C[3] >= 10.0 ? C[3] : static_cast<double>(voltage);
    const double active = u > 0.0 ? power * 1000.0 / (u * kSqrt3) : 0.0;
    return std::sqrt(reactive * reactive + active * active);
}

int TComp::Rating::evaluate() {
    const int kind = rec.dataKind;
    const std::uint16_t units = rec.unitFlags;
    const bool dewPolynomial = (units & 4) != 0;
    auto polynomialCurrent = [&](double rawPower) {
        if (!currentAllowed()) return 0.0;
        if (controlKind == 3 || controlKind == 4) return currentFromPower(rawPower);
        double amps = Polynomial10(rec.blockC, S, D);
        if ((controlKind == 1 || controlKind == 2) && control) amps += additive(control->record.I, S, D);
        return amps;
    };
    // Any of the two low power-unit bits set scales power by 0.001.
    const bool powerInW = (rec.powerUnit & 0x3) != 0;

    switch (kind) {
    case 5:
        return notPhysical();
    case 0:
    case 10: {
        // Efficiency model: swept volume times efficiency gives the volume flow, the rating gas
        // density gives the mass flow, and dhRat gives the capacity.
        etaV = efficiencyVolumetric();
        volume = etaV * rec.displacement;
        m = volume / refr.VapourVolume(ps, trat);
        q = m * dhRat;
        w = efficiencyPower(m, volume);
        current = efficiencyCurrent(w);
        break;
    }
    case 1:
    case 11: {
        // Unit bit 4 feeds dew temperatures to the polynomials; otherwise the mid-point values are
        // used.
        S = dewPolynomial ? tsDew : sPoly;
        D = dewPolynomial ? tdDew : dPoly;
        const double tc = D + 273.15, te = S + 273.15;
        const double root = std::sqrt(ps);
        auto nineTerm = [&](const std::array<double, 10>& a) {
            return a[0] + a[1] * tc + a[2] * te + a[3] * pd + a[4] * ps + a[5] * te * tc + a[6] * pd * ps +
                   a[7] * pd / root + a[8] * root;
        };
        q = correctCapacity(nineTerm(rec.blockA), te, tc);
        // Only a unit-flags value of exactly 1 scales the capacity.
        if (units == 1) q *= 0.001;
        m = q / dhRat;
        volume = refr.VapourVolume(ps, trat) * m;
        etaV = volume / sweptVolume;
        const double rawPower = correctPower(nineTerm(rec.blockB), te, tc);
        if (!currentAllowed())
            current = 0.0;
        else if (controlKind == 3 || controlKind == 4)
            current = currentFromPower(rawPower);
        else
            current = nineTerm(rec.blockC);
        w = rec.powerUnit == 1 ? rawPower * 0.001 : rawPower;
        break;
    }
    case 2:
    case 12:
    case 3:
    case 4: {
        S = dewPolynomial ? tsDew : sPoly;
        D = dewPolynomial ? tdDew : dPoly;
        if ((units & 1) != 0) {
            // Unit bit 1 means Fahrenheit inputs (0 °C becomes 32), and the capacity is converted
            // back with the Btu factor.
            S = S * 1.8 + 32.0;
            D = D * 1.8 + 32.0;
        }
        q = correctCapacity(Polynomial10(rec.blockA, S, D), S, D);
        if ((units & 1) != 0)
            q /= kBtuPerHourPerKW;
        else if ((units & 2) != 0)
            q *= 0.001;
        const double rawPower = correctPower(Polynomial10(rec.blockB, S, D), S, D);
        current = polynomialCurrent(rawPower);
        w = powerInW ? rawPower * 0.001 : rawPower;

        if (kind == 3) {
            // The polynomial gives the intermediate saturated (dew) temperature.
            ti = correctMassFlow(Polynomial10(rec.blockD, S, D), S, D);
            if ((units & 1) != 0) ti = (ti - 32.0) / 1.8;
            pi = refr.DewPressure(ti);
            // The liquid leaving the economiser is taken 5 K above the bubble point at the
            // intermediate pressure.
            tlo = refr.BubbleTemperature(pi) + 5.0;
            m = q / (refr.VapourEnthalpy(ps, trat) - refr.LiquidEnthalpy(pd, tlo));
            hasIntermediate = true;
        } else if (kind == 4) {
            // The polynomial gives the mass flow; the liquid leaving the economiser follows.
            m = correctMassFlow(Polynomial10(rec.blockD, S, D), S, D);
            if (rec.massFlowUnit == 1)
                m *= kKgPerSecondPerLbPerHour;
            else if (rec.massFlowUnit == 2)
                m *= 0.001;
            // The leaving liquid enthalpy is the rating suction enthalpy less capacity per mass
            // flow; the intermediate pressure sits at its temperature minus 5 K.
            const double hLeaving = refr.VapourEnthalpy(ps, trat) - q / m;
            tlo = refr.LiquidTemperatureAtEnthalpy(hLeaving, pd);
            pi = refr.BubblePressure(tlo - 5.0);
            ti = refr.DewTemperature(pi);
            hasIntermediate = true;
        } else {
            m = q / dhRat;
        }
        volume = refr.VapourVolume(ps, trat) * m;
        etaV = volume / sweptVolume;
        break;
    }
    case 6: {
        // Transcritical CO2: polynomials in evaporating temperature and discharge pressure.
        S = tsDew;
        D = pd;
        // The mass flow comes first, and the capacity follows from it with dhRat.
        m = correctMassFlow(Polynomial10(rec.blockD, S, D), S, D);
        q = m * dhRat;
        volume = refr.VapourVolume(ps, trat) * m;
        etaV = volume / sweptVolume;
        double rawPower = Polynomial10(rec.blockB, S, D);
        if ((controlKind == 1 || controlKind == 2) && control) rawPower += additive(control->record.P, S, D);
        current = polynomialCurrent(rawPower);
        w = powerInW ? rawPower * 0.001 : rawPower;
        break;
    }
    default:
        return status::kUnknownDataKind;
    }

    // The power limit applies only to the efficiency-model kinds 0 and 10.
    if ((kind == 0 || kind == 10) && rec.maxPowerInput > 0.0 && w >= rec.maxPowerInput) return status::kPowerTooHigh;
    // The data's own verdict before the properties': a capacity of nothing is the data's.
    if (finite(q) && !(q > 0.01)) return notPhysical();
    if (refr.anyFailed()) return property();
    if (!finite(q) || !finite(m) || !finite(w) || !finite(current) || !finite(etaV)) return status::kNoCalculation;
    return 0;
}

int TComp::Rating::correct() {
    const int kind = rec.dataKind;
    // The actual entering liquid enthalpy; for supercritical CO2 it is the gas enthalpy at the
    // cooler outlet.
    hIn = supercritical ? refr.VapourEnthalpy(pd, tliq) : refr.LiquidEnthalpy(pd, tliq);
    const double k2 = rec.suctionCorrection2;

    double hsg = 0.0;
    // The volumetric correction runs only when the actual suction gas differs from the rating one.
    if (std::abs(tsg - trat) > kSameTemperature) {
        hsg = refr.VapourEnthalpy(ps, tsg);
        double f = 1.0;
        bool ok = true;
        // typeCode 9 leaves the efficiency unchanged; only the gas density and enthalpy at the
        // actual temperature change the result.
        if (rec.typeCode == 9) {
            f = 1.0;
        } else if (k2 != 0.0f) {
            // The special correction: the k2 correction of the data, unless the discharge at the
            // actual suction gas stays below 135 °C, in which case the correction is split at a
            // suction temperature T* below the actual one.
            auto dischargeWith = [&](double factor) {
                // Estimates the discharge temperature for a trial factor: mass flow at the actual
                // gas density, with 95 % of the power taken as enthalpy rise.
                const double massFlow = (etaV / factor) * sweptVolume / refr.VapourVolume(ps, tsg);
                return refr.VapourTemperatureAtEnthalpy(w * 0.95 / massFlow + hsg, tliq, pd);
            };
            const double f1 = VolEffCorrection(tsg, trat, k2, etaV, &ok);
            // If the discharge at the full k2 correction already reaches 135 °C, the reciprocal of
            // that factor is used.
            if (dischargeWith(f1) >= kDischargeLimit) {
                f = 1.0 / f1;
            } else {
                double tStar = tsg;
                // T* drops 1 K at a time while the discharge stays above 135 °C and T* stays above
                // dew, for at most 200 steps.
                for (int step = 0; step < kMaxSpecialSteps; ++step) {
                    tStar -= 1.0;
                    bool stepOk = true;
                    const double factor = VolEffCorrection(tStar, trat, k2, etaV, &stepOk);
                    ok = ok && stepOk;
                    if (!(dischargeWith(factor) > kDischargeLimit && tStar > tsDew)) break;
                }
                bool gOk = true, fOk = true;
                const double g = VolEffCorrection(tStar, trat, k2, etaV, &gOk);
                // The split correction: k2 from the rating temperature to T*, then the standard
                // coefficient from T* to the actual gas on the efficiency divided by g, and the
                // result divided by g.
                f = VolEffCorrection(tsg, tStar, rec.suctionCorrection, etaV / g, &fOk) / g;
                ok = ok && gOk && fOk;
            }
        } else {
            f = VolEffCorrection(tsg, trat, rec.suctionCorrection, etaV, &ok);
        }
        // Any unsolved Newton correction fails the whole point.
        if (!ok || !finite(f)) return status::kNoCalculation;
        etaVOut = etaV * f;
        mOut = etaVOut * sweptVolume / refr.VapourVolume(ps, tsg);
    } else {
        hsg = refr.VapourEnthalpy(ps, trat);
        etaVOut = etaV;
        mOut = m;
    }
    // Capacity is the corrected mass flow times the rise from entering liquid to actual suction
    // gas.
    qOut = mOut * (hsg - hIn);
    wOut = w;
    iOut = current;
    // Only kind 0 recomputes power and current; kind 10 keeps the values from evaluate.
    if (kind == 0) {
        // The efficiency model's power at the corrected mass flow; the volume-ratio loss keeps
        // the rating volume flow.
        wOut = efficiencyPower(mOut, volume);
        iOut = efficiencyCurrent(wOut);
    }
    // The multipliers apply after correction, and the capacity multiplier scales the mass flow
    // too.
    wOut *= comp.powerFactor_;
    iOut *= comp.currentFactor_;
    mOut *= comp.capacityFactor_;
    qOut *= comp.capacityFactor_;
    if (!finite(mOut) || !finite(qOut) || !finite(wOut)) return status::kNoCalculation;
    if (!(mOut > 0.0)) return notPhysical();

    // Discharge temperature.
    if ((rec.optionFlags & 1) != 0) {
        tDis = refr.IsentropicDischargeTemperature(pd, ps, tliq, tsg);
        if (refr.errorCode() != 0) tDis = kDischargeFallback;
    } else {
        // Energy balance with 95 % of the power into the gas. The result is capped at 135 °C when
        // k2 is set or option bit 16 is on.
        tDis = refr.VapourTemperatureAtEnthalpy(wOut * 0.95 / mOut + hsg, tliq, pd);
        if (tDis > kDischargeLimit && (k2 != 0.0f || (rec.optionFlags & 16) != 0))
            tDis = kDischargeLimit;
        else if (refr.errorCode() != 0)
            tDis = kDischargeFallback;
    }
    if (refr.errorCode() != 0 || refr.anyFailed()) return property();
    // Only family 67 fails on the record's maximum discharge temperature.
    if (comp.familyNumber() == 67 && tDis > rec.maxDischargeTemp) return status::kDischargeTooHot;

    const double hDischarge = refr.VapourEnthalpy(pd, tDis);
    const double hSaturatedLiquid = supercritical ? refr.VapourEnthalpy(pd, tliq) : refr.LiquidEnthalpy(pd, tdBub);
    // qHr starts from saturated liquid and qH from the actual liquid.
    qHr = mOut * (hDischarge - hSaturatedLiquid);
    qH = mOut * (hDischarge - hIn);
    const double tIs = refr.IsentropicDischargeTemperature(pd, ps, tliq, tsg);
    // Isentropic efficiency in percent; 0 when power is 0.
    etaIs = wOut != 0.0 ? 100.0 * mOut * (refr.VapourEnthalpy(pd, tIs) - hsg) / wOut : 0.0;
    pf = powerFactorOf(wOut, iOut);
    tliqOut = tliq;
    if (refr.anyFailed()) return property();
    return 0;
}

void TComp::Rating::writeResults() {
    Results& r = comp.results_;
    r[11] = qH;
    r[1] = qOut;
    if (!c.useAll) {
        double usefulRatio = ratio;
        if (comp.HasVapourInjection()) {
            // The useful-superheat ratio from the liquid the compressor's own balance gives.
            const double te = refr.glideLetter() == 'N' ? c.evapTemp : refr.DewTemperature(ps);
            // The ratio comes from the actual return gas over the useful superheat; a ratio of
            // 1.05 turns a capacity of 10.5 into 10.
            usefulRatio = (refr.VapourEnthalpy(ps, c.returnGasTemp) - hIn) /
                          (refr.VapourEnthalpy(ps, te + c.usefulSuperheat) - hIn);
        }
        if (usefulRatio > 1.0) r[1] = qOut / usefulRatio;
    }
    r[2] = wOut;
    r[3] = iOut;
    // A COP of -1 marks zero power.
    r[4] = wOut != 0.0 ? r[1] / wOut : -1.0;
    r[5] = etaVOut * 100.0;
    r[6] = etaIs;
    r[7] = mOut * 1000.0;
    r[8] = qHr;
    r[10] = tDis;
    r[12] = tliqOut;
    r[13] = pf;
    // Economiser capacity and injection mass flow are clamped at zero.
    r[19] = std::max(qEcon, 0.0);
    r[21] = ps;
    r[22] = pd;
    r[24] = std::max(mInj * 1000.0, 0.0);
    r[26] = pInter;
    // Intermediate saturation temperatures are written only when an intermediate pressure was
    // found.
    if (pInter > 0.0) {
        r[14] = refr.DewTemperature(pInter);
        r[25] = refr.BubbleTemperature(pInter);
    }
}

}  // namespace tavrel
