// Climate places: the file through the record layout, the mends of damaged files, the bins in use.
#include "studies/places.h"

#include "database/data_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace tavrel {
namespace {

// Builds a record from {temperature, day hours, night hours} triples, one per bin, starting at the
// first bin; hours are truncated to whole numbers by the cast, and the list must not be longer
// than the record's arrays.
db::PlaceRecord record(const std::string& name, std::vector<std::array<double, 3>> bins) {
    db::PlaceRecord r;
    r.name = name;
    for (std::size_t i = 0; i < bins.size(); ++i) {
        r.temperature[i] = static_cast<float>(bins[i][0]);
        r.dayHours[i] = static_cast<std::int32_t>(bins[i][1]);
        r.nightHours[i] = static_cast<std::int32_t>(bins[i][2]);
    }
    return r;
}

// Serialises the records through the same writer the data files use, with an empty first member,
// so the bytes are what ParsePlaces reads.
std::vector<std::uint8_t> fileOf(const std::vector<db::PlaceRecord>& records) {
    return db::writeFile(db::kPlaceFile, db::RecordFile<db::PlaceRecord>{{}, records});
}

TEST(Places, AccessorsGiveNothingOutsideTheTwelveBins) {
    // Bins are counted from 1: temperature(1) is the first triple's −5, and totalHours(2) is 100 +
    // 200 = 300.
    Tplace p(record("Lyon", {{-5, 10, 20}, {0, 100, 200}}));
    EXPECT_EQ(p.totalHours(2), 300);
    EXPECT_DOUBLE_EQ(p.temperature(1), -5.0);
    // Bins 0, 13 and −1 lie outside the twelve, so hours read as 0 and the custom values as −1.0.
    for (int bin : {0, 13, -1}) {
        EXPECT_EQ(p.dayHours(bin), 0);
        EXPECT_EQ(p.nightHours(bin), 0);
        EXPECT_EQ(p.customDayLoad(bin), -1.0);
        EXPECT_EQ(p.customNightPercent(bin), -1.0);
    }
    p.setCustomDayLoad(2, 12.5);
    p.setCustomNightPercent(2, 40);
    p.setCustomDayLoad(13, 1);  // ignored
    EXPECT_DOUBLE_EQ(p.customDayLoad(2), 12.5);
    EXPECT_DOUBLE_EQ(p.customNightPercent(2), 40);
    // Returns both custom values of every bin to −1.0.
    p.resetLoads();
    EXPECT_EQ(p.customDayLoad(2), -1.0);
    EXPECT_EQ(p.customNightPercent(2), -1.0);
}

TEST(Places, BinsInUseRunToTheHighestBinWithHoursIncludingTheTwelfth) {
    struct Case {
        std::vector<std::array<double, 3>> bins;
        int expected;
    } cases[] = {
        {{{0, 10, 0}, {5, 10, 10}}, 2},
        {{{0, 10, 0}}, 1},                                  // one bin with hours: one bin
        {{}, 1},                                            // nothing at all: still one (empty) bin
        {{{0, 1, 0}, {5, 0, 0}, {10, 0, 3}}, 3},            // an empty bin between filled ones counts
        {{{-20, 1, 1}, {-15, 1, 1}, {-10, 1, 1}, {-5, 1, 1}, {0, 1, 1}, {5, 1, 1},
          {10, 1, 1}, {15, 1, 1}, {20, 1, 1}, {25, 1, 1}, {30, 1, 1}, {35, 0, 1}}, 12},
    };
    // binsInUse is the number of the highest bin with any day or night hours, and never less than
    // 1; in the last case the twelfth bin counts on its single night hour.
    for (const auto& c : cases) EXPECT_EQ(Tplace(record("P", c.bins)).binsInUse(), c.expected);
}

TEST(Places, FileReadsBackWhatWasSaved) {
    const auto dir = std::filesystem::temp_directory_path() / "tavrel-places-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "daynight.dat").string();
    std::vector<Tplace> places{Tplace(record("Zürich", {{-5, 100, 200}, {0, 300, 400}})),
                               Tplace(record("Athens", {{10, 4380, 4380}}))};
    std::string error;
    ASSERT_TRUE(SavePlaces(path, places, &error)) << error;
    // Each record takes 174 bytes in the file.
    EXPECT_EQ(std::filesystem::file_size(path), 2u * 174u);
    std::string note;
    auto back = LoadPlaces(path, &note);
    EXPECT_EQ(note, "");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name(), "Zürich");
    EXPECT_EQ(back[0].nightHours(2), 400);
    EXPECT_EQ(back[1].yearHours(), 8760);
    // The search ignores case and points into the vector it is given.
    EXPECT_EQ(FindPlace(back, "ATHENS"), &back[1]);
    EXPECT_EQ(FindPlace(back, "Rome"), nullptr);
    std::filesystem::remove_all(dir);

    // The directory was removed just before, so this reads a path that no longer exists.
    auto missing = LoadPlaces((dir / "nothing.dat").string(), &note);
    EXPECT_TRUE(missing.empty());
    EXPECT_NE(note.find("cannot be read"), std::string::npos);
}

TEST(Places, DamagedFilesKeepTheWholeRecordsBeforeTheDamageAndSayWhatWasDropped) {
    const std::string longest(29, 'x');  // the most a name may have
    auto two = fileOf({record("Oslo", {{-5, 1, 1}}), record(longest, {{15, 2, 2}})});
    std::string note;
    auto places = ParsePlaces(two, &note);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1].name(), longest);
    EXPECT_EQ(note, "");

    auto cut = two;
    // Keeps the first 174-byte record whole and only 100 bytes of the second, which is dropped and
    // reported.
    cut.resize(174 + 100);
    places = ParsePlaces(cut, &note);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].name(), "Oslo");
    EXPECT_NE(note.find("100 bytes are ignored"), std::string::npos) << note;

    auto longName = two;
    // Byte 174 opens the second record with its name's length; 30 is one past the limit.
    longName[174] = 30;  // the second name's length byte beyond its 29 characters
    places = ParsePlaces(longName, &note);
    EXPECT_EQ(places.size(), 1u);
    EXPECT_NE(note.find("record 2"), std::string::npos) << note;
    EXPECT_NE(note.find("length byte 30"), std::string::npos) << note;

    // The note still holds the previous message here, so this shows that parsing clears it.
    EXPECT_TRUE(ParsePlaces({}, &note).empty());
    EXPECT_EQ(note, "");
}

}  // namespace
}  // namespace tavrel
