#include "refrigerants/mixture/blend_model.h"

#include "refrigerants/fluids/fluid_registry.h"
#include "refrigerants/mixture/blend.h"

#include <algorithm>
#include <cmath>

namespace tavrel::props {

namespace {

bool finite(double v) { return std::isfinite(v); }

// A dissolved component does not freeze at its own triple point, so the blend's lower limit is
// the highest triple point of its components but no higher than this.
constexpr double kLowestUpperBoundOfTmin = 200.0;  // K

constexpr double kTref = 273.15;  // K: the IIR reference state is the bubble-point liquid here

}  // namespace

std::unique_ptr<BlendModel> BlendModel::create(const mixture::BlendDefinition& blend, bool allowIncomplete) {
    std::unique_ptr<BlendModel> m(new BlendModel());
    m->name_ = std::string(blend.name);
    std::vector<const PureFluidData*> fluids;
    std::vector<double> mass;
    for (const mixture::BlendComponent& c : blend.components) {
        const PureFluidData* f = pureFluidByName(c.fluid);
        if (!f) return nullptr;
        fluids.push_back(f);
        mass.push_back(c.massPercent);
        m->componentNames_.emplace_back(f->name);
    }
    std::string error;
    if (!m->model_.build(fluids, error)) return nullptr;
    if (!allowIncomplete && !m->model_.complete()) return nullptr;
    m->z_ = m->model_.moleFractions(mass.data());
    m->molarMass_ = m->model_.molarMass(m->z_.data());
    double Tmin = 0.0;
    for (const PureFluidData* f : fluids) Tmin = std::max(Tmin, f->Ttriple);
    m->Tmin_ = std::min(Tmin, kLowestUpperBoundOfTmin);

    return m;
}

const mixture::CriticalPoint& BlendModel::critical() const {
    std::call_once(criticalOnce_, [this] {
        mixture::CriticalPoint c;
        if (mixture::findCriticalPoint(model_, z_.data(), c)) {
            critical_ = c;
            criticalFound_ = true;
        }
    });
    return critical_;
}

bool BlendModel::offsets(double& h, double& s) const {
    std::call_once(referenceOnce_, [this] {
        mixture::SaturationResult ref;
        if (!solve(mixture::SaturationKind::BubbleAtTemperature, kTref, ref)) return;
        const double M = molarMass_;
        const double hOff = 200000.0 - model_.enthalpy(kTref, ref.rhoBulk, z_.data()) / M;
        const double sOff = 1000.0 - model_.entropy(kTref, ref.rhoBulk, z_.data()) / M;
        if (!finite(hOff) || !finite(sOff)) return;
        hOffset_ = hOff;
        sOffset_ = sOff;
        referenceFound_ = true;
    });
    h = hOffset_;
    s = sOffset_;
    return referenceFound_;
}

bool BlendModel::established() const {
    critical();
    double h, s;
    return criticalFound_ && offsets(h, s);
}

bool BlendModel::solve(mixture::SaturationKind kind, double spec, mixture::SaturationResult& result) const {
    if (!finite(spec) || !(spec > 0.0)) return false;
    const bool atT = kind == mixture::SaturationKind::BubbleAtTemperature ||
                     kind == mixture::SaturationKind::DewAtTemperature;
    const mixture::CriticalPoint& c = critical();
    if (!criticalFound_) return false;
    if (atT && (spec < 0.5 * Tmin_ || spec >= c.T)) return false;
    if (!atT && spec >= c.p) return false;
    return mixture::solveSaturation(model_, z_.data(), kind, spec, c.T, result);
}

void BlendModel::toState(const mixture::SaturationResult& r, SaturationState& out) const {
    const bool bulkIsLiquid = r.rhoBulk > r.rhoIncipient;
    const double Mb = molarMass_;
    const double Mi = model_.molarMass(r.incipient.data());
    out.T = r.T;
    out.p = r.p;
    out.rhoLiquid = bulkIsLiquid ? r.rhoBulk * Mb : r.rhoIncipient * Mi;
    out.rhoVapour = bulkIsLiquid ? r.rhoIncipient * Mi : r.rhoBulk * Mb;
}

bool BlendModel::saturation(mixture::SaturationKind kind, double spec, SaturationState& out,
                            std::vector<double>& incipient) const {
    mixture::SaturationResult r;
    if (!solve(kind, spec, r)) return false;
    toState(r, out);
    incipient.assign(r.incipient.begin(), r.incipient.begin() + static_cast<std::ptrdiff_t>(model_.size()));
    return true;
}

bool BlendModel::bubbleAtTemperature(double T, SaturationState& out) const {
    mixture::SaturationResult r;
    if (!solve(mixture::SaturationKind::BubbleAtTemperature, T, r)) return false;
    toState(r, out);
    return true;
}

bool BlendModel::dewAtTemperature(double T, SaturationState& out) const {
    mixture::SaturationResult r;
    if (!solve(mixture::SaturationKind::DewAtTemperature, T, r)) return false;
    toState(r, out);
    return true;
}

bool BlendModel::bubbleAtPressure(double p, SaturationState& out) const {
    mixture::SaturationResult r;
    if (!solve(mixture::SaturationKind::BubbleAtPressure, p, r)) return false;
    toState(r, out);
    return true;
}

bool BlendModel::dewAtPressure(double p, SaturationState& out) const {
    mixture::SaturationResult r;
    if (!solve(mixture::SaturationKind::DewAtPressure, p, r)) return false;
    toState(r, out);
    return true;
}

bool BlendModel::saturationNear(bool bubble, double T, SaturationState& out, SaturationHint& hint) const {
    const mixture::SaturationKind kind =
        bubble ? mixture::SaturationKind::BubbleAtTemperature : mixture::SaturationKind::DewAtTemperature;
    if (!finite(T) || !(T > 0.0)) return false;
    const mixture::CriticalPoint& c = critical();
    if (!criticalFound_ || T < 0.5 * Tmin_ || T >= c.T) return false;
    // The hint holds T, p, rhoBulk, rhoIncipient and the incipient composition of the last
    // solution.
    static_assert(4 + mixture::kMaxComponents <= sizeof(hint.values) / sizeof(hint.values[0]));
    mixture::SaturationResult r;
    bool ok;
    if (hint.valid) {
        mixture::SaturationResult start;
        start.T = hint.values[0];
        start.p = hint.values[1];
        start.rhoBulk = hint.values[2];
        start.rhoIncipient = hint.values[3];
        for (std::size_t i = 0; i < model_.size(); ++i) start.incipient[i] = hint.values[4 + i];
        ok = mixture::solveSaturationFrom(model_, z_.data(), kind, T, c.T, start, r);
    } else {
        ok = mixture::solveSaturation(model_, z_.data(), kind, T, c.T, r);
    }
    hint.valid = ok;
    if (!ok) return false;
    hint.values[0] = r.T;
    hint.values[1] = r.p;
    hint.values[2] = r.rhoBulk;
    hint.values[3] = r.rhoIncipient;
    for (std::size_t i = 0; i < model_.size(); ++i) hint.values[4 + i] = r.incipient[i];
    toState(r, out);
    return true;
}

bool BlendModel::densityFrom(double T, double p, Phase phase, double start, double& rho) const {
    if (!finite(T) || !finite(p) || !(T > 0.0) || !(p > 0.0)) return false;
    double guess = finite(start) && start > 0.0 ? start / molarMass_ : 0.0;
    if (phase == Phase::Vapour && guess > 0.0) {
        // A vapour guess stays below the reducing density, on the vapour side of the isotherm.
        double Tr = 0.0, vr = 0.0;
        model_.reducing(z_.data(), Tr, vr, nullptr, nullptr);
        guess = std::min(guess, 0.95 / vr);
    }
    double molar = 0.0;
    if (!model_.density(T, p, z_.data(), phase, guess, molar)) return false;
    rho = molar * molarMass_;
    return finite(rho);
}

void BlendModel::caloric(double T, double rho, double& h, double& s) const {
    h = s = 0.0;
    double hOff, sOff;
    if (!finite(T) || !finite(rho) || !(T > 0.0) || !(rho > 0.0) || !offsets(hOff, sOff)) return;
    double hm = 0.0, sm = 0.0;
    if (!model_.caloric(T, rho / molarMass_, z_.data(), hm, sm)) return;
    const double hh = hm / molarMass_ + hOff, ss = sm / molarMass_ + sOff;
    if (finite(hh) && finite(ss)) {
        h = hh;
        s = ss;
    }
}

bool BlendModel::density(double T, double p, Phase phase, double& rho) const {
    if (!finite(T) || !finite(p) || !(T > 0.0) || !(p > 0.0)) return false;
    double molar = 0.0;
    if (!model_.density(T, p, z_.data(), phase, 0.0, molar)) return false;
    rho = molar * molarMass_;
    return finite(rho);
}

double BlendModel::pressure(double T, double rho) const {
    if (!finite(T) || !finite(rho) || !(T > 0.0) || !(rho > 0.0)) return 0.0;
    const double p = model_.pressure(T, rho / molarMass_, z_.data());
    return finite(p) ? p : 0.0;
}

double BlendModel::enthalpy(double T, double rho) const {
    if (!finite(T) || !finite(rho) || !(T > 0.0) || !(rho > 0.0)) return 0.0;
    double hOff, sOff;
    if (!offsets(hOff, sOff)) return 0.0;
    const double h = model_.enthalpy(T, rho / molarMass_, z_.data()) / molarMass_ + hOff;
    return finite(h) ? h : 0.0;
}

double BlendModel::entropy(double T, double rho) const {
    if (!finite(T) || !finite(rho) || !(T > 0.0) || !(rho > 0.0)) return 0.0;
    double hOff, sOff;
    if (!offsets(hOff, sOff)) return 0.0;
    const double s = model_.entropy(T, rho / molarMass_, z_.data()) / molarMass_ + sOff;
    return finite(s) ? s : 0.0;
}

std::vector<double> BlendModel::moleFractions() const {
    return std::vector<double>(z_.begin(), z_.begin() + static_cast<std::ptrdiff_t>(model_.size()));
}

const std::vector<std::string>& blendNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const mixture::BlendDefinition& b : mixture::blendDefinitions()) all.emplace_back(b.name);
        return all;
    }();
    return names;
}

std::unique_ptr<FluidModel> makeBlendModel(std::string_view name) {
    const mixture::BlendDefinition* blend = mixture::findBlend(name);
    if (!blend) return nullptr;
    return BlendModel::create(*blend);
}

}  // namespace tavrel::props
