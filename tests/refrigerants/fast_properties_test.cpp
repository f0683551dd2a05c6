// The fast tables agree with the equations of state to a relative 1e-5 on random points spread
// over their whole range: saturation, saturated liquid, superheated and metastable vapour, and
// (carbon dioxide) the dense supercritical fluid and the compressed liquid. Enthalpies are
// compared relative to max(|h|, 100 kJ/kg) and entropies relative to max(|s|, 1 kJ/(kg K)): the
// IIR reference state puts their zeros at arbitrary points.
#include "refrigerants/eos/eos_calls.h"
#include "refrigerants/fast/fast_properties.h"
#include "refrigerants/fast/hermite.h"
#include "refrigerants/fluid_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

namespace {

using namespace tavrel::props;

constexpr double kRelative = 1e-5;
constexpr double kKelvin = 273.15;

double hScale(double h) { return std::max(std::abs(h), 100.0); }
double sScale(double s) { return std::max(std::abs(s), 1.0); }

// Collects the largest relative deviation of one quantity and the worst point.
struct Worst {
    double deviation = 0.0;
    std::string where;
    int points = 0;
    void add(double fast, double exact, double scale, const std::string& at) {
        ++points;
        const double d = std::abs(fast - exact) / std::abs(scale);
        if (!(d <= deviation)) {
            deviation = d;
            where = at;
        }
    }
};

std::string at(const char* what, double a, double b = NAN) {
    std::ostringstream s;
    s << what << " " << a;
    if (!std::isnan(b)) s << " " << b;
    return s.str();
}

class FastTables : public testing::TestWithParam<std::string> {};

TEST_P(FastTables, AgreeWithTheEquationsOverTheirRange) {
    const std::string name = GetParam();
    const FastProperties* fast = sharedFastProperties(name);
    if (!fast) GTEST_SKIP() << name << ": no data";
    const FluidModel& model = fast->model();
    const bool blend = model.isBlend();
    const FastProperties::Ranges r = fast->ranges();
    ASSERT_LT(r.saturationTmin, r.saturationTmax) << name << ": no saturation table";
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = blend ? 60 : 300;

    Worst pressure, temperature, liquid, enthalpy, entropy, volume;
    for (int i = 0; i < n; ++i) {
        const double t = r.saturationTmin + (r.saturationTmax - r.saturationTmin) * unit(random);
        double a = 0, b = 0;
        if (fast->dewPressure(t, a) && eos::dewPressure(model, t, b)) pressure.add(a, b, b, at("dew-pressure", t));
        if (fast->bubblePressure(t, a) && eos::bubblePressure(model, t, b)) pressure.add(a, b, b, at("bubble-pressure", t));
        if (fast->liquidEnthalpy(t, a) && eos::liquidEnthalpy(model, t, b)) liquid.add(a, b, hScale(b), at("liquid-enthalpy", t));
        double pLow = 0, pHigh = 0;
        fast->dewPressure(r.saturationTmin, pLow);
        fast->dewPressure(r.saturationTmax, pHigh);
        const double p = pLow * std::pow(pHigh / pLow, unit(random));
        if (fast->dewTemperature(p, a) && eos::dewTemperature(model, p, b))
            temperature.add(a + kKelvin, b + kKelvin, b + kKelvin, at("dew-temperature", p));
        if (fast->bubbleTemperature(p, a) && eos::bubbleTemperature(model, p, b))
            temperature.add(a + kKelvin, b + kKelvin, b + kKelvin, at("bubble-temperature", p));
    }
    EXPECT_GT(pressure.points, n) << name;
    EXPECT_GT(temperature.points, n) << name;
    EXPECT_EQ(liquid.points, n) << name;

    ASSERT_GT(r.vapourPmax, r.vapourPmin) << name << ": no vapour table";
    for (int i = 0; i < 2 * n; ++i) {
        const double p = r.vapourPmin * std::pow(r.vapourPmax / r.vapourPmin, unit(random));
        double td = 0;
        ASSERT_TRUE(fast->dewTemperature(p, td)) << p;
        // From the edge of the metastable strip below the dew point to the hot end.
        const double low = td - fast->metastableMargin(td);
        const double t = low + (r.vapourTmax - low) * unit(random);
        double h1, s1, v1, h2, s2, v2;
        if (!eos::vapourState(model, p, t, h2, s2, v2)) continue;
        ASSERT_TRUE(fast->vapourState(p, t, h1, s1, v1)) << name << " vapour at " << p << " bar, " << t << " °C";
        enthalpy.add(h1, h2, hScale(h2), at("vapour", p, t));
        entropy.add(s1, s2, sScale(s2), at("vapour", p, t));
        volume.add(v1, v2, v2, at("vapour", p, t));
    }
    EXPECT_GT(enthalpy.points, n) << name;

    if (r.densePmax > 0.0) {
        // The dense fluid above the critical pressure (carbon dioxide up to 150 bar).
        for (int i = 0; i < n; ++i) {
            const double p = fast->criticalPressure() + (r.densePmax - fast->criticalPressure()) * unit(random);
            const double t = r.denseTmin + (r.vapourTmax - r.denseTmin) * unit(random);
            double h1, s1, v1, h2, s2, v2;
            if (!eos::vapourState(model, p, t, h2, s2, v2)) continue;
            ASSERT_TRUE(fast->vapourState(p, t, h1, s1, v1)) << name << " dense at " << p << " bar, " << t << " °C";
            enthalpy.add(h1, h2, hScale(h2), at("dense", p, t));
            entropy.add(s1, s2, sScale(s2), at("dense", p, t));
            volume.add(v1, v2, v2, at("dense", p, t));
            if (fast->liquidEnthalpyAt(p, t, h1) && eos::liquidEnthalpyAt(model, p, t, h2))
                liquid.add(h1, h2, hScale(h2), at("dense liquid", p, t));
        }
    }
    if (!blend) {
        // The compressed liquid below its bubble point.
        for (int i = 0; i < n; ++i) {
            const double p = r.vapourPmin * std::pow(r.vapourPmax / r.vapourPmin, unit(random));
            double tb = 0, a = 0, b = 0;
            ASSERT_TRUE(fast->bubbleTemperature(p, tb));
            const double t = r.saturationTmin + (tb - r.saturationTmin) * unit(random);
            if (fast->liquidEnthalpyAt(p, t, a) && eos::liquidEnthalpyAt(model, p, t, b))
                liquid.add(a, b, hScale(b), at("compressed liquid", p, t));
        }
    }

    for (const auto& [what, worst] : {std::pair<const char*, const Worst&>{"pressure", pressure},
                                      {"temperature", temperature},
                                      {"liquid enthalpy", liquid},
                                      {"vapour enthalpy", enthalpy},
                                      {"vapour entropy", entropy},
                                      {"vapour volume", volume}}) {
        EXPECT_LE(worst.deviation, kRelative)
            << name << " " << what << ": relative deviation " << worst.deviation << " at " << worst.where;
        std::cout << "[ fast     ] " << name << " " << what << ": " << worst.points << " points, largest relative deviation "
                  << worst.deviation << " (" << worst.where << ")\n";
    }
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryRefrigerant, FastTables, testing::ValuesIn(refrigerantNames()), testName);

TEST(FastTables, DewAndBubbleOfAPureFluidAreTheSameAndInvertEachOther) {
    const FastProperties* fast = sharedFastProperties("R134a");
    if (!fast) GTEST_SKIP();
    for (double t = -90; t < 100; t += 7.3) {
        double pd = 0, pb = 0, back = 0;
        ASSERT_TRUE(fast->dewPressure(t, pd));
        ASSERT_TRUE(fast->bubblePressure(t, pb));
        EXPECT_EQ(pd, pb);
        ASSERT_TRUE(fast->dewTemperature(pd, back));
        EXPECT_NEAR(back, t, 1e-9);
    }
}

TEST(FastTables, OutsideTheTablesTheEquationsAnswer) {
    const FastProperties* fast = sharedFastProperties("R134a");
    if (!fast) GTEST_SKIP();
    const FluidModel& model = fast->model();
    double a = 0, b = 0;
    // Close to the critical point, colder than -100 °C and hotter than 180 °C.
    ASSERT_TRUE(fast->dewPressure(101.0, a));
    ASSERT_TRUE(eos::dewPressure(model, 101.0, b));
    EXPECT_EQ(a, b);
    ASSERT_TRUE(fast->dewPressure(-102.0, a));
    ASSERT_TRUE(eos::dewPressure(model, -102.0, b));
    EXPECT_EQ(a, b);
    ASSERT_TRUE(fast->vapourEnthalpy(5.0, 220.0, a));
    ASSERT_TRUE(eos::vapourEnthalpy(model, 5.0, 220.0, b));
    EXPECT_EQ(a, b);
}

TEST(HermiteCurve, ReproducesACubicExactlyAndInvertsIt) {
    std::vector<double> values;
    auto f = [](double x) { return 1.0 + 2.0 * x - 0.5 * x * x + 0.25 * x * x * x; };
    for (int i = 0; i <= 10; ++i) values.push_back(f(0.2 * i));
    const tavrel::props::fast::HermiteCurve curve(0.0, 0.2, values);
    for (double x = 0.0; x <= 2.0; x += 0.013) EXPECT_NEAR(curve(x), f(x), 1e-12) << x;
    double x = 0;
    ASSERT_TRUE(curve.solve(f(1.234), x));
    EXPECT_NEAR(x, 1.234, 1e-12);
    EXPECT_FALSE(curve.solve(f(2.5), x));
}

}  // namespace
