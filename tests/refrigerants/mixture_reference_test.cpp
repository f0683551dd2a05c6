// The blend models against reference values, and the glide of two zeotropic blends.
#include "refrigerants/mixture/blend.h"
#include "refrigerants/mixture/blend_model.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace tavrel::props {
namespace {

// One blend model per name for the whole test program (building one computes its critical
// point and reference state); null while the blend's mixture data is incomplete.
const FluidModel* blendModel(const std::string& name) {
    static std::map<std::string, std::unique_ptr<FluidModel>> models;
    auto found = models.find(name);
    if (found == models.end()) found = models.emplace(name, makeBlendModel(name)).first;
    return found->second.get();
}

enum class Op { DewPressure, BubblePressure, LiquidEnthalpy, DewTemperature, BubbleTemperature, VapourEnthalpy,
                VapourEntropy, VapourVolume, CriticalTemperature, CriticalPressure };

struct ReferencePoint {
    const char* blend;
    Op op;
    double a, b;       // t (°C) or p (bar); for vapour states p (bar) and t (°C)
    double expected;   // bar, °C, kJ/kg, kJ/(kg K), m3/kg
};

// Source: CoolProp 8.0.1dev HEOS, multi-fluid model, at the ASHRAE nominal compositions
// (the project's reference file of property calls). Tolerances suggested with those values for
// blends: 0.1 % in pressure, 0.1 K in temperature, 0.2 kJ/kg in enthalpy, 0.001 kJ/(kg K) in
// entropy; 0.1 % in volume.
const ReferencePoint kPoints[] = {
    {"R404A", Op::DewPressure, -30, 0, 2.02232184},
    {"R404A", Op::BubblePressure, -30, 0, 2.07779206},
    {"R404A", Op::BubblePressure, 40, 0, 18.2941436},
    {"R404A", Op::LiquidEnthalpy, -20, 0, 172.966363},
    {"R404A", Op::LiquidEnthalpy, 50, 0, 277.572631},
    {"R404A", Op::DewTemperature, 3, 0, -20.0169346},
    {"R404A", Op::BubbleTemperature, 20, 0, 43.7528545},
    {"R404A", Op::VapourEnthalpy, 14.143, 40, 390.461325},
    {"R404A", Op::VapourEntropy, 2.0223, 0, 1.72576522},
    {"R404A", Op::VapourVolume, 2.0223, 0, 0.10965725},
    {"R404A", Op::CriticalTemperature, 0, 0, 72.1201904},
    {"R404A", Op::CriticalPressure, 0, 0, 37.3488778},

    {"R407A", Op::DewPressure, 40, 0, 16.4507152},
    {"R407A", Op::BubblePressure, -30, 0, 1.99314456},
    {"R407A", Op::LiquidEnthalpy, 50, 0, 276.402372},
    {"R407A", Op::DewTemperature, 3, 0, -13.8284489},
    {"R407A", Op::BubbleTemperature, 20, 0, 43.5427345},
    {"R407A", Op::VapourEnthalpy, 1.5211, 30, 429.33389},
    {"R407A", Op::VapourEntropy, 12.585, 40, 1.73354655},
    {"R407A", Op::CriticalTemperature, 0, 0, 82.246867},
    {"R407A", Op::CriticalPressure, 0, 0, 45.1389431},

    {"R407C", Op::DewPressure, -30, 0, 1.38689512},
    {"R407C", Op::DewPressure, 40, 0, 15.4132065},
    {"R407C", Op::BubblePressure, -30, 0, 1.87129285},
    {"R407C", Op::BubblePressure, 40, 0, 17.4904506},
    {"R407C", Op::LiquidEnthalpy, -20, 0, 172.235768},
    {"R407C", Op::LiquidEnthalpy, 50, 0, 277.183771},
    {"R407C", Op::DewTemperature, 3, 0, -11.6638645},
    {"R407C", Op::BubbleTemperature, 20, 0, 45.5900089},
    {"R407C", Op::VapourEnthalpy, 1.3868, 30, 442.814119},
    {"R407C", Op::VapourEnthalpy, 11.758, 40, 433.177723},
    {"R407C", Op::VapourEntropy, 11.758, 40, 1.77982781},
    {"R407C", Op::VapourVolume, 11.758, 40, 0.0211071536},
    {"R407C", Op::CriticalTemperature, 0, 0, 86.1378752},
    {"R407C", Op::CriticalPressure, 0, 0, 46.393045},

    {"R407F", Op::DewPressure, -30, 0, 1.60092828},
    {"R407F", Op::BubblePressure, 40, 0, 19.2140971},
    {"R407F", Op::LiquidEnthalpy, -20, 0, 171.761772},
    {"R407F", Op::DewTemperature, 3, 0, -15.070411},
    {"R407F", Op::VapourEnthalpy, 13.159, 40, 436.798808},
    {"R407F", Op::VapourVolume, 1.6009, 0, 0.166992673},
    {"R407F", Op::CriticalTemperature, 0, 0, 82.6037022},
    {"R407F", Op::CriticalPressure, 0, 0, 47.4922788},

    {"R410A", Op::DewPressure, 40, 0, 24.1869814},
    {"R410A", Op::BubblePressure, -30, 0, 2.70296141},
    {"R410A", Op::LiquidEnthalpy, 50, 0, 285.847297},
    {"R410A", Op::BubbleTemperature, 20, 0, 32.224451},
    {"R410A", Op::VapourEnthalpy, 2.6934, 30, 461.217439},
    {"R410A", Op::VapourEntropy, 18.835, 40, 1.79739226},
    {"R410A", Op::VapourVolume, 18.835, 40, 0.0144015929},
    {"R410A", Op::CriticalTemperature, 0, 0, 71.344101},
    {"R410A", Op::CriticalPressure, 0, 0, 49.0123081},

    {"R507A", Op::DewPressure, -30, 0, 2.12842121},
    {"R507A", Op::BubblePressure, 40, 0, 18.696026},
    {"R507A", Op::LiquidEnthalpy, -20, 0, 173.13103},
    {"R507A", Op::DewTemperature, 3, 0, -21.2503333},
    {"R507A", Op::VapourEnthalpy, 14.587, 40, 386.462993},
    {"R507A", Op::VapourEntropy, 2.1283, 0, 1.70941497},
    {"R507A", Op::CriticalTemperature, 0, 0, 70.6157889},
    {"R507A", Op::CriticalPressure, 0, 0, 37.0487879},
};

class BlendReference : public ::testing::TestWithParam<ReferencePoint> {};

TEST_P(BlendReference, AgreesWithTheReferenceValue) {
    const ReferencePoint& c = GetParam();
    const FluidModel* model = blendModel(c.blend);
    ASSERT_TRUE(model) << c.blend;
    const FluidModel& m = *model;
    SaturationState s;
    double got = 0.0, tolerance = 0.0;
    switch (c.op) {
    case Op::DewPressure:
        ASSERT_TRUE(m.dewAtTemperature(c.a + 273.15, s));
        got = s.p / 1e5;
        tolerance = 1e-3 * c.expected;
        break;
    case Op::BubblePressure:
        ASSERT_TRUE(m.bubbleAtTemperature(c.a + 273.15, s));
        got = s.p / 1e5;
        tolerance = 1e-3 * c.expected;
        break;
    case Op::LiquidEnthalpy:
        ASSERT_TRUE(m.bubbleAtTemperature(c.a + 273.15, s));
        got = m.enthalpy(s.T, s.rhoLiquid) / 1e3;
        tolerance = 0.2;
        break;
    case Op::DewTemperature:
        ASSERT_TRUE(m.dewAtPressure(c.a * 1e5, s));
        got = s.T - 273.15;
        tolerance = 0.1;
        break;
    case Op::BubbleTemperature:
        ASSERT_TRUE(m.bubbleAtPressure(c.a * 1e5, s));
        got = s.T - 273.15;
        tolerance = 0.1;
        break;
    case Op::VapourEnthalpy:
    case Op::VapourEntropy:
    case Op::VapourVolume: {
        double rho = 0.0;
        ASSERT_TRUE(m.density(c.b + 273.15, c.a * 1e5, Phase::Vapour, rho));
        if (c.op == Op::VapourEnthalpy) {
            got = m.enthalpy(c.b + 273.15, rho) / 1e3;
            tolerance = 0.2;
        } else if (c.op == Op::VapourEntropy) {
            got = m.entropy(c.b + 273.15, rho) / 1e3;
            tolerance = 1e-3;
        } else {
            got = 1.0 / rho;
            tolerance = 1e-3 * c.expected;
        }
        break;
    }
    case Op::CriticalTemperature:
        got = m.criticalTemperature() - 273.15;
        tolerance = 0.1;
        break;
    case Op::CriticalPressure:
        got = m.criticalPressure() / 1e5;
        tolerance = 1e-3 * c.expected;
        break;
    }
    EXPECT_NEAR(got, c.expected, tolerance) << c.blend << " " << static_cast<int>(c.op) << " " << c.a << " " << c.b;
}

INSTANTIATE_TEST_SUITE_P(HfcBlends, BlendReference, ::testing::ValuesIn(kPoints));

// The temperature glide (dew minus bubble temperature at one pressure).
// Sources: the dew and bubble temperatures of the same reference values (CoolProp 8.0.1dev HEOS,
// multi-fluid model): R407C at 10 bar 24.3165831 and 18.6858588 °C, glide 5.63 K (manufacturers'
// data sheets give about 5.6 K at 10 bar); R455A at 5 bar 1.69469233 and -11.181804 °C, glide
// 12.88 K (published as about 12-13 K). Tolerance 0.1 K.
struct GlideCase {
    const char* blend;
    double pBar;
    double glide;
};

class BlendGlide : public ::testing::TestWithParam<GlideCase> {};

TEST_P(BlendGlide, MatchesThePublishedGlide) {
    const GlideCase& c = GetParam();
    const FluidModel* model = blendModel(c.blend);
    if (!model) GTEST_SKIP() << c.blend << ": mixture data not complete in the program yet";
    const FluidModel& m = *model;
    SaturationState dew, bubble;
    ASSERT_TRUE(m.dewAtPressure(c.pBar * 1e5, dew));
    ASSERT_TRUE(m.bubbleAtPressure(c.pBar * 1e5, bubble));
    EXPECT_NEAR(dew.T - bubble.T, c.glide, 0.1) << c.blend;
}

INSTANTIATE_TEST_SUITE_P(Zeotropes, BlendGlide,
                         ::testing::Values(GlideCase{"R407C", 10.0, 24.3165831 - 18.6858588},
                                           GlideCase{"R455A", 5.0, 1.69469233 - (-11.181804)}));

}  // namespace
}  // namespace tavrel::props
