// The shipped language files: each has a text for every built-in English key, none of them keeps
// an English text (apart from the words that read the same in that language), every text fits
// the slot it is shown in, and the files are read as Windows-1252.
//
// A failure lists the missing or untranslated keys per language; data/languages/missing_keys.py
// prints the same list with the English texts to translate.
#include "core/translation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace tavrel;

namespace {

struct ShippedLanguage {
    const char* file;
    const char* number;  // its "langNumber", as the language-dependent files name it
    // Technical terms that this language writes as English does (beyond the common list).
    std::set<std::string_view> sameWords;
    // Words of the trade that must read back as the trade writes them (key, text).
    std::vector<std::pair<const char*, const char*>> terms;
};

// Test names and failure messages name the file.
void PrintTo(const ShippedLanguage& language, std::ostream* os) { *os << language.file; }

// Texts that read the same in every language: symbols, units, standards, abbreviations and names.
const std::set<std::string_view> kSameEverywhere = {
    "°C", "°F", "K", "SI", "&SI", "kWh", "COP", "EER", "SCOP", "SCOPon", "SEPR MT", "ESEER", "IPLV", "ESEER/IPLV", "EuP",
    "MOP", "ARI", "EN", "OK", "MT", "Tavrel", "Vostrand", "Tessel", "ZPT", "ZPT Vostrand", "Scroll", "Fax", "Euro",
    "Rooftop", "CompA 1", "CompA 2", "CompA 3", "CompA 4", "CompB 1", "CompB 2", "CompB 3", "CompB 4"};

const std::string kFolder = std::string(TAVREL_TEST_DATA_DIR) + "/../../data/languages/";

const std::vector<ShippedLanguage>& shippedLanguages() {
    static const std::vector<ShippedLanguage> languages = {
        {"german.lng", "49",
         {"Bivalent", "Code", "Details", "Export", "HT", "Downloads", "MOP (optional)", "Master", "Name", "Optional", "Slave", "Standard",
          "Status", "TD K", "Version"},
         {{"litCapacity", "Kälteleistung"}, {"lblSubcool", "Unterkühlung"}, {"lblSuperheat", "Überhitzung"},
          {"lblEvap", "Verdampfung"}, {"lblCond", "Verflüssigung"}}},
        {"french.lng", "33",
         {"Air", "Application", "HT", "Circuit A", "Circuit B", "Code", "Conditions", "Constant", "Contact", "E-mail", "Nominal",
          "Notes", "Orifice", "PAGE", "Page", "Page 2", "Source", "Source °C", "Standard", "Total", "Type", "Version", "watts"},
         {{"litCapacity", "Puissance frigorifique"}, {"lblSubcool", "Sous-refroidissement"}, {"lblSuperheat", "Surchauffe"},
          {"lblEvap", "Évaporation"}, {"lblCond", "Condensation"}}},
        {"italian.lng", "39",
         {"&File", "E-mail", "Master", "Slave", "Standard"},
         {{"litCapacity", "Potenza frigorifera"}, {"lblSubcool", "Sottoraffreddamento"}, {"lblSuperheat", "Surriscaldamento"},
          {"lblEvap", "Evaporazione"}, {"lblCond", "Condensazione"}}},
        {"spanish.lng", "34",
         {"Error", "Manual", "Nominal", "Regular", "Total"},
         {{"litCapacity", "Potencia frigorífica"}, {"lblSubcool", "Subenfriamiento"}, {"lblSuperheat", "Recalentamiento"},
          {"lblEvap", "Evaporación"}, {"lblCond", "Condensación"}}},
    };
    return languages;
}

bool hasLetters(std::string_view text) {
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

std::string listed(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += "\n  " + k;
    return out;
}

class LanguageFiles : public ::testing::TestWithParam<ShippedLanguage> {
protected:
    void SetUp() override { ASSERT_TRUE(LoadLanguage(kFolder + GetParam().file)) << kFolder + GetParam().file; }
    void TearDown() override { FreeLanguage(); }
};

}  // namespace

TEST_P(LanguageFiles, HaveATextForEveryEnglishKey) {
    std::vector<std::string> missing;
    for (const EnglishText& e : BuiltInEnglishTexts())
        if (!LookupLoaded(e.key)) missing.push_back(std::string(e.key));
    EXPECT_TRUE(missing.empty()) << GetParam().file << " has no text for " << missing.size() << " of "
                                 << BuiltInEnglishTexts().size() << " keys (python3 data/languages/missing_keys.py --template "
                                 << GetParam().file << " lists them with their English texts):" << listed(missing);
    EXPECT_EQ(LanguageNumber(), GetParam().number);
}

TEST_P(LanguageFiles, KeepNoEnglishTextBeyondTheWordsThatAreTheSame) {
    const ShippedLanguage& language = GetParam();
    std::vector<std::string> english;
    for (const EnglishText& e : BuiltInEnglishTexts()) {
        auto text = LookupLoaded(e.key);
        if (!text || *text != e.text || !hasLetters(e.text)) continue;
        if (kSameEverywhere.count(e.text) || language.sameWords.count(e.text)) continue;
        english.push_back(std::string(e.key) + "=" + std::string(e.text));
    }
    EXPECT_TRUE(english.empty()) << language.file << " keeps " << english.size() << " English texts:" << listed(english);
}

TEST_P(LanguageFiles, EveryTextFitsItsSlot) {
    std::vector<std::string> tooLong;
    for (const TLangObj& pair : LanguageCatalogue()) {
        std::size_t slot = GlobalTextLength(pair.key);
        // Family names are kept to 35 characters, the supply caption to 15.
        if (pair.key.size() > 4 && pair.key.rfind("str", 0) == 0 && std::string_view("CHUVP").find(pair.key[3]) != std::string_view::npos &&
            pair.key[4] >= 'A' && pair.key[4] <= 'Z' && pair.key.find_first_of("0123456789") == 5)
            slot = 35;
        if (pair.key == "lblSupply") slot = 15;
        if (slot > 0 && CutToCharacters(pair.text, slot) != pair.text)
            tooLong.push_back(pair.key + " (" + std::to_string(slot) + "): " + pair.text);
    }
    EXPECT_TRUE(tooLong.empty()) << GetParam().file << ":" << listed(tooLong);
}

TEST_P(LanguageFiles, WriteTheTradesOwnWords) {
    for (auto [key, text] : GetParam().terms) EXPECT_EQ(Translate(key), text) << GetParam().file << " " << key;
    // The keys the program looks up are the built-in ones and the hints of controls by name
    // ("hnt" + the name after its prefix): any other key only the file knows is a typing error.
    std::vector<std::string> unknown;
    for (const TLangObj& pair : LanguageCatalogue())
        if (!BuiltInEnglish(pair.key) && pair.key.rfind("hnt", 0) != 0) unknown.push_back(pair.key);
    EXPECT_TRUE(unknown.empty()) << GetParam().file << " holds keys the program never looks up:" << listed(unknown);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFiles, ::testing::ValuesIn(shippedLanguages()),
                         [](const ::testing::TestParamInfo<ShippedLanguage>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });
