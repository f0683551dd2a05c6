// The sample-range generator on a small source folder written here: one scroll series in two
// refrigerants, condensing and network units on it, a valve family and a heat pump. What the
// names become, that the records are numbered and reproducible, what is written, and that every
// mistake names the file and the field.
#include "sample/numbers.h"
#include "sample/source_node.h"
#include "sample/synthesize.h"

#include "core/scratch_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using tavrel::sample::SampleError;
using tavrel::sample::Synthesis;
using tavrel::sample::SynthesizeSources;
using tavrel::sample::UpdateSources;
using tavrel::testing_support::ScratchFolder;
using json = nlohmann::json;

// One series, codes 16 and 21, in R404A (A) and in R449A (N, borrowing the R404A envelope), on a
// single supply with suffix 405; this yields four compressors, and the technical lists hold one
// entry per code, so 7/8 and 5/8 go to code 21.
const char* kScroll = R"({"family": "Scroll refrigeration",
 "series": [{"name": "QR{code:03}{letter}-{suffix}", "codes": [16, 21], "codeIs": "kBtu/h",
   "reference": {"evap": -10, "cond": 45}, "application": ["MT"],
   "data": {"kind": 2, "units": "W", "ratingSuctionGasTemp": 20, "ratingSubcooling": 0, "ratingCode": 1},
   "physics": {"volumetric": {"eta0": 0.98, "slope": 0.012},
               "isentropic": {"peak": 0.72, "designRatio": 4.5, "curvature": 0.1},
               "motor": {"efficiency": 0.88, "powerFactor": 0.82}},
   "refrigerants": [{"refrigerant": "R404A", "letter": "A"}, {"refrigerant": "R449A", "letter": "N", "envelope": "R404A"}],
   "envelopes": {"R404A": [{"slot": 1, "type": "Standard", "lower": [[-30, 20], [-30, 45], [-20, 55]],
                            "upper": [[0, 20], [10, 30], [10, 55]]}]},
   "supplies": [{"supply": 1, "motor": ["L4A"], "suffix": "405"}],
   "technical": {"oil": [1.0, 1.5], "weight": [25, 32], "suction": ["3/4", "7/8"], "discharge": ["1/2", "5/8"]},
   "accessories": {"included": [1001]}, "drawing": "Drawings\\files\\QR021A.pdf"}]})";

// The "Units" family puts UC- before each R404A compressor of the series, giving two units; the
// two-step network family takes only QR021N and makes one unit per variant, giving four more, or
// six in all.
const char* kUnits = R"({"families": [
  {"family": "Units", "name": "UC-{compressor}", "application": "MT",
   "compressors": [{"family": "Scroll refrigeration", "series": "QR{code:03}{letter}-{suffix}", "refrigerants": ["R404A"]}],
   "designDifference": 12, "fanPower": {"perKW": 25, "minimum": 70}, "erpKind": 2},
  {"family": "Network units, two-step", "name": "NT-{compressorBase}-{variant}", "application": "MT",
   "variants": ["NO", "NLO", "N", "NL"],
   "compressors": [{"family": "Scroll refrigeration", "series": "QR{code:03}{letter}-{suffix}", "models": ["QR021N"]}],
   "designDifference": 12, "fanPower": {"perKW": 25, "minimum": 70}}]})";

// The first code, 3, is padded to two digits, which gives VEB-03A and "orifice 03"; the mistakes
// test turns this kind into two letters.
const char* kValves = R"({"refrigerants": [{"refrigerant": "R404A", "letter": "A"}],
 "families": [{"family": "Expansion valves", "kind": "T", "name": "VEB-{code:02}{letter}", "secondName": "orifice {code:02}",
   "firstCode": 3, "step": 1.4, "table": {"evaporating": -45, "liquid": 10, "columns": 13, "rows": 11},
   "connections": ["3/8", "1/2"]}]})";

const char* kHeatPumps = R"({"heatPumps": [{"family": "Models Series B1", "source": "ground", "name": "B1-{kW}-{refrigerant}",
  "compressors": {"family": "Scroll refrigeration", "series": "QR{code:03}{letter}-{suffix}", "refrigerants": ["R404A"]},
  "auxPower": {"perKW": 0.025, "minimum": 0.08}, "superheat": 5, "subcooling": 3,
  "evaporator": {"e1": 0.2, "e2": 8, "eMin": 3, "eMax": 10}, "condenser": {"c1": 0.08, "c2": 0.2, "cMin": 2, "cMax": 8}}]})";

// A complete small source folder; `edit` changes one file's text before it is written.
void writeSources(const ScratchFolder& f, const std::function<void(const std::string&, std::string&)>& edit = {}) {
    // Paths are relative to the scratch folder; index.json names the other physics files and marks
    // QR021N-405 as featured, which the performance test expects to find first.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"catalogue.json", R"({"name": "Generator test", "date": "2025-06-02"})"},
        {"families.json", R"([{"number": 2, "name": "Scroll refrigeration", "kind": "C", "letter": "S", "rangeCode": 2},
            {"number": 20, "name": "Units", "kind": "U", "letter": "S", "rangeCode": 1},
            {"number": 23, "name": "Network units, two-step", "kind": "U", "letter": "N", "rangeCode": 12},
            {"number": 40, "name": "Expansion valves", "kind": "V", "letter": "T", "rangeCode": 1}])"},
        {"refrigerants.json", R"([{"number": 1, "name": "R404A", "glide": "N", "isentropicExponent": 1.12},
            {"number": 31, "name": "R449A", "glide": "M", "isentropicExponent": 1.14}])"},
        {"supplies.json", R"([{"code": 1, "name": "380-420V/3/50Hz", "frequency": 50, "voltage": 400, "phases": 3}])"},
        {"envelope_types.json", R"([{"code": 1, "name": "Standard", "class": 1, "flag": 1, "limit": 30}])"},
        {"motor_codes.json", R"([{"number": 1, "code": "L4A", "supply": "380-420V/3/50Hz", "voltage": "400", "current": 10.0}])"},
        {"headings.json", R"([{"number": 1, "prefix": "M"}, {"number": 2, "prefix": "M"}, {"number": 3, "prefix": "M"},
            {"number": 4, "prefix": "M"}, {"number": 5, "prefix": "M"}, {"number": 11, "prefix": "E"},
            {"number": 12, "prefix": "E"}, {"number": 20, "prefix": "A"}, {"number": 31, "prefix": "V"},
            {"number": 32, "prefix": "V"}])"},
        {"physics/index.json", R"({"compressors": ["scroll.json"], "units": "units.json", "valves": "valves.json",
            "heatPumps": "heat_pumps.json", "featured": ["QR021N-405"], "steps": {"evap": 5, "cond": 5}})"},
        {"physics/scroll.json", kScroll},
        {"physics/units.json", kUnits},
        {"physics/valves.json", kValves},
        {"physics/heat_pumps.json", kHeatPumps},
    };
    // The structured binding takes each pair by value, so edit can change text even though files
    // is const, and only the copy that gets written is changed.
    for (auto [name, text] : files) {
        // An empty std::function tests false, so the default edit writes every file as it stands.
        if (edit) edit(name, text);
        f.write(name, text);
    }
}

std::vector<std::string> namesIn(const Synthesis& s, const std::string& file, const char* key = "name") {
    std::vector<std::string> out;
    // Each generated file is parsed as a JSON array and the string at key is taken from every
    // record in order; at() throws if the file was not generated or a record lacks the key.
    for (const auto& r : json::parse(s.files.at(file))) out.push_back(r.at(key).get<std::string>());
    return out;
}

// One synthesis of the small folder, shared by the tests that only read it.
const Synthesis& small() {
    // A function-local static is built on the first call only, so all the reading tests share one
    // synthesis; the scratch folder is local to the lambda, so the tests read only the returned
    // Synthesis.
    static const Synthesis s = [] {
        ScratchFolder f;
        writeSources(f);
        return SynthesizeSources(f.path());
    }();
    return s;
}

// {key:0N} pads the value with zeros to width N (21 becomes 021), a longer value is kept whole
// (1250), an empty value adds nothing, a key may appear twice, and a pattern with no keys comes
// back unchanged.
TEST(SampleNames, PatternsExpandWithPaddedCodes) {
    struct Case {
        const char* pattern;
        std::map<std::string, std::string> values;
        const char* expected;
    } cases[] = {
        {"QR{code:03}{letter}-{suffix}", {{"code", "21"}, {"letter", "A"}, {"suffix", "405"}}, "QR021A-405"},
        {"QR{code:03}{letter}-{suffix}", {{"code", "125"}, {"letter", "N"}, {"suffix", "466"}}, "QR125N-466"},
        {"QR{code:03}{letter}-{suffix}", {{"code", "1250"}, {"letter", ""}, {"suffix", "405"}}, "QR1250-405"},
        {"VEB-{code:02}{letter}", {{"code", "3"}, {"letter", "A"}}, "VEB-03A"},
        {"NT-{compressorBase}-{variant}", {{"compressorBase", "QR021A"}, {"variant", "NLO"}}, "NT-QR021A-NLO"},
        {"{code}{code}", {{"code", "7"}}, "77"},
        {"no keys", {{"code", "7"}}, "no keys"},
    };
    for (const auto& c : cases) EXPECT_EQ(tavrel::sample::Expand(c.pattern, c.values), c.expected) << c.pattern;
}

TEST(SampleSynthesis, NamesFollowTheSeriesUnitAndValvePatterns) {
    const Synthesis& s = small();
    // Codes run in series order within each refrigerant, and the refrigerants follow their listed
    // order, R404A before R449A.
    EXPECT_EQ(namesIn(s, "compressors.json"), (std::vector<std::string>{"QR016A-405", "QR021A-405", "QR016N-405", "QR021N-405"}));
    // The two UC units come first, then the four network units in the order of "variants".
    EXPECT_EQ(namesIn(s, "condensing_units.json"),
              (std::vector<std::string>{"UC-QR016A-405", "UC-QR021A-405", "NT-QR021N-NO", "NT-QR021N-NLO", "NT-QR021N-N",
                                        "NT-QR021N-NL"}));
    const auto valves = namesIn(s, "valves.json");
    ASSERT_FALSE(valves.empty());
    EXPECT_EQ(valves.front(), "VEB-03A");
    EXPECT_EQ(namesIn(s, "valves.json", "secondName").front(), "orifice 03");
    // Only the prefix is checked, because the rest of the name depends on the kW computed for each
    // pump.
    for (const auto& hp : namesIn(s, "heat_pumps.json")) EXPECT_EQ(hp.rfind("B1-", 0), 0u) << hp;
    EXPECT_EQ(s.compressors, 4);
    EXPECT_EQ(s.condensingUnits, 6);
    // models() must equal the sum of the four per-kind counts.
    EXPECT_EQ(s.models(), s.compressors + s.condensingUnits + s.valves + s.heatPumps);
}

TEST(SampleSynthesis, FeaturedRecordFirstAndEveryModelCarriesItsTexts) {
    const Synthesis& s = small();
    const json records = json::parse(s.files.at("performance.json"));
    // There is one performance record per compressor, four in all.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].at("number"), 1);
    // The featured QR021N-405 must be numbered 1, and its note must begin with the base name and
    // the refrigerant.
    EXPECT_EQ(records[0].at("note").get<std::string>().rfind("QR021N, R449A", 0), 0u) << records[0].at("note");
    for (const auto& r : records) EXPECT_LT(r.at("fitError").get<double>(), 1.0) << r.at("note");
    // Drawings and technical data name the models the sources list.
    const auto drawn = namesIn(s, "drawings.json", "model");
    // There is one drawing per compressor, and each carries the series' drawing path exactly as
    // written, backslashes included.
    EXPECT_EQ(drawn.size(), 4u);
    for (const auto& d : json::parse(s.files.at("drawings.json"))) EXPECT_EQ(d.at("drawing"), "Drawings\\files\\QR021A.pdf");
    bool discharge = false;
    for (const auto& t : json::parse(s.files.at("technical_data.json")))
        if (t.at("model") == "QR021A-405" && t.at("heading") == 5) discharge = t.at("text") == "5/8 in";
    EXPECT_TRUE(discharge);
    ASSERT_NE(s.worstFit(), nullptr);
    // Every family's worstFit must be no larger than the one worstFit() points to, so that pointer
    // must be at the largest.
    for (const auto& family : s.families) EXPECT_LE(family.worstFit, s.worstFit()->worstFit) << family.family;
}

TEST(SampleSynthesis, WritesOnlyWhatDiffersAndTheSameDescriptionsGiveTheSameFiles) {
    ScratchFolder f;
    writeSources(f);
    const Synthesis first = SynthesizeSources(f.path());
    // Checking writes nothing.
    const auto differing = UpdateSources(f.path(), first, false);
    EXPECT_EQ(differing.size(), first.files.size());
    EXPECT_FALSE(std::filesystem::exists(f.file("compressors.json")));
    // Writing, then a second synthesis finds the folder up to date.
    EXPECT_EQ(UpdateSources(f.path(), first, true), differing);
    const Synthesis second = SynthesizeSources(f.path());
    // The same descriptions must give identical file texts in a second run.
    EXPECT_EQ(second.files, first.files);
    // After writing, a check finds nothing left to change.
    EXPECT_TRUE(UpdateSources(f.path(), second, false).empty());
    EXPECT_EQ(ScratchFolder::read(f.file("compressors.json")), first.files.at("compressors.json"));
}

TEST(SampleSynthesis, MistakesNameTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"physics/scroll.json", R"("refrigerant": "R404A", "letter": "A")", R"("refrigerant": "R999", "letter": "A")",
         "physics/scroll.json.series[1].refrigerants[1].refrigerant: no refrigerant named R999"},
        {"physics/scroll.json", R"("motor": ["L4A"])", R"("motor": ["XYZ"])", "no motor code XYZ in motor_codes.json"},
        {"physics/scroll.json", R"("suffix": "405")", R"("suffix": "405-WITH-A-VERY-LONG-SUFFIX")",
         "QR016A-405-WITH-A-VERY-LONG-SUFFIX: a name of more than 25 characters"},
        {"physics/units.json", R"("models": ["QR021N"])", R"("models": ["QR999N"])", "no compressor of series"},
        {"physics/index.json", R"("featured": ["QR021N-405"])", R"("featured": ["QR999N-405"])",
         "physics/index.json: featured: no model named QR999N-405"},
        {"physics/valves.json", R"("kind": "T")", R"("kind": "TT")", "physics/valves.json.families[1].kind: expected one letter"},
        {"physics/scroll.json", R"("codeIs": "kBtu/h")", R"("codeIs": "hp")", "expected kBtu/h, kW or m3/h"},
    };
    for (const auto& c : cases) {
        ScratchFolder f;
        bool edited = false;
        writeSources(f, [&](const std::string& name, std::string& text) {
            if (name != c.file) return;
            const auto at = text.find(c.from);
            // An ASSERT inside the lambda returns only from the lambda, so edited stays false and
            // the ASSERT after writeSources stops the case.
            ASSERT_NE(at, std::string::npos) << c.from;
            // Only the first occurrence of the fragment is replaced.
            text.replace(at, std::string(c.from).size(), c.to);
            edited = true;
        });
        ASSERT_TRUE(edited) << c.file;
        try {
            SynthesizeSources(f.path());
            // Reached only when synthesis accepts the broken source without throwing.
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const SampleError& e) {
            // The expected text is matched as a substring, so the message may say more than the
            // expected part.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SampleSynthesis, AFolderWithoutDescriptionsIsRefused) {
    ScratchFolder f;
    // A folder that does not exist is refused outright, and an existing empty folder is refused
    // with a message that names physics/index.json.
    EXPECT_THROW(SynthesizeSources(f.path() + "/none"), SampleError);
    try {
        SynthesizeSources(f.path());
        ADD_FAILURE() << "a folder without physics/index.json accepted";
    } catch (const SampleError& e) {
        EXPECT_NE(std::string(e.what()).find("no physics/index.json"), std::string::npos) << e.what();
    }
}

}  // namespace
