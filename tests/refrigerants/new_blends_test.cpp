// R227ea and the blends built on the published pair data without a reference set of their own
// (R452B, R515B): the check values printed in the publications of the equation and of the
// mixture model, R227ea's published critical and normal boiling points, and the blends through
// the whole program path (fast tables, Trefrigerant).
#include "refrigerants/eos/eos_calls.h"
#include "refrigerants/eos/helmholtz.h"
#include "refrigerants/eos/pure_fluid_model.h"
#include "refrigerants/fluid_factory.h"
#include "refrigerants/fluids/fluid_registry.h"
#include "refrigerants/mixture/blend.h"
#include "refrigerants/mixture/mixture_data.h"
#include "refrigerants/mixture/mixture_model.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tavrel::props {
namespace {

constexpr double kAtm = 1.01325;  // bar

// Bell, J. Phys. Chem. Ref. Data 52 (2023) 013101, Table 13: alphar of the pure fluids at their
// check states (T, rho in mol/m3) and of R-1234ze(E)/227ea at x1 = 0.4, 470 K, 3023 mol/m3.
struct PureCheck {
    const char* fluid;
    double T, rho, alphar;
};
const PureCheck kPureChecks[] = {
    {"R227ea", 469.0, 2796.0, -0.44238576197982},
    {"R1234ze(E)", 478.0, 3432.0, -0.46340978447230},
};

TEST(R227ea, ResidualHelmholtzEnergyMatchesThePublishedCheckValues) {
    for (const PureCheck& c : kPureChecks) {
        const PureFluidData* data = pureFluidByName(c.fluid);
        ASSERT_TRUE(data) << c.fluid;
        const HelmholtzDerivatives r = residualHelmholtz(*data, data->Tr / c.T, c.rho / data->rhor);
        EXPECT_NEAR(r.a, c.alphar, 1e-11) << c.fluid;
    }
}

TEST(R227ea, IsAComponentNotARefrigerantOfItsOwn) {
    ASSERT_TRUE(pureFluidByName("r227EA"));
    const std::vector<std::string> names = refrigerantNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "R227ea"), 0);
    EXPECT_EQ(names.size(), 31u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "R452B"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "R515B"), 1);
}

// Lemmon and McLinden, J. Chem. Eng. Data 60 (2015) 3745: Tc 374.9 K, pc 2.925 MPa; normal
// boiling point 256.81 K.
TEST(R227ea, CriticalPointAndNormalBoilingPointAsPublished) {
    const PureFluidModel model(*pureFluidByName("R227ea"));
    ASSERT_TRUE(model.valid());
    EXPECT_NEAR(model.criticalTemperature(), 374.9, 0.01);
    EXPECT_NEAR(model.criticalPressure() / 1e5, 29.25, 0.01);
    double t = 0.0;
    ASSERT_TRUE(eos::dewTemperature(model, kAtm, t));
    EXPECT_NEAR(t + 273.15, 256.81, 0.02);
    // The IIR reference state: saturated liquid at 0 °C.
    double h = 0.0;
    ASSERT_TRUE(eos::liquidEnthalpy(model, 0.0, h));
    EXPECT_NEAR(h, 200.0, 1e-6);
}

TEST(R515B, MixtureResidualHelmholtzEnergyMatchesThePublishedCheckValue) {
    mixture::MixtureModel model;
    std::string error;
    ASSERT_TRUE(model.build({pureFluidByName("R1234ze(E)"), pureFluidByName("R227ea")}, error)) << error;
    const double x[2] = {0.4, 0.6};
    mixture::ResidualState s;
    ASSERT_TRUE(model.residual(470.0, 3023.0, x, s, nullptr));
    EXPECT_NEAR(s.a, -0.45378834770736, 1e-11);
}

// R452B is R452A's three components (whose pairs reproduce R452A's reference values to 1e-6) at
// another composition; R515B is checked through its pair's and its components' published check
// values above. Neither has a published table of its own at hand, so their properties are
// checked for consistency here: through the program's path against the equations, with the
// bubble line above the dew line and the critical point above both.
// Every property call through the program's path answers, agrees with the equations, and the
// critical point lies above the dew and bubble lines.
TEST(NewBlends, AnswerThroughTrefrigerantLikeTheEquations) {
    for (const char* name : {"R452B", "R515B"}) {
        Trefrigerant r(name, 1, 'M', 1.1f);
        ASSERT_TRUE(r.bound()) << name;
        const FluidModel* model = sharedFluidModel(name);
        ASSERT_TRUE(model);
        EXPECT_GT(r.criticalTemperature(), 70.0) << name;
        double pd0 = 0.0;
        for (double t : {-40.0, -10.0, 20.0, 50.0}) {
            const double pd = r.DewPressure(t), pb = r.BubblePressure(t);
            ASSERT_FALSE(r.anyFailed()) << name << " " << t;
            double ed = 0.0, eb = 0.0;
            ASSERT_TRUE(eos::dewPressure(*model, t, ed));
            ASSERT_TRUE(eos::bubblePressure(*model, t, eb));
            EXPECT_NEAR(pd / ed, 1.0, 1e-5) << name << " " << t;
            EXPECT_NEAR(pb / eb, 1.0, 1e-5) << name << " " << t;
            EXPECT_GE(pb, pd * (1.0 - 1e-9)) << name << " " << t;
            EXPECT_GT(pd, pd0) << name << " " << t;
            EXPECT_LT(pb, r.criticalPressure()) << name << " " << t;
            pd0 = pd;
            const double h = r.VapourEnthalpy(pd, t + 10.0);
            double eh = 0.0;
            ASSERT_TRUE(eos::vapourEnthalpy(*model, pd, t + 10.0, eh));
            EXPECT_NEAR(h, eh, 1e-3) << name << " " << t;
        }
        EXPECT_FALSE(r.anyFailed()) << name;
    }
}

}  // namespace
}  // namespace tavrel::props
