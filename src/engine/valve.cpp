#include "engine/valve.h"

#include "core/units.h"
#include "engine/table.h"
#include "refrigerants/trefrigerant.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

constexpr double kStep = 5.0;         // K between rows and between columns of a correction table
constexpr double kOnLine = 1e-6;      // a temperature this close to a row or column lies on it
constexpr double kMinFactor = 0.0001;

double factorAt(const TverdObj& range, int row, int column) {
    if (row < 0 || row >= static_cast<int>(range.rows.size()) || column < 0 || column >= 30) return 0.0;
    return range.rows[static_cast<std::size_t>(row)].factors[static_cast<std::size_t>(column)];
}

double celsiusToFahrenheit(double c) { return (c + 40.0) * 1.8 - 40.0; }

}  // namespace

double CorrectionAt(const TverdObj& range, double e, double l) {
    if (!std::isfinite(e) || !std::isfinite(l)) return 0.0;
    const double tl0 = range.liquidStart, te0 = range.evaporatingStart;
    const int rowCount = std::min(range.rowCount, static_cast<int>(range.rows.size()));
    const int columnCount = std::min(range.columnCount, 30);
    if (l < tl0 || e < te0) return 0.0;
    const double li = std::floor((l - tl0) / kStep), ej = std::floor((e - te0) / kStep);
    if (li >= rowCount || ej >= columnCount) return 0.0;
    const int i = static_cast<int>(li), j = static_cast<int>(ej);
    const double tl = tl0 + kStep * i, te = te0 + kStep * j;

    const double k00 = factorAt(range, i, j);
    if (k00 <= 0.0) return 0.0;
    const bool nextRow = i + 1 < rowCount, nextColumn = j + 1 < columnCount;
    // On the last row or column the temperature must lie on it; the same row or column serves again.
    if (!nextRow && std::fabs(l - tl) > kOnLine) return 0.0;
    if (!nextColumn && std::fabs(e - te) > kOnLine) return 0.0;
    const int i1 = nextRow ? i + 1 : i, j1 = nextColumn ? j + 1 : j;
    const double k01 = factorAt(range, i, j1), k10 = factorAt(range, i1, j), k11 = factorAt(range, i1, j1);
    if (k01 <= 0.0 || k10 <= 0.0 || k11 <= 0.0) return 0.0;

    const double fe = nextColumn ? (e - te) / kStep : 0.0;
    const double fl = nextRow ? (l - tl) / kStep : 0.0;
    const double r0 = k00 + (k01 - k00) * fe;
    const double r1 = k10 + (k11 - k10) * fe;
    return r0 + (r1 - r0) * fl;
}

double CorrectionAtEvaporating(const TverdObj& range, double e) {
    if (!std::isfinite(e)) return 0.0;
    if (e >= 4.0) return 1.0;
    if (range.rows.empty()) return 0.0;
    const double te0 = range.evaporatingStart;
    const int columnCount = std::min(range.columnCount, 30);
    if (e == te0) return factorAt(range, 0, 0);
    if (e < te0) return 0.0;
    const double x = (e - te0) / kStep;
    const int j = static_cast<int>(std::floor(x));
    if (j >= columnCount) return 0.0;
    const double f = x - j;
    if (j + 1 >= columnCount) return f <= kOnLine / kStep ? factorAt(range, 0, j) : 0.0;
    const double a = factorAt(range, 0, j), b = factorAt(range, 0, j + 1);
    return a + (b - a) * f;
}

int ProductModeOfKind(char kind) {
    switch (kind) {
        case 'S': return 4;
        case 'P': case 'Q': return 5;
        case 'E': case 'T': return 3;
        default: return 6;
    }
}

void ValveGrid(const TverdObj& range, double subcooling, int unitSystem, std::vector<double>& evaporating,
               std::vector<double>& condensing) {
    const int rowCount = std::max(1, std::min(range.rowCount, static_cast<int>(range.rows.size())));
    const int columnCount = std::max(1, std::min(range.columnCount, 30));
    const double e0 = range.evaporatingStart, e1 = e0 + kStep * (columnCount - 1);
    const double c0 = range.liquidStart + subcooling, c1 = c0 + kStep * (rowCount - 1);
    evaporating.clear();
    condensing.clear();
    if (unitSystem == kUnitsImperial) {
        const double lo = celsiusToFahrenheit(e0), hi = celsiusToFahrenheit(e1);
        const double step = (hi - 10.0 * std::nearbyint(lo / 10.0)) / 10.0 + 1.0 > kMaxTableValues ? 20.0 : 10.0;
        evaporating = ImperialEvaporatingGrid(lo, hi, step);
        condensing = ImperialCondensingGrid(celsiusToFahrenheit(c0), celsiusToFahrenheit(c1));
        return;
    }
    double step = kStep;
    double start = step * std::trunc(std::nearbyint(e0) / step);
    if ((e1 - start) / step + 1.0 > kMaxTableValues) {
        step = 10.0;
        start = step * std::trunc(std::nearbyint(e0) / step);
    }
    for (double v = start; v <= e1 + 0.0001 && static_cast<int>(evaporating.size()) < kMaxTableValues; v += step)
        evaporating.push_back(v);
    condensing = CondensingGrid(c0, c1);
}

// ---- Tvalve -------------------------------------------------------------------------------------------

Tvalve::Tvalve(std::string name, std::uint32_t catalogueId) : TCModel(std::move(name), catalogueId, 'V') {}

void Tvalve::LinkValve(const db::ValveEntry& entry) {
    LinkCatalogue(entry);
    secondText_ = entry.secondName;
    nominal_ = entry.record.nominal;
    second_ = entry.record.second;
    range_ = entry.range;
}

double Tvalve::LoadRatio(double x) const { return results_[1] == 0.0 ? 0.0 : x / results_[1] * 100.0; }

int Tvalve::Calculate(TConditions c, int) {
    results_ = {};
    int s = kStatusNoCalculation;
    try {
        s = size(c);
    } catch (...) {
        s = kStatusNoCalculation;
    }
    // A failed sizing shows no capacity. A solenoid valve that is over- or undersized keeps the
    // pressure drop it was found to give: that drop is why it fails.
    const bool keepDrop = range_ != nullptr && range_->kind == 'S' &&
                          (s == valve_status::kOversized || s == valve_status::kUndersized);
    for (int k : {1, 15}) {
        const bool failed = s < 0 && !(k == 15 && keepDrop);
        if (failed || !std::isfinite(results_[static_cast<std::size_t>(k)])) results_[static_cast<std::size_t>(k)] = 0.0;
    }
    if (!std::isfinite(results_[12])) results_[12] = 0.0;
    setStatus(s);
    return status_;
}

double Tvalve::SolenoidCapacityAtDrop(const TConditions& conditions, double drop) {
    if (range_ == nullptr || range_->kind != 'S' || !(drop > 0.0)) return 0.0;
    TConditions c = conditions;
    if (!(c.capacity > 0.0)) c.capacity = nominal_;
    Calculate(c, ProductModeOf());
    // The drop grows with the square of the capacity; an over- or undersized valve keeps its drop.
    const double found = results_[15];
    if (!(found > 0.0) || !std::isfinite(found)) return 0.0;
    return c.capacity * std::sqrt(drop / found);
}

int Tvalve::size(const TConditions& c) {
    if (range_ == nullptr || refrigerant_ == nullptr) return kStatusNoCalculation;
    Trefrigerant& r = *refrigerant_;
    r.clearFailures();
    const double te = c.satSuctionTemp, tc = c.satDischargeTemp;
    const double qn = nominal_, pn = second_, dpc = c.valveComponentDrop;
    const char kind = range_->kind;
    if (kind != 'S' && kind != 'P' && kind != 'Q' && kind != 'R' && kind != 'W' && kind != 'Y' && kind != 'U' &&
        kind != 'Z' && kind != 'X')
        return sizeExpansion(c);

    const double liquidSaturation = r.glideLetter() == 'N' ? tc : r.BubbleTemperature(r.DewPressure(tc));
    const double tliq = liquidSaturation - c.subcooling;
    results_[12] = tliq;
    auto dewStep = [&](double t) { return r.DewPressure(t + 1.0) - r.DewPressure(t); };

    int status = 0;
    switch (kind) {
        case 'S': {
            const double k = CorrectionAt(*range_, te, tliq);
            // A valve without a nominal capacity cannot be sized.
            if (k <= kMinFactor || !(qn > 0.0)) return valve_status::kNoCorrection;
            const double x = c.capacity * k / qn;
            const double dp = 0.15 * x * x;
            results_[15] = dp;
            status = dp < 0.05 ? valve_status::kOversized : dp > 0.75 ? valve_status::kUndersized : 0;
            break;
        }
        case 'P': {
            const double k = CorrectionAt(*range_, te, tliq);
            if (k <= kMinFactor || !(qn > 0.0)) return valve_status::kNoCorrection;
            if (dpc < 0.07) return valve_status::kOversized;
            if (dpc > 0.1401) return valve_status::kUndersized;
            const double capacity = qn + (pn - qn) * (dpc - 0.07) / 0.07;
            results_[1] = capacity / k;
            results_[15] = dpc;
            break;
        }
        case 'Q': {
            const double k = CorrectionAt(*range_, te, tliq);
            const double ratio = dpc > 0.0 ? pn / dpc : 0.0;
            const double root = ratio > 0.0 ? std::sqrt(ratio) : 0.0;
            if (k <= kMinFactor || !(qn > 0.0) || !(root > 0.0)) return valve_status::kNoCorrection;
            results_[1] = qn / k / root;
            results_[15] = dpc;
            break;
        }
        case 'R': case 'W': case 'Y': {
            const double k = CorrectionAt(*range_, te, tc);
            if (k <= kMinFactor || !(qn > 0.0)) return valve_status::kNoCorrection;
            results_[1] = qn / k;
            results_[15] = kind == 'R' ? 0.0 : kind == 'W' ? dewStep(te) : dewStep(tc);
            break;
        }
        case 'U': case 'Z': {
            const double k = CorrectionAtEvaporating(*range_, te);
            if (k < 1.0) return valve_status::kNoCorrection;
            results_[1] = qn / k;
            results_[15] = kind == 'U' && pn > 0.0 ? pn : dewStep(te);
            break;
        }
        case 'X':
            results_[15] = dpc;
            results_[1] = 0.0;
            break;
        default:
            break;
    }
    if (r.anyFailed()) return -5;
    return status;
}

int Tvalve::sizeExpansion(const TConditions& c) {
    Trefrigerant& r = *refrigerant_;
    double te = c.satSuctionTemp;
    const double tc = c.satDischargeTemp, sc = c.subcooling;
    const double qn = nominal_, pn = second_;
    double pe = 0.0, pc = 0.0, liquidSaturation = tc;
    switch (r.glideLetter()) {
        case 'N':
            pe = r.DewPressure(te);
            pc = r.DewPressure(tc);
            break;
        case 'D':
            pe = r.DewPressure(te);
            pc = r.DewPressure(tc);
            liquidSaturation = r.BubbleTemperature(pc);
            break;
        default:
            pe = r.MidPointEvapPressure(sc, tc, te, pc);
            liquidSaturation = r.BubbleTemperature(pc);
            te = r.DewTemperature(pe);
            break;
    }
    // The correction table is read at the liquid of the valve's own basis; the liquid
    // temperature shown is the same for every valve at these conditions: the bubble point at the
    // condensing dew pressure less the subcooling.
    const double tliq = liquidSaturation - sc;
    results_[12] = r.glideLetter() == 'N' ? tc - sc : r.BubbleTemperature(r.DewPressure(tc)) - sc;
    if (r.anyFailed()) return -5;
    const double dp = pc - pe - c.valveSystemDrop;
    const double k = CorrectionAt(*range_, te, tliq);
    const double ratio = dp > 0.0 ? pn / dp : 0.0;
    const double s = ratio > 0.0 ? std::sqrt(ratio) : 0.0;
    const double o = range_->kind == 'T' && sc > 15.0 ? (100.0 - sc) / 100.0 : 1.0;
    if (k <= kMinFactor || s <= 0.001 || o <= 0.001 || !(qn > 0.0)) return valve_status::kNoCorrection;
    results_[1] = qn / k / s / o;
    results_[15] = dp;
    return 0;
}

void Tvalve::FillTable(TTableObject& table, TConditions c, int, int unitSystem) {
    table.Clear();
    table.filled = false;
    // A range without a correction table of its own gives no table.
    if (range_ == nullptr || range_->kind == 'U') return;
    if (table.automaticGrid) {
        std::vector<double> evaporating, condensing;
        ValveGrid(*range_, c.subcooling, unitSystem, evaporating, condensing);
        table.definition.unitSystem = unitSystem;
        table.SetValues(evaporating, condensing);
        table.ConvertToSI();
    }
    table.filled = true;
    for (int i = 1; i <= table.condensingCount(); ++i) {
        c.satDischargeTemp = c.condTemp = table.CondensingSI(i);
        TrowObj& row = table.AddRow(i);
        for (int j = 1; j <= table.evaporatingCount(); ++j) {
            c.satSuctionTemp = c.evapTemp = table.EvaporatingSI(j);
            int status = kStatusNoCalculation;
            try {
                status = Calculate(c, 0);
            } catch (...) {
                status = kStatusNoCalculation;
            }
            status = LimitCellStatus(status);
            TableCell& cell = row.cells[static_cast<std::size_t>(j - 1)];
            cell.status = status;
            cell.results = {};
            if (status >= 0) cell.results = results_;
            cell.results[0] = status;
        }
    }
}

}  // namespace tavrel
