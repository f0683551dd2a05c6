// The custom tables file as the preferences keep it: reading from the user or the program
// folder, damaged records, the default tables by key, and writing only after a change.
#include "engine/custom_tables.h"

#include "core/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace tavrel;
using tavrel::testing_support::ScratchFolder;

namespace {

TableDefinition table(const std::string& name, int mode, int units) {
    TableDefinition t;
    t.name = name;
    t.productMode = mode;
    t.unitSystem = units;
    t.evaporatingCount = 3;
    t.condensingCount = 2;
    t.evaporating = {-10.0f, -5.0f, 0.0f};
    t.condensing = {30.0f, 40.0f};
    return t;
}

// An independent reader: little-endian fields at their offsets.
std::int32_t int32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
}
float floatAt(const std::string& bytes, std::size_t offset) {
    const std::int32_t raw = int32At(bytes, offset);
    float f;
    std::memcpy(&f, &raw, 4);
    return f;
}

std::string folderOf(const ScratchFolder& f) { return f.path() + "/"; }

}  // namespace

TEST(CustomTableStore, TwoTablesMakeA904ByteFileThatAByOffsetReaderUnderstands) {
    ScratchFolder user, program;
    CustomTableStore store;
    EXPECT_TRUE(store.Load(folderOf(user), folderOf(program)));
    EXPECT_EQ(store.count(), 0);
    store.Add(table("Low temperature", 0, 1));
    TableDefinition f = table("Units °F", 1, 2);
    f.evaporatingCount = 22;
    for (int i = 0; i < 22; ++i) f.evaporating[static_cast<std::size_t>(i)] = -40.0f + 2.5f * static_cast<float>(i);
    store.Add(f);
    ASSERT_TRUE(store.SaveIfChanged(folderOf(user)));

    const std::string bytes = ScratchFolder::read(user.file("table.dat"));
    ASSERT_EQ(bytes.size(), 904u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 15u);  // length byte of the name
    EXPECT_EQ(bytes.substr(1, 15), "Low temperature");
    EXPECT_EQ(int32At(bytes, 256), 0);
    EXPECT_EQ(int32At(bytes, 260), 1);
    EXPECT_EQ(int32At(bytes, 264), 0);  // the ignored word
    EXPECT_EQ(int32At(bytes, 268), 2);  // condensing count
    EXPECT_EQ(int32At(bytes, 272), 3);  // evaporating count
    EXPECT_FLOAT_EQ(floatAt(bytes, 276), -10.0f);
    EXPECT_FLOAT_EQ(floatAt(bytes, 276 + 8), 0.0f);
    EXPECT_FLOAT_EQ(floatAt(bytes, 364), 30.0f);
    EXPECT_FLOAT_EQ(floatAt(bytes, 368), 40.0f);
    const std::size_t b = 452;
    EXPECT_EQ(static_cast<unsigned char>(bytes[b]), 8u);
    EXPECT_EQ(bytes.substr(b + 1, 8), "Units \xB0""F");  // Windows-1252
    EXPECT_EQ(int32At(bytes, b + 256), 1);
    EXPECT_EQ(int32At(bytes, b + 260), 2);
    EXPECT_EQ(int32At(bytes, b + 272), 22);
    EXPECT_FLOAT_EQ(floatAt(bytes, b + 276 + 21 * 4), -40.0f + 2.5f * 21.0f);
}

TEST(CustomTableStore, UserFolderFirstThenProgramFolderAndUntouchedWithoutAChange) {
    ScratchFolder user, program;
    CustomTableStore shipped;
    shipped.Add(table("Shipped", 0, 1));
    shipped.SaveIfChanged(folderOf(program));

    CustomTableStore store;
    ASSERT_TRUE(store.Load(folderOf(user), folderOf(program)));
    ASSERT_EQ(store.count(), 1);
    EXPECT_EQ(store.tables()[0].name, "Shipped");
    store.SetDefault(0, 1, 0);  // a default alone is a setting, not a table change
    EXPECT_TRUE(store.SaveIfChanged(folderOf(user)));
    EXPECT_FALSE(std::filesystem::exists(user.file("table.dat")));

    store.Add(table("Mine", 0, 1));
    EXPECT_TRUE(store.SaveIfChanged(folderOf(user)));
    CustomTableStore again;
    again.Load(folderOf(user), folderOf(program));
    EXPECT_EQ(again.count(), 2);

    // Nothing changed in this session: the file keeps its bytes and its time.
    const auto before = std::filesystem::last_write_time(user.file("table.dat"));
    EXPECT_TRUE(again.SaveIfChanged(folderOf(user)));
    EXPECT_EQ(std::filesystem::last_write_time(user.file("table.dat")), before);
}

TEST(CustomTableStore, DamagedCountsAreLeftOutAndReported) {
    CustomTableStore good;
    good.Add(table("A", 0, 1));
    good.Add(table("B", 0, 1));
    good.Add(table("C", 0, 1));
    auto bytes = good.FileBytes();
    auto setInt = [&](std::size_t offset, std::int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
    };
    setInt(268, 200);       // table 1: 200 condensing values
    setInt(452 + 272, -5);  // table 2: -5 evaporating values
    bytes.resize(bytes.size() + 100);  // and a piece of a fourth
    CustomTableStore store;
    store.LoadBytes(bytes);
    ASSERT_EQ(store.count(), 1);
    EXPECT_EQ(store.tables()[0].name, "C");
    ASSERT_EQ(store.problems().size(), 3u);
    EXPECT_NE(store.problems()[0].find("table 1 is damaged"), std::string::npos) << store.problems()[0];
    EXPECT_NE(store.problems()[0].find("condensingCount"), std::string::npos);
    EXPECT_NE(store.problems()[1].find("table 2 is damaged"), std::string::npos);
    EXPECT_NE(store.problems()[2].find("100 bytes"), std::string::npos);
}

TEST(CustomTableStore, ADamagedUserFileIsKeptAsideWhenReplaced) {
    ScratchFolder user, program;
    user.write("table.dat", std::string(452 + 7, '\xFF'));
    CustomTableStore store;
    EXPECT_FALSE(store.Load(folderOf(user), folderOf(program)));
    EXPECT_EQ(store.problems().size(), 2u);
    store.Add(table("New", 0, 1));
    ASSERT_TRUE(store.SaveIfChanged(folderOf(user)));
    EXPECT_EQ(ScratchFolder::read(user.file("table.dat.damaged")).size(), 459u);
    EXPECT_EQ(ScratchFolder::read(user.file("table.dat")).size(), 452u);
}

TEST(CustomTableStore, DefaultsSurviveDeletionsAndRestarts) {
    CustomTableStore store;
    store.Add(table("C first", 0, 1));
    store.Add(table("Units", 1, 1));
    store.Add(table("C second", 0, 1));
    store.Add(table("F table", 0, 2));
    store.SetDefault(0, 1, 2);  // "C second" for compressors in °C
    store.SetDefault(7, 2, 3);  // heat pumps share the compressors' family: °F slot
    EXPECT_EQ(store.DefaultFor(0, 2), 3);
    EXPECT_EQ(store.StoredPositions()[0], 2);  // second compressor °C table
    EXPECT_EQ(store.StoredPositions()[3], 1);

    // A restart: the keys find the same tables.
    CustomTableStore restarted;
    restarted.LoadBytes(store.FileBytes());
    restarted.ApplyStored(store.StoredPositions(), store.StoredKeys());
    EXPECT_EQ(restarted.DefaultFor(0, 1), 2);
    EXPECT_EQ(restarted.DefaultFor(3, 1), 2);  // valves use the compressor tables
    EXPECT_EQ(restarted.DefaultFor(1, 1), std::nullopt);

    // Deleting a table above the default keeps it, here and after another restart.
    restarted.Remove(0);
    EXPECT_EQ(restarted.DefaultFor(0, 1), 1);
    EXPECT_EQ(restarted.tables()[1].name, "C second");
    CustomTableStore third;
    third.LoadBytes(restarted.FileBytes());
    third.ApplyStored(restarted.StoredPositions(), restarted.StoredKeys());
    EXPECT_EQ(third.tables()[static_cast<std::size_t>(*third.DefaultFor(0, 1))].name, "C second");

    // Deleting the default itself gives the standard table.
    third.Remove(*third.DefaultFor(0, 1));
    EXPECT_EQ(third.DefaultFor(0, 1), std::nullopt);
    EXPECT_EQ(third.StoredPositions()[0], 0);
}

TEST(CustomTableStore, OldPositionsAreReadWhereNoKeyIsStored) {
    CustomTableStore store;
    store.Add(table("U1", 1, 1));
    store.Add(table("C1", 0, 1));
    store.Add(table("U2", 1, 1));
    // Positions among the family pair's tables, counted from 1 in file order.
    store.ApplyStored({0, 2, 0, 0, 0, 0}, {});
    EXPECT_EQ(store.DefaultFor(1, 1), 2);
    // A position that names no table leaves the standard table (one condensing-unit table: 2 is none).
    CustomTableStore one;
    one.Add(table("U1", 1, 1));
    one.ApplyStored({0, 2, 0, 0, 0, 0}, {});
    EXPECT_EQ(one.DefaultFor(1, 1), std::nullopt);
    // A key that names no table any more gives the standard table, not a position's guess.
    store.ApplyStored({0, 1, 0, 0, 0, 0}, {"", "1|1|gone", "", "", "", ""});
    EXPECT_EQ(store.DefaultFor(1, 1), std::nullopt);
}
