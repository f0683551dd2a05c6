#include "engine/heat_pump.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_files.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/table.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

constexpr double kFlat = 1e-7;       // a slope below this is a flat line
constexpr double kNoBreak = 999.9;
constexpr double kSingular = 1e-9;   // a TD line this close to the slope ±1 cannot be inverted

bool finite(double x) { return std::isfinite(x); }

// The TD of the inverse of T → T ± TD(T): `numerator ÷ denominator` limited to the band; where the
// line cannot be inverted, the limit on the side of the numerator.
double invertedTd(const TdLine& line, double numerator, double denominator) {
    if (std::fabs(denominator) < kSingular) return numerator > 0.0 ? line.maximum : line.minimum;
    return std::clamp(numerator / denominator, std::min(line.minimum, line.maximum), std::max(line.minimum, line.maximum));
}

}  // namespace

double TdLine::At(double t) const {
    // A band given upside down is read the right way round, so the limit never throws.
    return std::clamp(Unlimited(t), std::min(minimum, maximum), std::max(minimum, maximum));
}

double TdLine::BreakPoint(double limit, bool lower) const {
    if (std::fabs(slope) < kFlat) return lower ? -kNoBreak : kNoBreak;
    return (limit - offset) / slope;
}

// ---- THeatPump ----------------------------------------------------------------------------------

THeatPump::THeatPump(std::string name, std::uint32_t catalogueId) : TCModel(std::move(name), catalogueId, 'P') {}

std::unique_ptr<TCModel> THeatPump::Clone() const {
    auto copy = std::make_unique<THeatPump>(*this);
    copy->speed_ = 0.0f;
    copy->modulationPercent_ = 0;
    if (compressor_) {
        copy->ownCompressor_.reset(static_cast<TComp*>(compressor_->Clone().release()));
        copy->compressor_ = copy->ownCompressor_.get();
    }
    return copy;
}

void THeatPump::SetCompressor(TComp* compressor) {
    compressor_ = compressor;
    if (compressor == nullptr) return;
    compressorName_ = compressor->name();
    compressorId_ = compressor->catalogueId();
    refrigerant_ = compressor->refrigerant();
    refrigerantId_ = compressor->refrigerantId();
    supply_ = compressor->supply();
    motorVoltage_ = compressor->motorVoltage();
}

void THeatPump::LinkHeatPump(const db::HeatPumpEntry& entry, TComp* compressor) {
    LinkCatalogue(entry);
    classLetter_ = 'P';
    SetCompressor(compressor);
    const db::HeatPumpRecord& r = entry.record;
    compressorName_ = entry.compressorName;
    compressorId_ = r.compressorId;
    sourceKind = r.sourceKind;
    auxiliaryPower = r.auxPower;
    superheat = r.superheat;
    subcooling = r.subcooling;
    evaporator = {r.e1, r.e2, r.eMin, r.eMax};
    condenser = {r.c1, r.c2, r.cMin, r.cMax};
    defrostCapacityReduction = r.defrostCapacity;
    defrostPowerReduction = r.defrostPower;
    defrostEvaporatingLimit = r.defrostEvaporating;
    defrostSourceLimit = r.defrostSource;
    cyclingCoefficient = r.cycling;
}

void THeatPump::StoreTo(db::HeatPumpEntry& entry) const {
    db::HeatPumpRecord& r = entry.record;
    entry.name = CutToCharacters(name_, 25);
    entry.familyNumber = familyNumber_;
    entry.family = family_;
    entry.compressorName = compressorName_;
    r.name = entry.name;
    r.sourceKind = sourceKind;
    r.family = static_cast<std::int16_t>(familyNumber_);
    r.compressorId = static_cast<std::uint16_t>(compressorId_);
    r.auxPower = static_cast<float>(auxiliaryPower);
    r.superheat = static_cast<float>(superheat);
    r.subcooling = static_cast<float>(subcooling);
    r.e1 = evaporator.slope;
    r.e2 = evaporator.offset;
    r.eMin = evaporator.minimum;
    r.eMax = evaporator.maximum;
    r.c1 = condenser.slope;
    r.c2 = condenser.offset;
    r.cMin = condenser.minimum;
    r.cMax = condenser.maximum;
    r.defrostCapacity = defrostCapacityReduction;
    r.defrostPower = defrostPowerReduction;
    r.defrostEvaporating = defrostEvaporatingLimit;
    r.defrostSource = defrostSourceLimit;
    r.cycling = cyclingCoefficient;
}

bool THeatPump::IsModulated() const { return compressor_ && compressor_->IsModulated(); }
bool THeatPump::IsVariableSpeed() const { return compressor_ && compressor_->IsVariableSpeed(); }
int THeatPump::CapacityControlKind() const { return compressor_ ? compressor_->CapacityControlKind() : 0; }
float THeatPump::NominalSpeed() const { return compressor_ ? compressor_->NominalSpeed() : 0.0f; }

double THeatPump::EvaporatingFromSource(double source) const { return source - evaporator.At(source); }

double THeatPump::CondensingFromWater(double water) const { return water + condenser.At(water); }

double THeatPump::SourceFromEvaporating(double evaporating) const {
    // Inverse of T_e = T_s − TD(T_s): the unlimited TD at the source is (e1 T_e + e2) ÷ (1 − e1).
    const TdLine& l = evaporator;
    return evaporating + invertedTd(l, l.slope * evaporating + l.offset, 1.0 - l.slope);
}

double THeatPump::WaterFromCondensing(double condensing) const {
    // Inverse of T_c = T_w + TD(T_w): the unlimited TD at the water is (c1 T_c + c2) ÷ (1 + c1),
    // taken off the condensing temperature.
    const TdLine& l = condenser;
    return condensing - invertedTd(l, l.slope * condensing + l.offset, 1.0 + l.slope);
}

int THeatPump::CheckEnvelopesAt(double water, double source) const {
    if (compressor_ == nullptr || compressor_->data(0) == nullptr) return 0;
    const TCompData& data = *compressor_->data(0);
    Trefrigerant* r = compressor_->refrigerant();
    const char basis = r ? r->glideLetter() : 'N';
    const double tc = CondensingFromWater(water), te = EvaporatingFromSource(source);
    int code = 0;
    bool accepted = false;
    for (int slot = 1; slot <= 6; ++slot) {
        Tenvelope* env = data.envelope(slot);
        if (env == nullptr || env->empty()) continue;
        const bool pressure = env->hasPressureFlag();
        const double c = pressure ? (r ? r->DewPressure(tc) : 0.0) : tc;
        const int test = env->TestPoint(pressure ? 'N' : basis, te, c);
        if (test != kEnvInside) {
            code = std::max(code, test);
            continue;
        }
        const db::TenvObj* type = data.envelopeType(slot);
        if (type == nullptr) {
            accepted = true;
            continue;
        }
        const bool onSuctionGas = type->flag != 0;
        const double limit = !onSuctionGas && type->limit == 10.0f ? 11.2 : type->limit;
        if ((!onSuctionGas || te + superheat <= limit) && (onSuctionGas || superheat <= limit))
            accepted = true;
        else
            code = std::max(code, 1);
    }
    return accepted ? 0 : code;
}

int THeatPump::Calculate(TConditions conditions, int productMode) {
    results_ = {};
    if (compressor_ == nullptr) {
        setStatus(heat_pump_status::kNoCompressor);
        return status_;
    }
    TConditions c = conditions;
    c.evapTemp = EvaporatingFromSource(c.hpSourceInTemp);
    c.condTemp = CondensingFromWater(c.hpWaterOutTemp);
    c.superheat = superheat;
    c.subcooling = subcooling;
    c.useReturnGas = false;
    c.liquidAsTemp = false;
    const int completed = Complete(c, compressor_->refrigerant());
    if (completed < 0) {
        // The compressor cannot be rated at conditions that do not complete.
        clearCause();
        if (completed == -5) noteCause(StatusCause::Property);
        setStatus(completed);
        return status_;
    }

    const float compressorSpeed = compressor_->speed();
    const int compressorPercent = compressor_->modulationPercent();
    // A heat pump without a speed of its own runs its compressor at the compressor's speed; a
    // modulated compressor without a percentage runs at full load.
    if (speed_ > 0.0f) compressor_->SetSpeed(speed_);
    int percent = modulationPercent_ > 0 ? modulationPercent_ : compressorPercent;
    if (percent <= 0 && compressor_->IsModulated()) percent = 100;
    if (percent != compressorPercent) compressor_->SetModulation(percent);
    int status = kStatusNoCalculation;
    try {
        status = compressor_->Calculate(c, productMode);
    } catch (...) {
        status = kStatusNoCalculation;
    }
    results_ = compressor_->results();
    compressor_->SetSpeed(compressorSpeed);
    if (compressor_->modulationPercent() != compressorPercent) compressor_->SetModulation(compressorPercent);

    double q = results_[11], w = results_[2];
    if (sourceKind != 'W' && c.hpSourceInTemp >= defrostSourceLimit && c.evapTemp <= defrostEvaporatingLimit) {
        w = w * (100.0 - defrostPowerReduction) / 100.0;
        q = q * (100.0 - defrostCapacityReduction) / 100.0;
    }
    w += auxiliaryPower;
    results_[4] = w > 0.0 ? q / w : 0.0;
    results_[11] = q;
    results_[2] = w;
    results_[9] = c.condTemp;
    for (double v : results_)
        if (!finite(v)) {
            status = kStatusNoCalculation;
            results_ = {};
            break;
        }
    clearCause();
    if (status == -5) noteCause(compressor_->statusCause());
    setStatus(status);
    return status_;
}

void THeatPump::SetupTableGrid(TTableObject& table, int) {
    if (compressor_ == nullptr) return;
    double minCond = -1000, maxCond = -1000, maxEvap = -1000, minEvap = -1000;
    if (!compressor_->GetEnvelopeExtent(minCond, maxCond, maxEvap, minEvap)) return;
    if (maxCond < -999) maxCond = 35;
    if (minCond < -999) minCond = 30;
    if (minEvap < -999) minEvap = -5;
    if (maxEvap < -999) maxEvap = 0;
    auto steps = [](double from, double to) {
        std::vector<double> values;
        if (!finite(from) || !finite(to)) return values;
        for (double v = 5.0 * std::ceil(from / 5.0); v <= 5.0 * std::floor(to / 5.0) + 1e-9 &&
                                                     static_cast<int>(values.size()) < kMaxTableValues;
             v += 5.0)
            values.push_back(v);
        return values;
    };
    table.definition.unitSystem = kUnitsSI;
    table.SetValues(steps(SourceFromEvaporating(minEvap), SourceFromEvaporating(maxEvap)),
                    steps(WaterFromCondensing(minCond), WaterFromCondensing(maxCond)));
    table.ConvertToSI();
}

void THeatPump::FillTable(TTableObject& table, TConditions conditions, int productMode, int unitSystem) {
    TCModel::FillTable(table, conditions, productMode, unitSystem);
    for (int i = 1; i <= table.condensingCount(); ++i) {
        conditions.hpWaterOutTemp = static_cast<float>(table.CondensingSI(i));
        TrowObj& row = table.AddRow(i);
        for (int j = 1; j <= table.evaporatingCount(); ++j) {
            conditions.hpSourceInTemp = static_cast<float>(table.EvaporatingSI(j));
            TableCell& cell = row.cells[static_cast<std::size_t>(j - 1)];
            cell.status = Calculate(conditions, productMode);
            cell.results = results_;
        }
    }
}

// ---- the heat-pump file ------------------------------------------------------------------------------

HeatPumpFileReport LoadHeatPumpBytes(db::TdataStore& store, codec::ByteView bytes) { return store.LoadHeatPumps(bytes); }

HeatPumpFileReport LoadHeatPumpFile(db::TdataStore& store, const std::string& path) { return store.LoadHeatPumpFile(path); }

}  // namespace tavrel
