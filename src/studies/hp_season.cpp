/*
 * Computes a heat pump's seasonal performance at a climate place, bin by bin. CalculateHpSeason
 * checks the input and rates a private ModelCopy of the heat pump for each bin's DHW and heating
 * duty. HpSeasonShareBin then splits the bin's hours between the two sides, with direct heating
 * covering the shortfall, and the energies and costs are summed into totals and a SCOP. DHW is
 * rated before heating in each bin because a variable-speed heating target depends on the DHW
 * capacity. HpSeasonSheetText and HpSeasonWorkbook lay the result out with one column per bin.
 */
#include "studies/hp_season.h"

#include "core/translation.h"
#include "engine/heat_pump.h"
#include "studies/places.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

bool finite(double v) { return std::isfinite(v); }

// A part the heat pump does not serve at all: every figure 0 except the load and its direct heating.
void allDirect(HpSeasonPart& p, double hours) {
    p.capacity = p.power = p.runHours = p.runPercent = p.delivered = p.input = 0;
    p.direct = p.load * hours;
    p.totalInput = p.direct;
}

// The heat pump's own rating record: no line losses, no system conditions; the heat pump puts in
// its own superheat and subcooling.
TConditions seasonConditions(const THeatPump& hp) {
    TConditions c;
    c.advanced = false;
    c.useReturnGas = false;
    c.liquidAsTemp = false;
    c.suctionLineDrop = c.dischargeLineDrop = c.liquidLineRise = 0;
    c.superheat = hp.superheat;
    c.usefulSuperheat = hp.superheat;
    c.subcooling = hp.subcooling;
    return c;
}

// Rates the heat pump's copy at a source and outlet, a variable-speed one matched to `load`;
// capacity and power stay 0 when it cannot run.
void rate(ModelCopy& copy, const THeatPump& hp, TConditions c, int mode, double source, double outlet, double load,
          HpSeasonPart& p) {
    // `c` is taken by value, so the source and outlet set here do not reach the caller's record
    // used for the next rating.
    c.hpSourceInTemp = static_cast<float>(source);
    c.hpWaterOutTemp = static_cast<float>(outlet);
    const RatingResult r = RateToLoad(copy, c, mode, load, kHpSeasonSpeedStep);
    p.status = r.status;
    // The condensing temperature comes from the outlet whether or not the rating succeeds, so a
    // failed side still shows it (0 when not finite).
    p.condensing = hp.CondensingFromWater(outlet);
    if (p.status >= 0) {
        p.capacity = r.GetValue(11);
        p.power = r.GetValue(2);
        p.speed = r.control.speedHz;
        // A rating without capacity, or with figures that are not numbers, cannot serve a load.
        if (!(p.capacity > 0) || !finite(p.capacity) || !finite(p.power)) p.status = -1;
    }
    // Any failure, including one set just above, zeroes capacity, power and speed, so
    // HpSeasonShareBin treats the side as not served.
    if (p.status < 0) p.capacity = p.power = p.speed = 0;
    if (!finite(p.condensing)) p.condensing = 0;
}

}  // namespace

// Both the bin word and the side are translated; the ambient is written with one decimal.
std::string HpSeasonBinName(const HpSeasonBin& bin, const char* sideKey) {
    return fmt::format("{} {} ({:.1f} °C), {}", Translate("strHpsBin"), bin.bin, bin.ambient, Translate(sideKey));
}

// The walk starts at kPlaceBins - 1, so the top bin is never counted. With hours in bins 1 to 8
// only, it returns 8; a place with no hours at all still gives 1.
int HpSeasonBinsInUse(const Tplace& place) {
    for (int b = kPlaceBins - 1; b >= 1; --b)
        if (place.totalHours(b) > 0) return b;
    return 1;
}

double HpSeasonOutlet(const HpSeasonInput& in, double ambient) {
    // In the compensated case the outlet falls by `reduction` per K above the design ambient and
    // has no upper cap. With 55 °C, design 0 °C and 1 K/K, 7 °C ambient gives 48 °C, -5 °C gives
    // 60 °C, and 30 °C gives 25 °C, which is raised to minFlow.
    if (in.control == HpOutletControl::Constant) return in.heatWater;
    const double t = in.heatWater - (ambient - in.designAmbient) * in.reduction;
    return std::max(t, in.minFlow);
}

double HpSeasonLoad(const HpSeasonInput& in, double ambient) {
    // The line runs through `demand` at atAmbient and 0 at indoor. With indoor 20, atAmbient -5
    // and demand 10 kW, an ambient of 5 °C gives 15 × 10 / 25 = 6 kW. Equal indoor and atAmbient
    // return 0 instead of dividing by zero. An ambient between indoor and maxAmbient gives a
    // negative load, which HpSeasonShareBin treats as none.
    if (in.indoor == in.atAmbient || ambient >= in.maxAmbient) return 0;
    return (in.indoor - ambient) * in.demand / (in.indoor - in.atAmbient);
}

void HpSeasonShareBin(double hours, HpSeasonPart& heating, HpSeasonPart& dhw) {
    // The negated test also turns NaN hours into 0.
    if (!(hours > 0)) hours = 0;  // a bin without hours contributes nothing
    // Heating first; o is the share of the bin it runs.
    double o = 0;
    // A negative or NaN load is stored as 0, so allDirect's direct heating is 0 as well and every
    // figure of the side is 0.
    if (!(heating.load > 0)) {
        heating.load = 0;
        allDirect(heating, hours);
        heating.condensing = 0;
    } else if (heating.status < 0) {
        allDirect(heating, hours);
    } else {
        const double q = heating.capacity;
        // Load 6 kW on capacity 8 kW gives o = 0.75. Load 10 kW on 8 kW runs the whole bin (o = 1)
        // and adds 2 kW × hours of direct heating.
        if (heating.load <= q) {
            o = heating.load / q;
            heating.direct = 0;
        } else {
            o = 1;
            heating.direct = hours * (heating.load - q);
        }
        heating.runHours = o * hours;
        heating.input = heating.power * o * hours;
        // With no hours the share is reported as 0 % rather than o × 100.
        heating.runPercent = hours > 0 ? o * 100 : 0;
        heating.delivered = heating.runHours * q;
        heating.totalInput = heating.input + heating.direct;
    }
    // Hot water takes what run time is left.
    double m = 0;
    if (!(dhw.load > 0)) {
        dhw.load = 0;
        allDirect(dhw, hours);
        dhw.condensing = 0;
    } else if (dhw.status < 0 || o >= 1) {
        allDirect(dhw, hours);
    } else {
        const double qd = dhw.capacity;
        // DHW wants load / capacity of the bin and is cut to what heating left. Take o = 0.75, DHW
        // 1 kW on 2 kW capacity: m = 0.5 is cut to 0.25, and direct = (1 − 2 × 0.25) × hours = 0.5
        // kW × hours.
        m = dhw.load / qd;
        dhw.direct = 0;
        if (o + m > 1) {
            m = 1 - o;
            dhw.direct = (dhw.load - qd * m) * hours;
        }
        dhw.runHours = m * hours;
        dhw.runPercent = hours > 0 ? m * 100 : 0;
        dhw.input = dhw.power * m * hours;
        dhw.delivered = m * hours * qd;
        dhw.totalInput = dhw.input + dhw.direct;
    }
}

HpSeasonResult CalculateHpSeason(const HpSeasonInput& in) {
    HpSeasonResult r;
    if (!in.heatPump) {
        r.status = hp_season_status::kNoHeatPump;
        r.error = "no heat pump";
        return r;
    }
    if (!in.place) {
        r.status = hp_season_status::kNoPlace;
        r.error = "no place";
        return r;
    }
    // Every number, the prices included, must be finite before any rating; the first failing check
    // decides the status and error text.
    const double numbers[] = {in.demand,    in.atAmbient, in.maxAmbient, in.indoor,      in.heatWater,
                              in.designAmbient, in.minFlow, in.reduction, in.dhwLoad, in.dhwOutlet,
                              in.brineReturn, in.dayPrice,  in.nightPrice, in.directPrice};
    for (double v : numbers)
        if (!finite(v)) {
            r.status = hp_season_status::kBadInput;
            r.error = "an input is not a number";
            return r;
        }
    if (in.demand < 0 || in.dhwLoad < 0) {
        r.status = hp_season_status::kBadInput;
        r.error = "a heat load is negative";
        return r;
    }

    const THeatPump& hp = *in.heatPump;
    // Every bin's ratings go to this one copy, never to *in.heatPump.
    ModelCopy copy(hp);
    const Tplace& place = *in.place;
    // A source kind of 'W' uses the fixed brine return as each bin's source instead of the bin
    // ambient, and selects product mode 7 instead of 8.
    const bool brine = hp.sourceKind == 'W';
    r.productMode = brine ? 7 : 8;
    r.variableSpeed = hp.IsVariableSpeed();
    const TConditions c = seasonConditions(hp);

    // Only bins 1 to k are rated; hours of bins above k do not enter the totals.
    const int k = HpSeasonBinsInUse(place);
    for (int b = 1; b <= k; ++b) {
        HpSeasonBin bin;
        bin.bin = b;
        bin.ambient = place.temperature(b);
        bin.hours = place.totalHours(b);
        bin.dayHours = place.dayHours(b);
        bin.source = brine ? in.brineReturn : bin.ambient;
        bin.evaporating = hp.EvaporatingFromSource(bin.source);
        // The evaporating temperature is only reported; the ratings below are given the source
        // temperature.
        if (!finite(bin.evaporating)) bin.evaporating = 0;
        bin.outlet = HpSeasonOutlet(in, bin.ambient);

        bin.heating.load = HpSeasonLoad(in, bin.ambient);
        bin.dhw.load = in.dhwLoad;
        if (bin.dhw.load > 0) rate(copy, hp, c, r.productMode, bin.source, in.dhwOutlet, bin.dhw.load, bin.dhw);
        if (bin.heating.load > 0) {
            // A variable-speed heat pump heats fast enough to leave the hot water its run time when
            // its speed range allows; heating keeps the first claim on the bin either way.
            double target = bin.heating.load;
            if (r.variableSpeed && bin.dhw.load > 0 && bin.dhw.status >= 0 && bin.dhw.capacity > bin.dhw.load)
                target /= 1.0 - bin.dhw.load / bin.dhw.capacity;
            rate(copy, hp, c, r.productMode, bin.source, bin.outlet, target, bin.heating);
        }
        // Sharing needs both sides rated, so it comes after both rate calls.
        HpSeasonShareBin(bin.hours, bin.heating, bin.dhw);
        // Only a side that has a load and failed its rating is listed in `unmet`.
        if (bin.heating.load > 0 && bin.heating.status < 0)
            r.unmet.push_back({HpSeasonBinName(bin, "strHpsHeating"), bin.heating.status, StatusText(bin.heating.status)});
        if (bin.dhw.load > 0 && bin.dhw.status < 0)
            r.unmet.push_back({HpSeasonBinName(bin, "strHpsDhw"), bin.dhw.status, StatusText(bin.dhw.status)});
        bin.totalRunPercent = bin.hours > 0 ? bin.heating.runPercent + bin.dhw.runPercent : 0;

        const double night = bin.hours - bin.dayHours;
        // Heat pump electricity is priced at the hour-weighted mix: 60 day hours at 0.30 and 40
        // night hours at 0.20 give 0.26 per kWh. Direct heating is always priced at directPrice.
        const double pumpPrice = bin.hours > 0 ? (bin.dayHours * in.dayPrice + night * in.nightPrice) / bin.hours : 0;
        bin.cost = (bin.heating.input + bin.dhw.input) * pumpPrice + (bin.heating.direct + bin.dhw.direct) * in.directPrice;

        HpSeasonTotals& t = r.totals;
        t.hours += bin.hours;
        // `hours` counts every bin in use, `heatingHours` only bins with a heating load.
        if (bin.heating.load > 0) t.heatingHours += bin.hours;
        t.heatingDelivered += bin.heating.delivered;
        t.heatingInput += bin.heating.input;
        t.heatingDirect += bin.heating.direct;
        t.heatingTotalInput += bin.heating.totalInput;
        t.dhwDelivered += bin.dhw.delivered;
        t.dhwInput += bin.dhw.input;
        t.dhwDirect += bin.dhw.direct;
        t.dhwTotalInput += bin.dhw.totalInput;
        t.cost += bin.cost;
        r.bins.push_back(bin);
    }
    HpSeasonTotals& t = r.totals;
    // Direct heating enters both the demand and the electricity, so it counts at a COP of 1. For
    // example, 8000 kWh delivered plus 500 kWh direct, over 2500 kWh input plus 500 kWh direct,
    // gives 8500 / 3000 ≈ 2.83.
    t.heatDemand = t.heatingDelivered + t.heatingDirect + t.dhwDelivered + t.dhwDirect;
    t.electricity = t.heatingTotalInput + t.dhwTotalInput;
    r.scop = t.electricity > 0 ? t.heatDemand / t.electricity : 0;
    // Catches any non-finite quotient, such as one coming from non-finite energy figures.
    if (!finite(r.scop)) r.scop = 0;
    return r;
}

}  // namespace tavrel

namespace tavrel {

Workbook HpSeasonWorkbook(const HpSeasonSheetHeader& header, const HpSeasonInput& in, const HpSeasonResult& r) {
    // The workbook is built from the same text that HpSeasonSheetText returns, so both hold the
    // same lines.
    Workbook book = WorkbookOfText(Translate("strHpsResultsCaption"), header.title, HpSeasonSheetText(header, in, r), 1);
    book.subject = header.model;
    return book;
}

std::string HpSeasonSheetText(const HpSeasonSheetHeader& h, const HpSeasonInput& in, const HpSeasonResult& r) {
    std::string out = "\n\n";
    out += h.title + "\tVersion " + h.version + "\t\t\t" + h.date + "\n\n";
    out += "Refrigerant\t" + h.refrigerant + "\n\n";
    out += "Seasonal Efficiency\t" + (in.place ? in.place->name() : std::string()) + "\n\n";
    out += "Compressor Operating Conditions\n";
    out += fmt::format("Suction superheat\t{:.1f}K\n", h.superheat);
    out += fmt::format("Liquid Subcooling\t{:.1f}K\n", h.subcooling);
    out += "Heat Pump Model\t" + h.model + "\n";
    out += h.supply + "\n\n\n";
    std::string head;
    // `head` is one tab per bin. It leaves the bin columns empty in the "Total" heading and in the
    // SCOP line, so both land in the same column as the row totals.
    for (std::size_t i = 0; i < r.bins.size(); ++i) head += "\t";
    out += head + "\tTotal\n";

    enum Total { kNone, kSum };
    // Each bin's value is formatted with `format` (fmt::runtime since the format is not a
    // literal). For kSum rows the unrounded values are summed and the sum goes in the Total
    // column.
    auto row = [&](const char* caption, const char* format, auto value, Total total) {
        std::string line = caption;
        double sum = 0;
        for (const HpSeasonBin& b : r.bins) {
            const double v = value(b);
            sum += v;
            line += "\t" + fmt::format(fmt::runtime(format), v);
        }
        if (total == kSum) line += "\t" + fmt::format(fmt::runtime(format), sum);
        out += line + "\n";
    };
    auto header = [&](const char* caption) { out += std::string(caption) + "\n"; };
    using B = const HpSeasonBin&;
    row("Ambient, °C", "{:.1f}", [](B b) { return b.ambient; }, kNone);
    row("Hours", "{:.0f}", [](B b) { return b.hours; }, kSum);
    row("Evaporating Temp, °C", "{:.1f}", [](B b) { return b.evaporating; }, kNone);
    header("Heating");
    row("Condensing Temp, °C", "{:.2f}", [](B b) { return b.heating.condensing; }, kNone);
    row("Load, kW", "{:.2f}", [](B b) { return b.heating.load; }, kNone);
    row("Capacity, kW", "{:.2f}", [](B b) { return b.heating.capacity; }, kNone);
    // Speed rows appear only for variable-speed results, so the number of rows depends on the heat
    // pump.
    if (r.variableSpeed) row("Speed, Hz", "{:.0f}", [](B b) { return b.heating.speed; }, kNone);
    row("Input Power inc Fan, kW", "{:.2f}", [](B b) { return b.heating.power; }, kNone);
    row("Run hours", "{:.2f}", [](B b) { return b.heating.runHours; }, kNone);
    row("% Run Time", "{:.2f}", [](B b) { return b.heating.runPercent; }, kNone);
    row("Capacity x Run Time, kWh", "{:.2f}", [](B b) { return b.heating.delivered; }, kSum);
    row("Input, kWh", "{:.2f}", [](B b) { return b.heating.input; }, kSum);
    row("Direct Heating, kWh", "{:.2f}", [](B b) { return b.heating.direct; }, kSum);
    row("Total Heating Input, kWh", "{:.2f}", [](B b) { return b.heating.totalInput; }, kSum);
    header("DHW");
    row("Condensing Temp, °C", "{:.2f}", [](B b) { return b.dhw.condensing; }, kNone);
    row("Load, kW", "{:.2f}", [](B b) { return b.dhw.load; }, kNone);
    row("Capacity, kW", "{:.2f}", [](B b) { return b.dhw.capacity; }, kNone);
    if (r.variableSpeed) row("Speed, Hz", "{:.0f}", [](B b) { return b.dhw.speed; }, kNone);
    row("Input Power inc Fan, kW", "{:.2f}", [](B b) { return b.dhw.power; }, kNone);
    row("Run Hours", "{:.2f}", [](B b) { return b.dhw.runHours; }, kNone);
    row("% Run Time", "{:.2f}", [](B b) { return b.dhw.runPercent; }, kNone);
    row("Capacity x Run Time, kWh", "{:.2f}", [](B b) { return b.dhw.delivered; }, kSum);
    row("Input, kWh", "{:.2f}", [](B b) { return b.dhw.input; }, kSum);
    row("Direct heating, kWh", "{:.2f}", [](B b) { return b.dhw.direct; }, kSum);
    row("Total DHW Input, kWh", "{:.2f}", [](B b) { return b.dhw.totalInput; }, kSum);
    row("Total % Run Time", "{:.2f}", [](B b) { return b.totalRunPercent; }, kNone);
    out += "SCOP" + head + fmt::format("\t{:.3f}\n", r.scop);
    // The note naming the sides and bins that could not be rated closes the text, after the SCOP.
    if (!r.unmet.empty()) out += "\n" + UnmetRatingsNote(r.unmet) + "\n";
    return out;
}

}  // namespace tavrel
