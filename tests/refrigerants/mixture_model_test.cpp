// The mixture model's own consistency: blend list and lookup, fugacities against a numerical
// derivative of the Helmholtz energy, the reducing functions, the phase equilibrium (equal
// fugacities, round trips, incipient phase), the reference state and bad input.
#include "refrigerants/mixture/blend.h"
#include "refrigerants/mixture/blend_model.h"
#include "refrigerants/mixture/mixture_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace tavrel::props {
namespace {

using mixture::Composition;
using mixture::SaturationKind;

const BlendModel& blend(const std::string& name) {
    static std::map<std::string, std::unique_ptr<BlendModel>> models;
    auto& m = models[name];
    if (!m) {
        const mixture::BlendDefinition* def = mixture::findBlend(name);
        if (def) m = BlendModel::create(*def, true);
    }
    if (!m) throw std::runtime_error("no model for " + name);
    return *m;
}

TEST(BlendCatalogue, ListsTheSeventeenBlendsAndFindsThemWithoutRegardToCase) {
    const std::vector<std::string> expected = {"R404A", "R407A", "R407C", "R407F", "R410A", "R448A",
                                               "R449A", "R450A", "R452A", "R452B", "R454A", "R454B",
                                               "R454C", "R455A", "R507A", "R513A", "R515B"};
    EXPECT_EQ(blendNames(), expected);
    auto lower = makeBlendModel("r407c");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->name(), "R407C");
    EXPECT_TRUE(lower->isBlend());
    EXPECT_FALSE(makeBlendModel("R999X"));
    EXPECT_FALSE(makeBlendModel(""));
}

// Every blend builds and is offered to the program: no pair's model is incomplete.
TEST(BlendCatalogue, EveryBlendBuildsAndIsOffered) {
    for (const mixture::BlendDefinition& b : mixture::blendDefinitions()) {
        double sum = 0.0;
        for (const auto& c : b.components) sum += c.massPercent;
        EXPECT_NEAR(sum, 100.0, 1e-9) << b.name;
        const auto model = BlendModel::create(b, true);
        ASSERT_TRUE(model) << b.name;
        EXPECT_TRUE(model->established()) << b.name;
        EXPECT_TRUE(makeBlendModel(b.name)) << b.name;
    }
    for (const mixture::BinaryPair& p : mixture::binaryPairs()) EXPECT_FALSE(p.incomplete) << p.first << "/" << p.second;
}

// Every pair of every blend carries its publication's parameters: the departure function where
// the publication has one, none where it gives reducing parameters only.
TEST(BinaryPairs, EveryPairOfEveryBlendCarriesItsPublishedParameters) {
    struct Expected {
        const char* a;
        const char* b;
        const char* source;  // a part of the cited publication
        bool departure;
    };
    const Expected kPairs[] = {
        {"R32", "R125", "33 (2004)", true},          {"R32", "R134a", "33 (2004)", true},
        {"R125", "R134a", "33 (2004)", true},        {"R125", "R143a", "33 (2004)", true},
        {"R134a", "R143a", "33 (2004)", true},       {"R1234yf", "R134a", "51 (2022)", true},
        {"R1234yf", "R1234ze(E)", "51 (2022)", true}, {"R134a", "R1234ze(E)", "51 (2022)", true},
        {"R32", "R1234yf", "52 (2023)", true},       {"R32", "R1234ze(E)", "52 (2023)", true},
        {"R125", "R1234yf", "52 (2023)", true},      {"R1234ze(E)", "R227ea", "52 (2023)", true},
        {"R125", "R1234ze(E)", "(2025)", false},     {"R744", "R1234yf", "(2025)", false},
        {"R744", "R32", "61 (2016)", false},
    };
    for (const Expected& e : kPairs) {
        mixture::BinaryPair p;
        ASSERT_TRUE(mixture::findBinaryPair(e.a, e.b, p)) << e.a << "/" << e.b;
        EXPECT_NE(p.source.find(e.source), std::string_view::npos) << e.a << "/" << e.b << ": " << p.source;
        if (e.departure) {
            EXPECT_GT(p.F, 0.0) << e.a << "/" << e.b;
            ASSERT_NE(p.departure, nullptr) << e.a << "/" << e.b;
            EXPECT_FALSE(p.departure->terms.empty()) << e.a << "/" << e.b;
            EXPECT_EQ(p.departure->source, p.source) << e.a << "/" << e.b;
        } else {
            EXPECT_EQ(p.F, 0.0) << e.a << "/" << e.b;
        }
    }
    // Every pair of every blend is one of these.
    for (const mixture::BlendDefinition& b : mixture::blendDefinitions())
        for (std::size_t i = 0; i < b.components.size(); ++i)
            for (std::size_t j = i + 1; j < b.components.size(); ++j) {
                const std::string_view x = b.components[i].fluid, y = b.components[j].fluid;
                const bool listed = std::any_of(std::begin(kPairs), std::end(kPairs), [&](const Expected& e) {
                    return (x == e.a && y == e.b) || (x == e.b && y == e.a);
                });
                EXPECT_TRUE(listed) << b.name << ": " << x << "/" << y;
            }
}

TEST(BinaryPairs, ReversedLookupInvertsTheBetas) {
    mixture::BinaryPair forward, reverse;
    ASSERT_TRUE(mixture::findBinaryPair("R32", "R1234yf", forward));
    ASSERT_TRUE(mixture::findBinaryPair("R1234YF", "r32", reverse));
    EXPECT_DOUBLE_EQ(reverse.betaT, 1.0 / forward.betaT);
    EXPECT_DOUBLE_EQ(reverse.betaV, 1.0 / forward.betaV);
    EXPECT_DOUBLE_EQ(reverse.gammaT, forward.gammaT);
    EXPECT_DOUBLE_EQ(reverse.gammaV, forward.gammaV);
    EXPECT_FALSE(mixture::findBinaryPair("R32", "R717", forward));
}

// Lemmon's form T_r = x1 T1 + x2 T2 + x1 x2 xi and v_r = x1 v1 + x2 v2 + x1 x2 zeta must come
// out of the GERG-form reducing functions exactly (R32/R125: xi = 28.95 K, zeta = -6.008 cm3/mol).
TEST(ReducingFunctions, LemmonPairsReproduceTheirOwnForm) {
    const BlendModel& m = blend("R410A");
    const mixture::MixtureModel& mm = m.mixtureModel();
    const double T1 = mm.fluid(0).Tr, T2 = mm.fluid(1).Tr;
    const double v1 = 1.0 / mm.fluid(0).rhor, v2 = 1.0 / mm.fluid(1).rhor;
    for (double x1 : {0.1, 0.5, 0.8}) {
        const double x[2] = {x1, 1.0 - x1};
        double Tr = 0.0, vr = 0.0;
        mm.reducing(x, Tr, vr, nullptr, nullptr);
        EXPECT_NEAR(Tr, x1 * T1 + (1 - x1) * T2 + x1 * (1 - x1) * 28.95, 1e-9);
        EXPECT_NEAR(vr, x1 * v1 + (1 - x1) * v2 + x1 * (1 - x1) * -6.008e-6, 1e-15);
    }
}

// d(n alphar)/dn_i from the analytic formula against a central difference of n alphar in the
// mole numbers at constant T and V, for a five-component blend with departure functions.
TEST(Fugacity, ResidualChemicalPotentialIsTheDerivativeOfTheHelmholtzEnergy) {
    const BlendModel& m = blend("R448A");
    const mixture::MixtureModel& mm = m.mixtureModel();
    const std::size_t n = mm.size();
    const std::vector<double> z = m.moleFractions();
    for (double rho : {150.0, 9000.0, 13000.0}) {
        const double T = 280.0, V = 1.0 / rho;
        mixture::ResidualState s;
        Composition mu{};
        ASSERT_TRUE(mm.residual(T, rho, z.data(), s, mu.data()));
        for (std::size_t i = 0; i < n; ++i) {
            const double h = 1e-6;
            auto nAlphar = [&](double dn) {
                Composition moles{};
                double total = 0.0;
                for (std::size_t k = 0; k < n; ++k) {
                    moles[k] = z[k] + (k == i ? dn : 0.0);
                    total += moles[k];
                }
                mixture::ResidualState r;
                EXPECT_TRUE(mm.residual(T, total / V, moles.data(), r, nullptr));
                return total * r.a;
            };
            const double numeric = (nAlphar(h) - nAlphar(-h)) / (2 * h);
            EXPECT_NEAR(mu[i], numeric, 1e-7 * (1.0 + std::abs(numeric))) << "component " << i << " rho " << rho;
        }
    }
}

TEST(PhaseEquilibrium, BubblePointHasEqualFugacitiesAndAVapourRichInTheVolatileComponent) {
    const BlendModel& m = blend("R407C");
    SaturationState s;
    std::vector<double> y;
    ASSERT_TRUE(m.saturation(SaturationKind::BubbleAtTemperature, 263.15, s, y));
    const std::vector<double> x = m.moleFractions();
    ASSERT_EQ(y.size(), x.size());
    double sum = 0.0;
    for (double v : y) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    // R32 (first) is the most volatile component, R134a (last) the least.
    EXPECT_GT(y[0], x[0]);
    EXPECT_LT(y[2], x[2]);
    const mixture::MixtureModel& mm = m.mixtureModel();
    Composition fL{}, fV{};
    double pL = 0.0, pV = 0.0;
    ASSERT_TRUE(mm.lnFugacities(s.T, s.rhoLiquid / m.molarMass(), x.data(), fL.data(), pL));
    ASSERT_TRUE(mm.lnFugacities(s.T, s.rhoVapour / mm.molarMass(y.data()), y.data(), fV.data(), pV));
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(fL[i], fV[i], 1e-9);
    EXPECT_NEAR(pL / s.p, 1.0, 1e-9);
    EXPECT_NEAR(pV / s.p, 1.0, 1e-9);
}

// Every blend, bubble and dew, from -60 °C to 1 K below the critical temperature: the point
// exists, and the pressure found leads back to the same temperature.
TEST(PhaseEquilibrium, TemperatureAndPressureRoundTripOverTheWholeRange) {
    for (const std::string& name : blendNames()) {
        const BlendModel& m = blend(name);
        const double Tc = m.criticalTemperature();
        for (double T = 213.15; T <= Tc - 1.0; T += 7.0) {
            for (bool bubble : {true, false}) {
                SaturationState a, b;
                const bool okT = bubble ? m.bubbleAtTemperature(T, a) : m.dewAtTemperature(T, a);
                ASSERT_TRUE(okT) << name << (bubble ? " bubble " : " dew ") << T;
                EXPECT_GT(a.rhoLiquid, a.rhoVapour) << name << " " << T;
                const bool okP = bubble ? m.bubbleAtPressure(a.p, b) : m.dewAtPressure(a.p, b);
                ASSERT_TRUE(okP) << name << (bubble ? " bubble p " : " dew p ") << a.p;
                EXPECT_NEAR(b.T, T, 1e-4) << name << (bubble ? " bubble " : " dew ") << T;
            }
        }
    }
}

TEST(PhaseEquilibrium, NearTheCriticalPointBothCurvesStillConverge) {
    for (const char* name : {"R407C", "R410A", "R448A", "R455A"}) {
        const BlendModel& m = blend(name);
        const double T = m.criticalTemperature() - 1.0;
        SaturationState bubble, dew;
        ASSERT_TRUE(m.bubbleAtTemperature(T, bubble)) << name;
        ASSERT_TRUE(m.dewAtTemperature(T, dew)) << name;
        EXPECT_GE(bubble.p, dew.p) << name;
        EXPECT_LT(bubble.p, 1.01 * m.criticalPressure()) << name;
        // Near the critical point the liquid is denser than the critical density; the vapour of
        // a wide-glide blend may not be (its dew curve passes the cricondenbar first).
        EXPECT_GT(bubble.rhoLiquid, m.criticalDensity()) << name;
        EXPECT_GT(bubble.rhoLiquid, bubble.rhoVapour) << name;
        EXPECT_GT(dew.rhoLiquid, dew.rhoVapour) << name;
    }
}

TEST(PhaseEquilibrium, GlideIsPositiveForAZeotropeAndTinyForANearAzeotrope) {
    SaturationState dew, bubble;
    ASSERT_TRUE(blend("R407C").dewAtPressure(5e5, dew));
    ASSERT_TRUE(blend("R407C").bubbleAtPressure(5e5, bubble));
    EXPECT_GT(dew.T - bubble.T, 5.0);
    ASSERT_TRUE(blend("R507A").dewAtPressure(5e5, dew));
    ASSERT_TRUE(blend("R507A").bubbleAtPressure(5e5, bubble));
    EXPECT_LT(std::abs(dew.T - bubble.T), 0.1);
}

TEST(ReferenceState, LiquidAtTheBubblePointAtZeroCelsiusIsTwoHundredAndOne) {
    for (const std::string& name : blendNames()) {
        const BlendModel& m = blend(name);
        SaturationState s;
        ASSERT_TRUE(m.bubbleAtTemperature(273.15, s)) << name;
        EXPECT_NEAR(m.enthalpy(s.T, s.rhoLiquid), 200000.0, 1e-6) << name;
        EXPECT_NEAR(m.entropy(s.T, s.rhoLiquid), 1000.0, 1e-9) << name;
    }
}

TEST(ReferenceState, DensityAndPressureAreInverse) {
    const BlendModel& m = blend("R454B");
    for (Phase phase : {Phase::Liquid, Phase::Vapour}) {
        double rho = 0.0;
        const double T = 290.0, p = phase == Phase::Liquid ? 30e5 : 5e5;
        ASSERT_TRUE(m.density(T, p, phase, rho));
        EXPECT_NEAR(m.pressure(T, rho) / p, 1.0, 1e-10);
    }
}

TEST(BadInput, FailsCleanlyWithoutNaN) {
    const BlendModel& m = blend("R407C");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    SaturationState s;
    for (double T : {nan, inf, -10.0, 0.0, m.criticalTemperature() + 5.0}) {
        EXPECT_FALSE(m.bubbleAtTemperature(T, s)) << T;
        EXPECT_FALSE(m.dewAtTemperature(T, s)) << T;
    }
    for (double p : {nan, inf, -1e5, 0.0, m.criticalPressure() * 1.2}) {
        EXPECT_FALSE(m.bubbleAtPressure(p, s)) << p;
        EXPECT_FALSE(m.dewAtPressure(p, s)) << p;
    }
    double rho = 123.0;
    EXPECT_FALSE(m.density(nan, 1e5, Phase::Vapour, rho));
    EXPECT_FALSE(m.density(300.0, -1.0, Phase::Liquid, rho));
    // A vapour far inside the two-phase region has no root on its branch.
    EXPECT_FALSE(m.density(250.0, 50e5, Phase::Vapour, rho));
    for (double v : {m.pressure(nan, 10.0), m.enthalpy(300.0, nan), m.entropy(-1.0, 10.0), m.pressure(300.0, -5.0)})
        EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace tavrel::props
