/*
 * Saves and opens project files as IniFile contents: project details go in the "DEFAULTS" section,
 * options and conditions in "settings", and the duty schedule through the schedule functions.
 * WriteProject builds a fresh file from ProjectData and then adds back the lines an earlier read
 * kept. ReadProject counts the keys it knows and keeps unknown ones for the next save. It also
 * lists expected keys that are absent and values that do not parse, and fills the data, using the
 * caller's current settings where the file has nothing usable. ReadProjectBytes adds the cut-short
 * check, and ProjectDamageText turns a damaged read into a message.
 */
#include "core/project.h"

#include "core/ini_file.h"
#include "core/translation.h"

#include <filesystem>

namespace tavrel {

namespace {

constexpr const char* kDefaults = "DEFAULTS";
constexpr const char* kSettings = "settings";

// A raw value may be UTF-8 or old 8-bit text, and toUtf8FromFileText gives UTF-8 either way; the
// fallback is returned as given.
std::string readText(const IniFile& ini, const char* section, const char* key, std::string_view fallback) {
    auto raw = ini.value(section, key);
    return raw ? toUtf8FromFileText(*raw) : std::string(fallback);
}

// Texts are written as typed, in UTF-8; files of the old 8-bit encoding are still read.
void writeText(IniFile& ini, const char* section, const char* key, std::string_view utf8) {
    ini.writeString(section, key, utf8);
}

// A stored family set: "X" (or missing) is no set.
FamilySet readSet(const IniFile& ini, const char* key) {
    // The raw letters are passed on without UTF-8 conversion; a missing key reads as "X" and so
    // also gives an empty set.
    const std::string letters = ini.readString(kSettings, key, "X");
    if (letters == "X") return {};
    return ParseFamilySet(letters);
}

// The keys of the "DEFAULTS" section of a project.
constexpr const char* kDetailKeys[] = {"project", "contact", "company", "address1", "address2",  "address3",
                                       "postcode", "place",   "currency", "electricity", "directcost"};
// The keys of its "settings" section besides the numeric ones below.
constexpr const char* kSettingKeys[] = {"mode",    "help",   "language", "units",       "group",     "groupU",
                                        "groupV",  "name",   "refrigerant", "powerSupply", "glide",  "useSGR",
                                        "useBase", "advanced", "useAll",  "useLiquid",   "condAsPress", "evapAsPress",
                                        "ratingPoint", "satsuc", "satdis"};
// The "settings" keys that hold whole numbers (most of them values × 100).
constexpr const char* kNumericKeys[] = {
    "cond",       "evap",       "cool",       "sgr",      "superht",   "coolgas",    "capacity",   "et",
    "ct",         "hzspeed",    "RPM",        "verdsyspd", "verdcomppd", "verddiff",  "totnetcap",  "baseload",
    "capsteps",   "numNetunits", "netkind",   "Number",   "demand",    "minamb",     "ambient",    "liquid",
    "condpress",  "evappress",  "hpwaterout", "hpsourcein", "loading", "suctiondrop", "dischargedrop", "liquidrise",
    "usefulsh",   "satsuc",     "satdis",     "powerSupply"};

// One known key in either section is enough. A file with only unknown keys, or none, gets no
// missing-key or cut-short report.
bool recognisedProject(const IniFile& ini) {
    for (const char* key : kDetailKeys)
        if (ini.hasKey(kDefaults, key)) return true;
    for (const char* key : kSettingKeys)
        if (ini.hasKey(kSettings, key)) return true;
    for (const char* key : kNumericKeys)
        if (ini.hasKey(kSettings, key)) return true;
    return false;
}

// Keys every saved project holds (the oldest writers' too).
constexpr const char* kAlwaysDefaults[] = {"project", "contact", "company", "address1", "address2", "address3",
                                           "postcode", "place", "currency", "electricity", "directcost"};
// Only these keys and the DEFAULTS list are reported missing when absent from a recognised
// project.
constexpr const char* kAlwaysSettings[] = {"mode", "units", "group", "groupU", "cond", "evap"};

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

template <std::size_t N>
bool listed(const char* const (&keys)[N], std::string_view key) {
    for (const char* k : keys)
        if (sameName(k, key)) return true;
    return false;
}

// The keys of the conditions record in section "settings".
const std::vector<std::string>& conditionKeys() {
    // Built once on first use by writing default conditions into an empty IniFile and listing the
    // keys that land in "settings". The list therefore follows WriteConditions without a second
    // copy, but keys it puts in other sections are not included. The language makes this static's
    // initialisation thread-safe.
    static const std::vector<std::string> keys = [] {
        IniFile probe;
        WriteConditions(probe, TConditions{});
        return probe.keys(kSettings);
    }();
    return keys;
}

bool knownKey(std::string_view section, std::string_view key) {
    // Section names compare without regard to case, and each section accepts only its own keys.
    if (sameName(section, kDefaults)) return listed(kDetailKeys, key);
    if (sameName(section, kScheduleSection)) return IsScheduleKey(key);
    // No other section holds a known key, so all its lines are kept for the next save.
    if (!sameName(section, kSettings)) return false;
    if (listed(kSettingKeys, key) || listed(kNumericKeys, key)) return true;
    for (const std::string& k : conditionKeys())
        if (sameName(k, key)) return true;
    return false;
}

void noteBadValue(ProjectRead& r, const IniFile& ini, const char* key) {
    // The raw value, converted to UTF-8, goes into the report as "key=value"; a missing value
    // shows as "key=".
    r.badValues.push_back(std::string(key) + "=" + toUtf8FromFileText(ini.value(kSettings, key).value_or("")));
}

}  // namespace

// Long fields keep 30 characters and short ones 10, cut by CutToCharacters.
void CutProjectDetails(ProjectDetails& d) {
    for (std::string* field : {&d.name, &d.contact, &d.company, &d.address1, &d.address2, &d.address3, &d.place})
        *field = CutToCharacters(*field, 30);
    for (std::string* field : {&d.postcode, &d.currency, &d.electricity, &d.directCost})
        *field = CutToCharacters(*field, 10);
}

bool WriteProject(const std::string& path, const ProjectData& data, std::string* error) {
    IniFile ini;  // a fresh file: keys of an earlier save at this path do not survive
    const ProjectDetails& d = data.details;
    writeText(ini, kDefaults, "project", d.name);
    writeText(ini, kDefaults, "contact", d.contact);
    writeText(ini, kDefaults, "company", d.company);
    writeText(ini, kDefaults, "address1", d.address1);
    writeText(ini, kDefaults, "address2", d.address2);
    writeText(ini, kDefaults, "address3", d.address3);
    writeText(ini, kDefaults, "postcode", d.postcode);
    writeText(ini, kDefaults, "place", d.place);
    writeText(ini, kDefaults, "currency", d.currency);
    writeText(ini, kDefaults, "electricity", d.electricity);
    writeText(ini, kDefaults, "directcost", d.directCost);

    // The write order here is the file order, so "settings" starts with the conditions.
    WriteConditions(ini, data.conditions);
    ini.writeInt(kSettings, "mode", data.productMode);
    // help and language are left out when empty; ReadProject then reads help as "" and leaves
    // language unset.
    if (!data.help.empty()) writeText(ini, kSettings, "help", NormaliseHelpName(data.help));
    if (!data.language.empty()) writeText(ini, kSettings, "language", data.language);
    ini.writeInt(kSettings, "units", data.unitSystem);
    ini.writeString(kSettings, "group", FamilySetLetters(data.group));
    ini.writeString(kSettings, "groupU", FamilySetLetters(data.groupU));
    // The valve set too, so that a project of valves reopens with its families ticked.
    ini.writeString(kSettings, "groupV", FamilySetLetters(data.groupV));
    // Without a model, name, refrigerant and powerSupply are absent, and name then reads back as
    // "X", an empty model name.
    if (data.model) {
        writeText(ini, kSettings, "name", data.model->name);
        writeText(ini, kSettings, "refrigerant", data.model->refrigerant);
        ini.writeInt(kSettings, "powerSupply", data.model->supplyCode);
    }
    WriteScheduleSection(ini, data.schedule);
    // Kept lines go last and only where the key was not written above, so current data wins over
    // the old file; lines of unknown sections create those sections at the end.
    for (const ProjectLine& line : data.keptLines)
        if (!ini.hasKey(line.section, line.key)) ini.writeString(line.section, line.key, line.value);
    return ini.save(path, error);
}

ProjectRead ReadProject(const IniFile& ini, int currentMode, int currentUnits, const std::string& currentRefrigerant,
                        const TConditions& currentConditions) {
    ProjectRead r;
    r.recognised = recognisedProject(ini);
    // sections() lists only sections with a header, once per name, so lines before the first
    // header are neither counted nor kept; lines() returns duplicates from every same-named
    // section.
    for (const std::string& section : ini.sections()) {
        std::vector<std::string> seen;
        for (const auto& [key, value] : ini.lines(section)) {
            // Each known line counts, duplicates included, so keysRead can exceed the number of
            // distinct keys.
            if (knownKey(section, key)) {
                ++r.keysRead;
                continue;
            }
            // An unknown key is kept once, with its first value, which is the one value() would
            // return.
            bool again = false;
            for (const std::string& k : seen) again = again || sameName(k, key);
            if (again || key.empty()) continue;
            seen.push_back(key);
            r.keptLines.push_back({section, key, value});
        }
    }
    if (r.recognised) {
        for (const char* key : kAlwaysDefaults)
            if (!ini.hasKey(kDefaults, key)) r.missingKeys.push_back(key);
        for (const char* key : kAlwaysSettings)
            if (!ini.hasKey(kSettings, key)) r.missingKeys.push_back(key);
    }
    for (const char* key : kNumericKeys) {
        // A value that is no whole number reads as its default: the two fallbacks tell.
        if (ini.hasKey(kSettings, key) && ini.readInt(kSettings, key, 1) != ini.readInt(kSettings, key, 2)) noteBadValue(r, ini, key);
    }
    ProjectDetails& d = r.details;
    d.name = readText(ini, kDefaults, "project", "");
    d.contact = readText(ini, kDefaults, "contact", "");
    d.company = readText(ini, kDefaults, "company", "");
    d.address1 = readText(ini, kDefaults, "address1", "");
    d.address2 = readText(ini, kDefaults, "address2", "");
    d.address3 = readText(ini, kDefaults, "address3", "");
    d.postcode = readText(ini, kDefaults, "postcode", "");
    d.place = readText(ini, kDefaults, "place", "");
    d.currency = readText(ini, kDefaults, "currency", "");
    d.electricity = readText(ini, kDefaults, "electricity", "1");
    d.directCost = readText(ini, kDefaults, "directcost", "1");
    CutProjectDetails(d);

    // Starting from the caller's conditions lets ReadConditions overwrite only what the file
    // holds.
    r.conditions = currentConditions;
    ReadConditions(ini, r.conditions);

    r.help = readText(ini, kSettings, "help", "");
    if (ini.hasKey(kSettings, "language")) r.language = readText(ini, kSettings, "language", "");
    const long mode = ini.readInt(kSettings, "mode", currentMode);
    // A mode outside 0 to kProductModeCount - 1 falls back to the current mode.
    r.productMode = mode >= 0 && mode < kProductModeCount ? static_cast<int>(mode) : currentMode;
    // Flagged when out of range, or when the text does not parse, because mode then equals
    // currentMode while the read with fallback -1 gives -1: "mode=abc" with current mode 2 gives 2
    // against -1.
    if (ini.hasKey(kSettings, "mode") && (mode != r.productMode || ini.readInt(kSettings, "mode", -1) != mode)) noteBadValue(r, ini, "mode");
    const long units = ini.readInt(kSettings, "units", currentUnits);
    // Only unit systems 1 to 3 are accepted; the next line flags any other value the same way as
    // mode.
    r.unitSystem = units >= 1 && units <= 3 ? static_cast<int>(units) : currentUnits;
    if (ini.hasKey(kSettings, "units") && (units != r.unitSystem || ini.readInt(kSettings, "units", -1) != units)) noteBadValue(r, ini, "units");
    // The refrigerant default is the current one, or "R22" when there is none.
    r.refrigerant = readText(ini, kSettings, "refrigerant", currentRefrigerant.empty() ? "R22" : currentRefrigerant);
    // There is no range check; a missing or unparsable value gives 1.
    r.supplyCode = static_cast<int>(ini.readInt(kSettings, "powerSupply", 1));
    r.group = readSet(ini, "group");
    r.groupU = readSet(ini, "groupU");
    r.groupV = readSet(ini, "groupV");
    const std::string name = readText(ini, kSettings, "name", "X");
    r.modelName = name == "X" ? std::string() : name;
    ScheduleSectionRead schedule = ReadScheduleSection(ini);
    r.schedule = std::move(schedule.duties);
    // Schedule problems carry the section name to set them apart from settings keys.
    for (std::string& bad : schedule.badValues) r.badValues.push_back(std::string(kScheduleSection) + ": " + bad);
    return r;
}

ProjectRead ReadProjectBytes(std::string_view bytes, int currentMode, int currentUnits, const std::string& currentRefrigerant,
                             const TConditions& currentConditions) {
    IniFile ini;
    ini.parse(bytes);
    ProjectRead r = ReadProject(ini, currentMode, currentUnits, currentRefrigerant, currentConditions);
    // A recognised, non-empty file whose last byte is neither CR nor LF ended mid-line; an empty
    // or unrecognised file is never cut short.
    r.cutShort = r.recognised && !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
    return r;
}

std::string ProjectDamageText(const ProjectRead& r, const std::string& path) {
    // An undamaged read gives an empty message.
    if (!r.damaged()) return {};
    auto text = [](std::string_view key, std::string_view english) {
        std::string t = Translate(key);
        // Each text is the translation of its key, or the English wording when the translation is
        // empty.
        return t.empty() ? std::string(english) : t;
    };
    std::string out;
    if (r.cutShort) {
        // The long form gives the path, the count of known key lines read and the cut-short note.
        out = text("strProjectDamaged", "The project file is damaged or cut short; what it holds was opened.") + "\n" + path +
              "\n" + text("strProjectKeysRead", "Settings read:") + " " + std::to_string(r.keysRead) + "\n" +
              text("strProjectCutShort", "The last line of the file is cut short.");
        if (!r.missingKeys.empty()) {
            out += "\n" + text("strProjectMissing", "Not in the file:");
            // Missing keys follow the heading, separated by ", " with a single space before the
            // first: " project, mode".
            for (std::size_t i = 0; i < r.missingKeys.size(); ++i) out += (i ? ", " : " ") + r.missingKeys[i];
        }
        if (!r.badValues.empty()) out += "\n" + text("strProjectBadValues", "These values could not be read and take their defaults:");
    } else {
        out = text("strProjectBadValues", "These values could not be read and take their defaults:");
    }
    // Each bad value goes on its own line after whichever heading was written.
    for (const std::string& v : r.badValues) out += "\n" + v;
    out += "\n" + text("strProjectKeptOnSave", "When the project is saved, the file as it was is kept beside it as") + " " +
           std::filesystem::path(path).filename().string() + ".damaged.";
    return out;
}

std::string ProjectTitleName(const std::string& path) {
    std::string name = path;
    // Drops everything up to the last '/' or '\', then the last extension: "jobs/plant.v2.ini"
    // gives "plant.v2".
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.find_last_of('.');
    // A dot at position 0 is kept, so ".ini" stays ".ini"; a name without a dot is unchanged.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace tavrel
