// Every study rates at the control it states, on its own copies: over a fixed-speed, a modulated, a
// digital and a variable-speed compressor of the shipped catalogue, the seasonal efficiency, the
// chiller part-load study and the pack candidates give the same figures whether the catalogue model
// is as the catalogue built it or carries a speed and a loading another window left on it, and
// leave that speed and loading as they were. The heat-pump season equals the command line's.
#include "command_line.h"
#include "engine/comp_fixture.h"
#include "engine/heat_pump.h"
#include "engine/rating.h"
#include "iplv_fixture.h"
#include "studies/hp_season.h"
#include "studies/pack.h"
#include "studies/places.h"
#include "studies/seasonal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace tavrel {
namespace {

struct Product {
    const char* name;
    double evap, cond;  // °C, of the seasonal case
};
const Product kProducts[] = {
    {"QR021A-405", -10, 40},  // fixed speed
    {"PM074M-405", -10, 40},  // continuous modulation
    {"QM070A-405", -10, 40},  // digital: modulation between data sets
    {"QV033H-405", 5, 45},    // variable speed
};

TComp* compressorNamed(const std::string& name) {
    auto& shipped = testing::shippedCatalogue();
    for (const auto& c : shipped.models->compressors())
        if (c->name() == name && c->supply() != nullptr && c->supply()->code == 1) return c.get();
    return nullptr;
}

// What the studies give for one compressor.
struct Figures {
    int seasonalStatus = 0;
    double seasonal = 0;
    std::vector<double> binCapacities, binSpeeds;
    int loading = 0;
    std::string iplvLabel;
    std::array<double, 4> iplvCapacities{}, iplvSpeeds{};
    std::vector<double> packCapacities;
    bool operator==(const Figures&) const = default;
};

Figures studiesOf(TComp& comp, const TConditions& c, const Tplace& place, int loading) {
    Figures f;
    const double full = Rate(comp, {c, 0, RatingControl::FullLoad()}).GetValue(1);
    SeasonalInput s;
    s.product = &comp;
    s.place = &place;
    s.conditions = c;
    s.conditions.capacity = 0.6 * full;
    s.loadingPercent = loading;
    s.minCondensing = MinimumCondensingFor(comp, 30);
    const SeasonalResult r = CalculateSeasonal(s);
    f.seasonalStatus = r.status;
    f.seasonal = r.seasonalEfficiency;
    for (const SeasonalBin& b : r.bins) {
        f.binCapacities.push_back(b.capacity);
        f.binSpeeds.push_back(b.speed);
    }
    f.loading = r.loadingPercent;

    const IplvResult i = CalculateIplv(testing::ChillerInput(comp));
    f.iplvLabel = i.label;
    for (std::size_t k = 0; k < 4; ++k) {
        f.iplvCapacities[k] = i.points[k].capacity;
        f.iplvSpeeds[k] = i.points[k].speed;
    }
    for (const PackCandidate& p : RatePackCandidates({&comp}, c, 0)) f.packCapacities.push_back(p.capacity);
    return f;
}

TEST(StudyControl, StudiesIgnoreWhatAnotherWindowLeftOnTheCatalogueModel) {
    auto& shipped = testing::shippedCatalogue();
    if (!shipped.problem.empty()) GTEST_SKIP() << shipped.problem;
    const std::vector<Tplace> places = LoadProgramPlaces();
    const Tplace* place = FindPlace(places, "London");
    ASSERT_NE(place, nullptr);
    for (const Product& p : kProducts) {
        SCOPED_TRACE(p.name);
        TComp* comp = compressorNamed(p.name);
        ASSERT_NE(comp, nullptr);
        ASSERT_NE(comp->refrigerant(), nullptr);
        const TConditions c = testing::conditionsFor(*comp->refrigerant(), p.evap, p.cond, 10, 0);
        const float speed = comp->speed();
        const int modulation = comp->modulationPercent();

        const Figures clean = studiesOf(*comp, c, *place, 100);
        // Another window matched an odd part load and left it on the model.
        if (comp->IsVariableSpeed()) comp->SetSpeed(74.0f);
        if (comp->IsModulated()) comp->SetModulation(63);
        const float leftSpeed = comp->speed();
        const int leftModulation = comp->modulationPercent();
        const Figures left = studiesOf(*comp, c, *place, 100);
        EXPECT_EQ(comp->speed(), leftSpeed);
        EXPECT_EQ(comp->modulationPercent(), leftModulation);
        comp->SetSpeed(speed);
        comp->SetModulation(modulation);
        EXPECT_TRUE(clean == left) << "the figures depend on the model's leftover control";

        EXPECT_GE(clean.seasonalStatus, 0);
        EXPECT_GT(clean.seasonal, 0);
        ASSERT_EQ(clean.packCapacities.size(), 1u);
        if (comp->IsModulated()) {
            EXPECT_EQ(clean.loading, 100);
            // At a loading typed for the study the product gives less in every bin.
            const Figures part = studiesOf(*comp, c, *place, 75);
            EXPECT_EQ(part.loading, 75);
            ASSERT_EQ(part.binCapacities.size(), clean.binCapacities.size());
            for (std::size_t b = 0; b < part.binCapacities.size(); ++b) {
                if (clean.binCapacities[b] > 0) {
                    EXPECT_LT(part.binCapacities[b], clean.binCapacities[b]) << b;
                }
            }
        } else {
            EXPECT_EQ(clean.loading, 0);
        }
        if (comp->IsVariableSpeed()) {
            // Seasonal: each bin at the speed that meets the design load; chiller: each point at
            // the speed that meets its share, falling with the load, never above the full load's.
            for (double s : clean.binSpeeds) EXPECT_GT(s, 0);
            EXPECT_EQ(clean.iplvSpeeds[0], FullLoadSpeed(*comp));
            for (std::size_t k = 1; k < 4; ++k) {
                EXPECT_GT(clean.iplvSpeeds[k], 0) << k;
                EXPECT_LE(clean.iplvSpeeds[k], clean.iplvSpeeds[k - 1]) << k;
            }
            EXPECT_LT(clean.iplvSpeeds[3], clean.iplvSpeeds[0]);
            for (std::size_t k = 1; k < 4; ++k) EXPECT_GE(clean.iplvCapacities[k], 0.0) << k;
            EXPECT_NE(clean.iplvLabel.find("Hz"), std::string::npos) << clean.iplvLabel;
        } else {
            for (double s : clean.binSpeeds) EXPECT_EQ(s, 0);
            for (double s : clean.iplvSpeeds) EXPECT_EQ(s, 0);
        }
    }
}

// The heat-pump season of every variable-speed heat pump equals tavrel-cli hp-season, whatever
// speed the catalogue heat pump carries.
TEST(StudyControl, HeatPumpSeasonEqualsTheCommandLine) {
    auto& shipped = testing::shippedCatalogue();
    if (!shipped.problem.empty()) GTEST_SKIP() << shipped.problem;
    const std::string tool = testing::cliPath();
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not built";
    const std::vector<Tplace> places = LoadProgramPlaces();
    const Tplace* place = FindPlace(places, "Oslo");
    ASSERT_NE(place, nullptr);
    const auto pumps = shipped.heatPumpsOf('A', true);
    if (pumps.empty()) GTEST_SKIP() << "no variable-speed heat pump";
    THeatPump* hp = pumps.front();
    HpSeasonInput in;
    in.heatPump = hp;
    in.place = place;
    in.heatWater = 35;
    in.demand = 12;
    const float speed = hp->speed();
    hp->SetSpeed(67.0f);
    const HpSeasonResult r = CalculateHpSeason(in);
    hp->SetSpeed(speed);
    ASSERT_EQ(r.status, 0) << r.error;
    const std::string out = testing::commandOutput(tool + " --json hp-season --model " + testing::shellQuoted(hp->name()) +
                                                   " --place Oslo --outlet 35 --design-load 12 2>/dev/null");
    const nlohmann::json doc = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << out;
    EXPECT_NEAR(doc["scop"].get<double>(), r.scop, 1e-12 * r.scop);
    ASSERT_EQ(doc["bins"].size(), r.bins.size());
    for (std::size_t b = 0; b < r.bins.size(); ++b) {
        EXPECT_EQ(doc["bins"][b]["heating"]["speed"].get<double>(), r.bins[b].heating.speed) << b;
        EXPECT_NEAR(doc["bins"][b]["heating"]["capacity"].get<double>(), r.bins[b].heating.capacity, 1e-12) << b;
    }
    EXPECT_EQ(doc["unmet"].size(), r.unmet.size());
}

}  // namespace
}  // namespace tavrel
