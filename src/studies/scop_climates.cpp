/*
 * Holds the three reference heating seasons and the variable-outlet table, and turns them into
 * water outlet temperatures. hoursFrom spreads each season's listed hours into the shared 46-bin
 * array at compile time. Lookups go by climate code, falling back on Average and on High for codes
 * out of range. ScopOutletAtPoint takes the table value at A to D and falls back on ScopOutletAt's
 * straight line where the table holds 0.
 */
#include "studies/scop_climates.h"

#include <cmath>
#include <cstddef>
#include <numeric>

namespace tavrel {

namespace {

// Places a season's hours, listed from its coldest bin, into the 46 bins from −30 °C.
template <std::size_t N>
constexpr std::array<int, kScopBins> hoursFrom(int coldest, const int (&listed)[N]) {
    std::array<int, kScopBins> hours{};
    // Index coldest + 30 takes the first listed hour. Example: Average starts at −10 °C, index 20,
    // and its 26 values end at index 45, which is +15 °C.
    for (std::size_t i = 0; i < N; ++i) hours[static_cast<std::size_t>(coldest - kScopFirstBin) + i] = listed[i];
    return hours;
}

// EN 14825 reference heating seasons.
constexpr int kWarmerHours[] = {3, 22, 63, 63, 175, 162, 259, 360, 428, 430, 503, 444, 384, 294};  // +2 … +15 °C
constexpr int kAverageHours[] = {1,   25,  23,  24,  27,  68,  91,  89,  165, 173, 240, 280, 320,
                                 357, 356, 303, 330, 326, 348, 335, 315, 215, 169, 151, 105, 74};  // −10 … +15 °C
constexpr int kCoolerHours[] = {1,   6,   13,  17,  19,  26,  39,  41,  35,  52,  37,  41,  43,
                                54,  90,  125, 169, 195, 278, 306, 454, 385, 490, 533, 380, 228,
                                261, 279, 229, 269, 233, 230, 243, 191, 146, 150, 97,  61};  // −22 … +15 °C

// The climates are listed in box order rather than code order, so ScopClimateRecordOf searches by
// code instead of indexing.
const std::array<ScopClimateRecord, 3> kClimates{{
    {"Warmer", 2, 2, 7, hoursFrom(2, kWarmerHours)},
    {"Average", 1, -10, 2, hoursFrom(-10, kAverageHours)},
    {"Cooler", 0, -22, -7, hoursFrom(-22, kCoolerHours)},
}};

// Variable outlet at A / B / C / D, by climate code and application.
constexpr int kVariableOutlet[3][kScopApplications][4] = {
    {{30, 27, 25, 24}, {38, 33, 30, 26}, {44, 37, 32, 28}, {50, 41, 36, 30}},  // cooler
    {{34, 30, 27, 24}, {43, 37, 33, 28}, {52, 42, 36, 30}, {61, 49, 41, 32}},  // average
    {{0, 35, 31, 26}, {0, 45, 39, 31}, {0, 55, 46, 34}, {0, 65, 53, 39}},      // warmer
};

std::size_t climateIndex(ScopClimate climate) {
    const int code = static_cast<int>(climate);
    // An unknown code falls back on Average, index 1.
    return code >= 0 && code <= 2 ? static_cast<std::size_t>(code) : 1u;
}

std::size_t applicationIndex(ScopApplication application) {
    const int a = static_cast<int>(application);
    // An unknown application falls back on High, index 2.
    return a >= 0 && a < kScopApplications ? static_cast<std::size_t>(a) : 2u;
}

}  // namespace

std::span<const ScopClimateRecord> ScopClimates() { return kClimates; }

const ScopClimateRecord& ScopClimateRecordOf(ScopClimate climate) {
    for (const ScopClimateRecord& c : kClimates)
        if (c.code == static_cast<int>(climate)) return c;
    // An unknown code gets the Average record.
    return kClimates[1];
}

int ScopSeasonHours(const ScopClimateRecord& climate) {
    return std::accumulate(climate.hours.begin(), climate.hours.end(), 0);
}

const char* ScopApplicationText(ScopApplication application) {
    static const char* const kTexts[] = {"Low (35)", "Medium (45)", "High (55)", "Very High (65)"};
    return kTexts[applicationIndex(application)];
}

// Example: Medium, index 1, gives 45 °C.
int ScopFixedOutlet(ScopApplication application) { return 35 + 10 * static_cast<int>(applicationIndex(application)); }

int ScopVariableOutletTable(ScopClimate climate, ScopApplication application, int point) {
    if (point < 0 || point > 3) return 0;
    return kVariableOutlet[climateIndex(climate)][applicationIndex(application)][point];
}

// Only the warmer row holds 0 at A, so this picks out the warmer climate.
bool ScopVariableOutletUsesBC(ScopClimate climate) { return ScopVariableOutletTable(climate, ScopApplication::Low, 0) == 0; }

double ScopOutletAt(ScopClimate climate, ScopApplication application, bool variable, double outdoor) {
    if (!variable) return ScopFixedOutlet(application);
    const double wa = ScopVariableOutletTable(climate, application, 0);
    const double wb = ScopVariableOutletTable(climate, application, 1);
    const double wc = ScopVariableOutletTable(climate, application, 2);
    // Example: Average Low (A 34, B 30) at −10 °C gives 34 + 3/9 × 4 ≈ 35.3. Warmer Low (B 35, C
    // 31) at 4 °C gives 35 − 0.4 × 4 = 33.4.
    const double line = ScopVariableOutletUsesBC(climate) ? wb - (outdoor - 2.0) / 5.0 * (wb - wc)
                                                          : wa - (outdoor + 7.0) / 9.0 * (wa - wb);
    // nearbyint rounds in the current floating-point mode, which by default is to nearest with
    // halves to even, so 35.3 gives 35 and 33.4 gives 33.
    return std::nearbyint(line);
}

double ScopOutletAtPoint(ScopClimate climate, ScopApplication application, bool variable, int point) {
    if (!variable) return ScopFixedOutlet(application);
    const int table = ScopVariableOutletTable(climate, application, point);
    if (table > 0) return table;
    // Warmer A at −7 °C thus follows the B–C line: Low gives 35 + 1.8 × 4 = 42.2, rounded to 42.
    // The modulo only keeps the index within the four points.
    return ScopOutletAt(climate, application, true, kScopPointTemperatures[static_cast<std::size_t>(point < 0 ? 0 : point % 4)]);
}

}  // namespace tavrel
