#include "engine/synthesis.h"

#include "engine/polynomial_fit.h"

#include "engine/comp_rating.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace tavrel::synthesis {

namespace {

bool finite(double x) { return std::isfinite(x); }

double square(double x) { return x * x; }

double volumetricEfficiency(const Volumetric& v, double ratio, double speedFraction) {
    double eta = v.form == Volumetric::Form::Clearance
                     ? v.eta0 * (1.0 - v.clearance * (std::pow(ratio, 1.0 / v.exponent) - 1.0))
                     : v.eta0 - v.slope * ratio;
    if (v.leakage != 0.0 && speedFraction > 0.0) eta *= 1.0 - v.leakage * (1.0 / speedFraction - 1.0);
    return eta;
}

double isentropicEfficiency(const Isentropic& i, double ratio, double speedHz) {
    double eta = i.peak * (1.0 - i.curvature * square(std::log(ratio / i.designRatio)));
    if (i.speedCurvature != 0.0 && speedHz > 0.0 && i.bestSpeed > 0.0)
        eta *= 1.0 - i.speedCurvature * square(std::log(speedHz / i.bestSpeed));
    return eta;
}

double powerFactorAt(const Motor& m, double power) {
    if (!(m.referencePower > 0.0)) return m.powerFactor;
    const double x = power / m.referencePower - 1.0;
    return std::clamp(m.powerFactor + m.powerFactorSlope * x - 0.5 * m.powerFactorSlope * x * x, 0.30, 0.98);
}

}  // namespace

State Rate(const Physics& ph, Trefrigerant& r, const Basis& b, double te, double cond, bool pressure, double speedHz) {
    State s;
    if (!(ph.displacement > 0.0) || !(ph.nominalSpeed > 0.0) || !finite(te) || !finite(cond)) return s;
    r.clearFailures();
    const double speed = speedHz > 0.0 ? speedHz : ph.nominalSpeed;
    const double speedFraction = speed / ph.nominalSpeed;

    const double ps = r.DewPressure(te);
    double pd = 0.0;
    bool supercritical = false;
    if (pressure) {
        pd = cond;
        supercritical = r.isCarbonDioxide() && pd > r.criticalPressure();
    } else {
        pd = r.DewPressure(cond);
    }
    if (r.anyFailed() || !(ps > 0.0) || !(pd > ps)) return s;
    // Without glide the liquid saturates at the condensing temperature itself, as the rating takes it.
    const double tdBub = supercritical ? 0.0 : (pressure || r.glideLetter() != 'N') ? r.BubbleTemperature(pd) : cond;
    const double ratio = pd / ps;

    const double trat = b.superheat ? te + b.suction : b.suction;
    const double h1 = r.VapourEnthalpy(ps, trat);
    const double v1 = r.VapourVolume(ps, trat);
    const double tStart = pressure ? trat + 40.0 : cond;
    const double t2s = r.IsentropicDischargeTemperature(pd, ps, tStart, trat);
    const double h2s = r.VapourEnthalpy(pd, t2s);
    const double hLiquid = supercritical ? r.VapourEnthalpy(pd, b.gasCoolerOutlet) : r.LiquidEnthalpy(pd, tdBub - b.subcooling);

    const double etaV = volumetricEfficiency(ph.volumetric, ratio, speedFraction);
    if (!(etaV > 0.05) || !(v1 > 0.0)) return s;
    double m = etaV * ph.displacement * speedFraction / v1;
    double q = m * (h1 - hLiquid);
    double isentropicPower = m * (h2s - h1);

    if (ph.injection.enabled) {
        const double pi = ph.injection.pressureFactor * std::sqrt(ps * pd);
        const double ti = r.DewTemperature(pi);
        const double tib = r.BubbleTemperature(pi);
        const double tlo = tib + 5.0;
        const double hlo = r.LiquidEnthalpy(pd, tlo);
        const double hv = r.VapourEnthalpy(pi, ti + 5.0);
        const double mi = m * (hLiquid - hlo) / (hv - hLiquid);
        if (!(mi > 0.0) || !(pi < pd)) return s;
        const double t2i = r.IsentropicDischargeTemperature(pd, pi, tStart, ti + 5.0);
        q = m * (h1 - hlo);
        isentropicPower += mi * (r.VapourEnthalpy(pd, t2i) - hv);
        s.intermediateDew = ti;
        s.intermediatePressure = pi;
        s.injectionMassFlow = mi;
    }

    const double etaInternal = isentropicEfficiency(ph.isentropic, ratio, speed);
    if (!(etaInternal > 0.15)) return s;
    const double losses = (ph.losses.constant + ph.losses.suction * ps + ph.losses.discharge * pd) * speedFraction;
    double etaMotor = ph.motor.efficiency;
    if (ph.motor.speedCurvature != 0.0) etaMotor *= 1.0 - ph.motor.speedCurvature * square(std::log(speedFraction));
    if (!(etaMotor > 0.3)) return s;
    double power = (isentropicPower / etaInternal + losses) / etaMotor;

    // A part-load data set: the mass flow falls with the load, the power to its idle share.
    const double f = ph.loadFraction;
    if (f != 1.0) {
        m *= f;
        q *= f;
        s.injectionMassFlow *= f;
        isentropicPower *= f;
        power *= f + (1.0 - f) * ph.idlePower;
    }

    const double pf = powerFactorAt(ph.motor, power);
    const double phases = ph.phases > 0 ? static_cast<double>(ph.phases) : 1.0;
    const double current = ph.voltage > 0.0 ? power * 1000.0 / (ph.voltage * std::sqrt(phases) * pf) : 0.0;

    if (r.anyFailed()) return s;
    for (double x : {q, power, current, m, isentropicPower})
        if (!finite(x)) return s;
    if (!(q > 0.0) || !(power > 0.0)) return s;
    s.ok = true;
    s.capacity = q;
    s.power = power;
    s.current = current;
    s.massFlow = m;
    s.etaV = etaV;
    s.etaIs = isentropicPower / power;
    s.ps = ps;
    s.pd = pd;
    return s;
}

// ---- the bench -------------------------------------------------------------------------------------

void ApplyEnvelopeIds(db::CrateRecord& record, const std::vector<EnvelopeSpec>& envelopes) {
    for (const auto& e : envelopes) {
        if (!e.type || e.slot < 1 || e.slot > 6) continue;
        // Speed points belong to the even slot of their pair, which names the envelope.
        const int slot = e.speed != 0.0f ? 2 * ((e.slot - 1) / 2) + 2 : e.slot;
        record.envelopeIds[static_cast<std::size_t>(slot - 1)] = static_cast<std::uint16_t>(e.type->code);
        record.envelopeTypes[static_cast<std::size_t>(slot - 1)] = e.typeByte;
    }
}

Bench::Bench(Trefrigerant& refrigerant, const db::TSupply& supply, int familyNumber)
    : refrigerant_(&refrigerant), supply_(supply), family_(familyNumber) {}

Bench::~Bench() = default;

void Bench::setData(std::vector<DataSet> sets, std::optional<db::CapControlRecord> control, double capacityFactor,
                    double powerFactor, double currentFactor) {
    comp_.reset();
    data_.clear();
    crates_.clear();
    control_.reset();
    if (control) control_ = std::make_unique<db::TCapControlObject>(db::TCapControlObject{*control});

    std::uint16_t number = 1;
    for (auto& set : sets) {
        auto crate = std::make_unique<db::TcrateObj>();
        crate->record = set.record;
        crate->record.number = number++;
        ApplyEnvelopeIds(crate->record, set.envelopes);
        const auto& r = crate->record;
        std::map<int, const db::TenvObj*> types;
        for (const auto& e : set.envelopes)
            if (e.type) types[e.type->code] = e.type;

        // The envelopes of the record as the catalogue links them.
        if (r.nominalSpeed == 0) {
            for (int s = 1; s <= 6; ++s) {
                if (r.envelopeIds[static_cast<std::size_t>(s - 1)] == 0) continue;
                db::EnvelopeData env;
                env.slot = s;
                env.id = r.envelopeIds[static_cast<std::size_t>(s - 1)];
                env.type = r.envelopeTypes[static_cast<std::size_t>(s - 1)];
                crate->envelopes[static_cast<std::size_t>(s - 1)] = env;
            }
        } else {
            for (int s = 1; s <= 5; s += 2) {
                if (r.envelopeIds[static_cast<std::size_t>(s)] == 0) continue;
                db::EnvelopeData env;
                env.slot = s;
                env.id = r.envelopeIds[static_cast<std::size_t>(s)];
                env.type = r.envelopeTypes[1];
                env.variableSpeed = true;
                env.nominalSpeed = r.nominalSpeed;
                crate->envelopes[static_cast<std::size_t>(s - 1)] = env;
            }
        }
        const char basis = (r.dataStatus & 4) ? 'D' : 'M';
        for (const auto& e : set.envelopes) {
            for (int boundary = 0; boundary < 2; ++boundary) {
                for (const auto& [ev, cv] : boundary == 0 ? e.lower : e.upper) {
                    db::EnvelopePoint p;
                    p.record = r.number;
                    p.slot = static_cast<std::uint8_t>(e.slot);
                    p.lower = boundary == 0;
                    p.basis = basis;
                    p.speed = e.speed;
                    p.c = p.c2 = static_cast<float>(cv);
                    p.e = p.e2 = static_cast<float>(ev);
                    const int target = p.speed != 0 ? 2 * ((p.slot - 1) / 2) + 1 : p.slot;
                    auto& env = crate->envelopes[static_cast<std::size_t>(target - 1)];
                    if (env) env->points.push_back(p);
                }
            }
        }
        for (auto& env : crate->envelopes) {
            if (!env) continue;
            auto it = types.find(env->id);
            env->envelopeType = it == types.end() ? nullptr : it->second;
            if (!env->envelopeType || env->lowerCount() == 0) {
                env.reset();
                continue;
            }
            if (env->upperCount() == 0) {
                const int cls = env->envelopeType->envelopeClass;
                if (cls == 5 || cls == 21)
                    crate->powerLine = std::move(env);
                else if (cls == 7)
                    crate->extendedEnvelope = std::move(env);
                env.reset();
            }
        }
        if (crate->record.typeCode == 10)
            for (auto& env : crate->envelopes)
                if (env) env->pressure = true;
        if (crates_.empty() && control_) {
            crate->capControl = control_.get();
            for (auto& env : crate->envelopes) {
                if (!env) continue;
                if (control_->kind() == 1) env->speedsInHz = false;
                if (control_->kind() == 3) env->interpolate = false;
            }
        }
        if (crate->record.suctionCorrection < 0.1f) {
            const bool special = refrigerant_->number() == 5 && (family_ == 8 || family_ == 9 || family_ == 12 || family_ == 13);
            crate->record.suctionCorrection = special ? 1.2f : 1.0f;
        }
        crates_.push_back(std::move(crate));
    }
    for (const auto& crate : crates_) data_.push_back(std::make_unique<TCompData>(*crate));

    comp_ = std::make_unique<TComp>("bench", 1);
    comp_->setRefrigerant(refrigerant_);
    comp_->setSupply(&supply_);
    comp_->setFamily(nullptr, family_);
    comp_->SetData(data_.empty() ? nullptr : data_[0].get(), data_.size() > 1 ? data_[1].get() : nullptr,
                   data_.size() > 2 ? data_[2].get() : nullptr);
    comp_->SetMultipliers(capacityFactor, powerFactor, currentFactor);
    comp_->SetModulation(100);
}

TConditions Bench::conditions(const Basis& basis, double te, double cond, bool pressure, double speedHz) const {
    TConditions c;
    c.ratingPoint = 'D';
    c.useAll = true;
    c.advanced = false;
    c.evapAsPressure = 0;
    c.evapTemp = te;
    if (pressure) {
        c.condAsPressure = 1;
        c.condPressure = cond;
    } else {
        c.condAsPressure = 0;
        c.condTemp = cond;
    }
    if (basis.superheat) {
        c.useReturnGas = false;
        c.superheat = basis.suction;
    } else {
        c.useReturnGas = true;
        c.returnGasTemp = basis.suction;
    }
    c.liquidAsTemp = false;
    c.subcooling = basis.subcooling;
    c.compSubcooling = basis.subcooling;
    c.gasCoolerOutletTemp = basis.gasCoolerOutlet;
    c.speedHz = static_cast<float>(speedHz);
    Complete(c, refrigerant_);
    return c;
}

int Bench::envelopeStatus(const Basis& basis, double te, double cond, bool pressure, double speedHz) {
    if (!comp_) return kStatusNoCalculation;
    comp_->SetSpeed(static_cast<float>(speedHz));
    comp_->SetModulation(100);
    return comp_->EnvelopeStatus(conditions(basis, te, cond, pressure, speedHz));
}

int Bench::rate(const Basis& basis, double te, double cond, bool pressure, double speedHz, int percent) {
    if (!comp_) return kStatusNoCalculation;
    comp_->SetSpeed(static_cast<float>(speedHz));
    comp_->SetModulation(percent);
    return comp_->CalculateWithRatio(conditions(basis, te, cond, pressure, speedHz), 1.0);
}

// ---- sampling -----------------------------------------------------------------------------------------

std::vector<Point> SampleEnvelope(Bench& bench, const Basis& basis, bool pressure, double evapStep, double condStep,
                                  const std::vector<double>& speeds, bool offset) {
    std::vector<Point> out;
    if (bench.sets() == 0 || !(evapStep > 0.0) || !(condStep > 0.0)) return out;
    // The extent of every envelope point of the data (any speed).
    double eMin = 1e9, eMax = -1e9, cMin = 1e9, cMax = -1e9;
    std::vector<std::pair<double, double>> corners;
    for (int slot = 1; slot <= 6; ++slot) {
        const TCompData* data = bench.comp().data(0);
        Tenvelope* env = data ? data->envelope(slot) : nullptr;
        if (!env) continue;
        std::vector<const Tenvelope*> all{env};
        if (auto* vs = dynamic_cast<TVSenvelope*>(env))
            for (const auto& s : vs->speedEnvelopes()) all.push_back(s.get());
        for (const Tenvelope* e : all)
            for (const auto* list : {&e->lowerPoints(), &e->upperPoints()})
                for (const auto& p : *list) {
                    eMin = std::min<double>(eMin, p.e);
                    eMax = std::max<double>(eMax, p.e);
                    cMin = std::min<double>(cMin, p.c);
                    cMax = std::max<double>(cMax, p.c);
                    corners.emplace_back(p.e, p.c);
                }
    }
    if (const TCompData* data = bench.comp().data(0))
        for (const auto& p : data->extendedPoints()) {
            eMin = std::min<double>(eMin, p.e);
            eMax = std::max<double>(eMax, p.e);
            cMin = std::min<double>(cMin, p.c);
            cMax = std::max<double>(cMax, p.c);
            corners.emplace_back(p.e, p.c);
        }
    if (eMin > eMax || cMin > cMax) return out;
    // The points the rating accepts: inside a standard or fan-cooling envelope, with preliminary
    // data, or in the limited-superheat region (a point that needs engineering approval is not rated).
    auto rated = [&](double e, double c, double speed) {
        const int status = bench.envelopeStatus(basis, e, c, pressure, speed);
        return status == 0 || status == 1 || status == 4 || status == 5 || status == 8;
    };
    const double shift = offset ? 0.5 : 0.0;
    for (double speed : speeds) {
        const double e0 = evapStep * (std::floor(eMin / evapStep) + shift);
        const double c0 = condStep * (std::floor(cMin / condStep) + shift);
        for (double e = e0; e <= eMax + 1e-9; e += evapStep)
            for (double c = c0; c <= cMax + 1e-9; c += condStep)
                if (rated(e, c, speed)) out.push_back({e, c, speed});
        if (!offset)
            for (const auto& [e, c] : corners)
                if (rated(e, c, speed)) out.push_back({e, c, speed});
    }
    return out;
}

// ---- fitting ------------------------------------------------------------------------------------------

namespace {

// The ten terms of the additive speed correction: n·(1, S, D, S², S·D, D²), n²·(1, S, D), n³.
std::array<double, 10> speedTerms(double n, double S, double D) {
    return {n, n * S, n * D, n * S * S, n * S * D, n * D * D, n * n, n * n * S, n * n * D, n * n * n};
}

struct Sampled {
    Point at;
    State state;
    double S = 0, D = 0;
};

// Fits values over rows, relative to the values or absolutely. The least-squares solution is
// refined towards the smallest largest error by Lawson's reweighting: points that miss by much
// weigh more in the next solution. The best solution found is kept. False with the solver's failure.
bool fit(const Solver& solve, const std::vector<std::vector<double>>& rows, const std::vector<double>& values,
         bool relative, std::vector<double>& x) {
    const std::size_t n = values.size();
    std::vector<double> base(n, 1.0);
    if (relative)
        for (std::size_t i = 0; i < n; ++i) base[i] = values[i] != 0.0 ? 1.0 / std::abs(values[i]) : 0.0;
    std::vector<double> lambda(n, 1.0), weights(n), trial, residual(n);
    double best = std::numeric_limits<double>::infinity();
    constexpr int kRefinements = 12;
    for (int round = 0; round <= kRefinements; ++round) {
        for (std::size_t i = 0; i < n; ++i) weights[i] = base[i] * std::sqrt(lambda[i]);
        if (!solve(rows, values, weights, trial)) {
            if (round == 0) return false;
            break;
        }
        double worst = 0.0, sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            double fitted = 0.0;
            for (std::size_t j = 0; j < trial.size(); ++j) fitted += rows[i][j] * trial[j];
            residual[i] = std::abs(base[i] * (values[i] - fitted));
            worst = std::max(worst, residual[i]);
        }
        if (worst < best) {
            best = worst;
            x = trial;
        }
        if (!(worst > 0.0)) break;
        for (std::size_t i = 0; i < n; ++i) {
            lambda[i] *= std::max(residual[i] / worst, 1e-3);
            sum += lambda[i];
        }
        for (auto& l : lambda) l *= static_cast<double>(n) / sum;
    }
    return true;
}

void copy10(const std::vector<double>& x, std::size_t from, std::array<double, 10>& to) {
    to = {};
    for (std::size_t i = 0; i < 10 && from + i < x.size(); ++i) to[i] = x[from + i];
}

}  // namespace

FittedRecord FitRecord(const db::CrateRecord& recordTemplate, const FitPlan& plan, const Physics& physics,
                       Trefrigerant& refrigerant, const Basis& basis, const std::vector<Point>& samples, bool pressure,
                       const Solver& solve) {
    FittedRecord out;
    out.record = recordTemplate;
    auto& rec = out.record;
    rec.blockA = rec.blockB = rec.blockC = rec.blockD = {};
    const int kind = rec.dataKind;
    const int control = plan.controlKind;
    if ((rec.unitFlags & 1) != 0 && kind != 0 && kind != 1) {
        out.error = "data in °F and Btu/h are not synthesized";
        return out;
    }

    // The physics at every sample.
    std::vector<Sampled> points;
    for (const auto& p : samples) {
        Sampled s{p, Rate(physics, refrigerant, basis, p.te, p.cond, pressure, p.speed)};
        if (!s.state.ok) continue;
        s.S = p.te;
        s.D = p.cond;
        points.push_back(s);
    }
    out.points = static_cast<int>(points.size());
    if (points.size() < 25) {
        out.error = "only " + std::to_string(points.size()) + " points of the envelope could be rated";
        return out;
    }

    const double capacityScale = (kind == 1 ? rec.unitFlags == 1 : (rec.unitFlags & 2) != 0) ? 1000.0 : 1.0;
    const double powerScale = (kind == 1 ? rec.powerUnit == 1 : (rec.powerUnit & 3) != 0) ? 1000.0 : 1.0;
    const double massScale = rec.massFlowUnit == 1 ? 1.0 / 1.26e-4 : rec.massFlowUnit == 2 ? 1000.0 : 1.0;
    const bool speedData = control >= 1 && control <= 4;
    auto speedVariable = [&](double hz) { return control == 1 ? hz * 60.0 : hz; };
    auto fail = [&](const char* what) {
        out.error = std::string("the ") + what + " could not be fitted";
        return out;
    };

    // ---- the efficiency model ----
    if (kind == 0) {
        if (speedData || control == 101) return fail("speed data of an efficiency model");
        // Volumetric efficiency of form 3: A1 + A2·π + A3·P_d.
        std::vector<std::vector<double>> rows;
        std::vector<double> values;
        for (const auto& p : points) {
            rows.push_back({1.0, p.state.pd / p.state.ps, p.state.pd});
            values.push_back(p.state.etaV);
        }
        std::vector<double> x;
        if (!fit(solve, rows, values, false, x)) return fail("volumetric efficiency");
        rec.unitFlags = 3;
        rec.blockA[0] = x[0];
        rec.blockA[1] = x[1];
        rec.blockA[2] = x[2];
        // Loss power of form 1 (kW): B1 + B2·P_s + B3·P_d·P_s + B4·P_d, beside the isentropic power
        // of the mass flow the volumetric efficiency gives.
        rows.clear();
        values.clear();
        std::vector<double> weights;
        double maxPower = 0.0;
        for (const auto& p : points) {
            const double ps = p.state.ps, pd = p.state.pd;
            const double eta = x[0] + x[1] * pd / ps + x[2] * pd;
            const double trat = basis.superheat ? p.S + basis.suction : basis.suction;
            const double m = eta * rec.displacement / refrigerant.VapourVolume(ps, trat);
            const double tdBub = refrigerant.BubbleTemperature(pd);
            const double tIs = refrigerant.IsentropicDischargeTemperature(pd, ps, tdBub - basis.subcooling, trat);
            const double isentropic = m * (refrigerant.VapourEnthalpy(pd, tIs) - refrigerant.VapourEnthalpy(ps, trat));
            rows.push_back({1.0, ps, pd * ps, pd});
            values.push_back(p.state.power - isentropic);
            weights.push_back(1.0 / p.state.power);
            maxPower = std::max(maxPower, p.state.power);
        }
        std::vector<double> b;
        if (!solve(rows, values, weights, b)) return fail("loss power");
        rec.powerUnit = 1;
        rec.lossPowerFlags = 0;
        for (std::size_t i = 0; i < 4; ++i) rec.blockB[i] = b[i];
        // Current: the reactive part C1 + C2·W + C3·W² beside the active part at the voltage C4.
        rows.clear();
        values.clear();
        const double u = physics.voltage;
        for (const auto& p : points) {
            const double active = p.state.power * 1000.0 / (u * std::sqrt(3.0));
            rows.push_back({1.0, p.state.power, p.state.power * p.state.power});
            values.push_back(std::sqrt(std::max(0.0, square(p.state.current) - active * active)));
        }
        std::vector<double> c;
        if (!fit(solve, rows, values, false, c)) return fail("current");
        rec.blockC = {c[0], c[1], c[2], u};
        rec.maxPowerInput = std::ceil(maxPower * 1.15 * 10.0) / 10.0;
        out.ok = true;
        return out;
    }

    // ---- the nine-term model ----
    if (kind == 1) {
        if (control != 0) return fail("speed data of a nine-term model");
        std::vector<std::vector<double>> rows;
        std::vector<double> q, w, i;
        for (const auto& p : points) {
            const double tc = p.D + 273.15, te = p.S + 273.15;
            const double ps = p.state.ps, pd = p.state.pd, root = std::sqrt(ps);
            rows.push_back({1.0, tc, te, pd, ps, te * tc, pd * ps, pd / root, root});
            q.push_back(p.state.capacity * capacityScale);
            w.push_back(p.state.power * powerScale);
            i.push_back(p.state.current);
        }
        std::vector<double> a, b, c;
        if (!fit(solve, rows, q, true, a)) return fail("capacity");
        if (!fit(solve, rows, w, true, b)) return fail("power");
        if (!fit(solve, rows, i, true, c)) return fail("current");
        copy10(a, 0, rec.blockA);
        copy10(b, 0, rec.blockB);
        copy10(c, 0, rec.blockC);
        out.ok = true;
        return out;
    }

    if (kind != 2 && kind != 3 && kind != 4 && kind != 6) {
        out.error = "data kind " + std::to_string(kind) + " is not synthesized";
        return out;
    }

    // ---- ten-coefficient polynomials, with speed corrections ----
    const bool additive = control == 1 || control == 2 || control == 4;
    auto rowOf = [&](const Sampled& p, bool withSpeed) {
        std::vector<double> row;
        const auto t = PolynomialTerms(p.S, p.D);
        row.assign(t.begin(), t.end());
        if (withSpeed) {
            const auto s = speedTerms(speedVariable(p.at.speed), p.S, p.D);
            row.insert(row.end(), s.begin(), s.end());
        }
        return row;
    };
    // The nominal-speed points (all of them for fixed speed and modulation).
    std::vector<const Sampled*> nominal;
    for (const auto& p : points)
        if (!speedData || std::abs(p.at.speed - physics.nominalSpeed) < 1e-9) nominal.push_back(&p);
    if (nominal.size() < 12) return fail("data at the nominal speed (too few points)");

    // Fits one quantity: the ten coefficients into `block` and, with additive speed data, the
    // speed terms into `speedBlock`.
    auto fitQuantity = [&](auto valueOf, bool relative, std::array<double, 10>& block,
                           std::array<double, 10>* speedBlock) -> bool {
        std::vector<std::vector<double>> rows;
        std::vector<double> values;
        const bool withSpeed = additive && speedBlock != nullptr;
        if (withSpeed) {
            for (const auto& p : points) {
                rows.push_back(rowOf(p, true));
                values.push_back(valueOf(p));
            }
        } else {
            for (const auto* p : nominal) {
                rows.push_back(rowOf(*p, false));
                values.push_back(valueOf(*p));
            }
        }
        std::vector<double> x;
        if (!fit(solve, rows, values, relative, x)) return false;
        copy10(x, 0, block);
        if (withSpeed) copy10(x, 10, *speedBlock);
        return true;
    };

    db::CapControlRecord cc;
    cc.kind = static_cast<std::int16_t>(control);
    auto capacityOf = [&](const Sampled& p) { return p.state.capacity * capacityScale; };
    auto powerOf = [&](const Sampled& p) { return p.state.power * powerScale; };
    auto currentOf = [&](const Sampled& p) { return p.state.current; };
    auto massOf = [&](const Sampled& p) { return p.state.massFlow * massScale; };

    if (kind != 6 && !fitQuantity(capacityOf, true, rec.blockA, additive ? &cc.K : nullptr)) return fail("capacity");
    if (!fitQuantity(powerOf, true, rec.blockB, additive ? &cc.P : nullptr)) return fail("power");
    const bool currentFromPower = control == 3 || control == 4;
    if (!currentFromPower && !fitQuantity(currentOf, true, rec.blockC, additive ? &cc.I : nullptr)) return fail("current");
    if (kind == 3) {
        auto intermediate = [&](const Sampled& p) { return p.state.intermediateDew; };
        if (!fitQuantity(intermediate, false, rec.blockD, nullptr)) return fail("intermediate temperature");
    }
    if (kind == 4 || kind == 6) {
        const bool massSpeed = control == 1 || control == 2;
        if (!fitQuantity(massOf, true, rec.blockD, massSpeed ? &cc.M : nullptr)) return fail("mass flow");
    }

    if (control == 3) {
        // Multiplicative speed correction: X(n) = X(50)·(n ÷ 50)·K1·(K2 + K3·n + K4·n²), K1 = 1.
        auto ratioFit = [&](const std::array<double, 10>& block, auto valueOf, std::array<double, 10>& k) {
            std::vector<std::vector<double>> rows;
            std::vector<double> values;
            for (const auto& p : points) {
                const double atNominal = Polynomial10(block, p.S, p.D);
                if (!(atNominal > 0.0)) continue;
                const double n = p.at.speed;
                rows.push_back({1.0, n, n * n});
                values.push_back(valueOf(p) / (atNominal * n / 50.0));
            }
            std::vector<double> x;
            if (!fit(solve, rows, values, false, x)) return false;
            k = {1.0, x[0], x[1], x[2]};
            return true;
        };
        if (!ratioFit(rec.blockA, capacityOf, cc.K)) return fail("capacity over speed");
        if (!ratioFit(rec.blockB, powerOf, cc.P)) return fail("power over speed");
    }
    if (currentFromPower) {
        // The current from the power in the data's unit: linear (kind 3) or cubic (kind 4).
        std::vector<std::vector<double>> rows;
        std::vector<double> values;
        for (const auto& p : points) {
            const double w = powerOf(p);
            if (control == 3)
                rows.push_back({w, 1.0});
            else
                rows.push_back({w * w * w, w * w, w, 1.0});
            values.push_back(p.state.current);
        }
        std::vector<double> x;
        if (!fit(solve, rows, values, true, x)) return fail("current over power");
        cc.I = {};
        for (std::size_t j = 0; j < x.size(); ++j) cc.I[j] = x[j];
    }
    if (control == 101) {
        // Continuous modulation: the capacity follows the load, the power keeps its idle share.
        cc.P = {};
        cc.P[0] = 1.0 - physics.idlePower;
        cc.P[1] = physics.idlePower;
    }
    if (control != 0) out.control = cc;
    out.ok = true;
    return out;
}

// ---- verification ---------------------------------------------------------------------------------------

double Deviation::worst() const { return std::max({capacity, power, current, massFlow}); }

Deviation Verify(Bench& bench, const Physics& physics, const Basis& basis, const std::vector<Point>& points,
                 bool pressure, int percent) {
    Deviation d;
    TComp& comp = bench.comp();
    for (const auto& p : points) {
        const int status = bench.rate(basis, p.te, p.cond, pressure, p.speed, percent);
        const State s = Rate(physics, bench.refrigerant(), basis, p.te, p.cond, pressure, p.speed);
        if (status < 0 || !s.ok) {
            ++d.failures;
            continue;
        }
        ++d.points;
        auto deviation = [](double engine, double physical) {
            return physical != 0.0 ? std::abs(engine - physical) / std::abs(physical) * 100.0 : 0.0;
        };
        d.capacity = std::max(d.capacity, deviation(comp.GetValue(1), s.capacity));
        d.power = std::max(d.power, deviation(comp.GetValue(2), s.power));
        d.massFlow = std::max(d.massFlow, deviation(comp.GetValue(7) / 1000.0, s.massFlow));
        if (!comp.HasNoCurrentData() && comp.GetValue(3) > 0.0)
            d.current = std::max(d.current, deviation(comp.GetValue(3), s.current));
    }
    return d;
}

// ---- valves -------------------------------------------------------------------------------------------------

namespace {

// Refrigerating effect times the square root of the line's gas density; 0 where it cannot be had.
double valveFlowMeasure(Trefrigerant& r, ValveLine line, double e, double l) {
    r.clearFailures();
    const double pe = r.DewPressure(e);
    const double pl = r.DewPressure(l);
    const double effect = r.VapourEnthalpy(pe, e + 1.0) - r.LiquidEnthalpy(pl, l);
    double density = 1.0;
    if (line == ValveLine::Suction) density = 1.0 / r.VapourVolume(pe, e + 5.0);
    if (line == ValveLine::HotGas) density = 1.0 / r.VapourVolume(pl, l + 25.0);
    if (r.anyFailed() || !finite(effect) || !(effect > 0.0) || !finite(density) || !(density > 0.0)) return 0.0;
    return effect * std::sqrt(density);
}

}  // namespace

double ValveCorrection(Trefrigerant& refrigerant, ValveLine line, double e, double l, double eNominal, double lNominal) {
    const double nominal = valveFlowMeasure(refrigerant, line, eNominal, lNominal);
    const double here = valveFlowMeasure(refrigerant, line, e, l);
    if (!(nominal > 0.0) || !(here > 0.0)) return 0.0;
    return nominal / here;
}

}  // namespace tavrel::synthesis
