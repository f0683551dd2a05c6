// The pack suggestion against packs worked by hand, the mixed-type check, and the report's
// totals against the members' single ratings.
#include "studies/pack.h"

#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "shipped_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

namespace tavrel {
namespace {

// Invented candidate capacities, kW, ascending.
const std::vector<double> kLadder = {5, 8, 12, 18, 22, 25, 30, 40};

PackSuggestion suggest(std::vector<double> caps, double q, int n, int m, double minCap = 0) {
    PackSuggestionInput in;
    in.capacities = std::move(caps);
    in.required = q;
    in.compressors = n;
    in.models = m;
    in.minCapacity = minCap;
    return SuggestPack(in);
}

// Every case worked by hand from the rules of the suggestion.
TEST(PackSuggestion, MatchesPacksWorkedByHand) {
    struct Case {
        const char* what;
        std::vector<double> caps;
        double q;
        int n, m;
        double minCap;
        std::vector<int> counts;
        double total;
    } cases[] = {
        // Two compressors of two models: the first is the smallest above 2/3 × 30 = 20 (22 kW),
        // the second the smallest above the 8 kW that remain (12 kW).
        {"Q 30, N = M = 2", kLadder, 30, 2, 2, 0, {0, 0, 1, 0, 1, 0, 0, 0}, 34},
        // One model: 24 / 2 = 12 lies halfway between 10 and 14: the larger.
        {"M 1, exactly halfway", {10, 14}, 24, 2, 1, 0, {0, 2}, 28},
        // 23.8 / 2 = 11.9 lies nearer 10 (1.9) than 14 (2.1).
        {"M 1, nearer the smaller", {10, 14}, 23.8, 2, 1, 0, {2, 0}, 20},
        // 100 / 2 = 50 is above every candidate: the largest for both.
        {"M 1, above every candidate", kLadder, 100, 2, 1, 0, {0, 0, 0, 0, 0, 0, 0, 2}, 80},
        // 4 is below every candidate: the smallest (it has no predecessor).
        {"M 1, below every candidate", kLadder, 4, 1, 1, 0, {1, 0, 0, 0, 0, 0, 0, 0}, 5},
        // Three of three: targets 50 (none above: 40), then 2/3 × 60 = 40 (none above: 40), then
        // 20 (22): the same model twice, so only two models.
        {"M = N = 3, one model twice", kLadder, 100, 3, 3, 0, {0, 0, 0, 0, 1, 0, 0, 2}, 102},
        // Four models of five compressors go one at a time: targets 42/2 = 21 (22), 20/2 = 10 (12),
        // 8/2 = 4 (5), 2/3 × 3 = 2 (5), −2 (5).
        {"M above 3", kLadder, 42, 5, 4, 0, {3, 0, 1, 0, 1, 0, 0, 0}, 49},
        // Two models of three compressors: 10 + 2 × 20 = 50 meets 50 exactly and stays.
        {"M 2, exact split first", {10, 20, 25}, 50, 3, 2, 0, {1, 2, 0}, 50},
        // 10 + 2 × 20 = 50 exceeds 45; 2 × 10 + 25 = 45 meets it exactly and replaces it.
        {"M 2, exact split after an excess", {10, 20, 25}, 45, 3, 2, 0, {2, 0, 1}, 45},
        // Short of the requirement: the largest total, 10 + 2 × 25 = 60 < 80 is beaten by 20 + 2 × 25 = 70.
        {"M 2, all short", {10, 20, 25}, 80, 3, 2, 0, {0, 1, 2}, 70},
        // The minimum capacity holds the same way for the second model: 10 ≥ 10 admits the pair of
        // 10 kW compressors, 10 + 2 × 10 = 30 meets 30 exactly.
        {"M 2, second model at the minimum", {10, 10, 30}, 30, 3, 2, 10, {1, 2, 0}, 30},
        // Three models of four compressors over {8, 12, 18, 22}: 8 + 12 + 2 × 18 = 56 is the first
        // above 50; 8 + 2 × 12 + 18 = 50 meets it exactly and stays.
        {"M 3, exact after an excess", {8, 12, 18, 22}, 50, 4, 3, 0, {1, 2, 1, 0}, 50},
        // Only two candidates reach the minimum capacity of three models: nothing.
        {"M 3, too few at the minimum", kLadder, 100, 4, 3, 26, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const PackSuggestion s = suggest(c.caps, c.q, c.n, c.m, c.minCap);
        EXPECT_EQ(s.counts, c.counts) << c.what;
        EXPECT_DOUBLE_EQ(s.total, c.total) << c.what;
        EXPECT_EQ(s.status, c.total > 0 ? 0 : 1) << c.what;
    }
}

// The suggestion of two or three models as plain as it can be put: every choice of models at or
// above the minimum and every split, in order; a total replaces the best when it is the first, a
// larger one while the best is short, or a smaller one still meeting the requirement while the
// best exceeds it.
std::vector<int> BruteForceSplits(const std::vector<double>& cap, double q, int n, int m, double minCap) {
    double best = 0.0;
    std::vector<int> counts(cap.size(), 0), bestCounts(cap.size(), 0);
    auto consider = [&](std::size_t i, std::size_t j, std::size_t k, int a, int b, int c) {
        double total = a * cap[i] + b * cap[j];
        if (c > 0) total += c * cap[k];
        const bool better = best == 0.0 || (best < q ? total > best : best > q && total >= q && total < best);
        if (!better) return;
        best = total;
        bestCounts.assign(cap.size(), 0);
        bestCounts[i] = a;
        bestCounts[j] = b;
        if (c > 0) bestCounts[k] = c;
    };
    for (std::size_t i = 0; i < cap.size(); ++i)
        for (std::size_t j = i + 1; j < cap.size(); ++j)
            for (std::size_t k = m == 2 ? j : j + 1; k < cap.size(); ++k) {
                if (cap[i] < minCap || cap[j] < minCap || cap[k] < minCap) continue;
                if (m == 2) {
                    for (int a = 1; a <= n - 1; ++a) consider(i, j, j, a, n - a, 0);
                    break;
                }
                for (int a = 1; a <= n - 2; ++a)
                    for (int b = 1; b <= n - a - 1; ++b) consider(i, j, k, a, b, n - a - b);
            }
    return bestCounts;
}

// The three-model search does not try every split; it must still pick exactly what trying every
// split picks, ties and last-bit differences included: over invented ladders with repeated,
// nearly equal and widely spread capacities, requirements below, inside and above the reach of
// the candidates (and totals met exactly), with and without a minimum capacity.
TEST(PackSuggestion, ThreeModelsPickWhatTryingEverySplitPicks) {
    struct Ladder {
        const char* what;
        std::vector<double> caps;
    };
    const Ladder ladders[] = {
        {"even steps", kLadder},
        {"repeated capacities", {4, 6, 6, 6, 9.5, 9.5, 14, 14, 14, 21}},
        {"nearly equal", {7.1, 7.1000000001, 7.1000000002, 11.3, 11.30000000001, 19.9}},
        {"tenths that do not add up exactly", {0.1, 0.2, 0.3, 0.7, 1.1, 1.3, 2.9}},
        {"widely spread", {0.37, 2.05, 9.81, 45.2, 120.6, 388.1}},
    };
    std::mt19937 random(20261213);
    int compared = 0;
    for (const Ladder& l : ladders) {
        const double low = l.caps.front(), high = l.caps.back();
        for (int n : {4, 5, 7, 12, 31, 60}) {
            std::vector<double> requirements = {0.5 * low, n * low, n * high, 2.0 * n * high,
                                                l.caps[0] + l.caps[1] + (n - 2) * l.caps[2]};  // met exactly
            std::uniform_real_distribution<double> inside(n * low, n * high);
            for (int r = 0; r < 6; ++r) requirements.push_back(inside(random));
            for (double q : requirements)
                for (double minCap : {0.0, l.caps[1], l.caps[l.caps.size() - 3]}) {
                    if (minCap > q) continue;
                    SCOPED_TRACE(::testing::Message() << l.what << ", N " << n << ", Q " << q << ", min " << minCap);
                    const std::vector<int> expected = BruteForceSplits(l.caps, q, n, 3, minCap);
                    const PackSuggestion s = suggest(l.caps, q, n, 3, minCap);
                    EXPECT_EQ(s.counts, expected);
                    EXPECT_EQ(s.status, std::count(expected.begin(), expected.end(), 0) == static_cast<long>(expected.size()) ? 1 : 0);
                    ++compared;
                }
        }
    }
    // Random ladders of a dozen to three dozen candidates, a few with repeats.
    for (int trial = 0; trial < 40; ++trial) {
        std::uniform_real_distribution<double> capacity(0.5, 60.0);
        std::vector<double> caps(static_cast<std::size_t>(12 + trial % 25));
        for (double& c : caps) c = std::round(capacity(random) * (trial % 3 == 0 ? 1.0 : 100.0)) / (trial % 3 == 0 ? 1.0 : 100.0);
        std::sort(caps.begin(), caps.end());
        const int n = 4 + trial * 3 % 40;
        std::uniform_real_distribution<double> q(n * caps.front() * 0.9, n * caps.back() * 1.1);
        const double required = q(random);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << ", N " << n << ", Q " << required);
        EXPECT_EQ(suggest(caps, required, n, 3).counts, BruteForceSplits(caps, required, n, 3, 0.0));
        EXPECT_EQ(suggest(caps, required, n, 2).counts, BruteForceSplits(caps, required, n, 2, 0.0));
        ++compared;
    }
    EXPECT_GT(compared, 900);
}

TEST(PackSuggestion, RefusesInputItCannotSuggestFor) {
    struct Case {
        double q;
        int n, m;
        double minCap;
        bool ok;
    } cases[] = {
        {30, 2, 2, 0, true},   {0, 2, 2, 0, false},  {30, 0, 1, 0, false}, {30, 2, 0, 0, false},
        {30, 2, 3, 0, false},  {30, 4, 2, 30, true}, {30, 4, 2, 31, false}, {30, 4, 3, 31, false},
        {30, 4, 4, 31, true},  {30, 4, 1, 31, true}, {-5, 2, 1, 0, false},  {std::nan(""), 2, 1, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanSuggestPack(c.q, c.n, c.m, c.minCap), c.ok) << c.q << " " << c.n << " " << c.m << " " << c.minCap;
        const PackSuggestion s = suggest(kLadder, c.q, c.n, c.m, c.minCap);
        EXPECT_EQ(s.status < 0, !c.ok);
        EXPECT_EQ(s.counts.size(), kLadder.size());
    }
    EXPECT_EQ(suggest({}, 30, 2, 1).status, 1);
}

TEST(PackSuggestion, WarnsOfMixedCompressorTypes) {
    struct Case {
        std::vector<std::uint8_t> flags;
        bool mixed;
    } cases[] = {
        {{}, false},
        {{0, 0}, false},
        {{0x04, 0x08}, false},  // both follow credit rules
        {{0x04, 0x00}, true},   // credit rules with none
        {{0x08, 0x01}, true},   // bit 0 is not a type
        {{0x10, 0x10}, false},
        {{0x10, 0x00}, true},   // 135 °C limit with none
        {{0x14, 0x04}, true},
        {{0x01, 0x40, 0x00}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MixedCompressorTypes(c.flags), c.mixed) << ::testing::PrintToString(c.flags);
}

// The report of a three-model suggestion over the shipped R404A compressors: its totals, and the
// totals row of its spreadsheet lines, are the sums of count × each member rated on its own.
TEST(PackReport, TotalsAreTheSumsOfTheMembersSingleRatings) {
    auto& shipped = testing::shippedCatalogue();
    if (!shipped.problem.empty()) GTEST_SKIP() << shipped.problem;
    std::vector<TCModel*> models;
    for (const auto& m : shipped.models->compressors())
        if (m->refrigerant() && m->refrigerant()->name() == "R404A" && m->supply() && m->supply()->code == 1 &&
            m->CapacityControlKind() == 0)
            models.push_back(m.get());
    ASSERT_GE(models.size(), 5u);
    TConditions c;
    c.evapTemp = -10;
    c.condTemp = 40;
    c.superheat = 10;
    c.usefulSuperheat = 10;
    ASSERT_EQ(Complete(c, models.front()->refrigerant()), 0);

    const std::vector<PackCandidate> candidates = RatePackCandidates(models, c, 0);
    ASSERT_GE(candidates.size(), 5u);
    PackSuggestionInput in;
    for (const PackCandidate& k : candidates) in.capacities.push_back(k.capacity);
    in.required = 3 * candidates[candidates.size() / 2].capacity;
    in.compressors = 5;
    in.models = 3;
    const PackSuggestion s = SuggestPack(in);
    ASSERT_EQ(s.status, 0);
    std::vector<PackLine> lines;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (s.counts[i] > 0) lines.push_back({candidates[i], s.counts[i]});
    ASSERT_EQ(lines.size(), 3u);
    const PackReport report = BuildPackReport(lines, in.required, c, 0, "R404A", true);

    double capacity = 0, power = 0;
    for (const PackLine& line : lines) {
        // Each member rated again on its own at the same point.
        TCModel& m = *line.candidate.model;
        ASSERT_GE(m.Calculate(c, 0), 0);
        capacity += line.count * m.GetValue(1);
        power += line.count * m.GetValue(2);
    }
    EXPECT_EQ(report.compressors, 5);
    EXPECT_NEAR(report.totalCapacity, capacity, 1e-9 * capacity);
    EXPECT_NEAR(report.totalPower, power, 1e-9 * power);
    EXPECT_DOUBLE_EQ(report.totalCapacity, s.total);
    EXPECT_NEAR(report.cop, capacity / power, 1e-9);

    // The spreadsheet's totals row: count, caption, two empty cells, capacity and power (2 decimals, kW).
    const std::string text = PackSpreadsheetText(report, 1);
    std::istringstream lines_(text);
    std::string row, totals;
    while (std::getline(lines_, row)) {
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (row.rfind("5\tTotal\t", 0) == 0) totals = row;
    }
    ASSERT_FALSE(totals.empty()) << text;
    std::vector<std::string> cells;
    std::istringstream split(totals);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 6u) << totals;
    EXPECT_NEAR(std::stod(cells[4]), capacity, 0.005 + 1e-9);
    EXPECT_NEAR(std::stod(cells[5]), power, 0.005 + 1e-9);
}

}  // namespace
}  // namespace tavrel
