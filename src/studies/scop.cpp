/*
 * Works out SCOPon by the bin method from test points A to F, either rated on a copy of a heat
 * pump or taken from declared values. CalculateScop validates the input and fixes the design load
 * and the bivalent temperature: one is given and the other derived, or both are given for declared
 * points. It then places each point on the load line, rates or fills it, and degrades it for
 * cycling. workBins reads capacity and COPbin for each bin through ScopValueAt's interpolation
 * between neighbouring points, adds electric backup for any shortfall, and sums heat and power.
 * The design load must be set before points are placed, and F is placed only once the bivalent
 * temperature is known.
 */
#include "studies/scop.h"

#include "core/translation.h"
#include "engine/heat_pump.h"
#include "studies/load_rating.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

// The speed matching of a variable-speed heat pump goes in steps of this many Hz.
constexpr float kScopSpeedStep = 10.0f;

bool finite(double x) { return std::isfinite(x); }

double valueOf(const ScopPoint& p, bool cap) { return cap ? p.cap : p.copBin; }

// Linear in the outdoor temperature through two points; the first point's value when both lie
// at the same temperature.
double along(const ScopPoint& from, const ScopPoint& to, double outdoor, bool cap) {
    const double a = valueOf(from, cap), b = valueOf(to, cap);
    if (to.temperature == from.temperature) return a;
    // Example: from 2 °C valued 4 to 7 °C valued 6, an outdoor 4 °C gives 4 + 2 × 2 / 5 = 4.8.
    return a + (b - a) * (outdoor - from.temperature) / (to.temperature - from.temperature);
}

// The capacity ratio, COPbin and part-load capacity of a point from its declared values.
void degrade(ScopPoint& p, double cc) {
    // The part-load values are cleared first, so a failed or unloaded point counts as zero in the
    // bins.
    p.cr = p.copBin = p.cap = 0;
    if (p.status < 0) {
        p.capacity = p.cop = p.power = 0;
        return;
    }
    if (!(p.load > 0)) return;
    // COPbin = COP × CR / (Cc × CR + 1 − Cc). With COP 4, CR 0.5 and Cc 0.9 it is 2 / 0.55 ≈ 3.64.
    // A point without capacity gets CR 1, which leaves the COP undegraded.
    p.cr = p.capacity > 0 ? std::min(1.0, p.load / p.capacity) : 1.0;
    p.copBin = p.cop * p.cr / (cc * p.cr + 1.0 - cc);
    p.cap = p.power * p.copBin;
}

// Where a point lies and what it is rated at.
void placePoint(ScopPoint& p, double outdoor, double waterOut, bool brine, const ScopResult& r,
                const ScopClimateRecord& climate) {
    p.used = true;
    p.temperature = outdoor;
    // This needs r.designLoad set already. With a design temperature of −10 °C, an outdoor −7 °C
    // gives (−7 − 16) / (−10 − 16) ≈ 0.885 of the design load.
    p.plr = ScopPartLoadRatio(outdoor, climate.designTemperature);
    p.load = r.designLoad * p.plr;
    p.source = brine ? 0.0 : outdoor;
    p.waterOut = waterOut;
}

// Rates the study's copy of the heat pump at a point: fixed speed at full load, variable speed
// matched to the load.
void ratePoint(ModelCopy& copy, const ScopInput& in, int productMode, bool variableSpeed, ScopPoint& p) {
    // The conditions are copied for each point, so in.conditions stays unchanged. Fixed speed
    // passes a load of 0, and variable speed passes the point's load, matched in steps of
    // kScopSpeedStep.
    TConditions c = in.conditions;
    c.hpSourceInTemp = static_cast<float>(p.source);
    c.hpWaterOutTemp = static_cast<float>(p.waterOut);
    const RatingResult r = RateToLoad(copy, c, productMode, variableSpeed ? p.load : 0.0, kScopSpeedStep);
    p.status = r.status;
    if (variableSpeed) p.speed = r.control.speedHz;
    // Values are read only from a successful rating; a failed one leaves them at zero, and degrade
    // clears them as well.
    if (p.status >= 0) {
        p.capacity = r.GetValue(11);
        p.cop = r.GetValue(4);
        p.power = r.GetValue(2);
    }
}

// Takes the result by value and marks it uncalculated, keeping whatever was filled in so far, such
// as the notes.
ScopResult refuse(ScopResult r, int status, std::string error) {
    r.status = status;
    r.error = std::move(error);
    r.calculated = false;
    return r;
}

bool validApplication(ScopApplication a) { return static_cast<int>(a) >= 0 && static_cast<int>(a) < kScopApplications; }
bool validClimate(ScopClimate c) { return static_cast<int>(c) >= 0 && static_cast<int>(c) <= 2; }

// The bins of the season over the points.
void workBins(ScopResult& r, const ScopClimateRecord& climate) {
    // Bin i lies at −30 + i °C. The sums add onto r's own, so this must run once on a freshly
    // built result.
    for (int i = 0; i < kScopBins; ++i) {
        ScopBin& b = r.bins[static_cast<std::size_t>(i)];
        b = ScopBin{};
        b.temperature = kScopFirstBin + i;
        b.hours = climate.hours[static_cast<std::size_t>(i)];
        b.demand = b.hours > 0 ? r.designLoad * ScopPartLoadRatio(b.temperature, climate.designTemperature) : 0.0;
        b.capacity = ScopValueAt(r, b.temperature, true);
        b.cop = ScopValueAt(r, b.temperature, false);
        b.backup = b.demand > b.capacity ? b.demand - b.capacity : 0.0;
        // Without a COP the heat pump covers nothing: the whole demand is direct heating.
        if (!(b.cop > 0)) b.backup = b.demand;
        if (b.hours > 0) {
            const double h = b.hours;
            b.heat = h * b.demand;
            // Example: 10 h with demand 5 kW, capacity 4 kW and COP 2.5 give backup 1 kW, heat 50
            // kWh, power 10 × (4 / 2.5 + 1) = 26 kWh and net 10 × (5 / 2.5 + 1) = 30 kWh.
            b.power = b.cop > 0 ? h * ((b.demand - b.backup) / b.cop + b.backup) : h * b.backup;
            b.net = b.cop > 0 ? h * b.demand / b.cop + h * b.backup : h * b.backup;
            r.backupEnergy += h * b.backup;
        }
        r.heatSum += b.heat;
        r.powerSum += b.power;
        r.netSum += b.net;
    }
    // Zero heat or zero power gives 0 instead of dividing by zero.
    r.directShare = r.heatSum != 0 ? 100.0 * r.backupEnergy / r.heatSum : 0.0;
    r.scopOn = r.powerSum > 0 ? r.heatSum / r.powerSum : 0.0;
}

}  // namespace

// The load reaches zero at 16 °C and the full design load at the design temperature; colder
// temperatures give ratios above 1.
double ScopPartLoadRatio(double outdoor, double designTemperature) { return (outdoor - 16.0) / (designTemperature - 16.0); }

bool ScopOperatingLimit(const THeatPump& hp, ScopClimate climate, ScopApplication application, bool variableOutlet,
                        double& tol) {
    // Brine sources are tested at a source of 0 °C, air sources at the outdoor temperature.
    const bool brine = hp.sourceKind == 'W';
    // The point is tested at the outlet and source temperature the study rates point E at.
    auto operable = [&](int t) {
        return hp.CheckEnvelopesAt(ScopOutletAt(climate, application, variableOutlet, t), brine ? 0.0 : t) == 0;
    };
    // A coarse search in 5 K steps from 15 °C down to −25 °C finds the first operable temperature,
    // then 1 K steps go down until one fails. Example: first operable at 0 °C, −1 operable, −2
    // not, giving tol = −1. Operable all the way down gives −29.
    int t = 15;
    while (t > -30 && !operable(t)) t -= 5;
    if (t <= -30) return false;
    while (t > -30 && operable(t)) t -= 1;
    tol = t + 1;
    return true;
}

double ScopBivalentFromLoad(const std::array<ScopPoint, kScopPoints>& p) {
    auto T = [&](int n) { return p[static_cast<std::size_t>(n)].temperature; };
    // The load the heat pump falls short of at a point (negative: capacity to spare).
    auto S = [&](int n) { return p[static_cast<std::size_t>(n)].load - p[static_cast<std::size_t>(n)].capacity; };
    // S is positive where the load exceeds the capacity; the bivalent point is where S crosses
    // zero.
    if (p[kScopD].capacity < p[kScopD].load) {
        // Short even at D: on along the line through C and D; where it runs parallel, D itself.
        if (S(kScopC) == S(kScopD)) return T(kScopD);
        // Example: S of 2 at C (7 °C) and 1 at D (12 °C) extrapolate to 12 + 5 × 1 / 1 = 17 °C.
        return T(kScopD) + (T(kScopD) - T(kScopC)) * S(kScopD) / (S(kScopC) - S(kScopD));
    }
    if (p[kScopA].capacity > p[kScopA].load) {
        // Capacity to spare at A already: back along the line through A and B, or A itself.
        if (S(kScopB) == S(kScopA)) return T(kScopA);
        // Example: S of −1 at A (−7 °C) and −3 at B (2 °C) give −7 − 9 × (−1) / (−2) = −11.5 °C.
        return T(kScopA) - (T(kScopB) - T(kScopA)) * S(kScopA) / (S(kScopB) - S(kScopA));
    }
    if (p[kScopA].load == p[kScopA].capacity) return T(kScopA);
    // From A onward, the first interval where S stops being positive holds the crossing. Example:
    // S of 1 at B (2 °C) and −1 at C (7 °C) give 2 + 5 × 1 / 2 = 4.5 °C.
    for (int n = kScopA; n < kScopD; ++n) {
        if (S(n + 1) > 0) continue;
        if (S(n + 1) == 0) return T(n + 1);
        return T(n) + (T(n + 1) - T(n)) * S(n) / (S(n) - S(n + 1));
    }
    return T(kScopD);
}

double ScopValueAt(const ScopResult& r, double t, bool cap) {
    const auto& P = r.points;
    // Below the operating limit the heat pump gives nothing, so workBins puts the whole bin on
    // backup.
    if (t < r.tol) return 0.0;
    // F counts only for fixed speed once it has been placed; variable speed never uses it.
    const bool withF = !r.variableSpeed && P[kScopF].used;
    if (t > kScopPointTemperatures[3]) {
        // Past D: the line through C and D, or, where the bivalent point lies above D, through D and F.
        if (!withF || P[kScopD].temperature >= r.tbiv) return along(P[kScopC], P[kScopD], t, cap);
        return along(P[kScopD], P[kScopF], t, cap);
    }
    if (withF && t == r.tbiv) return valueOf(P[kScopF], cap);
    if (t < kScopPointTemperatures[0]) return along(P[kScopE], P[kScopA], t, cap);
    // A to D lie at −7, 2, 7 and 12 °C. The point below t is lo and the next one is hi, and E
    // takes lo's place when that point lies below the operating limit.
    const int lower = t < 2 ? kScopA : t < 7 ? kScopB : kScopC;
    const ScopPoint* lo = &P[static_cast<std::size_t>(lower)];
    const ScopPoint* hi = &P[static_cast<std::size_t>(lower + 1)];
    if (lo->temperature < r.tol) lo = &P[kScopE];
    // F splits its interval when the bivalent temperature lies strictly inside it. Example: with
    // tbiv 3.5 °C, at t = 4 the interval B–C becomes F–C, and below 3.5 it becomes B–F.
    if (withF && r.tbiv > lo->temperature && r.tbiv < hi->temperature) (t >= r.tbiv ? lo : hi) = &P[kScopF];
    return along(*lo, *hi, t, cap);
}

ScopResult CalculateScop(const ScopInput& in) {
    ScopResult r;
    if (!validClimate(in.climate) || !validApplication(in.application))
        return refuse(r, scop_status::kBadInput, "choose a climate and an application");
    if (!finite(in.cc) || in.cc < 0.9 || in.cc > 1.0)
        return refuse(r, scop_status::kBadInput, "the cycling coefficient Cc must be from 0.9 to 1");
    const ScopClimateRecord& climate = ScopClimateRecordOf(in.climate);
    THeatPump* hp = in.heatPump;
    r.variableSpeed = hp ? hp->IsVariableSpeed() : in.variableSpeed;
    r.productMode = hp ? (hp->sourceKind == 'W' ? 7 : 8) : 0;
    const bool brine = hp && hp->sourceKind == 'W';
    // Declared points and variable speed always take the design load as given.
    const bool byLoad = !hp || in.byDesignLoad || r.variableSpeed;
    if (in.variableOutlet && ScopVariableOutletUsesBC(in.climate))
        r.notes.push_back(std::string("The ") + climate.name +
                          " climate has no point A: the variable outlet away from B, C and D follows the line through B and C");

    auto outletAt = [&](double t) { return ScopOutletAt(in.climate, in.application, in.variableOutlet, t); };
    auto inBins = [](double t) { return finite(t) && t >= kScopFirstBin && t < 16; };

    // The bivalent temperature is an input in bivalent mode and for declared points. It must lie
    // inside the bins, from −30 to below 16 °C.
    if (!byLoad || !hp) {
        if (!inBins(in.bivalent))
            return refuse(r, scop_status::kBadInput, "the bivalent temperature must be from -30 to below 16 °C");
        r.tbiv = in.bivalent;
    }
    if (byLoad) {
        if (!finite(in.designLoad) || !(in.designLoad > 0))
            return refuse(r, scop_status::kNoDesignLoad, "the design load must be above 0 kW");
        r.designLoad = in.designLoad;
    }

    if (!hp) {
        // The declared points.
        if (!finite(in.tol) || in.tol < -29 || in.tol > 15)
            return refuse(r, scop_status::kBadInput, "the operating limit TOL must be from -29 to 15 °C");
        r.tol = in.tol;
        // All six declared entries are checked, F included, even when F goes unused.
        for (std::size_t i = 0; i < kScopPoints; ++i) {
            const ScopDeclaredPoint& d = in.declared[i];
            if (!finite(d.capacity) || !finite(d.cop) || d.capacity < 0 || d.cop < 0)
                return refuse(r, scop_status::kBadInput, "a declared capacity or COP is negative or not a number");
        }
        const bool withF = in.declaredF && !r.variableSpeed;
        for (int i = 0; i < kScopPoints; ++i) {
            if (i == kScopF && !withF) break;
            ScopPoint& p = r.points[static_cast<std::size_t>(i)];
            // A to D sit at their fixed temperatures, E at the operating limit and F at the
            // bivalent temperature. Declared points are placed as air source.
            const double t = i < 4 ? kScopPointTemperatures[static_cast<std::size_t>(i)] : i == kScopE ? r.tol : r.tbiv;
            placePoint(p, t, i < 4 ? ScopOutletAtPoint(in.climate, in.application, in.variableOutlet, i) : outletAt(t), false, r,
                       climate);
            const ScopDeclaredPoint& d = in.declared[static_cast<std::size_t>(i)];
            p.capacity = d.capacity;
            p.cop = d.cop;
            p.power = d.cop > 0 ? d.capacity / d.cop : 0.0;
            // A point with no capacity or no COP counts as failed.
            p.status = d.cop > 0 && d.capacity > 0 ? 0 : -1;
            degrade(p, in.cc);
        }
    } else {
        ModelCopy copy(*hp);
        if (!byLoad) {
            // The design load from the capacity at the bivalent temperature.
            ScopPoint f;
            f.source = brine ? 0.0 : r.tbiv;
            f.waterOut = outletAt(r.tbiv);
            ratePoint(copy, in, r.productMode, false, f);
            if (f.status < 0)
                return refuse(r, scop_status::kFailsAtBivalent, Translate("strError") + " " + StatusText(f.status));
            // Scales the load line so that it meets the full-load capacity at tbiv. Example: 8 kW,
            // design −10 °C and tbiv 2 °C give 8 × 26 / 14 ≈ 14.9 kW, and its part-load ratio at 2
            // °C, 14/26, brings it back to 8 kW.
            r.designLoad = f.capacity * (16.0 - climate.designTemperature) / (16.0 - r.tbiv);
            if (!finite(r.designLoad) || !(r.designLoad > 0))
                return refuse(r, scop_status::kNoDesignLoad, "the heat pump has no capacity at the bivalent temperature");
        }
        double tol = 0;
        // The operating limit must be known before E is placed at it.
        if (!ScopOperatingLimit(*hp, in.climate, in.application, in.variableOutlet, tol))
            return refuse(r, scop_status::kBadTol, "Bad TOL");
        r.tol = tol;
        for (int i = 0; i <= kScopE; ++i) {
            ScopPoint& p = r.points[static_cast<std::size_t>(i)];
            const double t = i < 4 ? kScopPointTemperatures[static_cast<std::size_t>(i)] : r.tol;
            placePoint(p, t, i < 4 ? ScopOutletAtPoint(in.climate, in.application, in.variableOutlet, i) : outletAt(t), brine, r,
                       climate);
            ratePoint(copy, in, r.productMode, r.variableSpeed, p);
            degrade(p, in.cc);
        }
        // The bivalent point needs A to D already rated, and F needs the bivalent point, hence
        // this order.
        if (byLoad) r.tbiv = ScopBivalentFromLoad(r.points);
        if (!r.variableSpeed) {
            ScopPoint& f = r.points[kScopF];
            placePoint(f, r.tbiv, outletAt(r.tbiv), brine, r, climate);
            ratePoint(copy, in, r.productMode, false, f);
            degrade(f, in.cc);
        }
    }

    // A failed point sets the positive kPointFailed status, yet the season is still worked out
    // with that point counted as zero.
    for (const ScopPoint& p : r.points)
        if (p.used && p.status < 0) r.status = scop_status::kPointFailed;
    workBins(r, climate);
    // NaN or infinite sums refuse the result, even though the bins have been filled.
    if (!finite(r.heatSum) || !finite(r.powerSum) || !finite(r.netSum) || !finite(r.scopOn) || !finite(r.tbiv))
        return refuse(r, scop_status::kBadInput, "the season could not be worked out from these points");
    r.calculated = true;
    return r;
}

}  // namespace tavrel
