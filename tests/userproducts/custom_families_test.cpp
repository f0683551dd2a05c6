// Custom families: creation with a category's range code, membership, marking for deletion and
// the settings round trip, and the check of the settings' family section that says which
// entries the reader leaves out (a table of damaged sections, each with what survives).
#include "userproducts/custom_families.h"

#include "../database/catalogue_fixture.h"
#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel::userproducts {
namespace {

IniFile settingsWith(std::string_view text) {
    IniFile ini;
    ini.parse(text);
    return ini;
}

db::TdataStore loadFixture(const IniFile* settings = nullptr) {
    db::TdataStore store;
    store.load(db::testing::CatalogueFixture{}.source(), settings);
    return store;
}

TEST(CustomFamilies, CreatedWithKindCAndTheCategorysRangeCode) {
    db::TdataStore s = loadFixture();
    ASSERT_FALSE(s.compressors.empty());
    const int codes[] = {1, 2, 12};
    for (int category = 0; category < 3; ++category) {
        db::TcustFam* f = CreateCustomFamily(s, "  Mine " + std::to_string(category) + " ", category);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->name, "Mine " + std::to_string(category));
        EXPECT_EQ(f->kind, 'C');
        EXPECT_EQ(f->rangeCode, static_cast<float>(codes[category]));
        EXPECT_EQ(f->listSection, -1);
        EXPECT_EQ(f->listPosition, -1);
        EXPECT_EQ(s.userFamilies.back().get(), f);
    }
    // An empty or blank name, or no category, changes nothing.
    for (auto [name, category] : {std::pair{"", 0}, std::pair{"   ", 1}, std::pair{"X", 3}, std::pair{"X", -1}})
        EXPECT_EQ(CreateCustomFamily(s, name, category), nullptr) << "'" << name << "' " << category;
    EXPECT_EQ(s.userFamilies.size(), 3u);
}

TEST(CustomFamilies, MembersAreKeptOnceAndRemovedByModel) {
    db::TdataStore s = loadFixture();
    ASSERT_FALSE(s.compressors.empty());
    ASSERT_FALSE(s.condensingUnits.empty());
    const db::ModelEntry* comp = s.compressors.front().get();
    const db::ModelEntry* unit = s.condensingUnits.front().get();
    db::TcustFam* f = CreateCustomFamily(s, "Pair", 0);
    EXPECT_EQ(AddFamilyMembers(*f, {comp, unit, comp}), 2);
    EXPECT_EQ(AddFamilyMembers(*f, {unit}), 0);  // a model twice keeps one membership
    EXPECT_EQ(f->members, (std::vector<const db::ModelEntry*>{comp, unit}));
    EXPECT_EQ(RemoveFamilyMembers(*f, {comp, nullptr}), 1);
    EXPECT_EQ(f->members, (std::vector<const db::ModelEntry*>{unit}));

    db::TcustFam* other = CreateCustomFamily(s, "Other", 1);
    EXPECT_EQ(EditableFamilies(s).size(), 2u);
    f->deleted = true;
    EXPECT_EQ(EditableFamilies(s), (std::vector<db::TcustFam*>{other}));
}

// Created, written, read at the next start; marked and written, gone at the next start and
// staying gone after another.
TEST(CustomFamilies, LiveThroughTheSettingsUntilDeleted) {
    db::TdataStore s = loadFixture();
    const db::ModelEntry* comp = s.compressors.front().get();
    db::TcustFam* f = CreateCustomFamily(s, "Duo", 2);
    AddFamilyMembers(*f, {comp});
    IniFile ini;
    s.SaveUserFamilies(ini);
    EXPECT_EQ(ini.readInt("FAMILIES", "numFam", -1), 1);
    EXPECT_EQ(ini.readString("FAMILIES", "fam0"), "Duo");
    EXPECT_EQ(ini.readInt("FAMILIES", "cat0", -1), 12);
    EXPECT_EQ(ini.readInt("FAMILIES", "F0M0", -1), static_cast<long>(comp->catalogueId));
    EXPECT_TRUE(CheckUserFamilies(ini, s).empty());

    db::TdataStore restart = loadFixture(&ini);
    ASSERT_EQ(restart.userFamilies.size(), 1u);
    EXPECT_EQ(restart.userFamilies[0]->members.size(), 1u);
    restart.userFamilies[0]->deleted = true;
    restart.SaveUserFamilies(ini);
    for (int start = 0; start < 2; ++start) {
        db::TdataStore next = loadFixture(&ini);
        EXPECT_TRUE(next.userFamilies.empty()) << start;
        EXPECT_TRUE(CheckUserFamilies(ini, next).empty()) << start;
        next.SaveUserFamilies(ini);
        EXPECT_EQ(ini.readInt("FAMILIES", "numFam", -1), 0);
        EXPECT_FALSE(ini.hasKey("FAMILIES", "fam0"));
    }
}

// Damaged or stale sections: the check says what the reader leaves out, the reader keeps the
// rest and never fails; what it writes back reads without a message.
TEST(CustomFamilies, StaleEntriesAreSkippedWithAMessage) {
    struct Case {
        const char* section;
        std::vector<const char*> said;  // a fragment of each message, in order
        std::size_t families;
        std::size_t members;  // of the first family
    } cases[] = {
        {"numFam=1\r\nfam0=A\r\nnumfam0=2\r\nF0M0=101\r\nF0M1=101\r\n", {}, 1, 1},
        {"numFam=1\r\nfam0=A\r\nnumfam0=2\r\nF0M0=101\r\nF0M1=4242\r\n", {"4242 is no longer in the catalogue"}, 1, 1},
        {"numFam=1\r\nfam0=A\r\nnumfam0=3\r\nF0M0=101\r\nF0M1=101\r\n", {"3 members are counted but 2 are stored"}, 1, 1},
        {"numFam=1\r\nfam0=A\r\nnumfam0=1\r\nF0M0=101\r\nF0M1=101\r\n", {"1 members are counted but 2 are stored"}, 1, 1},
        {"numFam=2\r\nfam0=A\r\nnumfam0=1\r\nF0M0=101\r\n", {"2 families are counted but 1 are stored"}, 1, 1},
        {"numFam=1\r\nfam0=A\r\nfam1=B\r\n", {"1 families are counted but 2 are stored"}, 1, 0},
        {"numFam=1\r\nfam0=\r\nnumfam0=1\r\nF0M0=101\r\n", {"has no name"}, 0, 0},
        {"numFam=many\r\nfam0=A\r\n", {"is not a number"}, 0, 0},
        {"numFam=1\r\nfam0=A\r\nnumfam0=1\r\nF0M0=abc\r\n", {"'abc' is not a model number"}, 1, 0},
        {"numFam=1\r\nfam0=U1\r\nkind0=U\r\nnumfam0=1\r\nF0M0=101\r\n", {"101 is no longer in the catalogue"}, 1, 0},
        {"numFam=1\r\nfam0=P1\r\nkind0=P\r\nnumfam0=1\r\nF0M0=77\r\n", {}, 1, 0},  // heat pumps come later
    };
    for (const Case& k : cases) {
        IniFile ini = settingsWith(std::string("[FAMILIES]\r\n") + k.section);
        db::TdataStore s = loadFixture(&ini);
        const std::vector<std::string> said = CheckUserFamilies(ini, s);
        ASSERT_EQ(said.size(), k.said.size()) << k.section << (said.empty() ? "" : said[0]);
        for (std::size_t i = 0; i < said.size(); ++i) EXPECT_NE(said[i].find(k.said[i]), std::string::npos) << said[i];
        ASSERT_EQ(s.userFamilies.size(), k.families) << k.section;
        if (k.families > 0) {
            EXPECT_EQ(s.userFamilies[0]->members.size(), k.members) << k.section;
        }
        // Written back, the section reads without a message (pending heat pumps stay as they are).
        if (!s.userFamilies.empty()) {
            s.SaveUserFamilies(ini);
            db::TdataStore again = loadFixture(&ini);
            EXPECT_TRUE(CheckUserFamilies(ini, again).empty()) << k.section;
            EXPECT_EQ(again.userFamilies.size(), k.families) << k.section;
        }
    }
}

}  // namespace
}  // namespace tavrel::userproducts
