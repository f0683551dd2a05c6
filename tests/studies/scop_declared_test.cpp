// The SCOP bin method over declared points, against hand calculations: the season's hours are
// typed here from EN 14825 (average heating season) rather than taken from the study's table.
#include "core/scientific_text.h"
#include "scop_fixture.h"
#include "studies/scop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace tavrel {
namespace {

// EN 14825 average heating season, −10 … +15 °C.
const int kAverage[] = {1, 25, 23, 24, 27, 68, 91, 89, 165, 173, 240, 280, 320, 357, 356, 303, 330, 326, 348, 335, 315, 215, 169, 151, 105, 74};

ScopInput Declared(double capacity, double cop, double tol) {
    ScopInput in;
    in.climate = ScopClimate::Average;
    in.designLoad = 10;
    in.bivalent = -10;
    in.tol = tol;
    in.cc = 1;
    for (auto& p : in.declared) p = {capacity, cop};
    in.declaredF = true;
    return in;
}

// Demand of the average season at t: 10 kW × (t − 16) / (−10 − 16).
double demand(int t) { return 10.0 * (t - 16) / (-26.0); }


// Constant COP, Cc = 1 and capacity to spare everywhere: every bin runs at that COP, SCOPon is it.
TEST(ScopDeclared, ConstantCopWithoutBackupIsThatCop) {
    const ScopResult r = CalculateScop(Declared(100, 3.25, -10));
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_NEAR(r.scopOn, 3.25, 1e-12);
    EXPECT_EQ(r.directShare, 0.0);
    for (const ScopPoint& p : r.points) EXPECT_NEAR(p.copBin, p.cop, 1e-12 * p.cop);
}

// Bins below TOL = −5 °C are covered wholly by the backup heater (COP 1):
// SCOPon = Σ h·D / (Σ_{t ≥ −5} h·D / 3 + Σ_{t < −5} h·D).
TEST(ScopDeclared, BinsBelowTolAreAllBackup) {
    ScopInput in = Declared(100, 3, -5);
    in.bivalent = -5;  // never below the operating limit
    const ScopResult r = CalculateScop(in);
    ASSERT_EQ(r.status, 0) << r.error;
    double heat = 0, power = 0, backup = 0;
    for (int i = 0; i < 26; ++i) {
        const int t = -10 + i;
        const double hd = kAverage[i] * demand(t);
        heat += hd;
        power += t < -5 ? hd : hd / 3;
        if (t < -5) backup += hd;
    }
    EXPECT_NEAR(r.scopOn, heat / power, 1e-12);
    EXPECT_NEAR(r.directShare, 100 * backup / heat, 1e-10);
    for (const ScopBin& b : r.bins) {
        if (b.temperature >= -5 || b.hours == 0) continue;
        EXPECT_EQ(b.capacity, 0.0) << b.temperature;
        EXPECT_EQ(b.backup, b.demand) << b.temperature;
    }
}

// Cycling: with Cc = 0.9 and a capacity of 20 kW a point at part load CR = Ph / 20 has
// COPbin = COP · CR / (0.9 CR + 0.1) and CAP = (20 / COP) · COPbin.
TEST(ScopDeclared, CyclingDegradesThePoints) {
    ScopInput in = Declared(20, 4, -10);
    in.cc = 0.9;
    const ScopResult r = CalculateScop(in);
    ASSERT_EQ(r.status, 0) << r.error;
    const ScopPoint& b = r.points[kScopB];
    const double ph = 10.0 * 14 / 26, cr = ph / 20;
    EXPECT_NEAR(b.load, ph, 1e-12);
    EXPECT_NEAR(b.cr, cr, 1e-12);
    EXPECT_NEAR(b.copBin, 4 * cr / (0.9 * cr + 0.1), 1e-12);
    EXPECT_NEAR(b.cap, 5 * b.copBin, 1e-12);
}

// The log: hours sum to the season's, "Net Power" is energy (hours × backup added per hour), and
// SCOPon recomputed from the columns agrees.
TEST(ScopDeclared, LogColumns) {
    ScopInput in = Declared(8, 3, -7);
    in.declared[kScopA] = {6, 2.5};
    in.declared[kScopE] = {5, 2.2};
    in.bivalent = -3;
    in.declared[kScopF] = {7, 2.7};
    in.cc = 0.9;
    const ScopResult r = CalculateScop(in);
    ASSERT_GE(r.status, 0) << r.error;
    const auto rows = testing::ScopLogBins(ScopLogText(in, r, "declared"));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kScopBins));
    double hours = 0, heat = 0, power = 0;
    for (const auto& c : rows) {
        ASSERT_EQ(c.size(), 10u);
        const double h = c[2], d = c[3], e = c[5], cop = c[6];
        hours += h;
        if (h == 0) continue;
        heat += h * d;
        power += h * ((d - e > 0 ? (d - e) / cop : 0) + e);
        if (cop > 0) {
            EXPECT_NEAR(c[9], h * d / cop + h * e, 1e-9 * c[9]) << "net power at " << c[1];
        }
    }
    EXPECT_EQ(hours, 4910);
    EXPECT_NEAR(heat / power, r.scopOn, 1e-9 * r.scopOn);
    EXPECT_GT(r.directShare, 0.0);
}

// The bivalent temperature where the load line meets the capacities of A to D, by hand.
TEST(ScopDeclared, BivalentFromLoad) {
    struct Case {
        const char* what;
        double loads[4], capacities[4];
        double tbiv;
    };
    const Case kCases[] = {
        // Shortfalls 2, 1, −1, −2: between B (1) and C (−1), 2 + 5 × 1/2.
        {"between B and C", {10, 8, 6, 4}, {8, 7, 7, 6}, 4.5},
        {"exactly at C", {10, 8, 6, 4}, {8, 7, 6, 6}, 7},
        {"short at D: on along C-D", {10, 8, 6, 5}, {3, 3, 3, 3}, 12 + 5 * 2.0 / (3 - 2)},
        {"short at D, equal shortfalls: D", {10, 8, 6, 5}, {3, 3, 3, 2}, 12},
        {"spare at A: back along A-B", {10, 8, 6, 4}, {11, 10, 9, 8}, -7 - 9 * 1.0 / (2 - 1)},
        {"spare at A, equal shortfalls: A", {10, 8, 6, 4}, {11, 9, 9, 8}, -7},
        {"exactly at A", {10, 8, 6, 4}, {10, 9, 9, 8}, -7},
    };
    for (const Case& c : kCases) {
        std::array<ScopPoint, kScopPoints> p{};
        for (int i = 0; i < 4; ++i) {
            p[static_cast<std::size_t>(i)].temperature = kScopPointTemperatures[static_cast<std::size_t>(i)];
            p[static_cast<std::size_t>(i)].load = c.loads[i];
            p[static_cast<std::size_t>(i)].capacity = c.capacities[i];
        }
        const double tbiv = ScopBivalentFromLoad(p);
        EXPECT_TRUE(std::isfinite(tbiv)) << c.what;
        EXPECT_NEAR(tbiv, c.tbiv, 1e-12) << c.what;
    }
}

// F replaces the neighbour on the bin's side of the bivalent temperature; at Tbiv itself the
// value is F's; past D the line through C and D when Tbiv lies at or below D.
TEST(ScopDeclared, InterpolationAroundTheBivalentPoint) {
    ScopResult r;
    r.tol = -10;
    r.tbiv = 4;
    const double temps[] = {-7, 2, 7, 12, -10, 4};
    const double caps[] = {7, 10, 12, 14, 6, 20};
    for (int i = 0; i < kScopPoints; ++i) {
        ScopPoint& p = r.points[static_cast<std::size_t>(i)];
        p.used = true;
        p.temperature = temps[i];
        p.cap = caps[i];
    }
    EXPECT_DOUBLE_EQ(ScopValueAt(r, 4, true), 20);                  // F
    EXPECT_DOUBLE_EQ(ScopValueAt(r, 3, true), 10 + (20 - 10) / 2.0);  // between B and F
    EXPECT_DOUBLE_EQ(ScopValueAt(r, 5, true), 20 + (12 - 20) / 3.0);  // between F and C
    EXPECT_DOUBLE_EQ(ScopValueAt(r, 0, true), 7 + 3 * 7 / 9.0);       // between A and B
    EXPECT_DOUBLE_EQ(ScopValueAt(r, -9, true), 6 + 1 * 1 / 3.0);      // between E and A
    EXPECT_DOUBLE_EQ(ScopValueAt(r, 14, true), 14 + 2 * 2 / 5.0);     // C-D extended
    EXPECT_EQ(ScopValueAt(r, -11, true), 0.0);                        // below TOL
    // Tbiv at D: the C-D line past D, never 0/0.
    r.tbiv = 12;
    r.points[kScopF].temperature = 12;
    EXPECT_DOUBLE_EQ(ScopValueAt(r, 14, true), 14 + 2 * 2 / 5.0);
    // Tbiv above D: the line through D and F.
    r.tbiv = 14;
    r.points[kScopF].temperature = 14;
    EXPECT_DOUBLE_EQ(ScopValueAt(r, 13, true), 14 + (20 - 14) / 2.0);
    // TOL above A: E replaces A.
    r.tbiv = 4;
    r.points[kScopF].temperature = 4;
    r.tol = -4;
    r.points[kScopE].temperature = -4;
    EXPECT_DOUBLE_EQ(ScopValueAt(r, -1, true), 6 + 3 * (10 - 6) / 6.0);
    EXPECT_EQ(ScopValueAt(r, -5, true), 0.0);
}

TEST(ScopDeclared, BadInputIsAnErrorWithoutNumbers) {
    struct Case {
        const char* what;
        void (*change)(ScopInput&);
        int status;
    };
    const Case kCases[] = {
        {"Cc below 0.9", [](ScopInput& in) { in.cc = 0.5; }, scop_status::kBadInput},
        {"Cc not a number", [](ScopInput& in) { in.cc = std::nan(""); }, scop_status::kBadInput},
        {"no design load", [](ScopInput& in) { in.designLoad = 0; }, scop_status::kNoDesignLoad},
        {"TOL below −29", [](ScopInput& in) { in.tol = -35; }, scop_status::kBadInput},
        {"Tbiv at 16", [](ScopInput& in) { in.bivalent = 16; }, scop_status::kBadInput},
        {"negative COP", [](ScopInput& in) { in.declared[kScopC].cop = -1; }, scop_status::kBadInput},
    };
    for (const Case& c : kCases) {
        ScopInput in = Declared(10, 3, -10);
        c.change(in);
        const ScopResult r = CalculateScop(in);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_FALSE(r.calculated) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_EQ(r.scopOn, 0.0) << c.what;
        const std::string log = ScopLogText(in, r, "x");
        EXPECT_NE(log.find("Error"), std::string::npos) << c.what;
        EXPECT_EQ(log.find("Bin\t"), std::string::npos) << c.what;
    }
}

}  // namespace
}  // namespace tavrel
