// The fields of the heat-pump editor as text, filled from a heat pump and applied back to it.
// The evaporator TD line is edited as its values at two source temperatures (0 and −5 °C for a
// ground source, +7 and −7 °C for air), the condenser line as its values at water 60 and 35 °C.
// A field whose text was not changed gives back the value it was filled from, so that opening a
// heat pump and confirming leaves its record exactly as it was.
#pragma once

#include "database/data_store.h"

#include <optional>
#include <string>

namespace tavrel::userproducts {

// The reference temperatures (°C) of the evaporator fields A and B.
double EvaporatorPointA(bool ground);  // 0 or +7
double EvaporatorPointB(bool ground);  // −5 or −7
inline constexpr double kCondenserPointC = 60.0;
inline constexpr double kCondenserPointD = 35.0;

// The evaporator line (slope, offset) through the TDs A and B at the reference temperatures.
struct LineThroughPoints {
    double slope = 0.0, offset = 0.0;
};
LineThroughPoints EvaporatorLine(bool ground, double a, double b);
LineThroughPoints CondenserLine(double c, double d);

// A number typed by the user: blanks around it are allowed and a decimal comma is read as a
// point; nothing for anything else (and for infinities and NaN).
std::optional<double> ParseNumber(const std::string& text);

struct HeatPumpForm {
    std::string name;
    std::string auxiliaryPower, superheat, subcooling;  // edFan, edSuper, edsubcool
    std::string evapA, evapB, evapMax, evapMin;         // edA, edB, edMaxTD, edMinTD
    std::string condC, condD, condMax, condMin;         // edC, edD, edMaxCond, edMinCond
    std::string capacityReduction, powerReduction;      // edCapRed, edPowRed
    std::string evaporatingLimit, sourceLimit;          // edBelow, edAbove
    std::string cycling;                                // edCycle
    bool ground = false;                                // radGround / radAir
    int familyNumber = -1;                              // -1: none chosen
    const db::CompressorEntry* compressor = nullptr;

    bool operator==(const HeatPumpForm&) const = default;
};

// The form of a heat pump as the editor opens it. Both evaporator fields show the line itself
// (not limited to its band), so that what is shown is what is kept.
HeatPumpForm FormOf(const db::HeatPumpEntry& h);

inline constexpr const char* kNotNumbersMessage = "Error - enter numbers for fanpower and TDs";

// Applies a form to the heat pump it was filled from (`opened` is FormOf at opening). Nothing is
// changed and the message's text is returned when a field does not hold a number.
std::optional<std::string> ApplyForm(const db::TdataStore& store, const HeatPumpForm& opened, const HeatPumpForm& edited,
                                     db::HeatPumpEntry& h);

// Text of a value as the editor shows it: one decimal (TDs) or two (the other values).
std::string OneDecimal(double value);
std::string TwoDecimals(double value);

}  // namespace tavrel::userproducts
