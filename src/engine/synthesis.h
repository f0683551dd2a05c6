// Synthesis of compressor performance data from a physical description: a compressor of known
// swept volume, volumetric efficiency over pressure ratio, isentropic efficiency over pressure
// ratio and motor is rated with the property engine at the rating basis of its data over its
// operating envelopes; least-squares fits of the data kind's forms (ten-coefficient polynomials,
// the nine-term model, the efficiency model, speed corrections) give the performance record, and
// the record is then rated by TComp itself against the physics to find the fit error.
// Also here: the correction tables of valve ranges from the refrigerating effect.
#pragma once

#include "database/data_store.h"
#include "engine/comp.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrel {
class Trefrigerant;
}

namespace tavrel::synthesis {

// Volumetric efficiency over the pressure ratio π at the nominal speed.
struct Volumetric {
    enum class Form { Linear, Clearance };
    Form form = Form::Linear;
    double eta0 = 0.95;       // Linear: eta0 − slope·π; Clearance: eta0·(1 − clearance·(π^(1/exponent) − 1))
    double slope = 0.03;
    double clearance = 0.04;
    double exponent = 1.15;
    double leakage = 0.0;     // speed: × (1 − leakage·(nominal speed ÷ speed − 1)), internal leakage at low speed
};

// Internal isentropic efficiency of the compression, peaking at the design pressure ratio:
// peak·(1 − curvature·ln²(π ÷ designRatio))·(1 − speedCurvature·ln²(speed ÷ bestSpeed)).
struct Isentropic {
    double peak = 0.70;
    double designRatio = 3.0;
    double curvature = 0.1;
    double speedCurvature = 0.0;
    double bestSpeed = 50.0;  // Hz
};

// The motor: efficiency (times 1 − speedCurvature·ln²(speed ÷ nominal speed)), and the power factor
// as a function of the load x = power ÷ referencePower: powerFactor + slope·(x − 1) − slope·(x − 1)²÷2.
struct Motor {
    double efficiency = 0.88;
    double powerFactor = 0.84;
    double powerFactorSlope = 0.10;
    double referencePower = 0.0;  // kW; 0: the power factor does not change with load
    double speedCurvature = 0.0;
};

// Mechanical losses added to the shaft power, kW: constant + suction·P_s + discharge·P_d (bar),
// in proportion to speed.
struct Losses {
    double constant = 0.0;
    double suction = 0.0;
    double discharge = 0.0;
};

// Vapour injection through an economiser: the intermediate pressure is pressureFactor·√(P_s·P_d);
// the liquid leaves the economiser 5 K above the intermediate bubble temperature and the injected
// vapour is 5 K superheated, as the rating of vapour-injection data assumes.
struct Injection {
    bool enabled = false;
    double pressureFactor = 1.0;
};

struct Physics {
    double displacement = 0.0;  // m3/s at the nominal speed
    double nominalSpeed = 50.0; // Hz
    Volumetric volumetric;
    Isentropic isentropic;
    Motor motor;
    Losses losses;
    Injection injection;
    double voltage = 400.0;
    int phases = 3;
    // A part-load data set (digital modulation): the fraction of the full-load mass flow, and the
    // power while unloaded as a fraction of the full-load power.
    double loadFraction = 1.0;
    double idlePower = 0.0;
};

// The rating basis of the data: superheat (K) or suction gas temperature (°C), and subcooling.
struct Basis {
    bool superheat = true;
    double suction = 10.0;
    double subcooling = 0.0;
    // Transcritical points: the liquid (gas-cooler outlet) temperature of the capacity, °C.
    double gasCoolerOutlet = 35.0;
};

// One physical rating. Temperatures are dew-point temperatures.
struct State {
    bool ok = false;
    double capacity = 0.0;    // kW
    double power = 0.0;       // kW, electrical
    double current = 0.0;     // A
    double massFlow = 0.0;    // kg/s through the evaporator
    double etaV = 0.0;        // volumetric efficiency
    double etaIs = 0.0;       // isentropic efficiency on the electrical power
    double ps = 0.0, pd = 0.0;               // bar
    double intermediateDew = 0.0;            // °C (vapour injection)
    double intermediatePressure = 0.0;       // bar
    double injectionMassFlow = 0.0;          // kg/s
};

// Rates the physical compressor at evaporating (dew) temperature te and condensing (dew)
// temperature cond, or at discharge pressure cond (bar) when `pressure` is set, at the rating
// basis and a speed in Hz. Never throws; a failed property call or an impossible state gives ok false.
State Rate(const Physics& physics, Trefrigerant& refrigerant, const Basis& basis, double te, double cond, bool pressure,
           double speedHz);

// ---- an in-memory compressor on generated data -------------------------------------------------

// One envelope of a data set: points (e, c) of its lower and upper boundary; `speed` 0 for a
// fixed-speed envelope, else the speed (Hz, or rpm for speed data in rpm) of a variable-speed one.
struct EnvelopeSpec {
    int slot = 1;
    const db::TenvObj* type = nullptr;
    std::uint8_t typeByte = 0;
    float speed = 0.0f;
    std::vector<std::pair<double, double>> lower, upper;
};

// Sets the envelope ids and type bytes of a record from its envelopes: a fixed-speed envelope
// names its slot, a variable-speed one the even slot of its pair (2, 4 or 6).
void ApplyEnvelopeIds(db::CrateRecord& record, const std::vector<EnvelopeSpec>& envelopes);

// A performance record with its envelopes.
struct DataSet {
    db::CrateRecord record;
    std::vector<EnvelopeSpec> envelopes;
};

// A TComp built on generated data as the catalogue would link it: envelope objects, capacity
// control, the suction-correction default, the supply and the family number.
class Bench {
public:
    Bench(Trefrigerant& refrigerant, const db::TSupply& supply, int familyNumber);
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // The data sets (full load first) and the capacity control of the first; replaces what was set.
    void setData(std::vector<DataSet> sets, std::optional<db::CapControlRecord> control = std::nullopt,
                 double capacityFactor = 1.0, double powerFactor = 1.0, double currentFactor = 1.0);
    TComp& comp() { return *comp_; }
    Trefrigerant& refrigerant() { return *refrigerant_; }
    const db::CrateRecord& record(int index = 0) const { return crates_[static_cast<std::size_t>(index)]->record; }
    std::size_t sets() const { return crates_.size(); }

    // Conditions of a point at the basis: dew-point rating, no line losses, all superheat useful.
    TConditions conditions(const Basis& basis, double te, double cond, bool pressure, double speedHz) const;
    // The envelope status of a point (speed and modulation as set); negative outside.
    int envelopeStatus(const Basis& basis, double te, double cond, bool pressure, double speedHz);
    // Rates the point; the status (results in comp()).
    int rate(const Basis& basis, double te, double cond, bool pressure, double speedHz, int percent = 100);

private:
    Trefrigerant* refrigerant_;
    db::TSupply supply_;
    int family_;
    std::vector<std::unique_ptr<db::TcrateObj>> crates_;
    std::unique_ptr<db::TCapControlObject> control_;
    std::vector<std::unique_ptr<TCompData>> data_;
    std::unique_ptr<TComp> comp_;
};

// A point of the envelope.
struct Point {
    double te = 0.0, cond = 0.0, speed = 50.0;
};

// The points of a grid over the envelopes (steps in K, and K or bar for the condensing value)
// at which the bench's envelope check admits a rating (inside a standard or fan-cooling envelope,
// in one of preliminary data or in the limited-superheat region), plus the envelope corners it admits.
// With `offset` the grid is shifted by half a step (points between those of the plain grid).
std::vector<Point> SampleEnvelope(Bench& bench, const Basis& basis, bool pressure, double evapStep, double condStep,
                                  const std::vector<double>& speeds, bool offset);

// ---- fitting a performance record ---------------------------------------------------------------

// The least-squares solver: rows of terms, values, weights (empty: all 1) → solution; false when
// the system cannot be solved.
using Solver = std::function<bool(const std::vector<std::vector<double>>& rows, const std::vector<double>& values,
                                  const std::vector<double>& weights, std::vector<double>& solution)>;

// What to fit: the data kind and its units are those of the record template; the capacity
// control kind (0 none, 1 speed in rpm, 2 and 4 speed in Hz, 3 multiplicative, 101 continuous
// modulation) and the speeds of the samples.
struct FitPlan {
    int controlKind = 0;
    std::vector<double> speeds;  // Hz; the nominal speed alone for fixed speed
};

struct FittedRecord {
    bool ok = false;
    std::string error;
    db::CrateRecord record;
    std::optional<db::CapControlRecord> control;
    int points = 0;
};

// Fits the coefficient blocks of the template's data kind (and the speed data of the plan) to
// the physics at the sample points. The template holds the data kind, units, displacement and
// rating basis; its coefficient blocks are replaced.
FittedRecord FitRecord(const db::CrateRecord& recordTemplate, const FitPlan& plan, const Physics& physics,
                       Trefrigerant& refrigerant, const Basis& basis, const std::vector<Point>& samples, bool pressure,
                       const Solver& solve);

// How far the bench's rating of its data lies from the physics: the largest relative deviation,
// in %, of capacity, power, current and mass flow over the points (current only where the data
// gives one). Points the bench or the physics cannot rate are counted in `failures`.
struct Deviation {
    double capacity = 0.0, power = 0.0, current = 0.0, massFlow = 0.0;
    int points = 0;
    int failures = 0;
    double worst() const;
};
Deviation Verify(Bench& bench, const Physics& physics, const Basis& basis, const std::vector<Point>& points,
                 bool pressure, int percent = 100);

// ---- valves -------------------------------------------------------------------------------------

// How a valve kind's capacity depends on the operating point: liquid-line components pass the
// refrigerating effect of the liquid, suction-line components the vapour density as well,
// hot-gas components the discharge gas density.
enum class ValveLine { Liquid, Suction, HotGas };

// The correction factor K (capacity = nominal ÷ K) at evaporating temperature e and liquid (or
// condensing) temperature l, relative to the nominal point (eNominal, lNominal): the ratio of the
// refrigerating effects (times the square root of the density ratio for suction and hot-gas
// lines). 0 where the properties give no value (for instance a liquid above the critical point).
double ValveCorrection(Trefrigerant& refrigerant, ValveLine line, double e, double l, double eNominal, double lNominal);

}  // namespace tavrel::synthesis
