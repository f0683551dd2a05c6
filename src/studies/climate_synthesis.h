// Climate places made from published climate normals: the monthly mean, mean daily maximum and
// mean daily minimum temperatures of a normal period become synthetic hourly years (a seeded,
// repeatable procedure), whose hours are counted into 5 K bins by day and by night.
//
// The procedure, for each of `years` synthetic years of 365 days:
//  1. Daily mean and daily range (maximum − minimum) follow straight lines between the
//     mid-points of the months, each month then shifted so that its days average exactly its
//     normal.
//  2. A day-to-day weather anomaly is added: a first-order autoregressive series (lag-one
//     correlation 0.7) of standard deviation 1.5 + 0.12 × (15 − monthly mean) K, kept between 1.5
//     and 5 K (cold months vary more), drawn from a 64-bit Mersenne twister seeded with the seed
//     plus the year number; each month's anomalies are then shifted to average 0, so that every
//     month keeps its normal mean.
//  3. Each hour h (0 to 23) of a day is mean + range / 2 × cos(2π (h − 15) / 24): warmest at
//     15:00, coldest at 03:00, averaging the daily mean.
//  4. Day hours are 07:00 to 19:00, night hours 19:00 to 07:00.
// An hour at temperature T counts into the bin centred at 5 × round(T / 5) °C (5 K wide). Of the
// bins filled, the twelve adjacent ones holding the most hours are kept; hours beyond them count
// into the end bins. The hours of all years are averaged and rounded to whole hours by largest
// remainder so that day + night = 8,760 h; bins left empty at either end are dropped.
#pragma once

#include "database/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

struct ClimateNormals {
    std::string name;     // place name, at most 29 characters
    std::string station;  // station and normal period, for the record
    std::array<double, 12> mean{}, maximum{}, minimum{};  // °C, January to December
};

struct ClimateSynthesis {
    std::uint64_t seed = 1991;
    int years = 10;
};

inline constexpr int kHoursPerYear = 8760;
inline constexpr int kPlaceBinsMax = 12;

// One synthetic hourly year (8,760 values from 1 January 00:00).
std::vector<double> SynthesizeHourlyYear(const ClimateNormals& normals, std::uint64_t seed);
// The mean of each month of an hourly year.
std::array<double, 12> MonthlyMeans(const std::vector<double>& hourly);
// Whether an hour of the day (0..23) counts as day.
bool IsDayHour(int hourOfDay);

// The place of a set of normals by the procedure above.
db::PlaceRecord SynthesizePlace(const ClimateNormals& normals, const ClimateSynthesis& settings = {});

// Hours at temperatures, by day and night, into at most twelve 5 K bins rounded to `total` whole
// hours by largest remainder. Each entry: temperature, day hours, night hours (may be fractional).
db::PlaceRecord BinHours(const std::string& name, const std::vector<std::array<double, 3>>& hours, int total = kHoursPerYear);

// The reference place of the seasonal energy performance ratio: its annual hours at each whole
// degree from −19 to 38 °C, half by day and half by night.
db::PlaceRecord SeprReferencePlace(const std::string& name = "EU reference");

// Problems of a place that would make it unfit to ship: hours not summing to 8,760, bins not
// ascending, an empty bin between filled ones. Empty when none.
std::string PlaceProblems(const db::PlaceRecord& place);

}  // namespace tavrel
