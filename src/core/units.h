// Units of measure and value formatting: everything inside is SI (kW, g/s, bar, °C, K); values
// are converted to the user's unit system, labelled, captioned and rounded only for display.
//
// Unit system: 1 SI, 2 Imperial, 3 kCal (any other number is treated as SI).
// Value kind: the number of a result quantity, shared by the results of every model, the
// columns of performance tables and the comparison list (1 cooling capacity, 2 power input,
// 3 current, 4 COP, 7 mass flow, 9 condensing temperature, 15 differential pressure,
// 41 temperature difference, ...).
#pragma once

#include <string>
#include <string_view>

namespace tavrel {

enum UnitSystem : int { kUnitsSI = 1, kUnitsImperial = 2, kUnitsKCal = 3 };

// SI value to display value.
double ConvertToDisplay(int kind, int unitSystem, double x);
// Display value back to SI: the exact inverse of ConvertToDisplay for every kind.
double ConvertFromDisplay(int kind, int unitSystem, double x);

// The unit label of a kind ("kW", "kBtu/h", the degree texts, ...); empty where the kind has
// no unit.
std::string UnitLabel(int kind, int unitSystem);
// The translated caption of a kind in its context: `advanced` (a system-level rating) and
// `useAll` (the whole superheat is used) are the flags of the operating conditions.
std::string ValueCaption(int kind, int unitSystem, int productMode, bool advanced, bool useAll);

// Decimals a value of the kind is written with: 1 for temperatures (kinds 9, 10, 12, 14, 25
// and 41), 2 for every other kind.
int DecimalsFor(int kind);
// Decimals for a display value in a unit system: as DecimalsFor(kind), except mass flows in
// kg/s (kinds 7 and 24 in kCal units), which get as many as their three significant digits need.
int DecimalsFor(int kind, int unitSystem, double displayValue);

// A display value rounded to the nearest multiple of its step (halves to the even multiple);
// the step depends on the kind and the magnitude of the value and is held in single precision.
double RoundToStep(int kind, double x);
// As RoundToStep(kind, x), except mass flows in kg/s (kinds 7 and 24 in kCal units), which are
// rounded to three significant digits.
double RoundToStep(int kind, int unitSystem, double x);

// A value as text: converted to the unit system, rounded to its step and written with
// "%3.*f" and the decimals of the kind, with `decimalSeparator` in place of '.'.
// A value that is not a finite number is written "--".
std::string FormatValue(int kind, int unitSystem, double x, char decimalSeparator = '.');

// The value kind at position 1..16 of a model summary of a product mode; -1 for nothing.
int SummaryKinds(int position, int productMode);

// `text` without any occurrence of `ch` (used with '&' to drop accelerator marks).
std::string StripChar(char ch, std::string_view text);

}  // namespace tavrel
