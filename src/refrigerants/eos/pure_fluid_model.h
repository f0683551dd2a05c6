// PureFluidModel: a pure fluid's multiparameter equation of state behind the FluidModel
// interface: density solver, saturation by equal pressure and Gibbs energy, caloric properties
// on the IIR reference, and the critical point of the equation itself.
#pragma once

#include "refrigerants/eos/fluid_model.h"
#include "refrigerants/eos/helmholtz.h"
#include "refrigerants/eos/helmholtz_data.h"

#include <string>

namespace tavrel::props {

class PureFluidModel final : public FluidModel {
public:
    explicit PureFluidModel(const PureFluidData& data);

    // False when the reference state or the critical point could not be established.
    bool valid() const { return valid_; }
    const PureFluidData& data() const { return data_; }

    std::string_view name() const override { return data_.name; }
    bool isBlend() const override { return false; }
    double molarMass() const override { return data_.molarMass; }
    double criticalTemperature() const override { return Tc_; }
    double criticalPressure() const override { return pc_; }
    double criticalDensity() const { return rhoc_; }  // kg/m3
    double minimumTemperature() const override { return data_.Ttriple; }

    bool bubbleAtTemperature(double T, SaturationState& out) const override { return saturationAtTemperature(T, out); }
    bool dewAtTemperature(double T, SaturationState& out) const override { return saturationAtTemperature(T, out); }
    bool bubbleAtPressure(double p, SaturationState& out) const override { return saturationAtPressure(p, out); }
    bool dewAtPressure(double p, SaturationState& out) const override { return saturationAtPressure(p, out); }

    bool density(double T, double p, Phase phase, double& rho) const override;
    double pressure(double T, double rho) const override;
    double enthalpy(double T, double rho) const override;
    double entropy(double T, double rho) const override;

    // density() from a starting value (a neighbouring state's density): fewer iterations.
    bool densityFrom(double T, double p, Phase phase, double start, double& rho) const override;
    // Enthalpy and entropy together, J/kg and J/(kg K).
    void caloric(double T, double rho, double& h, double& s) const override;

    bool saturationAtTemperature(double T, SaturationState& out) const;
    bool saturationAtPressure(double p, SaturationState& out) const;

    // The ancillary equations (starting values): saturation pressure (Pa) and the saturated
    // densities (kg/m3) at T.
    double ancillaryPressure(double T) const;
    double ancillaryLiquidDensity(double T) const;
    double ancillaryVapourDensity(double T) const;

private:
    enum class Branch { Vapour, Liquid, Single };
    bool solveDensity(double T, double p, double rho0, Branch branch, double& rho) const;
    // Akasaka's Newton iteration on both densities at T from the given starting values.
    bool solveSaturation(double T, double& rhoL, double& rhoV) const;
    // Fallback near the critical point: Newton on pressure until the Gibbs energies agree.
    bool saturationByPressure(double T, double& rhoL, double& rhoV) const;
    double gibbsRaw(double T, double rho) const;
    double enthalpyRaw(double T, double rho) const;
    double entropyRaw(double T, double rho) const;
    void findCriticalPoint();

    const PureFluidData& data_;
    double R_ = 0.0;          // J/(kg K)
    double rhorMass_ = 0.0;   // reducing density, kg/m3
    double Tc_ = 0.0, pc_ = 0.0, rhoc_ = 0.0;
    double rhoMax_ = 0.0;     // upper limit of the density searches, kg/m3
    double hOffset_ = 0.0, sOffset_ = 0.0;
    bool valid_ = false;
};

}  // namespace tavrel::props
