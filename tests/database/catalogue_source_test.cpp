// The catalogue builder: JSON sources to binary files and back, and errors that name the
// source file, the record and the field.
#include "database/catalogue_dump.h"
#include "database/catalogue_source.h"
#include "database/data_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

namespace tavrel::db {
namespace {

namespace fs = std::filesystem;

// A minimal set of sources, one file per kind of record.
std::map<std::string, std::string> minimalSources() {
    // Maps each source file name to its JSON text. Records refer to one another by name or number:
    // the compressor names its family, refrigerant and motor code, and the envelopes name
    // performance record 1 slots 1 and 3. The error cases edit these strings by finding the first
    // occurrence of a piece of text, so each piece they search for must stay present in its file.
    return {
        {"catalogue.json", R"({"name": "Test catalogue", "date": "2000-01-01"})"},
        {"families.json", R"([
            {"number": 2, "name": "Scroll refrigeration", "kind": "C", "letter": "S", "rangeCode": 2},
            {"number": 5, "name": "Heat pump scroll", "kind": "H", "letter": "S", "rangeCode": 3},
            {"number": 20, "name": "Units", "kind": "U", "letter": "S", "rangeCode": 1},
            {"number": 40, "name": "Valves", "kind": "V", "letter": "T", "rangeCode": 1}])"},
        {"refrigerants.json", R"([{"number": 2, "name": "R404A", "glide": "N", "isentropicExponent": 1.12},
                                   {"number": 12, "name": "R449A", "glide": "G", "isentropicExponent": 1.13}])"},
        {"supplies.json", R"([{"code": 1, "name": "400V/3/50Hz", "frequency": 50, "voltage": 400, "phases": 3},
                               {"code": 2, "name": "460V/3/60Hz", "frequency": 60, "voltage": 460, "phases": 3}])"},
        {"envelope_types.json", R"([{"code": 1, "name": "Standard", "class": 1, "limit": 20},
                                     {"code": 7, "name": "Limited superheat", "class": 7}])"},
        {"headings.json", R"([{"number": 1, "prefix": "M", "title": "Displacement"}, {"number": 20, "prefix": "A"}])"},
        {"motor_codes.json", R"([{"number": 1, "code": "L4A", "voltage": "400", "current": 10}])"},
        {"performance.json", R"([{"number": 1, "dataKind": 2, "displacement": 0.004, "ratingSuctionGasTemp": 20,
                                   "A": [17552.9, 530.376, -136.776, 3.7884, -4.1328, 0, 0, -0.02952, 0, 0],
                                   "envelopes": [{"slot": 1, "type": "Standard"}, {"slot": 3, "type": 7}]}])"},
        {"envelopes.json", R"([{"performance": 1, "slot": 1,
                                 "lower": [{"e": -40, "c": 20}, {"e": -40, "c": 45}],
                                 "upper": [{"e": 12, "c": 20}, {"e": 12, "c": 60}]},
                                {"performance": 1, "slot": 3,
                                 "lower": [{"e": -40, "c": 45}, {"e": -30, "c": 60}, {"e": -40, "c": 55}]}])"},
        {"speed_data.json", R"([{"performance": 1, "kind": 3, "K": [1, 1, 0, 0]}])"},
        {"compressors.json", R"([{"id": 111, "name": "QR021A-405", "family": "Scroll refrigeration", "refrigerant": "R404A",
                                   "supply": 1, "motorCodes": ["L4A"], "performance": [1], "ratingCode": 21}])"},
        {"condensing_units.json", R"([{"id": 301, "name": "UC-21", "family": "Units", "compressor": "QR021A-405",
                                        "condenserUA": 1.25, "fanPower": 180, "erpKind": 2}])"},
        {"technical_data.json", R"([{"product": "compressor", "model": "QR021A-405", "heading": 1, "text": "14.4 m3/h"}])"},
        {"accessories.json", R"([{"product": "condensingUnit", "model": "UC-21", "heading": 20, "text": 1001, "included": false}])"},
        {"drawings.json", R"([{"product": "compressor", "model": "QR021A-405", "drawing": "Drawings\\files\\QR021.pdf"}])"},
        {"valve_ranges.json", R"([{"range": 1, "kind": "T", "liquidStart": 20, "evaporatingStart": -40,
                                    "rows": [[1.2, 1.1, 1.0], [1.3, 1.2, 1.1]]}])"},
        {"valves.json", R"([{"id": 501, "name": "VEB-03A", "family": "Valves", "refrigerant": "R404A", "range": 1,
                              "nominal": 5.3, "second": 11}])"},
        {"valve_technical_data.json", R"([{"valve": "VEB-03A", "heading": 1, "text1": "SAE 3/8"}])"},
        {"heat_pumps.json", R"([{"name": "Ground", "source": "ground", "family": 70, "compressor": "QR021A-405",
                                  "auxPower": 0.2, "superheat": 5, "subcooling": 3, "e1": 0.2, "e2": 8, "eMin": 3,
                                  "eMax": 10, "c1": 0.08, "c2": 0.2, "cMin": 2, "cMax": 8}])"},
        {"places.json", R"([{"name": "Athens", "bins": [[0, 20, 110], [5, 210, 480]]}])"},
    };
}

// Writes the given sources into a fresh temporary folder under "src" and deletes the whole folder
// on destruction. program() names the folder the build writes into.
class SourceFolder {
public:
    explicit SourceFolder(const std::map<std::string, std::string>& files) {
        // The counter and the process id together give each instance its own directory, so the
        // error cases, which build one folder per case, do not overwrite each other.
        static int count = 0;
        path_ = fs::temp_directory_path() / ("tavrel-sources-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        // Clears anything left at this path by an earlier run that happened to get the same
        // process id.
        fs::remove_all(path_);
        fs::create_directories(path_ / "src");
        // Binary mode writes the JSON text byte for byte, with no newline translation.
        for (const auto& [name, text] : files) std::ofstream(path_ / "src" / name, std::ios::binary) << text;
    }
    ~SourceFolder() { fs::remove_all(path_); }
    std::string sources() const { return (path_ / "src").string(); }
    // Only the path is formed here; nothing is created at it.
    std::string program() const { return (path_ / "program").string(); }

private:
    fs::path path_;
};

TEST(CatalogueDates, DayNumbersCountFromTheThirtiethOfDecember1899) {
    // Reference: the OLE Automation / spreadsheet date serial, in which 1 January 2000 is 36526.
    EXPECT_EQ(dayNumberOf(1899, 12, 30), 0);
    // Counting the last two days of 1899 as 0 and 1 gives 2 for the first day of 1900.
    EXPECT_EQ(dayNumberOf(1900, 1, 1), 2);
    EXPECT_EQ(dayNumberOf(2000, 1, 1), 36526);
    EXPECT_EQ(dayNumberOf(2025, 6, 2), 45810);
    EXPECT_EQ(isoDateOf(36526), "2000-01-01");
    // The fraction .75 is dropped, so a time of day never moves the date.
    EXPECT_EQ(isoDateOf(45810.75), "2025-06-02");
    // Day 60 falls at the end of February 1900, which shows that 1900 is counted as a common year
    // with no 29 February.
    EXPECT_EQ(isoDateOf(60), "1900-02-28");
}

// Builds the binary catalogue from minimalSources(), loads it with the store, and checks that
// names resolved to links. It then checks that every written file reads and writes back exactly,
// and that the dump reports the loaded data.
TEST(CatalogueBuild, SourcesBecomeFilesThatLoadAndWriteBackByteForByte) {
    SourceFolder folder(minimalSources());
    auto files = readCatalogueSources(folder.sources());
    // The source date "2000-01-01" becomes day number 36526.
    EXPECT_EQ(files.date, 36526.0f);
    writeCatalogue(files, folder.program());

    TdataStore store;
    store.load(folder.program());
    // On failure, the message shows the store's first error, if there is one.
    ASSERT_TRUE(store.usable()) << (store.errors().empty() ? "" : store.errors()[0]);
    EXPECT_EQ(store.name(), "Test catalogue");
    EXPECT_EQ(store.date(), 36526.0);
    ASSERT_EQ(store.compressors.size(), 1u);
    const auto& c = *store.compressors[0];
    // The source named its family "Scroll refrigeration", and the builder replaced that with the
    // family's number, 2.
    EXPECT_EQ(c.family->number, 2);
    EXPECT_EQ(c.refrigerant->name, "R404A");
    // The source's ratingCode 21 is expected to load as ratingPreset 2.
    EXPECT_EQ(c.ratingPreset, 2);
    EXPECT_EQ(store.motorCodesOf(c)[0]->record.code, "L4A");
    ASSERT_TRUE(c.data[0]);
    // The second "A" coefficient survives the build unchanged, because it is compared for exact
    // equality.
    EXPECT_EQ(c.data[0]->record.blockA[1], 530.376);
    // The source gave only ratingSuctionGasTemp, which gives flag 0 and a suction value of 20; one
    // error case shows that also giving ratingSuperheat is rejected.
    EXPECT_EQ(c.data[0]->record.ratingSuperheatFlag, 0);
    EXPECT_EQ(c.data[0]->record.ratingSuction, 20.0f);
    ASSERT_TRUE(c.data[0]->envelopes[0]);
    // Slot 1 in the sources has two lower and two upper points, 2 + 2 = 4.
    EXPECT_EQ(c.data[0]->envelopes[0]->points.size(), 4u);
    EXPECT_TRUE(c.data[0]->extendedEnvelope);
    ASSERT_TRUE(c.data[0]->capControl);
    EXPECT_EQ(c.data[0]->capControl->kind(), 3);
    // The source gave R449A the glide letter "G", and the loaded refrigerant reports 'D', so the
    // builder does not store the source letter unchanged.
    EXPECT_EQ(store.refrigerantByName("R449A")->glideLetter, 'D');
    EXPECT_EQ(store.condensingUnits.size(), 1u);
    EXPECT_EQ(store.condensingUnits[0]->record.erpKind, 2);
    EXPECT_EQ(store.valves.size(), 1u);
    EXPECT_EQ(store.valveTechData.size(), 1u);
    EXPECT_EQ(store.drawings.size(), 1u);
    EXPECT_EQ(store.accessories(*store.condensingUnits[0], false).size(), 1u);
    EXPECT_EQ(store.technicalData(c, false).size(), 1u);

    // Every file reads and writes back exactly, and the builder is deterministic.
    auto checks = checkFolderFiles(folder.program());
    // The folder holds 18 checked files, and each one must be exact.
    EXPECT_EQ(checks.size(), 18u);
    for (const auto& check : checks) EXPECT_TRUE(check.exact) << check.fileName << ": " << check.error;
    // Reading and serializing the same sources a second time must give the same bytes as those
    // already on disk, file by file.
    auto again = readCatalogueSources(folder.sources()).serialize();
    for (const auto& [name, bytes] : again) EXPECT_EQ(*readWholeFile(folder.program() + "/" + name), bytes) << name;

    // The store loads the heat pump file through a separate call. Its compressor pointer must be
    // the same object as c, which shows the source's model name was resolved to the loaded
    // compressor.
    store.LoadHeatPumpFile(folder.program() + "/hpump7.ZPT");
    ASSERT_EQ(store.heatPumps.size(), 1u);
    EXPECT_EQ(store.heatPumps[0]->family->number, 70);
    EXPECT_EQ(store.heatPumps[0]->compressor, &c);
    // The second bin's middle value, 210, is expected in dayHours[1].
    auto places = readPlaces(*readWholeFile(folder.program() + "/daynight.dat"));
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].dayHours[1], 210);

    // The dump turns numbers back into names, such as family and refrigerant, and also reports
    // counts.
    auto dump = dumpCatalogue(store, checks);
    EXPECT_EQ(dump["compressors"][0]["family"], "Scroll refrigeration");
    EXPECT_EQ(dump["compressors"][0]["refrigerant"], "R404A");
    EXPECT_EQ(dump["compressors"][0]["supply"], 1);
    EXPECT_EQ(dump["compressors"][0]["dataKind"], 2);
    EXPECT_EQ(dump["condensingUnits"][0]["erpKind"], 2);
    EXPECT_EQ(dump["heatPumps"][0]["name"], "Ground");
    EXPECT_EQ(dump["counts"]["performanceRecords"], 1);
}

// Each case edits one source file, builds a fresh folder, and expects a SourceError whose message
// contains the expected text. Messages run "file: record N (name): field 'x': reason", with
// records counted from 1 and the name shown when the record has one. Cases that give only the tail
// pin the field and the reason.
TEST(CatalogueBuild, MistakesNameTheFileTheRecordAndTheField) {
    struct Case {
        const char* file;
        std::function<void(std::string&)> change;
        const char* expected;
    };
    // Replaces only the first occurrence. The ASSERT fails the test when the text is missing, so a
    // case whose search text no longer matches cannot pass unnoticed; inside this void lambda it
    // returns from the lambda only.
    auto replace = [](std::string from, std::string to) {
        return [from, to](std::string& s) {
            auto at = s.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            s.replace(at, from.size(), to);
        };
    };
    // In the long-name case, the name grows to 32 characters against the compressor name field's
    // 25. Families record 3 is "Units", the third entry. The 'envelopes[2]' case shows list
    // positions are also counted from 1.
    const Case cases[] = {
        {"compressors.json", replace("\"R404A\"", "\"R99\""),
         "compressors.json: record 1 (QR021A-405): field 'refrigerant': no refrigerant named R99"},
        {"compressors.json", replace("\"family\": \"Scroll refrigeration\"", "\"family\": \"Units\""),
         "compressors.json: record 1 (QR021A-405): field 'family': no family of this kind named Units"},
        {"compressors.json", replace("\"performance\": [1]", "\"performance\": [4]"),
         "compressors.json: record 1 (QR021A-405): field 'performance': no performance record 4"},
        {"compressors.json", replace("\"ratingCode\": 21", "\"ratingCode\": 300"),
         "field 'ratingCode': expected a whole number from 0 to 255"},
        {"compressors.json", replace("\"ratingCode\"", "\"ratingcode\""),
         "compressors.json: record 1 (QR021A-405): field 'ratingcode': unknown field"},
        {"compressors.json", replace("QR021A-405\", \"family", "QR021A-405-WITH-A-VERY-LONG-NAME\", \"family"),
         "field 'name': text of 32 characters is longer than the field's 25"},
        {"families.json", replace("\"kind\": \"U\"", "\"kind\": \"X\""), "families.json: record 3 (Units): field 'kind'"},
        {"supplies.json", replace("\"frequency\": 60", "\"frequency\": 39"), "supplies.json: record 2 (460V/3/60Hz): field 'frequency'"},
        {"performance.json", replace("\"ratingSuctionGasTemp\": 20", "\"ratingSuctionGasTemp\": 20, \"ratingSuperheat\": 10"),
         "performance.json: record 1: field 'ratingSuperheat'"},
        {"performance.json", replace("{\"slot\": 3, \"type\": 7}", "{\"slot\": 3, \"type\": 8}"),
         "performance.json: record 1: field 'envelopes[2]': no envelope type 8"},
        {"envelopes.json", replace("\"slot\": 3", "\"slot\": 2"),
         "envelopes.json: record 2: field 'slot': performance record 1 has no envelope in slot 2"},
        {"envelopes.json", replace("{\"e\": -40, \"c\": 20}", "{\"e\": -40}"), "envelopes.json: record 1: field 'lower[1]'"},
        {"condensing_units.json", replace("\"QR021A-405\"", "\"QR999A-405\""), "condensing_units.json: record 1 (UC-21): field 'compressor': no model named QR999A-405"},
        {"valves.json", replace("\"range\": 1", "\"range\": 2"), "valves.json: record 1 (VEB-03A): field 'range': no valve range 2"},
        {"catalogue.json", replace("2000-01-01", "2000-02-30"), "catalogue.json: record 1 (Test catalogue): field 'date'"},
        {"refrigerants.json", replace("{\"number\": 2,", "["), "refrigerants.json: not valid JSON"},
        {"motor_codes.json", replace("\"number\": 1", "\"number\": 300"), "motor_codes.json: record 1: field 'number'"},
        {"places.json", replace("[5, 210, 480]", "[5, 210]"), "places.json: record 1 (Athens): field 'bins[2]'"},
    };
    // Each case starts from untouched sources, so the edits never pile up.
    for (const auto& c : cases) {
        auto sources = minimalSources();
        c.change(sources[c.file]);
        SourceFolder folder(sources);
        try {
            readCatalogueSources(folder.sources());
            // Reaching this line means the build accepted the damaged source.
            ADD_FAILURE() << c.file << ": no error, expected " << c.expected;
        } catch (const SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // A source file that is missing entirely is an error; it is not read as an empty list.
    auto sources = minimalSources();
    sources.erase("valves.json");
    SourceFolder missing(sources);
    EXPECT_THROW(readCatalogueSources(missing.sources()), SourceError);
}

}  // namespace
}  // namespace tavrel::db
