// GWP, safety class and practical limit of every refrigerant, against the published tables.
#include "refrigerants/environment.h"
#include "refrigerants/fluid_factory.h"
#include "refrigerants/mixture/mixture_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tavrel::props::EnvironmentalData;
using tavrel::props::FormatGwp;
using tavrel::props::GwpBasis;

struct Published {
    const char* name;
    double ar4, ar5, ar6;  // 100-year GWP; -1 where published as "<1"; NaN where not checked here
    const char* safetyClass;
    const char* source;
};

// Pure fluids: IPCC AR4 WG1 Table 2.14, AR5 WG1 Table 8.A.1, AR6 WG1 Table 7.SM.7; hydrocarbons
// and ammonia (not listed by the IPCC) from EN 378-1:2016 Annex E; HFOs on the AR4 basis from
// Regulation (EU) No 517/2014 Annex II. Blends: the CO2-equivalent figures (AR4) and the AR5
// figures the refrigerant makers publish on their data sheets, the AR6 figures of the IIR's table
// (Baha and Dupont 2023, "Global warming potential of HFC refrigerants"); safety classes
// ASHRAE 34 / ISO 817. Each figure is checked to within 1 (the sources round to whole numbers).
const Published kPublished[] = {
    {"R32", 675, 677, 771, "A2L", "IPCC"},
    {"R125", 3500, 3170, 3740, "A1", "IPCC"},
    {"R134a", 1430, 1300, 1530, "A1", "IPCC"},
    {"R143a", 4470, 4800, 5810, "A2L", "IPCC"},
    {"R1234yf", 4, -1, 0.501, "A2L", "EU 517/2014 Annex II; IPCC AR5, AR6"},
    {"R1234ze(E)", 7, -1, 1.37, "A2L", "EU 517/2014 Annex II; IPCC AR5, AR6"},
    {"R744", 1, 1, 1, "A1", "IPCC"},
    {"R290", 3, 3, 3, "A3", "EN 378-1 Annex E"},
    {"R600a", 3, 3, 3, "A3", "EN 378-1 Annex E"},
    {"R1270", 2, 2, 2, "A3", "EN 378-1 Annex E"},
    {"R717", 0, 0, 0, "B2L", "EN 378-1 Annex E"},
    {"R22", 1810, 1760, 1960, "A1", "IPCC"},
    {"R404A", 3922, 3943, 4728, "A1", "maker's data sheet (AR4, AR5); IIR (AR6)"},
    {"R407A", 2107, 1923, 2262, "A1", "maker's data sheet (AR4, AR5); IIR (AR6)"},
    {"R407C", 1774, 1624, 1908, "A1", "maker's data sheet (AR4, AR5); IIR (AR6)"},
    {"R410A", 2088, 1924, 2255, "A1", "maker's data sheet (AR4, AR5); IIR (AR6)"},
    {"R448A", 1387, 1273, 1494, "A1", "maker's data sheet (AR4, AR5); IIR (AR6)"},
    {"R449A", 1397, 1282, 1504, "A1", "maker's data sheet (AR4, AR5); IIR (AR6)"},
    {"R452A", 2140, 1945, 2292, "A1", "maker's data sheet (AR4, AR5); IIR (AR6)"},
    {"R452B", 698, 676, 779, "A2L", "maker's data sheet (AR4, AR5); IIR (AR6)"},
    {"R454B", 466, 466, 531, "A2L", "maker's data sheet (AR4, AR5); IIR (AR6)"},
    {"R507A", 3985, 3985, std::nan(""), "A1", "maker's data sheet (AR4, AR5)"},
    {"R513A", 631, 572, 673, "A1", "maker's data sheet (AR4, AR5); IIR (AR6)"},
};

TEST(RefrigerantEnvironment, GwpAndSafetyClassAgreeWithThePublishedFiguresWithinOne) {
    for (const Published& p : kPublished) {
        SCOPED_TRACE(std::string(p.name) + " (" + p.source + ")");
        const auto data = EnvironmentalData(p.name);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->safetyClass, p.safetyClass);
        const double published[] = {p.ar4, p.ar5, p.ar6};
        for (int b = 0; b < tavrel::props::kGwpBasisCount; ++b) {
            const auto& f = data->gwp[b];
            EXPECT_FALSE(f.source.empty());
            if (std::isnan(published[b])) continue;
            if (published[b] < 0) {
                EXPECT_TRUE(f.belowOne) << "basis " << b;
                EXPECT_EQ(FormatGwp(f), "<1");
            } else {
                EXPECT_NEAR(f.value, published[b], published[b] < 10 ? 0.01 : 1.0) << "basis " << b;
            }
        }
    }
}

TEST(RefrigerantEnvironment, EveryRefrigerantHasFiguresAndEveryBlendIsItsComponentsMassWeightedSum) {
    for (const std::string& name : tavrel::props::refrigerantNames()) {
        SCOPED_TRACE(name);
        const auto data = EnvironmentalData(name);
        ASSERT_TRUE(data.has_value());
        EXPECT_FALSE(data->safetyClass.empty());
        const auto* blend = tavrel::props::mixture::findBlend(name);
        if (!blend) {
            EXPECT_TRUE(data->composition.empty());
            continue;
        }
        double percent = 0.0;
        for (const auto& c : blend->components) percent += c.massPercent;
        EXPECT_NEAR(percent, 100.0, 1e-9);
        for (GwpBasis basis : {GwpBasis::AR4, GwpBasis::AR5, GwpBasis::AR6}) {
            double sum = 0.0;
            for (const auto& c : blend->components) {
                const auto component = EnvironmentalData(c.fluid);
                ASSERT_TRUE(component);
                const auto& f = component->gwpOn(basis);
                sum += f.belowOne ? 0.0 : f.value * c.massPercent / 100.0;
            }
            EXPECT_NEAR(data->gwpOn(basis).value, sum, 1e-9);
        }
    }
}

TEST(RefrigerantEnvironment, NamesAreFoundWithoutRegardToCaseAndUnknownNamesGiveNothing) {
    const auto lower = EnvironmentalData("r404a");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->name, "R404A");
    EXPECT_FALSE(EnvironmentalData("R999X"));
    EXPECT_EQ(tavrel::props::GwpValue("R999X", GwpBasis::AR4), -1.0);
    EXPECT_EQ(tavrel::props::GwpValue("R1234yf", GwpBasis::AR5), 0.0);  // "<1" counts as 0
}

TEST(RefrigerantEnvironment, FiguresAreShownAsWholeNumbersOrBelowTenWithThreeDigits) {
    using tavrel::props::GwpFigure;
    EXPECT_EQ(FormatGwp(GwpFigure{3921.6, false, ""}), "3922");
    EXPECT_EQ(FormatGwp(GwpFigure{0.501, false, ""}), "0.501");
    EXPECT_EQ(FormatGwp(GwpFigure{0.0, false, ""}), "0");
    EXPECT_EQ(FormatGwp(GwpFigure{0.0, true, ""}), "<1");
}

TEST(RefrigerantEnvironment, PracticalLimitsWherePublished) {
    // EN 378-1:2016 Annex E, Tables E.1 and E.2, kg/m3.
    const struct {
        const char* name;
        double limit;
    } cases[] = {{"R404A", 0.52}, {"R32", 0.061}, {"R290", 0.008}, {"R744", 0.1}, {"R717", 0.00035}, {"R134a", 0.25}};
    for (const auto& c : cases) {
        const auto data = EnvironmentalData(c.name);
        ASSERT_TRUE(data);
        EXPECT_DOUBLE_EQ(data->practicalLimit, c.limit) << c.name;
        EXPECT_FALSE(data->practicalLimitSource.empty());
    }
}

}  // namespace
