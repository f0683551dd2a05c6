// The chiller part-load study: the pump, the cycling degradation and the evaporator approaches
// against hand calculations; single compressors, one and two circuits of the shipped sample's
// air-conditioning scrolls; the mends (load factor limited to 1, a chiller that falls short, no
// Model 1).
#include "studies/iplv_fixture.h"

#include "core/translation.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

namespace tavrel {
namespace {

using testing::ChillerInput;

double cellValue(const IplvResult& r, int row, int col) {
    const std::string& text = r.grid.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
    EXPECT_FALSE(text.empty()) << "row " << row << " column " << col;
    return std::atof(text.c_str());
}

// ---- published weight sets ------------------------------------------------------------------------

// Every weight set the study offers, typed from the standards that publish them (never from the
// study's own table): the weights of the 100 / 75 / 50 / 25 % points and the air temperatures at
// which an air-cooled chiller is rated there.
struct PublishedWeights {
    const char* name;
    std::array<double, 4> weights;
    std::array<double, 4> ambients;  // °C
    const char* source;
};
const PublishedWeights kPublishedWeights[] = {
    {"ESEER", {0.03, 0.33, 0.41, 0.23}, {35, 30, 25, 20},
     "Eurovent certification rules for liquid chilling packages: ESEER = 0.03 A + 0.33 B + 0.41 C + 0.23 D, air 35/30/25/20 °C"},
    {"IPLV", {0.01, 0.42, 0.45, 0.12}, {35, 26.7, 18.3, 12.8},
     "AHRI 550/590: IPLV = 0.01 A + 0.42 B + 0.45 C + 0.12 D, air 95/80/65/55 °F (35/26.7/18.3/12.8 °C)"},
    {"Chinese IPLV", {0.023, 0.415, 0.461, 0.101}, {35, 31.5, 28, 24.5},
     "GB/T 18430.1-2007: IPLV = 2.3 % A + 41.5 % B + 46.1 % C + 10.1 % D, air 35/31.5/28/24.5 °C"},
};

TEST(IplvWeights, EveryStandardSetIsThePublishedOne) {
    ASSERT_EQ(kIplvWeightSets, static_cast<int>(std::size(kPublishedWeights)));
    for (int i = 0; i < kIplvWeightSets; ++i) {
        const PublishedWeights& want = kPublishedWeights[i];
        const IplvWeightSet& got = IplvStandardWeights(i);
        EXPECT_STREQ(got.name, want.name) << "set " << i;
        for (std::size_t p = 0; p < 4; ++p) {
            EXPECT_NEAR(got.weights[p], want.weights[p], 1e-12)
                << want.name << " weight of the " << kIplvLoads[p] * 100 << " % point; " << want.source;
            EXPECT_NEAR(got.ambients[p], want.ambients[p], 0.05)
                << want.name << " air temperature of the " << kIplvLoads[p] * 100 << " % point; " << want.source;
        }
    }
}

// The weighted result is the published weights times the point efficiencies, whichever set chose
// the weights.
TEST(IplvWeights, ResultWeighsThePointsByThePublishedSet) {
    REQUIRE_CATALOGUE();
    const auto comps = shipped.airConditioning(7);
    ASSERT_FALSE(comps.empty());
    for (int i = 0; i < kIplvWeightSets; ++i) {
        const PublishedWeights& want = kPublishedWeights[i];
        IplvInput in = ChillerInput(*comps[0]);
        in.weights = IplvStandardWeights(i).weights;
        in.ambients = IplvStandardWeights(i).ambients;
        in.resultName = IplvStandardWeights(i).name;
        const IplvResult r = CalculateIplv(in);
        ASSERT_TRUE(r.computed()) << want.name << ": " << r.refusal;
        ASSERT_EQ(r.status, 0) << want.name << ": " << r.label;
        double sum = 0;
        for (std::size_t p = 0; p < 4; ++p) sum += want.weights[p] * r.points[p].eer;
        EXPECT_NEAR(r.weighted, sum, 1e-9) << want.name << "; " << want.source;
    }
}

// ---- hand calculations ----------------------------------------------------------------------------

// Q = 50 kW, water 7/12 °C, 50 kPa: V = 50 / (5 × 4.1868 × 1000) = 2.38846e-3 m³/s,
// Ph = 50 kPa × V × 1000 = 119.423 W (below 500 W), η = 0.0721 × 119.423^0.3183 = 0.330425,
// pump = Ph / (η × 1000) = 0.361423 kW. At 500 kW: Ph = 1194.23 W, η = 0.092 ln Ph − 0.0403 =
// 0.611544, pump 1.952812 kW (the EN 14511-3 pump efficiency, computed by hand).
TEST(IplvPump, MatchesTheHandCalculation) {
    struct Case { double q, flow, hydraulic, efficiency, power; } cases[] = {
        {50, 2.388459e-3, 119.42295, 0.3304246, 0.3614227},
        {500, 2.388459e-2, 1194.2295, 0.6115436, 1.9528117},
    };
    for (const Case& c : cases) {
        const IplvPump p = IplvPumpPower(c.q, 7, 12, 50);
        EXPECT_NEAR(p.flow, c.flow, 1e-8) << c.q;
        EXPECT_NEAR(p.hydraulic, c.hydraulic, 1e-3) << c.q;
        EXPECT_NEAR(p.efficiency, c.efficiency, 1e-6) << c.q;
        EXPECT_NEAR(p.power, c.power, 1e-6) << c.q;
    }
    EXPECT_EQ(IplvPumpPower(50, 12, 7, 50).power, 0.0);  // return below leaving: no pump, never a NaN
    EXPECT_EQ(IplvPumpPower(50, 7, 7, 50).power, 0.0);
}

TEST(IplvDegrade, FollowsTheCyclingLawAndNeverExceedsTheEfficiency) {
    EXPECT_DOUBLE_EQ(IplvDegrade(4.0, 1.0, 0.9), 4.0);
    EXPECT_NEAR(IplvDegrade(4.0, 0.5, 0.9), 4.0 * 0.5 / 0.55, 1e-12);
    EXPECT_DOUBLE_EQ(IplvDegrade(4.0, 0.5, 1.0), 4.0);  // Cd = 1: no degradation
    EXPECT_DOUBLE_EQ(IplvDegrade(4.0, 1.6, 0.9), 4.0);  // a load factor above 1 counts as 1
}

TEST(IplvAutomaticEvaporating, TakesTheApproachOfTheRefrigerant) {
    using A = std::array<double, 4>;
    EXPECT_EQ(IplvAutomaticEvaporating(6, IplvChiller::PlateExchanger, 7, 0), (A{5.0, 5.2, 4.6, 3.8}));
    const A r410a = IplvAutomaticEvaporating(7, IplvChiller::ShellAndTube, 7, 0);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(r410a[i], 7 - (A{3.0, 2.8, 3.4, 4.2})[i], 1e-12);
    const A r134a = IplvAutomaticEvaporating(8, IplvChiller::PlateExchanger, 7, 0);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(r134a[i], 7 - (A{3.3, 3.1, 3.7, 4.5})[i], 1e-12);
    EXPECT_EQ(IplvAutomaticEvaporating(7, IplvChiller::Rooftop, 7, 2.5), (A{2.5, 2.5, 2.5, 2.5}));
    EXPECT_EQ(IplvAutomaticEvaporating(9, IplvChiller::PlateExchanger, 7, 1.5), (A{1.5, 1.5, 1.5, 1.5}));
}

// The approach table is keyed by catalogue numbers: the sample's chiller refrigerants sit there.
TEST(IplvCatalogue, ChillerRefrigerantsHaveTheNumbersOfTheApproachTable) {
    REQUIRE_CATALOGUE();
    const std::pair<int, const char*> expected[] = {{6, "R407C"}, {7, "R410A"}, {8, "R134a"}};
    for (const auto& [number, name] : expected) {
        const db::RefrigerantEntry* r = shipped.store.refrigerantByNumber(number);
        ASSERT_NE(r, nullptr) << number;
        EXPECT_EQ(r->name, name);
    }
}

// ---- refusals -------------------------------------------------------------------------------------

TEST(IplvRefusal, SaysWhyNothingWasComputed) {
    REQUIRE_CATALOGUE();
    const auto comps = shipped.airConditioning(7);
    ASSERT_FALSE(comps.empty());
    struct Case {
        const char* what;
        void (*change)(IplvInput&);
        const char* text;
    } cases[] = {
        {"no Model 1", [](IplvInput& in) { in.circuitA = {}; }, "Choose a compressor as Model 1"},
        {"return below leaving", [](IplvInput& in) { in.waterReturn = 6; }, "Water Return Temp must be greater than Water Leaving Temp"},
        {"ambient at condensing", [](IplvInput& in) { in.ambients[0] = 45; }, " must be less than "},
        {"no circuit B", [](IplvInput& in) { in.arrangement = IplvArrangement::TwoCircuits; },
         "Choose at least one model in each circuit"},
        {"out of envelope", [](IplvInput& in) { in.condensing = 95; }, "Out of envelope at 100%"},
        {"cycling coefficient 2", [](IplvInput& in) { in.degradation = 2; }, "The cycling coefficient must be from 0 to 1"},
        {"fan power -8 %", [](IplvInput& in) { in.fanPercent = -8; }, "The fan power must not be negative"},
    };
    for (const Case& c : cases) {
        IplvInput in = ChillerInput(*comps.front());
        c.change(in);
        const IplvResult r = CalculateIplv(in);
        EXPECT_FALSE(r.computed()) << c.what;
        EXPECT_NE(r.refusal.find(c.text), std::string::npos) << c.what << ": " << r.refusal;
        EXPECT_TRUE(r.labelIsError) << c.what;
        EXPECT_EQ(r.weighted, 0.0) << c.what;
    }
}

// ---- one compressor -------------------------------------------------------------------------------

// Cd = 1 leaves the part-load efficiencies as declared, so the result is the weighted EER row;
// the full-load EER is Q / (P × (1 + fan share) + pump) with Q and P of the compressor's own rating.
TEST(IplvSingle, ResultIsTheWeightedEerRowAndFullLoadMatchesTheRating) {
    REQUIRE_CATALOGUE();
    const auto comps = shipped.airConditioning(7);
    ASSERT_GE(comps.size(), 2u);
    for (TComp* comp : {comps[0], comps[comps.size() / 2]}) {
        IplvInput in = ChillerInput(*comp);
        in.degradation = 1.0;
        const TConditions before = in.conditions;
        const IplvResult r = CalculateIplv(in);
        ASSERT_TRUE(r.computed()) << comp->name() << ": " << r.refusal;
        ASSERT_EQ(r.status, 0) << comp->name() << ": " << r.label;
        EXPECT_EQ(in.conditions, before);

        double sum = 0;
        for (int p = 0; p < 4; ++p) sum += in.weights[static_cast<std::size_t>(p)] * cellValue(r, 10, 1 + p);
        EXPECT_NEAR(r.weighted, sum, 0.01) << comp->name();
        EXPECT_EQ(r.label, "ESEER = " + std::string(fmt::format("{:.2f}", r.weighted)));

        TConditions c = in.conditions;
        c.condTemp = c.satDischargeTemp = 45;
        c.evapTemp = c.satSuctionTemp = 7 - 3.0;  // R410A approach at full load
        c.ambientTemp = 35;
        ASSERT_GE(comp->Calculate(c, 0), 0);
        const double q = comp->GetValue(1), p = comp->GetValue(2);
        const double pump = IplvPumpPower(q, 7, 12, 50).power;
        EXPECT_NEAR(r.points[0].eer, q / (p * 1.08 + pump), 1e-9) << comp->name();
        EXPECT_NEAR(cellValue(r, 10, 1), q / (p * 1.08 + pump), 0.005);
        EXPECT_NEAR(r.fullLoadCapacity, q, 1e-9);
        EXPECT_NEAR(r.fanPower, 0.08 * p, 1e-9);
        // Cooler air at part load: every point better than full load, none short.
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_FALSE(r.points[i].shortOfCapacity) << i;
            EXPECT_GT(r.points[i].eer, r.points[0].eer) << i;
        }
    }
}

// In the single-compressor arrangement only the strategies with a temperature floor differ.
TEST(IplvSingle, FanStrategiesWithoutAFloorGiveTheSameResult) {
    REQUIRE_CATALOGUE();
    const auto comps = shipped.airConditioning(7);
    ASSERT_FALSE(comps.empty());
    IplvInput in = ChillerInput(*comps.front());
    in.airFlow = IplvAirFlow::Constant;
    const double constant = CalculateIplv(in).weighted;
    ASSERT_GT(constant, 0);
    for (IplvAirFlow f : {IplvAirFlow::Stepped, IplvAirFlow::MinimumPower, IplvAirFlow::MaximumCop}) {
        in.airFlow = f;
        EXPECT_DOUBLE_EQ(CalculateIplv(in).weighted, constant) << IplvAirFlowText(f);
    }
    // A floor of ambient + 20 K keeps the condensing temperature high: a lower result.
    in.airFlow = IplvAirFlow::MinimumDeltaT;
    in.minDifference = 20;
    const IplvResult floored = CalculateIplv(in);
    ASSERT_EQ(floored.status, 0) << floored.label;
    EXPECT_LT(floored.weighted, constant);
    EXPECT_NEAR(cellValue(floored, 9, 4), in.ambients[3] + 20, 0.05);
}

// A compressor whose capacity at a part-load point is below that point's share of the full load
// runs all the time: it is marked, and its EER is never above the point's declared value.
TEST(IplvShortOfCapacity, IsMarkedAndNeverBetterThanDeclared) {
    REQUIRE_CATALOGUE();
    const auto comps = shipped.airConditioning(7);
    ASSERT_GE(comps.size(), 1u);
    for (IplvArrangement arrangement : {IplvArrangement::Single, IplvArrangement::OneCircuit, IplvArrangement::TwoCircuits}) {
        IplvInput in = ChillerInput(*comps.front());
        in.arrangement = arrangement;
        in.circuitA = {comps[0], comps[0], nullptr};
        in.circuitB = {comps[0], comps[0], nullptr};
        in.automaticEvaporating = false;
        in.evaporating = {10, -12, 5, 5};  // a much lower evaporating temperature at 75 %
        in.airFlow = IplvAirFlow::Constant;
        const IplvResult r = CalculateIplv(in);
        const int a = static_cast<int>(arrangement);
        ASSERT_EQ(r.status, 0) << a << ": " << r.label;
        const IplvPoint& p = r.points[1];
        EXPECT_TRUE(p.shortOfCapacity) << a;
        EXPECT_LT(p.capacity, 0.75 * r.fullLoadCapacity) << a;
        EXPECT_LE(p.eer, p.capacity / p.power + 1e-9) << a;
        EXPECT_NE(r.label.find(Translate("strIplvShort")), std::string::npos) << r.label;
        EXPECT_FALSE(r.points[2].shortOfCapacity) << a;
    }
}

// ---- two circuits ---------------------------------------------------------------------------------

struct TwoByTwo {
    IplvInput in;
    IplvResult r;
    explicit TwoByTwo(TComp& comp, IplvAirFlow flow) : in(ChillerInput(comp)) {
        in.arrangement = IplvArrangement::TwoCircuits;
        in.circuitA = {&comp, &comp, nullptr};
        in.circuitB = {&comp, &comp, nullptr};
        in.airFlow = flow;
        r = CalculateIplv(in);
    }
    bool logged(const std::string& line) const {
        for (const auto& l : r.log)
            if (l == line) return true;
        return false;
    }
};

TEST(IplvTwoCircuits, EqualCircuitsTurnOffAlternatelyStartingWithA) {
    REQUIRE_CATALOGUE();
    const auto comps = shipped.airConditioning(7);
    ASSERT_FALSE(comps.empty());
    const TwoByTwo t(*comps.front(), IplvAirFlow::Constant);
    ASSERT_EQ(t.r.status, 0) << t.r.label;
    EXPECT_TRUE(t.logged("Order of turning off"));
    EXPECT_TRUE(t.logged("1   5   2   6   "));
    EXPECT_DOUBLE_EQ(t.r.ratingA, t.r.ratingB);
    EXPECT_EQ(t.r.grid.front().size(), 8u);
    // The result is labelled as what it is, also at the end of the log.
    EXPECT_EQ(t.r.log.back(), fmt::format("ESEER = {:.2f}", t.r.weighted));
    for (const auto& line : t.r.log) EXPECT_EQ(line.find("SCOP"), std::string::npos) << line;
    // Weighted from the four points.
    double sum = 0;
    for (std::size_t i = 0; i < 4; ++i) sum += t.in.weights[i] * t.r.points[i].eer;
    EXPECT_NEAR(t.r.weighted, sum, 1e-12);
    // At 50 % two compressors of four carry the load: A and B keep one each.
    EXPECT_EQ(t.r.grid[12][4], "1");
    EXPECT_EQ(t.r.grid[13][4], "1");
}

// "Minimum Power": every fan setting in the log is a whole number of twentieths of the circuit's
// full-load fan power and never above it; the total power at the chosen setting is the least met.
TEST(IplvTwoCircuits, MinimumPowerReducesTheFansInTwentieths) {
    REQUIRE_CATALOGUE();
    const auto comps = shipped.airConditioning(7);
    ASSERT_FALSE(comps.empty());
    const TwoByTwo t(*comps.front(), IplvAirFlow::MinimumPower);
    ASSERT_EQ(t.r.status, 0) << t.r.label;
    const double fullFan = t.r.fanPower / 2.0;  // per circuit
    const std::regex fan("Fan=([0-9.]+)");
    int lines = 0;
    for (const auto& line : t.r.log) {
        std::smatch m;
        if (!std::regex_search(line, m, fan)) continue;
        ++lines;
        const double f = std::stod(m[1]);
        EXPECT_LE(f, fullFan + 5e-4) << line;
        // Written with three decimals.
        const double step = fullFan / 20.0;
        EXPECT_NEAR(f, std::round(f / step) * step, 5.01e-4) << line;
        EXPECT_EQ(line.rfind("Total power=", 0), 0u) << line;
    }
    EXPECT_GT(lines, 12);
    EXPECT_TRUE(t.logged("Minimum total power"));
    const TwoByTwo constant(*comps.front(), IplvAirFlow::Constant);
    EXPECT_GE(t.r.weighted, constant.r.weighted - 0.01);
}

// The sample's air-conditioning scrolls of the chiller refrigerants reach every part-load point
// of a two-circuit chiller: at 25 % load the condensing temperature falls to the default minimum
// of 25 °C, which their envelopes must hold.
TEST(IplvCatalogue, EveryChillerScrollReachesThePartLoadPointsOfTwoCircuits) {
    REQUIRE_CATALOGUE();
    for (const int refrigerant : {6, 7}) {
        const auto comps = shipped.airConditioning(refrigerant);
        ASSERT_FALSE(comps.empty()) << refrigerant;
        for (TComp* comp : comps) {
            const TwoByTwo t(*comp, IplvAirFlow::MaximumCop);
            EXPECT_EQ(t.r.status, 0) << comp->name() << ": " << t.r.label;
            for (const auto& p : t.r.points) EXPECT_GT(p.eer, 0.0) << comp->name() << " at " << p.load;
        }
    }
}

}  // namespace
}  // namespace tavrel
