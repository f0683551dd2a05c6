#include "engine/sepr.h"

#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model.h"
#include "engine/unit.h"
#include "refrigerants/complete_conditions.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

constexpr std::array<double, kSeprBins> kBinHours = {
    0.0833514,    0.40726992,   0.64624272,   1.0535214,    1.74119016,   2.97860148,   3.79300116,
    5.68540644,   8.93701332,   11.81149344,  17.286108,    20.0184396,   28.7313546,   39.70615416,
    56.6130768,   76.36247928,  106.06553688, 153.22201848, 203.41358604, 247.9751016,  282.00658908,
    275.91311556, 300.61126104, 310.76731596, 336.47734656, 350.47721064, 363.49446552, 368.90629716,
    371.63433636, 377.32216056, 376.52806656, 386.4211638,  389.84300376, 384.44798256, 370.4541366,
    344.96386812, 328.02474372, 305.36266752, 261.86878572, 223.89860952, 196.30562568, 163.04456268,
    141.77634264, 121.92957276, 104.46010044, 85.76880084,  71.5381896,   56.57438388,  43.3481592,
    31.0240218,   20.20615764,  11.85032652,  8.1678678,    3.829653,     2.0913624,    1.20755724,
    0.52179816,   0.4013832};

constexpr SeprLevel kLow{-35.0, 2.0, 0.8, 0.2};
constexpr SeprLevel kMedium{-10.0, 5.0, 0.6, 0.4};

constexpr std::array<double, 5> kNominalAmbients{32, 25, 15, 5, 43};
constexpr std::array<double, 4> kPointTemperatures{32, 25, 15, 5};

bool positive(double x) { return std::isfinite(x) && x > 0.0; }

// The COP of a bin, interpolated between the part-load COPs of D, C, B and the COP of A.
double binCop(int t, const std::array<double, 4>& c) {
    const double a = c[0], b = c[1], cc = c[2], d = c[3];
    if (t <= 5) return d;
    if (t <= 15) return d - (d - cc) * (t - 5) / 10.0;
    if (t <= 25) return cc - (cc - b) * (t - 15) / 10.0;
    if (t <= 32) return b - (b - a) * (t - 25) / 7.0;
    return a;
}

}  // namespace

const SeprLevel& SeprLevelOf(bool lowTemperature) { return lowTemperature ? kLow : kMedium; }

const std::array<double, kSeprBins>& SeprBinHours() { return kBinHours; }

double SeprPartLoadRatio(double ambient, bool lowTemperature) {
    if (ambient >= 32.0) return 1.0;
    const SeprLevel& level = SeprLevelOf(lowTemperature);
    return level.intercept + level.slope * (std::max(ambient, 5.0) - 5.0) / 27.0;
}

SeprOutcome ComputeSepr(const std::array<double, 4>& capacity, const std::array<double, 4>& cop, bool lowTemperature,
                        double degradation) {
    SeprOutcome out;
    for (int i = 0; i < 4; ++i)
        if (!positive(capacity[static_cast<std::size_t>(i)]) || !positive(cop[static_cast<std::size_t>(i)])) return out;
    if (!std::isfinite(degradation)) return out;

    const double pa = capacity[0];
    for (std::size_t i = 0; i < 4; ++i) {
        // Points B, C and D take the load at their nominal temperatures, wherever they were rated.
        out.load[i] = pa * SeprPartLoadRatio(kPointTemperatures[i], lowTemperature);
        out.capacityRatio[i] = out.load[i] / capacity[i];
        out.partLoadCop[i] = cop[i];
        if (i > 0 && capacity[i] > out.load[i])
            out.partLoadCop[i] = cop[i] * (1.0 - degradation * (1.0 - out.capacityRatio[i]));
    }
    out.bins.reserve(kSeprBins);
    for (int j = 0; j < kSeprBins; ++j) {
        SeprBin bin;
        bin.temperature = kSeprFirstBin + j;
        bin.hours = kBinHours[static_cast<std::size_t>(j)];
        bin.load = pa * SeprPartLoadRatio(bin.temperature, lowTemperature);
        bin.cop = binCop(bin.temperature, out.partLoadCop);
        bin.demand = bin.hours * bin.load;
        if (!positive(bin.cop)) {
            out.bins.clear();
            return out;
        }
        bin.electricity = bin.demand / bin.cop;
        out.annualDemand += bin.demand;
        out.annualElectricity += bin.electricity;
        out.bins.push_back(bin);
    }
    if (!positive(out.annualElectricity) || !positive(out.annualDemand)) {
        out.bins.clear();
        out.annualDemand = out.annualElectricity = 0.0;
        return out;
    }
    out.sepr = out.annualDemand / out.annualElectricity;
    out.ok = std::isfinite(out.sepr);
    return out;
}

// ---- Tsepr -------------------------------------------------------------------------------------------

Tsepr::Tsepr() {
    conditions.returnGasTemp = 20.0;
    conditions.superheat = 10.0;
}

double Tsepr::Evaluate(Tunit& u, bool lowTemperature) {
    bool byData = false;
    if (const TComp* comp = u.compressor(); comp != nullptr && comp->data(0) != nullptr)
        byData = (comp->data(0)->record().optionFlags & 64) != 0;
    return EvaluateModel(u, byData, lowTemperature);
}

double Tsepr::EvaluateModel(TCModel& u, bool variableByData, bool lowTemperature) {
    nominalAmbients = kNominalAmbients;
    ratedAmbients = kNominalAmbients;
    result = 0.0;
    annualElectricity = 0.0;
    for (std::size_t i = 0; i < 4; ++i) capacity[i] = power[i] = cop[i] = 0.0;
    status = 0;
    unit = &u;
    smallUnit = false;
    outcome_ = SeprOutcome{};

    variableCapacity = u.IsModulated() || variableByData;
    degradation = variableCapacity ? 0.0 : 0.25;

    const SeprLevel& level = SeprLevelOf(lowTemperature);
    evaporatingTemperature = level.evaporating;
    conditions.evapTemp = level.evaporating;
    conditions.returnGasTemp = 20.0;
    conditions.useReturnGas = true;
    Complete(conditions, u.refrigerant());

    auto rate = [&](double ambient) {
        conditions.ambientTemp = ambient;
        return u.Calculate(conditions, 1);
    };
    auto record = [&](std::size_t point, double ambient) {
        ratedAmbients[point] = ambient;
        capacity[point] = u.GetValue(1);
        power[point] = u.GetValue(2);
        cop[point] = u.GetValue(4);
    };
    // Rates a point from `from` upwards in 1 K steps until it succeeds, at the latest at `to`.
    auto rateUpwards = [&](std::size_t point, double from, double to) {
        int s = -1;
        double ambient = from;
        for (; ambient <= to + 1e-9; ambient += 1.0) {
            s = rate(ambient);
            if (s >= 0) break;
        }
        if (s >= 0) record(point, ambient);
        return std::pair<int, double>{s, ambient};
    };

    [&] {
        if (int s = rate(32.0); s < 0) {
            status = s;
            return;
        }
        record(0, 32.0);
        smallUnit = capacity[0] < level.smallUnit;
        if (int s = rate(25.0); s < 0) {
            status = s;
            return;
        }
        record(1, 25.0);
        if (smallUnit) return;

        if (int s = rate(15.0); s < 0) {
            // C cannot run at 15 °C: it is rated higher, and D takes its values.
            const auto [sc, ambient] = rateUpwards(2, 16.0, 25.0);
            if (sc < 0) {
                status = sc;
                return;
            }
            ratedAmbients[3] = ambient;
            capacity[3] = capacity[2];
            power[3] = power[2];
            cop[3] = cop[2];
            return;
        }
        record(2, 15.0);
        if (int s = rate(5.0); s < 0) {
            const auto [sd, ambient] = rateUpwards(3, 6.0, ratedAmbients[2]);
            (void)ambient;
            if (sd < 0) status = sd;
            return;
        }
        record(3, 5.0);
    }();

    // Point E is rated in every case; its own status does not count.
    rate(43.0);
    record(4, 43.0);

    if (status < 0) return status;
    if (smallUnit) {
        result = cop[0];
        return result;
    }
    outcome_ = ComputeSepr({capacity[0], capacity[1], capacity[2], capacity[3]}, {cop[0], cop[1], cop[2], cop[3]},
                           lowTemperature, degradation);
    if (!outcome_.ok) {
        status = kStatusNoCalculation;
        return status;
    }
    result = outcome_.sepr;
    annualElectricity = outcome_.annualElectricity;
    return result;
}

}  // namespace tavrel
