/*
 * Builds the engine's envelope objects from catalogue records and rates a compressor from up to
 * three linked data sets. Calculate runs in a fixed order: prepare adjusts a copy of the
 * conditions for the product mode and gives the useful-superheat ratio, CalculateWithRatio checks
 * superheat and dispatches through rate, finishRating normalises the status and fills the
 * displacement, speed and modulation slots, and finishProductMode swaps in the heating COP.
 * Digital modulation rates the two data sets around the modulation percent and blends their
 * results. MatchModulation searches for the percent whose duty meets the required capacity. Every
 * path writes the shared results_ and status_, and ends with SetModulation where a percent is
 * chosen.
 */
#include "engine/comp.h"
#include "engine/table.h"

#include "engine/check_envelopes.h"
#include "engine/comp_rating.h"
#include "refrigerants/complete_conditions.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tavrel {

namespace {
constexpr int kMaxNewtonSteps = 50;  // the Newton steps of the suction-gas correction
// Percent keys of the digital envelopes when a data set is rated on its own.
constexpr int kOwnSetPercent = -100;

// Copies a catalogue envelope point field by field into the engine's point type; used for the slot
// envelopes and the extended polygon.
TenvPoint toEnvPoint(const db::EnvelopePoint& p) {
    TenvPoint point;
    point.record = p.record;
    point.slot = p.slot;
    point.lower = p.lower;
    point.basis = p.basis;
    point.speed = p.speed;
    point.c = p.c;
    point.e = p.e;
    point.c2 = p.c2;
    point.e2 = p.e2;
    return point;
}

// The cast through unsigned char keeps std::toupper in its defined range for characters with the
// high bit set.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool finite(double x) { return std::isfinite(x); }

}  // namespace

// ---- envelopes and performance data ----------------------------------------------------------

std::unique_ptr<Tenvelope> BuildEnvelope(const db::EnvelopeData& data) {
    std::unique_ptr<Tenvelope> envelope;
    if (data.variableSpeed)
        envelope = std::make_unique<TVSenvelope>(data.id, data.type, data.nominalSpeed);
    else
        envelope = std::make_unique<Tenvelope>(data.id, data.type);
    envelope->SetPressureFlag(data.pressure);
    envelope->SetSpeedsInHz(data.speedsInHz);
    envelope->setInterpolate(data.interpolate);
    for (const db::EnvelopePoint& p : data.points) envelope->AddPoint(toEnvPoint(p));
    return envelope;
}

// typeCode 10 is the same transcritical test IsTranscritical uses; for such records every
// envelope, including the extended one, is forced to read its condensing side as pressure.
TCompData::TCompData(const db::TcrateObj& crate) : crate_(&crate) {
    const bool transcritical = crate.record.typeCode == 10;
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& data = crate.envelopes[i];
        // An absent slot leaves both its envelope and its type null, which envelope(slot) and
        // envelopeType(slot) then report.
        if (!data) continue;
        envelopes_[i] = BuildEnvelope(*data);
        if (transcritical) envelopes_[i]->SetPressureFlag(true);
        types_[i] = data->envelopeType;
    }
    // Only points flagged lower go into the extended polygon; the others are dropped.
    if (crate.extendedEnvelope) {
        for (const db::EnvelopePoint& p : crate.extendedEnvelope->points)
            if (p.lower) extended_.push_back(toEnvPoint(p));
        extendedPressure_ = crate.extendedEnvelope->pressure || transcritical;
    }
}

const db::CrateRecord& TCompData::record() const { return crate_->record; }

const db::TCapControlObject* TCompData::capControl() const { return crate_->capControl; }

Tenvelope* TCompData::envelope(int slot) const {
    // Slots are numbered 1..6; any other number gives null instead of indexing outside the array.
    return slot >= 1 && slot <= 6 ? envelopes_[static_cast<std::size_t>(slot - 1)].get() : nullptr;
}

const db::TenvObj* TCompData::envelopeType(int slot) const {
    return slot >= 1 && slot <= 6 ? types_[static_cast<std::size_t>(slot - 1)] : nullptr;
}

// ---- suction-gas correction of volumetric efficiency ----------------------------------------

double VolEffCorrection(double tAct, double tRef, double c, double eta, bool* converged) {
    // Success is assumed up front; the fail lambda clears the flag and returns the neutral factor
    // 1.
    if (converged) *converged = true;
    auto fail = [&] {
        if (converged) *converged = false;
        return 1.0;
    };
    // Efficiency above 1 is capped before scaling, and the product is clamped to 0.1..1.14 only
    // after the finiteness check.
    double e = c * std::min(eta, 1.0);
    if (!finite(e) || !finite(tAct) || !finite(tRef)) return fail();
    e = std::clamp(e, 0.1, 1.14);
    // Worked case: with tRef = 25, m = 0, so f = l - e vanishes at l = e and Newton stops at once.
    // The factor is then 1 + (tAct - 25)·slope(e); for e = 0.8 the slope is about 0.00097, so tAct
    // = 35 gives about 1.0097.
    const double m = tRef - 25.0;
    auto slope = [](double l) { return 0.0186 - 0.03673 * l + 0.018368 * l * l; };
    // Newton's method on l (1 + m slope(l)) = e from l = e. The derivative can vanish for
    // extreme rating temperatures, so the steps are counted and a flat derivative fails.
    double l = e;
    bool done = false;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double f = l * (1.0 + m * slope(l)) - e;
        // The exact derivative of l(1 + m·slope(l)), that is 1 + m(0.0186 - 0.07346 l + 0.055104
        // l²).
        const double df = 1.0 + m * (0.0186 - 2.0 * 0.03673 * l + 3.0 * 0.018368 * l * l);
        if (!finite(f) || !finite(df) || std::abs(df) < 1e-12) break;
        const double change = f / df;
        l -= change;
        // Convergence means a step of at most 0.001. Fifty steps without that leave done false,
        // and the call fails with factor 1.
        if (std::abs(change) <= 0.001) {
            done = true;
            break;
        }
    }
    // The same curve is evaluated at the actual temperature and divided by the rating efficiency
    // e.
    const double factor = l * (1.0 + (tAct - 25.0) * slope(l)) / e;
    // A non-positive factor is rejected as well as a non-finite one.
    if (!done || !finite(factor) || factor <= 0.0) return fail();
    return factor;
}

// ---- TComp: links and properties ------------------------------------------------------------

TComp::TComp(std::string name, std::uint32_t catalogueId) : TCModel(std::move(name), catalogueId, 'C') {}

// The data pointers are shared, not owned. digital_ and digitalTypes_ start empty in the copy and
// are filled by its next modulated rating.
TComp::TComp(const TComp& other)
    : TCModel(other),
      auxiliaryTemperatures(other.auxiliaryTemperatures),
      data_(other.data_),
      capacityFactor_(other.capacityFactor_),
      powerFactor_(other.powerFactor_),
      currentFactor_(other.currentFactor_) {}

TComp::~TComp() = default;

// The copy starts at speed 0 and modulation 0. The rating skips swept-volume scaling for both at
// zero.
std::unique_ptr<TCModel> TComp::Clone() const {
    auto copy = std::make_unique<TComp>(*this);
    copy->speed_ = 0.0f;
    copy->modulationPercent_ = 0;
    return copy;
}

// The digital envelopes were built from the previous sets, so they are discarded with them.
void TComp::SetData(const TCompData* data, const TCompData* second, const TCompData* third) {
    data_ = {data, second, third};
    for (auto& env : digital_) env.reset();
    digitalTypes_ = {};
}

void TComp::SetMultipliers(double capacity, double power, double current) {
    // NaN, infinity, zero and negative values all become 1; for example SetMultipliers(1.2, 0,
    // NaN) gives 1.2, 1 and 1.
    auto given = [](double v) { return finite(v) && v > 0.0 ? v : 1.0; };
    capacityFactor_ = given(capacity);
    powerFactor_ = given(power);
    currentFactor_ = given(current);
}

// Bit 1 of dataStatus marks preliminary data; bit 2, together with a 50 Hz supply, marks certified
// data.
bool TComp::IsPreliminary() const { return data_[0] && (data_[0]->record().dataStatus & 1) != 0; }

bool TComp::HasVapourInjection() const {
    if (!data_[0]) return false;
    const int kind = data_[0]->record().dataKind;
    return kind == 3 || kind == 4 || kind >= 10;
}

bool TComp::HasNoCurrentData() const { return data_[0] && data_[0]->record().typeCode == 1; }

bool TComp::IsModulated() const {
    const int kind = CapacityControlKind();
    return kind == 101 || kind == 102;
}

bool TComp::IsVariableSpeed() const {
    const int kind = CapacityControlKind();
    return kind >= 1 && kind <= 99;
}

// A capacity-control record's kind wins. Without one, a second data set implies digital modulation
// (102), else 0. IsModulated reads 101/102 and IsVariableSpeed reads 1..99 from this.
int TComp::CapacityControlKind() const {
    if (data_[0] && data_[0]->capControl()) return data_[0]->capControl()->kind();
    return data_[1] ? 102 : 0;
}

bool TComp::IsCertified() const {
    return supply_ && supply_->frequency == 50 && data_[0] && (data_[0]->record().dataStatus & 2) != 0;
}

bool TComp::IsTranscritical() const { return data_[0] && data_[0]->record().typeCode == 10; }

float TComp::NominalSpeed() const { return data_[0] ? static_cast<float>(data_[0]->record().nominalSpeed) : 0.0f; }

int TComp::SupplyVoltage() const {
    // Only a positive motor voltage below 1e6 is used, rounded to the nearest volt; otherwise the
    // base class's value applies.
    if (motorVoltage_ > 0.0f && motorVoltage_ < 1e6f) return static_cast<int>(std::nearbyint(motorVoltage_));
    return TCModel::SupplyVoltage();
}

Tenvelope* TComp::DigitalEnvelope(int slot) const {
    return slot >= 1 && slot <= 6 ? digital_[static_cast<std::size_t>(slot - 1)].get() : nullptr;
}

const db::TenvObj* TComp::DigitalEnvelopeType(int slot) const {
    // A type is reported only where the slot's digital envelope exists.
    return slot >= 1 && slot <= 6 && digital_[static_cast<std::size_t>(slot - 1)]
               ? digitalTypes_[static_cast<std::size_t>(slot - 1)]
               : nullptr;
}

void TComp::SetupTableGrid(TTableObject& table, int unitSystem) { SetupCompressorTableGrid(*this, table, unitSystem); }

void TComp::FillTable(TTableObject& table, TConditions conditions, int productMode, int unitSystem) {
    FillCompressorTable(*this, table, conditions, productMode, unitSystem);
}

bool TComp::GetEnvelopeExtent(double& minCond, double& maxCond, double& maxEvap, double& minEvap) {
    if (!data_[0]) return false;
    // Without a refrigerant the basis is 'N'. Envelopes in pressure are always read with 'N',
    // whatever the glide.
    const char glide = refrigerant_ ? refrigerant_->glideLetter() : 'N';
    // True once any slot's GetExtent reports an extent; false with no data set or no envelopes.
    bool any = false;
    for (int slot = 1; slot <= 6; ++slot) {
        Tenvelope* env = data_[0]->envelope(slot);
        if (env == nullptr) continue;
        if (env->GetExtent(minCond, maxCond, env->hasPressureFlag() ? 'N' : glide, any, maxEvap, minEvap)) any = true;
    }
    return any;
}

bool TComp::PressureLimitsAtEvaporating(double e, double& minOut, double& maxOut) {
    if (!data_[0]) return false;
    const char glide = refrigerant_ ? refrigerant_->glideLetter() : 'N';
    // With digital modulation the built digital envelope of a slot is used; the data set's own
    // envelope is the fallback.
    const bool digital = CapacityControlKind() == 102;
    bool haveMin = false, haveMax = false;
    for (int slot = 1; slot <= 6; ++slot) {
        Tenvelope* env = digital && DigitalEnvelope(slot) ? DigitalEnvelope(slot) : data_[0]->envelope(slot);
        if (env == nullptr) continue;
        // A variable-speed envelope at the running speed (its base boundaries while no speed is set).
        if (env->isVariableSpeed() && speed_ > 0.0f) env = env->EnvelopeForSpeed(speed_);
        // EnvelopeForSpeed can give null or an empty envelope; such slots are skipped.
        if (env == nullptr || env->empty()) continue;
        const char basis = env->hasPressureFlag() ? 'N' : glide;
        double value = 0.0;
        if (env->LeftEdgeAt(basis, e, value) && finite(value)) {
            // The minimum is the lowest left edge over all slots and the maximum the highest right
            // edge. Both must be found, though not necessarily in the same slot.
            minOut = haveMin ? std::min(minOut, value) : value;
            haveMin = true;
        }
        if (env->RightEdgeAt(basis, e, value) && finite(value)) {
            maxOut = haveMax ? std::max(maxOut, value) : value;
            haveMax = true;
        }
    }
    return haveMin && haveMax;
}

// ---- TComp: calculation ---------------------------------------------------------------------

double TComp::prepare(TConditions& c, int productMode) const {
    // Works on the caller's copy and returns the useful-superheat ratio, which is 1 in every mode
    // but 0.
    switch (productMode) {
    case 1:
        // Condensing units: the compressor sees the unit's own liquid, no line losses.
        if (c.compSubcooling != 0.0) {
            c.subcooling = 0.0;
            c.compSubcooling = 0.0;
        }
        c.useAll = true;
        c.suctionLineDrop = 0.0;
        c.dischargeLineDrop = 0.0;
        c.liquidLineRise = 0.0;
        return 1.0;
    case 2:
        ResetDerived(c);
        return 1.0;
    case 0:
        // Mode 0 uses the useful-superheat factor floored at 1; a non-finite factor gives 1.
        return finite(c.usefulSuperheatFactor) ? std::max(c.usefulSuperheatFactor, 1.0) : 1.0;
    default:
        return 1.0;
    }
}

void TComp::finishProductMode(int productMode) {
    // Heat-pump compressors show the heating COP and keep the cooling COP beside it.
    if (productMode == 2 && status_ >= 0 && results_[2] != 0.0) {
        // results_[20] keeps the cooling COP, and [4] becomes the heating capacity [11] over power
        // [2]; for example 12 kW over 3 kW gives 4.
        results_[20] = results_[4];
        results_[4] = results_[11] / results_[2];
    }
}

int TComp::Calculate(TConditions conditions, int productMode) {
    // finishProductMode must follow the rating because it reads status_ and the finished results.
    const double ratio = prepare(conditions, productMode);
    CalculateWithRatio(conditions, ratio);
    finishProductMode(productMode);
    return status_;
}

int TComp::CalculateWithRatio(TConditions c, double ratio) {
    // Results, cause and auxiliary temperatures are cleared, so a failure leaves none of the
    // previous point's values.
    results_ = {};
    clearCause();
    auxiliaryTemperatures = {};
    int s = status::kNoCalculation;
    try {
        // Superheat must cover the useful superheat plus the suction-line drop within 0.0001 K:
        // superheat 5, useful 5 and drop 0.5 fails as too small.
        if (!c.useAll && c.superheat + 0.0001 < c.usefulSuperheat + c.suctionLineDrop)
            s = status::kSuperheatTooSmall;
        else
            s = rate(c, ratio);
    } catch (...) {
        s = status::kNoCalculation;
    }
    finishRating(s);
    return status_;
}

int TComp::rate(const TConditions& c, double ratio) {
    // Digital modulation is checked first. The mid-point iteration applies only to vapour
    // injection at rating point 'M' with a gliding refrigerant.
    if (CapacityControlKind() == 102) return digitalModulation(c, ratio);
    if (HasVapourInjection() && upper(c.ratingPoint) == 'M' && refrigerant_ && refrigerant_->glideLetter() != 'N')
        return midPointIteration(c, ratio);
    return coreRating(c, data_[0], ratio);
}

void TComp::finishRating(int s) {
    // Statuses below -25 become -25, 4 becomes 5, and positive values other than 1, 2, 3, 5 and 8
    // become 3.
    if (s < -25)
        s = -25;
    else if (s == 4)
        s = 5;
    else if (s > 3 && s != 5 && s != 8)
        s = 3;
    // A result that is not a number is a failed calculation, never a value shown.
    if (s >= 0)
        for (double v : results_)
            if (!finite(v)) {
                s = status::kNoCalculation;
                break;
            }
    // Any failure zeroes slots 1..28; slot 0 is left as it is.
    if (s < 0)
        for (int k = 1; k <= 28; ++k) results_[static_cast<std::size_t>(k)] = 0.0;
    const double displacement = data_[0] ? data_[0]->record().displacement : 0.0;
    // Capacity multipliers up to 1.1 are used directly as the speed ratio; larger ones use 1.2069.
    const double speedRatio = capacityFactor_ <= 1.1 ? capacityFactor_ : 1.2069;
    const double swept = displacement * speedRatio * 3600.0;
    results_[16] = finite(swept) ? swept : 0.0;
    results_[27] = speed_;
    results_[28] = modulationPercent_;
    setStatus(s);
}

int TComp::coreRating(const TConditions& c, const TCompData* set, double ratio) {
    // Both a data set and a refrigerant are needed.
    if (set == nullptr || refrigerant_ == nullptr) return status::kNoCalculation;
    Rating r(*this, c, *set, *refrigerant_, ratio);
    // prepare's non-negative result is the envelope status. It becomes the final status when the
    // rest succeeds, so a positive envelope verdict survives the rating.
    const int envelope = r.prepare();
    if (envelope < 0) return envelope;
    int s = r.evaluate();
    if (s < 0) return s;
    const int kind = set->record().dataKind;
    // Kinds 11 and 12 carry no intermediate state: they are rated without the economiser balance.
    if (r.hasIntermediate && (kind == 3 || kind == 4 || kind >= 11))
        s = r.injection();
    else
        s = r.correct();
    if (s < 0) return s;
    r.writeResults();
    return envelope;
}

void TComp::buildDigitalEnvelopes(int percent, const TCompData* upperSet, const TCompData* lowerSet, double t) {
    for (int slot = 1; slot <= 6; ++slot) {
        auto& env = digital_[static_cast<std::size_t>(slot - 1)];
        const Tenvelope* lower = lowerSet ? lowerSet->envelope(slot) : nullptr;
        BuildDigitalEnvelope(env, percent, upperSet ? upperSet->envelope(slot) : nullptr, lower, t);
        // The digital envelope is asked as its sources are (discharge pressures for CO2).
        if (env && lower) env->SetPressureFlag(lower->hasPressureFlag());
        // A slot's type comes from the lower set, and only when the digital envelope was built.
        digitalTypes_[static_cast<std::size_t>(slot - 1)] = env && lowerSet ? lowerSet->envelopeType(slot) : nullptr;
    }
}

int TComp::digitalSets(const TCompData*& lowerSet, const TCompData*& upperSet, double& t) {
    // With three sets, 33..66 lies between the third and second sets and 67..100 between the
    // second and first; for example p = 50 gives t ≈ 0.50 and p = 80 gives t ≈ 0.40. With two
    // sets, t = p/50 - 1, so p = 75 gives 0.5.
    const int p = modulationPercent_;
    if (data_[2]) {
        if (p <= 32) return status::kModulationTooLow;
        if (p < 66.6) {
            lowerSet = data_[2];
            upperSet = data_[1];
            // Exactly 33 is pinned to 0, since 33/33.3 - 1 would be slightly negative.
            t = p == 33 ? 0.0 : p / 33.3 - 1.0;
        } else {
            lowerSet = data_[1];
            upperSet = data_[0];
            t = p == 100 ? 1.0 : (p - 66.6) / 33.4;
        }
    } else {
        if (p <= 49) return status::kModulationTooLow;
        lowerSet = data_[1];
        upperSet = data_[0];
        t = p / 50.0 - 1.0;
    }
    // Above 100 % the data would be extrapolated: the full-load data holds.
    t = std::clamp(t, 0.0, 1.0);
    buildDigitalEnvelopes(p, upperSet, lowerSet, t);
    return 0;
}

int TComp::digitalModulation(const TConditions& c, double ratio) {
    const TCompData* lowerSet = nullptr;
    const TCompData* upperSet = nullptr;
    double t = 0.0;
    if (const int s = digitalSets(lowerSet, upperSet, t); s < 0) return s;
    // At either end a single data set is rated directly, without blending.
    if (t == 0.0) return coreRating(c, lowerSet, ratio);
    if (t == 1.0) return coreRating(c, upperSet, ratio);

    const int lowerStatus = coreRating(c, lowerSet, ratio);
    if (lowerStatus < 0) return lowerStatus;
    // The lower set's results are saved before the upper rating overwrites results_.
    const Results lower = results_;
    results_ = {};
    const int upperStatus = coreRating(c, upperSet, ratio);
    if (upperStatus < 0) return upperStatus;
    // Only these slots are blended linearly, for example capacity 6 and 10 at t = 0.5 give 8.
    // Other slots, such as the pressures, keep the upper rating's values.
    for (int k : {1, 2, 3, 5, 6, 7, 8, 10, 11, 13}) {
        const auto i = static_cast<std::size_t>(k);
        results_[i] = lower[i] + (results_[i] - lower[i]) * t;
    }
    // COP is recomputed from the blended capacity and power, not blended itself.
    if (results_[2] != 0.0) results_[4] = results_[1] / results_[2];
    // The upper set's status is returned; a positive envelope verdict of the lower set is not
    // carried over.
    return upperStatus;
}

int TComp::rateDataSet(const TConditions& conditions, int productMode, const TCompData* set, int percent) {
    TConditions c = conditions;
    prepare(c, productMode);
    results_ = {};
    clearCause();
    int s = status::kNoCalculation;
    try {
        // The set's envelopes are copied into the digital slots at t = 0, so the envelope check
        // reads this set's own envelopes.
        buildDigitalEnvelopes(percent, set, set, 0.0);
        if (!c.useAll && c.superheat + 0.0001 < c.usefulSuperheat + c.suctionLineDrop)
            s = status::kSuperheatTooSmall;
        else
            s = coreRating(c, set, 1.0);
    } catch (...) {
        s = status::kNoCalculation;
    }
    finishRating(s);
    finishProductMode(productMode);
    return status_;
}

int TComp::MatchModulation(TConditions conditions, int productMode) {
    // The conditions' capacity is the duty the modulation must meet.
    const double required = conditions.capacity;
    const int kind = CapacityControlKind();
    double percent = 100.0;

    // A rating at the current modulation with ratio 1 and the product mode's preparation.
    auto rateNow = [&] {
        TConditions c = conditions;
        prepare(c, productMode);
        CalculateWithRatio(c, 1.0);
        finishProductMode(productMode);
        return status_;
    };

    // At full load, a failed rating or a duty not above the requirement gives 100. If 10 % still
    // meets the requirement it is chosen. Otherwise the percent steps down from 99 while the duty
    // stays above it: duties above the requirement down to 70 % and not at 69 % give 70.
    if (kind == 101) {
        SetModulation(100);
        if (rateNow() < 0 || !(DutyValue(productMode) > required)) {
            percent = 100.0;
        } else {
            SetModulation(10);
            rateNow();
            if (DutyValue(productMode) >= required) {
                percent = 10.0;
            } else {
                // Down from 99 % while the duty stays above the requirement: the last such percent.
                percent = 100.0;
                for (int p = 99; p > 9; --p) {
                    SetModulation(p);
                    if (rateNow() < 0 || !(DutyValue(productMode) > required)) break;
                    percent = p;
                }
            }
        }
    } else if (IsModulated() && data_[1]) {
        // For step modulation each data set is rated alone; any failed rating gives 100.
        if (rateDataSet(conditions, productMode, data_[0], kOwnSetPercent) < 0) {
            percent = 100.0;
        } else {
            const double q100 = DutyValue(productMode);
            if (!(q100 > required)) {
                percent = 100.0;
            } else if (rateDataSet(conditions, productMode, data_[1], kOwnSetPercent - 1) < 0) {
                percent = 100.0;
            } else {
                const double q2 = DutyValue(productMode);
                if (!data_[2]) {
                    if (required < q2)
                        percent = 50.0;
                    else if (q100 == q2)
                        percent = 100.0;
                    else
                        percent = 100.0 - (q100 - required) * 50.0 / (q100 - q2);
                } else if (required == q2) {
                    // Required duty equal to the second set's duty maps to the two-thirds step.
                    percent = 66.6667;
                } else if (required > q2) {
                    // Between the second and first sets: q100 = 9, q2 = 6 and required 7.5 give
                    // about 83.3, which rounds to 83.
                    percent = q100 == q2 ? 100.0 : 100.0 - (q100 - required) * 33.333 / (q100 - q2);
                } else if (rateDataSet(conditions, productMode, data_[2], kOwnSetPercent - 2) < 0) {
                    percent = 66.667;
                } else {
                    const double q3 = DutyValue(productMode);
                    if (required <= q3)
                        percent = 33.333;
                    else if (q2 == q3)
                        percent = 66.667;
                    else
                        percent = 66.667 - (q2 - required) * 33.333 / (q2 - q3);
                }
            }
        }
    }
    // The result is rounded and clamped to 0..100, with a non-finite percent taken as 100. It is
    // left set, so the next Calculate runs at it.
    const int result = finite(percent) ? static_cast<int>(std::nearbyint(std::clamp(percent, 0.0, 100.0))) : 100;
    SetModulation(result);
    return result;
}

int TComp::EnvelopeStatus(TConditions c) {
    results_ = {};
    int s = status::kNoCalculation;
    try {
        const TCompData* set = data_[0];
        // With digital modulation, digitalSets replaces the set with the upper set and builds the
        // digital envelopes at the current percent; below the lowest set its negative status is
        // returned.
        if (CapacityControlKind() == 102) {
            const TCompData* lowerSet = nullptr;
            double t = 0.0;
            s = digitalSets(lowerSet, set, t);
            if (s < 0) return s;
        }
        if (set == nullptr || refrigerant_ == nullptr) return status::kNoCalculation;
        Rating r(*this, c, *set, *refrigerant_, 1.0);
        // The states come first; a negative status from them is returned without an envelope
        // check.
        s = r.states();
        if (s >= 0) s = r.checkEnvelopes();
    } catch (...) {
        s = status::kNoCalculation;
    }
    return s;
}

bool TComp::EnvelopePointOf(TConditions c, double& evaporating, double& condensing) {
    try {
        const TCompData* set = data_[0];
        if (set == nullptr || refrigerant_ == nullptr) return false;
        Rating r(*this, c, *set, *refrigerant_, 1.0);
        if (r.states() < 0) return false;
        // The outputs are written before the finiteness test, so they can hold non-finite values
        // when false is returned.
        evaporating = r.checkEvap;
        condensing = r.checkCond;
        return std::isfinite(evaporating) && std::isfinite(condensing);
    } catch (...) {
        return false;
    }
}

}  // namespace tavrel
