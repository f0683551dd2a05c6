// Total equivalent warming impact (TEWI, EN 378-1:2016 Annex B) of a refrigerating system over
// its lifetime, and the CO2 equivalent of its charge with the EU leak-check interval that a
// charge of that size falls under.
//   TEWI = GWP·L·n + GWP·m·(1 − α) + n·E·β
// direct: leakage over the lifetime and the charge not recovered at the end; indirect: the
// electricity of the system's annual energy.
#pragma once

#include "refrigerants/environment.h"

#include <string>

namespace tavrel {

struct TewiInput {
    std::string refrigerant;           // the GWP is the refrigerant's on `basis`
    props::GwpBasis basis = props::GwpBasis::AR4;
    double charge = 0.0;               // m, kg
    double leakagePercent = 0.0;       // L as % of the charge a year, 0 to 100
    double lifetime = 0.0;             // n, years, above 0
    double recovery = 0.0;             // α, the fraction of the charge recovered at the end, 0 to 1
    double annualEnergy = 0.0;         // E, kWh a year (the running-cost study's total)
    double emissionFactor = 0.0;       // β, kg CO2 per kWh of electricity
};

// The EU leak-check interval of a charge by its CO2 equivalent (Regulation (EU) No 517/2014
// Art. 4, kept by Regulation (EU) 2024/573 Art. 5): from 5 t every 12 months, from 50 t every 6,
// from 500 t every 3; with a leak-detection system twice as long.
struct LeakCheck {
    double threshold = 0.0;          // t CO2e of the band the charge falls in; 0 below 5 t
    int months = 0;                  // 0: no periodic check required
    int monthsWithDetection = 0;
};
LeakCheck LeakCheckFor(double tonnesCo2e);

struct TewiResult {
    double gwp = 0.0;               // kg CO2e per kg on the chosen basis ("<1" counted as 0)
    double leakage = 0.0;           // GWP·L·n, kg CO2e
    double recoveryLoss = 0.0;      // GWP·m·(1 − α), kg CO2e
    double direct = 0.0;            // leakage + recovery loss, kg CO2e
    double indirect = 0.0;          // n·E·β, kg CO2e
    double total = 0.0;             // kg CO2e
    double chargeCo2e = 0.0;        // the charge's CO2 equivalent on the AR4 basis, t CO2e
    LeakCheck leakCheck;            // for chargeCo2e
};

// The one message that refuses the input (the first fault found), empty when the input is sound.
// The window and the command line show the same text.
std::string CheckTewiInput(const TewiInput& in);

// TEWI of a sound input (see CheckTewiInput); an unsound one gives a zero result.
TewiResult CalculateTewi(const TewiInput& in);

}  // namespace tavrel
