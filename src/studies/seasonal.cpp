/*
 * Computes a product's seasonal cooling efficiency over the bins of a climate place.
 * CalculateSeasonal checks the input, rates a private copy of the product (and of a network's
 * slave) at the input's control, and hands it to calculate. calculate walks the bins from 1
 * upward, rates each with rateNetwork, rateUnit or rateCompressor according to the kind, and lets
 * runPeriod turn that rating into run hours, energy, cooling and heat rejection for the day and
 * the night. The status and efficiency are written into the product once before the run and once
 * after it. Helpers for the minimum condensing temperature and the input check serve the same
 * studies.
 */
#include "studies/seasonal.h"

#include "engine/comp.h"
#include "engine/model.h"
#include "engine/rating.h"
#include "engine/unit.h"
#include "refrigerants/complete_conditions.h"
#include "core/translation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace tavrel {

namespace {

// The rating of one bin: capacity, power and heat rejection of the whole product.
struct BinRating {
    // A negative status marks a failed rating; the figures then stay 0. speed is filled only for a
    // variable-speed compressor.
    int status = 0;
    double capacity = 0, power = 0, heatRejection = 0, condensing = 0, speed = 0;
};

// Where a compressor rates one bin.
struct CompressorPoint {
    // A ratio of 1 means the compressor is rated without a useful-superheat correction.
    double satSuction = 0, satDischarge = 0, ratio = 1, condensing = 0;
};

double condensingOf(const SeasonalInput& in, double binTemperature) {
    // Example: a bin at 10 °C, 5 K above ambient and a 20 °C minimum gives max(15, 20) = 20 °C; a
    // bin at 25 °C gives 30 °C.
    return std::max(binTemperature + in.aboveAmbient, in.minCondensing);
}

// Step 1, and with system conditions the line losses and the useful superheat of the bin.
CompressorPoint compressorPoint(const SeasonalInput& in, double binTemperature, bool hasHours) {
    const TConditions& base = in.conditions;
    CompressorPoint p;
    p.condensing = condensingOf(in, binTemperature);
    p.satSuction = base.satSuctionTemp;
    p.satDischarge = p.condensing;
    // With plain conditions there are no line losses: suction stays at the base value and
    // discharge equals the condensing temperature.
    if (!base.advanced) return p;
    TConditions c = base;
    // The liquid temperature follows the new condensing temperature through the subcooling. The
    // line drops move the saturated suction down and the discharge up, and Complete then derives
    // the dependent values for the product's refrigerant.
    c.condTemp = p.condensing;
    c.liquidTemp = c.condTemp - c.subcooling;
    c.satSuctionTemp = c.evapTemp - c.suctionLineDrop;
    c.satDischargeTemp = c.condTemp + c.dischargeLineDrop;
    Complete(c, in.product->refrigerant());
    p.satSuction = c.satSuctionTemp;
    p.satDischarge = c.satDischargeTemp;
    // An empty bin, or a superheat that does not reach the useful superheat, rates without a
    // useful-superheat ratio.
    if (hasHours && !(c.superheat + 0.005 < c.usefulSuperheat && !c.useAll) && std::isfinite(c.usefulSuperheatFactor))
        p.ratio = c.usefulSuperheatFactor;
    // The 0.005 K margin counts a superheat just under the useful superheat as reaching it, unless
    // useAll is set. A non-finite factor also leaves the ratio at 1.
    return p;
}

BinRating rateCompressor(const SeasonalInput& in, TComp& comp, double binTemperature, bool hasHours, int count) {
    const CompressorPoint p = compressorPoint(in, binTemperature, hasHours);
    // Starts again from the base conditions, so only the saturated temperatures, and the
    // condensing temperature when not advanced, carry the bin's values.
    TConditions c = in.conditions;
    c.satSuctionTemp = p.satSuction;
    c.satDischargeTemp = p.satDischarge;
    if (!c.advanced) c.condTemp = p.condensing;
    // MatchSpeed must run before the speed is read and before the rating, because it leaves the
    // matched speed on the compressor. It works on the base conditions with only the condensing
    // and discharge temperatures moved to the bin's.
    if (in.kind == SeasonalKind::Single && comp.IsVariableSpeed()) {
        // The speed that meets the design load at the bin's condensing temperature.
        TConditions m = in.conditions;
        m.satDischargeTemp = m.condTemp = p.condensing;
        comp.MatchSpeed(m, 0, 1.0f);
    }
    BinRating r;
    r.condensing = p.condensing;
    if (comp.IsVariableSpeed()) r.speed = comp.speed();
    r.status = comp.CalculateWithRatio(c, p.ratio);
    if (r.status < 0) return r;
    // count scales the single compressor's figures to a pack of equal compressors; it is 1
    // otherwise.
    r.capacity = comp.GetValue(1) * count;
    r.power = comp.GetValue(2) * count;
    r.heatRejection = comp.GetValue(8) * count;
    return r;
}

BinRating rateUnit(const SeasonalInput& in, Tunit& unit, double binTemperature) {
    TConditions c = in.conditions;
    // The unit receives the bin temperature as ambient and finds its own condensing temperature,
    // held at least at minCondensing, which it reports as value 9.
    c.ambientTemp = c.satDischargeTemp = binTemperature;
    BinRating r;
    r.status = unit.CalculateWithMinimum(c, in.minCondensing);
    if (r.status < 0) return r;
    r.capacity = unit.GetValue(1);
    r.power = unit.GetValue(2);
    r.heatRejection = unit.GetValue(8);
    r.condensing = unit.GetValue(9);
    return r;
}

BinRating rateNetwork(const SeasonalInput& in, Tunit& master, Tunit* slave, double binTemperature) {
    BinRating r = rateUnit(in, master, binTemperature);
    if (r.status < 0) return r;
    // A network reports no heat rejection. With no slave, or a count of 0 or less, the master's
    // rating alone is returned.
    r.heatRejection = 0;
    if (slave == nullptr || in.count <= 0) return r;
    const BinRating s = rateUnit(in, *slave, binTemperature);
    // A failing slave makes the whole bin fail, even though the master's figures are kept.
    if (s.status < 0) {
        r.status = s.status;
        return r;
    }
    r.capacity += in.count * s.capacity;
    r.power += in.count * s.power;
    return r;
}

// Cycling to meet the load over one period; false when the capacity is below the load.
void runPeriod(SeasonalPeriod& period, const BinRating& r, bool withHeatRejection) {
    // A period without hours keeps all its figures at 0 and is never flagged as too low.
    if (period.hours <= 0) return;
    // The second test flags a zero or negative capacity facing a positive load. A flagged period
    // keeps zero energy and cooling.
    if (r.capacity < period.load || (r.capacity <= 0 && period.load > 0)) {
        period.capacityTooLow = true;
        return;
    }
    // The product cycles to match the load. For example, 1000 h at a 30 kW load with 40 kW
    // capacity runs 750 h, so cooling = 40 × 750 = 30000 kWh, which equals load × hours.
    period.runHours = r.capacity > 0 ? period.hours * period.load / r.capacity : 0.0;
    period.energy = r.power * period.runHours;
    period.cooling = r.capacity * period.runHours;
    if (withHeatRejection) period.heatRejection = r.heatRejection * period.runHours;
}

double dayLoadOf(const SeasonalInput& in, int bin) {
    double load = in.kind == SeasonalKind::Network ? in.conditions.totalNetCapacity
                  : in.kind == SeasonalKind::Pack  ? in.designLoad
                                                   : in.conditions.capacity;
    // A custom day load is used only when custom loads are on and the place gives a value of 0 or
    // more for the bin; a negative value falls back to the kind's load.
    if (in.customLoads && in.place->customDayLoad(bin) >= 0) load = in.place->customDayLoad(bin);
    return load;
}

double nightPercentOf(const SeasonalInput& in, int bin) {
    // The custom night percentage follows the same rule: only a value of 0 or more replaces the
    // conditions' night percentage.
    if (in.customLoads && in.place->customNightPercent(bin) >= 0) return in.place->customNightPercent(bin);
    return in.conditions.nightLoadPercent;
}

SeasonalResult calculate(const SeasonalInput& in, TComp* comp, Tunit* unit, Tunit* slave) {
    SeasonalResult out;
    // An explicit bin count is capped at kPlaceBins; 0 or less takes the place's own count. Bins
    // are numbered from 1.
    const int bins = in.binsInUse > 0 ? std::min(in.binsInUse, kPlaceBins) : in.place->binsInUse();
    const bool heatRejection = in.kind != SeasonalKind::Network;
    int failure = 0;
    bool tooLow = false;
    int lastStatus = 0;
    for (int b = 1; b <= bins; ++b) {
        SeasonalBin bin;
        bin.bin = b;
        bin.temperature = in.place->temperature(b);
        bin.day.hours = in.place->dayHours(b);
        bin.night.hours = in.place->nightHours(b);
        bin.day.load = dayLoadOf(in, b);
        // The night load is a percentage of that bin's day load: 50 kW at 60 % gives 30 kW.
        bin.night.load = bin.day.load * nightPercentOf(in, b) / 100.0;
        const bool hasHours = bin.day.hours + bin.night.hours > 0;
        BinRating r;
        if (in.kind == SeasonalKind::Network)
            r = rateNetwork(in, *unit, slave, bin.temperature);
        else if (unit != nullptr)
            r = rateUnit(in, *unit, bin.temperature);
        else
            r = rateCompressor(in, *comp, bin.temperature, hasHours, in.kind == SeasonalKind::Pack ? in.count : 1);
        bin.rated = true;
        bin.status = r.status;
        bin.condensing = r.condensing;
        bin.speed = r.speed;
        // A non-finite figure counts as a failure with status -17. The bin is still listed, with
        // zero figures, and adds nothing to the sums. When several bins with hours fail, the last
        // one's status wins.
        if (r.status < 0 || !std::isfinite(r.capacity) || !std::isfinite(r.power) || !std::isfinite(r.heatRejection)) {
            // An empty bin's failure does not count against the product.
            if (hasHours) failure = r.status < 0 ? r.status : -17;
            out.bins.push_back(bin);
            continue;
        }
        // The status of the last successful bin becomes the overall status when nothing failed and
        // every capacity was high enough.
        lastStatus = r.status;
        bin.capacity = r.capacity;
        bin.power = r.power;
        bin.heatRejection = heatRejection ? r.heatRejection : 0.0;
        runPeriod(bin.day, r, heatRejection);
        runPeriod(bin.night, r, heatRejection);
        tooLow = tooLow || bin.day.capacityTooLow || bin.night.capacityTooLow;
        for (const SeasonalPeriod* p : {&bin.day, &bin.night}) {
            out.cooling += p->cooling;
            out.heatRejection += p->heatRejection;
        }
        out.dayEnergy += bin.day.energy;
        out.nightEnergy += bin.night.energy;
        out.bins.push_back(bin);
    }
    // With no electrical energy the efficiency stays 0 instead of dividing by zero.
    if (out.energy() != 0) out.seasonalEfficiency = out.cooling / out.energy();
    // The status is chosen in order of precedence: a bin failure, then a capacity too low, then
    // the last rating's status clamped to 0 … 3.
    out.status = failure < 0 ? failure : tooLow ? kStatusCapacityTooLow : std::clamp(lastStatus, 0, 3);
    return out;
}

}  // namespace

SeasonalResult CalculateSeasonal(const SeasonalInput& input) {
    SeasonalResult out;
    if (input.product == nullptr || input.place == nullptr) {
        out.status = kStatusNoCalculation;
        return out;
    }
    TCModel& product = *input.product;
    // A 0 efficiency is stored first, so a run that stops early leaves no earlier figure on the
    // product.
    product.StoreStudyResult(product.status(), kSeasonalEfficiencyKind, 0.0);
    // The study's own copies, at its own control.
    ModelCopy copy(product);
    auto* unit = dynamic_cast<Tunit*>(&copy.model());
    auto* comp = dynamic_cast<TComp*>(&copy.model());
    // The control is set in mode 1 for a condensing unit and in mode 0 for a compressor. Only a
    // single product runs at the asked loading; packs and networks run at full load.
    const int mode = unit != nullptr ? 1 : 0;
    const bool single = input.kind == SeasonalKind::Single;
    const AppliedControl used =
        copy.SetControl(single ? RatingControl::AtLoading(input.loadingPercent) : RatingControl::FullLoad(), input.conditions, mode);
    std::optional<ModelCopy> slaveCopy;
    Tunit* slave = nullptr;
    // The slave is copied and set to full load only for a network, so slave stays null for the
    // other kinds.
    if (input.kind == SeasonalKind::Network && input.slave != nullptr) {
        slaveCopy.emplace(*input.slave);
        slaveCopy->SetControl(RatingControl::FullLoad(), input.conditions, 1);
        slave = dynamic_cast<Tunit*>(&slaveCopy->model());
    }
    // A network needs a unit master, a pack needs a compressor and a positive count, and a single
    // product can be either. Every kind also needs a loading of 1 … 100 %.
    const bool usable = (input.kind == SeasonalKind::Network ? unit != nullptr
                         : input.kind == SeasonalKind::Pack  ? comp != nullptr && input.count > 0
                                                             : unit != nullptr || comp != nullptr) &&
                        input.loadingPercent >= 1 && input.loadingPercent <= 100;
    if (!usable) {
        out.status = kStatusNoCalculation;
        product.StoreStudyResult(out.status, kSeasonalEfficiencyKind, 0.0);
        return out;
    }
    // Any std::exception thrown during the bins discards the partial result and reports no
    // calculation.
    try {
        out = calculate(input, comp, unit, slave);
        out.variableSpeed = single && comp != nullptr && comp->IsVariableSpeed();
        out.loadingPercent = used.loadingPercent;
    } catch (const std::exception&) {
        out = SeasonalResult{};
        out.status = kStatusNoCalculation;
    }
    // A non-finite efficiency is stored and returned as 0.
    if (!std::isfinite(out.seasonalEfficiency)) out.seasonalEfficiency = 0;
    product.StoreStudyResult(out.status, kSeasonalEfficiencyKind, out.seasonalEfficiency);
    return out;
}

double MinimumCondensingFor(TCModel& product, double asked) {
    double minCond = 0, maxCond = 0, maxEvap = 0, minEvap = 0;
    // Example: asked 10 °C with an envelope minimum of 15 °C returns 15. A missing or non-finite
    // envelope minimum keeps the value asked for.
    if (product.GetEnvelopeExtent(minCond, maxCond, maxEvap, minEvap) && std::isfinite(minCond) && minCond > asked)
        return minCond;
    return asked;
}

std::string MinimumCondensingNote(double used) {
    // The temperature is printed with one decimal after the translated lead text.
    return fmt::format("{} {:.1f} °C", Translate("strMinCondRaised"), used);
}

std::string SeasonalCheckInput(const SeasonalInput& in) {
    // Every comparison with NaN is false, so a NaN input fails its range check.
    auto within = [](double x, double lo, double hi) { return x >= lo && x <= hi; };  // false for NaN
    // A pack is checked on its design load. A network is checked on conditions.capacity, not on
    // the totalNetCapacity that calculate uses.
    const double load = in.kind == SeasonalKind::Pack ? in.designLoad : in.conditions.capacity;
    if (!(load > 0.0 && load <= kSeasonalMaxLoad)) return Translate("strSeasBadLoad");
    if (!within(in.conditions.nightLoadPercent, 0.0, 100.0)) return Translate("strSeasBadNight");
    if (!within(in.aboveAmbient, 0.0, 50.0)) return Translate("strSeasBadAbove");
    if (!within(in.minCondensing, kSeasonalMinCondLow, kSeasonalMinCondHigh)) return Translate("strSeasBadMinCond");
    if (!within(in.loadingPercent, 1, 100)) return Translate("strSeasBadLoading");
    // The count is checked only for packs and networks, and the place is checked last, so a bad
    // number is reported before a missing place.
    if (in.kind != SeasonalKind::Single && !within(in.count, 1, 100)) return Translate("strSeasBadCount");
    if (in.place == nullptr) return Translate("strSeasNoPlace");
    return {};
}

}  // namespace tavrel
