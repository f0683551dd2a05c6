// FastProperties: spline tables over one refrigerant's equations of state, so that a property
// call costs well under a microsecond. Constructing one costs nothing; each table is built on
// first use; outside the tables (or
// in a cell whose check against the equations failed) the equations answer directly.
// Units: °C, bar absolute, kJ/kg, kJ/(kg K), m3/kg. Calls return false on failure and then leave
// their results alone; they never return NaN. Safe to use from several threads.
#pragma once

#include "refrigerants/eos/fluid_model.h"
#include "refrigerants/fast/hermite.h"

#include <memory>
#include <mutex>
#include <string_view>

namespace tavrel::props {

class FastProperties {
public:
    explicit FastProperties(const FluidModel& model);
    ~FastProperties();
    FastProperties(const FastProperties&) = delete;
    FastProperties& operator=(const FastProperties&) = delete;

    const FluidModel& model() const { return model_; }
    std::string_view name() const { return model_.name(); }
    bool isBlend() const { return model_.isBlend(); }
    double criticalTemperature() const;  // °C
    double criticalPressure() const;     // bar

    // Saturation: dew and bubble lines.
    bool dewPressure(double t, double& p) const;
    bool bubblePressure(double t, double& p) const;
    bool dewTemperature(double p, double& t) const;
    bool bubbleTemperature(double p, double& t) const;
    // Saturated liquid at its bubble point at t.
    bool liquidEnthalpy(double t, double& h) const;
    // Liquid at p and t below its bubble temperature at p; at or above the critical pressure the
    // dense single phase at p and t.
    bool liquidEnthalpyAt(double p, double t, double& h) const;

    // Vapour at p and t: superheated, on the metastable continuation down to metastableMargin()
    // below the dew point, or (at or above the critical pressure) the single phase.
    bool vapourEnthalpy(double p, double t, double& h) const;
    bool vapourEntropy(double p, double t, double& s) const;
    bool vapourVolume(double p, double t, double& v) const;
    bool vapourState(double p, double t, double& h, double& s, double& v) const;

    // How far below the dew temperature (K) at a pressure whose dew temperature is td (°C) a
    // vapour call still answers: 5 K, less near the critical point (0.2 K per kelvin there).
    double metastableMargin(double td) const;

    // Builds every table now (normally each is built on first use).
    void buildAll() const;

    // The table ranges, for tests and benchmarks.
    struct Ranges {
        double saturationTmin = 0, saturationTmax = 0;  // °C
        double vapourPmin = 0, vapourPmax = 0;          // bar, the subcritical vapour table
        double vapourTmax = 0;                          // °C
        double denseTmin = 0, densePmax = 0;            // the supercritical table (carbon dioxide)
        // Cells of each surface where the equations answer instead (the table's error estimate
        // was too high there), out of all its cells.
        std::size_t vapourCells = 0, vapourCellsDirect = 0;
        std::size_t liquidCells = 0, liquidCellsDirect = 0;
        std::size_t denseCells = 0, denseCellsDirect = 0;
    };
    Ranges ranges() const;

    // The hottest vapour state the tables cover, °C.
    static constexpr double kVapourTmax = 180.0;
    // The supercritical table of carbon dioxide reaches this pressure, bar.
    static constexpr double kDensePmax = 150.0;

private:
    struct SaturationTable;
    struct VapourTable;
    struct LiquidTable;
    struct DenseTable;

    const SaturationTable& saturation() const;
    const VapourTable& vapour() const;
    // Band b of the vapour surface, built on first use (vapour() must have been called).
    const fast::HermiteSurface& vapourBand(std::size_t b) const;
    const LiquidTable& liquid() const;
    const DenseTable* dense() const;

    bool saturationPressure(double t, bool dew, double& p) const;
    bool saturationTemperature(double p, bool dew, double& t) const;
    bool vapourDirect(double p, double t, double& h, double& s, double& v) const;
    bool vapourFromTables(double p, double t, double* out, bool& answered) const;

    // Takes the critical point from the model, once (a blend's costs a search, so it waits for
    // the first call that needs it).
    void loadCritical() const;

    const FluidModel& model_;
    mutable double Tc_ = 0.0, pc_ = 0.0;  // K, Pa
    double R_ = 0.0;                      // kJ/(kg K), only to scale the tables
    mutable std::once_flag criticalOnce_, saturationOnce_, vapourOnce_, liquidOnce_, denseOnce_;
    mutable std::unique_ptr<SaturationTable> saturation_;
    mutable std::unique_ptr<VapourTable> vapour_;
    mutable std::unique_ptr<LiquidTable> liquid_;
    mutable std::unique_ptr<DenseTable> dense_;
};

// The fast tables of the refrigerant `name` (without regard to case), shared by the whole program
// and kept for the run; null when the name is unknown or its data is missing.
const FastProperties* sharedFastProperties(std::string_view name);

}  // namespace tavrel::props
