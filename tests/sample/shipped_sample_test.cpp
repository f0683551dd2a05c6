// The shipped sample catalogue: its generated sources are what its physical descriptions give,
// and every code in it follows the maker's own numbering scheme (data/catalogue/README.md).
#include "sample/source_changes.h"
#include "sample/synthesize.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

using json = nlohmann::json;
using tavrel::sample::Synthesis;

// The catalogue is reached from the test data folder by going up two levels and into
// data/catalogue, so TAVREL_TEST_DATA_DIR must be defined at build time at exactly that depth.
const std::filesystem::path kSources = std::filesystem::path(TAVREL_TEST_DATA_DIR) / ".." / ".." / "data" / "catalogue";

json readSource(const std::string& name) {
    // json::parse throws if the file is missing or is not valid JSON, which fails whichever test
    // called readSource.
    std::ifstream in(kSources / name, std::ios::binary);
    return json::parse(in);
}

// The shipped sources are what the descriptions give; when they are not, the failure says what
// moved (which records, which figures, by how much) and asks whether that was meant, because
// regenerating blindly would bake a fault of the engine or the properties into the sample.
TEST(ShippedSample, GeneratedSourcesAreUpToDate) {
    // The sources are synthesized from the same folder they are then compared against, so any edit
    // to a description, or any change in the generator's output, shows up as a difference here.
    const Synthesis s = tavrel::sample::SynthesizeSources(kSources);
    const auto changes = tavrel::sample::CompareSources(kSources, s);
    // The streamed message is evaluated only when the expectation fails, so the change description
    // is built only when there are differences.
    EXPECT_TRUE(changes.empty()) << tavrel::sample::DescribeSourceChanges(changes, "tavrel-cli catalogue synthesize data/catalogue");
}

// The refrigerant letter of each refrigerant, and the supply tag of each supply code.
const std::map<std::string, char> kRefrigerantLetter = {
    {"R404A", 'A'}, {"R507A", 'E'}, {"R449A", 'N'}, {"R134a", 'M'}, {"R407C", 'C'}, {"R410A", 'H'},
    {"R454B", 'B'}, {"R32", 'W'},   {"R290", 'P'},  {"R22", 'L'},   {"R23", 'U'},   {"R744", 'X'}};
// Keys are the integer "supply" codes of the compressor records; a code missing here makes at()
// throw, which fails the test instead of passing it.
const std::map<int, std::string> kSupplyTag = {{1, "405"}, {2, "466"}, {3, "235"}};

TEST(ShippedSample, CompressorCodesTellLineSizeRefrigerantAndSupply) {
    // Group 1 is the line prefix (Q with one of ten letters, P with one of six, or XH/XL), group 2
    // is three digits, group 3 is the refrigerant letter and group 4 is the three-digit supply
    // tag; for example, QA021A-405 gives QA, 021, A and 405.
    const std::regex code(R"((Q[AVERJMHKWU]|P[SCUVMR]|X[HL])([0-9]{3})([A-Z])-([0-9]{3}))");
    std::set<std::string> names;
    for (const auto& c : readSource("compressors.json")) {
        const std::string name = c.at("name");
        std::smatch m;
        // ASSERT stops the test at the first name that does not match, because the group checks
        // below would read an empty match.
        ASSERT_TRUE(std::regex_match(name, m, code)) << name;
        EXPECT_LE(name.size(), 25u);
        // insert's second is false when the name is already in the set, so every repeat is
        // reported.
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        EXPECT_EQ(m[3].str()[0], kRefrigerantLetter.at(c.at("refrigerant"))) << name;
        EXPECT_EQ(m[4].str(), kSupplyTag.at(c.at("supply").get<int>())) << name;
        // Each motor code is one of L, W, S, C or F, then 2, 4 or 6, then A or B, as in L4A.
        for (const auto& motor : c.at("motorCodes")) EXPECT_TRUE(std::regex_match(motor.get<std::string>(), std::regex("[LWSCF][246][AB]"))) << motor;
    }
    // Because the names are collected in a set, this is the number of distinct compressor names.
    EXPECT_EQ(names.size(), 398u);
}

TEST(ShippedSample, UnitCodesNameTheirCompressorAndNetworkBasesCarryTheirKind) {
    std::set<std::string> compressors;
    // Every compressor name is collected first, so that each unit's compressor can be looked up
    // further down.
    for (const auto& c : readSource("compressors.json")) compressors.insert(c.at("name"));
    const std::regex unit(R"((U[CMHLP])-(.+))");
    // Group 1 is the base (group 2, N with S, T or D, then a dash and group 3), and group 4 is the
    // variant; NT-QR021N-NLO gives the base NT-QR021N, QR021N and NLO.
    const std::regex network(R"(((N[STD])-([A-Z0-9]+))-(NO|NLO|N|NL))");
    std::set<std::string> names;
    int networks = 0;
    for (const auto& u : readSource("condensing_units.json")) {
        const std::string name = u.at("name"), family = u.at("family"), compressor = u.at("compressor");
        EXPECT_LE(name.size(), 25u) << name;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        std::smatch m;
        // rfind(..., 0) == 0 is a starts-with test, so only families named "Network..." take this
        // branch.
        if (family.rfind("Network", 0) == 0) {
            ++networks;
            ASSERT_TRUE(std::regex_match(name, m, network)) << name;
            // The compressor name is rebuilt from group 3 plus everything from the compressor's
            // first dash, so QR021N and -405 give QR021N-405; a compressor name with no dash makes
            // substr throw.
            EXPECT_EQ(m[3].str() + compressor.substr(compressor.find('-')), compressor) << name;
            // The network search tells two-step and modulated sets by these letters of the base name.
            const std::string base = m[1];
            const bool twoStep = family.find("two-step") != std::string::npos;
            const bool modulated = family.find("modulated") != std::string::npos;
            // A T anywhere in the base must appear exactly when the family mentions two-step, and
            // a D exactly when it mentions modulated.
            EXPECT_EQ(base.find('T') != std::string::npos, twoStep) << name << " in " << family;
            EXPECT_EQ(base.find('D') != std::string::npos, modulated) << name << " in " << family;
        } else {
            ASSERT_TRUE(std::regex_match(name, m, unit)) << name;
            EXPECT_EQ(m[2].str(), compressor) << name;
        }
        // count is 0 for a name not in compressors.json, so every unit, network or not, must name
        // a listed compressor.
        EXPECT_TRUE(compressors.count(compressor)) << compressor;
    }
    EXPECT_EQ(names.size(), 238u);
    EXPECT_EQ(networks, 120);
}

TEST(ShippedSample, ValveAndMotorCodesAreTheMakersOwn) {
    // The map gives each valve family its code prefix; the two-letter "VF" accepts any
    // three-letter group that begins with VF.
    const std::map<std::string, std::string> lines = {
        {"Thermostatic expansion valves", "VEB"}, {"Electronic expansion valves", "VES"}, {"Solenoid valves", "VSN"},
        {"Evaporating pressure regulators", "VRE"}, {"Crankcase pressure regulators", "VRC"},
        {"Hot-gas bypass regulators", "VRB"}, {"Head pressure control valves", "VRH"}, {"Liquid line filter driers", "VFL"},
        {"Suction line filter driers", "VF"}, {"Suction line ball valves", "VBS"}};
    // Group 1 is V plus two letters, group 2 is two digits and group 3 is the refrigerant letter,
    // so VEB-03A gives VEB, 03 and A.
    const std::regex code(R"((V[A-Z]{2})-([0-9]{2})([A-Z]))");
    std::set<std::string> names;
    for (const auto& v : readSource("valves.json")) {
        const std::string name = v.at("name");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, code)) << name;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        // Checks that the line prefix starts with the prefix of its family; a family missing from
        // the map makes at() throw.
        EXPECT_EQ(m[1].str().rfind(lines.at(v.at("family")), 0), 0u) << name << " in " << v.at("family");
        EXPECT_EQ(m[3].str()[0], kRefrigerantLetter.at(v.at("refrigerant"))) << name;
    }
    EXPECT_EQ(names.size(), 518u);
    std::set<std::string> motors;
    // Motor codes are checked for their form and for repeats only, with no count.
    for (const auto& m : readSource("motor_codes.json")) {
        const std::string motor = m.at("code");
        EXPECT_TRUE(std::regex_match(motor, std::regex("[LWSCF][246][AB]"))) << motor;
        EXPECT_TRUE(motors.insert(motor).second) << motor;
    }
}

}  // namespace
