// The reference heating seasons of the heat-pump SCOP (EN 14825): the three climates with their
// design and default bivalent temperatures and bin hours, the four applications, and the water
// outlet temperature of a test point or outdoor temperature for a fixed or variable outlet.
#pragma once

#include <array>
#include <span>

namespace tavrel {

// By climate code.
enum class ScopClimate { Cooler = 0, Average = 1, Warmer = 2 };
enum class ScopApplication { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
inline constexpr int kScopApplications = 4;

// Bins of 1 K from −30 °C to +15 °C.
inline constexpr int kScopBins = 46;
inline constexpr int kScopFirstBin = -30;

struct ScopClimateRecord {
    const char* name;         // "Warmer", "Average", "Cooler"
    int code;                 // 2, 1, 0
    int designTemperature;    // °C
    int defaultBivalent;      // °C
    std::array<int, kScopBins> hours;  // from −30 °C
};

// The climates in the order of the climate box: "Warmer", "Average", "Cooler".
std::span<const ScopClimateRecord> ScopClimates();
const ScopClimateRecord& ScopClimateRecordOf(ScopClimate climate);
// The hours of a season in all.
int ScopSeasonHours(const ScopClimateRecord& climate);

// "Low (35)", "Medium (45)", "High (55)", "Very High (65)".
const char* ScopApplicationText(ScopApplication application);
// 35, 45, 55 or 65 °C.
int ScopFixedOutlet(ScopApplication application);

// Test points, in the order of the grid's rows.
enum ScopPointIndex { kScopA = 0, kScopB = 1, kScopC = 2, kScopD = 3, kScopE = 4, kScopF = 5 };
inline constexpr int kScopPoints = 6;
// Outdoor temperatures of the points A to D.
inline constexpr std::array<double, 4> kScopPointTemperatures{-7.0, 2.0, 7.0, 12.0};

// The variable-outlet table's value at the points A to D (0 where the climate has none: A of the
// warmer climate).
int ScopVariableOutletTable(ScopClimate climate, ScopApplication application, int point);

// True where the variable outlet away from the table's points follows the line through B and C
// (the warmer climate, which has no point A) instead of the line through A and B.
bool ScopVariableOutletUsesBC(ScopClimate climate);

// The water outlet temperature at an outdoor temperature away from the table's points: the
// fixed outlet, or the climate's straight line (through A and B, or through B and C for the
// warmer climate) rounded to the nearest whole degree, halves to the even neighbour.
double ScopOutletAt(ScopClimate climate, ScopApplication application, bool variable, double outdoor);

// The water outlet temperature of a test point A to D: the fixed outlet or the table's value
// (the line where the table has none).
double ScopOutletAtPoint(ScopClimate climate, ScopApplication application, bool variable, int point);

}  // namespace tavrel
