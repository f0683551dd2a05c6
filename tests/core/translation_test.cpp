// The translation catalogue: loading language files, look-up with the built-in English behind
// it, the global texts and status texts, the built-in table and english.lng written from it,
// and the language-dependent data files.
#include "core/translation.h"

#include "core/ini_file.h"
#include "core/scratch_folder.h"
#include "core/units.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tavrel;
using tavrel::testing_support::ScopedEnvironment;
using tavrel::testing_support::ScratchFolder;

namespace {

// Every test starts and ends without a language file.
class Translation : public ::testing::Test {
protected:
    void SetUp() override {
        FreeLanguage();
        LoadGlobalTexts();
    }
    void TearDown() override {
        FreeLanguage();
        LoadGlobalTexts();
    }
    // Writes a language file into the scratch folder and loads it.
    void load(std::string_view bytes) {
        std::string path = folder_.write("test.lng", bytes);
        ASSERT_TRUE(LoadLanguage(path));
    }
    ScratchFolder folder_;
};

std::size_t characters(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

TEST_F(Translation, WithoutALanguageFileTextsComeFromTheBuiltInEnglish) {
    EXPECT_TRUE(LanguageCatalogue().empty());
    EXPECT_EQ(Translate("strTavrel"), "Tavrel");
    EXPECT_EQ(Translate("degreeC"), "°C");
    EXPECT_EQ(Translate("strNoSuchKey"), "");
    EXPECT_EQ(Translate("STRTAVREL"), "");  // keys are case-sensitive
    EXPECT_EQ(Translate("strImperial", 3), "Imp");
    std::string slot = "kept";
    TranslateInto(slot, 255, "strNoSuchKey");
    EXPECT_EQ(slot, "kept");
    TranslateInto(slot, 255, "strSI");
    EXPECT_EQ(slot, "SI");
    EXPECT_EQ(LanguageNumber(), "01");
    EXPECT_EQ(DegreeC(), "°C");
    EXPECT_EQ(DegreeF(), "°F");
    EXPECT_EQ(DegreeK(), "K");
}

TEST_F(Translation, OnlyListedSectionsAreReadInTheirListedOrder) {
    load("[Language]\r\nlangNumber=7\r\n"
         "[Sections]\r\nSecond=\r\nmain=whatever\r\n"
         "[Main]\r\nstrX=a=b\r\nstrTwice=from Main\r\nstrTavrel=Tavrel in Main\r\nno equals sign\r\n"
         "[Extra]\r\nstrExtra=never read\r\nstrTavrel=not this\r\n"
         "[Second]\r\nstrTwice=from Second\r\nstrOnlySecond=yes\r\n");
    EXPECT_EQ(Translate("strX"), "a=b");                    // split at the first '='
    EXPECT_EQ(Translate("strTwice"), "from Main");          // Main is listed after Second
    EXPECT_EQ(Translate("strTavrel"), "Tavrel in Main");
    EXPECT_EQ(Translate("strExtra"), "");                   // section not listed
    EXPECT_EQ(Translate("strOnlySecond"), "yes");
    EXPECT_EQ(Translate("strVersion"), "Version");          // missing key: the built-in English
    EXPECT_EQ(LookupLoaded("strVersion"), std::nullopt);
    EXPECT_EQ(LanguageNumber(), "07");
    EXPECT_EQ(CurrentLanguageFile(), "test.lng");
    ASSERT_EQ(LanguageCatalogue().size(), 5u);
    EXPECT_EQ(LanguageCatalogue()[0].key, "strTwice");     // file order within Sections order
    EXPECT_EQ(LanguageCatalogue()[2].key, "strX");
}

TEST_F(Translation, KeysAndTextsAreCutTo255Characters) {
    const std::string longText(300, 't');
    const std::string longKey = "str" + std::string(297, 'k');
    load("[Language]\r\nlangNumber=12\r\n[Sections]\r\nMain=\r\n[Main]\r\nstrLong=" + longText + "\r\n" + longKey + "=x\r\n");
    EXPECT_EQ(Translate("strLong"), std::string(255, 't'));
    EXPECT_EQ(Translate("strLong", 10), std::string(10, 't'));
    EXPECT_EQ(LanguageCatalogue()[1].key, longKey.substr(0, 255));
    EXPECT_EQ(LanguageNumber(), "12");
}

TEST_F(Translation, LanguageNumbers) {
    EXPECT_EQ(FormLanguageNumber("7"), "07");
    EXPECT_EQ(FormLanguageNumber("1"), "01");
    EXPECT_EQ(FormLanguageNumber("12"), "12");
    EXPECT_EQ(FormLanguageNumber("123"), "123");
    load("[Sections]\r\n");  // no langNumber: language 1
    EXPECT_EQ(LanguageNumber(), "01");
    load("[Language]\r\nlangNumber=..\\x\r\n[Sections]\r\n");  // only digits name files
    EXPECT_EQ(LanguageNumber(), "01");
    load("[language]\r\nLANGNUMBER= 49 \r\n[sections]\r\n");
    EXPECT_EQ(LanguageNumber(), "49");
}

TEST_F(Translation, Windows1252FilesAreReadAsUtf8Texts) {
    load("[Language]\r\nlangNumber=49\r\n[Sections]\r\nTexte=\r\n[Texte]\r\nstrK\xE4lte=K\xE4lte \x80\r\ndegreeC=\xB0" "C\r\n");
    EXPECT_EQ(Translate("strK\xC3\xA4lte"), "K\xC3\xA4lte \xE2\x82\xAC");
    EXPECT_EQ(DegreeC(), "\xC2\xB0" "C");
    // A file that is valid UTF-8 is taken as UTF-8.
    load("[Language]\r\nlangNumber=49\r\n[Sections]\r\nTexte=\r\n[Texte]\r\nstrA=K\xC3\xA4lte\r\n");
    EXPECT_EQ(Translate("strA"), "K\xC3\xA4lte");
    // Lengths count characters: the cut never splits a character.
    EXPECT_EQ(Translate("strA", 2), "K\xC3\xA4");
}

TEST_F(Translation, AMissingFileLeavesTheBuiltInEnglish) {
    load("[Language]\r\nlangNumber=49\r\n[Sections]\r\nA=\r\n[A]\r\nstrTavrel=Anders\r\n");
    EXPECT_EQ(GlobalText("strTavrel"), "Anders");
    std::string error;
    EXPECT_FALSE(LoadLanguage(folder_.file("missing.lng"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(LanguageCatalogue().empty());
    EXPECT_EQ(LanguageNumber(), "01");
    EXPECT_EQ(Translate("strTavrel"), "Tavrel");
    EXPECT_EQ(GlobalText("strTavrel"), "Tavrel");

    load("[Language]\r\nlangNumber=49\r\n[Sections]\r\nA=\r\n[A]\r\nstrTavrel=Anders\r\n");
    FreeLanguage();
    EXPECT_EQ(Translate("strTavrel"), "Tavrel");
    EXPECT_EQ(GlobalText("strTavrel"), "Tavrel");
}

TEST_F(Translation, GlobalTextsAreFilledAfterEachLoadAndCutToTheirSlots) {
    load("[Language]\r\nlangNumber=49\r\n[Sections]\r\nA=\r\n[A]\r\n"
         "degreeC=Grad Celsius\r\nstrSI=SI-Einheiten mit sehr langem Namen\r\nlitCapacity=Leistung\r\n"
         "tabSummary=Zusammenfassung\r\n");
    EXPECT_EQ(GlobalTextLength("degreeC"), 8u);
    EXPECT_EQ(DegreeC(), "Grad Cel");
    EXPECT_EQ(GlobalText("strSI"), std::string("SI-Einheiten mit sehr langem Namen").substr(0, GlobalTextLength("strSI")));
    EXPECT_EQ(GlobalText("litCapacity"), "Leistung");
    EXPECT_EQ(KindCaption(1), "Leistung");
    EXPECT_EQ(ValueCaption(1, 1, 0, false, true), "Leistung");
    EXPECT_EQ(GlobalText("tabSummary"), "Zusammenfassung");
    EXPECT_EQ(DegreeF(), "°F");  // not in the file: the built-in English
    EXPECT_EQ(UnitLabel(9, 1), "Grad Cel");
    EXPECT_EQ(GlobalText("strNoSuchSlot"), "");
    EXPECT_EQ(GlobalTextLength("strNoSuchSlot"), 0u);
}

TEST_F(Translation, StatusTextsAndValveMessages) {
    load("[Language]\r\nlangNumber=1\r\n[Sections]\r\nS=\r\n[S]\r\n"
         "strError1=E one\r\nstrError3=E three\r\nstrError25=E last\r\nstrErrorFan=Fan needed\r\n"
         "strPrelimData=Preliminary\r\nstrMaxSup=Max SH\r\nstrValvError2=Oversized\r\n");
    struct Case {
        int code;
        std::string text;
    };
    const Case cases[] = {
        {-1, "E one"}, {-3, "E three"}, {-25, "E last"}, {-26, "E last"}, {-400, "E last"},
        {-2, Translate("strError2")}, {0, ""}, {1, "Fan needed"}, {2, "Engineering"},
        {3, "Fan needed (Eng)"}, {4, "Preliminary"}, {5, "Preliminary"}, {6, ""}, {7, ""},
        {8, "Max SH"}, {9, ""}, {100, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusText(c.code), c.text) << "code " << c.code;
    EXPECT_EQ(ValveMessage(2), "Oversized");
    EXPECT_EQ(ValveMessage(1), Translate("strValvError1"));
    EXPECT_EQ(ValveMessage(0), "");
    EXPECT_EQ(ValveMessage(5), "");
}

TEST_F(Translation, EveryStatusHasABuiltInText) {
    for (int code = -25; code <= -1; ++code) EXPECT_FALSE(StatusText(code).empty()) << code;
    for (int code : {1, 2, 3, 4, 5, 8}) EXPECT_FALSE(StatusText(code).empty()) << code;
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(ValveMessage(n).empty()) << n;
    EXPECT_EQ(StatusText(3), std::string(BuiltInEnglish("strErrorFan").value()) + " (Eng)");
}

TEST_F(Translation, TheBuiltInTableIsCompleteAndFitsTheLanguageFile) {
    std::set<std::string_view> keys;
    for (const EnglishText& e : BuiltInEnglishTexts()) {
        SCOPED_TRACE(std::string(e.key));
        EXPECT_TRUE(keys.insert(e.key).second) << "defined twice";
        EXPECT_FALSE(e.text.empty());
        EXPECT_LE(characters(std::string(e.text)), 255u);
        EXPECT_EQ(e.key.find_first_of("= \t[]"), std::string_view::npos);
        EXPECT_TRUE(isValidUtf8(e.text));
        // Windows-1252 holds every character, so english.lng keeps the text.
        EXPECT_EQ(windows1252ToUtf8(toWindows1252(e.text)), e.text);
        EXPECT_EQ(e.text.front() == ' ' && e.key != "strDesign", false) << "leading blank";
    }
    // Every text code asks for by key has its English text, within its slot.
    for (std::string_view key : GlobalTextKeys()) {
        ASSERT_TRUE(BuiltInEnglish(key).has_value()) << key;
        EXPECT_LE(characters(std::string(*BuiltInEnglish(key))), GlobalTextLength(key)) << key;
    }
    for (int kind = 1; kind <= 28; ++kind) {
        std::string_view key = KindCaptionKey(kind);
        if (!key.empty()) {
            EXPECT_TRUE(BuiltInEnglish(key).has_value()) << key;
        }
    }
    for (int n = 1; n <= 25; ++n) EXPECT_TRUE(BuiltInEnglish("strError" + std::to_string(n))) << n;
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(BuiltInEnglish("strValvError" + std::to_string(n))) << n;
    for (const char* key : {"strErrorFan", "strPrelimData", "strMaxSup", "degreeC", "degreeF", "degreeK"})
        EXPECT_TRUE(BuiltInEnglish(key)) << key;
    for (const char* key : {"degreeC", "degreeF", "degreeK"}) EXPECT_LE(characters(std::string(*BuiltInEnglish(key))), 8u);
}

TEST_F(Translation, EveryBuiltInTextRoundTripsThroughEnglishLng) {
    const std::string bytes = EnglishLanguageFileBytes();
    // CRLF line endings only, and 8-bit text (no UTF-8 sequences).
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
    EXPECT_NE(bytes.find("degreeC=\xB0" "C\r\n"), std::string::npos);

    IniFile ini;
    ini.parse(bytes);
    EXPECT_EQ(ini.readString("Language", "langNumber"), "1");
    EXPECT_FALSE(ini.keys("Sections").empty());

    load(bytes);
    EXPECT_EQ(LanguageNumber(), "01");
    EXPECT_EQ(LanguageCatalogue().size(), BuiltInEnglishTexts().size());
    for (const EnglishText& e : BuiltInEnglishTexts()) {
        auto loaded = LookupLoaded(e.key);
        ASSERT_TRUE(loaded.has_value()) << e.key;
        EXPECT_EQ(*loaded, e.text) << e.key;
    }
}

TEST_F(Translation, LanguageDependentDataFiles) {
    EXPECT_EQ(LanguageDataName("techdata\\A", "01"), "techdata\\A01.dat");
    EXPECT_EQ(NotesIndexPage(0), "index");
    EXPECT_EQ(NotesIndexPage(1), "cuindex");
    EXPECT_EQ(NotesIndexPage(2), "index");
    for (int mode = 3; mode <= 6; ++mode) EXPECT_EQ(NotesIndexPage(mode), "vindex");
    EXPECT_EQ(NotesIndexPage(7), "hpindex");
    EXPECT_EQ(NotesIndexPage(8), "hpindex");

    ScratchFolder program;
    program.write("TechData/A01.dat", "A in English");
    program.write("techdata/b49.DAT", "B auf Deutsch");
    program.write("techdata/B01.dat", "B in English");
    program.write("Eula/eula01.dat", "notice");
    ScopedEnvironment env;
    env.set("TAVREL_DATA", program.path());

    EXPECT_EQ(FindTechNotes("A"), program.path() + "/TechData/A01.dat");
    EXPECT_EQ(FindTechNotes("B"), program.path() + "/techdata/B01.dat");
    load("[Language]\r\nlangNumber=49\r\n[Sections]\r\n");
    EXPECT_EQ(FindTechNotes("B"), program.path() + "/techdata/b49.DAT");
    EXPECT_EQ(FindTechNotes("A"), program.path() + "/TechData/A01.dat");  // falls back to 01
    EXPECT_EQ(FindTechNotes("C"), std::nullopt);                          // the notes are empty
    EXPECT_EQ(FindLanguageDataFile("Eula\\eula"), program.path() + "/Eula/eula01.dat");
}

TEST_F(Translation, CuttingCountsCharacters) {
    EXPECT_EQ(CutToCharacters("K\xC3\xA4lte", 2), "K\xC3\xA4");
    EXPECT_EQ(CutToCharacters("K\xC3\xA4lte", 1), "K");
    EXPECT_EQ(CutToCharacters("abc", 0), "");
    EXPECT_EQ(CutToCharacters("abc", 10), "abc");
    EXPECT_EQ(CutToCharacters("\xE2\x82\xAC\xE2\x82\xAC", 1), "\xE2\x82\xAC");
}
