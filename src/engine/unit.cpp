/*
 * Rates a unit made of a linked compressor and a condenser given by its UA, fan power and maximum
 * condensing pressure. The balance rates the compressor at a guessed condensing temperature,
 * derives from results entry 8 the temperature the condenser needs at the ambient, and averages
 * the two until they agree within 0.005 K. CompressorSettings puts the unit's speed and modulation
 * on the compressor for the span of a rating and gives back the compressor's own. Unit tables have
 * ambient temperatures as rows and evaporating temperatures as columns. A fit over the
 * compressor's own table gives each cell's starting temperature.
 */
#include "engine/unit.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/polynomial_fit.h"
#include "engine/table.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tavrel {

namespace {

constexpr double kMinUA = 0.001;         // kW/K; below it the unit has no condenser
constexpr double kConverged = 0.005;     // K
// kMaxHalvings bounds the averaging steps of one balance; kMaxTableRounds bounds the outer rounds
// of one table cell.
constexpr int kMaxHalvings = 100;
constexpr int kMaxTableRounds = 20;
constexpr double kRetryBelow = 40.0;     // °C: a failed rating below it is retried 5 K higher
constexpr int kMaxRatings = 400;         // no balance rates the compressor more often
constexpr std::size_t kTenCoefficients = 10;  // points the condensing-temperature fit needs
constexpr std::size_t kCubicColumns = 4;      // evaporating temperatures a cubic in them needs

// The six ambient temperatures of a unit table, °C.
constexpr double kTableAmbients[] = {27, 32, 38, 43, 46, 49};

bool finite(double x) { return std::isfinite(x); }

// Holds the unit's speed and modulation on its compressor during a rating and gives the
// compressor its own back afterwards.
class CompressorSettings {
public:
    // Records the compressor's speed and percentage before changing them. For example, a unit with
    // percentage 0 on a modulated compressor at 0 sets 100, and the destructor sets 0 again.
    CompressorSettings(TComp& comp, float unitSpeed, int unitPercent)
        : comp_(comp), speed_(comp.speed()), percent_(comp.modulationPercent()) {
        // A unit without a speed of its own runs its compressor at the compressor's speed; a
        // modulated compressor without a percentage runs at full load.
        if (unitSpeed > 0.0f) comp.SetSpeed(unitSpeed);
        int percent = unitPercent > 0 ? unitPercent : percent_;
        if (percent <= 0 && comp.IsModulated()) percent = 100;
        if (percent != percent_) comp.SetModulation(percent);
    }
    // Speed is always restored; modulation is set only when it differs from the recorded value.
    ~CompressorSettings() {
        comp_.SetSpeed(speed_);
        if (comp_.modulationPercent() != percent_) comp_.SetModulation(percent_);
    }
    // Copying is deleted so the settings are given back exactly once.
    CompressorSettings(const CompressorSettings&) = delete;
    CompressorSettings& operator=(const CompressorSettings&) = delete;

private:
    TComp& comp_;
    float speed_;
    int percent_;
};

}  // namespace

Tunit::Tunit(std::string name, std::uint32_t catalogueId) : TCModel(std::move(name), catalogueId, 'U') {}

// SetCompressor runs before the entry's compressor name and id are assigned, so the catalogue
// entry's values win over those SetCompressor copies from the compressor.
void Tunit::LinkUnit(const db::UnitEntry& entry, TComp* compressor) {
    LinkCatalogue(entry);
    classLetter_ = 'U';
    SetCompressor(compressor);
    compressorName_ = entry.compressorName;
    compressorId_ = entry.record.compressorId;
    SetUnitValues(entry.record.condenserUA, entry.record.fanPower, entry.record.maxCondensingPressure);
    networkVariant_ = entry.networkVariant;
    certified_ = entry.record.unitFlag == 1;
    kindCode_ = entry.record.erpKind;
}

// The copy starts without a speed or percentage of its own and gets its own clone of the
// compressor, held in ownCompressor_. Its ratings therefore do not change the original's
// compressor.
std::unique_ptr<TCModel> Tunit::Clone() const {
    auto copy = std::make_unique<Tunit>(*this);
    copy->speed_ = 0.0f;
    copy->modulationPercent_ = 0;
    if (compressor_) {
        copy->ownCompressor_.reset(static_cast<TComp*>(compressor_->Clone().release()));
        copy->compressor_ = copy->ownCompressor_.get();
    }
    return copy;
}

// Refrigerant, supply and refrigerant id are taken from the compressor only when the unit has
// none. A null compressor leaves them and the stored name and id unchanged. The id is narrowed to
// 16 bits.
void Tunit::SetCompressor(TComp* compressor) {
    compressor_ = compressor;
    if (compressor == nullptr) return;
    compressorName_ = compressor->name();
    compressorId_ = static_cast<std::uint16_t>(compressor->catalogueId());
    if (refrigerant_ == nullptr) refrigerant_ = compressor->refrigerant();
    if (supply_ == nullptr) supply_ = compressor->supply();
    if (refrigerantId_ == 0) refrigerantId_ = compressor->refrigerantId();
}

void Tunit::SetUnitValues(double condenserUA, double fanPower, double maxCondensingPressure) {
    condenserUA_ = condenserUA;
    fanPower_ = fanPower;
    maxCondensingPressure_ = maxCondensingPressure;
}

// ---- forwarded to the compressor --------------------------------------------------------------

bool Tunit::IsPreliminary() const { return compressor_ && compressor_->IsPreliminary(); }
// Without a compressor these answer false or 0. Supply voltage falls back to the base model.
bool Tunit::HasVapourInjection() const { return compressor_ && compressor_->HasVapourInjection(); }
bool Tunit::HasNoCurrentData() const { return compressor_ && compressor_->HasNoCurrentData(); }
bool Tunit::IsModulated() const { return compressor_ && compressor_->IsModulated(); }
bool Tunit::IsVariableSpeed() const { return compressor_ && compressor_->IsVariableSpeed(); }
int Tunit::CapacityControlKind() const { return compressor_ ? compressor_->CapacityControlKind() : 0; }
float Tunit::NominalSpeed() const { return compressor_ ? compressor_->NominalSpeed() : 0.0f; }
int Tunit::SupplyVoltage() const { return compressor_ ? compressor_->SupplyVoltage() : TCModel::SupplyVoltage(); }

// Without a compressor the result is false and the outputs are untouched.
bool Tunit::GetEnvelopeExtent(double& minCond, double& maxCond, double& maxEvap, double& minEvap) {
    return compressor_ && compressor_->GetEnvelopeExtent(minCond, maxCond, maxEvap, minEvap);
}

// Needs a supply at 50 Hz as well as the catalogue flag.
bool Tunit::IsCertified() const { return supply_ && supply_->frequency == 50 && certified_; }

// ---- the balance ----------------------------------------------------------------------------------

int Tunit::Calculate(TConditions conditions, int) {
    // The start is 5 K above ambient but at least 30 °C: ambient 32 starts at 37, ambient 20 at
    // 30. The second parameter is ignored.
    return balance(conditions, std::max(conditions.ambientTemp + 5.0, 30.0), false, 0.0);
}

// The start lies at least at the minimum, and balance re-rates at the minimum when the balance
// ends below it.
int Tunit::CalculateWithMinimum(TConditions conditions, double minCondensing) {
    return balance(conditions, std::max(conditions.ambientTemp + 5.0, minCondensing), true, minCondensing);
}

int Tunit::CalculateFrom(TConditions conditions, double startCondensing) {
    return balance(conditions, startCondensing, false, 0.0);
}

// Example: ambient 32 °C, rejection 10, UA 1 gives 42 °C. For a mid-point rating, t is read as a
// dew temperature and turned into the mean temperature at that pressure.
double Tunit::condenserTemperature(double ambient, double heatRejection, bool midPoint) const {
    const double t = ambient + heatRejection / condenserUA_;
    if (!midPoint || refrigerant_ == nullptr) return t;
    return refrigerant_->MeanTemperature(refrigerant_->DewPressure(t));
}

// Every call starts from zeroed results and a zero rating count, which FillTable reads after each
// CalculateFrom.
int Tunit::balance(const TConditions& caller, double start, bool hasMinimum, double minimum) {
    results_ = {};
    lastRatings_ = 0;
    Trefrigerant* r = refrigerant_ ? refrigerant_ : (compressor_ ? compressor_->refrigerant() : nullptr);
    if (compressor_ == nullptr || r == nullptr || !finite(start)) {
        setStatus(kStatusNoCalculation);
        return status_;
    }

    // The compressor is rated on a working copy with all superheat useful and no subcooling. The
    // caller's useAll is applied afterwards by scaling the capacity.
    TConditions w = caller;
    w.useAll = true;
    w.subcooling = 0.0;
    w.usefulSuperheatFactor = 1.0;
    ResetDerived(w);
    w.evapAsPressure = 0;
    const bool midPoint = UsesMidPoint(w, *r);

    CompressorSettings settings(*compressor_, speed_, modulationPercent_);
    // Each rating sets both condensing and saturated discharge temperature. A thrown exception
    // counts as a failed rating.
    auto rateAt = [&](double t) {
        w.condTemp = w.satDischargeTemp = t;
        ++lastRatings_;
        try {
            return compressor_->Calculate(w, 1);
        } catch (...) {
            return kStatusNoCalculation;
        }
    };

    double t = start;
    int halvings = 0;
    int status = 0;
    bool rated = false;
    // Fixed-point iteration with averaging. With t = 37 and next = 45, the next rating is at 41,
    // repeating until |t − next| ≤ 0.005 K.
    for (;;) {
        // When this stops the first round, nothing is rated and the results stay zero.
        if (std::fabs(condenserUA_) < kMinUA) {
            status = unit_status::kNoCondenser;
            break;
        }
        // Counts every rating, retries included.
        if (lastRatings_ >= kMaxRatings) {
            status = unit_status::kNoBalance;
            break;
        }
        status = rateAt(t);
        rated = true;
        if (status >= 0) {
            const double next = condenserTemperature(caller.ambientTemp, compressor_->results()[8], midPoint);
            if (!finite(next)) {
                status = -5;
                break;
            }
            if (std::fabs(t - next) <= kConverged) break;
            if (++halvings > kMaxHalvings) {
                status = unit_status::kNoBalance;
                break;
            }
            t = (t + next) / 2.0;
            continue;
        }
        // A compressor that cannot run here may run a little higher.
        if (t < kRetryBelow && halvings < 3) {
            t += 5.0;
            continue;
        }
        break;
    }
    // The rating at the minimum replaces the balance status, even a kNoBalance.
    if (hasMinimum && status != unit_status::kNoCondenser && t < minimum) {
        t = minimum;
        status = rateAt(t);
        rated = true;
    }
    if (status >= 0 && maxCondensingPressure_ > 0.0) {
        // The pressure limit becomes a temperature in the same convention as t before the
        // comparison.
        const double limit = midPoint ? r->MeanTemperature(maxCondensingPressure_) : r->DewTemperature(maxCondensingPressure_);
        if (finite(limit) && limit < t) status = unit_status::kAboveMaxPressure;
    }
    // Results are copied only after a rating, so a unit without a condenser keeps zeros.
    if (rated) results_ = compressor_->results();

    if (status >= 0) {
        if (status == 1) status = 0;  // the unit has its fan
        double ps = 0.0, pd = 0.0;
        // A mid-point refrigerant gives both pressures from one call; otherwise both are dew
        // pressures.
        if (midPoint) {
            ps = r->MidPointEvapPressure(0.0, t, w.satSuctionTemp, pd);
        } else {
            pd = r->DewPressure(t);
            ps = r->DewPressure(w.satSuctionTemp);
        }
        // f compares the enthalpy gain up to the return gas with the gain up to the useful
        // superheat. Capacity is only ever reduced: f = 1.1 turns 11 into 10.
        if (!caller.useAll) {
            // Only the superheat made in the evaporator is useful.
            double tl = 0.0, te = 0.0;
            if (midPoint) {
                tl = r->BubbleTemperature(pd);
                te = r->DewTemperature(ps);
                if (!w.useReturnGas) w.returnGasTemp = te + w.superheat;
            } else {
                tl = r->glideLetter() == 'N' ? t : r->BubbleTemperature(pd);
                te = w.evapTemp;
            }
            const double hl = r->LiquidEnthalpy(pd, tl);
            const double f = (r->VapourEnthalpy(ps, w.returnGasTemp) - hl) /
                             (r->VapourEnthalpy(ps, te + caller.usefulSuperheat) - hl);
            if (!finite(f))
                status = -5;
            else if (f > 1.0)
                results_[1] /= f;
        }
        // Fan power is added to entry 2 as power / 1000: 250 adds 0.25. Entry 4 is their ratio, or
        // −1 at zero power. Entries 9, 21 and 22 carry the balanced temperature and the two
        // pressures.
        results_[2] += fanPower_ / 1000.0;
        results_[4] = results_[2] == 0.0 ? -1.0 : results_[1] / results_[2];
        results_[9] = t;
        results_[21] = ps;
        results_[22] = pd;
        if (!finite(ps) || !finite(pd)) status = -5;
        for (double v : results_)
            if (!finite(v)) status = kStatusNoCalculation;
    }
    status = std::clamp(status, -25, 3);
    // A failed balance shows no values, as a failed compressor rating does.
    if (status < 0)
        for (int k = 1; k < kResultCount; ++k) results_[static_cast<std::size_t>(k)] = 0.0;
    // A -5 of the compressor keeps its cause; the unit's own -5 is a property that failed.
    clearCause();
    if (status == -5)
        noteCause(compressor_->statusCause() != StatusCause::None ? compressor_->statusCause() : StatusCause::Property);
    setStatus(status);
    return status_;
}

// ---- tables ---------------------------------------------------------------------------------------

void Tunit::SetupTableGrid(TTableObject& table, int unitSystem) {
    // The compressor's grid supplies the evaporating columns. Its condensing rows are replaced by
    // the six ambients, converted for Imperial: 27 °C becomes (27 + 40) · 1.8 − 40 = 80.6 °F.
    // ConvertToSI then rebuilds the SI lists from the new values.
    if (compressor_ == nullptr) return;
    compressor_->SetupTableGrid(table, unitSystem);
    const bool imperial = table.definition.unitSystem == kUnitsImperial;
    std::vector<double> evaporating, ambients;
    for (int i = 0; i < table.evaporatingCount(); ++i) evaporating.push_back(table.definition.evaporating[static_cast<std::size_t>(i)]);
    for (double a : kTableAmbients) ambients.push_back(imperial ? (a + 40.0) * 1.8 - 40.0 : a);
    table.SetValues(evaporating, ambients);
    table.ConvertToSI();
}

void Tunit::FillTable(TTableObject& table, TConditions conditions, int productMode, int unitSystem) {
    TCModel::FillTable(table, conditions, productMode, unitSystem);
    // A unit table needs all superheat counted as useful; otherwise the table stays unfilled.
    if (!conditions.useAll || compressor_ == nullptr) {
        table.filled = false;
        return;
    }
    const bool noCondenser = std::fabs(condenserUA_) < kMinUA;
    Trefrigerant* r = refrigerant_ ? refrigerant_ : compressor_->refrigerant();
    const bool midPoint = r != nullptr && UsesMidPoint(conditions, *r);

    // The compressor's own table gives the condensing temperature over evaporating and ambient
    // temperature, as a start for each cell's balance.
    std::array<double, 10> fit{};
    if (!noCondenser) {
        TableDefinition temp;
        temp.name = "Temp";
        temp.unitSystem = kUnitsSI;
        // A temporary SI table on the compressor's automatic grid serves only for the fit.
        TTableObject compTable(temp, true);
        {
            // The compressor runs at the unit's speed and loading, as in every cell's balance.
            CompressorSettings settings(*compressor_, speed_, modulationPercent_);
            compressor_->FillTable(compTable, conditions, 0, kUnitsSI);
        }
        std::vector<PolynomialPoint> points;
        std::set<double> columns;  // the evaporating temperatures the valid cells lie on
        for (int i = 1; i <= static_cast<int>(compTable.rows.size()); ++i)
            for (int j = 1; j <= compTable.evaporatingCount(); ++j) {
                if (compTable.CellStatus(i, j) < 0) continue;
                const double cond = compTable.CondensingSI(i);
                // Each valid compressor cell gives the ambient at which the condenser would reject
                // its heat. For example, condensing 45, rejection 13 and UA 1 give ambient 32. The
                // fit thus maps evaporating and ambient temperature to condensing temperature.
                points.push_back({compTable.EvaporatingSI(j), cond - compTable.CellValue(i, j, 8) / condenserUA_, cond});
                columns.insert(compTable.EvaporatingSI(j));
            }
        // Ten coefficients need ten points, on at least four evaporating temperatures (the cubic
        // in the evaporating temperature cannot be told apart on fewer).
        const PolynomialFit fitted = FitTenCoefficients(points);
        if (!fitted.ok) {
            table.filled = false;
            table.Clear();
            // The most basic shortage is named first: too few points, then too few columns, else a
            // fit that failed anyway.
            table.reasonKey = points.size() < kTenCoefficients ? "strUnitTableFewCells"
                              : columns.size() < kCubicColumns   ? "strUnitTableFewColumns"
                                                                 : "strUnitTableNoFit";
            return;
        }
        fit = fitted.coefficients;
    }

    // Rows are ambients. Each cell balances from the fitted start and repeats while the balanced
    // result disagrees with the condenser temperature its own rejection asks for. It averages as
    // the balance does, up to 20 rounds, before kNoBalance. Without a condenser nothing is rated
    // and the cell gets kNoCondenser.
    for (int i = 1; i <= table.condensingCount(); ++i) {
        const double ambient = table.CondensingSI(i);
        TrowObj& row = table.AddRow(i);
        for (int j = 1; j <= table.evaporatingCount(); ++j) {
            TConditions c = conditions;
            c.ambientTemp = ambient;
            c.evapTemp = c.satSuctionTemp = table.EvaporatingSI(j);
            int status = unit_status::kNoCondenser;
            if (!noCondenser) {
                double t0 = EvaluatePolynomial(fit, c.evapTemp, ambient);
                // A non-finite fit value falls back to the start Calculate uses.
                if (!finite(t0)) t0 = std::max(ambient + 5.0, 30.0);
                status = unit_status::kNoBalance;
                for (int round = 0; round < kMaxTableRounds; ++round) {
                    const int s = CalculateFrom(c, t0);
                    if (s < 0) {
                        status = s;
                        break;
                    }
                    // The same condensing temperature as the balance asks for (the mean
                    // temperature for a mid-point rating).
                    const double next = condenserTemperature(ambient, results_[8], midPoint);
                    if (std::fabs(t0 - next) <= kConverged) {
                        status = s;
                        break;
                    }
                    t0 = (t0 + next) / 2.0;
                }
            }
            status = std::clamp(status, -25, 3);
            // A failed cell keeps zeros except entry 0, which, like every cell's entry 0, holds
            // the status.
            TableCell& cell = row.cells[static_cast<std::size_t>(j - 1)];
            cell.status = status;
            cell.results = {};
            if (status >= 0) cell.results = results_;
            cell.results[0] = status;
        }
    }
}

// ---- values -----------------------------------------------------------------------------------------

void Tunit::DescribeValue(int kind, int unitSystem, std::string& caption, std::string& value,
                          const TConditions& conditions, int productMode) const {
    // Kind −1 gives the unit's name and kind 0 its compressor's name, both without a caption.
    // Kinds 2 and 3 get their base caption prefixed with a translated word.
    if (kind == -1) {
        caption.clear();
        value = name_;
        return;
    }
    if (kind == 0) {
        caption.clear();
        value = compressorName_;
        return;
    }
    TCModel::DescribeValue(kind, unitSystem, caption, value, conditions, productMode);
    if (kind == 2 && !caption.empty()) caption = Translate("strTotal") + " " + caption;
    if (kind == 3 && !caption.empty()) caption = Translate("strCompressor") + " " + caption;
}

}  // namespace tavrel
