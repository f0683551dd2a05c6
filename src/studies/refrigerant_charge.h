// The refrigerant charge of a system: its CO2 equivalent on the AR4 basis (the basis of the EU
// F-gas figures), the leak-check interval that a charge of that size falls under, and the texts
// every window and the command line show for it.
#pragma once

#include "studies/tewi.h"

#include <optional>
#include <string>

namespace tavrel {

struct ChargeResult {
    std::string refrigerant;
    double charge = 0.0;      // kg
    double gwpAr4 = -1.0;     // kg CO2e per kg ("<1" counted as 0); -1 when no GWP is known
    double chargeCo2e = 0.0;  // t CO2e
    LeakCheck leakCheck;
    // "Charge 47.06 t CO2e (AR4): leak check every 6 months (12 with leak detection)", or the
    // reason there is no figure (the refrigerant has no known GWP).
    std::string text;
    bool ok() const { return gwpAr4 >= 0.0; }
};

// The charge of `chargeKg` kg (0 or more, see ReadCharge) of a refrigerant.
ChargeResult RefrigerantCharge(const std::string& refrigerant, double chargeKg);

// The line of a charge's CO2 equivalent and its leak check, as every window shows it.
std::string ChargeText(double tonnesCo2e, const LeakCheck& check);

// "R404A: GWP AR4 3922, AR5 3943, AR6 4728, Safety class A1"; empty for an unknown refrigerant.
std::string RefrigerantGwpLine(const std::string& refrigerant);

// The charge typed in a field or given on the command line: a number of kg, 0 or more. Nothing,
// with the one message that refuses it in `message`, when the text is not such a number.
std::optional<double> ReadCharge(const std::string& text, std::string* message = nullptr);

// What a window's result line shows for the text of its charge field: the request for a charge
// while the field is empty, the refusal of a bad one, else the charge's line.
std::string ChargeFieldText(const std::string& refrigerant, const std::string& fieldText);

}  // namespace tavrel
