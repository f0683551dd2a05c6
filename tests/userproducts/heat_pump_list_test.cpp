// The user's heat pumps as the editors change them: ids that stay with their heat pumps across
// saves (so user families keep naming the same ones), the TD lines the editor's points give and
// their doubles in the file, names cut to the file's 25 characters, and opening and confirming
// a heat pump leaving its record byte for byte as it was.
#include "heat_pump_fixture.h"

#include "core/ini_file.h"
#include "database/data_files.h"
#include "engine/heat_pump.h"
#include "userproducts/heat_pump_form.h"
#include "userproducts/heat_pump_list.h"

#include <gtest/gtest.h>

namespace tavrel::userproducts {
namespace {

using testing::FreshCatalogue;
using testing::scratchFile;
using testing::valueAt;

#define SKIP_WITHOUT_CATALOGUE(c) \
    if (!(c).problem.empty()) GTEST_SKIP() << (c).problem

db::HeatPumpEntry& addNamed(FreshCatalogue& c, const std::string& name, bool ground) {
    auto h = NewHeatPump(ground, c.heatPumpCompressor());
    h->name = name;
    SetHeatPumpFamily(c.store, *h, ground ? 70 : 72);
    return AddHeatPump(c.store, std::move(h));
}

TEST(UserHeatPumps, DeletingOneKeepsTheIdsOfTheOthersAndTheFamiliesThatNameThem) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    c.store.heatPumps.clear();
    addNamed(c, "First", true);
    db::HeatPumpEntry& second = addNamed(c, "Second", true);
    addNamed(c, "Third", false);
    auto family = std::make_unique<db::TcustFam>();
    family->name = "Our brine units";
    family->kind = 'P';
    family->rangeCode = 1;
    family->members = {&second};
    c.store.userFamilies.push_back(std::move(family));

    ASSERT_TRUE(DeleteHeatPump(c.store, c.store.heatPumps.front().get()));
    const std::string path = scratchFile("three.ZPT");
    c.store.SaveHeatPumpFile(path);
    IniFile settings;
    c.store.SaveUserFamilies(settings);

    codec::Bytes file = *db::readWholeFile(path);
    ASSERT_EQ(file.size(), 3u * 177u);  // header and two heat pumps
    EXPECT_EQ(valueAt<std::uint16_t>(file, 1, 0), 1u);
    EXPECT_EQ(valueAt<std::uint16_t>(file, 2, 0), 2u);

    // A heat pump added now takes a new id: no family comes to name it by the deleted one's.
    EXPECT_EQ(addNamed(c, "Fourth", false).catalogueId, 3u);
    c.store.SaveHeatPumpFile(path);
    file = *db::readWholeFile(path);
    ASSERT_EQ(file.size(), 4u * 177u);
    EXPECT_EQ(valueAt<std::uint16_t>(file, 3, 0), 3u);

    // After a restart the family still names the second heat pump.
    db::TdataStore again;
    again.load(std::string(std::getenv("TAVREL_DATA")), &settings, EngineLoadOptions());
    again.LoadHeatPumpFile(path);
    ASSERT_EQ(again.heatPumps.size(), 3u);
    EXPECT_EQ(again.heatPumps[0]->name, "Second");
    EXPECT_EQ(again.heatPumps[0]->catalogueId, 1u);
    ASSERT_EQ(again.userFamilies.size(), 1u);
    ASSERT_EQ(again.userFamilies[0]->members.size(), 1u);
    EXPECT_EQ(again.userFamilies[0]->members[0]->name, "Second");
}

TEST(UserHeatPumps, DeletingDropsTheHeatPumpFromFamiliesAndNewIdsAvoidNumbersFamiliesKeep) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    c.store.heatPumps.clear();
    db::HeatPumpEntry& only = addNamed(c, "Only", true);
    auto family = std::make_unique<db::TcustFam>();
    family->kind = 'P';
    family->members = {&only};
    family->pendingMembers = {7};  // a heat pump of a file not loaded now
    c.store.userFamilies.push_back(std::move(family));

    EXPECT_TRUE(DeleteHeatPump(c.store, &only));
    EXPECT_FALSE(DeleteHeatPump(c.store, &only));  // gone already
    EXPECT_TRUE(c.store.userFamilies[0]->members.empty());
    EXPECT_EQ(NextHeatPumpId(c.store), 8u);
}

TEST(UserHeatPumps, FilesNumberedByPositionReadAsTheyAreAndRepeatedNumbersGetNewIds) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    c.store.heatPumps.clear();
    addNamed(c, "A", true);
    addNamed(c, "B", true);
    addNamed(c, "C", false);
    c.store.heatPumps[2]->catalogueId = 0;  // a file put together by hand: number 0 twice
    const codec::Bytes bytes = c.store.HeatPumpFileBytes();
    c.store.LoadHeatPumps(bytes);
    ASSERT_EQ(c.store.heatPumps.size(), 3u);
    EXPECT_EQ(c.store.heatPumps[0]->catalogueId, 0u);
    EXPECT_EQ(c.store.heatPumps[1]->catalogueId, 1u);
    EXPECT_EQ(c.store.heatPumps[2]->catalogueId, 2u);
    EXPECT_EQ(c.store.heatPumps[2]->name, "C");
}

TEST(UserHeatPumps, CopyIsNamedAfterTheOriginalAndTakesANewId) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    c.store.heatPumps.clear();
    db::HeatPumpEntry& original = addNamed(c, "Brine 8 kW", true);
    original.record.auxPower = 0.4f;
    original.record.e1 = 0.2;
    db::HeatPumpEntry& copy = AddHeatPump(c.store, CopyOfHeatPump(original));
    EXPECT_EQ(copy.name, "Brine 8 kW (Copy)");
    EXPECT_EQ(copy.catalogueId, 1u);
    EXPECT_EQ(copy.compressor, original.compressor);
    EXPECT_EQ(copy.family, original.family);
    EXPECT_EQ(copy.record.auxPower, 0.4f);
    EXPECT_EQ(copy.record.e1, 0.2);
    EXPECT_EQ(copy.record.sourceKind, 'W');
}

// The lines through the editor's points, with the values the editor shows again.
TEST(UserHeatPumps, TdPointsGiveTheLinesAndReopenShowingThem) {
    struct Case {
        bool ground;
        const char *a, *b, *c, *d;
        double e1, e2, c1, c2;
    };
    const Case cases[] = {
        {false, "10", "6", "5", "3", 4.0 / 14.0, 8.0, 0.08, 0.2},
        {true, "8", "7", "5", "3", 0.2, 8.0, 0.08, 0.2},
        {true, "3", "3", "6,5", "6.5", 0.0, 3.0, 0.0, 6.5},
    };
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.a) + " " + k.b);
        c.store.heatPumps.clear();
        db::HeatPumpEntry& h = AddHeatPump(c.store, NewHeatPump(k.ground, c.heatPumpCompressor()));
        const HeatPumpForm opened = FormOf(h);
        HeatPumpForm edited = opened;
        edited.familyNumber = k.ground ? 70 : 72;
        edited.evapA = k.a;
        edited.evapB = k.b;
        edited.condC = k.c;
        edited.condD = k.d;
        ASSERT_EQ(ApplyForm(c.store, opened, edited, h), std::nullopt);
        EXPECT_DOUBLE_EQ(h.record.e1, k.e1);
        EXPECT_DOUBLE_EQ(h.record.e2, k.e2);
        EXPECT_DOUBLE_EQ(h.record.c1, k.c1);
        EXPECT_NEAR(h.record.c2, k.c2, 1e-12);

        const std::string path = scratchFile("tds.ZPT");
        c.store.SaveHeatPumpFile(path);
        const codec::Bytes file = *db::readWholeFile(path);
        EXPECT_DOUBLE_EQ(valueAt<double>(file, 1, 65), k.e1);
        EXPECT_DOUBLE_EQ(valueAt<double>(file, 1, 73), k.e2);
        c.store.LoadHeatPumpFile(path);
        ASSERT_EQ(c.store.heatPumps.size(), 1u);
        const HeatPumpForm reopened = FormOf(*c.store.heatPumps[0]);
        EXPECT_EQ(reopened.evapA, OneDecimal(*ParseNumber(k.a)));
        EXPECT_EQ(reopened.evapB, OneDecimal(*ParseNumber(k.b)));
        EXPECT_EQ(reopened.condC, TwoDecimals(*ParseNumber(k.c)));
        EXPECT_EQ(reopened.condD, TwoDecimals(*ParseNumber(k.d)));
        EXPECT_EQ(reopened.ground, k.ground);
    }
}

TEST(UserHeatPumps, AirPointsTenAndSixAreWrittenAtTheirOffsetsAndShownAgain) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    c.store.heatPumps.clear();
    db::HeatPumpEntry& h = AddHeatPump(c.store, NewHeatPump(false, c.heatPumpCompressor()));
    HeatPumpForm edited = FormOf(h);
    edited.evapA = "10";
    edited.evapB = "6";
    ASSERT_EQ(ApplyForm(c.store, FormOf(h), edited, h), std::nullopt);
    const codec::Bytes file = c.store.HeatPumpFileBytes();
    EXPECT_EQ(valueAt<double>(file, 1, 65), 4.0 / 14.0);
    EXPECT_EQ(valueAt<double>(file, 1, 73), 8.0);
    c.store.LoadHeatPumps(file);
    EXPECT_EQ(FormOf(*c.store.heatPumps[0]).evapA, "10.0");
    EXPECT_EQ(FormOf(*c.store.heatPumps[0]).evapB, "6.0");
}

TEST(UserHeatPumps, ALongNameIsKeptWithItsFirstTwentyFiveCharacters) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    c.store.heatPumps.clear();
    db::HeatPumpEntry& h = AddHeatPump(c.store, NewHeatPump(true, c.heatPumpCompressor()));
    HeatPumpForm edited = FormOf(h);
    edited.name = "Brine/water unit, plant room";  // 28
    edited.name += "AB";                            // 30
    ASSERT_EQ(edited.name.size(), 30u);
    ASSERT_EQ(ApplyForm(c.store, FormOf(h), edited, h), std::nullopt);
    c.store.LoadHeatPumps(c.store.HeatPumpFileBytes());
    ASSERT_EQ(c.store.heatPumps.size(), 1u);
    EXPECT_EQ(c.store.heatPumps[0]->name, "Brine/water unit, plant r");
}

TEST(UserHeatPumps, AFieldThatIsNotANumberChangesNothing) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    c.store.heatPumps.clear();
    db::HeatPumpEntry& h = AddHeatPump(c.store, NewHeatPump(false, c.heatPumpCompressor()));
    const codec::Bytes before = c.store.HeatPumpFileBytes();
    for (std::string HeatPumpForm::*field : {&HeatPumpForm::auxiliaryPower, &HeatPumpForm::evapA, &HeatPumpForm::condMin,
                                              &HeatPumpForm::cycling, &HeatPumpForm::sourceLimit}) {
        for (const char* text : {"", "abc", "1.2.3", "nan", "inf"}) {
            HeatPumpForm edited = FormOf(h);
            edited.evapB = "2";
            edited.*field = text;
            EXPECT_EQ(ApplyForm(c.store, FormOf(h), edited, h), std::string(kNotNumbersMessage)) << text;
        }
    }
    EXPECT_EQ(c.store.HeatPumpFileBytes(), before);
}

// Opening a heat pump and confirming leaves its record as it was: every heat pump of the shipped
// file, and heat pumps whose values the editor's fields cannot show exactly, among them a ground
// heat pump whose TDs at 0 and −5 °C lie outside its band.
TEST(UserHeatPumps, OpeningAndConfirmingLeavesEveryRecordByteForByte) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    c.store.LoadHeatPumpFile(std::string(std::getenv("TAVREL_DATA")) + "/hpump7.ZPT");
    ASSERT_FALSE(c.store.heatPumps.empty());
    bool sawGround = false, sawAir = false;
    for (const auto& h : c.store.heatPumps) (IsGroundSource(*h) ? sawGround : sawAir) = true;
    EXPECT_TRUE(sawGround && sawAir);

    struct Odd {
        bool ground;
        float aux;
        double e1, e2, eMin, eMax, c1, c2, cycling;
    };
    const Odd odd[] = {
        {true, 0.123456f, 0.0337, 7.77, 2.0, 4.5, 0.0812345, 0.2345, 0.1234567},
        {true, 1.0f / 3.0f, -0.5, 20.0, 5.0, 15.0, 0.0, 3.0, 0.25},   // both points above the band
        {false, 0.0f, 1.0 / 3.0, 1e-7, 5.0, 15.0, 1.0 / 7.0, 0.0, 0.0},
    };
    for (const Odd& o : odd) {
        db::HeatPumpEntry& h = addNamed(c, "Odd", o.ground);
        h.record.auxPower = o.aux;
        h.record.e1 = o.e1;
        h.record.e2 = o.e2;
        h.record.eMin = o.eMin;
        h.record.eMax = o.eMax;
        h.record.c1 = o.c1;
        h.record.c2 = o.c2;
        h.record.cycling = o.cycling;
        h.record.defrostEvaporating = -3.333333;
    }
    const codec::Bytes before = c.store.HeatPumpFileBytes();
    for (const auto& h : c.store.heatPumps) {
        const HeatPumpForm form = FormOf(*h);
        ASSERT_EQ(ApplyForm(c.store, form, form, *h), std::nullopt) << h->name;
    }
    EXPECT_EQ(c.store.HeatPumpFileBytes(), before);

    // Switching the source to the other kind and back before confirming changes nothing either.
    for (const auto& h : c.store.heatPumps) {
        HeatPumpForm edited = FormOf(*h);
        edited.ground = !edited.ground;
        edited.ground = !edited.ground;
        ASSERT_EQ(ApplyForm(c.store, FormOf(*h), edited, *h), std::nullopt);
    }
    EXPECT_EQ(c.store.HeatPumpFileBytes(), before);
}


// A new heat pump rates with the TDs typed: 3 K at water 35 °C condenses at 38 °C; the 5 K it
// starts on shows in its fields and holds only where nothing was typed; a limit typed holds.
TEST(UserHeatPumps, ANewHeatPumpRatesWithTheTemperatureDifferencesTyped) {
    FreshCatalogue c;
    SKIP_WITHOUT_CATALOGUE(c);
    struct Case {
        const char* what;
        bool ground;
        std::vector<std::pair<std::string HeatPumpForm::*, const char*>> typed;
        double condensingAt35, condensingAt60;  // °C
        double evaporatingAtA;                  // °C, at the source of field A (0 or +7 °C)
    };
    const Case cases[] = {
        {"nothing typed", false, {}, 40.0, 65.0, 2.0},
        {"3 K at W35", false, {{&HeatPumpForm::condD, "3"}}, 38.0, 65.0, 2.0},
        {"3 K at both", true, {{&HeatPumpForm::condC, "3"}, {&HeatPumpForm::condD, "3"}}, 38.0, 63.0, -5.0},
        {"a minimum typed holds", false, {{&HeatPumpForm::condD, "3"}, {&HeatPumpForm::condMin, "4"}}, 39.0, 65.0, 2.0},
        {"2 K at the source", true, {{&HeatPumpForm::evapA, "2"}, {&HeatPumpForm::evapB, "2"}}, 40.0, 65.0, -2.0},
        {"20 K above the band", false, {{&HeatPumpForm::evapA, "20"}, {&HeatPumpForm::evapB, "20"}}, 40.0, 65.0, -13.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.store.heatPumps.clear();
        db::HeatPumpEntry& h = AddHeatPump(c.store, NewHeatPump(k.ground, c.heatPumpCompressor()));
        const HeatPumpForm opened = FormOf(h);
        EXPECT_EQ(opened.condC, "5.00");
        EXPECT_EQ(opened.condD, "5.00");
        EXPECT_EQ(opened.evapA, "5.0");
        HeatPumpForm edited = opened;
        edited.familyNumber = k.ground ? 70 : 72;
        for (const auto& [field, text] : k.typed) edited.*field = text;
        ASSERT_EQ(ApplyForm(c.store, opened, edited, h), std::nullopt);
        THeatPump rated(h.name, 0);
        rated.LinkHeatPump(h, nullptr);
        EXPECT_NEAR(rated.CondensingFromWater(35.0), k.condensingAt35, 1e-9);
        EXPECT_NEAR(rated.CondensingFromWater(60.0), k.condensingAt60, 1e-9);
        EXPECT_NEAR(rated.EvaporatingFromSource(EvaporatorPointA(k.ground)), k.evaporatingAtA, 1e-9);
    }
}

}  // namespace
}  // namespace tavrel::userproducts
