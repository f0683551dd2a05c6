#include "engine/table.h"

#include "core/units.h"
#include "database/data_store.h"
#include "database/records.h"
#include "engine/comp.h"
#include "refrigerants/trefrigerant.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

constexpr double kAbove = 0.0001;  // a value this little above the maximum still counts

// x rounded to a number of decimals (halves to even), as the nearest double to the decimal value.
double roundTo(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(x * scale) / scale;
}

int clampCount(int n) { return std::clamp(n, 0, kMaxTableValues); }

double fahrenheitToCelsius(double f) { return (f + 40.0) / 1.8 - 40.0; }
double celsiusToFahrenheit(double c) { return (c + 40.0) * 1.8 - 40.0; }

}  // namespace

// ---- definitions ---------------------------------------------------------------------------------

TableDefinition DefinitionFromRecord(const db::CustomTableRecord& r) {
    TableDefinition d;
    d.name = r.name;
    d.productMode = r.productMode;
    d.unitSystem = r.unitSystem;
    d.condensingCount = clampCount(r.condensingCount);
    d.evaporatingCount = clampCount(r.evaporatingCount);
    d.evaporating = r.evaporating;
    d.condensing = r.condensing;
    return d;
}

db::CustomTableRecord RecordFromDefinition(const TableDefinition& d) {
    db::CustomTableRecord r;
    r.name = d.name;
    r.productMode = d.productMode;
    r.unitSystem = d.unitSystem;
    r.condensingCount = clampCount(d.condensingCount);
    r.evaporatingCount = clampCount(d.evaporatingCount);
    r.evaporating = d.evaporating;
    r.condensing = d.condensing;
    return r;
}

// ---- TTableObject ----------------------------------------------------------------------------------

TTableObject::TTableObject(TableDefinition def, bool automatic) : definition(std::move(def)), automaticGrid(automatic) {
    definition.condensingCount = clampCount(definition.condensingCount);
    definition.evaporatingCount = clampCount(definition.evaporatingCount);
    ConvertToSI();
}

TTableObject TTableObject::CreateEmpty(bool automatic) { return TTableObject(TableDefinition{}, automatic); }

void TTableObject::ConvertToSI() {
    const bool imperial = definition.unitSystem == kUnitsImperial;
    auto toSI = [&](float v) { return imperial ? static_cast<float>(fahrenheitToCelsius(v)) : v; };
    for (int i = 0; i < kMaxTableValues; ++i) {
        evapSI_[static_cast<std::size_t>(i)] = toSI(definition.evaporating[static_cast<std::size_t>(i)]);
        condSI_[static_cast<std::size_t>(i)] = toSI(definition.condensing[static_cast<std::size_t>(i)]);
    }
}

void TTableObject::SetGrid(int evapCount, int condCount, double condStep, double evapStep, double condStart,
                           double evapStart) {
    definition.evaporatingCount = clampCount(evapCount);
    definition.condensingCount = clampCount(condCount);
    for (int i = 0; i < definition.evaporatingCount; ++i)
        definition.evaporating[static_cast<std::size_t>(i)] = static_cast<float>(evapStart + i * evapStep);
    for (int i = 0; i < definition.condensingCount; ++i)
        definition.condensing[static_cast<std::size_t>(i)] = static_cast<float>(condStart + i * condStep);
}

void TTableObject::SetValues(const std::vector<double>& evaporating, const std::vector<double>& condensing) {
    definition.evaporatingCount = clampCount(static_cast<int>(evaporating.size()));
    definition.condensingCount = clampCount(static_cast<int>(condensing.size()));
    for (int i = 0; i < definition.evaporatingCount; ++i)
        definition.evaporating[static_cast<std::size_t>(i)] = static_cast<float>(evaporating[static_cast<std::size_t>(i)]);
    for (int i = 0; i < definition.condensingCount; ++i)
        definition.condensing[static_cast<std::size_t>(i)] = static_cast<float>(condensing[static_cast<std::size_t>(i)]);
}

int TTableObject::evaporatingCount() const { return clampCount(definition.evaporatingCount); }
int TTableObject::condensingCount() const { return clampCount(definition.condensingCount); }

double TTableObject::EvaporatingSI(int index) const {
    return index >= 1 && index <= kMaxTableValues ? evapSI_[static_cast<std::size_t>(index - 1)] : 0.0;
}

double TTableObject::CondensingSI(int index) const {
    return index >= 1 && index <= kMaxTableValues ? condSI_[static_cast<std::size_t>(index - 1)] : 0.0;
}

const TableCell* TTableObject::Cell(int row, int column) const {
    if (row < 1 || row > static_cast<int>(rows.size()) || column < 1 || column > kMaxTableValues) return nullptr;
    return &rows[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(column - 1)];
}

int TTableObject::CellStatus(int row, int column) const {
    const TableCell* cell = Cell(row, column);
    return cell ? cell->status : kStatusNoCalculation;
}

double TTableObject::CellValue(int row, int column, int kind) const {
    const TableCell* cell = Cell(row, column);
    if (cell == nullptr || kind < 0 || kind >= kResultCount) return 0.0;
    return kind == 0 ? cell->status : cell->results[static_cast<std::size_t>(kind)];
}

TrowObj& TTableObject::AddRow(int index) {
    const double value = index >= 1 && index <= kMaxTableValues ? definition.condensing[static_cast<std::size_t>(index - 1)] : 0.0;
    rows.emplace_back(value, CondensingSI(index));
    return rows.back();
}

// ---- grid rules ------------------------------------------------------------------------------------

std::vector<double> EvaporatingGrid(double minEvap, double maxEvap) {
    std::vector<double> out;
    const double lo = roundTo(minEvap, 2), hi = roundTo(maxEvap, 2);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return out;
    double v = 5.0 * std::trunc(std::nearbyint(lo) / 5.0);
    while (v <= hi + kAbove && static_cast<int>(out.size()) < kMaxTableValues) {
        out.push_back(v);
        const double r = std::nearbyint(v);
        v += r == 5.0 ? 2.0 : r == 7.0 ? 3.0 : (r >= 10.0 && r <= 14.0) ? 2.5 : 5.0;
    }
    return out;
}

std::vector<double> CondensingGrid(double minCond, double maxCond) {
    std::vector<double> out;
    const double lo = roundTo(minCond, 2), hi = roundTo(maxCond, 2);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return out;
    double v = 5.0 * std::trunc(std::nearbyint(lo) / 5.0);
    if (v < lo) {
        out.push_back(std::nearbyint(lo));
        v += 5.0;
    }
    while (v <= hi + kAbove && static_cast<int>(out.size()) < kMaxTableValues) {
        out.push_back(v);
        v += 5.0;
    }
    // A maximum just short of the next step closes the list.
    if (static_cast<int>(out.size()) < kMaxTableValues && v > hi && v - hi < 3.1) {
        const double closing = roundTo(hi, 1);
        if (out.empty() || closing > out.back()) out.push_back(closing);
    }
    return out;
}

std::vector<double> TranscriticalGrid(bool imperial) {
    std::vector<double> out;
    if (imperial) {
        for (int f = 30; f <= 100; f += 10) out.push_back(f);
    } else {
        for (int c = 5; c <= 40; c += 5) out.push_back(c);
    }
    return out;
}

std::vector<double> ImperialCondensingGrid(double minCondF, double maxCondF) {
    std::vector<double> out;
    if (!std::isfinite(minCondF) || !std::isfinite(maxCondF)) return out;
    double v = 10.0 * std::nearbyint(minCondF / 10.0);
    if (v < minCondF) v += 10.0;
    for (; v <= maxCondF + kAbove && static_cast<int>(out.size()) < kMaxTableValues; v += 10.0) out.push_back(v);
    return out;
}

std::vector<double> ImperialEvaporatingGrid(double minEvapF, double maxEvapF, double step) {
    std::vector<double> out;
    if (!std::isfinite(minEvapF) || !std::isfinite(maxEvapF) || !(step > 0.0)) return out;
    for (double v = 10.0 * std::nearbyint(minEvapF / 10.0);
         v <= maxEvapF + kAbove && static_cast<int>(out.size()) < kMaxTableValues; v += step)
        out.push_back(v);
    return out;
}

int LimitCellStatus(int status) {
    if (status < -25) return -25;
    if (status > 3 && status != 8) return 3;
    return status;
}

// ---- compressor tables ---------------------------------------------------------------------------

void SetupCompressorTableGrid(TComp& comp, TTableObject& table, int unitSystem) {
    double minCond = -1000, maxCond = -1000, maxEvap = -1000, minEvap = -1000;
    if (!comp.GetEnvelopeExtent(minCond, maxCond, maxEvap, minEvap)) {
        // No envelope: the evaporating values of the whole range; six condensing values as they were.
        const bool imperial = table.definition.unitSystem == kUnitsImperial;
        std::vector<double> evap;
        for (int t = -70; t <= 20; t += 5) evap.push_back(imperial ? celsiusToFahrenheit(t) : t);
        std::vector<double> cond;
        for (int i = 0; i < 6; ++i) cond.push_back(table.definition.condensing[static_cast<std::size_t>(i)]);
        table.SetValues(evap, cond);
        table.ConvertToSI();
        return;
    }
    table.definition.unitSystem = unitSystem;
    const bool transcritical = comp.IsTranscritical();
    if (unitSystem == kUnitsImperial) {
        table.SetValues(ImperialEvaporatingGrid(celsiusToFahrenheit(minEvap), celsiusToFahrenheit(maxEvap)),
                        transcritical ? TranscriticalGrid(true)
                                      : ImperialCondensingGrid(celsiusToFahrenheit(minCond), celsiusToFahrenheit(maxCond)));
    } else {
        table.SetValues(EvaporatingGrid(minEvap, maxEvap),
                        transcritical ? TranscriticalGrid(false) : CondensingGrid(minCond, maxCond));
    }
    table.ConvertToSI();
}

void FillCompressorTable(TComp& comp, TTableObject& table, TConditions c, int productMode, int unitSystem) {
    table.Clear();
    if (table.automaticGrid) SetupCompressorTableGrid(comp, table, unitSystem);
    table.filled = true;
    if (c.advanced) {
        // No table for a system-level rating.
        table.filled = false;
        return;
    }
    const TCompData* data = comp.data(0);
    if (data != nullptr && (data->record().optionFlags & 8) != 0) {
        // The credited subcooling is limited.
        const double limit = comp.HasVapourInjection() ? 5.6 : 3.0;
        c.subcooling = std::min(c.subcooling, limit);
        c.compSubcooling = std::min(c.compSubcooling, limit);
    }
    Trefrigerant* r = comp.refrigerant();
    const bool transcritical = comp.IsTranscritical() && r != nullptr;
    const bool injection = comp.HasVapourInjection();
    const double critical = r ? r->criticalTemperature() : 0.0;

    // Every cell starts from the caller's conditions with its own row and column set: nothing a
    // previous cell's rating or search set carries over.
    const TConditions base = c;
    double rowPressure = 0.0;
    for (int i = 1; i <= table.condensingCount(); ++i) {
        const double cond = table.CondensingSI(i);
        if (transcritical && cond < critical) rowPressure = r->BubblePressure(cond);
        else if (!transcritical && r) rowPressure = r->DewPressure(cond);
        TrowObj& row = table.AddRow(i);
        for (int j = 1; j <= table.evaporatingCount(); ++j) {
            TableCell& cell = row.cells[static_cast<std::size_t>(j - 1)];
            c = base;
            if (transcritical) {
                c.gasCoolerOutletTemp = cond;
                if (cond < critical) {
                    c.satDischargeTemp = c.condTemp = cond;
                    c.condPressure = c.dischargePressure = rowPressure;
                }
            } else {
                c.satDischargeTemp = c.condTemp = cond;
                if (r) c.condPressure = rowPressure;
            }
            c.satSuctionTemp = c.evapTemp = table.EvaporatingSI(j);
            int status = 0;
            try {
                if (transcritical && c.gasCoolerOutletTemp > critical) {
                    double pressure = c.condPressure;
                    status = comp.OptimumDischargePressure(c, pressure);
                    if (status >= 0) {
                        // The search leaves the results of its last trial; the cell carries
                        // those at the optimum.
                        c.condPressure = c.dischargePressure = pressure;
                        status = comp.Calculate(c, productMode);
                    }
                } else {
                    status = comp.Calculate(c, productMode);
                }
            } catch (...) {
                status = kStatusNoCalculation;
            }
            status = LimitCellStatus(status);
            cell.status = status;
            cell.results = {};
            cell.results[0] = status;
            if (status < 0) continue;
            cell.results = comp.results();
            cell.results[0] = status;
            if (transcritical) cell.results[15] = c.dischargePressure;
            if (injection) {
                cell.results[14] = comp.GetValue(14);
                cell.results[25] = comp.GetValue(25);
            }
        }
    }
}

}  // namespace tavrel
