// The settings file: family sets, the keys and their defaults, clamping, lengths, the first
// run, sample projects and a write/read round trip.
#include "core/ini_file.h"
#include "core/settings.h"
#include "core/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace tavrel;
using tavrel::testing_support::ScratchFolder;

namespace {

IniFile parsed(std::string_view text) {
    IniFile ini;
    ini.parse(text);
    return ini;
}

AppSettings readAll(const IniFile& ini) {
    AppSettings s;
    ReadWindowKeys(ini, s);
    ReadSettings(ini, s);
    ReadModelKeys(ini, s);
    return s;
}

}  // namespace

TEST(FamilySetLetters, LettersAreCodeSixtyFourPlusTheFamilyAscending) {
    FamilySet set;
    set.set(3);
    set.set(1);
    set.set(33);
    set.set(150);  // a character beyond 127: byte 214
    EXPECT_EQ(FamilySetLetters(set), std::string("ACa") + static_cast<char>(214));
    EXPECT_EQ(ParseFamilySet(FamilySetLetters(set)), set);
}

TEST(FamilySetLetters, ParsingIgnoresCharactersOutsideTheFamilyRange) {
    const struct {
        const char* letters;
        std::vector<int> families;
    } cases[] = {
        {"AC", {1, 3}},
        {"a", {33}},
        {"@A1 ", {1}},  // '@' is family 0, digits and blanks lie below it
        {"", {}},
    };
    for (const auto& c : cases) {
        FamilySet expected;
        for (int f : c.families) expected.set(static_cast<std::size_t>(f));
        EXPECT_EQ(ParseFamilySet(c.letters), expected) << c.letters;
    }
    FamilySet zeroAndHigh;
    zeroAndHigh.set(0);
    zeroAndHigh.set(200);  // no 8-bit character carries it
    EXPECT_EQ(FamilySetLetters(zeroAndHigh), "");
}

TEST(Settings, AFileWithOnlyTheModeTakesEveryOtherDefault) {
    const AppSettings s = readAll(parsed("[DEFAULTS]\r\nmode=1\r\n"));
    EXPECT_EQ(s.productMode, 1);
    EXPECT_EQ(s.unitSystem, 1);
    EXPECT_EQ(s.refrigerant, "R404A");
    EXPECT_EQ(s.language, "english.lng");
    EXPECT_EQ(s.powerSupply, 1);
    EXPECT_EQ(s.window.width, 790);
    EXPECT_EQ(s.window.height, 550);
    EXPECT_FALSE(s.window.maximised);
    EXPECT_TRUE(s.autoSelect);
    EXPECT_EQ(s.activity, 0);
    EXPECT_EQ(s.modelName, "X");
    EXPECT_EQ(s.group, ParseFamilySet("C"));
    EXPECT_EQ(s.groupU, ParseFamilySet("A"));
    EXPECT_EQ(s.customer.currency, "$");
    EXPECT_EQ(s.customer.currencyDecimals, 2);
    EXPECT_EQ(s.dealer.printFont, "Arial");
    EXPECT_DOUBLE_EQ(s.conditions.evapTemp, -10.0);
}

TEST(Settings, FirstLettersDecideMaximisedAndAutomaticChoice) {
    const struct {
        const char* winmax;
        bool maximised;
    } windows[] = {{"MAX", true}, {"M", true}, {"max", false}, {"NORMAL", false}};
    for (const auto& w : windows)
        EXPECT_EQ(readAll(parsed(std::string("[DEFAULTS]\nwinmax=") + w.winmax + "\n")).window.maximised, w.maximised) << w.winmax;
    const struct {
        const char* value;
        bool automatic;
    } choices[] = {{"False", false}, {"F", false}, {"false", true}, {"True", true}, {"", true}};
    for (const auto& c : choices)
        EXPECT_EQ(readAll(parsed(std::string("[DEFAULTS]\nautoSelect=") + c.value + "\n")).autoSelect, c.automatic) << c.value;
}

TEST(Settings, ModeUnitsAndActivityOutsideTheirRangesReadAsDefaults) {
    const AppSettings s = readAll(parsed("[DEFAULTS]\nmode=9\nunits=7\nActivity=-3\n"));
    EXPECT_EQ(s.productMode, 0);
    EXPECT_EQ(s.unitSystem, 1);
    EXPECT_EQ(s.activity, 0);
    EXPECT_EQ(readAll(parsed("[DEFAULTS]\nmode=-1\nunits=0\n")).productMode, 0);
    EXPECT_EQ(readAll(parsed("[DEFAULTS]\nmode=8\nunits=3\n")).unitSystem, 3);
    // "Activity" 99 is kept here; the window takes the first tab for an index beyond its tabs.
    EXPECT_EQ(readAll(parsed("[DEFAULTS]\nActivity=99\n")).activity, 99);
}

TEST(Settings, LongTextsAreCutToTheirKeptLength) {
    const std::string forty(40, 'x');
    const AppSettings s = readAll(parsed("[DEALER]\ncompany=" + forty + "\npostcode=" + forty + "\nphone=" + forty +
                                         "\n[CUST]\nelectricity=" + forty + "\nplace=" + forty + "\n"));
    EXPECT_EQ(s.dealer.company.size(), 30u);
    EXPECT_EQ(s.dealer.postcode.size(), 10u);
    EXPECT_EQ(s.dealer.phone.size(), 20u);
    EXPECT_EQ(s.customer.electricity.size(), 10u);
    EXPECT_EQ(s.customer.place.size(), 30u);
}

TEST(Settings, HelpNamesEndInChm) {
    EXPECT_EQ(NormaliseHelpName("german.hlp"), "german.chm");
    EXPECT_EQ(NormaliseHelpName("english"), "english.chm");
    EXPECT_EQ(NormaliseHelpName(""), "english.chm");
    EXPECT_EQ(NormaliseHelpName("dir.v2/help"), "dir.v2/help.chm");
}

TEST(Settings, WriteThenReadGivesTheSameSettings) {
    AppSettings s;
    s.window = {12, 34, 1000, 700, true};
    s.autoSelect = false;
    s.activity = 3;
    s.modelName = "QR021A-405";
    s.hpFile = "/home/u/my.ZPT";
    s.language = "german.lng";
    s.help = "german.chm";
    s.productMode = 7;
    s.unitSystem = 2;
    s.defaultTables = {1, 2, 3, 4, 5, 6};
    s.refrigerant = "R407C";
    s.glide = 'M';
    s.powerSupply = 3;
    s.group = ParseFamilySet("BN");
    s.groupU = ParseFamilySet("T");
    s.groupV = ParseFamilySet("h");
    s.groupP = ParseFamilySet(std::string(1, static_cast<char>(0xC6)));
    s.dealer.company = "Kälte GmbH";
    s.dealer.email = "a@b.c";
    s.customer.currency = "€";
    s.customer.electricity = "0.31";
    s.customer.currencyFormat = 3;
    s.conditions.evapTemp = -12.5;
    s.conditions.ambientTemp = 27.0;

    IniFile ini;
    WriteSettings(ini, s);
    const AppSettings r = readAll(parsed(ini.serialize()));
    EXPECT_EQ(r.window.left, 12);
    EXPECT_EQ(r.window.top, 34);
    EXPECT_EQ(r.window.width, 1000);
    EXPECT_TRUE(r.window.maximised);
    EXPECT_FALSE(r.autoSelect);
    EXPECT_EQ(r.activity, 3);
    EXPECT_EQ(r.modelName, "QR021A-405");
    EXPECT_EQ(r.hpFile, "/home/u/my.ZPT");
    EXPECT_EQ(r.language, "german.lng");
    EXPECT_EQ(r.help, "german.chm");
    EXPECT_EQ(r.productMode, 7);
    EXPECT_EQ(r.unitSystem, 2);
    EXPECT_EQ(r.defaultTables, s.defaultTables);
    EXPECT_EQ(r.refrigerant, "R407C");
    EXPECT_EQ(r.powerSupply, 3);
    EXPECT_EQ(r.group, s.group);
    EXPECT_EQ(r.groupU, s.groupU);
    EXPECT_EQ(r.groupV, s.groupV);
    EXPECT_EQ(r.groupP, s.groupP);
    EXPECT_EQ(r.dealer.company, "Kälte GmbH");
    EXPECT_EQ(r.customer.currency, "€");
    EXPECT_EQ(r.customer.electricity, "0.31");
    EXPECT_EQ(r.customer.currencyFormat, 3);
    EXPECT_DOUBLE_EQ(r.conditions.evapTemp, -12.5);
    EXPECT_DOUBLE_EQ(r.conditions.ambientTemp, 27.0);
    EXPECT_EQ(ini.readString("DEFAULTS", "glide"), "M");
    EXPECT_FALSE(ini.hasKey("DEALER", "printFont"));  // read only
}

TEST(Settings, NothingChosenWritesNoRefrigerantSupplyOrModel) {
    AppSettings s;
    s.refrigerant.clear();
    s.powerSupply = 0;
    s.modelName = "X";
    IniFile ini;
    WriteSettings(ini, s);
    EXPECT_FALSE(ini.hasKey("DEFAULTS", "refrigerant"));
    EXPECT_FALSE(ini.hasKey("DEFAULTS", "glide"));
    EXPECT_FALSE(ini.hasKey("DEFAULTS", "powerSupply"));
    EXPECT_FALSE(ini.hasKey("DEFAULTS", "name"));
}

TEST(Settings, WritingKeepsTheSectionsOthersOwn) {
    IniFile ini = parsed("[FAMILIES]\r\nnumFam=1\r\nfam0=Mine\r\n[COMPARE]\r\ncol1=4\r\n");
    WriteSettings(ini, AppSettings{});
    EXPECT_EQ(ini.readString("FAMILIES", "fam0"), "Mine");
    EXPECT_EQ(ini.readInt("COMPARE", "col1", 0), 4);
}

TEST(SampleProjects, CopiedWholeOnlyWhenTheUserHasNoNamesake) {
    ScratchFolder program, user;
    const std::string sample = "[DEFAULTS]\r\nproject=Cold store\r\nextra=kept\r\n[settings]\r\nambient=2700\r\nmode=1\r\n";
    program.write("Sample.sel", sample);
    program.write("OTHER.SEL", "[DEFAULTS]\r\nproject=Other\r\n");
    program.write("notes.txt", "no project");
    user.write("other.sel", "mine");
    const auto copied = CopySampleProjects(program.path(), user.path());
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0], "Sample.sel");
    EXPECT_EQ(ScratchFolder::read(user.file("Sample.sel")), sample);  // every key, byte for byte
    EXPECT_EQ(ScratchFolder::read(user.file("other.sel")), "mine");
    EXPECT_TRUE(CopySampleProjects(program.path(), user.path()).empty());
}

TEST(FirstRun, OkNeedsAProductLine) {
    using App = FirstRunChoice::Application;
    FirstRunChoice c;
    c.scroll = c.semiHermetic = false;
    EXPECT_FALSE(FirstRunCanAccept(c));
    c.semiHermetic = true;
    EXPECT_TRUE(FirstRunCanAccept(c));
    c.application = App::Heating;  // heating offers scroll only
    EXPECT_FALSE(FirstRunCanAccept(c));
    c.scroll = true;
    EXPECT_TRUE(FirstRunCanAccept(c));
}

TEST(FirstRun, EachApplicationSetsModeRefrigerantConditionsAndFamilies) {
    using App = FirstRunChoice::Application;
    const std::vector<FamilyRef> families = {{'C', 1, 1},  {'C', 2, 2},  {'H', 5, 3},  {'C', 11, 11}, {'C', 12, 12},
                                             {'C', 14, 2}, {'U', 20, 1}, {'U', 21, 3}, {'U', 22, 21}, {'P', 70, 1},
                                             {'P', 72, 11}};
    const struct {
        App application;
        int mode;
        const char* refrigerant;
        double evap, cond;
        std::string group, groupU;
    } cases[] = {
        {App::AirConditioning, 0, "R407C", 5.0, 50.0, "AK", ""},
        {App::Refrigeration, 0, "R404A", -10.0, 45.0, "BLN", ""},
        {App::CondensingUnits, 1, "R404A", -10.0, 30.0, "", "TV"},
        {App::Heating, 2, "R407C", -8.0, 50.0, "E", ""},
    };
    for (const auto& c : cases) {
        FirstRunChoice choice;
        choice.application = c.application;
        const AppSettings s = FirstRunSettings(choice, families, true);
        EXPECT_EQ(s.productMode, c.mode);
        EXPECT_EQ(s.refrigerant, c.refrigerant);
        EXPECT_DOUBLE_EQ(s.conditions.evapTemp, c.evap);
        EXPECT_DOUBLE_EQ(s.conditions.condTemp, c.cond);
        EXPECT_DOUBLE_EQ(s.conditions.capacity, 20.0);
        EXPECT_EQ(FamilySetLetters(s.group), c.group);
        EXPECT_EQ(FamilySetLetters(s.groupU), c.groupU);
        EXPECT_EQ(s.groupP, ParseFamilySet(std::string(1, static_cast<char>(64 + 70))));
        EXPECT_EQ(s.language, "ENGLISH.LNG");
        EXPECT_EQ(s.help, "ENGLISH.chm");
        EXPECT_TRUE(s.autoSelect);
    }
}

TEST(FirstRun, RefrigerationRatesAtTwentyDegreesReturnGas) {
    FirstRunChoice choice;
    choice.application = FirstRunChoice::Application::Refrigeration;
    const AppSettings s = FirstRunSettings(choice, {}, false);
    EXPECT_TRUE(s.conditions.useReturnGas);
    EXPECT_DOUBLE_EQ(s.conditions.returnGasTemp, 20.0);
    EXPECT_DOUBLE_EQ(s.conditions.subcooling, 0.0);
    EXPECT_EQ(s.help, "help.chm");  // the chosen help does not exist
    FirstRunChoice units;
    units.application = FirstRunChoice::Application::CondensingUnits;
    const AppSettings u = FirstRunSettings(units, {}, false);
    EXPECT_DOUBLE_EQ(u.conditions.ambientTemp, 32.0);
    EXPECT_TRUE(u.conditions.useAll);
    EXPECT_FALSE(u.conditions.liquidAsTemp);
}

TEST(Settings, DefaultTableKeysAreWrittenBesideThePositionsAndRemovedWhenEmpty) {
    AppSettings s;
    s.defaultTables = {2, 0, 0, 1, 0, 0};
    s.defaultTableKeys = {"0|1|Deep freeze", "", "", "0|2|Imperial = °F, 5 €", "", ""};
    IniFile ini;
    WriteSettings(ini, s);
    EXPECT_EQ(ini.readInt("DEFAULTS", "DefCTable", -1), 2);
    EXPECT_FALSE(ini.hasKey("DEFAULTS", "DefUCTableKey"));
    AppSettings r;
    ReadSettings(parsed(ini.serialize()), r);
    EXPECT_EQ(r.defaultTables, s.defaultTables);
    EXPECT_EQ(r.defaultTableKeys, s.defaultTableKeys);
    s.defaultTableKeys = {};
    WriteSettings(ini, s);
    EXPECT_FALSE(ini.hasKey("DEFAULTS", "DefCTableKey"));
}

TEST(FirstRun, CondensingUnitsStartOnTheStandAloneUnitsOfTheChosenLines) {
    using App = FirstRunChoice::Application;
    // Indoor scroll units (1), a unit family of range code 3, stand-alone (11), networking (12)
    // and indoor semi-hermetic units (21).
    const std::vector<FamilyRef> families = {{'U', 20, 1}, {'U', 21, 3}, {'U', 22, 11}, {'U', 23, 12}, {'U', 24, 21}};
    const struct {
        bool scroll, semi;
        const char* groupU;
    } cases[] = {
        {true, true, "TVX"},
        {true, false, "T"},
        {false, true, "VX"},
    };
    for (const auto& k : cases) {
        FirstRunChoice choice;
        choice.application = App::CondensingUnits;
        choice.scroll = k.scroll;
        choice.semiHermetic = k.semi;
        EXPECT_EQ(FamilySetLetters(FirstRunSettings(choice, families, false).groupU), k.groupU) << k.scroll << k.semi;
    }
}

// Texts typed in any script come back as typed through a saved file; a file of the old 8-bit
// encoding still reads; family sets keep one byte per family, beyond 127 for families above 63.
TEST(Settings, TextsInAnyScriptAndFamilyBytesSurviveTheFile) {
    ScratchFolder folder;
    const std::string path = folder.file("tavrel71.ini");
    AppSettings s;
    s.dealer.company = "Kälte Łódź GmbH";
    s.dealer.address1 = "Ulica 5, 90-001 Łódź €";
    s.dealer.salesman = "Ηλίας Παπαδόπουλος";
    s.customer.currency = "€";
    s.customer.place = "Zürich";
    s.hpFile = "/home/u/Łódź/pompy.ZPT";
    s.modelName = "QR021A-405";
    s.groupP = ParseFamilySet(std::string{static_cast<char>(64 + 70), static_cast<char>(64 + 134)});
    s.group = ParseFamilySet("C");
    IniFile ini;
    WriteSettings(ini, s);
    ASSERT_TRUE(ini.save(path));

    IniFile back;
    ASSERT_TRUE(back.load(path));
    const AppSettings r = readAll(back);
    EXPECT_EQ(r.dealer.company, "Kälte Łódź GmbH");
    EXPECT_EQ(r.dealer.address1, "Ulica 5, 90-001 Łódź €");
    EXPECT_EQ(r.dealer.salesman, "Ηλίας Παπαδόπουλος");
    EXPECT_EQ(r.customer.currency, "€");
    EXPECT_EQ(r.customer.place, "Zürich");
    EXPECT_EQ(r.hpFile, "/home/u/Łódź/pompy.ZPT");
    EXPECT_TRUE(r.groupP.test(70));
    EXPECT_TRUE(r.groupP.test(134));
    EXPECT_EQ(r.groupP.count(), 2u);
    // The family set is the bytes 64 + 70 and 64 + 134 in the file.
    EXPECT_NE(ScratchFolder::read(path).find(std::string("groupP=") + static_cast<char>(134) + static_cast<char>(198)),
              std::string::npos);

    // A file of the old encoding: Windows-1252 bytes (ä = E4, € = 80).
    const AppSettings old = readAll(parsed("[DEALER]\r\ncompany=K\xE4lte GmbH\r\naddress1=Preis \x80 5\r\n"
                                           "[CUST]\r\ncurrency=\x80\r\n"));
    EXPECT_EQ(old.dealer.company, "Kälte GmbH");
    EXPECT_EQ(old.dealer.address1, "Preis € 5");
    EXPECT_EQ(old.customer.currency, "€");
}

// Opening the settings file at start: settings are used; a missing file is a quiet first run; a
// file that is not settings (random bytes, another kind of file, an empty file) is kept beside as
// ".damaged", taken away, and named in a message, and the program starts as on its first run.
TEST(Settings, AFileThatIsNotSettingsIsKeptAsDamagedAndStartsAFirstRun) {
    std::string random(600, '\0');
    unsigned state = 12345;
    for (char& c : random) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // nullopt: no file
        bool usable;
    };
    const Case cases[] = {
        {"settings", std::string("[DEFAULTS]\r\nmode=1\r\n"), true},
        {"conditions only", std::string("[settings]\r\nunits=2\r\n"), true},
        {"no file", std::nullopt, false},
        {"random bytes", random, false},
        {"another kind of file", std::string("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"), false},
        {"empty file", std::string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string path = folder.file("tavrel71.ini");
        if (c.bytes) folder.write("tavrel71.ini", *c.bytes);
        IniFile ini;
        const SettingsFileOpen opened = OpenSettingsFile(path, ini);
        EXPECT_EQ(opened.usable, c.usable);
        if (c.usable) {
            EXPECT_TRUE(opened.message.empty());
            EXPECT_TRUE(std::filesystem::exists(path));
            EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        } else if (!c.bytes) {
            EXPECT_TRUE(opened.message.empty());
            EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        } else {
            // Kept byte for byte beside; the close then writes a fresh file.
            EXPECT_EQ(ScratchFolder::read(path + ".damaged"), *c.bytes);
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_NE(opened.message.find(path + ".damaged"), std::string::npos) << opened.message;
            EXPECT_NE(opened.message.find("first run"), std::string::npos) << opened.message;
            EXPECT_FALSE(LooksLikeSettings(ini));
        }
    }
}
