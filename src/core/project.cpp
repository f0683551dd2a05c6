#include "core/project.h"

#include "core/ini_file.h"
#include "core/translation.h"

namespace tavrel {

namespace {

constexpr const char* kDefaults = "DEFAULTS";
constexpr const char* kSettings = "settings";

std::string readText(const IniFile& ini, const char* section, const char* key, std::string_view fallback) {
    auto raw = ini.value(section, key);
    return raw ? toUtf8FromFileText(*raw) : std::string(fallback);
}

void writeText(IniFile& ini, const char* section, const char* key, std::string_view utf8) {
    ini.writeString(section, key, toLatin1(utf8));
}

// A stored family set: "X" (or missing) is no set.
FamilySet readSet(const IniFile& ini, const char* key) {
    const std::string letters = ini.readString(kSettings, key, "X");
    if (letters == "X") return {};
    return ParseFamilySet(letters);
}

}  // namespace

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

    WriteConditions(ini, data.conditions);
    ini.writeInt(kSettings, "mode", data.productMode);
    if (!data.help.empty()) writeText(ini, kSettings, "help", NormaliseHelpName(data.help));
    if (!data.language.empty()) writeText(ini, kSettings, "language", data.language);
    ini.writeInt(kSettings, "units", data.unitSystem);
    ini.writeString(kSettings, "group", FamilySetLetters(data.group));
    ini.writeString(kSettings, "groupU", FamilySetLetters(data.groupU));
    // The valve set too, so that a project of valves reopens with its families ticked.
    ini.writeString(kSettings, "groupV", FamilySetLetters(data.groupV));
    if (data.model) {
        writeText(ini, kSettings, "name", data.model->name);
        writeText(ini, kSettings, "refrigerant", data.model->refrigerant);
        ini.writeInt(kSettings, "powerSupply", data.model->supplyCode);
    }
    return ini.save(path, error);
}

ProjectRead ReadProject(const IniFile& ini, int currentMode, int currentUnits, const std::string& currentRefrigerant,
                        const TConditions& currentConditions) {
    ProjectRead r;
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

    r.conditions = currentConditions;
    ReadConditions(ini, r.conditions);

    r.help = readText(ini, kSettings, "help", "");
    if (ini.hasKey(kSettings, "language")) r.language = readText(ini, kSettings, "language", "");
    const long mode = ini.readInt(kSettings, "mode", currentMode);
    r.productMode = mode >= 0 && mode < kProductModeCount ? static_cast<int>(mode) : currentMode;
    const long units = ini.readInt(kSettings, "units", currentUnits);
    r.unitSystem = units >= 1 && units <= 3 ? static_cast<int>(units) : currentUnits;
    r.refrigerant = readText(ini, kSettings, "refrigerant", currentRefrigerant.empty() ? "R22" : currentRefrigerant);
    r.supplyCode = static_cast<int>(ini.readInt(kSettings, "powerSupply", 1));
    r.group = readSet(ini, "group");
    r.groupU = readSet(ini, "groupU");
    r.groupV = readSet(ini, "groupV");
    const std::string name = readText(ini, kSettings, "name", "X");
    r.modelName = name == "X" ? std::string() : name;
    return r;
}

std::string ProjectTitleName(const std::string& path) {
    std::string name = path;
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace tavrel
