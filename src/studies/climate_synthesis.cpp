/*
 * Turns monthly climate normals into hour-by-hour temperatures for synthetic years and counts them
 * into 5 K temperature bins of day and night hours. SynthesizePlace averages the bin counts over
 * several seeded years. BinHours folds any bin list into at most kPlaceBinsMax adjacent bins whose
 * whole hours sum to a given total. SeprReferencePlace feeds the SEPR bin hours through that same
 * folding. PlaceProblems checks a finished record for contiguous, ascending bins totalling 8760
 * hours.
 */
#include "studies/climate_synthesis.h"

#include "engine/sepr.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>
#include <random>

namespace tavrel {

namespace {

// A non-leap year of 365 days.
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDays = 365;

// The month of each day of the year.
std::array<int, kDays> monthOfDay() {
    std::array<int, kDays> out{};
    int d = 0;
    for (int m = 0; m < 12; ++m)
        for (int i = 0; i < kMonthDays[static_cast<std::size_t>(m)]; ++i) out[static_cast<std::size_t>(d++)] = m;
    return out;
}

// Daily values along straight lines between month mid-points (the year wraps round), each
// month shifted to average exactly its value.
std::array<double, kDays> dailyCurve(const std::array<double, 12>& monthly) {
    std::array<double, 12> mid{};
    double start = 0;
    for (std::size_t m = 0; m < 12; ++m) {
        mid[m] = start + kMonthDays[m] / 2.0;
        start += kMonthDays[m];
    }
    std::array<double, kDays> out{};
    for (int d = 0; d < kDays; ++d) {
        // Each day is taken at its middle, t = d + 0.5. Days before mid-January interpolate from
        // December of the previous year, and days after mid-December towards January of the next.
        // For example, day 0 at 0.5 lies between -15.5 (December's mid 349.5 − 365) and January's
        // 15.5, so w = 16/31.
        const double t = d + 0.5;
        // The mid-points on either side of the day.
        std::size_t next = 0;
        while (next < 12 && mid[next] <= t) ++next;
        const std::size_t prev = (next + 11) % 12;
        const std::size_t after = next % 12;
        double t0 = mid[prev], t1 = mid[after];
        if (next == 0) t0 -= kDays;
        if (next == 12) t1 += kDays;
        const double w = (t - t0) / (t1 - t0);
        out[static_cast<std::size_t>(d)] = monthly[prev] + w * (monthly[after] - monthly[prev]);
    }
    // The straight lines do not average to the monthly values. Each month's days are shifted by
    // the difference so the month averages exactly monthly[m].
    const auto month = monthOfDay();
    std::array<double, 12> sum{};
    for (int d = 0; d < kDays; ++d) sum[static_cast<std::size_t>(month[static_cast<std::size_t>(d)])] += out[static_cast<std::size_t>(d)];
    for (int d = 0; d < kDays; ++d) {
        const auto m = static_cast<std::size_t>(month[static_cast<std::size_t>(d)]);
        out[static_cast<std::size_t>(d)] += monthly[m] - sum[m] / kMonthDays[m];
    }
    return out;
}

// Bin k covers [5k − 2.5, 5k + 2.5), so 2.4 gives 0, 2.5 gives 1 and −2.6 gives −1.
int binIndexOf(double t) { return static_cast<int>(std::floor((t + 2.5) / 5.0)); }

}  // namespace

// Hours 7 to 18 are the twelve day hours.
bool IsDayHour(int hourOfDay) { return hourOfDay >= 7 && hourOfDay < 19; }

std::vector<double> SynthesizeHourlyYear(const ClimateNormals& n, std::uint64_t seed) {
    std::array<double, 12> range{};
    // Where the maximum is below the minimum, the range is clamped to zero.
    for (std::size_t m = 0; m < 12; ++m) range[m] = std::max(0.0, n.maximum[m] - n.minimum[m]);
    const auto mean = dailyCurve(n.mean);
    const auto dailyRange = dailyCurve(range);
    const auto month = monthOfDay();

    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    constexpr double phi = 0.7;
    std::array<double, kDays> anomaly{};
    double a = 0;
    for (int d = 0; d < kDays; ++d) {
        const double m = n.mean[static_cast<std::size_t>(month[static_cast<std::size_t>(d)])];
        // The daily spread grows as the month gets colder. It is 1.5 at a mean of 15 °C and above,
        // rises by 0.12 per degree below that, and is capped at 5 from about −14 °C.
        const double sigma = std::clamp(1.5 + 0.12 * (15.0 - m), 1.5, 5.0);
        // This is a first-order autoregression with coefficient 0.7. The √(1 − 0.7²) factor keeps
        // the long-run standard deviation at sigma.
        a = phi * a + std::sqrt(1 - phi * phi) * sigma * normal(random);
        anomaly[static_cast<std::size_t>(d)] = a;
    }
    std::array<double, 12> sum{};
    // The anomalies are centred month by month so they leave the monthly means unchanged.
    for (int d = 0; d < kDays; ++d) sum[static_cast<std::size_t>(month[static_cast<std::size_t>(d)])] += anomaly[static_cast<std::size_t>(d)];
    for (int d = 0; d < kDays; ++d) {
        const auto m = static_cast<std::size_t>(month[static_cast<std::size_t>(d)]);
        anomaly[static_cast<std::size_t>(d)] -= sum[m] / kMonthDays[m];
    }

    std::vector<double> hourly;
    hourly.reserve(kHoursPerYear);
    for (int d = 0; d < kDays; ++d) {
        const auto i = static_cast<std::size_t>(d);
        for (int h = 0; h < 24; ++h)
            hourly.push_back(mean[i] + anomaly[i] + dailyRange[i] / 2 * std::cos(2 * std::numbers::pi * (h - 15) / 24.0));
    }
    return hourly;
}

std::array<double, 12> MonthlyMeans(const std::vector<double>& hourly) {
    std::array<double, 12> out{};
    std::size_t at = 0;
    for (std::size_t m = 0; m < 12; ++m) {
        const std::size_t hours = static_cast<std::size_t>(kMonthDays[m]) * 24;
        double sum = 0;
        // A short vector leaves later months with the sum so far divided by their full hour count.
        for (std::size_t i = 0; i < hours && at < hourly.size(); ++i) sum += hourly[at++];
        out[m] = sum / static_cast<double>(hours);
    }
    return out;
}

db::PlaceRecord BinHours(const std::string& name, const std::vector<std::array<double, 3>>& hours, int total) {
    std::map<int, std::array<double, 2>> bins;
    for (const auto& h : hours) {
        auto& b = bins[binIndexOf(h[0])];
        b[0] += h[1];
        b[1] += h[2];
    }
    db::PlaceRecord place;
    place.name = name;
    if (bins.empty()) return place;
    // The twelve adjacent bins holding the most hours; the hours beyond go to the end bins.
    const int lo = bins.begin()->first, hi = bins.rbegin()->first;
    int first = lo;
    // When the bins span more than kPlaceBinsMax indices, the window holding the most hours wins,
    // and the first such window wins on ties.
    if (hi - lo + 1 > kPlaceBinsMax) {
        double best = -1;
        for (int k0 = lo; k0 + kPlaceBinsMax - 1 <= hi; ++k0) {
            double sum = 0;
            for (const auto& [k, v] : bins)
                if (k >= k0 && k < k0 + kPlaceBinsMax) sum += v[0] + v[1];
            if (sum > best) {
                best = sum;
                first = k0;
            }
        }
    }
    const int last = std::min(hi, first + kPlaceBinsMax - 1);
    const int count = last - first + 1;
    std::vector<double> cells(static_cast<std::size_t>(2 * count), 0.0);
    for (const auto& [k, v] : bins) {
        // Bins outside the window are clamped into its end bins, so no hours are lost.
        const auto at = static_cast<std::size_t>(std::clamp(k, first, last) - first);
        cells[2 * at] += v[0];
        cells[2 * at + 1] += v[1];
    }
    // Largest remainder to whole hours summing to the total.
    const double raw = std::accumulate(cells.begin(), cells.end(), 0.0);
    std::vector<int> whole(cells.size(), 0);
    std::vector<std::pair<double, std::size_t>> remainders;
    int assigned = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cells are scaled so they sum to the total. For example, cells of 3.5 and 6.5 with a
        // total of 10 floor to 3 and 6. Both remainders are 0.5, and the stable sort gives the one
        // remaining hour to the first cell.
        const double x = raw > 0 ? cells[i] * total / raw : 0.0;
        whole[i] = static_cast<int>(std::floor(x));
        assigned += whole[i];
        remainders.emplace_back(x - whole[i], i);
    }
    std::stable_sort(remainders.begin(), remainders.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; assigned < total && i < remainders.size(); ++i, ++assigned) ++whole[remainders[i].second];

    std::size_t out = 0;
    for (int i = 0; i < count && out < static_cast<std::size_t>(kPlaceBinsMax); ++i) {
        const int day = whole[static_cast<std::size_t>(2 * i)], night = whole[static_cast<std::size_t>(2 * i + 1)];
        if (day + night == 0) continue;  // empty: dropped, so no bin between filled ones is empty
        place.temperature[out] = static_cast<float>(5 * (first + i));
        place.dayHours[out] = day;
        place.nightHours[out] = night;
        ++out;
    }
    return place;
}

db::PlaceRecord SynthesizePlace(const ClimateNormals& normals, const ClimateSynthesis& settings) {
    std::map<int, std::array<double, 3>> counts;  // bin index → temperature, day, night
    const int years = std::max(1, settings.years);
    for (int y = 0; y < years; ++y) {
        // Year y uses seed + y, so the years differ but the same settings always give the same
        // place.
        const auto hourly = SynthesizeHourlyYear(normals, settings.seed + static_cast<std::uint64_t>(y));
        for (std::size_t i = 0; i < hourly.size(); ++i) {
            const int k = binIndexOf(hourly[i]);
            auto& c = counts[k];
            c[0] = 5.0 * k;
            // Each hour adds 1/years, so the counts are average hours per year.
            c[IsDayHour(static_cast<int>(i % 24)) ? 1 : 2] += 1.0 / years;
        }
    }
    std::vector<std::array<double, 3>> hours;
    for (const auto& [k, c] : counts) hours.push_back(c);
    return BinHours(normals.name, hours);
}

db::PlaceRecord SeprReferencePlace(const std::string& name) {
    std::vector<std::array<double, 3>> hours;
    const auto& h = SeprBinHours();
    for (int j = 0; j < kSeprBins; ++j) {
        // The SEPR bin hours are split evenly between day and night, at temperature kSeprFirstBin
        // + j.
        const double half = h[static_cast<std::size_t>(j)] / 2;
        hours.push_back({static_cast<double>(kSeprFirstBin + j), half, half});
    }
    return BinHours(name, hours);
}

std::string PlaceProblems(const db::PlaceRecord& p) {
    int sum = 0, lastFilled = -1;
    for (int i = 0; i < kPlaceBinsMax; ++i) {
        const auto b = static_cast<std::size_t>(i);
        sum += p.dayHours[b] + p.nightHours[b];
        if (p.dayHours[b] + p.nightHours[b] > 0) {
            // Filled bins must sit at consecutive indices with strictly rising temperatures.
            if (lastFilled >= 0 && i != lastFilled + 1) return "an empty bin lies between filled ones";
            if (lastFilled >= 0 && !(p.temperature[b] > p.temperature[static_cast<std::size_t>(lastFilled)]))
                return "the bins do not ascend";
            lastFilled = i;
        }
    }
    if (sum != kHoursPerYear) return "the hours sum to " + std::to_string(sum) + ", not 8760";
    return {};
}

}  // namespace tavrel
