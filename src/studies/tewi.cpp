/*
 * Computes a system's lifetime warming impact from a TewiInput and finds the leak-check band of
 * its charge. CalculateTewi first runs CheckTewiInput and returns an all-zero result on any
 * refusal. It then sums the leakage and unrecovered-charge terms with the energy term, and passes
 * the charge's AR4 tonnes to LeakCheckFor.
 */
#include "studies/tewi.h"

#include "core/translation.h"

#include <cmath>

namespace tavrel {

// Bands include their lower edge: 50.0 t gives {50, 6, 12}, and 4.99 t gives the all-zero "no
// check" value.
LeakCheck LeakCheckFor(double tonnesCo2e) {
    if (tonnesCo2e >= 500.0) return {500.0, 3, 6};
    if (tonnesCo2e >= 50.0) return {50.0, 6, 12};
    if (tonnesCo2e >= 5.0) return {5.0, 12, 24};
    return {};
}

std::string CheckTewiInput(const TewiInput& in) {
    auto bad = [](double v, double lo, double hi) { return !std::isfinite(v) || v < lo || v > hi; };
    // A negative GWP is how an unknown refrigerant on the chosen basis is recognised.
    if (props::GwpValue(in.refrigerant, in.basis) < 0.0) return Translate("strTewiBadRefrig") + " " + in.refrigerant;
    if (bad(in.charge, 0.0, 1e6)) return Translate("strTewiBadCharge");
    if (bad(in.leakagePercent, 0.0, 100.0)) return Translate("strTewiBadLeakage");
    // Unlike the other ranges, the lifetime must be strictly above 0.
    if (!std::isfinite(in.lifetime) || in.lifetime <= 0.0 || in.lifetime > 100.0) return Translate("strTewiBadLifetime");
    if (bad(in.recovery, 0.0, 1.0)) return Translate("strTewiBadRecovery");
    if (bad(in.annualEnergy, 0.0, 1e12)) return Translate("strTewiBadEnergy");
    if (bad(in.emissionFactor, 0.0, 10.0)) return Translate("strTewiBadEmission");
    return {};
}

TewiResult CalculateTewi(const TewiInput& in) {
    TewiResult r;
    if (!CheckTewiInput(in).empty()) return r;
    r.gwp = props::GwpValue(in.refrigerant, in.basis);
    // For example, 10 kg at 5 % a year for 15 years with a GWP of 2000 gives 0.5 kg a year and
    // 2000·0.5·15 = 15000 kg CO2e of leakage.
    const double leakPerYear = in.charge * in.leakagePercent / 100.0;  // L, kg a year
    r.leakage = r.gwp * leakPerYear * in.lifetime;
    r.recoveryLoss = r.gwp * in.charge * (1.0 - in.recovery);
    r.direct = r.leakage + r.recoveryLoss;
    r.indirect = in.lifetime * in.annualEnergy * in.emissionFactor;
    r.total = r.direct + r.indirect;
    // The AR4 basis is always used here, whatever in.basis is, and the division turns kg into
    // tonnes. So 10 kg at GWP 2000 gives 20 t, which falls in the 12/24-month band.
    r.chargeCo2e = props::GwpValue(in.refrigerant, props::GwpBasis::AR4) * in.charge / 1000.0;
    r.leakCheck = LeakCheckFor(r.chargeCo2e);
    return r;
}

}  // namespace tavrel
