// The working state of one compressor rating, shared by the core rating (comp.cpp) and the
// vapour-injection rating (injection.cpp). Internal to the engine.
#pragma once

#include "engine/comp.h"

#include "database/data_store.h"
#include "refrigerants/trefrigerant.h"

#include <array>

namespace tavrel {

// Statuses of the compressor rating.
namespace status {
inline constexpr int kInside = 0;
inline constexpr int kFan = 1;
inline constexpr int kPreliminary = 5;
inline constexpr int kLimitedSuperheat = 8;
inline constexpr int kAboveUpper = -1;
inline constexpr int kBelowLeft = -3;
inline constexpr int kAboveRight = -4;
inline constexpr int kProperty = -5;
inline constexpr int kBelowMinSuperheat = -6;
inline constexpr int kOutside = -7;
inline constexpr int kUnknownDataKind = -9;
inline constexpr int kLiquidTooCold = -14;
inline constexpr int kSuctionGasTooHot = -16;
inline constexpr int kNoCalculation = -17;
inline constexpr int kSuperheatTooSmall = -19;
inline constexpr int kPowerTooHigh = -20;
inline constexpr int kDischargeTooHot = -21;
inline constexpr int kBelowMinSpeed = -22;
inline constexpr int kAboveMaxSpeed = -23;
inline constexpr int kNoRatingAllowed = -24;
inline constexpr int kModulationTooLow = -25;
}  // namespace status

// The ten-coefficient polynomial c1 + c2 S + c3 D + c4 S² + c5 S D + c6 D² + c7 S³ + c8 D S² +
// c9 S D² + c10 D³.
inline double Polynomial10(const std::array<double, 10>& c, double S, double D) {
    return c[0] + c[1] * S + c[2] * D + c[3] * S * S + c[4] * S * D + c[5] * D * D + c[6] * S * S * S +
           c[7] * D * S * S + c[8] * S * D * D + c[9] * D * D * D;
}

struct TComp::Rating {
    Rating(TComp& comp, const TConditions& c, const TCompData& set, Trefrigerant& refrigerant, double ratio);

    // Steps of the core rating; each returns a status (negative ends the rating).
    int states();          // saturation states, suction gas and liquid
    int checkEnvelopes();  // the envelope check of those states
    int prepare();         // both, with the liquid and suction-gas limits
    int evaluate();
    int correct();    // to the actual suction gas and liquid state
    int injection();  // the vapour-injection rating (economiser balance)
    void writeResults();

    // Speed and modulation corrections of a capacity, power, mass flow or current.
    double additive(const std::array<double, 10>& k, double S, double D) const;
    double correctCapacity(double q, double S, double D) const;
    double correctPower(double w, double S, double D) const;
    double correctMassFlow(double m, double S, double D) const;
    bool currentAllowed() const;
    // Current from the power in the data's unit (capacity-control kinds 3 and 4).
    double currentFromPower(double w) const;
    // Efficiency model: volumetric efficiency, loss power, power and current.
    double efficiencyVolumetric() const;
    double lossPower() const;
    double efficiencyPower(double massFlow, double volumeFlow) const;
    double efficiencyCurrent(double power) const;
    // The power factor of a power and current; 0 without phases or current.
    double powerFactorOf(double power, double current) const;
    // Status -5 with its cause noted on the compressor.
    int belowEnvelope() {
        comp.noteCause(StatusCause::BelowEnvelope);
        return status::kProperty;
    }
    int notPhysical() {
        comp.noteCause(StatusCause::DataNotPhysical);
        return status::kProperty;
    }
    int property() {
        comp.noteCause(StatusCause::Property);
        return status::kProperty;
    }

    TComp& comp;
    const TConditions& c;
    const TCompData& set;
    const db::CrateRecord& rec;
    Trefrigerant& refr;
    double ratio;
    int controlKind;
    const db::TCapControlObject* control = nullptr;
    int percent;
    double speedHz;

    bool supercritical = false;
    int phases = 0;
    int voltage = 0;
    double credited = 0;       // w, the credited subcooling
    double sweptVolume = 0;    // V_sw, m3/s
    double ps = 0, pd = 0;     // suction and discharge pressure, bar
    double tsDew = 0, tdDew = 0, tdBub = 0;
    double sPoly = 0, dPoly = 0;          // the polynomial temperatures (mid or dew)
    double envEvap = 0, envCond = 0;      // the envelope temperatures of the rating point (mid or dew)
    // The temperatures the envelope check asks with: in the basis the envelopes are read in (dew
    // temperatures for a blend whose glide letter is "D", mid-point temperatures for the other
    // blends), whichever rating point the conditions ask for.
    double checkEvap = 0, checkCond = 0;
    double tsg = 0, superheat = 0;        // suction gas temperature and superheat
    double tliq = 0;                      // liquid temperature
    double trat = 0;                      // rating suction gas temperature
    double dhRat = 0;                     // rating enthalpy difference
    double S = 0, D = 0;                  // the polynomial's variables (°F with unit bit 0)
    int envelopeStatus = 0;

    // At the rating point.
    double q = 0, m = 0, w = 0, current = 0, etaV = 0, volume = 0;
    double ti = 0, pi = 0, tlo = 0;  // intermediate dew temperature and pressure, liquid from the economiser
    bool hasIntermediate = false;

    // The corrected results.
    double qOut = 0, mOut = 0, wOut = 0, iOut = 0, etaVOut = 0, etaIs = 0;
    double qHr = 0, qH = 0, tDis = 0, pf = 0, tliqOut = 0, hIn = 0;
    double qEcon = 0, mInj = 0, pInter = 0;
};

}  // namespace tavrel
