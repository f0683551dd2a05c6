// The translation catalogue: the texts of the loaded language file, looked up by key, with the
// built-in English table behind it; the global texts that code (not windows) uses; the
// language number and the language-dependent data files.
//
// Look-up order, for Translate, TranslateInto and everything built on them: the loaded
// language file first (the later of two definitions of a key wins), then the built-in English
// table. Only a key found in neither gives the empty text (Translate) or leaves the slot as it
// was (TranslateInto). So the program is fully readable without any language file.
//
// Language files are INI files in Windows-1252 (a file that is valid UTF-8 is read as UTF-8);
// every text handed out here is UTF-8, and lengths count characters, not bytes.
// Used on the user-interface thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// One key/text pair of the catalogue: key and text at most 255 characters each.
struct TLangObj {
    std::string key;
    std::string text;
};

// ---------------------------------------------------------------------------------------------
// The catalogue

// Empties the catalogue and reads the language file: the language number from "langNumber"
// of section "Language" (default 1); then the sections named by the keys of section
// "Sections", in that order, each line split at its first '='. Afterwards the global texts
// are filled again (LoadGlobalTexts). A missing or unreadable file leaves the catalogue empty
// (every text then comes from the built-in English table) and returns false with the reason.
bool LoadLanguage(const std::string& path, std::string* error = nullptr);
// Empties the catalogue (at program end, or to go back to the built-in English); the global
// texts then hold the built-in English again.
void FreeLanguage();

// The text of `key`, cut to maxLen characters; the empty text for a key that neither the
// language file nor the built-in table holds.
std::string Translate(std::string_view key, std::size_t maxLen = 255);
// As Translate, but writes into `slot` and leaves it unchanged for an unknown key.
void TranslateInto(std::string& slot, std::size_t maxLen, std::string_view key);

// The text of `key` in the loaded language file only (later definition wins).
std::optional<std::string> LookupLoaded(std::string_view key);
// The pairs of the loaded language file in file order.
const std::vector<TLangObj>& LanguageCatalogue();
// The language number of the loaded file: "01" for English and while nothing is loaded.
const std::string& LanguageNumber();
// "langNumber" text to language number: prefixed with "0" below two characters ("7" -> "07").
std::string FormLanguageNumber(std::string_view langNumber);
// The name (without folder) of the language file last loaded, empty before the first load.
const std::string& CurrentLanguageFile();

// ---------------------------------------------------------------------------------------------
// The built-in English table

struct EnglishText {
    std::string_view key;
    std::string_view text;  // UTF-8, only characters that Windows-1252 can hold
};
// Every built-in key with its English text, in the order english.lng lists them.
std::span<const EnglishText> BuiltInEnglishTexts();
std::optional<std::string_view> BuiltInEnglish(std::string_view key);
// The bytes of english.lng: sections "Language" (langNumber=1) and "Sections", then the texts
// grouped into sections; Windows-1252, CRLF line endings.
std::string EnglishLanguageFileBytes();

// ---------------------------------------------------------------------------------------------
// Global texts: named slots with a maximum length, filled from the catalogue after every load.
// Before the first load they hold the built-in English.

// Fills every global text, the status texts, the valve messages and the value-kind captions.
void LoadGlobalTexts();
// The text of a global slot ("degreeC", "strError", "litCapacity", ...); empty for a key that
// names no slot.
const std::string& GlobalText(std::string_view key);
// The maximum length of a global slot in characters, 0 for a key that names no slot.
std::size_t GlobalTextLength(std::string_view key);
// The keys of the global slots in the order they are filled.
std::vector<std::string_view> GlobalTextKeys();

const std::string& DegreeC();  // "°C" unless translated (at most 8 characters)
const std::string& DegreeF();  // "°F"
const std::string& DegreeK();  // "K"

// The caption of value kind 1..28 as the table of captions holds it; empty otherwise.
const std::string& KindCaption(int kind);
// The caption key of value kind 1..28 in the table of captions; empty otherwise.
std::string_view KindCaptionKey(int kind);

// The message of a calculation status code: −n gives the text of "strError" + n (codes below
// −25 count as −25); 1 "strErrorFan"; 2 "Engineering"; 3 "strErrorFan" + " (Eng)"; 4 and 5
// "strPrelimData"; 8 "strMaxSup" (without it "Limited Superheat"); other codes give empty text.
const std::string& StatusText(int code);
// The valve message n = 1..4 ("strValvError" + n); empty otherwise.
const std::string& ValveMessage(int n);

// ---------------------------------------------------------------------------------------------
// Language-dependent data files of the program folder

// The name of a language-dependent file: stem + language number + ".dat"
// ("techdata\\A", "01" -> "techdata\\A01.dat").
std::string LanguageDataName(std::string_view stem, std::string_view languageNumber);
// The file of the current language in the program folder, else the one of language "01",
// else nothing. `stem` may name a folder with "\" or "/" ("Eula\\eula").
std::optional<std::string> FindLanguageDataFile(std::string_view stem);
// A technical notes page: "techdata\\" + page + language number + ".dat", as above.
std::optional<std::string> FindTechNotes(std::string_view page);
// The notes index page of a product mode: "cuindex" (condensing units), "vindex" (valves and
// controls), "hpindex" (heat pumps, modes 7 and 8) or "index" (compressors).
std::string NotesIndexPage(int productMode);

// ---------------------------------------------------------------------------------------------
// Text helpers

// The first maxChars characters of a UTF-8 text (never cuts a character in two).
std::string CutToCharacters(std::string_view utf8, std::size_t maxChars);

}  // namespace tavrel
