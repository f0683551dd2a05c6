// The reference heating seasons and the outlet temperatures of the SCOP study.
#include "studies/scop_climates.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel {
namespace {

// EN 14825, table of the reference heating seasons: the bins each season has and the sum of its
// hours as the standard publishes them, with the design and default bivalent temperatures.
struct SeasonCase {
    ScopClimate climate;
    const char* name;
    int coldest, warmest;
    int hours;
    int design, bivalent;
};
const SeasonCase kSeasons[] = {
    {ScopClimate::Average, "Average", -10, 15, 4910, -10, 2},
    {ScopClimate::Cooler, "Cooler", -22, 15, 6446, -22, -7},
    {ScopClimate::Warmer, "Warmer", 2, 15, 3590, 2, 7},
};

TEST(ScopClimates, SeasonsMatchThePublishedSumsAndBins) {
    for (const SeasonCase& s : kSeasons) {
        const ScopClimateRecord& c = ScopClimateRecordOf(s.climate);
        EXPECT_EQ(std::string(c.name), s.name);
        EXPECT_EQ(c.code, static_cast<int>(s.climate));
        EXPECT_EQ(ScopSeasonHours(c), s.hours) << s.name;
        EXPECT_EQ(c.designTemperature, s.design) << s.name;
        EXPECT_EQ(c.defaultBivalent, s.bivalent) << s.name;
        for (int t = kScopFirstBin; t < kScopFirstBin + kScopBins; ++t) {
            const int h = c.hours[static_cast<std::size_t>(t - kScopFirstBin)];
            if (t < s.coldest || t > s.warmest)
                EXPECT_EQ(h, 0) << s.name << " at " << t;
            else
                EXPECT_GT(h, 0) << s.name << " at " << t;
        }
    }
}

TEST(ScopClimates, BoxOrderIsWarmerAverageCooler) {
    const auto all = ScopClimates();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_STREQ(all[0].name, "Warmer");
    EXPECT_STREQ(all[1].name, "Average");
    EXPECT_STREQ(all[2].name, "Cooler");
}

// Single bins of the EN 14825 tables: the first and last of each season and a few in between.
TEST(ScopClimates, SingleBinsOfTheStandard) {
    struct Bin {
        ScopClimate climate;
        int t, hours;
    };
    const Bin kBins[] = {{ScopClimate::Average, -10, 1},  {ScopClimate::Average, 0, 240}, {ScopClimate::Average, 3, 357},
                         {ScopClimate::Average, 15, 74},  {ScopClimate::Cooler, -22, 1},  {ScopClimate::Cooler, -2, 454},
                         {ScopClimate::Cooler, 0, 490},   {ScopClimate::Cooler, 15, 61},  {ScopClimate::Warmer, 2, 3},
                         {ScopClimate::Warmer, 12, 503},  {ScopClimate::Warmer, 15, 294}};
    for (const Bin& b : kBins)
        EXPECT_EQ(ScopClimateRecordOf(b.climate).hours[static_cast<std::size_t>(b.t - kScopFirstBin)], b.hours)
            << ScopClimateRecordOf(b.climate).name << " " << b.t;
}

TEST(ScopOutlet, FixedOutletByApplication) {
    const int expected[] = {35, 45, 55, 65};
    for (int a = 0; a < kScopApplications; ++a) {
        const auto app = static_cast<ScopApplication>(a);
        EXPECT_EQ(ScopFixedOutlet(app), expected[a]);
        EXPECT_EQ(ScopOutletAt(ScopClimate::Cooler, app, false, -20.0), expected[a]);
        EXPECT_EQ(ScopOutletAtPoint(ScopClimate::Warmer, app, false, kScopA), expected[a]);
    }
    EXPECT_STREQ(ScopApplicationText(ScopApplication::VeryHigh), "Very High (65)");
}

// Hand calculations of the straight lines: through A (−7 °C) and B (+2 °C) for the cooler and
// average climates, through B (+2 °C) and C (+7 °C) for the warmer one, rounded to whole degrees.
TEST(ScopOutlet, VariableOutletLines) {
    struct Case {
        ScopClimate climate;
        ScopApplication app;
        double outdoor, outlet;
    };
    const Case kCases[] = {
        {ScopClimate::Average, ScopApplication::High, -7, 52},    // A itself
        {ScopClimate::Average, ScopApplication::High, 2, 42},     // B itself
        {ScopClimate::Average, ScopApplication::High, -15, 61},   // 52 + 8/9 × 10 = 60.9
        {ScopClimate::Average, ScopApplication::High, -10, 55},   // 52 + 3/9 × 10 = 55.3
        {ScopClimate::Average, ScopApplication::Low, 5, 29},      // 34 − 12/9 × 4 = 28.7
        {ScopClimate::Cooler, ScopApplication::High, -22, 56},    // 44 + 15/9 × 7 = 55.7
        {ScopClimate::Cooler, ScopApplication::VeryHigh, -20, 63},// 50 + 13/9 × 9 = 63
        {ScopClimate::Warmer, ScopApplication::High, -7, 71},     // 55 + 9/5 × 9 = 71.2
        {ScopClimate::Warmer, ScopApplication::High, 7, 46},      // C itself
        {ScopClimate::Warmer, ScopApplication::Low, 0, 37},       // 35 + 2/5 × 4 = 36.6
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ScopOutletAt(c.climate, c.app, true, c.outdoor), c.outlet)
            << ScopClimateRecordOf(c.climate).name << " " << ScopApplicationText(c.app) << " at " << c.outdoor;
}

TEST(ScopOutlet, TablePointsAndTheWarmerClimateWithoutA) {
    EXPECT_EQ(ScopOutletAtPoint(ScopClimate::Average, ScopApplication::High, true, kScopA), 52);
    EXPECT_EQ(ScopOutletAtPoint(ScopClimate::Average, ScopApplication::High, true, kScopD), 30);
    EXPECT_EQ(ScopOutletAtPoint(ScopClimate::Cooler, ScopApplication::Medium, true, kScopC), 30);
    EXPECT_EQ(ScopOutletAtPoint(ScopClimate::Warmer, ScopApplication::VeryHigh, true, kScopD), 39);
    // No A in the warmer table: the line through B and C at −7 °C, 65 + 9/5 × 12 = 86.6.
    EXPECT_EQ(ScopOutletAtPoint(ScopClimate::Warmer, ScopApplication::VeryHigh, true, kScopA), 87);
    EXPECT_TRUE(ScopVariableOutletUsesBC(ScopClimate::Warmer));
    EXPECT_FALSE(ScopVariableOutletUsesBC(ScopClimate::Average));
    EXPECT_FALSE(ScopVariableOutletUsesBC(ScopClimate::Cooler));
}

}  // namespace
}  // namespace tavrel
