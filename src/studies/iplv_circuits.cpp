// Chillers of several compressors: one circuit on one condenser, or two circuits with a condenser
// each. At each part-load point the chiller switches between the two capacity steps around the
// demand; the smallest step cycles.
#include "core/translation.h"
#include "engine/comp.h"
#include "studies/iplv_internal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tavrel::iplv_detail {

namespace {

// Point names for the log and the capacity-shortfall note, indexed like kIplvLoads.
const char* const kPointNames[] = {"100%", "75%", "50%", "25%"};

struct FullLoad {
    double capacity = 0, power = 0, heatRejection = 0, current = 0;
};

// Every compressor at the full-load record; failed ones are left out of the sums.
FullLoad RateFullLoad(Work& w, const std::vector<TComp*>& compressors, int firstPosition, bool logLines,
                      std::vector<double>* capacities = nullptr) {
    // Every compressor is rated at the input's full-load condensing temperature and the 100 %
    // point. Unlike RateAll, this call does not catch exceptions.
    w.c.condTemp = w.c.satDischargeTemp = w.in.condensing;
    w.atPoint(0);
    FullLoad f;
    int position = firstPosition;
    for (TComp* comp : compressors) {
        const int status = comp->Calculate(w.c, 0);
        const double q = status >= 0 ? comp->GetValue(1) : 0.0;
        // A failed compressor still gets an entry, 0, so the entries stay aligned with the
        // compressors for the turn-off order.
        if (capacities) capacities->push_back(q);
        // Circuit A is numbered from 1 and circuit B from 5, the same numbers that the turn-off
        // order uses.
        if (logLines) w.log(std::to_string(position) + "  " + comp->name() + fmt::format("  {:.3f}", q));
        ++position;
        if (status < 0) continue;
        f.capacity += q;
        f.power += comp->GetValue(2);
        f.heatRejection += comp->GetValue(8);
        f.current += comp->GetValue(3);
    }
    return f;
}

double AirFlowPercent(double rating, double fullRating) {
    // The inverse of the rating law, giving the share of full-load air flow from a rating; 0 when
    // there is no full-load rating.
    return fullRating > 0.0 ? std::pow(rating / fullRating, kAirFlowExponent) * 100.0 : 0.0;
}

// The upper step's running share between two capacities, limited to 1; `short` when the upper
// step cannot meet the demand.
double RunningShare(double required, double upper, double lower, bool& shortOfCapacity) {
    // Share of the time the upper step runs: required 60, upper 80, lower 40 gives 0.5. Equal
    // steps give 1.
    double x = upper - lower != 0.0 ? (required - lower) / (upper - lower) : 1.0;
    shortOfCapacity = x > 1.0;
    // A demand above the upper step, or a non-finite share, is capped at 1. A demand below the
    // lower step gives 0.
    if (!std::isfinite(x) || x > 1.0) x = 1.0;
    return std::max(x, 0.0);
}

void SetPoint(Work& w, std::size_t i, double x, double qa, double pa, double qb, double pb, double pump, double cop,
              bool shortOfCapacity) {
    IplvPoint& p = w.out.points[i];
    // Time-weighted means, with the pump counted in both steps. With x = 1 and a zero lower step,
    // the point is the upper step alone.
    p.capacity = x * qa + (1.0 - x) * qb;
    p.power = x * (pa + pump) + (1.0 - x) * (pb + pump);
    p.eer = cop;
    p.shortOfCapacity = shortOfCapacity;
    if (shortOfCapacity) w.log(Translate("strIplvShortNote") + ": " + kPointNames[i]);
}

}  // namespace

// ---- one circuit ------------------------------------------------------------------------------------

void CalculateOneCircuit(Work& w, const std::vector<TComp*>& compressors) {
    const IplvInput& in = w.in;
    IplvResult& out = w.out;
    const int n = static_cast<int>(compressors.size());
    const FullLoad full = RateFullLoad(w, compressors, 1, false);
    // The condenser rating is fixed at full load: 90 kW of heat rejection at 45 °C condensing and
    // 35 °C ambient gives 9 kW/K. Every part-load balance reuses it.
    const double r100 = full.heatRejection / (in.condensing - in.ambients[0]);
    // Fan power is a share of the compressor power: 8 % of 25 kW gives 2 kW.
    const double f100 = in.fanPercent / 100.0 * full.power;
    const double pump = IplvPumpPower(full.capacity, in.waterLeaving, in.waterReturn, in.waterPressureDrop).power;
    const double withFans = full.power + f100;
    const double cop100 = withFans != 0.0 ? full.capacity / (withFans + pump) : 0.0;
    out.fullLoadCapacity = full.capacity;
    out.fanPower = f100;
    out.pumpPower = pump;
    out.ratingA = r100;
    w.set(1, 1, Cell(full.capacity));
    w.set(2, 1, Cell(full.power));
    w.set(3, 1, Cell(f100));
    w.set(4, 1, Cell(pump));
    w.set(5, 1, Cell(withFans + pump));
    w.set(6, 1, "100");
    w.set(7, 1, withFans != 0.0 ? Cell(full.capacity / withFans) : "");
    w.set(8, 1, Cell(cop100));
    w.set(9, 1, Cell(in.condensing));
    w.set(10, 1, Cell(cop100));
    w.set(11, 1, std::to_string(n));
    w.set(12, 1, Cell(r100, 3));
    w.set(13, 1, "100");
    w.set(14, 1, w.pressureRatio(in.condensing));
    // The fields are, in order, load, ambient, evaporating, capacity, power, eer and
    // shortOfCapacity; speed and status stay 0.
    out.points[0] = {1.0, in.ambients[0], w.evaporating[0], full.capacity, withFans + pump, cop100, false};

    if (in.airFlow == IplvAirFlow::MinimumPower) w.log("Minimising total power");
    if (in.airFlow == IplvAirFlow::MaximumCop) w.log("Maximising COP");
    for (int p = 1; p < 4; ++p) {
        const auto i = static_cast<std::size_t>(p);
        w.log(fmt::format("Calculating at {}", kPointNames[i]));
        w.atPoint(p);
        // The demand is a share of the full-load capacity, not of the capacity at the point's
        // cooler air: 100 kW at 50 % gives 50 kW.
        const double required = full.capacity * kIplvLoads[i];
        // Entry k is the step with the first k compressors running; entry 0 stays unused.
        std::vector<Balance> steps(static_cast<std::size_t>(n) + 1);
        for (int k = 1; k <= n; ++k) {
            const std::vector<TComp*> running(compressors.begin(), compressors.begin() + k);
            steps[static_cast<std::size_t>(k)] = StepBalance(w, running, k, n, r100, f100, in.ambients[i], false, " models.  Iterating.....");
        }
        // A failure recorded on the shared work state skips the rest of this point; the later
        // points are still attempted.
        if (w.failed()) continue;
        int k = 0;  // the largest step below the full set whose capacity is below the demand
        // Takes the last step below the demand. Steps of 30, 60 and 90 kW with 45 kW required give
        // k = 1, so the chiller runs 60 and 30 kW each half the time. With 20 kW required, k = 0
        // and the 30 kW step cycles.
        for (int m = 1; m < n; ++m)
            if (steps[static_cast<std::size_t>(m)].capacity < required) k = m;
        const Balance& a = steps[static_cast<std::size_t>(k) + 1];
        const Balance* b = k > 0 ? &steps[static_cast<std::size_t>(k)] : nullptr;
        bool shortOfCapacity = false;
        const double x = RunningShare(required, a.capacity, b ? b->capacity : 0.0, shortOfCapacity);
        double cop = 0;
        if (b) {
            // Total capacity over total power across the two steps, which differs from the mean of
            // their two COPs.
            cop = (x * a.capacity + (1 - x) * b->capacity) / (x * (a.power + pump) + (1 - x) * (b->power + pump));
        } else {
            cop = a.power + pump != 0.0 ? a.capacity / (a.power + pump) : 0.0;
            // Only the smallest step is left, so it cycles on and off; its running share degrades
            // the COP.
            cop = IplvDegrade(cop, x, in.degradation);
        }
        if (!std::isfinite(cop)) cop = 0;
        if (b)
            SetPoint(w, i, x, a.capacity, a.power, b->capacity, b->power, pump, cop, shortOfCapacity);
        else
            SetPoint(w, i, 1.0, a.capacity, a.power, 0, 0, pump, cop, shortOfCapacity);

        // The upper step fills even column 2p and the lower step column 2p + 1. Only the upper
        // step carries the point's declared COP in row 10.
        auto column = [&](int col, const Balance& s, double share, int count, bool above) {
            w.set(1, col, Cell(s.capacity));
            w.set(2, col, Cell(s.compressorPower()));
            w.set(3, col, Cell(s.fan));
            w.set(4, col, Cell(pump));
            w.set(5, col, Cell(s.power + pump));
            w.set(6, col, Cell(share * 100.0, 1));
            w.set(7, col, s.power != 0.0 ? Cell(s.capacity / s.power) : "");
            w.set(8, col, s.power + pump != 0.0 ? Cell(s.capacity / (s.power + pump)) : "");
            w.set(9, col, Cell(s.condensing));
            if (above) w.set(10, col, Cell(cop));
            w.set(11, col, std::to_string(count));
            w.set(12, col, Cell(s.rating, 3));
            // Air flow relative to the full-load condenser rating.
            w.set(13, col, Cell(AirFlowPercent(s.rating, r100), 1));
            w.set(14, col, w.pressureRatio(s.condensing));
        };
        column(2 * p, a, x, k + 1, true);
        if (b) column(2 * p + 1, *b, 1.0 - x, k, false);
    }
}

// ---- two circuits -----------------------------------------------------------------------------------

void CalculateTwoCircuits(Work& w, const std::vector<TComp*>& a, const std::vector<TComp*>& b) {
    const IplvInput& in = w.in;
    IplvResult& out = w.out;
    const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
    w.log(std::string("Air flow type ") + IplvAirFlowText(in.airFlow));
    w.log("Models circuit A");
    std::vector<double> qa, qb;
    const FullLoad fa = RateFullLoad(w, a, 1, true, &qa);
    w.log("Total for A = " + F3(fa.capacity));
    w.log("Models circuit B");
    const FullLoad fb = RateFullLoad(w, b, 5, true, &qb);
    w.log("Total for B = " + F3(fb.capacity));
    // With no capacity in circuit B the study refuses, so computed() is false and the label shows
    // the reason in red.
    if (fb.capacity == 0.0) {
        out.refusal = "No capacity in circuit B\nPlease choose 1 circuit calculation method";
        out.label = out.refusal;
        out.labelIsError = true;
        return;
    }
    // Circuit balance: 60 kW in A against 40 kW in B gives 1.5 and a warning.
    const double even = fa.capacity / fb.capacity;
    if (even < 0.75 || even > 1.333) w.message("Circuit uneven > 75%");
    w.log("EvenPC = " + F3(even));

    const double difference = in.condensing - in.ambients[0];
    const double pump = IplvPumpPower(fa.capacity + fb.capacity, in.waterLeaving, in.waterReturn, in.waterPressureDrop).power;
    // Both circuits are sized on the same full-load difference between condensing and ambient
    // temperature.
    const double ra = fa.heatRejection / difference, rb = fb.heatRejection / difference;
    const double fanA = in.fanPercent / 100.0 * fa.power, fanB = in.fanPercent / 100.0 * fb.power;
    const std::string ratio = w.pressureRatio(in.condensing);
    w.log("Rate A = " + F3(ra));
    w.log("Fan A = " + F3(fanA));
    w.log("Power A = " + F3(fa.power + fanA));
    w.log("Pressure ratio = " + ratio);
    w.log("Rate B = " + F3(rb));
    w.log("Fan B = " + F3(fanB));
    w.log("Power B = " + F3(fb.power + fanB));
    const double q100 = fa.capacity + fb.capacity;
    const double withFans = fa.power + fanA + fb.power + fanB;
    const double cop100 = withFans + pump != 0.0 ? q100 / (withFans + pump) : 0.0;
    out.fullLoadCapacity = q100;
    out.fanPower = fanA + fanB;
    out.pumpPower = pump;
    out.ratingA = ra;
    out.ratingB = rb;
    w.set(1, 1, Cell(q100));
    w.set(2, 1, Cell(fa.power + fb.power));
    w.set(3, 1, Cell(fanA + fanB));
    w.set(4, 1, Cell(pump));
    w.set(5, 1, Cell(withFans + pump));
    w.set(6, 1, "100");
    w.set(7, 1, withFans != 0.0 ? Cell(q100 / withFans) : "");
    w.set(8, 1, Cell(cop100));
    w.set(9, 1, Cell(in.condensing));
    // With two circuits each condensing, rating, air-flow and pressure-ratio quantity has a row
    // for A and a row for B.
    w.set(10, 1, Cell(in.condensing));
    w.set(11, 1, Cell(cop100));
    w.set(12, 1, std::to_string(na));
    w.set(13, 1, std::to_string(nb));
    w.set(14, 1, Cell(ra, 3));
    w.set(15, 1, Cell(rb, 3));
    w.set(16, 1, "100");
    w.set(17, 1, "100");
    w.set(18, 1, ratio);
    w.set(19, 1, ratio);
    out.points[0] = {1.0, in.ambients[0], w.evaporating[0], q100, withFans + pump, cop100, false};

    // The order of turning off: from the circuit with more capacity left; at a tie A's next one
    // when B's next one is at least as large.
    std::vector<int> order;
    {
        // ka and kb hold the capacity still running in each circuit. Each round turns off one
        // compressor in the circuit with more left. With A = 30 + 30 and B = 40, the order is 1,
        // 5, 2. Entries 1 … na name A's compressors and 5 … 4 + nb name B's.
        double ka = fa.capacity, kb = fb.capacity;
        int ia = 0, ib = 0;
        for (int s = 0; s < na + nb; ++s) {
            const bool aLeft = ia < na, bLeft = ib < nb;
            bool offA = false;
            if (ka > kb && aLeft)
                offA = true;
            else if (ka < kb && bLeft)
                offA = false;
            else if (aLeft && bLeft)
                offA = qb[static_cast<std::size_t>(ib)] >= qa[static_cast<std::size_t>(ia)];
            else
                offA = aLeft;
            if (offA) {
                ka -= qa[static_cast<std::size_t>(ia)];
                order.push_back(++ia);
            } else {
                kb -= qb[static_cast<std::size_t>(ib)];
                order.push_back(4 + ++ib);
            }
        }
        std::string text;
        for (int e : order) text += std::to_string(e) + "   ";
        w.log("Order of turning off");
        w.log(text);
    }

    for (int p = 1; p < 4; ++p) {
        const auto i = static_cast<std::size_t>(p);
        w.log(fmt::format("At {}", kPointNames[i]));
        w.atPoint(p);
        const double required = q100 * kIplvLoads[i];
        w.log("Required capacity = " + F3(required));
        // The balance of each circuit for every number of running compressors (the last ones).
        auto circuit = [&](const std::vector<TComp*>& comps, double rating, double fan, const char* name) {
            const int n = static_cast<int>(comps.size());
            std::vector<Balance> table(static_cast<std::size_t>(n) + 1);
            w.log(std::string("Circuit ") + name);
            for (int k = n; k >= 1; --k) {
                // Running the last k compressors means turning off from the first box onward, the
                // same order in which `order` advances ia and ib.
                const std::vector<TComp*> running(comps.end() - k, comps.end());
                table[static_cast<std::size_t>(k)] = StepBalance(w, running, k, n, rating, fan, in.ambients[i], true,
                                                                 std::string(" models in circuit ") + name + ".  Iterating.....");
            }
            return table;
        };
        const std::vector<Balance> ta = circuit(a, ra, fanA, "A");
        const std::vector<Balance> tb = circuit(b, rb, fanB, "B");

        // The combined steps, from everything running down to one compressor.
        struct Step {
            int runA = 0, runB = 0;
            double capacity = 0, power = 0, fan = 0, current = 0;
        };
        std::vector<Step> steps;
        w.log("Capacities");
        {
            // Each step is recorded before the compressor named by `order` turns off. Step 0 is
            // everything running, and the last step has one compressor.
            int runA = na, runB = nb;
            for (std::size_t s = 0; s < order.size(); ++s) {
                Step st{runA, runB};
                std::string text;
                if (runA > 0) {
                    const Balance& x = ta[static_cast<std::size_t>(runA)];
                    st.capacity += x.capacity, st.power += x.power, st.fan += x.fan, st.current += x.current;
                    text += fmt::format(" {:.3f} (A) + ", x.capacity);
                } else {
                    text += "None (A) + ";
                }
                if (runB > 0) {
                    const Balance& x = tb[static_cast<std::size_t>(runB)];
                    st.capacity += x.capacity, st.power += x.power, st.fan += x.fan, st.current += x.current;
                    text += fmt::format(" {:.3f} (B) = ", x.capacity);
                } else {
                    text += "None (B) = ";
                }
                w.log(text + F3(st.capacity));
                steps.push_back(st);
                if (order[s] > 4)
                    --runB;
                else
                    --runA;
            }
        }
        if (w.failed()) continue;

        // The upper step is the last one above the demand; none above it (the chiller falls
        // short) makes the full set the only step.
        std::size_t g = 0;
        bool found = false;
        // Steps fall in capacity, so the last one above the demand is the smallest that meets it.
        // Steps of 100, 70 and 40 kW with 50 kW required give g = 1, the lower step 40 kW and x =
        // 1/3.
        for (std::size_t s = 0; s < steps.size(); ++s)
            if (steps[s].capacity > required) g = s, found = true;
        const Step& up = steps[g];
        // There is no lower step when no step exceeds the demand (g = 0, the full set, with x
        // capped and the point short) or when the smallest step still exceeds it and cycles.
        const Step* low = found && g + 1 < steps.size() ? &steps[g + 1] : nullptr;
        bool shortOfCapacity = false;
        const double x = RunningShare(required, up.capacity, low ? low->capacity : 0.0, shortOfCapacity);
        const double qb0 = low ? low->capacity : 0.0, pb0 = low ? low->power : 0.0;
        // Without a lower step the zeros reduce this to the upper step's own COP with the pump,
        // which is then degraded below.
        double cop = (x * up.capacity + (1 - x) * qb0) / (x * (up.power + pump) + (1 - x) * (pump + pb0));
        if (!std::isfinite(cop)) cop = 0;
        w.log("Capacity above = " + F3(up.capacity));
        w.log("Fan above = " + F3(up.fan));
        w.log("Power above = " + F3(up.power));
        w.log("Comp Abs above = " + F3(up.power - up.fan));
        w.log("Percent above = " + F3(x * 100.0));
        w.log("COP above = " + F3(up.power != 0.0 ? up.capacity / up.power : 0.0));
        if (low) {
            w.log("Capacity below = " + F3(low->capacity));
            w.log("Fan below = " + F3(low->fan));
            w.log("Power below = " + F3(low->power));
            w.log("Comp Abs below = " + F3(low->power - low->fan));
            w.log("Percent below = " + F3((1.0 - x) * 100.0));
            w.log("COP below = " + F3(low->power != 0.0 ? low->capacity / low->power : 0.0));
        }
        w.log("COP = " + F3(cop));
        if (!low) {
            cop = IplvDegrade(cop, x, in.degradation);
            w.log("Degrade COP = " + F3(cop));
        }
        SetPoint(w, i, low ? x : 1.0, up.capacity, up.power, qb0, pb0, pump, cop, shortOfCapacity);

        // Circuit rows are filled only for a circuit with compressors running in the step: A in
        // rows 9, 14, 16 and 18, B in rows 10, 15, 17 and 19.
        auto column = [&](int col, const Step& s, double share, bool above) {
            w.set(1, col, Cell(s.capacity));
            w.set(2, col, Cell(s.power - s.fan));
            w.set(3, col, Cell(s.fan));
            w.set(4, col, Cell(pump));
            w.set(5, col, Cell(s.power + pump));
            w.set(6, col, Cell(share * 100.0, 1));
            w.set(7, col, s.power != 0.0 ? Cell(s.capacity / s.power) : "");
            w.set(8, col, s.power + pump != 0.0 ? Cell(s.capacity / (s.power + pump)) : "");
            if (above) w.set(11, col, Cell(cop));
            w.set(12, col, std::to_string(s.runA));
            w.set(13, col, std::to_string(s.runB));
            if (s.runA > 0) {
                const Balance& x = ta[static_cast<std::size_t>(s.runA)];
                w.set(9, col, Cell(x.condensing));
                w.set(14, col, Cell(x.rating, 3));
                w.set(16, col, Cell(AirFlowPercent(x.rating, ra), 1));
                w.set(18, col, w.pressureRatio(x.condensing));
            }
            if (s.runB > 0) {
                const Balance& x = tb[static_cast<std::size_t>(s.runB)];
                w.set(10, col, Cell(x.condensing));
                w.set(15, col, Cell(x.rating, 3));
                w.set(17, col, Cell(AirFlowPercent(x.rating, rb), 1));
                w.set(19, col, w.pressureRatio(x.condensing));
            }
        };
        column(2 * p, up, x, true);
        if (low) column(2 * p + 1, *low, 1.0 - x, false);
    }
    // The failure status is logged once, after all points have been attempted.
    if (w.failed())
        w.log(StatusText(out.status));
}

}  // namespace tavrel::iplv_detail
