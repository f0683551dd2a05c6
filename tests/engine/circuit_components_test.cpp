// The circuit components proposed around a compressor: every position takes the first valve, in
// the order of its sizing value, that serves the compressor's capacity; the catalogue's valves
// keep their own results.
#include "shipped_catalogue.h"

#include "engine/circuit_components.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace tavrel {
namespace {

testing::ShippedCatalogue& shipped() { return testing::shippedCatalogue(); }

std::vector<const Tvalve*> allValves() {
    std::vector<const Tvalve*> out;
    for (const auto& v : shipped().products->valves()) out.push_back(v.get());
    return out;
}

// Fixed-speed compressors of a refrigerant on the first supply, smallest, middle and largest by
// capacity at the conditions.
std::vector<TComp*> compressorsSpread(int refrigerant, const TConditions& c) {
    std::vector<std::pair<double, TComp*>> rated;
    for (const auto& m : shipped().models->compressors()) {
        if (m->refrigerantId() != refrigerant || !m->supply() || m->supply()->code != 1 || m->CapacityControlKind() != 0)
            continue;
        if (m->Calculate(c, 0) < 0) continue;
        rated.emplace_back(m->GetValue(1), m.get());
    }
    std::sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (rated.empty()) return {};
    return {rated.front().second, rated[rated.size() / 2].second, rated.back().second};
}

TConditions completedConditions(Trefrigerant* r, double evap, double cond) {
    TConditions c;
    c.evapTemp = evap;
    c.condTemp = cond;
    c.useReturnGas = false;
    c.superheat = 10.0;
    c.subcooling = 3.0;
    c.valveSystemDrop = 1.5f;
    c.valveComponentDrop = 0.1f;
    c.valveMinDiff = 0.3f;  // the solenoid position must use its own 0.15 bar
    EXPECT_EQ(Complete(c, r), 0);
    return c;
}

// The reference: the positions' letters, the range kinds that fill them and the settings their
// valves are sized with, written out here rather than taken from the code under test.
struct PositionRule {
    char letter;
    std::string kinds;
    double systemDrop;     // < 0: as the conditions
    double componentDrop;  // < 0: as the conditions
    double minDiff;        // < 0: as the conditions
};
const PositionRule kRules[] = {
    {'Y', "Y", -1, -1, -1},       {'P', "P", -1, 0.07, -1}, {'S', "S", -1, -1, 0.15}, {'T', "TE", 0.0, -1, -1},
    {'W', "W", -1, -1, -1},       {'U', "U", -1, -1, -1},   {'Z', "Z", -1, -1, -1},   {'X', "X", -1, -1, -1},
};

// The first serving valve by the rule, each valve rated on its own copy with the valve model.
const Tvalve* referenceChoice(const PositionRule& rule, const TConditions& base, double q, int refrigerant,
                              double* valueOut) {
    TConditions c = base;
    c.capacity = q;
    if (rule.systemDrop >= 0) c.valveSystemDrop = static_cast<float>(rule.systemDrop);
    if (rule.componentDrop >= 0) c.valveComponentDrop = static_cast<float>(rule.componentDrop);
    if (rule.minDiff >= 0) c.valveMinDiff = static_cast<float>(rule.minDiff);
    struct Rated {
        double value;
        int status;
        const Tvalve* valve;
    };
    std::vector<Rated> rated;
    for (const auto& v : shipped().products->valves()) {
        if (v->refrigerantId() != refrigerant || rule.kinds.find(v->kind()) == std::string::npos) continue;
        Tvalve copy = *v;
        const int status = copy.Calculate(c, copy.ProductModeOf());
        rated.push_back({copy.GetValue(rule.letter == 'S' ? 15 : 1), status, v.get()});
    }
    std::stable_sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) { return a.value < b.value; });
    for (const Rated& r : rated) {
        if (r.status < 0) continue;
        const bool serves = rule.letter == 'S' ? (r.value > 0 && r.value <= c.valveMinDiff) : r.value > q;
        if (serves) {
            *valueOut = r.value;
            return r.valve;
        }
    }
    return nullptr;
}

TEST(CircuitComponents, EachPositionTakesTheFirstValveThatServesTheCapacity) {
    ASSERT_TRUE(shipped().problem.empty()) << shipped().problem;
    struct Case {
        int refrigerant;
        double evap, cond;
    };
    const Case cases[] = {{1, -10.0, 40.0}, {1, -30.0, 35.0}, {8, 0.0, 45.0}};
    int filled = 0;
    for (const Case& k : cases) {
        Trefrigerant* r = nullptr;
        for (const auto& m : shipped().models->compressors())
            if (m->refrigerantId() == k.refrigerant) r = m->refrigerant();
        ASSERT_NE(r, nullptr);
        const TConditions c = completedConditions(r, k.evap, k.cond);
        const auto comps = compressorsSpread(k.refrigerant, c);
        ASSERT_EQ(comps.size(), 3u);
        for (TComp* comp : comps) {
            const ComponentProposal p = ProposeComponents(*comp, c, 0, allValves());
            comp->Calculate(c, 0);
            const double q = comp->GetValue(1);
            ASSERT_GT(q, 0.0);
            EXPECT_DOUBLE_EQ(p.circuit.target, q);
            for (std::size_t i = 0; i < 8; ++i) {
                const PositionRule& rule = kRules[i];
                ASSERT_EQ(CircuitPositions()[i].letter, rule.letter);
                double value = 0;
                const Tvalve* expected = referenceChoice(rule, c, q, k.refrigerant, &value);
                const auto& got = p.chosen[i];
                SCOPED_TRACE(comp->name() + " position " + rule.letter);
                if (!expected) {
                    EXPECT_FALSE(got.has_value()) << got->valve->name();
                    continue;
                }
                ASSERT_TRUE(got.has_value()) << "expected " << expected->name();
                EXPECT_EQ(got->valve, expected) << got->valve->name() << " instead of " << expected->name();
                EXPECT_DOUBLE_EQ(rule.letter == 'S' ? got->drop() : got->capacity(), value);
                ++filled;
            }
            // The ball-valve position: such valves give no capacity, so none is ever proposed.
            EXPECT_FALSE(p.chosen[7].has_value());
        }
    }
    EXPECT_GT(filled, 9 * 5);  // most positions find a valve
}

// The expansion position lists thermostatic and electronic valves in one capacity order, and the
// proposal may fall on either kind.
TEST(CircuitComponents, ExpansionPositionTakesThermostaticAndElectronicValves) {
    Trefrigerant* r = nullptr;
    for (const auto& m : shipped().models->compressors())
        if (m->refrigerantId() == 1) r = m->refrigerant();
    const TConditions c = completedConditions(r, -10.0, 40.0);
    const auto valves = ValvesOfRefrigerant(allValves(), 1);
    const auto list = PositionCandidates('T', valves, c, 10.0);
    int thermostatic = 0, electronic = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        thermostatic += list[i].valve->kind() == 'T';
        electronic += list[i].valve->kind() == 'E';
        if (i > 0) {
            EXPECT_LE(list[i - 1].capacity(), list[i].capacity());
        }
    }
    EXPECT_GT(thermostatic, 0);
    EXPECT_GT(electronic, 0);
    // Targets just below each valve's capacity: the proposal is that valve (or an equal-capacity
    // one before it), whatever its kind.
    std::set<char> kindsProposed;
    for (const ComponentCandidate& want : list) {
        if (want.status < 0 || want.capacity() <= 0) continue;
        const double target = want.capacity() * (1 - 1e-9);
        const auto got = FirstServing('T', PositionCandidates('T', valves, c, target), target, 0.15);
        ASSERT_TRUE(got.has_value());
        EXPECT_DOUBLE_EQ(got->capacity(), want.capacity());
        kindsProposed.insert(got->valve->kind());
    }
    EXPECT_EQ(kindsProposed, (std::set<char>{'E', 'T'}));
}

// Hand calculation of an expansion valve's capacity (R404A has no glide): Q = Qn ÷ K ÷ √(pn ÷ Δp)
// with Δp = p_c − p_e (the expansion position sizes without system pressure drop) and K read
// at the evaporating and the liquid temperature.
TEST(CircuitComponents, ExpansionCapacityMatchesTheHandFormula) {
    Trefrigerant* r = nullptr;
    for (const auto& m : shipped().models->compressors())
        if (m->refrigerantId() == 1) r = m->refrigerant();
    ASSERT_EQ(r->glideLetter(), 'N');
    const TConditions c = completedConditions(r, -10.0, 40.0);
    const auto list = PositionCandidates('T', ValvesOfRefrigerant(allValves(), 1), c, 10.0);
    ASSERT_FALSE(list.empty());
    for (const ComponentCandidate& k : list) {
        if (k.status < 0) continue;
        const Tvalve& v = *k.valve;
        const double dp = r->DewPressure(c.satDischargeTemp) - r->DewPressure(c.satSuctionTemp);
        const double factor = CorrectionAt(*v.range(), c.satSuctionTemp, c.satDischargeTemp - c.subcooling);
        const double q = v.nominal() / factor / std::sqrt(v.second() / dp);
        EXPECT_NEAR(k.capacity(), q, 1e-9 * q) << v.name();
        EXPECT_NEAR(k.drop(), dp, 1e-9);
    }
}

// The candidates are rated on copies: the catalogue's valves keep what the main window last
// rated them at.
TEST(CircuitComponents, LeavesTheCatalogueValvesResultsAsTheyWere) {
    Trefrigerant* r = nullptr;
    for (const auto& m : shipped().models->compressors())
        if (m->refrigerantId() == 1) r = m->refrigerant();
    TConditions main = completedConditions(r, -25.0, 30.0);
    main.capacity = 3.0;
    std::vector<std::pair<int, Results>> before;
    for (const auto& v : shipped().products->valves()) {
        v->Calculate(main, v->ProductModeOf());
        before.emplace_back(v->status(), v->results());
    }
    const TConditions other = completedConditions(r, -10.0, 45.0);
    const auto comps = compressorsSpread(1, other);
    ASSERT_FALSE(comps.empty());
    const ComponentProposal p = ProposeComponents(*comps.back(), other, 0, allValves());
    EXPECT_TRUE(p.chosen[3].has_value());
    std::size_t i = 0;
    for (const auto& v : shipped().products->valves()) {
        EXPECT_EQ(v->status(), before[i].first) << v->name();
        EXPECT_EQ(v->results(), before[i].second) << v->name();
        ++i;
    }
}

// A model without capacity gets no proposal; a model without refrigerant number no candidates;
// a capacity equal to a valve's capacity does not qualify.
TEST(CircuitComponents, EdgeCases) {
    Trefrigerant* r = nullptr;
    for (const auto& m : shipped().models->compressors())
        if (m->refrigerantId() == 1) r = m->refrigerant();
    const TConditions c = completedConditions(r, -10.0, 40.0);
    CircuitModel none;
    none.conditions = c;
    none.target = 0.0;
    const ComponentProposal empty = ProposeFor(none, ValvesOfRefrigerant(allValves(), 1));
    for (const auto& chosen : empty.chosen) EXPECT_FALSE(chosen.has_value());
    EXPECT_TRUE(ValvesOfRefrigerant(allValves(), 0).empty());

    const auto list = PositionCandidates('W', ValvesOfRefrigerant(allValves(), 1), c, 5.0);
    const ComponentCandidate* working = nullptr;
    for (const auto& k : list)
        if (k.status >= 0 && k.capacity() > 0) working = &k;
    ASSERT_NE(working, nullptr);
    EXPECT_FALSE(CandidateServes('W', *working, working->capacity(), 0.15));
    EXPECT_TRUE(CandidateServes('W', *working, std::nextafter(working->capacity(), 0.0), 0.15));
    // Solenoid: within the required differential pressure, nothing for a failed valve.
    ComponentCandidate s = *working;
    s.results[15] = 0.15;
    EXPECT_TRUE(CandidateServes('S', s, 99.0, 0.15));
    s.results[15] = 0.1500001;
    EXPECT_FALSE(CandidateServes('S', s, 99.0, 0.15));
    s.status = -2;
    s.results[15] = 0.1;
    EXPECT_FALSE(CandidateServes('S', s, 99.0, 0.15));
}

}  // namespace
}  // namespace tavrel
