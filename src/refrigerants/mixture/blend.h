// BlendModel: a refrigerant blend at its nominal composition behind the FluidModel interface,
// on the multi-fluid mixture model. Dew and bubble points come from the phase-equilibrium
// solver; the critical point is the mixture's true critical point. Both the critical point and
// the reference state are computed on first use (once, thread-safe), so that setting up a blend
// costs next to nothing until its properties are asked for.
#pragma once

#include "refrigerants/eos/fluid_model.h"
#include "refrigerants/mixture/mixture_data.h"
#include "refrigerants/mixture/mixture_model.h"
#include "refrigerants/mixture/phase_equilibrium.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tavrel::props {

class BlendModel final : public FluidModel {
public:
    // The model of a blend; null when a component's equation of state or a pair's parameters are
    // missing. (A critical point or reference state that cannot be established makes every
    // property call fail; established() tells, computing them.) A pair
    // whose published model is incomplete here also gives null unless allowIncomplete is set
    // (for diagnostics and tests of the solver on every blend).
    static std::unique_ptr<BlendModel> create(const mixture::BlendDefinition& blend, bool allowIncomplete = false);

    std::string_view name() const override { return name_; }
    bool isBlend() const override { return true; }
    double molarMass() const override { return molarMass_; }
    double criticalTemperature() const override { return critical().T; }
    double criticalPressure() const override { return critical().p; }
    double minimumTemperature() const override { return Tmin_; }

    bool bubbleAtTemperature(double T, SaturationState& out) const override;
    bool dewAtTemperature(double T, SaturationState& out) const override;
    bool bubbleAtPressure(double p, SaturationState& out) const override;
    bool dewAtPressure(double p, SaturationState& out) const override;
    bool saturationNear(bool bubble, double T, SaturationState& out, SaturationHint& hint) const override;

    bool density(double T, double p, Phase phase, double& rho) const override;
    double pressure(double T, double rho) const override;
    double enthalpy(double T, double rho) const override;
    double entropy(double T, double rho) const override;
    bool densityFrom(double T, double p, Phase phase, double start, double& rho) const override;
    void caloric(double T, double rho, double& h, double& s) const override;

    // A bubble or dew point with the mole fractions of the incipient phase (in the order of
    // componentNames()).
    bool saturation(mixture::SaturationKind kind, double spec, SaturationState& out,
                    std::vector<double>& incipientMoleFractions) const;

    const std::vector<std::string>& componentNames() const { return componentNames_; }
    // The bulk composition in mole fractions.
    std::vector<double> moleFractions() const;
    // The critical density, kg/m3.
    double criticalDensity() const { return critical().rho * molarMass_; }
    // True when the critical point and the reference state could be established.
    bool established() const;
    const mixture::MixtureModel& mixtureModel() const { return model_; }

private:
    BlendModel() = default;
    bool solve(mixture::SaturationKind kind, double spec, mixture::SaturationResult& result) const;
    void toState(const mixture::SaturationResult& result, SaturationState& out) const;
    const mixture::CriticalPoint& critical() const;
    // The reference-state offsets; false when they could not be established.
    bool offsets(double& h, double& s) const;

    std::string name_;
    std::vector<std::string> componentNames_;
    mixture::MixtureModel model_;
    mixture::Composition z_{};
    double molarMass_ = 0.0;  // kg/mol
    double Tmin_ = 0.0;
    mutable std::once_flag criticalOnce_, referenceOnce_;
    mutable mixture::CriticalPoint critical_;
    mutable bool criticalFound_ = false;
    mutable double hOffset_ = 0.0, sOffset_ = 0.0;  // J/kg, J/(kg K)
    mutable bool referenceFound_ = false;
};

}  // namespace tavrel::props
