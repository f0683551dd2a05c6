// The blend models against reference values, and the glide of two zeotropic blends.
#include "refrigerants/mixture/blend.h"
#include "refrigerants/mixture/blend_model.h"

#include "refrigerants/reference_tolerances.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace tavrel::props {
namespace {

// One blend model per name for the whole test program (building one computes its critical
// point and reference state).
const FluidModel* blendModel(const std::string& name) {
    // One model per blend name is kept for the whole test program. A name that makeBlendModel
    // cannot build is stored as a null pointer, so a later lookup of it returns null straight away
    // without trying again.
    static std::map<std::string, std::unique_ptr<FluidModel>> models;
    auto found = models.find(name);
    // Insert only on a miss, and take the iterator that emplace returns, so the map is searched
    // once more at most. std::map nodes stay where they are when other keys are inserted, so
    // earlier returned pointers stay valid.
    if (found == models.end()) found = models.emplace(name, makeBlendModel(name)).first;
    // The raw pointer is owned by the static map and lives until program exit. It is null for an
    // unknown blend, so every caller must check it before dereferencing.
    return found->second.get();
}

// Selects the calculation in AgreesWithTheReferenceValue. For Dew/BubblePressure and
// LiquidEnthalpy, a is a temperature in °C. For Dew/BubbleTemperature, a is a pressure in bar. For
// the three Vapour ops, a is bar and b is °C. The two Critical ops read neither a nor b, which is
// why their entries hold zeros.
enum class Op { DewPressure, BubblePressure, LiquidEnthalpy, DewTemperature, BubbleTemperature, VapourEnthalpy,
                VapourEntropy, VapourVolume, CriticalTemperature, CriticalPressure };

// Each entry of kPoints becomes one instance of the parameterised test below. Only the fields the
// chosen Op reads matter.
struct ReferencePoint {
    const char* blend;
    Op op;
    double a, b;       // t (°C) or p (bar); for vapour states p (bar) and t (°C)
    double expected;   // bar, °C, kJ/kg, kJ/(kg K), m3/kg
};

using tavrel::reference::Tolerances;

// Source: CoolProp 8.0.1dev HEOS, multi-fluid model, at the ASHRAE nominal compositions
// (the project's reference file of property calls). For the blends with HFO pairs the points
// include the hardest ones (dew point at 60 °C, saturated vapour at 50 °C, the critical point).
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

    // Blends with R1234yf (Lemmon and Akasaka 2022) and the pairs of Bell (2023).
    {"R452A", Op::DewPressure, -40, 0, 1.16260315},
    {"R452A", Op::BubblePressure, 40, 0, 19.019197},
    {"R452A", Op::LiquidEnthalpy, 60, 0, 291.982059},
    {"R452A", Op::DewTemperature, 3, 0, -17.5286341},
    {"R452A", Op::VapourEnthalpy, 22.194, 50, 378.760579},
    {"R452A", Op::VapourVolume, 22.194, 50, 0.00756657651},
    {"R452A", Op::CriticalTemperature, 0, 0, 75.0989673},
    {"R452A", Op::CriticalPressure, 0, 0, 39.8377665},

    {"R454A", Op::DewPressure, -40, 0, 1.08386291},
    {"R454A", Op::BubblePressure, 40, 0, 19.5414246},
    {"R454A", Op::LiquidEnthalpy, -20, 0, 171.24784},
    {"R454A", Op::BubbleTemperature, 20, 0, 40.9905086},
    {"R454A", Op::VapourEnthalpy, 21.513, 50, 427.505849},
    {"R454A", Op::CriticalTemperature, 0, 0, 83.5642766},
    {"R454A", Op::CriticalPressure, 0, 0, 47.1995202},

    {"R454B", Op::DewPressure, -40, 0, 1.59632508},
    {"R454B", Op::DewPressure, 60, 0, 35.4983653},
    {"R454B", Op::BubblePressure, -30, 0, 2.5989597},
    {"R454B", Op::LiquidEnthalpy, 60, 0, 312.760966},
    {"R454B", Op::DewTemperature, 3, 0, -25.1121658},
    {"R454B", Op::BubbleTemperature, 20, 0, 34.0581168},
    {"R454B", Op::VapourEnthalpy, 28.315, 50, 464.254235},
    {"R454B", Op::VapourVolume, 2.4622, 30, 0.158482322},
    {"R454B", Op::CriticalTemperature, 0, 0, 78.2802135},
    {"R454B", Op::CriticalPressure, 0, 0, 53.0410937},

    {"R454C", Op::DewPressure, 60, 0, 23.0009411},
    {"R454C", Op::BubblePressure, -30, 0, 1.98520141},
    {"R454C", Op::LiquidEnthalpy, -20, 0, 172.465779},
    {"R454C", Op::BubbleTemperature, 20, 0, 47.0657261},
    {"R454C", Op::VapourEnthalpy, 18.181, 50, 414.106319},
    {"R454C", Op::CriticalTemperature, 0, 0, 87.6433603},

    // R455A: R744/R32 of Bell and Lemmon (2016), R744/R1234yf of Bell (2025).
    {"R455A", Op::DewPressure, -40, 0, 0.947966619},
    {"R455A", Op::BubblePressure, -30, 0, 2.58467796},
    {"R455A", Op::LiquidEnthalpy, 60, 0, 297.005806},
    {"R455A", Op::DewTemperature, 30, 0, 68.4354773},
    {"R455A", Op::BubbleTemperature, 20, 0, 40.7537845},
    {"R455A", Op::VapourEnthalpy, 19.5, 50, 416.279575},
    {"R455A", Op::VapourVolume, 1.4987, 30, 0.188048449},
    {"R455A", Op::CriticalTemperature, 0, 0, 85.6347328},
    {"R455A", Op::CriticalPressure, 0, 0, 46.0190468},

    // Blends with the pairs of Bell (2022): R1234yf/R134a, R134a/R1234ze(E), R1234yf/R1234ze(E).
    {"R448A", Op::DewPressure, -40, 0, 0.996845762},
    {"R448A", Op::BubblePressure, 40, 0, 18.8307409},
    {"R448A", Op::LiquidEnthalpy, 60, 0, 296.530087},
    {"R448A", Op::DewTemperature, 30, 0, 64.5765345},
    {"R448A", Op::BubbleTemperature, 20, 0, 42.5319303},
    {"R448A", Op::VapourEnthalpy, 21.306, 50, 417.890376},
    {"R448A", Op::VapourVolume, 21.306, 50, 0.00999623001},
    {"R448A", Op::CriticalTemperature, 0, 0, 82.7909032},
    {"R448A", Op::CriticalPressure, 0, 0, 46.0518092},

    {"R449A", Op::DewPressure, -40, 0, 1.00469081},
    {"R449A", Op::DewPressure, 60, 0, 26.8181695},
    {"R449A", Op::LiquidEnthalpy, 60, 0, 296.232155},
    {"R449A", Op::DewTemperature, 30, 0, 64.9088652},
    {"R449A", Op::BubbleTemperature, 20, 0, 43.0920893},
    {"R449A", Op::VapourEnthalpy, 21.182, 50, 415.755133},
    {"R449A", Op::VapourVolume, 21.182, 50, 0.00991240855},
    {"R449A", Op::CriticalTemperature, 0, 0, 82.4853009},
    {"R449A", Op::CriticalPressure, 0, 0, 45.1651773},

    {"R450A", Op::DewPressure, -40, 0, 0.445454605},
    {"R450A", Op::DewPressure, 60, 0, 14.800534},
    {"R450A", Op::BubblePressure, 40, 0, 9.0787324},
    {"R450A", Op::LiquidEnthalpy, 60, 0, 285.850972},
    {"R450A", Op::DewTemperature, 3, 0, 4.41969351},
    {"R450A", Op::VapourEnthalpy, 11.589, 50, 416.892035},
    {"R450A", Op::VapourVolume, 11.589, 50, 0.0165169116},
    {"R450A", Op::VapourEnthalpy, 0.73526, 30, 418.381469},
    {"R450A", Op::CriticalTemperature, 0, 0, 105.379247},
    {"R450A", Op::CriticalPressure, 0, 0, 38.9710315},

    {"R513A", Op::DewPressure, -40, 0, 0.6103672},
    {"R513A", Op::DewPressure, 60, 0, 17.3285332},
    {"R513A", Op::BubblePressure, -30, 0, 0.988250218},
    {"R513A", Op::LiquidEnthalpy, 60, 0, 286.790654},
    {"R513A", Op::DewTemperature, 3, 0, -2.12660929},
    {"R513A", Op::BubbleTemperature, 20, 0, 66.3723681},
    {"R513A", Op::VapourEnthalpy, 13.696, 50, 402.847086},
    {"R513A", Op::VapourVolume, 13.696, 50, 0.0132759627},
    {"R513A", Op::CriticalTemperature, 0, 0, 95.4106761},
    {"R513A", Op::CriticalPressure, 0, 0, 36.55094},
};

// An empty fixture whose only role is to carry a ReferencePoint as the test parameter.
class BlendReference : public ::testing::TestWithParam<ReferencePoint> {};

// Converts the entry's inputs to SI (°C + 273.15 for K, bar × 1e5 for Pa), runs the calculation
// chosen by op, and converts the result back to the entry's units. Pressure, volume and critical
// pressure get a relative tolerance: the fraction from Tolerances times the expected value, so a
// 2.02 bar point is allowed proportionally less than an 18.3 bar one. Temperatures, enthalpy and
// entropy get absolute tolerances.
TEST_P(BlendReference, AgreesWithTheReferenceValue) {
    const ReferencePoint& c = GetParam();
    const FluidModel* model = blendModel(c.blend);
    // Stops the test before the dereference on the next line when the blend could not be built.
    ASSERT_TRUE(model) << c.blend;
    const FluidModel& m = *model;
    const Tolerances& tol = tavrel::reference::kBlendTolerances;
    SaturationState s;
    // Every case of the switch sets both values. When a solver fails, its ASSERT returns from the
    // test before EXPECT_NEAR is reached, so the zero defaults are never compared.
    double got = 0.0, tolerance = 0.0;
    switch (c.op) {
    case Op::DewPressure:
        ASSERT_TRUE(m.dewAtTemperature(c.a + 273.15, s));
        // s.p is in Pa. For example, 202232 Pa becomes 2.02232 bar, to match the reference column.
        got = s.p / 1e5;
        tolerance = tol.pressure * c.expected;
        break;
    case Op::BubblePressure:
        ASSERT_TRUE(m.bubbleAtTemperature(c.a + 273.15, s));
        got = s.p / 1e5;
        tolerance = tol.pressure * c.expected;
        break;
    case Op::LiquidEnthalpy:
        // Liquid enthalpy is taken on the bubble curve at the given temperature, using that
        // state's liquid density rather than a separate density solve.
        ASSERT_TRUE(m.bubbleAtTemperature(c.a + 273.15, s));
        // enthalpy returns J/kg, consistent with the 200000 reference value checked in the mixture
        // model test, so dividing by 1e3 gives kJ/kg.
        got = m.enthalpy(s.T, s.rhoLiquid) / 1e3;
        tolerance = tol.enthalpy;
        break;
    case Op::DewTemperature:
        // Here a is a pressure. It goes to Pa for the solver, and the resulting T in K comes back
        // to °C.
        ASSERT_TRUE(m.dewAtPressure(c.a * 1e5, s));
        got = s.T - 273.15;
        tolerance = tol.temperature;
        break;
    case Op::BubbleTemperature:
        ASSERT_TRUE(m.bubbleAtPressure(c.a * 1e5, s));
        got = s.T - 273.15;
        tolerance = tol.temperature;
        break;
    case Op::VapourEnthalpy:
    case Op::VapourEntropy:
    case Op::VapourVolume: {
        double rho = 0.0;
        // The argument order is reversed from the field order: b (°C) is the temperature and a
        // (bar) the pressure. The vapour branch has no root inside the two-phase region, so a
        // point on the wrong side of the dew line fails here instead of giving a liquid value.
        ASSERT_TRUE(m.density(c.b + 273.15, c.a * 1e5, Phase::Vapour, rho));
        if (c.op == Op::VapourEnthalpy) {
            got = m.enthalpy(c.b + 273.15, rho) / 1e3;
            tolerance = tol.enthalpy;
        } else if (c.op == Op::VapourEntropy) {
            // Entropy comes in J/(kg K), and dividing by 1e3 gives the reference's kJ/(kg K).
            got = m.entropy(c.b + 273.15, rho) / 1e3;
            tolerance = tol.entropy;
        } else {
            // rho is a mass density in kg/m3, so its inverse is the specific volume in m3/kg.
            got = 1.0 / rho;
            tolerance = tol.volume * c.expected;
        }
        break;
    }
    case Op::CriticalTemperature:
        // The critical point is a stored property of the model, computed when it is built, so no
        // saturation solve runs here.
        got = m.criticalTemperature() - 273.15;
        tolerance = tol.criticalT;
        break;
    case Op::CriticalPressure:
        got = m.criticalPressure() / 1e5;
        // The relative tolerance is applied to the expected critical pressure in bar, the same way
        // as for saturation pressures.
        tolerance = tol.criticalP * c.expected;
        break;
    }
    // Op has no stream operator, so it is printed as its position in the enum; VapourEnthalpy, for
    // example, shows as 5.
    EXPECT_NEAR(got, c.expected, tolerance) << c.blend << " " << static_cast<int>(c.op) << " " << c.a << " " << c.b;
}

// ValuesIn creates one test per array element, so adding a row to kPoints adds a test with no
// other change.
INSTANTIATE_TEST_SUITE_P(Blends, BlendReference, ::testing::ValuesIn(kPoints));

// The temperature glide (dew minus bubble temperature at one pressure).
// Sources: the dew and bubble temperatures of the same reference values (CoolProp 8.0.1dev HEOS,
// multi-fluid model): R407C at 10 bar 24.3165831 and 18.6858588 °C, glide 5.63 K (manufacturers'
// data sheets give about 5.6 K at 10 bar), tolerance 0.1 K; R455A at 5 bar 1.69469233 and
// -11.181804 °C, glide 12.88 K (published as about 12-13 K), tolerance 0.01 K (its model
// reproduces the reference temperatures within 0.0001 K).
struct GlideCase {
    const char* blend;
    // Pressure in bar at which both the dew and the bubble temperature are solved.
    double pBar;
    // Expected dew minus bubble temperature in K, positive for these zeotropes.
    double glide;
    // Absolute tolerance in K on the glide.
    double tolerance;
};

// An empty fixture that carries a GlideCase as the test parameter.
class BlendGlide : public ::testing::TestWithParam<GlideCase> {};

// Both saturation temperatures are solved at the same pressure, and their difference is compared.
// For R407C at 10 bar the expected glide is 24.3165831 − 18.6858588 = 5.6307243 K, allowed ±0.1 K.
TEST_P(BlendGlide, MatchesThePublishedGlide) {
    const GlideCase& c = GetParam();
    const FluidModel* model = blendModel(c.blend);
    ASSERT_TRUE(model) << c.blend;
    SaturationState dew, bubble;
    ASSERT_TRUE(model->dewAtPressure(c.pBar * 1e5, dew));
    ASSERT_TRUE(model->bubbleAtPressure(c.pBar * 1e5, bubble));
    EXPECT_NEAR(dew.T - bubble.T, c.glide, c.tolerance) << c.blend;
}

// The glides are written as differences of the two reference temperatures, so the expected value
// carries their full precision. For R455A this gives 1.69469233 + 11.181804 = 12.87649633 K,
// checked to ±0.01 K.
INSTANTIATE_TEST_SUITE_P(Zeotropes, BlendGlide,
                         ::testing::Values(GlideCase{"R407C", 10.0, 24.3165831 - 18.6858588, 0.1},
                                           GlideCase{"R455A", 5.0, 1.69469233 - (-11.181804), 0.01}));

}  // namespace
}  // namespace tavrel::props
