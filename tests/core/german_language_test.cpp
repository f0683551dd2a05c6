// The shipped German language file: it covers the built-in English keys (every menu entry, tab,
// result caption and status text among them), it is read as Windows-1252, and every text fits
// its slot.
#include "core/translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrel;

namespace {
const std::string kGerman = std::string(TAVREL_TEST_DATA_DIR) + "/../../data/languages/german.lng";
}

TEST(GermanLanguage, CoversAtLeastNinetyPercentOfTheEnglishKeys) {
    ASSERT_TRUE(LoadLanguage(kGerman));
    std::size_t covered = 0;
    std::vector<std::string> missing;
    for (const EnglishText& e : BuiltInEnglishTexts()) {
        if (LookupLoaded(e.key))
            ++covered;
        else
            missing.push_back(std::string(e.key));
    }
    const std::size_t total = BuiltInEnglishTexts().size();
    EXPECT_GE(covered * 10, total * 9) << covered << " of " << total;
    // The window's menus, tabs, family pages, status texts and the reports' headings: all of them.
    for (const std::string& key : missing) {
        for (const char* prefix : {"mnu", "tab", "page", "strError", "str", "lbl", "btn", "rad"})
            EXPECT_NE(key.rfind(prefix, 0), 0u) << "untranslated: " << key;
    }
    EXPECT_EQ(LanguageNumber(), "49");
    FreeLanguage();
}

TEST(GermanLanguage, TechnicalTermsAndUmlautsReadBack) {
    ASSERT_TRUE(LoadLanguage(kGerman));
    EXPECT_EQ(Translate("litCapacity"), "Kälteleistung");
    EXPECT_EQ(Translate("litPower"), "Leistungsaufnahme");
    EXPECT_EQ(Translate("lblSubcool"), "Unterkühlung");
    EXPECT_EQ(Translate("lblSuperheat"), "Überhitzung");
    EXPECT_EQ(Translate("strEvapTemp"), "Verdampfungstemp.");
    EXPECT_EQ(Translate("strCondTemp"), "Verflüssigungstemp.");
    EXPECT_EQ(Translate("tabSummary"), "Übersicht");
    // A text longer than its global slot would be shown cut off.
    for (const TLangObj& pair : LanguageCatalogue()) {
        const std::size_t slot = GlobalTextLength(pair.key);
        if (slot > 0) {
            EXPECT_EQ(CutToCharacters(pair.text, slot), pair.text) << pair.key << " holds " << slot << " characters";
        }
    }
    FreeLanguage();
}
