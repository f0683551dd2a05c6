// Project files: a fresh file on every save, the keys written and their defaults when read,
// and a round trip of a condensing-unit project.
#include "core/ini_file.h"
#include "core/project.h"
#include "core/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace tavrel;
using tavrel::testing_support::ScratchFolder;

namespace {

ProjectData unitProject() {
    ProjectData d;
    d.details.name = "Cold store";
    d.details.company = "Frost & Co";
    d.details.electricity = "0.25";
    d.conditions.ambientTemp = 27.0;
    d.conditions.evapTemp = -10.0;
    d.productMode = 1;
    d.unitSystem = 2;
    d.help = "english.chm";
    d.language = "english.lng";
    d.group = ParseFamilySet("B");
    d.groupU = ParseFamilySet("T");
    d.groupV = ParseFamilySet("h");
    d.model = ProjectModel{"UC-QR021A-405", "R404A", 1};
    return d;
}

}  // namespace

TEST(Project, ACondensingUnitProjectReadsBackWhatWasSaved) {
    ScratchFolder folder;
    const std::string path = folder.file("cold store.sel");
    ASSERT_TRUE(WriteProject(path, unitProject()));
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    const ProjectRead r = ReadProject(ini, 0, 1, "R22", TConditions{});
    EXPECT_EQ(r.details.name, "Cold store");
    EXPECT_EQ(r.details.company, "Frost & Co");
    EXPECT_EQ(r.details.electricity, "0.25");
    EXPECT_DOUBLE_EQ(r.conditions.ambientTemp, 27.0);
    EXPECT_EQ(r.productMode, 1);
    EXPECT_EQ(r.unitSystem, 2);
    EXPECT_EQ(r.help, "english.chm");
    ASSERT_TRUE(r.language.has_value());
    EXPECT_EQ(*r.language, "english.lng");
    EXPECT_EQ(r.group, ParseFamilySet("B"));
    EXPECT_EQ(r.groupU, ParseFamilySet("T"));
    EXPECT_EQ(r.groupV, ParseFamilySet("h"));
    EXPECT_EQ(r.modelName, "UC-QR021A-405");
    EXPECT_EQ(r.refrigerant, "R404A");
    EXPECT_EQ(r.supplyCode, 1);
}

TEST(Project, ASaveWritesAFreshFile) {
    ScratchFolder folder;
    const std::string path = folder.write("p.sel", "[DEFAULTS]\r\nstale=1\r\n[settings]\r\nname=OLD\r\nrefrigerant=R22\r\n");
    ProjectData d = unitProject();
    d.model.reset();
    ASSERT_TRUE(WriteProject(path, d));
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_FALSE(ini.hasKey("DEFAULTS", "stale"));
    // Without a model no name, refrigerant or supply: reopening keeps the current refrigerant
    // and takes supply 1.
    EXPECT_FALSE(ini.hasKey("settings", "name"));
    const ProjectRead r = ReadProject(ini, 0, 1, "R407C", TConditions{});
    EXPECT_EQ(r.modelName, "");
    EXPECT_EQ(r.refrigerant, "R407C");
    EXPECT_EQ(r.supplyCode, 1);
    EXPECT_EQ(ReadProject(ini, 0, 1, "", TConditions{}).refrigerant, "R22");
}

TEST(Project, MissingKeysTakeTheCurrentValues) {
    IniFile ini;
    ini.parse("[DEFAULTS]\r\nproject=Only a name\r\n[settings]\r\ngroup=X\r\nmode=12\r\n");
    TConditions current;
    current.economiserSubcooling = 7.0;  // no key of the file holds it
    const ProjectRead r = ReadProject(ini, 3, 2, "R410A", current);
    EXPECT_EQ(r.productMode, 3);  // 12 is no product mode
    EXPECT_EQ(r.unitSystem, 2);
    EXPECT_TRUE(r.group.none());
    EXPECT_TRUE(r.groupU.none());
    EXPECT_FALSE(r.language.has_value());
    EXPECT_EQ(r.details.electricity, "1");
    EXPECT_EQ(r.details.directCost, "1");
    EXPECT_DOUBLE_EQ(r.conditions.economiserSubcooling, 7.0);
}

TEST(Project, DetailsAreCutToTheirLengths) {
    ProjectDetails d;
    d.name = std::string(45, 'n');
    d.postcode = std::string(15, 'p');
    d.currency = "EURO-DOLLAR";
    CutProjectDetails(d);
    EXPECT_EQ(d.name.size(), 30u);
    EXPECT_EQ(d.postcode.size(), 10u);
    EXPECT_EQ(d.currency, "EURO-DOLLA");
}

TEST(Project, ALongPathIsKeptWhole) {
    ScratchFolder folder;
    const std::string deep = folder.path() + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
    std::filesystem::create_directories(deep);
    const std::string path = deep + "/project.sel";
    ASSERT_GT(path.size(), 100u);
    ASSERT_TRUE(WriteProject(path, unitProject()));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ProjectTitleName(path), "project");
}

TEST(Project, AFailedSaveLeavesTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder.write("keep.sel", "[DEFAULTS]\r\nproject=Old\r\n");
    injectAtomicWriteFault(AtomicWriteFault::Rename);
    std::string error;
    EXPECT_FALSE(WriteProject(path, unitProject(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ScratchFolder::read(path), "[DEFAULTS]\r\nproject=Old\r\n");
}

TEST(Project, AFileWithoutProjectKeysIsNoProjectAndUnreadableValuesAreNamed) {
    std::string noise(4096, '\0');
    unsigned state = 12345;
    for (char& b : noise) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 16);
    }
    const struct {
        std::string text;
        bool recognised;
        std::vector<std::string> bad;
    } cases[] = {
        {noise, false, {}},
        {"", false, {}},
        {"[Other program]\r\nwindow=3\r\n", false, {}},
        {"refrigerant=R404A\r\nmode=1\r\n", false, {}},  // keys outside any project section
        {"[settings]\r\nrefrigerant=XYZ\r\nmode=99\r\nunits=7\r\nevap=abc\r\n", true, {"evap=abc", "mode=99", "units=7"}},
        {"[settings]\r\nmode=zwei\r\ncond=4500\r\ncapacity=12.5\r\n", true, {"capacity=12.5", "mode=zwei"}},
        {"[DEFAULTS]\r\nproject=Cold store\r\n", true, {}},
        {"[settings]\r\nmode=1\r\nunits=2\r\ncond=4500\r\n", true, {}},
    };
    for (const auto& k : cases) {
        IniFile ini;
        ini.parse(k.text);
        TConditions current;
        current.evapTemp = 3.0;
        const ProjectRead r = ReadProject(ini, 0, 1, "R404A", current);
        EXPECT_EQ(r.recognised, k.recognised) << k.text.substr(0, 40);
        EXPECT_EQ(r.badValues, k.bad) << k.text.substr(0, 40);
        if (!k.bad.empty()) {
            EXPECT_GE(r.productMode, 0);
            EXPECT_LT(r.productMode, kProductModeCount);
            EXPECT_GE(r.unitSystem, 1);
            EXPECT_LE(r.unitSystem, 3);
        }
    }
}

// Texts typed in any script come back as typed; a project of the old 8-bit encoding still reads;
// family sets keep one byte per family, beyond 127 for families above 63.
TEST(Project, TextsInAnyScriptAndFamilyBytesSurviveTheFile) {
    ScratchFolder folder;
    const std::string path = folder.file("Łódź.sel");
    ProjectData d = unitProject();
    d.details.name = "Chłodnia Łódź";
    d.details.company = "Kälte Łódź GmbH";
    d.details.address1 = "€ 5 Straße";
    d.details.contact = "Ελένη";
    d.group = ParseFamilySet(std::string{'B', static_cast<char>(64 + 100)});
    ASSERT_TRUE(WriteProject(path, d));
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    const ProjectRead r = ReadProject(ini, 0, 1, "R22", TConditions{});
    EXPECT_EQ(r.details.name, "Chłodnia Łódź");
    EXPECT_EQ(r.details.company, "Kälte Łódź GmbH");
    EXPECT_EQ(r.details.address1, "€ 5 Straße");
    EXPECT_EQ(r.details.contact, "Ελένη");
    EXPECT_TRUE(r.group.test(2));
    EXPECT_TRUE(r.group.test(100));
    EXPECT_EQ(r.group.count(), 2u);

    IniFile old;
    old.parse("[DEFAULTS]\r\nproject=K\xE4ltezentrale\r\ncurrency=\x80\r\n");
    const ProjectRead o = ReadProject(old, 0, 1, "R22", TConditions{});
    EXPECT_EQ(o.details.name, "Kältezentrale");
    EXPECT_EQ(o.details.currency, "€");
}

// A project cut short says what could and could not be read; a whole one is not damaged.
TEST(Project, ACutShortFileNamesWhatItLacks) {
    ScratchFolder folder;
    const std::string path = folder.file("whole.sel");
    ASSERT_TRUE(WriteProject(path, unitProject()));
    const std::string whole = ScratchFolder::read(path);
    const ProjectRead full = ReadProjectBytes(whole, 0, 1, "R22", TConditions{});
    EXPECT_FALSE(full.damaged());
    EXPECT_TRUE(full.keptLines.empty());
    EXPECT_EQ(ProjectDamageText(full, path), "");

    const std::size_t group = whole.find("group=");
    ASSERT_NE(group, std::string::npos);
    for (std::size_t cut : {group + 3, whole.find("\r\n", whole.size() / 2) - 1}) {
        const std::string part = whole.substr(0, cut);
        const ProjectRead r = ReadProjectBytes(part, 0, 1, "R22", TConditions{});
        SCOPED_TRACE(cut);
        EXPECT_TRUE(r.recognised);
        EXPECT_TRUE(r.cutShort);
        EXPECT_TRUE(r.damaged());
        EXPECT_NE(std::find(r.missingKeys.begin(), r.missingKeys.end(), "group"), r.missingKeys.end());
        EXPECT_GT(r.keysRead, 0u);
        const std::string text = ProjectDamageText(r, path);
        EXPECT_NE(text.find("group"), std::string::npos) << text;
        EXPECT_NE(text.find("whole.sel.damaged"), std::string::npos) << text;
    }
    // A file that ends with a whole line but lacks keys (one made by hand) is read with their
    // defaults, without a word.
    const ProjectRead partial = ReadProjectBytes(whole.substr(0, group), 0, 1, "R22", TConditions{});
    EXPECT_FALSE(partial.damaged());
    EXPECT_NE(std::find(partial.missingKeys.begin(), partial.missingKeys.end(), "group"), partial.missingKeys.end());
}

// Keys the program does not read (another version's, another tool's) are written back.
TEST(Project, KeysThisProgramDoesNotReadAreKept) {
    IniFile ini;
    ini.parse("[DEFAULTS]\r\nproject=P\r\nnotes=call back\r\n[settings]\r\nmode=1\r\nfuture=7\r\nfuture=8\r\n"
              "[Extra]\r\na=1\r\n");
    const ProjectRead r = ReadProject(ini, 0, 1, "R22", TConditions{});
    const std::vector<ProjectLine> expected = {{"DEFAULTS", "notes", "call back"}, {"settings", "future", "7"}, {"Extra", "a", "1"}};
    EXPECT_EQ(r.keptLines, expected);

    ScratchFolder folder;
    const std::string path = folder.file("p.sel");
    ProjectData d = unitProject();
    d.keptLines = r.keptLines;
    ASSERT_TRUE(WriteProject(path, d));
    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.readString("DEFAULTS", "notes"), "call back");
    EXPECT_EQ(back.readString("settings", "future"), "7");
    EXPECT_EQ(back.readString("Extra", "a"), "1");
    EXPECT_EQ(ReadProject(back, 0, 1, "R22", TConditions{}).keptLines, expected);
}

namespace {

std::vector<Duty> twoDuties() {
    Duty room;
    room.name = "Cold room 3 – dairy, \"north\"";  // a dash, a comma and quotes
    room.mode = DutyMode::Compressor;
    room.refrigerant = "R404A";
    room.capacityKw = 8.25;
    room.evapC = -10.0;
    room.condC = 40.0;
    room.superheatK = 10.0;
    room.subcoolingK = 0.0;
    room.quantity = 2;
    room.families = {"Scroll compressors, refrigeration", "14"};
    room.supply = 3;
    room.model = "QR033A-405";
    Duty water;
    water.name = "Hot\r\nwater";  // a line break typed into a name stays within its value
    water.mode = DutyMode::HeatPump;
    water.refrigerant = "R407C";
    water.capacityKw = 0.1 + 0.2;  // needs every digit to read back the same
    water.sourceC = 0.0;
    water.waterOutC = 35.0;
    return {room, water};
}

}  // namespace

TEST(Project, TheScheduleReadsBackAsSavedAndAnOldProjectHasNone) {
    ScratchFolder folder;
    const std::string path = folder.file("market.sel");
    ProjectData d = unitProject();
    d.schedule = twoDuties();
    ASSERT_TRUE(WriteProject(path, d));
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    const ProjectRead r = ReadProject(ini, 0, 1, "R22", TConditions{});
    std::vector<Duty> expected = d.schedule;
    expected[1].name = "Hot  water";
    EXPECT_EQ(r.schedule, expected);
    EXPECT_TRUE(r.keptLines.empty());
    EXPECT_FALSE(r.damaged());
    EXPECT_TRUE(r.missingKeys.empty());

    // A project saved without a schedule (as every older project) has no schedule section and
    // opens with an empty schedule.
    const std::string old = folder.file("old.sel");
    ASSERT_TRUE(WriteProject(old, unitProject()));
    IniFile oldIni;
    ASSERT_TRUE(oldIni.load(old));
    EXPECT_FALSE(oldIni.hasSection("schedule"));
    const ProjectRead o = ReadProject(oldIni, 0, 1, "R22", TConditions{});
    EXPECT_TRUE(o.schedule.empty());
    EXPECT_FALSE(o.damaged());
}

TEST(Project, AnOlderReaderSeesTheSameProjectAndKeepsTheSchedule) {
    ScratchFolder folder;
    const std::string with = folder.file("with.sel"), without = folder.file("without.sel");
    ProjectData d = unitProject();
    ASSERT_TRUE(WriteProject(without, d));
    d.schedule = twoDuties();
    ASSERT_TRUE(WriteProject(with, d));
    IniFile a, b;
    ASSERT_TRUE(a.load(with));
    ASSERT_TRUE(b.load(without));
    // The schedule is a section of its own: the sections an older reader reads are unchanged.
    for (const char* section : {"DEFAULTS", "settings"}) EXPECT_EQ(a.lines(section), b.lines(section)) << section;
    const std::vector<std::string> sections = a.sections();
    EXPECT_EQ(sections.back(), "schedule");

    // An older reader keeps the keys of a section it does not know and writes them back as they
    // were; the schedule then reads back whole.
    ProjectData resaved = unitProject();
    for (const auto& [key, value] : a.lines("schedule")) resaved.keptLines.push_back({"schedule", key, value});
    const std::string again = folder.file("again.sel");
    ASSERT_TRUE(WriteProject(again, resaved));
    IniFile c;
    ASSERT_TRUE(c.load(again));
    EXPECT_EQ(ReadProject(c, 0, 1, "R22", TConditions{}).schedule, ReadProject(a, 0, 1, "R22", TConditions{}).schedule);
    EXPECT_EQ(ReadProject(c, 0, 1, "R22", TConditions{}).schedule.size(), 2u);
}

TEST(Project, UnreadableScheduleValuesAreNamedAndTheirDutiesKeptWhereTheyCanBe) {
    IniFile ini;
    ini.parse("[DEFAULTS]\r\nproject=P\r\n[settings]\r\nmode=0\r\n[schedule]\r\nduties=3\r\n"
              "name1=A\r\nmode1=compressor\r\nrefrigerant1=R404A\r\ncapacity1=5\r\nevap1=cold\r\ncond1=40\r\n"
              "name2=B\r\nmode2=chiller\r\ncapacity2=5\r\n"
              "name3=C\r\nmode3=heat-pump\r\ncapacity3=4\r\nquantity3=0\r\n");
    const ProjectRead r = ReadProject(ini, 0, 1, "R22", TConditions{});
    ASSERT_EQ(r.schedule.size(), 2u);
    EXPECT_EQ(r.schedule[0].name, "A");
    EXPECT_FALSE(r.schedule[0].evapC.has_value());
    EXPECT_EQ(r.schedule[0].condC, 40.0);
    EXPECT_EQ(r.schedule[1].name, "C");
    EXPECT_EQ(r.schedule[1].quantity, 1);
    const std::vector<std::string> bad = {"schedule: evap1=cold", "schedule: mode2=chiller", "schedule: quantity3=0"};
    EXPECT_EQ(r.badValues, bad);
    EXPECT_TRUE(r.damaged());
}
