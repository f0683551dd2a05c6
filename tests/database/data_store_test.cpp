// The catalogue: its load sequence and consistency checks, its lists and look-ups, and the links
// between records, on small databases made by the writer.
#include "database/data_store.h"

#include "catalogue_fixture.h"
#include "database/catalogue_dump.h"
#include "database/refrigerant_binding.h"
#include "refrigerants/trefrigerant.h"
#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <unistd.h>

namespace tavrel::db {
namespace {

using testing::CatalogueFixture;

// Builds a fresh store from the fixture's byte source, so each test that calls it starts from its
// own unshared catalogue. With settings left null no settings file is consulted, so no user
// families are read; a store made this way writes nothing when asked to save them.
TdataStore loadFixture(const CatalogueFixture& f, const IniFile* settings = nullptr) {
    TdataStore store;
    store.load(f.source(), settings);
    return store;
}

// Joins every error message with a newline after each, so a failing assertion can print them all
// and `find` can search for one message anywhere in the text.
std::string allErrors(const TdataStore& s) {
    std::string out;
    for (const auto& e : s.errors()) out += e + "\n";
    return out;
}

// The unmodified fixture is the baseline the other cases change one thing at a time. It must load
// with no errors and no warnings. The value 45000 is read both as a date and as the database
// number.
TEST(CatalogueLoad, TheFixtureLoadsWithEveryList) {
    CatalogueFixture f;
    TdataStore s;
    s.load(f.source());
    ASSERT_TRUE(s.usable()) << allErrors(s);
    EXPECT_EQ(s.date(), 45000.0);
    EXPECT_EQ(s.databaseNumber(), 45000);
    EXPECT_EQ(s.name(), "Fixture");
    EXPECT_EQ(s.families.size(), 4u + 4u);  // four from the file, then the built-in heat-pump families
    EXPECT_EQ(s.refrigerants.size(), 2u);
    EXPECT_EQ(s.supplies.size(), 2u);
    EXPECT_EQ(s.envelopeTypes.size(), 1u);
    EXPECT_EQ(s.headings.size(), 3u);
    EXPECT_EQ(s.motorCodes.size(), 1u);
    ASSERT_EQ(s.compressors.size(), 1u);
    ASSERT_EQ(s.condensingUnits.size(), 1u);
    ASSERT_EQ(s.valves.size(), 1u);
    EXPECT_EQ(s.compMechanical.size(), 1u);
    EXPECT_EQ(s.compElectrical.size(), 1u);
    EXPECT_EQ(s.unitMechanical.size(), 1u);
    EXPECT_EQ(s.drawings.size(), 2u);
    EXPECT_TRUE(s.errors().empty());
    EXPECT_TRUE(s.warnings().empty());
}

// The built-in heat-pump families are appended after the file's families, at indices 4 to 7. They
// come as brine/water and air/water pairs numbered 70 to 73, with range 1 for the first pair and
// 11 for the second. All four are kind 'P' with second letter 'C'.
TEST(CatalogueLoad, BuiltInHeatPumpFamiliesFollowTheFileFamilies) {
    TdataStore s = loadFixture(CatalogueFixture{});
    struct Expected {
        int number;
        const char* name;
        int range;
    };
    const Expected expected[] = {{70, "My Brine/Water Heat Pumps", 1},
                                 {71, "Models Series B1", 1},
                                 {72, "My Air/Water Heat Pumps", 11},
                                 {73, "Models Series A1", 11}};
    // Starting at index 4 relies on the fixture holding exactly four families of its own, as the
    // first case checks.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& f = *s.families[4 + i];
        EXPECT_EQ(f.number, expected[i].number);
        EXPECT_EQ(f.name, expected[i].name);
        EXPECT_EQ(f.range(), expected[i].range);
        EXPECT_EQ(f.kind, 'P');
        EXPECT_EQ(f.secondLetter, 'C');
    }
}

// Only the number in the header's control record is changed, by decoding it, setting 811 and
// encoding it back. A wrong format version stops loading at once: error() is set, loaded() stays
// false, the later lists stay empty, and the message quotes the version found.
TEST(CatalogueLoad, WrongFormatVersionMakesTheCatalogueUnusable) {
    CatalogueFixture f;
    auto source = f.source();
    // parseFile splits the file into its first (control) record and the rest. Only `first` is
    // rewritten, so every other record stays byte for byte as the fixture wrote it.
    auto header = parseFile(kHeaderFile, *source.read("header5.ZPT"));
    auto control = headerLayout().decode(header.first);
    control.number = 811;
    header.first = headerLayout().encode(control);
    source.put("header5.ZPT", writeFile(kHeaderFile, header));
    TdataStore s;
    s.load(source);
    EXPECT_FALSE(s.usable());
    EXPECT_TRUE(s.error());
    EXPECT_FALSE(s.loaded());
    EXPECT_TRUE(s.refrigerants.empty());  // nothing more was read
    EXPECT_TRUE(s.compressors.empty());
    EXPECT_NE(allErrors(s).find("format version 811"), std::string::npos) << allErrors(s);
}

// Two separate failures are checked. Without refrigerant records the store reports an error but
// still lists all eight families. Without the header file only the four built-in families exist,
// so those are added whatever the file holds.
TEST(CatalogueLoad, NoRefrigerantOrNoHeaderMakesTheCatalogueUnusable) {
    CatalogueFixture f;
    std::erase_if(f.header.records, [](const HeaderRecord& r) { return r.letter37 == 'R'; });
    TdataStore s = loadFixture(f);
    EXPECT_TRUE(s.error());
    EXPECT_FALSE(s.usable());
    EXPECT_EQ(s.families.size(), 8u);

    auto source = CatalogueFixture{}.source();
    source.erase("header5.ZPT");
    TdataStore none;
    none.load(source);
    EXPECT_TRUE(none.error());
    EXPECT_EQ(none.families.size(), 4u);  // the built-in ones only
    EXPECT_NE(allErrors(none).find("header5.ZPT: file not found"), std::string::npos);
}

// Each control file is checked alone on a fresh fixture. A control date one day past the header's
// (45001 against 45000) makes the catalogue unusable, yet error() stays false, and the message
// names both the file and the date it found.
TEST(CatalogueLoad, ADateOffByOneDayInAnyControlFileMakesItUnusable) {
    const char* files[] = {"envtype5.ZPT", "motcod5.ZPT", "comp5.ZPT",     "cond5.ZPT",    "comptech5.ZPT",
                           "condtech5.ZPT", "CRATE5.ZPT", "ENVDATA5.ZPT", "verdkorr5.ZPT", "verdmod.ZPT",
                           "verdtech.ZPT"};
    for (const char* name : files) {
        CatalogueFixture f;
        auto source = f.source();
        auto bytes = *source.read(name);
        // Rewrite the control record's date one day later, at its own offset and type.
        auto shift = [&](const auto& format) {
            auto file = parseFile(format, bytes);
            file.first = makeControlRecord(format, f.date + 1.0);
            source.put(name, writeFile(format, file));
        };
        // Each file name is matched to its format here. A name added to `files` without a branch
        // of its own would be loaded unchanged, and the message check below would then fail.
        std::string n = name;
        if (n == "envtype5.ZPT") shift(kEnvTypeFile);
        if (n == "motcod5.ZPT") shift(kMotorCodeFile);
        if (n == "comp5.ZPT") shift(kCompressorFile);
        if (n == "cond5.ZPT") shift(kUnitFile);
        if (n == "comptech5.ZPT") shift(kCompTechFile);
        if (n == "condtech5.ZPT") shift(kUnitTechFile);
        if (n == "CRATE5.ZPT") shift(kCrateFile);
        if (n == "ENVDATA5.ZPT") shift(kEnvPointFile);
        if (n == "verdkorr5.ZPT") shift(kValveRowFile);
        if (n == "verdmod.ZPT") shift(kValveFile);
        if (n == "verdtech.ZPT") shift(kValveTechFile);
        TdataStore s;
        s.load(source);
        EXPECT_FALSE(s.usable()) << name;
        EXPECT_FALSE(s.error()) << name;  // reading goes on
        EXPECT_NE(allErrors(s).find(std::string(name) + ": catalogue date 45001"), std::string::npos) << allErrors(s);
    }
}

// Each case either removes a file or cuts bytes from its end, which leaves the final record short.
// The error must name the file, and either say it is missing or give the number of the record left
// incomplete. Every case also makes the store unusable.
TEST(CatalogueLoad, DamagedOrMissingFilesGiveClearErrors) {
    struct Case {
        const char* file;
        bool remove;
        std::size_t cut;  // bytes cut from the end
        const char* expected;
    };
    const Case cases[] = {
        {"comp5.ZPT", false, 1, "comp5.ZPT: record 2 is cut short"},
        {"CRATE5.ZPT", false, 100, "CRATE5.ZPT: record 2 is cut short"},
        {"ENVDATA5.ZPT", false, 3, "ENVDATA5.ZPT: record 5 is cut short"},
        {"header5.ZPT", false, 2, "header5.ZPT: record 7 is cut short"},
        {"access5.ZPT", true, 0, "access5.ZPT: file not found"},
        {"verdmod.ZPT", true, 0, "verdmod.ZPT: file not found"},
    };
    for (const auto& c : cases) {
        auto source = CatalogueFixture{}.source();
        if (c.remove) {
            source.erase(c.file);
        } else {
            auto bytes = *source.read(c.file);
            // Shrinking the byte vector damages only the tail. The cut must stay below the file's
            // size, because the subtraction is unsigned.
            bytes.resize(bytes.size() - c.cut);
            source.put(c.file, bytes);
        }
        TdataStore s;
        s.load(source);
        EXPECT_FALSE(s.usable()) << c.file;
        EXPECT_NE(allErrors(s).find(c.expected), std::string::npos) << c.file << ":\n" << allErrors(s);
    }
}

// A missing set of drawings still leaves the store usable with an empty list. A speed-data file
// filled with 0xFF bytes is set aside with exactly one warning naming rpmData.ZPT, and the store
// stays usable.
TEST(CatalogueLoad, SpeedDataAndDrawingsAreOptional) {
    CatalogueFixture f;
    f.withDrawings = false;
    TdataStore s = loadFixture(f);
    EXPECT_TRUE(s.usable()) << allErrors(s);
    EXPECT_TRUE(s.drawings.empty());

    auto source = CatalogueFixture{}.source();
    source.put("rpmData.ZPT", codec::Bytes(100, 0xFF));  // damaged: ignored
    TdataStore damaged;
    damaged.load(source);
    EXPECT_TRUE(damaged.usable()) << allErrors(damaged);
    ASSERT_EQ(damaged.warnings().size(), 1u);
    EXPECT_NE(damaged.warnings()[0].find("rpmData.ZPT"), std::string::npos);
}

// Range codes are floats rounded to the nearest whole number before the check. 9.0 becomes 9 and
// 18.6 becomes 19, and both are left out of the list. 9.6 becomes 10, which is listed and reported
// by range().
TEST(CatalogueFamilies, RangeCodesNineAndNineteenAreNotListed) {
    CatalogueFixture f;
    f.header.records.push_back({90, "Nine", 'S', 'C', 9.0f});
    f.header.records.push_back({91, "Rounds to nineteen", 'S', 'C', 18.6f});
    f.header.records.push_back({92, "Rounds to ten", 'S', 'C', 9.6f});
    TdataStore s = loadFixture(f);
    EXPECT_FALSE(s.familyByNumber(90, 'C'));
    EXPECT_FALSE(s.familyByNumber(91, 'C'));
    ASSERT_TRUE(s.familyByNumber(92, 'C'));
    EXPECT_EQ(s.familyByNumber(92, 'C')->range(), 10);
}

// Family 5 has kind 'H' yet is found by the compressor letter 'C'. Asking with 'H' does not find
// compressor family 1. Family 20 answers only to 'U', not to 'C'.
TEST(CatalogueFamilies, AHeatPumpCompressorFamilyAnswersForCompressors) {
    TdataStore s = loadFixture(CatalogueFixture{});
    ASSERT_TRUE(s.familyByNumber(5, 'C'));
    EXPECT_EQ(s.familyByNumber(5, 'C')->kind, 'H');
    EXPECT_FALSE(s.familyByNumber(1, 'H'));  // but not the other way round
    EXPECT_FALSE(s.familyByNumber(20, 'C'));
    EXPECT_TRUE(s.familyByNumber(20, 'U'));
}

// Look-up by name ignores case, since "r449a" finds "R449A". The added records show how the header
// fields map onto the entry: number, glide letter and isentropic exponent. A name absent from the
// header, such as R22, gives a null pointer.
TEST(CatalogueRefrigerants, FieldsAndGlideLetters) {
    CatalogueFixture f;
    f.header.records.push_back({8, "R449A", 'R', 'G', 1.13f});
    f.header.records.push_back({10, "R744", 'R', 'N', 1.29f});
    TdataStore s = loadFixture(f);
    auto* r449 = s.refrigerantByName("r449a");
    ASSERT_TRUE(r449);
    EXPECT_EQ(r449->glideLetter, 'D');  // "G" is stored as "D"
    EXPECT_EQ(r449->number, 8);
    EXPECT_EQ(r449->isentropicExponent, 1.13f);
    EXPECT_FALSE(r449->properties);  // no binder: unbound
    EXPECT_TRUE(s.refrigerantByNumber(10)->isCarbonDioxide());
    EXPECT_FALSE(s.refrigerantByNumber(3)->isCarbonDioxide());
    EXPECT_EQ(s.refrigerantByNumber(5)->glideLetter, 'M');
    EXPECT_FALSE(s.refrigerantByName("R22"));
}

// The binder is called once per refrigerant, in header order. Here it returns an empty pointer,
// which loading accepts without failing.
TEST(CatalogueRefrigerants, ABinderGivesEachItsPropertyEntry) {
    CatalogueFixture f;
    std::vector<std::string> bound;
    TdataStore::Options options;
    options.bindRefrigerant = [&](const RefrigerantEntry& r) {
        bound.push_back(r.name);
        return std::shared_ptr<Trefrigerant>();
    };
    TdataStore s;
    s.load(f.source(), nullptr, options);
    EXPECT_EQ(bound, (std::vector<std::string>{"R404A", "R407C"}));
}

// With bindTrefrigerant every refrigerant gets a property entry that repeats its name, number,
// glide letter and exponent. A name the engine does not know still gets an entry, only with
// bound() false, and the store stays usable.
TEST(CatalogueRefrigerants, TheEngineBinderMakesTheirPropertyEntries) {
    CatalogueFixture f;
    f.header.records.push_back({44, "NOT-A-FLUID", 'R', 'G', 1.1f});
    TdataStore::Options options;
    options.bindRefrigerant = bindTrefrigerant;
    TdataStore s;
    s.load(f.source(), nullptr, options);
    ASSERT_TRUE(s.usable());
    for (const auto& r : s.refrigerants) {
        ASSERT_TRUE(r->properties) << r->name;
        EXPECT_EQ(r->properties->name(), r->name);
        EXPECT_EQ(r->properties->number(), r->number);
        EXPECT_EQ(r->properties->glideLetter(), r->glideLetter);
        EXPECT_EQ(r->properties->isentropicExponent(), r->isentropicExponent);
    }
    EXPECT_FALSE(s.refrigerantByNumber(44)->properties->bound());  // a name the engine does not know
}

// Envelope-type records whose frequency field is above 39 become supplies; a value of exactly 39
// stays an envelope type. Both records that share code 1 stay in the list (three types in all),
// but look-up by code returns the later one.
TEST(CatalogueSupplies, RecordsAboveThirtyNineHertzAreSupplies) {
    CatalogueFixture f;
    f.envTypes.records.push_back({"39 is an envelope type", 9, 0, 39, 1.0f, 0.0f});
    f.envTypes.records.push_back({"Later standard", 1, 1, 2, 10.0f, 0.0f});
    TdataStore s = loadFixture(f);
    EXPECT_EQ(s.supplies.size(), 2u);
    EXPECT_EQ(s.envelopeTypes.size(), 3u);
    ASSERT_TRUE(s.supplyByCode(1));
    EXPECT_EQ(s.supplyByCode(1)->frequency, 50);
    EXPECT_EQ(s.supplyByCode(1)->voltage, 400.0f);
    EXPECT_EQ(s.supplyByCode(1)->phases, 3.0f);
    ASSERT_TRUE(s.envelopeTypeByCode(9));
    EXPECT_EQ(s.envelopeTypeByCode(9)->envelopeClass, 39);
    EXPECT_EQ(s.envelopeTypeByCode(1)->name, "Later standard");  // the last of two with one code
}

// The callback returns no value for keys it lacks, and such names stay as they were: family 20
// keeps "Condensing units" and heading 2 keeps "E2". Supply 2 reads "Data at 60 Hz" although the
// map has no 60 Hz key. Captions are cut to 15 characters. Headings and accessory texts are looked
// up by their bare numbers, "1" and "1001".
TEST(CatalogueLanguage, TranslateNamesCaptionsSuppliesFamiliesAndHeadings) {
    TdataStore s = loadFixture(CatalogueFixture{});
    std::map<std::string, std::string> texts = {{"strDataAt50", "Data at 50 Hz"},
                                                {"lblSupply", "Power supply and frequency"},
                                                {"strCS1", "Scroll air conditioning"},
                                                {"strVA40", "Expansion valves"},
                                                {"strPC72", "Air/water heat pumps"},
                                                {"1", "Oil charge"},
                                                {"1001", "Threaded shut-off valves"}};
    s.TranslateNames([&](std::string_view key) -> std::optional<std::string> {
        auto it = texts.find(std::string(key));
        if (it == texts.end()) return std::nullopt;
        return it->second;
    });
    EXPECT_EQ(s.supplyByCode(1)->caption, "Data at 50 Hz");
    EXPECT_EQ(s.supplyByCode(2)->caption, "Data at 60 Hz");
    EXPECT_EQ(s.captions.supply, "Power supply an");  // at most 15 characters
    EXPECT_EQ(s.familyByNumber(1, 'C')->name, "Scroll air conditioning");
    EXPECT_EQ(s.familyByNumber(40, 'V')->name, "Expansion valves");  // valves use "A" as second letter
    EXPECT_EQ(s.familyByNumber(72, 'P')->name, "Air/water heat pumps");
    EXPECT_EQ(s.familyByNumber(20, 'U')->name, "Condensing units");  // no key: unchanged
    EXPECT_EQ(s.headingByNumber(1)->name, "Oil charge");
    EXPECT_EQ(s.headingByNumber(2)->name, "E2");
    // The second argument selects included accessories. After translation the only one for the
    // fixture's compressor carries text number 1001.
    auto acc = s.accessories(*s.compressors[0], true);
    ASSERT_EQ(acc.size(), 1u);
    EXPECT_EQ(acc[0]->text, "Threaded shut-off valves");
}

// A heading with no name is shown as its letter followed by its number. An 8-bit letter byte turns
// into a two-byte UTF-8 sequence, while a family name already in UTF-8 passes through unchanged.
// The family's letter byte likewise appears in the dump in its two-byte UTF-8 form.
TEST(CatalogueLanguage, EightBitLettersBecomeTextOfTheirCodePage) {
    CatalogueFixture f;
    f.headings.records.push_back({12, 0, '\xBF'});  // an inverted question mark in Windows-1252
    f.header.records.push_back({30, "Caf\xC3\xA9", '\xE9', 'C', 1.0f});
    TdataStore s = loadFixture(f);
    EXPECT_EQ(s.headingByNumber(12)->name, "\xC2\xBF" "12");
    EXPECT_EQ(s.familyByNumber(30, 'C')->name, "Caf\xC3\xA9");
    std::string dump;
    EXPECT_NO_THROW(dump = dumpCatalogue(s, {}).dump());  // the JSON document holds valid UTF-8 only
    EXPECT_NE(dump.find("\"letter\":\"\xC3\xA9\""), std::string::npos);
}

// A compressor record is dropped when it names no performance record (102), an unknown refrigerant
// (103) or an unknown supply (104). Only 101 survives. It is linked to its family, refrigerant,
// supply and first data set, and it takes its motor voltage, 400, from motor code L4A.
TEST(CatalogueModels, CompressorRecordsBecomeModelsWithTheirLinks) {
    CatalogueFixture f;
    f.compressors.records.push_back(CatalogueFixture::compressor(102, "Unused", 0, 1));    // no performance record
    auto unknownRefrigerant = CatalogueFixture::compressor(103, "R22 one", 1, 1);
    unknownRefrigerant.refrigerant = 1;
    f.compressors.records.push_back(unknownRefrigerant);
    auto unknownSupply = CatalogueFixture::compressor(104, "Supply 9", 1, 1);
    unknownSupply.supply = 9;
    f.compressors.records.push_back(unknownSupply);
    TdataStore s = loadFixture(f);
    ASSERT_EQ(s.compressors.size(), 1u);
    const auto& c = *s.compressors[0];
    EXPECT_EQ(c.name, "QR021");
    EXPECT_EQ(c.catalogueId, 101u);
    EXPECT_EQ(c.family, s.familyByNumber(1, 'C'));
    EXPECT_EQ(c.refrigerant, s.refrigerantByNumber(3));
    EXPECT_EQ(c.supply, s.supplyByCode(1));
    EXPECT_EQ(c.data[0], s.crate(1));
    EXPECT_EQ(c.motorVoltage, 400.0f);
    auto motors = s.motorCodesOf(c);
    ASSERT_EQ(motors.size(), 1u);
    EXPECT_EQ(motors[0]->record.code, "L4A");
}

// The traced cases give: 21 is preset 2 without heating, 40 is preset 4 with heating, 10 is preset
// 1 with heating, and 7 and 0 pass straight through as presets without heating. The outputs start
// at -1 and true, so each case shows that both outputs are written.
TEST(CatalogueModels, RatingCodesGivePresetAndHeatingFlag) {
    struct Case {
        int code, preset;
        bool heating;
    };
    const Case cases[] = {{21, 2, false}, {40, 4, true}, {7, 7, false}, {10, 1, true}, {0, 0, false}};
    for (const auto& c : cases) {
        int preset = -1;
        bool heating = true;
        decodeRatingCode(c.code, preset, heating);
        EXPECT_EQ(preset, c.preset) << c.code;
        EXPECT_EQ(heating, c.heating) << c.code;
    }
    CatalogueFixture f;
    f.compressors.records[0].ratingCode = 40;
    TdataStore s = loadFixture(f);
    EXPECT_EQ(s.compressors[0]->ratingPreset, 4);
    EXPECT_TRUE(s.compressors[0]->heating);
}

// A motor voltage that does not parse as one number leaves motorVoltage at 0. The model stays in
// the list, and exactly one warning names it.
TEST(CatalogueModels, AnInvalidMotorVoltageIsAProblemNotAFailure) {
    CatalogueFixture f;
    f.motorCodes.records[0].voltage = "230/400";
    TdataStore s = loadFixture(f);
    EXPECT_TRUE(s.usable());
    EXPECT_EQ(s.compressors[0]->motorVoltage, 0.0f);
    ASSERT_EQ(s.warnings().size(), 1u);
    EXPECT_EQ(s.warnings()[0], "Problem : QR021");
}

// Two compressor records share id 101, and the unit links to the later one, taking its name as
// compressorName. A unit is linked only to a compressor with the same class letter. Unit 302 ('U'
// on an 'H' compressor) is skipped, while unit 303 ('H') is kept.
TEST(CatalogueModels, UnitsLinkToTheLastMatchingCompressor) {
    CatalogueFixture f;
    auto hp = CatalogueFixture::compressor(110, "HP one", 1, 5);
    hp.classLetter = 'H';
    f.compressors.records.push_back(hp);
    auto second = CatalogueFixture::compressor(101, "QR021 again", 1, 1);
    f.compressors.records.push_back(second);
    UnitRecord onHeatPumpCompressor = f.units.records[0];
    onHeatPumpCompressor.id = 302;
    onHeatPumpCompressor.compressorId = 110;  // class "H", unit class "U": skipped
    f.units.records.push_back(onHeatPumpCompressor);
    UnitRecord hUnit = onHeatPumpCompressor;
    hUnit.id = 303;
    hUnit.classLetter = 'H';  // the same class letter: linked
    f.units.records.push_back(hUnit);
    TdataStore s = loadFixture(f);
    ASSERT_EQ(s.condensingUnits.size(), 2u);
    EXPECT_EQ(s.condensingUnits[0]->compressor->name, "QR021 again");
    EXPECT_EQ(s.condensingUnits[0]->compressorName, "QR021 again");
    EXPECT_EQ(s.condensingUnits[0]->refrigerant, s.refrigerantByNumber(3));
    EXPECT_EQ(s.condensingUnits[1]->catalogueId, 303u);
}

// Units of a family with kind 'N' go to networkUnits instead of condensingUnits. attributeE 0 is
// stored as 3. The name ending "-NO" sets networkVariant. Both units join one set under the base
// name "ABC-12", at positions 0 and 2.
TEST(CatalogueModels, NetworkUnitsGoToTheirListAndSets) {
    CatalogueFixture f;
    f.header.records.push_back({22, "Network units", 'N', 'U', 12.0f});
    UnitRecord u = f.units.records[0];
    u.family = 22;
    u.id = 310;
    u.name = "ABC-12-NO";
    f.units.records.push_back(u);
    u.id = 311;
    u.name = "ABC-12-N";
    f.units.records.push_back(u);
    TdataStore s = loadFixture(f);
    EXPECT_EQ(s.condensingUnits.size(), 1u);
    ASSERT_EQ(s.networkUnits.size(), 2u);
    EXPECT_EQ(s.networkUnits[0]->attributeE, 3);  // 0 becomes 3
    EXPECT_TRUE(s.networkUnits[0]->networkVariant);
    EXPECT_FALSE(s.networkUnits[1]->networkVariant);
    ASSERT_EQ(s.networkSets.size(), 1u);
    EXPECT_EQ(s.networkSets[0]->baseName, "ABC-12");
    EXPECT_EQ(s.networkSets[0]->units[0], s.networkUnits[0].get());
    EXPECT_EQ(s.networkSets[0]->units[2], s.networkUnits[1].get());
}

// Technical-data records naming an unknown heading (99) are dropped. The record under heading 20
// adds nothing to either list, which both stay at one entry. The accessory with letter 'X' counts
// as neither included nor optional and is left out. Drawings are found by model name, so QR021
// maps to its own PDF path.
TEST(CatalogueModels, TechnicalDataAccessoriesAndDrawingsOfAModel) {
    CatalogueFixture f;
    f.unitTech.records.push_back({301, 2, "20 A", {}});
    f.compTech.records.push_back({101, 99, "unknown heading", {}});
    f.compTech.records.push_back({101, 20, "neither M nor E", {}});
    f.accessories.records.push_back({101, 20, 1004, 'C', 'X'});  // neither included nor optional
    TdataStore s = loadFixture(f);
    const auto& c = *s.compressors[0];
    const auto& u = *s.condensingUnits[0];
    EXPECT_EQ(s.technicalData(c, false).size(), 1u);
    EXPECT_EQ(s.technicalData(c, true).size(), 1u);
    EXPECT_EQ(s.technicalData(u, true)[0]->text, "20 A");
    EXPECT_EQ(s.headingByNumber(1)->productLetter, 'B');  // used by both files
    EXPECT_EQ(s.headingByNumber(2)->productLetter, 'B');
    EXPECT_EQ(s.accessories(c, true).size(), 1u);
    ASSERT_EQ(s.accessories(c, false).size(), 1u);  // product letter "R" is read as "C"
    EXPECT_EQ(s.accessories(c, false)[0]->textNumber, 1002);
    EXPECT_EQ(s.accessories(u, false).size(), 1u);
    ASSERT_EQ(s.drawingsOf(c).size(), 1u);
    EXPECT_EQ(s.drawingsOf(c)[0]->name, "Drawings\\files\\QR021.pdf");
    EXPECT_EQ(s.drawingsOf(u).size(), 1u);
}

// Valve rows are grouped into ranges by their range number. The fixture's range 1 has 2 rows, 3
// columns, kind 'T' and a start of -40. The added range 2, with only its first factor set, counts
// one column. Valves naming a missing range (7) or an unknown refrigerant (44) are dropped.
TEST(CatalogueModels, ValveRangesAndValves) {
    CatalogueFixture f;
    ValveRowRecord other = f.valveRows.records[0];
    other.range = 2;
    other.kind = 'S';
    other.factors = {};
    other.factors[0] = 1.0;
    f.valveRows.records.push_back(other);
    ValveRecord noRange = f.valves.records[0];
    noRange.id = 502;
    noRange.range = 7;
    f.valves.records.push_back(noRange);
    ValveRecord noRefrigerant = f.valves.records[0];
    noRefrigerant.id = 503;
    noRefrigerant.refrigerant = 44;
    f.valves.records.push_back(noRefrigerant);
    TdataStore s = loadFixture(f);
    ASSERT_EQ(s.valveRanges.size(), 2u);
    EXPECT_EQ(s.valveRanges[0]->rowCount, 2);
    EXPECT_EQ(s.valveRanges[0]->columnCount, 3);
    EXPECT_EQ(s.valveRanges[0]->kind, 'T');
    EXPECT_EQ(s.valveRanges[0]->evaporatingStart, -40.0f);
    EXPECT_EQ(s.valveRanges[1]->columnCount, 1);
    ASSERT_EQ(s.valves.size(), 1u);
    EXPECT_EQ(s.valves[0]->range, s.valveRanges[0].get());
    EXPECT_EQ(s.valves[0]->secondName, "orifice 1");
    EXPECT_EQ(s.valveTechnicalData(*s.valves[0]).size(), 1u);
}

// ---- performance records and envelopes -----------------------------------------------------------

TEST(CataloguePerformance, DuplicateNumbersKeepTheFirstAndOutOfRangeNumbersAreIgnored) {
    // When two records carry number 1, the first is kept, with displacement 0.002 rather than 0.5.
    // A record numbered 9 is not reachable through crate().
    CatalogueFixture f;
    auto second = CatalogueFixture::crate(1);
    second.displacement = 0.5;
    f.crates.records.push_back(second);
    f.crates.records.push_back(CatalogueFixture::crate(9));  // above every number a compressor names
    TdataStore s = loadFixture(f);
    ASSERT_TRUE(s.crate(1));
    EXPECT_EQ(s.crate(1)->record.displacement, 0.002);
    EXPECT_EQ(s.crates.size(), 2u);
    EXPECT_FALSE(s.crate(9));
}

// Compressor 102 names performance record 2, which does not exist. The compressor is dropped, and
// so is unit 302 built on it. The store stays usable, and unit 301 remains.
TEST(CataloguePerformance, ACompressorWithoutItsPerformanceRecordDisappearsWithItsUnits) {
    CatalogueFixture f;
    f.compressors.records.push_back(CatalogueFixture::compressor(102, "No data", 2, 1));
    UnitRecord u = f.units.records[0];
    u.id = 302;
    u.compressorId = 102;
    f.units.records.push_back(u);
    TdataStore s = loadFixture(f);
    EXPECT_TRUE(s.usable());
    ASSERT_EQ(s.compressors.size(), 1u);
    EXPECT_EQ(s.compressors[0]->name, "QR021");
    ASSERT_EQ(s.condensingUnits.size(), 1u);
    EXPECT_EQ(s.condensingUnits[0]->catalogueId, 301u);
}

// Extra data sets are linked by number when the record exists. Record 3 is missing, so data[2]
// stays null, and the compressor is kept because its first data set exists.
TEST(CataloguePerformance, SecondAndThirdDataSetsAreLinkedWhenLoaded) {
    CatalogueFixture f;
    f.compressors.records[0].crates = {1, 2, 3};
    f.crates.records.push_back(CatalogueFixture::crate(2));
    TdataStore s = loadFixture(f);
    const auto& c = *s.compressors[0];
    EXPECT_EQ(c.data[1], s.crate(2));
    EXPECT_EQ(c.data[2], nullptr);
}

// With dataStatus 4 each point's basis is 'D'. The two added points carry -99 or -99.5 in one
// coordinate and are dropped, which leaves four points: two on the lower boundary and two on the
// upper. The envelope takes its type from code 1. Slots 2 to 6 have no points and stay empty.
TEST(CataloguePerformance, PointsGoToTheEnvelopeOfTheirSlotInFileOrder) {
    CatalogueFixture f;
    f.crates.records[0].dataStatus = 4;  // points at dew point
    f.points.records.push_back({1, 1, 0, 40.0f, -99.0f, 0});  // dropped
    f.points.records.push_back({1, 1, 1, -99.5f, 0.0f, 0});   // dropped
    TdataStore s = loadFixture(f);
    auto* crate = s.crate(1);
    ASSERT_TRUE(crate && crate->envelopes[0]);
    const auto& env = *crate->envelopes[0];
    EXPECT_EQ(env.id, 1);
    EXPECT_EQ(env.envelopeType, s.envelopeTypeByCode(1));
    ASSERT_EQ(env.points.size(), 4u);
    EXPECT_EQ(env.lowerCount(), 2u);
    EXPECT_EQ(env.upperCount(), 2u);
    EXPECT_EQ(env.points[0].basis, 'D');
    EXPECT_EQ(env.points[1].c, 60.0f);
    EXPECT_EQ(env.points[1].c2, 60.0f);
    EXPECT_EQ(env.points[2].e, 10.0f);
    EXPECT_FALSE(env.points[2].lower);
    EXPECT_EQ(s.envelopePoints.size(), 4u);
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(crate->envelopes[static_cast<std::size_t>(i)]);
}

// Slots 2 to 4 have lower-boundary points only. Such an envelope is kept in its own member when
// its type's class is 5 (powerLine) or 7 (extendedEnvelope), and dropped otherwise (class 2). The
// slot array never holds them. Slot 5 has full points but an unknown type, 42, and is dropped.
TEST(CataloguePerformance, EnvelopesWithOneBoundaryAreKeptByClassOrDropped) {
    CatalogueFixture f;
    f.envTypes.records.push_back({"Power line", 5, 0, 5, 0.0f, 0.0f});
    f.envTypes.records.push_back({"Extended", 7, 0, 7, 0.0f, 0.0f});
    f.envTypes.records.push_back({"Other", 8, 0, 2, 0.0f, 0.0f});
    auto& c = f.crates.records[0];
    c.envelopeIds = {1, 5, 7, 8, 42, 1};  // 42: no such type; slot 6: no points
    auto lowerOnly = [](std::uint8_t slot) {
        return std::vector<EnvPointRecord>{{1, slot, 0, 20.0f, -30.0f, 0}, {1, slot, 0, 50.0f, -20.0f, 0}};
    };
    for (std::uint8_t slot : {2, 3, 4}) {
        auto p = lowerOnly(slot);
        f.points.records.insert(f.points.records.end(), p.begin(), p.end());
    }
    auto fifth = CatalogueFixture::envelope(1, 5);
    f.points.records.insert(f.points.records.end(), fifth.begin(), fifth.end());
    TdataStore s = loadFixture(f);
    auto* crate = s.crate(1);
    ASSERT_TRUE(crate);
    EXPECT_TRUE(crate->envelopes[0]);
    EXPECT_FALSE(crate->envelopes[1]);
    EXPECT_FALSE(crate->envelopes[2]);
    EXPECT_FALSE(crate->envelopes[3]);
    EXPECT_FALSE(crate->envelopes[4]);  // unknown type
    EXPECT_FALSE(crate->envelopes[5]);  // no points
    ASSERT_TRUE(crate->powerLine);
    EXPECT_EQ(crate->powerLine->slot, 2);
    ASSERT_TRUE(crate->extendedEnvelope);
    EXPECT_EQ(crate->extendedEnvelope->slot, 3);
    EXPECT_EQ(crate->extendedEnvelope->lowerCount(), 2u);
}

// Slots pair up as (1,2), (3,4) and (5,6). Each pair becomes one variable-speed envelope in its
// first slot. The id comes from the pair's second slot (1, 3, 3), and the type comes from slot 2's
// byte, 11, for every pair.
TEST(CataloguePerformance, VariableSpeedPointsGoToTheFirstSlotOfTheirPair) {
    CatalogueFixture f;
    f.envTypes.records.push_back({"VS", 3, 0, 1, 20.0f, 0.0f});
    auto& c = f.crates.records[0];
    c.nominalSpeed = 100;
    c.envelopeIds = {0, 1, 0, 3, 0, 3};
    c.envelopeTypes = {0, 11, 0, 12, 0, 13};
    f.points.records.clear();
    std::map<int, std::uint16_t> speedOfSlot = {{1, 30}, {2, 50}, {3, 30}, {4, 50}, {5, 120}, {6, 50}};
    // std::map iterates by key, so points are written in slot order. That is why the first four
    // points of each merged envelope come from the first slot and points[4] from the second.
    for (auto [slot, speed] : speedOfSlot) {
        auto p = CatalogueFixture::envelope(1, static_cast<std::uint8_t>(slot), speed);
        f.points.records.insert(f.points.records.end(), p.begin(), p.end());
    }
    TdataStore s = loadFixture(f);
    auto* crate = s.crate(1);
    ASSERT_TRUE(crate);
    for (int slot : {1, 3, 5}) {
        const auto& env = crate->envelopes[static_cast<std::size_t>(slot - 1)];
        ASSERT_TRUE(env) << slot;
        EXPECT_TRUE(env->variableSpeed);
        EXPECT_EQ(env->nominalSpeed, 100.0f);
        ASSERT_EQ(env->points.size(), 8u) << slot;  // the points of both slots of the pair
        EXPECT_EQ(env->points[0].slot, slot);
        EXPECT_EQ(env->points[4].slot, slot + 1);
    }
    EXPECT_EQ(crate->envelopes[0]->id, 1);
    EXPECT_EQ(crate->envelopes[0]->type, 11);
    EXPECT_EQ(crate->envelopes[4]->type, 11);  // every variable-speed envelope takes slot 2's type byte
    EXPECT_EQ(crate->envelopes[4]->id, 3);
    EXPECT_EQ(crate->envelopes[4]->points[4].speed, 50.0f);  // slot 6 lands in slot 5
    for (int slot : {2, 4, 6}) EXPECT_FALSE(crate->envelopes[static_cast<std::size_t>(slot - 1)]);
}

// Capacity-control records attach to the performance record they name. The orphan naming 40 is
// dropped, leaving one in capControls. Kind 1 makes the envelope's speeds rpm rather than Hz and
// turns interpolation on.
TEST(CataloguePerformance, CapacityControlRecordsAttachToTheirPerformanceRecord) {
    CatalogueFixture f;
    f.withSpeedData = true;
    CapControlRecord kind1;
    kind1.crate = 1;
    kind1.kind = 1;
    kind1.K[0] = 0.25;
    CapControlRecord orphan = kind1;
    orphan.crate = 40;
    f.speedData.records = {orphan, kind1};
    TdataStore s = loadFixture(f);
    auto* crate = s.crate(1);
    ASSERT_TRUE(crate && crate->capControl);
    EXPECT_EQ(crate->capControl->kind(), 1);
    EXPECT_EQ(crate->capControl->record.K[0], 0.25);
    EXPECT_FALSE(crate->envelopes[0]->speedsInHz);  // kind 1: speeds in rpm
    EXPECT_TRUE(crate->envelopes[0]->interpolate);
    EXPECT_EQ(s.capControls.size(), 1u);
}

TEST(CataloguePerformance, LinkingAdjustsSuctionCorrectionLimitsAndTranscriticalEnvelopes) {
    CatalogueFixture f;
    f.header.records.push_back({8, "Semi-hermetic", 'K', 'C', 11.0f});
    f.header.records.push_back({67, "Special", 'K', 'C', 12.0f});
    f.header.records.push_back({10, "R744", 'R', 'N', 1.29f});
    auto special = CatalogueFixture::compressor(102, "R407C family 8", 2, 8);
    special.refrigerant = 5;
    auto family67 = CatalogueFixture::compressor(103, "Family 67", 3, 67);
    auto co2 = CatalogueFixture::compressor(104, "CO2", 4, 1);
    co2.refrigerant = 10;
    f.compressors.records.insert(f.compressors.records.end(), {special, family67, co2});
    for (std::uint16_t n : {2, 3, 4}) {
        auto c = CatalogueFixture::crate(n);
        c.suctionCorrection = 0.05f;
        c.maxPowerInput = 20;
        c.maxDischargeTemp = 140;
        f.crates.records.push_back(c);
        auto p = CatalogueFixture::envelope(n, 1);
        f.points.records.insert(f.points.records.end(), p.begin(), p.end());
    }
    f.crates.records.back().typeCode = 10;
    TdataStore s = loadFixture(f);
    ASSERT_TRUE(s.usable()) << allErrors(s);
    EXPECT_EQ(s.crate(1)->record.suctionCorrection, 0.8f);  // at least 0.1: kept
    EXPECT_EQ(s.crate(2)->record.suctionCorrection, 1.2f);  // refrigerant 5 in family 8
    EXPECT_EQ(s.crate(3)->record.suctionCorrection, 1.0f);
    EXPECT_EQ(s.crate(3)->record.maxPowerInput, 0.0);
    EXPECT_EQ(s.crate(3)->record.maxDischargeTemp, 1120.0);
    EXPECT_EQ(s.crate(2)->record.maxPowerInput, 20.0);
    EXPECT_TRUE(s.crate(4)->envelopes[0]->pressure);
    EXPECT_FALSE(s.crate(1)->envelopes[0]->pressure);
}

// ---- user families ------------------------------------------------------------------------------

IniFile settingsWith(std::string_view text) {
    // Parses settings text in memory. The cases write their entries with CRLF line ends.
    IniFile ini;
    ini.parse(text);
    return ini;
}

// The four indices hold: members 101, 999 and 101 (999 matches no model and the repeat is kept
// once), an empty name (skipped, so later families move up one place), a unit family, and a family
// given only a name, which defaults to kind 'C' and range code 9.
TEST(CatalogueUserFamilies, AreReadWithTheirMembersFromTheSettings) {
    IniFile ini = settingsWith(
        "[FAMILIES]\r\nnumFam=4\r\nfam0=My scrolls\r\nkind0=C\r\ncat0=1\r\nnumfam0=3\r\nF0M0=101\r\nF0M1=999\r\nF0M2=101\r\n"
        "fam1=\r\n"
        "fam2=My units\r\nkind2=U\r\nnumfam2=1\r\nF2M0=301\r\n"
        "fam3=Defaults\r\n");
    TdataStore s = loadFixture(CatalogueFixture{}, &ini);
    ASSERT_EQ(s.userFamilies.size(), 3u);  // the empty name is skipped
    const auto& mine = *s.userFamilies[0];
    EXPECT_EQ(mine.name, "My scrolls");
    EXPECT_EQ(mine.rangeCode, 1.0f);
    ASSERT_EQ(mine.members.size(), 1u);  // 999 matches no model; 101 once
    EXPECT_EQ(mine.members[0], s.compressors[0].get());
    EXPECT_EQ(s.userFamilies[1]->members[0], s.condensingUnits[0].get());
    EXPECT_EQ(s.userFamilies[2]->kind, 'C');
    EXPECT_EQ(s.userFamilies[2]->rangeCode, 9.0f);
}

// The section and key names match whatever their case. Only the keys present are read, so fam3 is
// found although fam0 to fam2 are missing. Of the other families, fam-1 and fam99999 are ignored,
// while fam60000 is read.
TEST(CatalogueUserFamilies, KeysInAnyCaseAndCountsBeyondTheEntries) {
    // Counts far beyond what the section holds cost nothing: only the keys present are read.
    IniFile ini = settingsWith(
        "[families]\r\nNUMFAM=2147483647\r\nFam3=Mine\r\nNumFam3=2147483647\r\nf3m0=101\r\nF3M70000=101\r\n"
        "fam-1=Negative\r\nfam60000=Far\r\nfam99999=Too far\r\n");
    TdataStore s = loadFixture(CatalogueFixture{}, &ini);
    ASSERT_EQ(s.userFamilies.size(), 2u);
    EXPECT_EQ(s.userFamilies[0]->name, "Mine");
    EXPECT_EQ(s.userFamilies[0]->members.size(), 1u);
    EXPECT_EQ(s.userFamilies[1]->name, "Far");  // no section numbers more than 65535 families
}

// Saving drops deleted families and renumbers the rest from 0, so B becomes fam0, and C becomes
// fam1 with its kind, range code and members. Old keys beyond the new count are removed, and other
// sections stay untouched. Deleting every family writes numFam=0. A store without user families
// leaves an existing section as it is.
TEST(CatalogueUserFamilies, SavingRewritesTheSectionSoDeletedFamiliesStayDeleted) {
    IniFile ini = settingsWith(
        "[DEFAULTS]\r\nmode=0\r\n[FAMILIES]\r\nnumFam=3\r\nfam0=A\r\nnumfam0=1\r\nF0M0=101\r\nfam1=B\r\nnumfam1=1\r\nF1M0=101\r\n"
        "fam2=C\r\nkind2=U\r\ncat2=12\r\nnumfam2=1\r\nF2M0=301\r\n");
    TdataStore s = loadFixture(CatalogueFixture{}, &ini);
    ASSERT_EQ(s.userFamilies.size(), 3u);
    s.userFamilies[0]->deleted = true;
    s.SaveUserFamilies(ini);
    EXPECT_EQ(ini.readInt("FAMILIES", "numFam", -1), 2);
    EXPECT_EQ(ini.readString("FAMILIES", "fam0"), "B");
    EXPECT_EQ(ini.readString("FAMILIES", "fam1"), "C");
    EXPECT_EQ(ini.readString("FAMILIES", "kind1"), "U");
    EXPECT_EQ(ini.readInt("FAMILIES", "cat1", -1), 12);
    EXPECT_EQ(ini.readInt("FAMILIES", "F1M0", -1), 301);
    EXPECT_FALSE(ini.hasKey("FAMILIES", "fam2"));  // no stale entry survives
    EXPECT_FALSE(ini.hasKey("FAMILIES", "F2M0"));
    EXPECT_EQ(ini.readInt("DEFAULTS", "mode", -1), 0);

    TdataStore again = loadFixture(CatalogueFixture{}, &ini);
    ASSERT_EQ(again.userFamilies.size(), 2u);
    EXPECT_EQ(again.userFamilies[0]->name, "B");

    for (auto& f : again.userFamilies) f->deleted = true;  // deleting them all leaves none
    again.SaveUserFamilies(ini);
    EXPECT_EQ(ini.readInt("FAMILIES", "numFam", -1), 0);
    EXPECT_FALSE(ini.hasKey("FAMILIES", "fam0"));

    TdataStore none = loadFixture(CatalogueFixture{});
    IniFile untouched = settingsWith("[FAMILIES]\r\nnumFam=1\r\nfam0=X\r\n");
    none.SaveUserFamilies(untouched);  // no user families: nothing written
    EXPECT_EQ(untouched.readString("FAMILIES", "fam0"), "X");
}

// An 8-bit name in the settings is read as UTF-8. Saving and reading again keep the same UTF-8
// name.
TEST(CatalogueUserFamilies, NamesWithAccentsSurviveTheSettingsFile) {
    IniFile ini = settingsWith("[FAMILIES]\r\nnumFam=1\r\nfam0=Caf\xE9\r\n");  // an 8-bit settings file
    TdataStore s = loadFixture(CatalogueFixture{}, &ini);
    ASSERT_EQ(s.userFamilies.size(), 1u);
    EXPECT_EQ(s.userFamilies[0]->name, "Caf\xC3\xA9");
    s.SaveUserFamilies(ini);
    TdataStore again = loadFixture(CatalogueFixture{}, &ini);
    EXPECT_EQ(again.userFamilies[0]->name, "Caf\xC3\xA9");
}

// ---- user heat pumps ----------------------------------------------------------------------------

HeatPumpRecord heatPump(const char* name, std::uint16_t compressorId, char source) {
    // Source 'A' goes to family 72 and any other source to 70, which are the built-in air/water
    // and brine/water families. e1 and e2 are given values so that later checks can read them
    // back.
    HeatPumpRecord r;
    r.name = name;
    r.classLetter = 'C';
    r.sourceKind = source;
    r.family = source == 'A' ? 72 : 70;
    r.compressorId = compressorId;
    r.auxPower = 0.3f;
    r.e1 = 4.0 / 14;
    r.e2 = 8;
    return r;
}

codec::Bytes heatPumpFile(const std::vector<HeatPumpRecord>& records) {
    // The header carries the date 45000. Each record's number is overwritten with its position (0,
    // 1, 2, ...), which later becomes the heat pump's catalogueId.
    RecordFile<HeatPumpRecord> file{heatPumpHeaderLayout().encode(HeatPumpHeader{45000.0f}), records};
    for (std::size_t i = 0; i < file.records.size(); ++i) file.records[i].number = static_cast<std::uint16_t>(i);
    return writeFile(kHeatPumpFile, file);
}

// Of three records, the one on compressor 999 cannot be linked: three are read, two are listed,
// one is unlinked and one is unread. A listed heat pump takes its refrigerant from its compressor
// and its family from its source kind. Each load replaces the list, so a header alone or empty
// input clears it.
TEST(CatalogueHeatPumps, AreLinkedToTheirCompressorAndFamily) {
    TdataStore s = loadFixture(CatalogueFixture{});
    const HeatPumpFileRead read = s.LoadHeatPumps(heatPumpFile({heatPump("Ground 1", 101, 'W'), heatPump("No compressor", 999, 'A'),
                                                                heatPump("Air 1", 101, 'A')}));
    ASSERT_EQ(s.heatPumps.size(), 2u);
    EXPECT_EQ(read.records, 3u);
    EXPECT_EQ(read.listed, 2u);
    EXPECT_EQ(read.unlinked, 1u);
    EXPECT_EQ(read.unread(), 1u);
    const auto& air = *s.heatPumps[1];
    EXPECT_EQ(air.name, "Air 1");
    EXPECT_EQ(air.catalogueId, 2u);  // the record number as written
    EXPECT_EQ(air.compressor, s.compressors[0].get());
    EXPECT_EQ(air.compressorName, "QR021");
    EXPECT_EQ(air.refrigerant, s.refrigerantByNumber(3));
    EXPECT_EQ(air.family, s.familyByNumber(72, 'P'));
    EXPECT_EQ(air.record.sourceKind, 'A');
    EXPECT_EQ(air.record.e1, 4.0 / 14);

    s.LoadHeatPumps(heatPumpFile({}));  // only a header
    EXPECT_TRUE(s.heatPumps.empty());
    s.LoadHeatPumps(codec::ByteView());  // an empty file
    EXPECT_TRUE(s.heatPumps.empty());
    // A header and a cut-short record: nothing listed, the short record named.
    const HeatPumpFileRead cut = s.LoadHeatPumps(codec::Bytes(200, 0));
    EXPECT_TRUE(s.heatPumps.empty());
    EXPECT_EQ(cut.droppedBytes, 23u);
    ASSERT_EQ(cut.damaged.size(), 1u);
    EXPECT_NE(cut.damaged[0].find("heat pump 1 is cut short"), std::string::npos) << cut.damaged[0];
}

// A NaN in one field drops only that record, while the records before and after it are kept. The
// message gives the position from 1 and the quoted name, followed by the field.
TEST(CatalogueHeatPumps, ADamagedRecordIsLeftOutAloneAndAnUnreadableFileLeavesTheList) {
    TdataStore s = loadFixture(CatalogueFixture{});
    codec::Bytes file = heatPumpFile({heatPump("First", 101, 'W'), heatPump("Broken", 101, 'W'), heatPump("Third", 101, 'A')});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(file.data() + 2 * 177 + 65, &nan, sizeof nan);  // e1 of the second heat pump
    const HeatPumpFileRead read = s.LoadHeatPumps(file);
    ASSERT_EQ(s.heatPumps.size(), 2u);
    EXPECT_EQ(s.heatPumps[0]->name, "First");
    EXPECT_EQ(s.heatPumps[1]->name, "Third");
    ASSERT_EQ(read.damaged.size(), 1u);
    EXPECT_EQ(read.damaged[0].rfind("heat pump 2 \"Broken\": field 'e1'", 0), 0u) << read.damaged[0];

    // A file that exists but cannot be read leaves the list as it was.
    auto folder = std::filesystem::temp_directory_path() / ("tavrel-hp-dir-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    EXPECT_THROW(s.LoadHeatPumpFile(folder.string()), codec::FormatError);
    EXPECT_EQ(s.heatPumps.size(), 2u);
    std::filesystem::remove_all(folder);
}

// After the first heat pump is erased, the others keep the numbers 1 and 2 they were read with;
// they are not renumbered from 0. A 29-character name comes back cut to 25 characters.
// HeatPumpFileBytes must equal what SaveHeatPumpFile wrote.
TEST(CatalogueHeatPumps, SavingKeepsTheirNumbersAndCutsLongNames) {
    TdataStore s = loadFixture(CatalogueFixture{});
    s.LoadHeatPumps(heatPumpFile({heatPump("First", 101, 'W'), heatPump("Second", 101, 'W'), heatPump("Third", 101, 'A')}));
    s.heatPumps.erase(s.heatPumps.begin());
    s.heatPumps[1]->name = "A name of thirty characters!!";
    auto folder = std::filesystem::temp_directory_path() / ("tavrel-hp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto path = (folder / "hpump7.ZPT").string();
    s.SaveHeatPumpFile(path);
    EXPECT_EQ(s.heatPumps[0]->catalogueId, 1u);
    EXPECT_EQ(s.heatPumps[1]->catalogueId, 2u);

    TdataStore back = loadFixture(CatalogueFixture{});
    back.LoadHeatPumpFile(path);
    ASSERT_EQ(back.heatPumps.size(), 2u);
    EXPECT_EQ(back.heatPumps[0]->name, "Second");
    EXPECT_EQ(back.heatPumps[0]->catalogueId, 1u);
    EXPECT_EQ(back.heatPumps[1]->name, "A name of thirty characte");
    EXPECT_EQ(back.heatPumps[1]->catalogueId, 2u);
    EXPECT_EQ(back.HeatPumpFileBytes(), *readWholeFile(path));

    // A missing file is not an error: it simply leaves an empty list.
    back.LoadHeatPumpFile((folder / "missing.ZPT").string());  // a missing file: an empty list
    EXPECT_TRUE(back.heatPumps.empty());
    std::filesystem::remove_all(folder);
}

// Members of a heat-pump family are heat-pump numbers. They wait in pendingMembers until heat
// pumps are loaded. Number 1 then matches the second record, numbered 1, while 5 stays pending.
// Saving still writes both, so pending members survive a round trip through the settings.
TEST(CatalogueHeatPumps, HeatPumpFamiliesKeepTheirMembersUntilTheFileIsRead) {
    IniFile ini = settingsWith("[FAMILIES]\r\nnumFam=1\r\nfam0=My heat pumps\r\nkind0=P\r\ncat0=1\r\nnumfam0=2\r\nF0M0=1\r\nF0M1=5\r\n");
    TdataStore s = loadFixture(CatalogueFixture{}, &ini);
    auto& fam = *s.userFamilies[0];
    EXPECT_TRUE(fam.members.empty());
    EXPECT_EQ(fam.pendingMembers, (std::vector<int>{1, 5}));

    s.LoadHeatPumps(heatPumpFile({heatPump("Ground 0", 101, 'W'), heatPump("Ground 1", 101, 'W')}));
    ASSERT_EQ(fam.members.size(), 1u);
    EXPECT_EQ(fam.members[0], s.heatPumps[1].get());
    EXPECT_EQ(fam.pendingMembers, (std::vector<int>{5}));  // still no heat pump 5: kept

    s.SaveUserFamilies(ini);
    EXPECT_EQ(ini.readInt("FAMILIES", "numfam0", -1), 2);
    EXPECT_EQ(ini.readInt("FAMILIES", "F0M0", -1), 1);
    EXPECT_EQ(ini.readInt("FAMILIES", "F0M1", -1), 5);
}

// ---- custom tables and places -------------------------------------------------------------------

TEST(UserFiles, CustomTablesAndPlacesReadUpToTheFirstDamagedRecord) {
    CustomTableRecord t;
    t.name = "Mine";
    t.evaporatingCount = 2;
    RecordFile<CustomTableRecord> file{{}, {t, t}};
    auto bytes = writeFile(kCustomTableFile, file);
    std::string error;
    EXPECT_EQ(readCustomTables(bytes, &error).size(), 2u);
    EXPECT_EQ(error, "");
    bytes[452 + 268] = 40;  // the second table's condensing count is out of range
    auto tables = readCustomTables(bytes, &error);
    EXPECT_EQ(tables.size(), 1u);
    EXPECT_NE(error.find("table.dat: record 2: field 'condensingCount'"), std::string::npos) << error;

    PlaceRecord p;
    p.name = "Athens";
    auto places = writeFile(kPlaceFile, RecordFile<PlaceRecord>{{}, {p}});
    places.push_back(0);
    EXPECT_EQ(readPlaces(places, &error).size(), 1u);
    EXPECT_NE(error.find("daynight.dat: record 2 is cut short"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavrel::db
