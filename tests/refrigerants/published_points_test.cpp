// The pure fluids against values printed in the publications of their equations (and the
// property tables drawn from them), independent of the reference set; and each fluid's data
// against its own triple and critical points.
#include "refrigerants/eos/eos_calls.h"
#include "refrigerants/eos/pure_fluid_model.h"
#include "refrigerants/fluid_factory.h"
#include "refrigerants/fluids/fluid_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tavrel::props;

enum class Quantity { DewPressure, DewTemperature, LiquidEnthalpy, VapourEnthalpy, VapourEntropy, VapourVolume,
                      CriticalTemperature, CriticalPressure };

struct PublishedPoint {
    const char* fluid;
    Quantity quantity;
    double p, t;      // the state: bar, °C (unused fields 0)
    double value;     // as published, in bar, °C, kJ/kg, kJ/(kg K), m3/kg
    double tolerance; // absolute, about the published rounding
    const char* source;
};

constexpr double kAtm = 1.01325;  // bar: normal boiling points

const PublishedPoint kPoints[] = {
    // R134a: Tillner-Roth and Baehr, J. Phys. Chem. Ref. Data 23, 657 (1994), and the property
    // tables computed from it (ASHRAE Handbook Fundamentals, NIST Chemistry WebBook).
    {"R134a", Quantity::DewPressure, 0, 0, 2.9280, 0.0001, "0.29280 MPa at 0 °C"},
    {"R134a", Quantity::DewPressure, 0, 40, 10.166, 0.001, "1.0166 MPa at 40 °C"},
    {"R134a", Quantity::DewTemperature, kAtm, 0, -26.074, 0.002, "normal boiling point 247.076 K"},
    {"R134a", Quantity::LiquidEnthalpy, 0, -40, 148.14, 0.01, "saturated liquid at -40 °C"},
    {"R134a", Quantity::LiquidEnthalpy, 0, 40, 256.41, 0.01, "saturated liquid at 40 °C"},
    {"R134a", Quantity::VapourEnthalpy, 2.92803, 0, 398.60, 0.01, "saturated vapour at 0 °C"},
    {"R134a", Quantity::VapourEntropy, 2.92803, 0, 1.7271, 0.0001, "saturated vapour at 0 °C"},
    {"R134a", Quantity::VapourVolume, 2.92803, 0, 0.06931, 0.00001, "saturated vapour at 0 °C"},
    {"R134a", Quantity::CriticalTemperature, 0, 0, 101.03, 0.05, "Tc 374.18 K (the equation's own lies 0.03 K higher)"},
    {"R134a", Quantity::CriticalPressure, 0, 0, 40.5629, 0.04, "pc 4.05629 MPa"},
    // R744: Span and Wagner, J. Phys. Chem. Ref. Data 25, 1509 (1996).
    {"R744", Quantity::DewPressure, 0, 0, 34.851, 0.001, "3.4851 MPa at 273.15 K"},
    {"R744", Quantity::DewTemperature, 5.1795, 0, -56.558, 0.002, "triple point 216.592 K, 0.51795 MPa"},
    {"R744", Quantity::CriticalTemperature, 0, 0, 30.9782, 0.0001, "Tc 304.1282 K"},
    {"R744", Quantity::CriticalPressure, 0, 0, 73.773, 0.001, "pc 7.3773 MPa"},
    // Normal boiling points and critical points published with each equation.
    {"R32", Quantity::DewTemperature, kAtm, 0, -51.651, 0.003, "Tillner-Roth and Yokozeki (1997): 221.499 K"},
    {"R32", Quantity::CriticalTemperature, 0, 0, 78.105, 0.001, "Tillner-Roth and Yokozeki (1997): 351.255 K"},
    {"R32", Quantity::CriticalPressure, 0, 0, 57.82, 0.01, "Tillner-Roth and Yokozeki (1997): 5.782 MPa"},
    {"R125", Quantity::DewTemperature, kAtm, 0, -48.09, 0.01, "Lemmon and Jacobsen (2005): 225.06 K"},
    {"R125", Quantity::CriticalTemperature, 0, 0, 66.023, 0.01, "Lemmon and Jacobsen (2005): 339.173 K"},
    {"R143a", Quantity::DewTemperature, kAtm, 0, -47.241, 0.003, "Lemmon and Jacobsen (2000): 225.909 K"},
    {"R143a", Quantity::CriticalTemperature, 0, 0, 72.707, 0.001, "Lemmon and Jacobsen (2000): 345.857 K"},
    {"R290", Quantity::DewTemperature, kAtm, 0, -42.114, 0.003, "Lemmon, McLinden and Wagner (2009): 231.036 K"},
    {"R290", Quantity::CriticalTemperature, 0, 0, 96.74, 0.001, "Lemmon, McLinden and Wagner (2009): 369.89 K"},
    {"R290", Quantity::CriticalPressure, 0, 0, 42.512, 0.001, "Lemmon, McLinden and Wagner (2009): 4.2512 MPa"},
    {"R600a", Quantity::DewTemperature, kAtm, 0, -11.749, 0.003, "Buecker and Wagner (2006): 261.401 K"},
    {"R1270", Quantity::DewTemperature, kAtm, 0, -47.619, 0.003, "Lemmon et al. (2013): 225.531 K"},
    {"R22", Quantity::DewTemperature, kAtm, 0, -40.810, 0.003, "Kamei, Beyerlein and Jacobsen (1995): 232.340 K"},
    {"R23", Quantity::DewTemperature, kAtm, 0, -82.018, 0.003, "Penoncello, Shan and Jacobsen (2003): 191.132 K"},
    {"R124", Quantity::DewTemperature, kAtm, 0, -11.963, 0.003, "de Vries, Tillner-Roth and Baehr (1995): 261.187 K"},
    {"R1234ze(E)", Quantity::DewTemperature, kAtm, 0, -18.973, 0.003, "Thol and Lemmon (2016): 254.177 K"},
    {"R717", Quantity::CriticalTemperature, 0, 0, 132.41, 0.001, "Gao et al. (2023): 405.56 K"},
    {"R717", Quantity::CriticalPressure, 0, 0, 113.634, 0.001, "Gao et al. (2023): 11.3634 MPa"},
};

bool evaluate(const FluidModel& model, const PublishedPoint& point, double& value) {
    switch (point.quantity) {
    case Quantity::DewPressure: return eos::dewPressure(model, point.t, value);
    case Quantity::DewTemperature: return eos::dewTemperature(model, point.p, value);
    case Quantity::LiquidEnthalpy: return eos::liquidEnthalpy(model, point.t, value);
    case Quantity::VapourEnthalpy: return eos::vapourEnthalpy(model, point.p, point.t, value);
    case Quantity::VapourEntropy: return eos::vapourEntropy(model, point.p, point.t, value);
    case Quantity::VapourVolume: return eos::vapourVolume(model, point.p, point.t, value);
    case Quantity::CriticalTemperature: value = model.criticalTemperature() - 273.15; return true;
    case Quantity::CriticalPressure: value = model.criticalPressure() / 1e5; return true;
    }
    return false;
}

TEST(PublishedPoints, PureFluidsReproduceTheirPublications) {
    int checked = 0;
    for (const PublishedPoint& point : kPoints) {
        const FluidModel* model = sharedFluidModel(point.fluid);
        if (!model) continue;  // data not in the program yet
        double value = 0.0;
        ASSERT_TRUE(evaluate(*model, point, value)) << point.fluid << ": " << point.source;
        EXPECT_NEAR(value, point.value, point.tolerance) << point.fluid << ": " << point.source;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Each fluid's equation against the triple and critical points in its own data: the saturation
// pressure at the triple-point temperature and the critical point where dp/drho and d2p/drho2
// vanish lie where the publication puts them.
TEST(PublishedPoints, EveryPureFluidMeetsItsTripleAndCriticalPoints) {
    std::vector<const PureFluidData*> all = pureFluids();
    all.insert(all.end(), componentOnlyFluids().begin(), componentOnlyFluids().end());
    for (const PureFluidData* data : all) {
        const PureFluidModel model(*data);
        ASSERT_TRUE(model.valid()) << data->name;
        const std::string name(data->name);
        SaturationState sat;
        ASSERT_TRUE(model.saturationAtTemperature(data->Ttriple, sat)) << name;
        // Below about 1 Pa the equations' terms round to more than the pressure's own digits.
        EXPECT_NEAR(sat.p / data->ptriple, 1.0, data->ptriple > 1.0 ? 1e-4 : 2e-3)
            << name << ": saturation pressure at the triple point";
        EXPECT_NEAR(model.criticalTemperature(), data->Tc, 0.05) << name;
        EXPECT_NEAR(model.criticalPressure() / data->pc, 1.0, 1e-3) << name;
        // Saturation works up to 0.1 K below the critical point, with distinct phases.
        ASSERT_TRUE(model.saturationAtTemperature(model.criticalTemperature() - 0.1, sat)) << name;
        EXPECT_GT(sat.rhoLiquid, sat.rhoVapour * 1.01) << name;
        EXPECT_NEAR(sat.p / model.criticalPressure(), 1.0, 0.01) << name;
    }
}

}  // namespace
