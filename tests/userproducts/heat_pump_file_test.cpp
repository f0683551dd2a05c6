// The user's heat-pump file under the faults a user meets: a damaged record, a file cut short,
// a file that is no heat-pump file, a full disk, a read-only program folder. Each case ends with
// every good heat pump kept, the damaged original beside the file as ".damaged", and a question
// before a save would write fewer heat pumps than the file held.
#include "heat_pump_fixture.h"

#include "core/atomic_file.h"
#include "core/scratch_folder.h"
#include "core/small_filesystem.h"
#include "database/data_files.h"
#include "userproducts/heat_pump_file.h"
#include "userproducts/heat_pump_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace tavrel::userproducts {
namespace {

using testing::FreshCatalogue;
using testing_support::ScratchFolder;
using testing_support::SmallFileSystem;

#define SKIP_WITHOUT_CATALOGUE(c) \
    if (!(c).problem.empty()) GTEST_SKIP() << (c).problem

constexpr std::size_t kRecord = 177;

// A file of `count` heat pumps named "HP 1", "HP 2", ... on the catalogue's compressor.
codec::Bytes fileOf(FreshCatalogue& c, int count) {
    c.store.heatPumps.clear();
    for (int i = 1; i <= count; ++i) {
        auto h = NewHeatPump(i % 2 == 0, c.heatPumpCompressor());
        h->name = "HP " + std::to_string(i);
        SetHeatPumpFamily(c.store, *h, i % 2 == 0 ? 70 : 72);
        AddHeatPump(c.store, std::move(h));
    }
    return c.store.HeatPumpFileBytes();
}

// Puts a NaN into the auxiliary power (offset 53) of heat pump `n` (1 = the first after the header).
void damage(codec::Bytes& file, std::size_t n) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(file.data() + n * kRecord + 53, &nan, sizeof nan);
}

std::string write(const ScratchFolder& folder, const std::string& name, const codec::Bytes& bytes) {
    return folder.write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> namesOf(const db::TdataStore& store) {
    std::vector<std::string> names;
    for (const auto& h : store.heatPumps) names.push_back(h->name);
    return names;
}

TEST(HeatPumpFile, ADamagedRecordIsLeftOutAloneAndNamed) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    codec::Bytes bytes = fileOf(c, 5);
    damage(bytes, 3);
    ScratchFolder folder;
    const std::string path = write(folder, "mine.ZPT", bytes);

    const HeatPumpOpenResult opened = OpenHeatPumpFile(c.store, path, false);
    ASSERT_TRUE(opened.opened) << opened.error;
    EXPECT_EQ(namesOf(c.store), (std::vector<std::string>{"HP 1", "HP 2", "HP 4", "HP 5"}));
    EXPECT_EQ(opened.state.held, 5u);
    EXPECT_EQ(opened.state.unread, 1u);
    ASSERT_EQ(opened.state.damaged.size(), 1u);
    EXPECT_NE(opened.state.damaged[0].find("heat pump 3 \"HP 3\""), std::string::npos) << opened.state.damaged[0];
    EXPECT_NE(opened.state.damaged[0].find("auxPower"), std::string::npos) << opened.state.damaged[0];
    const std::string text = DamagedRecordsText(opened.state);
    EXPECT_NE(text.find("HP 3"), std::string::npos);
    EXPECT_NE(text.find("mine.ZPT.damaged"), std::string::npos);
}

TEST(HeatPumpFile, ACutShortLastRecordLeavesTheOthersListed) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    codec::Bytes bytes = fileOf(c, 3);
    bytes.resize(bytes.size() - 100);
    ScratchFolder folder;
    const std::string path = write(folder, "cut.ZPT", bytes);
    const HeatPumpOpenResult opened = OpenHeatPumpFile(c.store, path, false);
    ASSERT_TRUE(opened.opened) << opened.error;
    EXPECT_EQ(namesOf(c.store), (std::vector<std::string>{"HP 1", "HP 2"}));
    EXPECT_EQ(opened.state.held, 3u);
    EXPECT_EQ(opened.state.unread, 1u);
    ASSERT_EQ(opened.state.damaged.size(), 1u);
    EXPECT_NE(opened.state.damaged[0].find("heat pump 3 \"HP 3\" is cut short"), std::string::npos) << opened.state.damaged[0];
}

TEST(HeatPumpFile, AFailedOpenLeavesTheListAndItsFileAsTheyWere) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    ScratchFolder folder;
    const codec::Bytes good = fileOf(c, 4);
    const std::string goodPath = write(folder, "good.ZPT", good);
    ASSERT_TRUE(OpenHeatPumpFile(c.store, goodPath, false).opened);

    codec::Bytes everyRecordDamaged = fileOf(c, 2);
    damage(everyRecordDamaged, 1);
    damage(everyRecordDamaged, 2);
    ASSERT_TRUE(OpenHeatPumpFile(c.store, goodPath, false).opened);
    std::filesystem::create_directory(folder.file("a-folder.ZPT"));
    const std::string cases[] = {
        folder.write("short.ZPT", "short"),
        write(folder, "all-damaged.ZPT", everyRecordDamaged),
        folder.file("missing.ZPT"),
        folder.file("a-folder.ZPT"),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        const HeatPumpOpenResult opened = OpenHeatPumpFile(c.store, path, false);
        EXPECT_FALSE(opened.opened);
        EXPECT_NE(opened.error.find(path), std::string::npos) << opened.error;
        EXPECT_EQ(namesOf(c.store), (std::vector<std::string>{"HP 1", "HP 2", "HP 3", "HP 4"}));
        // Kept as the file of an empty list (at start-up), it is not replaced without a question.
        EXPECT_EQ(LossQuestion(opened.state, path).has_value(), path != folder.file("missing.ZPT"));
    }
    // Saved over anyway, the file of which nothing could be read is kept beside.
    const std::string allDamaged = folder.file("all-damaged.ZPT");
    SaveHeatPumpFile(c.store, OpenHeatPumpFile(c.store, allDamaged, false).state, allDamaged);
    EXPECT_EQ(*db::readWholeFile(allDamaged + ".damaged"), everyRecordDamaged);
    EXPECT_EQ(*db::readWholeFile(goodPath), good);
}

// Open a damaged file, then save: a question first; the original kept as ".damaged"; every good
// heat pump in the new file. Start with a damaged file, add one, save: the same.
TEST(HeatPumpFile, SavingAfterADamagedReadAsksAndKeepsEveryGoodHeatPump) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    for (bool addOne : {false, true}) {
        SCOPED_TRACE(addOne);
        codec::Bytes bytes = fileOf(c, 46);
        damage(bytes, 10);
        ScratchFolder folder;
        const std::string path = write(folder, "hpump7.ZPT", bytes);
        const HeatPumpOpenResult opened = OpenHeatPumpFile(c.store, path, false);
        ASSERT_TRUE(opened.opened);
        ASSERT_EQ(c.store.heatPumps.size(), 45u);
        if (addOne) {
            auto h = NewHeatPump(true, c.heatPumpCompressor());
            h->name = "Added";
            SetHeatPumpFamily(c.store, *h, 70);
            AddHeatPump(c.store, std::move(h));
        }
        const auto question = LossQuestion(opened.state, path);
        ASSERT_TRUE(question.has_value());
        EXPECT_NE(question->find("hpump7.ZPT.damaged"), std::string::npos) << *question;
        EXPECT_FALSE(LossQuestion(opened.state, folder.file("elsewhere.ZPT")).has_value());

        const HeatPumpFileState saved = SaveHeatPumpFile(c.store, opened.state, path);
        EXPECT_EQ(saved.unread, 0u);
        EXPECT_FALSE(LossQuestion(saved, path).has_value());
        EXPECT_EQ(*db::readWholeFile(path + ".damaged"), bytes);
        db::TdataStore& store = c.store;
        const std::vector<std::string> before = namesOf(store);
        ASSERT_TRUE(OpenHeatPumpFile(store, path, false).opened);
        EXPECT_EQ(namesOf(store), before);
        EXPECT_EQ(store.heatPumps.size(), addOne ? 46u : 45u);
        EXPECT_EQ(db::readWholeFile(path)->size(), (addOne ? 47u : 46u) * kRecord);
    }
}

TEST(HeatPumpFile, AFailedSaveNamesTheReasonAndKeepsTheOldFile) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    const codec::Bytes old = fileOf(c, 3);
    ScratchFolder folder;
    const std::string path = write(folder, "hpump7.ZPT", old);
    const HeatPumpOpenResult opened = OpenHeatPumpFile(c.store, path, false);
    ASSERT_TRUE(opened.opened);
    c.store.heatPumps.pop_back();
    for (int reason : {ENOSPC, EIO}) {
        injectWriteFault(WriteStep::Write, reason);
        try {
            SaveHeatPumpFile(c.store, opened.state, path);
            ADD_FAILURE() << "the save did not fail";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::strerror(reason)), std::string::npos) << e.what();
        }
        EXPECT_EQ(*db::readWholeFile(path), old);
    }

    SmallFileSystem disk(32 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system here";
    const std::string onDisk = disk.file("hpump7.ZPT");
    ASSERT_TRUE(writeFileAtomically(onDisk, std::string(reinterpret_cast<const char*>(old.data()), old.size())));
    disk.fillLeaving(0);
    fileOf(c, 40);
    try {
        SaveHeatPumpFile(c.store, HeatPumpFileState{onDisk, 3, 0, {}}, onDisk);
        ADD_FAILURE() << "the save did not fail";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    EXPECT_EQ(*db::readWholeFile(onDisk), old);
}

// The shipped sample of the program folder is only read: "Save" writes to the user folder, even
// when the program folder is read-only, and leaves the sample as it was.
TEST(HeatPumpFile, TheShippedSampleIsCopiedToTheUserFolderOnItsFirstSave) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    ScratchFolder user;
    SmallFileSystem program(256 * 1024);
    if (!program.mounted()) GTEST_SKIP() << "no right to mount a small file system here";
    const codec::Bytes sample = fileOf(c, 6);
    const std::string shipped = program.file("hpump7.ZPT");
    ASSERT_TRUE(writeFileAtomically(shipped, std::string(reinterpret_cast<const char*>(sample.data()), sample.size())));
    if (!program.setReadOnly(true)) GTEST_SKIP() << "no right to remount read-only here";

    const std::string userFolder = user.path() + "/";
    const std::string programFolder = program.path() + "/";
    EXPECT_EQ(StartupHeatPumpFile("X", userFolder, programFolder), shipped);
    const HeatPumpOpenResult opened = OpenHeatPumpFile(c.store, shipped, true);
    ASSERT_TRUE(opened.opened);
    EXPECT_TRUE(InProgramFolder(shipped, programFolder));

    // Writing the sample itself is refused with the system's reason.
    EXPECT_THROW(SaveHeatPumpFile(c.store, opened.state, shipped), codec::FormatError);

    const auto target = SaveTarget(opened.state, userFolder, programFolder);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(*target, userFolder + "hpump7.ZPT");
    auto h = NewHeatPump(false, c.heatPumpCompressor());
    h->name = "Mine";
    AddHeatPump(c.store, std::move(h));
    const HeatPumpFileState saved = SaveHeatPumpFile(c.store, opened.state, *target);
    EXPECT_EQ(db::readWholeFile(*target)->size(), 8u * kRecord);
    EXPECT_EQ(*db::readWholeFile(shipped), sample);
    // From now on the user's file is read first and saved in place.
    EXPECT_EQ(StartupHeatPumpFile("X", userFolder, programFolder), *target);
    EXPECT_EQ(SaveTarget(saved, userFolder, programFolder), *target);
    // A sample read again while the user's file exists: "Save" does not overwrite the user's file.
    EXPECT_FALSE(SaveTarget(opened.state, userFolder, programFolder).has_value());
    program.setReadOnly(false);
}

}  // namespace
}  // namespace tavrel::userproducts
