#include "core/translation.h"

#include "core/folders.h"
#include "core/ini_file.h"

#include <array>
#include <unordered_map>

namespace tavrel {

namespace {

constexpr std::size_t kMaxKey = 255;
constexpr std::size_t kMaxText = 255;

// ---------------------------------------------------------------------------------------------
// The catalogue of the loaded language file

struct Catalogue {
    std::vector<TLangObj> entries;
    std::unordered_map<std::string, std::size_t> lastIndex;  // key -> its last definition
    std::string languageNumber = "01";
    std::string fileName;
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

// ---------------------------------------------------------------------------------------------
// Global texts

struct Slot {
    std::string_view key;
    std::size_t maxLen;
    std::string text;
};

// Slot lengths: 8 for the degree texts, 15 to 25 for short captions, 255 for hints and
// sentences, 100 for everything else.
std::size_t slotLength(std::string_view key) {
    static const std::unordered_map<std::string_view, std::size_t> lengths = {
        {"degreeC", 8}, {"degreeF", 8}, {"degreeK", 8},
        {"strkWh", 15}, {"strkWhy", 15}, {"strSI", 15}, {"strImperial", 15}, {"strKCAl", 15},
        {"strQty", 15}, {"strMOP", 15}, {"strAMB", 20}, {"lblAbove", 20}, {"strEvapbelow", 20},
        {"strError", 25}, {"strWarn", 25}, {"litEER", 25}, {"litSysEER", 25}, {"litSysCOP", 25},
        {"strMaster", 25}, {"strSlave", 25}, {"strTotal", 25}, {"strAll", 25}, {"strNone", 25},
        {"tabEnvelope", 25}, {"tabSummary", 25}, {"tabTable", 25}, {"tabDrawing", 25},
        {"tabCompare", 25}, {"tabExport", 25}, {"tabTechData", 25}, {"tabAccess", 25},
        {"tabMotorCode", 25}, {"tabTechNotes", 25}, {"btnISO1", 25}, {"mnuARI", 25},
        {"strSEPRmsg", 255}, {"strSnapMsg", 255}, {"strF1", 255}, {"strNoBrowser", 255},
        {"strCantShow", 255}, {"strCantShowCU", 255}, {"strCantCalc", 255}, {"strWarnCap", 255},
        {"strOpCondOutLim", 255}, {"strOpCondOutCompLim", 255}, {"strDataChange", 255},
        {"strNotSelected", 255}, {"strNoModels", 255}};
    if (auto it = lengths.find(key); it != lengths.end()) return it->second;
    if (key.substr(0, 3) == "hnt") return 255;
    return 100;
}

// The global texts in the order they are filled; "#status" marks where the status texts go.
constexpr std::string_view kGlobalKeys[] = {
    "degreeC", "degreeF", "degreeK", "litEER", "litSysEER", "litSysCOP", "strkWh", "strkWhy",
    "#status",
    "strError", "strWarn", "strDesign", "strCapTooHigh", "strCapTooLow", "strCondTemp",
    "strCondPress", "strEvapTemp", "strEvapPress", "strDiscPress", "strCondensTemp",
    "strLiqTempAtLoadIn", "strSuperheatAtLoadOu", "strUsefulSH", "strCompOpConds", "strAmbtTemp",
    "strWaterOut", "strBrineInlet", "strAirOn", "strNoModels", "strCantShow", "strCantShowCU",
    "strCantCalc", "strSuctionLinePD", "strDischargeLinePD", "strAmbtemp", "strPressDrop",
    "strReqDiffP", "strTotSubcool", "strSuctRetTemp", "lblDiffPress", "lblSysPD", "strCondUnit",
    "strCompressor", "strHeatPump", "strPerfSpecPoint", "strPerfErPLT", "strPerfErPMT",
    "strSEPRmsg", "strTSI", "strTsiBubble", "strOpCondOutLim", "strOpCondOutCompLim",
    "strMechData", "strElecData", "strCondUnitMod", "strCondUnitMechData", "strTemp", "strModel",
    "strValve", "strComponent", "strOrifice", "strWarnCap", "strControls", "strPowAssembly",
    "strMOP", "strMaxEvap", "strMOPopt", "strMOPclosed", "strLoadRatio", "strNomCap",
    "strValveBody", "strSHcontroller", "strMOPsetting", "litCapacity", "strEvapCap",
    "strRefrigCap", "strHeatCapacity", "strReqHeatCap", "strReqCompCap", "strMaster", "strSlave",
    "strMaxDisTemp", "strRunCost", "mnuViewSeasEff", "strSeason", "strmotoroptions",
    "strEvapbelowamb", "strEvapbelow", "strAboveOut", "lblAbove", "strHeatCapHr", "lblCondit",
    "strIndModel", "strQty", "strCompCap", "strDBOpen", "strTavrel", "strProject",
    "strNotSelected", "strDisp", "strIncluded", "strOptional", "strChosen", "strPackage",
    "strChosenTotal", "strReqCap", "strReqEvapCap", "strSuggested", "strSI", "strImperial",
    "strKCAl", "strSatECO", "strSubCap", "strInjMassFlow", "strRefCop", "strLiquidTemp",
    "strLiqTempLO", "strLiqTempLX", "strLiqTempLI", "strVOTemp", "strVapInjData", "strIpress",
    "strOilCap", "strOilVolume", "strOilTemp", "strSnapMsg", "strF1", "strNoBrowser",
    "strVersion", "lblEvap", "lblCond", "strAMB", "strStdTab", "strStandard", "strNewTable",
    "strDefault", "strMidPoint", "strDewPoint", "strCurrentAt", "strInvCurrentAt", "strTotal",
    "strCOPat", "strTranscrit",
    "hntLTARI", "hntMTARI", "hntHTARI", "hntLTR744", "hntMTR744", "hntHTR744",
    "hntEN13215LTCond", "hntEN13215MTCond", "hntEN13215HTCond", "hntEN12900LTCond",
    "hntEN12900MTCond", "hntEN12900HTCond", "hntHP_L", "hntHP_M", "hntHP_H", "hntGrd1",
    "hntGrd2", "hntGrd3", "hntGrd4", "hntAir1", "hntAir2", "hntAir3", "hntAir4",
    "lblSuctGasRet", "lblSuperheat", "lblSubcool", "strLosses", "strBuilding", "strMinOutdoor",
    "strCompCatScrollHeat", "strLLTR", "strLTsepr", "strMTsepr", "strCompressors",
    "strCondUnits", "strHeatPumps", "strManSelect", "strAnnualElectricity", "strNone",
    "tabEnvelope", "tabSummary", "tabTable", "tabDrawing", "tabCompare", "tabExport",
    "tabTechData", "tabAccess", "tabMotorCode", "tabTechNotes", "btnISO1", "mnuARI",
    "lblCoolGas", "strAll", "btnClear", "strDataChange"};

// Caption keys of value kinds 1..28 (index 0 unused; empty: no caption).
constexpr std::string_view kKindCaptionKeys[29] = {
    "",               "litCapacity",  "litPower",       "litCurrent",      "litCOP",
    "litVolEff",      "litIsenEff",   "litMassFlow",    "litHeatRejection", "litCondTemp",
    "strDiscTemp",    "strHeatCapacity", "strLiquidTemp", "litPowFact",    "strTSI",
    "strPressDrop",   "",             "",               "strLoadRatio",    "strSubCap",
    "strRefCop",      "",             "",               "",                "",
    "strTVI",         "strIpress",    "strSpeed",       "lblLoading"};

constexpr int kLowestStatus = -25;
constexpr int kHighestStatus = 8;
constexpr std::size_t kStatusLength = 100;

struct GlobalTexts {
    std::vector<Slot> slots;
    std::unordered_map<std::string_view, std::size_t> index;
    std::array<std::string, kHighestStatus - kLowestStatus + 1> status;
    std::array<std::string, 5> valve;  // 1..4
    std::array<std::string, 29> kindCaptions;
    bool filled = false;

    GlobalTexts() {
        for (std::string_view key : kGlobalKeys) {
            if (key == "#status") continue;
            index.emplace(key, slots.size());
            slots.push_back(Slot{key, slotLength(key), {}});
        }
    }
};

GlobalTexts& globals() {
    static GlobalTexts g;
    return g;
}

// The global texts, filled with the built-in English on first use.
GlobalTexts& filledGlobals() {
    GlobalTexts& g = globals();
    if (!g.filled) LoadGlobalTexts();
    return g;
}

void loadStatusTexts(GlobalTexts& g) {
    auto at = [&](int code) -> std::string& { return g.status[static_cast<std::size_t>(code - kLowestStatus)]; };
    for (int n = 1; n <= -kLowestStatus; ++n) TranslateInto(at(-n), kStatusLength, "strError" + std::to_string(n));
    TranslateInto(at(1), kStatusLength, "strErrorFan");
    at(2) = "Engineering";
    if (auto fan = Translate("strErrorFan", kStatusLength); !fan.empty())
        at(3) = CutToCharacters(fan + " (Eng)", kStatusLength);
    TranslateInto(at(4), kStatusLength, "strPrelimData");
    TranslateInto(at(5), kStatusLength, "strPrelimData");
    if (at(8).empty()) at(8) = "Limited Superheat";
    TranslateInto(at(8), kStatusLength, "strMaxSup");
    for (int n = 1; n <= 4; ++n) TranslateInto(g.valve[static_cast<std::size_t>(n)], kStatusLength, "strValvError" + std::to_string(n));
}

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

std::string decodeFileText(std::string_view bytes, bool fileIsUtf8) {
    return fileIsUtf8 ? std::string(bytes) : windows1252ToUtf8(bytes);
}

bool allDigits(std::string_view s) {
    if (s.empty() || s.size() > 10) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The catalogue

bool LoadLanguage(const std::string& path, std::string* error) {
    Catalogue& c = catalogue();
    c.entries.clear();
    c.lastIndex.clear();
    c.languageNumber = "01";
    auto slash = path.find_last_of("/\\");
    c.fileName = slash == std::string::npos ? path : path.substr(slash + 1);

    IniFile ini;
    if (!ini.load(path, error)) {
        LoadGlobalTexts();
        return false;
    }
    // The whole file decides its encoding: UTF-8 when it is valid UTF-8, else Windows-1252.
    const bool fileIsUtf8 = isValidUtf8(ini.serialize());

    // Only digits make a language number: it becomes part of file names.
    const std::string langNumber = ini.readString("Language", "langNumber", "1");
    std::string_view number = trimBlanks(langNumber);
    c.languageNumber = allDigits(number) ? FormLanguageNumber(number) : "01";

    for (const std::string& section : ini.keys("Sections")) {
        for (auto& [key, text] : ini.lines(section)) {
            TLangObj entry{CutToCharacters(decodeFileText(key, fileIsUtf8), kMaxKey),
                           CutToCharacters(decodeFileText(text, fileIsUtf8), kMaxText)};
            c.lastIndex[entry.key] = c.entries.size();
            c.entries.push_back(std::move(entry));
        }
    }
    LoadGlobalTexts();
    return true;
}

void FreeLanguage() {
    Catalogue& c = catalogue();
    c.entries.clear();
    c.lastIndex.clear();
    c.languageNumber = "01";
    globals().filled = false;  // the global texts go back to the built-in English on next use
}

std::optional<std::string> LookupLoaded(std::string_view key) {
    const Catalogue& c = catalogue();
    auto it = c.lastIndex.find(std::string(key));
    if (it == c.lastIndex.end()) return std::nullopt;
    return c.entries[it->second].text;
}

std::string Translate(std::string_view key, std::size_t maxLen) {
    if (auto loaded = LookupLoaded(key)) return CutToCharacters(*loaded, maxLen);
    if (auto builtIn = BuiltInEnglish(key)) return CutToCharacters(*builtIn, maxLen);
    return {};
}

void TranslateInto(std::string& slot, std::size_t maxLen, std::string_view key) {
    if (auto loaded = LookupLoaded(key))
        slot = CutToCharacters(*loaded, maxLen);
    else if (auto builtIn = BuiltInEnglish(key))
        slot = CutToCharacters(*builtIn, maxLen);
}

const std::vector<TLangObj>& LanguageCatalogue() { return catalogue().entries; }

const std::string& LanguageNumber() { return catalogue().languageNumber; }

std::string FormLanguageNumber(std::string_view langNumber) {
    std::string number(langNumber);
    if (number.size() < 2) number = "0" + number;
    return number;
}

const std::string& CurrentLanguageFile() { return catalogue().fileName; }

// ---------------------------------------------------------------------------------------------
// The built-in English table

std::optional<std::string_view> BuiltInEnglish(std::string_view key) {
    static const std::unordered_map<std::string_view, std::string_view> table = [] {
        std::unordered_map<std::string_view, std::string_view> t;
        for (const EnglishText& e : BuiltInEnglishTexts()) t.emplace(e.key, e.text);
        return t;
    }();
    auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string EnglishLanguageFileBytes() {
    // The texts are grouped by the kind of key, in the order of the table within each group.
    struct Group {
        std::string_view name;
        bool (*holds)(std::string_view key);
    };
    auto isNumbered = [](std::string_view key, std::string_view stem) {
        return key.size() > stem.size() && key.substr(0, stem.size()) == stem && allDigits(key.substr(stem.size()));
    };
    static const Group groups[] = {
        {"Captions", [](std::string_view k) {
             return k.substr(0, 3) != "hnt" && k.substr(0, 3) != "mnu" && k.substr(0, 3) != "str";
         }},
        {"Menus", [](std::string_view k) { return k.substr(0, 3) == "mnu"; }},
        {"Hints", [](std::string_view k) { return k.substr(0, 3) == "hnt"; }},
        {"Texts", nullptr},  // "str" keys other than the numbered errors
        {"Errors", nullptr},
    };
    auto groupOf = [&](std::string_view key) -> std::string_view {
        if (isNumbered(key, "strError") || isNumbered(key, "strValvError")) return "Errors";
        if (key.substr(0, 3) == "str") return "Texts";
        for (const Group& g : groups)
            if (g.holds && g.holds(key)) return g.name;
        return "Captions";
    };

    const std::string crlf = "\r\n";
    std::string out;
    out += "; The English texts of Tavrel, written from the built-in table by tavrel-cli texts write-english." + crlf;
    out += "[Language]" + crlf + "langNumber=1" + crlf + crlf;
    out += "[Sections]" + crlf;
    for (const Group& g : groups) out += std::string(g.name) + "=" + crlf;
    for (const Group& g : groups) {
        out += crlf + "[" + std::string(g.name) + "]" + crlf;
        for (const EnglishText& e : BuiltInEnglishTexts())
            if (groupOf(e.key) == g.name) out += std::string(e.key) + "=" + toWindows1252(e.text) + crlf;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Global texts

void LoadGlobalTexts() {
    GlobalTexts& g = globals();
    g.filled = true;
    for (std::string_view key : kGlobalKeys) {
        if (key == "#status") {
            loadStatusTexts(g);
            continue;
        }
        Slot& slot = g.slots[g.index.at(key)];
        TranslateInto(slot.text, slot.maxLen, key);
    }
    for (int kind = 1; kind <= 28; ++kind) {
        std::string_view key = kKindCaptionKeys[kind];
        if (!key.empty()) TranslateInto(g.kindCaptions[static_cast<std::size_t>(kind)], 100, key);
    }
}

const std::string& GlobalText(std::string_view key) {
    GlobalTexts& g = filledGlobals();
    auto it = g.index.find(key);
    return it == g.index.end() ? emptyText() : g.slots[it->second].text;
}

std::size_t GlobalTextLength(std::string_view key) {
    GlobalTexts& g = globals();
    auto it = g.index.find(key);
    return it == g.index.end() ? 0 : g.slots[it->second].maxLen;
}

std::vector<std::string_view> GlobalTextKeys() {
    std::vector<std::string_view> keys;
    for (const Slot& s : globals().slots) keys.push_back(s.key);
    return keys;
}

const std::string& DegreeC() { return GlobalText("degreeC"); }
const std::string& DegreeF() { return GlobalText("degreeF"); }
const std::string& DegreeK() { return GlobalText("degreeK"); }

const std::string& KindCaption(int kind) {
    if (kind < 1 || kind > 28) return emptyText();
    return filledGlobals().kindCaptions[static_cast<std::size_t>(kind)];
}

std::string_view KindCaptionKey(int kind) {
    if (kind < 1 || kind > 28) return {};
    return kKindCaptionKeys[kind];
}

const std::string& StatusText(int code) {
    if (code < kLowestStatus) code = kLowestStatus;
    if (code > kHighestStatus) return emptyText();
    return filledGlobals().status[static_cast<std::size_t>(code - kLowestStatus)];
}

const std::string& ValveMessage(int n) {
    if (n < 1 || n > 4) return emptyText();
    return filledGlobals().valve[static_cast<std::size_t>(n)];
}

// ---------------------------------------------------------------------------------------------
// Language-dependent data files

std::string LanguageDataName(std::string_view stem, std::string_view languageNumber) {
    return std::string(stem) + std::string(languageNumber) + ".dat";
}

std::optional<std::string> FindLanguageDataFile(std::string_view stem) {
    if (auto found = resolveProgramFile(LanguageDataName(stem, LanguageNumber()))) return found;
    return resolveProgramFile(LanguageDataName(stem, "01"));
}

std::optional<std::string> FindTechNotes(std::string_view page) {
    return FindLanguageDataFile("techdata\\" + std::string(page));
}

std::string NotesIndexPage(int productMode) {
    if (productMode == 1) return "cuindex";
    if (productMode >= 3 && productMode <= 6) return "vindex";
    if (productMode == 7 || productMode == 8) return "hpindex";
    return "index";
}

// ---------------------------------------------------------------------------------------------
// Text helpers

std::string CutToCharacters(std::string_view utf8, std::size_t maxChars) {
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < utf8.size() && chars < maxChars) {
        auto c = static_cast<unsigned char>(utf8[i]);
        std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        // A cut-off sequence at the end, or stray continuation bytes, count one byte each.
        for (std::size_t k = 1; k < len; ++k) {
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        i += len;
        ++chars;
    }
    return std::string(utf8.substr(0, i));
}

}  // namespace tavrel
