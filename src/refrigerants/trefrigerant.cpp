/*
 * Implements the Trefrigerant catalogue entry. Each property method guards its inputs, asks the
 * shared FastProperties engine, and passes the outcome through finish, which sets lastFailed, the
 * sticky anyFailed and, for vapour calls, error code -1. Carbon dioxide takes its own path: below
 * its lowest saturation temperature or pressure it answers with the limit, above critical it
 * fails, and its bubble calls reuse the dew calls. Composite methods chain these calls and track
 * failures across them, and secant searches invert entropy or enthalpy in temperature. The
 * critical point is fetched lazily.
 */
#include "refrigerants/trefrigerant.h"

#include "refrigerants/eos/pure_fluid_model.h"
#include "refrigerants/fast/fast_properties.h"
#include "refrigerants/fluid_factory.h"

#include <cctype>
#include <cmath>
#include <utility>

namespace tavrel {

namespace {

// These function-local statics are shared by every entry, so setSuffixes changes DisplayName's
// output for all refrigerants at once.
std::string& midPointSuffix() {
    static std::string text = "Mid Point";
    return text;
}
std::string& dewPointSuffix() {
    static std::string text = "Dew Point";
    return text;
}

// Carbon dioxide: below these the saturation calls answer with the limit itself.
constexpr double kCarbonDioxideLowestTemperature = -56.0;  // °C
constexpr double kCarbonDioxideLowestPressure = 5.2;       // bar
// Carbon dioxide vapour calls reach this pressure (the supercritical gas cooler side), bar.
constexpr double kCarbonDioxideHighestPressure = props::FastProperties::kDensePmax;

// The secant searches.
constexpr double kSecantTolerance = 0.00001;
// When this many steps pass without converging, secant returns 0 with error code -6.
constexpr int kSecantSteps = 100;
// The vapour searches start 0.1 K above their first point, and the liquid search starts 0.1 K
// below it.
constexpr double kSecantOffset = 0.1;  // K between the two start points

// Only R410A gets an upper limit; AboveUpperLimit compares strictly, so 67.5 itself is not above
// it.
constexpr double kR410AUpperLimit = 67.5;  // °C

// Any case is accepted: 'g' and 'G' both become 'D', and every other letter is stored uppercased,
// so 'm' becomes 'M'.
char normalisedGlideLetter(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return upper == 'G' ? 'D' : upper;
}

}  // namespace

Trefrigerant::Trefrigerant(std::string name, std::int16_t number, char glideLetter, float isentropicExponent)
    : name_(std::move(name)),
      number_(number),
      glideLetter_(normalisedGlideLetter(glideLetter)),
      isentropicExponent_(isentropicExponent) {
    // A name unknown to the engine leaves props_ null instead of being rejected; every property
    // call then fails through finish.
    props_ = props::sharedFastProperties(name_);
    if (NameIs("R410A")) {
        hasUpperLimit_ = true;
        upperLimit_ = kR410AUpperLimit;
    }
}

Trefrigerant::~Trefrigerant() = default;

// The critical point is taken from the engine when first asked for: a blend's costs a search, and
// a catalogue binds every refrigerant it lists while a session uses a few.
void Trefrigerant::loadCritical() const {
    if (criticalLoaded_) return;
    // The flag is set before the null check, so an unbound entry keeps zeros and never retries.
    criticalLoaded_ = true;
    if (!props_) return;
    criticalTemperature_ = props_->criticalTemperature();
    criticalPressure_ = props_->criticalPressure();
    if (isCarbonDioxide()) {
        // The second critical value of carbon dioxide: its critical density, kg/m3.
        if (const auto* pure = dynamic_cast<const props::PureFluidModel*>(&props_->model()))
            criticalValue2_ = pure->criticalDensity();
    }
}

double Trefrigerant::criticalPressure() const {
    loadCritical();
    return criticalPressure_;
}

double Trefrigerant::criticalTemperature() const {
    loadCritical();
    return criticalTemperature_;
}

double Trefrigerant::criticalValue2() const {
    loadCritical();
    return criticalValue2_;
}

void Trefrigerant::setSuffixes(std::string midPoint, std::string dewPoint) {
    midPointSuffix() = std::move(midPoint);
    dewPointSuffix() = std::move(dewPoint);
}

// Records the outcome of one property call and returns its result (0 after a failure).
double Trefrigerant::finish(bool ok, double value, bool vapourSide) {
    // A non-finite value counts as a failure even when the engine reported success. A success
    // clears lastFailed but never clears anyFailed.
    lastFailed_ = !ok || !std::isfinite(value);
    if (!lastFailed_) return value;
    anyFailed_ = true;
    // Only vapour-side failures set error code -1; saturation and liquid failures leave the code
    // unchanged.
    if (vapourSide) errorCode_ = -1;
    return 0.0;
}

// ---- saturation -------------------------------------------------------------------------------

double Trefrigerant::DewPressure(double t) {
    double p = 0.0;
    if (!props_ || !std::isfinite(t)) return finish(false, 0.0, false);
    if (isCarbonDioxide()) {
        // Above the critical temperature there is no saturation, so the call fails. Below the
        // lowest temperature it succeeds with 5.2 bar, so t = -60 returns 5.2.
        if (t > criticalTemperature()) return finish(false, 0.0, false);
        if (t < kCarbonDioxideLowestTemperature) return finish(true, kCarbonDioxideLowestPressure, false);
    }
    const bool ok = props_->dewPressure(t, p);
    return finish(ok, p, false);
}

double Trefrigerant::BubblePressure(double t) {
    // Carbon dioxide's bubble and dew points coincide here, so it shares the dew call's limits and
    // critical check.
    if (isCarbonDioxide()) return DewPressure(t);
    double p = 0.0;
    if (!props_ || !std::isfinite(t)) return finish(false, 0.0, false);
    const bool ok = props_->bubblePressure(t, p);
    return finish(ok, p, false);
}

double Trefrigerant::DewTemperature(double p) {
    double t = 0.0;
    if (!props_ || !std::isfinite(p)) return finish(false, 0.0, false);
    if (isCarbonDioxide()) {
        if (p > criticalPressure()) return finish(false, 0.0, false);
        if (p < kCarbonDioxideLowestPressure) return finish(true, kCarbonDioxideLowestTemperature, false);
    }
    const bool ok = props_->dewTemperature(p, t);
    return finish(ok, t, false);
}

double Trefrigerant::BubbleTemperature(double p) {
    if (isCarbonDioxide()) return DewTemperature(p);
    double t = 0.0;
    if (!props_ || !std::isfinite(p)) return finish(false, 0.0, false);
    const bool ok = props_->bubbleTemperature(p, t);
    return finish(ok, t, false);
}

double Trefrigerant::MeanPressure(double t) {
    const double dew = DewPressure(t);
    // The flag is captured between the calls because the second call overwrites it; the mean fails
    // if either side failed. Dew 4.0 and bubble 4.6 bar give 4.3.
    const bool failed = lastFailed_;
    const double bubble = BubblePressure(t);
    return finish(!failed && !lastFailed_, 0.5 * (dew + bubble), false);
}

double Trefrigerant::MeanTemperature(double p) {
    const double bubble = BubbleTemperature(p);
    const bool failed = lastFailed_;
    const double dew = DewTemperature(p);
    return finish(!failed && !lastFailed_, 0.5 * (bubble + dew), false);
}

// ---- liquid and vapour ------------------------------------------------------------------------

double Trefrigerant::LiquidEnthalpy(double p, double t) {
    double h = 0.0;
    if (!props_ || !std::isfinite(t)) return finish(false, 0.0, false);
    if (!isCarbonDioxide()) {
        const bool ok = props_->liquidEnthalpy(t, h);
        return finish(ok, h, false);
    }
    // Carbon dioxide: the liquid at p and t. Below the critical pressure a temperature at or
    // above the bubble point (less 0.01 K) gives the saturated liquid at min(t, bubble point);
    // at or above the critical pressure the dense fluid at p and t.
    if (!std::isfinite(p) || !(p > 0.0)) return finish(false, 0.0, false);
    // Pressures above the engine's dense-fluid ceiling fail outright.
    if (p > kCarbonDioxideHighestPressure) return finish(false, 0.0, false);
    if (p < criticalPressure()) {
        double ts = 0.0;
        if (!props_->bubbleTemperature(p, ts)) return finish(false, 0.0, false);
        // Temperatures above ts - 0.01 are clamped to saturation. With ts = -5, t = -5.005 uses
        // the saturated liquid at -5.005 and t = 0 uses -5; t = -6 falls through to the liquid at
        // p and t.
        if (t > ts - 0.01) {
            const bool ok = props_->liquidEnthalpy(std::min(t, ts), h);
            return finish(ok, h, false);
        }
    }
    const bool ok = props_->liquidEnthalpyAt(p, t, h);
    return finish(ok, h, false);
}

// The engine computes h, s and v together and each vapour getter keeps one of them. This helper
// does not go through finish, so each caller records the outcome.
bool Trefrigerant::vapour(double p, double t, double& h, double& s, double& v) const {
    if (!props_ || !std::isfinite(p) || !std::isfinite(t)) return false;
    if (isCarbonDioxide() && p > kCarbonDioxideHighestPressure) return false;
    return props_->vapourState(p, t, h, s, v);
}

double Trefrigerant::VapourEnthalpy(double p, double t) {
    double h = 0.0, s = 0.0, v = 0.0;
    const bool ok = vapour(p, t, h, s, v);
    return finish(ok, h, true);
}

double Trefrigerant::VapourVolume(double p, double t) {
    double h = 0.0, s = 0.0, v = 0.0;
    const bool ok = vapour(p, t, h, s, v);
    return finish(ok, v, true);
}

double Trefrigerant::VapourEntropy(double p, double t) {
    double h = 0.0, s = 0.0, v = 0.0;
    const bool ok = vapour(p, t, h, s, v);
    return finish(ok, s, true);
}

// ---- mid-point rating of blends ---------------------------------------------------------------

double Trefrigerant::MidPointEvapPressure(double subcool, double tCond, double tEvap, double& pCondMean) {
    bool failed = false;
    // track folds lastFailed after each call into failed, so one failure anywhere fails the result
    // even when later calls succeed.
    auto track = [&](double value) {
        failed = failed || lastFailed_;
        return value;
    };
    pCondMean = track(MeanPressure(tCond));
    const double tLiq = track(BubbleTemperature(pCondMean));
    // The inlet liquid is taken subcool kelvin below the bubble temperature at the mean condensing
    // pressure.
    const double hIn = track(LiquidEnthalpy(pCondMean, tLiq - subcool));
    const double pDew = track(DewPressure(tEvap));
    const double pBub = track(BubblePressure(tEvap));
    const double hBub = track(LiquidEnthalpy(pBub, track(BubbleTemperature(pDew))));
    const double hDew = track(VapourEnthalpy(pDew, tEvap));
    const double span = hDew - hBub;
    // A zero enthalpy span would divide by zero. Only a property failure zeroes pCondMean; a zero
    // span leaves it set.
    if (failed || span == 0.0) {
        if (failed) pCondMean = 0.0;
        return finish(false, 0.0, false);
    }
    // The result moves from dew toward bubble pressure by (hDew - hIn)/2 over the span. With pDew
    // 3.0, pBub 3.4, hDew 400, hIn 250 and hBub 200, the fraction is 75/200 = 0.375, giving 3.15.
    return finish(true, pDew + (pBub - pDew) * ((hDew - hIn) / 2.0) / span, false);
}

double Trefrigerant::MidPointEvapTemperature(double subcool, double pCond, double pEvap, double& tCondMean) {
    bool failed = false;
    auto track = [&](double value) {
        failed = failed || lastFailed_;
        return value;
    };
    const double tCondBub = track(BubbleTemperature(pCond));
    // The bubble temperature is reused, both for this mean and for the subcooled inlet below.
    tCondMean = 0.5 * (tCondBub + track(DewTemperature(pCond)));
    const double hIn = track(LiquidEnthalpy(pCond, tCondBub - subcool));
    const double tDew = track(DewTemperature(pEvap));
    const double tBub = track(BubbleTemperature(pEvap));
    const double hL = track(LiquidEnthalpy(pEvap, tBub));
    const double hV = track(VapourEnthalpy(pEvap, tDew));
    const double a = hIn - hL, b = (hV - hIn) / 2.0;
    if (failed || a + 2.0 * b == 0.0) {
        if (failed) tCondMean = 0.0;
        return finish(false, 0.0, false);
    }
    // a + 2b equals hV - hL, so the fraction places the enthalpy halfway between inlet and vapour
    // along the liquid-to-vapour span. With hL 200, hIn 250, hV 400, tBub -10 and tDew -5, the
    // fraction is 125/200 = 0.625, giving -6.875.
    return finish(true, tBub + (tDew - tBub) * (a + b) / (a + 2.0 * b), false);
}

// ---- secant searches --------------------------------------------------------------------------

// Secant iteration on f(x) = target from x0 and x1. A failed property call ends the search with
// the current estimate (its flags stay set); equal successive values end it with last-failed set;
// no convergence within the step limit gives error code -6 and 0. fAtResult receives f at the
// returned temperature where it is known.
template <typename F>
double Trefrigerant::secant(F&& f, double target, double x0, double x1, double* fAtResult) {
    auto report = [&](double fx) {
        if (fAtResult) *fAtResult = fx;
    };
    // Non-finite start points or target fail at once, and fAtResult gets 0.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(target)) {
        report(0.0);
        return finish(false, 0.0, false);
    }
    double f0 = f(x0);
    // An engine failure at a start point returns that point with the call's flags still set.
    if (lastFailed_) {
        report(0.0);
        return x0;
    }
    report(f0);
    if (std::abs(f0 - target) <= kSecantTolerance) return x0;
    double f1 = f(x1);
    if (lastFailed_) {
        report(0.0);
        return x1;
    }
    report(f1);
    if (std::abs(f1 - target) <= kSecantTolerance) return x1;
    for (int step = 0; step < kSecantSteps; ++step) {
        // Equal values would divide by zero, so the search stops at x1 and marks failure without
        // an error code.
        if (f1 == f0) {
            lastFailed_ = anyFailed_ = true;
            return x1;
        }
        // With target 1.8, x0 = 40, f0 = 1.75, x1 = 40.1 and f1 = 1.76, the step gives x2 = 40.1 +
        // 0.4 = 40.5.
        const double x2 = x1 - (f1 - target) * (x1 - x0) / (f1 - f0);
        if (!std::isfinite(x2)) {
            lastFailed_ = anyFailed_ = true;
            return x1;
        }
        const double f2 = f(x2);
        if (lastFailed_) {
            report(0.0);
            return x2;
        }
        report(f2);
        x0 = x1;
        f0 = f1;
        x1 = x2;
        f1 = f2;
        if (std::abs(f1 - target) <= kSecantTolerance) return x1;
    }
    // The returned 0 is not an estimate; callers must check the flags.
    errorCode_ = -6;
    lastFailed_ = anyFailed_ = true;
    report(0.0);
    return 0.0;
}

double Trefrigerant::IsentropicDischargeTemperature(double pDis, double pSuc, double tStart, double tSuc,
                                                    double* entropy) {
    if (entropy) *entropy = 0.0;
    // Supercritical carbon dioxide has no dew temperature to start from, so tStart seeds the
    // search. Otherwise the dew temperature at discharge pressure does, and tStart is ignored.
    const bool supercritical = isCarbonDioxide() && pDis >= criticalPressure();
    const double x0 = supercritical ? tStart : DewTemperature(pDis);
    if (!supercritical && lastFailed_) return x0;
    // The target is the suction vapour's entropy, which the search matches at discharge pressure.
    const double target = VapourEntropy(pSuc, tSuc);
    if (lastFailed_) return x0;
    return secant([&](double x) { return VapourEntropy(pDis, x); }, target, x0, x0 + kSecantOffset, entropy);
}

double Trefrigerant::VapourTemperatureAtEnthalpy(double h, double tStart, double p) {
    const bool supercritical = isCarbonDioxide() && p >= criticalPressure();
    const double x0 = supercritical ? tStart : DewTemperature(p);
    if (!supercritical && lastFailed_) return x0;
    return secant([&](double x) { return VapourEnthalpy(p, x); }, h, x0, x0 + kSecantOffset, nullptr);
}

double Trefrigerant::LiquidTemperatureAtEnthalpy(double h, double p) {
    const double x0 = BubbleTemperature(p);
    if (lastFailed_) return x0;
    // The liquid search starts at the bubble temperature and steps downward, into the subcooled
    // side.
    return secant([&](double x) { return LiquidEnthalpy(p, x); }, h, x0, x0 - kSecantOffset, nullptr);
}

double Trefrigerant::IsentropicPowerTerm(double factor, double pDis, double pSuc, double tStart, double tSuc) {
    const double tDis = IsentropicDischargeTemperature(pDis, pSuc, tStart, tSuc);
    bool failed = lastFailed_;
    const double hDis = VapourEnthalpy(pDis, tDis);
    failed = failed || lastFailed_;
    const double hSuc = VapourEnthalpy(pSuc, tSuc);
    failed = failed || lastFailed_;
    // Returns factor times the isentropic enthalpy rise; a failure in any step, or a non-finite
    // factor, fails the result.
    return finish(!failed && std::isfinite(factor), factor * (hDis - hSuc), false);
}

// ---- names ------------------------------------------------------------------------------------

std::string Trefrigerant::DisplayName(char choice) const {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(choice)));
    // Any glide letter except 'N' gets the mid-point suffix when 'M' is chosen. A 'D' entry gets
    // the dew-point suffix for every other choice, and 'N' entries always keep the plain name.
    if (glideLetter_ != 'N' && c == 'M') return name_ + " " + midPointSuffix();
    if (glideLetter_ == 'D' && c != 'M') return name_ + " " + dewPointSuffix();
    return name_;
}

bool Trefrigerant::NameIs(std::string_view text) const { return props::sameRefrigerantName(name_, text); }

bool Trefrigerant::AboveUpperLimit(double t) const { return hasUpperLimit_ && t > upperLimit_; }

}  // namespace tavrel
