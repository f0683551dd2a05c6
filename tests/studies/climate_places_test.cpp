// The shipped climate places against the climate normals they are made from.
#include "studies/climate_sources.h"
#include "studies/places.h"

#include "engine/sepr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <sstream>

namespace tavrel {
namespace {

const std::string kSourceRoot = std::string(TAVREL_TEST_DATA_DIR) + "/../..";

const ClimateNormalsFile& normals() {
    static ClimateNormalsFile file = [] {
        ClimateNormalsFile f;
        std::string error;
        EXPECT_TRUE(ReadClimateNormals(kSourceRoot + "/data/climate/normals.json", f, error)) << error;
        return f;
    }();
    return file;
}

double annualMean(const ClimateNormals& n) { return std::accumulate(n.mean.begin(), n.mean.end(), 0.0) / 12; }

// The synthetic years reproduce every monthly mean of the normals (0.3 K).
TEST(ClimatePlaces, SyntheticYearsReproduceTheMonthlyNormals) {
    ASSERT_GE(normals().places.size(), 20u);
    for (const auto& n : normals().places)
        for (int y = 0; y < normals().synthesis.years; ++y) {
            const auto hourly = SynthesizeHourlyYear(n, normals().synthesis.seed + static_cast<std::uint64_t>(y));
            ASSERT_EQ(hourly.size(), 8760u);
            const auto means = MonthlyMeans(hourly);
            for (std::size_t m = 0; m < 12; ++m) EXPECT_NEAR(means[m], n.mean[m], 0.3) << n.name << " month " << m + 1;
        }
}

TEST(ClimatePlaces, TheSameSeedGivesTheSameYear) {
    const auto& n = normals().places.front();
    EXPECT_EQ(SynthesizeHourlyYear(n, 7), SynthesizeHourlyYear(n, 7));
    EXPECT_NE(SynthesizeHourlyYear(n, 7), SynthesizeHourlyYear(n, 8));
}

// The committed places file is what the generator makes of the committed normals.
TEST(ClimatePlaces, TheCataloguePlacesFileIsTheGeneratorsOutput) {
    std::ifstream in(kSourceRoot + "/data/catalogue/places.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), PlacesJsonText(PlacesFromNormals(normals())))
        << "run: tavrel-cli places synthesize data/climate/normals.json -o data/catalogue/places.json";
}

// Every shipped place (the program folder's place file) is a whole year of ascending bins.
TEST(ClimatePlaces, EveryShippedPlaceIsAWholeYearOfAscendingBinsWithoutGaps) {
    std::string note;
    const auto places = LoadProgramPlaces(&note);
    EXPECT_EQ(note, "");
    ASSERT_GE(places.size(), 21u);
    int cold = 0;
    for (const auto& p : places) {
        EXPECT_EQ(PlaceProblems(p.record()), "") << p.name();
        EXPECT_EQ(p.yearHours(), 8760) << p.name();
        // Hours below -10 °C: the bins below it and half of the bin centred on it.
        double belowMinus10 = 0;
        for (int b = 1; b <= p.binsInUse(); ++b)
            if (p.temperature(b) < -10)
                belowMinus10 += p.totalHours(b);
            else if (p.temperature(b) == -10)
                belowMinus10 += p.totalHours(b) / 2.0;
        if (belowMinus10 >= 500) ++cold;
    }
    EXPECT_GE(cold, 3) << "places with many hours below -10 °C for the heat pumps";
    EXPECT_NE(FindPlace(places, "EU reference"), nullptr);
}

// The mean of the bin temperatures weighted by their hours stays near the annual normal: the
// 5 K bins lose little of the year's warmth.
TEST(ClimatePlaces, BinnedYearsKeepTheAnnualMean) {
    for (const auto& n : normals().places) {
        const db::PlaceRecord p = SynthesizePlace(n, normals().synthesis);
        double sum = 0;
        for (std::size_t b = 0; b < 12; ++b) sum += p.temperature[b] * (p.dayHours[b] + p.nightHours[b]);
        EXPECT_NEAR(sum / 8760, annualMean(n), 0.6) << n.name;
        EXPECT_EQ(p.name, n.name);
    }
}

// The reference place holds the SEPR's annual hours, folded into 5 K bins, half by day.
TEST(ClimatePlaces, TheReferencePlaceFoldsTheSeprBinHours) {
    const db::PlaceRecord p = SeprReferencePlace();
    EXPECT_EQ(PlaceProblems(p), "");
    const auto& hours = SeprBinHours();
    for (std::size_t b = 0; b < 12; ++b) {
        if (p.dayHours[b] + p.nightHours[b] == 0) continue;
        const double centre = p.temperature[b];
        double expected = 0;
        for (int j = 0; j < kSeprBins; ++j) {
            const double t = kSeprFirstBin + j;
            // The lowest bin also holds what lies below it.
            if ((t > centre - 2.5 && t < centre + 2.5) || (b == 0 && t < centre)) expected += hours[static_cast<std::size_t>(j)];
        }
        EXPECT_NEAR(p.dayHours[b] + p.nightHours[b], expected, 1.0) << centre;
        EXPECT_LE(std::abs(p.dayHours[b] - p.nightHours[b]), 1) << centre;
    }
}

TEST(ClimatePlaces, BinningRoundsByLargestRemainderAndKeepsTwelveBins) {
    // Remainders of 0.6, 0.6, 0.4 and 0.4 h: the two largest get the two hours still missing.
    db::PlaceRecord p = BinHours("X", {{0, 2.6, 2.6}, {5, 2.4, 0.4}}, 8);
    EXPECT_EQ(p.dayHours[0] + p.nightHours[0] + p.dayHours[1] + p.nightHours[1], 8);
    EXPECT_EQ(p.dayHours[0], 3);
    EXPECT_EQ(p.nightHours[0], 3);
    EXPECT_EQ(p.dayHours[1], 2);
    EXPECT_EQ(p.nightHours[1], 0);
    // Fourteen filled bins: the two with the fewest hours at an end fold into the end bins.
    std::vector<std::array<double, 3>> wide;
    for (int k = -6; k <= 7; ++k) wide.push_back({5.0 * k, k == 7 ? 1.0 : 100.0, 100.0});
    p = BinHours("W", wide, 2000);
    EXPECT_EQ(p.temperature[0], -30.0f);
    EXPECT_EQ(p.temperature[11], 25.0f);
    EXPECT_EQ(PlaceProblems(p), "the hours sum to 2000, not 8760");
    // Temperatures in the middle of a bin's range go to the nearest multiple of 5.
    p = BinHours("M", {{-2.4, 1, 0}, {2.4, 1, 0}, {2.6, 0, 1}}, 3);
    EXPECT_EQ(p.temperature[0], 0.0f);
    EXPECT_EQ(p.dayHours[0], 2);
    EXPECT_EQ(p.temperature[1], 5.0f);
}

}  // namespace
}  // namespace tavrel
