/*
 * Computes a part-load weighted efficiency of a chiller built from compressors. CalculateIplv
 * makes its own copies of the chosen compressors, checks the conditions and rates the full-load
 * point. It then hands a Work state to the arrangement's calculation, which fills the four points
 * and the result grid. Work carries the input, the result, the condition record and the
 * evaporating temperatures; it keeps the first negative status and drops repeated messages. The
 * result is the sum of weight × EER over the four points, or 0 with an error label when the status
 * is negative.
 */
#include "studies/iplv.h"

#include "core/translation.h"
#include "engine/comp.h"
#include "engine/rating.h"
#include "refrigerants/trefrigerant.h"
#include "studies/iplv_internal.h"
#include "studies/load_rating.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace tavrel {

using namespace iplv_detail;

namespace {

constexpr double kWaterHeat = 4.1868;  // kJ/(kg K)
constexpr double kWaterDensity = 1000;  // kg/m³

// Each set has a name, four weights that add up to 1, and four temperatures, one per load point.
constexpr IplvWeightSet kSets[kIplvWeightSets] = {
    {"ESEER", {0.03, 0.33, 0.41, 0.23}, {35, 30, 25, 20}},
    {"IPLV", {0.01, 0.42, 0.45, 0.12}, {35, 26.7, 18.3, 12.8}},
    {"Chinese IPLV", {0.023, 0.415, 0.461, 0.101}, {35, 31.5, 28, 24.5}},
};

bool finite(double x) { return std::isfinite(x); }

}  // namespace

const char* IplvAirFlowText(IplvAirFlow flow) {
    switch (flow) {
        case IplvAirFlow::Constant: return "Constant";
        case IplvAirFlow::Stepped: return "Stepped";
        case IplvAirFlow::MinimumDeltaT: return "Minimum Delta T";
        case IplvAirFlow::ConstantDeltaT: return "Constant Delta T";
        case IplvAirFlow::MinimumPower: return "Minimum Power";
        case IplvAirFlow::MaximumCop: return "Maximum COP";
    }
    return "";
}

const char* IplvChillerText(IplvChiller chiller) {
    switch (chiller) {
        case IplvChiller::PlateExchanger: return "Water Chiller with PHE";
        case IplvChiller::ShellAndTube: return "Shell & Tube Chiller";
        case IplvChiller::Rooftop: return "Rooftop";
    }
    return "";
}

// The index is clamped, so -1 gives the first set and 5 the last.
const IplvWeightSet& IplvStandardWeights(int index) { return kSets[std::clamp(index, 0, kIplvWeightSets - 1)]; }

// Refrigerant number 7 takes the second approach row: with water leaving at 7 °C it gives 4.0,
// 4.2, 3.6 and 2.8 °C. A rooftop, or a number outside 6 to 8, keeps evaporating100 at all four
// points.
std::array<double, 4> IplvAutomaticEvaporating(int refrigerantNumber, IplvChiller chiller, double waterLeaving,
                                               double evaporating100) {
    // Evaporator approaches (K) at 100, 75, 50 and 25 % by refrigerant: R407C, R410A, R134a.
    static constexpr std::array<double, 4> kApproach[] = {{2.0, 1.8, 2.4, 3.2}, {3.0, 2.8, 3.4, 4.2}, {3.3, 3.1, 3.7, 4.5}};
    std::array<double, 4> t{evaporating100, evaporating100, evaporating100, evaporating100};
    if (chiller == IplvChiller::Rooftop || refrigerantNumber < 6 || refrigerantNumber > 8) return t;
    const auto& approach = kApproach[refrigerantNumber - 6];
    for (std::size_t i = 0; i < 4; ++i) t[i] = waterLeaving - approach[i];
    return t;
}

IplvPump IplvPumpPower(double capacity, double waterLeaving, double waterReturn, double pressureDropKPa) {
    IplvPump p;
    // The flow comes from capacity / (ΔT × cp × ρ). For 100 kW from 12 to 7 °C this is 100 / (5 ×
    // 4.1868 × 1000) ≈ 0.00478 m³/s. With a 50 kPa drop the hydraulic power is about 239 W, the
    // efficiency 0.0721 × 239^0.3183 ≈ 0.41, and the pump power about 0.58 kW.
    p.flow = capacity / ((waterReturn - waterLeaving) * kWaterHeat * kWaterDensity);
    p.hydraulic = pressureDropKPa * p.flow * 1000.0;
    // The pump efficiency of EN 14511-3 for a hydraulic power in watts.
    p.efficiency = p.hydraulic >= 500.0 ? 0.092 * std::log(p.hydraulic) - 0.0403 : 0.0721 * std::pow(p.hydraulic, 0.3183);
    p.power = p.hydraulic / (p.efficiency * 1000.0);
    // Equal temperatures give an infinite flow and reversed ones a negative one (NaN efficiency);
    // both return a default IplvPump.
    if (!finite(p.flow) || !finite(p.hydraulic) || !finite(p.efficiency) || !finite(p.power) || p.power < 0.0) return {};
    return p;
}

double IplvDegrade(double efficiency, double loadFactor, double cd) {
    const double lf = std::clamp(loadFactor, 0.0, 1.0);
    const double d = cd * lf + 1.0 - cd;
    const double e = efficiency * lf / d;
    return finite(e) ? e : 0.0;
}

std::vector<TComp*> IplvCircuit(const std::array<TComp*, 3>& boxes, IplvArrangement arrangement) {
    std::vector<TComp*> out;
    // Single uses only the first box; the other arrangements take up to three and stop at the
    // first empty box, so a box after a gap is ignored.
    const std::size_t n = arrangement == IplvArrangement::Single ? 1 : 3;
    for (std::size_t i = 0; i < n && boxes[i] != nullptr; ++i) out.push_back(boxes[i]);
    return out;
}

// ---- the working state ---------------------------------------------------------------------------

namespace iplv_detail {

Work::Work(const IplvInput& input, IplvResult& result) : in(input), out(result), c(input.conditions) {}

void Work::fail(int status) {
    // Only the first negative status is kept; later failures and non-negative values leave it as
    // it is.
    if (status < 0 && out.status >= 0) out.status = status;
}

void Work::message(const std::string& text) {
    if (std::find(out.messages.begin(), out.messages.end(), text) == out.messages.end()) out.messages.push_back(text);
}

// minCondensing is raised to ambient plus the minimum difference, or to ambient plus the full-load
// difference, according to the air flow mode. For example, 25 °C with a 20 °C ambient and a 10 K
// minimum gives 30 °C.
double Work::floorAt(double ambient) const {
    double floor = in.minCondensing;
    if (in.airFlow == IplvAirFlow::MinimumDeltaT) floor = std::max(floor, ambient + in.minDifference);
    if (in.airFlow == IplvAirFlow::ConstantDeltaT) floor = std::max(floor, ambient + fullLoadDifference);
    return floor;
}

void Work::atPoint(int point) {
    // Sets only the point's ambient and evaporating temperatures; the condensing temperature stays
    // as last set.
    const auto i = static_cast<std::size_t>(point);
    c.ambientTemp = in.ambients[i];
    c.evapTemp = c.satSuctionTemp = evaporating[i];
}

double Work::dewPressure(double t) const {
    if (refrigerant == nullptr) return 0.0;
    const double p = refrigerant->DewPressure(t);
    return finite(p) ? p : 0.0;
}

std::string Work::pressureRatio(double condensing) const {
    // Without a full-load evaporating pressure the ratio cell is left empty.
    if (evapPressure100 <= 0.0) return {};
    return Cell(dewPressure(condensing) / evapPressure100, 3);
}

void Work::set(int row, int column, std::string text) {
    // Writes outside the grid are ignored.
    if (row < 0 || row >= static_cast<int>(out.grid.size())) return;
    auto& cells = out.grid[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size())) return;
    cells[static_cast<std::size_t>(column)] = std::move(text);
}

// A non-finite value gives an empty cell, while F3 writes 0.000 instead.
std::string Cell(double value, int decimals) {
    if (!finite(value)) return {};
    return fmt::format("{:.{}f}", value, decimals);
}

std::string F3(double value) { return fmt::format("{:.3f}", finite(value) ? value : 0.0); }

void SetupGrid(Work& w) {
    static const char* const kOne[kIplvRows] = {
        "System Q", "Comp. Power kW", "Fans Absorbed kW", "Pump Absorbed Power", "Total Absorbed power", "% on time",
        "COP Comp + Fan", "COP Comp + Fan + Pump", "Cond Temp", "Declared COP with water pump", "No. Models",
        "Rating kW/K", "Air flow %", "Pressure ratio", "", "", "", "", ""};
    static const char* const kTwo[kIplvRows] = {
        "System Q", "Comp. Power kW", "Fans Absorbed kW", "Pump Absorbed Power", "Total Absorbed power", "% on time",
        "COP Comp + Fan", "COP Comp + Fan + Pump", "Cond Temp Circ A", "Cond Temp Circ B",
        "Declared COP with water pump", "No. Comp Circ A", "No. Comp Circ B", "Rating kW/K Circ A",
        "Rating kW/K Circ B", "Air flow % Circ A", "Air flow % Circ B", "Pressure ratio Circ A", "Pressure ratio Circ B"};
    const bool single = w.in.arrangement == IplvArrangement::Single;
    const bool two = w.in.arrangement == IplvArrangement::TwoCircuits;
    std::vector<std::string> headers =
        single ? std::vector<std::string>{"", "100%", "75%", "50%", "25%"}
               : std::vector<std::string>{"", "100%", "75 Above", "75 Below", "50 Above", "50 Below", "25 Above", "25 Below"};
    // One header row plus kIplvRows caption rows, with 5 columns for a single compressor or 8
    // (above and below per part load) otherwise.
    w.out.grid.assign(kIplvRows + 1, std::vector<std::string>(headers.size()));
    w.out.grid[0] = headers;
    for (int r = 1; r <= kIplvRows; ++r) w.set(r, 0, two ? kTwo[r - 1] : kOne[r - 1]);
    // Row 11 holds "No. Models", which a single compressor leaves blank. Row 15, otherwise blank,
    // is captioned with the speed for a variable-speed compressor.
    if (single) w.set(11, 0, "");
    if (single && w.in.circuitA[0] != nullptr && w.in.circuitA[0]->IsVariableSpeed()) w.set(15, 0, Translate("strStudySpeed"));
}

}  // namespace iplv_detail

std::vector<std::vector<std::string>> IplvEmptyGrid(IplvArrangement arrangement) {
    // A default input with only the arrangement set gives the headers and captions with empty
    // figures.
    IplvInput in;
    in.arrangement = arrangement;
    IplvResult out;
    Work w(in, out);
    SetupGrid(w);
    return out.grid;
}

// ---- the calculation -------------------------------------------------------------------------------

IplvResult CalculateIplv(const IplvInput& input) {
    // The study's own copies of the compressors at full load and nominal speed: whatever speed or
    // loading another window left on the catalogue models counts for nothing, and they stay
    // untouched. A compressor in several boxes is one copy.
    IplvInput in = input;
    // `copies` owns the clones until CalculateIplv returns, and `copyOf` is keyed by the original
    // box so that repeats share one clone. A clone that is not a TComp empties its box.
    std::vector<std::unique_ptr<TCModel>> copies;
    std::map<const TComp*, TComp*> copyOf;
    auto own = [&](TComp*& box) {
        if (box == nullptr) return;
        auto found = copyOf.find(box);
        if (found != copyOf.end()) {
            box = found->second;
            return;
        }
        std::unique_ptr<TCModel> copy = box->Clone();
        auto* comp = dynamic_cast<TComp*>(copy.get());
        if (comp == nullptr) {
            box = nullptr;
            return;
        }
        comp->SetSpeed(FullLoadSpeed(*comp));
        comp->SetModulation(comp->IsModulated() ? 100 : 0);
        copyOf[box] = comp;
        box = comp;
        copies.push_back(std::move(copy));
    };
    for (TComp*& box : in.circuitA) own(box);
    for (TComp*& box : in.circuitB) own(box);
    IplvResult out;
    out.weights = in.weights;
    out.resultName = in.resultName;
    Work w(in, out);
    SetupGrid(w);
    for (std::size_t i = 0; i < 4; ++i) {
        out.points[i].load = kIplvLoads[i];
        out.points[i].ambient = in.ambients[i];
    }
    auto refuse = [&](std::string text) {
        out.refusal = std::move(text);
        out.label = out.refusal;
        out.labelIsError = true;
        return out;
    };

    // Water return must be above water leaving only when the evaporating temperatures are derived
    // from them.
    if (in.automaticEvaporating && !(in.waterReturn > in.waterLeaving))
        return refuse("Water Return Temp must be greater than Water Leaving Temp");
    w.evaporating = in.automaticEvaporating
                        ? IplvAutomaticEvaporating(in.refrigerantNumber, in.chiller, in.waterLeaving, in.evaporating[0])
                        : in.evaporating;
    for (std::size_t i = 0; i < 4; ++i) out.points[i].evaporating = w.evaporating[i];

    TComp* first = in.circuitA[0];
    if (first == nullptr) return refuse(Translate("strIplvNoModel"));
    w.refrigerant = in.refrigerant != nullptr ? in.refrigerant : first->refrigerant();

    // The record at full load.
    w.c.condTemp = w.c.satDischargeTemp = in.condensing;
    w.c.ambientTemp = in.ambients[0];
    w.c.evapTemp = w.c.satSuctionTemp = w.evaporating[0];
    // The full-load ambient must be below the condensing temperature, or the run is refused before
    // any rating.
    if (!(in.ambients[0] < in.condensing))
        return refuse(Translate("strAmbtTemp") + " must be less than " + Translate("strCondensTemp"));

    std::vector<TComp*> a = IplvCircuit(in.circuitA, in.arrangement);
    std::vector<TComp*> b;
    if (in.arrangement == IplvArrangement::TwoCircuits) {
        b = IplvCircuit(in.circuitB, in.arrangement);
        if (b.empty()) return refuse("Choose at least one model in each circuit");
    }

    // The full-load point is rated on the first compressor alone before any arrangement runs; a
    // negative status refuses the whole study.
    const int firstStatus = first->Calculate(w.c, 0);
    out.points[0].status = firstStatus;
    if (firstStatus < 0) {
        out.status = firstStatus;
        return refuse("Out of envelope at 100%");
    }
    // floorAt needs this difference for the constant delta-T air flow, so it is set before the
    // arrangement calculations.
    w.fullLoadDifference = in.condensing - in.ambients[0];
    w.evapPressure100 = w.dewPressure(w.evaporating[0]);
    if (w.evapPressure100 <= 0.0) w.message("Cannot calc evap press");

    switch (in.arrangement) {
        case IplvArrangement::Single: CalculateSingle(w, *first); break;
        case IplvArrangement::OneCircuit: CalculateOneCircuit(w, a); break;
        case IplvArrangement::TwoCircuits: CalculateTwoCircuits(w, a, b); break;
    }
    // An arrangement's calculation may refuse the run itself, which returns its result as it
    // stands.
    if (!out.refusal.empty()) return out;

    if (out.status < 0) {
        // The points the chiller could not be rated at, with the status met.
        std::vector<UnmetRating> unmet;
        // Each point with a negative status is named by its load in percent in the unmet note.
        for (std::size_t i = 0; i < 4; ++i)
            if (out.points[i].status < 0)
                unmet.push_back({fmt::format("{:g}%", kIplvLoads[i] * 100), out.points[i].status, StatusText(out.points[i].status)});
        if (!unmet.empty()) w.message(UnmetRatingsNote(unmet));
        out.weighted = 0;
        out.label = StatusText(out.status);
        out.labelIsError = true;
        for (auto& p : out.points) p.eer = 0;
        return out;
    }
    // With the first weight set and EERs of 3.0, 3.5, 4.0 and 4.5, the sum is 0.09 + 1.155 + 1.64
    // + 1.035 = 3.92.
    double sum = 0;
    std::string shortAt;
    for (std::size_t i = 0; i < 4; ++i) {
        sum += in.weights[i] * out.points[i].eer;
        // The list of short points starts with a space and separates later entries with ", ", so
        // it can follow the label text directly.
        if (out.points[i].shortOfCapacity)
            shortAt += (shortAt.empty() ? " " : ", ") + fmt::format("{:g}%", kIplvLoads[i] * 100);
    }
    out.weighted = finite(sum) ? sum : 0.0;
    out.label = in.resultName + fmt::format(" = {:.2f}", out.weighted);
    if (in.arrangement == IplvArrangement::TwoCircuits) w.log(out.label);
    if (!shortAt.empty()) {
        out.label += " (" + Translate("strIplvShort") + shortAt + ")";
        w.message(Translate("strIplvShortNote") + ":" + shortAt);
    }
    if (out.variableSpeed) {
        std::string speeds;
        // The four point speeds are joined with " / " after the label.
        for (const IplvPoint& p : out.points) speeds += fmt::format("{}{:.0f}", speeds.empty() ? "" : " / ", p.speed);
        out.label += "   " + Translate("strStudySpeed") + " " + speeds;
    }
    return out;
}

}  // namespace tavrel
