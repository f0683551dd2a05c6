// The condenser balance of a set of running compressors and the capacity step with its air-flow
// strategy.
#include "core/translation.h"
#include "engine/comp.h"
#include "studies/iplv_internal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tavrel::iplv_detail {

namespace {

// A rating whose magnitude is below this counts as no condenser at all, so BalanceSet refuses with
// kNoCondenser instead of dividing the heat rejection by a near-zero rating.
constexpr double kMinRating = 0.001;  // kW/K
// The iteration stops once two successive condensing temperatures differ by at most this. After
// kMaxRounds further averaging rounds without that, the balance ends as kNoBalance.
constexpr double kConverged = 0.005;  // K
constexpr int kMaxRounds = 20;

// Totals of the running compressors at one condensing temperature; status holds the first negative
// status met, or 0.
struct Sums {
    int status = 0;
    double capacity = 0, power = 0, current = 0, heatRejection = 0;
};

// Writes the condensing temperature into both fields of the shared record w.c so that every
// compressor is rated at the same point. A thrown exception counts as kFault. A failing compressor
// adds nothing to the sums, and the others are still rated.
Sums RateAll(Work& w, const std::vector<TComp*>& running, double condensing) {
    w.c.condTemp = w.c.satDischargeTemp = condensing;
    Sums s;
    for (TComp* comp : running) {
        int status = kFault;
        try {
            status = comp->Calculate(w.c, 0);
        } catch (...) {
            status = kFault;
        }
        if (status < 0) {
            // Only the first failure is kept; later ones do not overwrite it.
            if (s.status >= 0) s.status = status;
            continue;
        }
        s.capacity += comp->GetValue(1);
        s.power += comp->GetValue(2);
        s.current += comp->GetValue(3);
        s.heatRejection += comp->GetValue(8);
    }
    return s;
}

}  // namespace

// Finds the condensing temperature at which the compressors' heat rejection equals rating ×
// (condensing − ambient). It then applies the condensing floor, rescales the fan power and returns
// the totals with the fan added to the power.
Balance BalanceSet(Work& w, const std::vector<TComp*>& running, double rating, double fan, double ambient,
                   bool twoCircuits, bool logLines) {
    Balance b;
    b.rating = rating;
    b.fan = fan;
    if (logLines) {
        w.log("Calculating ....");
        w.log("Rating = " + F3(rating));
        std::string names;
        for (TComp* comp : running) names += (names.empty() ? "" : "  ") + comp->name();
        w.log(names);
    }
    if (std::fabs(rating) < kMinRating) {
        b.status = kNoCondenser;
        w.fail(b.status);
        return b;
    }
    // Starting guess, at least 5 K above ambient and never below 30 °C: ambient 20 gives 30,
    // ambient 32 gives 37.
    double tc = std::max(ambient + 5.0, 30.0);
    Sums s;
    for (int round = 0;; ++round) {
        s = RateAll(w, running, tc);
        if (s.status < 0) break;
        // The condensing temperature that this rating needs to reject the current heat: 60 kW at 2
        // kW/K and 25 °C ambient gives 55 °C.
        const double next = s.heatRejection / rating + ambient;
        if (!std::isfinite(next)) {
            s.status = kNoBalance;
            break;
        }
        if (std::fabs(tc - next) <= kConverged) break;
        if (round >= kMaxRounds) {
            s.status = kNoBalance;
            break;
        }
        // A damped step halfway to the target (35 and 55 give 45), so that the heat rejection,
        // which changes with the condensing temperature, does not make the guess oscillate.
        tc = (tc + next) / 2.0;
    }

    const double floor = w.floorAt(ambient);
    // The floor applies when the balance settles below it, or when the rating failed with status
    // -1 or -3.
    const bool low = s.status == -1 || s.status == -3 || (s.status >= 0 && tc < floor);
    // With two circuits the floor is used only when it lies above ambient. The condensing
    // temperature is then pinned at the floor.
    if (low && (!twoCircuits || floor > ambient)) {
        tc = floor;
        s = RateAll(w, running, tc);
        if (floor != ambient) {
            // The rating that would reject the heat across floor − ambient, i.e. a reduced air
            // flow. Fan power follows it by the kFanExponent law. The guard above avoids dividing
            // by zero.
            const double effective = s.heatRejection / (floor - ambient);
            b.fan = b.fan * std::pow(effective / rating, kFanExponent);
            b.rating = effective;
        }
    }
    // Fan power scales with the ratio of absolute temperatures. A point condensing at 35 °C
    // against 45 °C at full load raises it by about 3 %.
    if (s.status >= 0) b.fan = b.fan * (w.in.condensing + kKelvin) / (tc + kKelvin);
    // Status 1 is reported as success, and the result is limited to -25 … 3.
    b.status = std::clamp(s.status == 1 ? 0 : s.status, -25, 3);
    if (!std::isfinite(b.fan) || !std::isfinite(b.rating)) b.status = kFault;
    b.capacity = s.capacity;
    b.power = s.power + b.fan;
    b.current = s.current;
    b.condensing = tc;
    w.fail(b.status);
    if (logLines) {
        if (b.status >= 0) {
            w.log("Capacity = " + F3(b.capacity));
            w.log("Cond Temp = " + F3(b.condensing));
            w.log("Evap Temp = " + F3(w.c.satSuctionTemp));
            w.log("Fan power = " + F3(b.fan));
            w.log("Compressor Absorbed Power = " + F3(b.compressorPower()));
            w.log("Current = " + F3(b.current));
            const double evap = w.dewPressure(w.c.satSuctionTemp);
            // The ratio is left empty when the evaporating dew pressure is not positive.
            w.log("Pressure ratio = " + (evap > 0.0 ? F3(w.dewPressure(b.condensing) / evap) : std::string()));
        } else {
            w.log(StatusText(b.status));
        }
    }
    return b;
}

// Rates one capacity step, the compressors in `running`, under the air-flow strategy. "Stepped"
// gives count/total of the full fan power: 2 of 3 compressors with 3 kW of fans gives 2 kW.
// "Minimum Power" and "Maximum COP" lower the fans in twentieths until the result stops improving.
// Other strategies keep the full fans and rating.
Balance StepBalance(Work& w, const std::vector<TComp*>& running, int count, int total, double fullRating,
                    double fullFan, double ambient, bool twoCircuits, const std::string& announce) {
    const IplvAirFlow flow = w.in.airFlow;
    // Balance detail lines are logged only for two circuits; the fan-reduction lines below are
    // always logged.
    const bool logLines = twoCircuits;
    double fan = fullFan;
    double rating = fullRating;
    // The rating follows the fan power by the kRatingExponent power law; with no fan power the
    // full rating is kept.
    auto ratingFor = [&](double f) { return fullFan > 0.0 ? fullRating * std::pow(f / fullFan, kRatingExponent) : fullRating; };
    if (flow == IplvAirFlow::Stepped && total > 0) {
        fan = fullFan * count / total;
        rating = ratingFor(fan);
    }
    Balance b = BalanceSet(w, running, rating, fan, ambient, twoCircuits, logLines);
    const bool minPower = flow == IplvAirFlow::MinimumPower;
    // The negated test also returns when the full fan power is NaN.
    if (!(minPower || flow == IplvAirFlow::MaximumCop) || !(fullFan > 0.0)) return b;

    // One line of the fan reduction; the fan power written is the fans' setting.
    auto line = [&](const Balance& r, double setting, const char* td) {
        const std::string tail = fmt::format("COP={:.3f} Fan={:.3f} Rate={:.3f}{}TD={:.3f} Cond Temp={:.3f}", r.cop(), setting,
                                             r.rating, td, r.condensing - ambient, r.condensing);
        return minPower ? fmt::format("Total power={:.3f} ", r.power) + tail : tail;
    };
    w.log("With " + std::to_string(count) + announce);
    w.log(line(b, fan, " "));
    // One twentieth of the full fan power: 2 kW of fans gives 0.1 kW steps.
    const double step = fullFan / 20.0;
    Balance previous = b;
    for (;;) {
        fan -= step;
        // Stops before the fans reach zero; the negated test also stops on NaN.
        if (!(fan > 1e-12)) break;
        const Balance r = BalanceSet(w, running, ratingFor(fan), fan, ambient, twoCircuits, logLines);
        w.log(line(r, fan, "  "));
        // Each setting is compared with the last accepted one, not with the first.
        const bool better = minPower ? r.power < previous.power : r.cop() > previous.cop();
        if (!better || r.status < 0) break;
        previous = r;
    }
    // The loop leaves `fan` one step below the last accepted setting, so one step is added back:
    // with 0.1 kW steps, if 1.7 is worse than 1.8 the result is 1.8. If the first reduction
    // already fails, this returns the starting setting.
    fan = std::min(fan + step, fullFan);
    // A setting of a whole number of twentieths, whatever the rounding of the steps.
    fan = std::round(fan / step) * step;
    // The chosen setting is balanced again, so the returned balance and the final log line
    // describe exactly that setting.
    b = BalanceSet(w, running, ratingFor(fan), fan, ambient, twoCircuits, logLines);
    w.log(minPower ? "Minimum total power" : "Maximum COP");
    w.log(line(b, fan, " "));
    w.log("");
    return b;
}

}  // namespace tavrel::iplv_detail
