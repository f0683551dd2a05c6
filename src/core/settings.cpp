#include "core/settings.h"

#include "core/ini_file.h"
#include "core/ini_text.h"
#include "core/translation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace tavrel {

namespace {

constexpr const char* kDefaults = "DEFAULTS";

constexpr std::array<const char*, 6> kTableKeys = {"DefCTable", "DefUCTable", "DefHCTable",
                                                   "DefFTable", "DefUFTable", "DefHFTable"};

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string FamilySetLetters(const FamilySet& set) {
    std::string letters;
    for (int n = 1; n + 64 <= 255; ++n)
        if (set.test(static_cast<std::size_t>(n))) letters += static_cast<char>(static_cast<unsigned char>(64 + n));
    return letters;
}

FamilySet ParseFamilySet(std::string_view letters) {
    FamilySet set;
    for (char ch : letters) {
        const int n = static_cast<unsigned char>(ch) - 64;
        if (n >= 1 && n <= 255) set.set(static_cast<std::size_t>(n));
    }
    return set;
}

bool LooksLikeSettings(const IniFile& ini) {
    for (const char* section : {kDefaults, "DEALER", "CUST", "settings", "FAMILIES", "sellist", "windows"})
        if (ini.hasSection(section)) return true;
    return false;
}

SettingsFileOpen OpenSettingsFile(const std::string& path, IniFile& ini) {
    SettingsFileOpen opened;
    opened.ini = &ini;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ini = IniFile();
        return opened;
    }
    std::string readError;
    if (ini.load(path, &readError) && LooksLikeSettings(ini)) {
        opened.usable = true;
        return opened;
    }
    ini = IniFile();
    const std::string kept = path + ".damaged";
    std::string keepError;
    std::string text;
    if (copyFileAtomically(path, kept, &keepError)) {
        std::filesystem::remove(path, ec);
        text = Translate("strSettingsUnreadable");
        for (const std::string& value : {path, kept})
            if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
    } else {
        // The file stays where it is; nothing of it is lost.
        text = Translate("strSettingsUnreadableNotKept");
        if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
        text += " (" + (readError.empty() ? keepError : readError) + ")";
    }
    opened.message = text;
    return opened;
}

std::string NormaliseHelpName(std::string_view name) {
    std::string help(name);
    if (help.empty()) return "english.chm";
    const auto slash = help.find_last_of("/\\");
    const auto dot = help.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) help.erase(dot);
    return help + ".chm";
}

void ReadWindowKeys(const IniFile& ini, AppSettings& s) {
    s.window.left = static_cast<int>(ini.readInt(kDefaults, "winleft", 0));
    s.window.top = static_cast<int>(ini.readInt(kDefaults, "wintop", 0));
    s.window.width = static_cast<int>(ini.readInt(kDefaults, "winwidth", 790));
    s.window.height = static_cast<int>(ini.readInt(kDefaults, "winheight", 550));
    const std::string max = ini.readString(kDefaults, "winmax", "NORMAL");
    s.window.maximised = !max.empty() && max[0] == 'M';
    const std::string automatic = ini.readString(kDefaults, "autoSelect", "True");
    s.autoSelect = automatic.empty() || automatic[0] != 'F';
    s.activity = std::max(0, static_cast<int>(ini.readInt(kDefaults, "Activity", 0)));
}

void ReadSettings(const IniFile& ini, AppSettings& s) {
    s.group.reset();
    s.groupU.reset();
    s.groupV.reset();
    s.groupP.reset();

    s.language = ReadIniText(ini, kDefaults, "language", "english.lng", 255);
    if (auto help = ini.value(kDefaults, "help")) s.help = NormaliseHelpName(toUtf8FromFileText(*help));
    s.productMode = ReadIniInRange(ini, kDefaults, "mode", 0, 0, kProductModeCount - 1);
    s.unitSystem = ReadIniInRange(ini, kDefaults, "units", 1, 1, 3);
    for (std::size_t i = 0; i < kTableKeys.size(); ++i)
        s.defaultTables[i] = static_cast<int>(ini.readInt(kDefaults, kTableKeys[i], 0));
    for (std::size_t i = 0; i < kTableKeys.size(); ++i)
        s.defaultTableKeys[i] = ReadIniText(ini, kDefaults, (std::string(kTableKeys[i]) + "Key").c_str(), "", 300);
    s.refrigerant = ReadIniText(ini, kDefaults, "refrigerant", "R404A", 255);
    s.powerSupply = static_cast<int>(ini.readInt(kDefaults, "powerSupply", 1));
    s.familySetsNamed = {ini.hasKey(kDefaults, "group"), ini.hasKey(kDefaults, "groupU"), ini.hasKey(kDefaults, "groupV"),
                         ini.hasKey(kDefaults, "groupP")};
    s.group = ParseFamilySet(ini.readString(kDefaults, "group", "C"));
    s.groupU = ParseFamilySet(ini.readString(kDefaults, "groupU", "A"));
    s.groupV = ParseFamilySet(ini.readString(kDefaults, "groupV", "A"));
    s.groupP = ParseFamilySet(ini.readString(kDefaults, "groupP", "A"));

    s.dealer = ReadDealerDetails(ini);
    s.customer = ReadCustomerSettings(ini);

    ReadConditions(ini, s.conditions);
    s.applicationName = "Vostrand Tavrel Software";
}

void ReadModelKeys(const IniFile& ini, AppSettings& s) {
    s.modelName = ReadIniText(ini, kDefaults, "name", "X", 255);
    s.hpFile = ReadIniText(ini, kDefaults, "hpfile", "X", 255);
}

void WriteSettings(IniFile& ini, const AppSettings& s) {
    ini.writeString(kDefaults, "winmax", s.window.maximised ? "MAX" : "NORMAL");
    ini.writeInt(kDefaults, "Activity", s.activity);
    ini.writeString(kDefaults, "autoSelect", s.autoSelect ? "True" : "False");
    WriteIniText(ini, kDefaults, "hpfile", s.hpFile.empty() ? "X" : s.hpFile);

    ini.writeInt(kDefaults, "mode", s.productMode);
    ini.writeInt(kDefaults, "winleft", s.window.left);
    ini.writeInt(kDefaults, "wintop", s.window.top);
    ini.writeInt(kDefaults, "winwidth", s.window.width);
    ini.writeInt(kDefaults, "winheight", s.window.height);
    if (!s.language.empty()) WriteIniText(ini, kDefaults, "language", s.language);
    WriteIniText(ini, kDefaults, "help", NormaliseHelpName(s.help));
    ini.writeInt(kDefaults, "units", s.unitSystem);
    for (std::size_t i = 0; i < kTableKeys.size(); ++i) {
        ini.writeInt(kDefaults, kTableKeys[i], s.defaultTables[i]);
        const std::string keyName = std::string(kTableKeys[i]) + "Key";
        if (!s.defaultTableKeys[i].empty())
            ini.writeString(kDefaults, keyName, toWindows1252(s.defaultTableKeys[i]));  // as the table file names it
        else
            ini.eraseKey(kDefaults, keyName);
    }
    if (!s.refrigerant.empty()) {
        WriteIniText(ini, kDefaults, "refrigerant", s.refrigerant);
        ini.writeString(kDefaults, "glide", std::string(1, s.glide));
    }
    if (s.powerSupply != 0) ini.writeInt(kDefaults, "powerSupply", s.powerSupply);
    ini.writeString(kDefaults, "group", FamilySetLetters(s.group));
    ini.writeString(kDefaults, "groupU", FamilySetLetters(s.groupU));
    ini.writeString(kDefaults, "groupV", FamilySetLetters(s.groupV));
    ini.writeString(kDefaults, "groupP", FamilySetLetters(s.groupP));
    if (!s.modelName.empty() && s.modelName != "X") WriteIniText(ini, kDefaults, "name", s.modelName);

    WriteDealerDetails(ini, s.dealer);
    WriteCustomerSettings(ini, s.customer);

    WriteConditions(ini, s.conditions);
}

std::vector<std::string> CopySampleProjects(const std::string& programFolder, const std::string& userFolder) {
    namespace fs = std::filesystem;
    std::vector<std::string> copied;
    std::error_code ec;
    std::set<std::string> present;
    for (fs::directory_iterator it(userFolder, ec), end; !ec && it != end; it.increment(ec))
        present.insert(lowerCase(it->path().filename().string()));
    std::vector<fs::path> samples;
    ec.clear();
    for (fs::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (lowerCase(p.extension().string()) == ".sel" && it->is_regular_file(ec)) samples.push_back(p);
    }
    std::sort(samples.begin(), samples.end());
    for (const fs::path& sample : samples) {
        const std::string name = sample.filename().string();
        if (present.count(lowerCase(name))) continue;
        std::ifstream in(sample, std::ios::binary);
        if (!in) continue;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) continue;
        std::string target = userFolder;
        if (!target.empty() && target.back() != '/') target += '/';
        if (writeFileAtomically(target + name, bytes)) {
            copied.push_back(name);
            present.insert(lowerCase(name));
        }
    }
    return copied;
}

bool FirstRunCanAccept(const FirstRunChoice& choice) {
    if (choice.application == FirstRunChoice::Application::Heating) return choice.scroll;
    return choice.scroll || choice.semiHermetic;
}

AppSettings FirstRunSettings(const FirstRunChoice& choice, const std::vector<FamilyRef>& families, bool helpExists) {
    using App = FirstRunChoice::Application;
    AppSettings s;
    s.applicationName = "Vostrand Tavrel Software 7";
    const bool heating = choice.application == App::Heating;
    const bool semi = choice.semiHermetic && !heating;
    s.productMode = heating ? 2 : choice.application == App::CondensingUnits ? 1 : 0;
    const bool airConditioning = choice.application == App::AirConditioning || heating;
    if (!choice.language.empty()) s.language = choice.language + ".LNG";
    if (!choice.help.empty() && helpExists) s.help = NormaliseHelpName(choice.help);

    s.refrigerant = airConditioning ? "R407C" : "R404A";
    s.window = WindowPlacement{};
    s.autoSelect = true;
    s.unitSystem = 1;
    s.defaultTables = {};
    s.dealer = DealerDetails{};
    s.powerSupply = 1;

    TConditions& c = s.conditions;
    c = TConditions{};
    c.capacity = 20.0;
    switch (choice.application) {
    case App::Heating:
        c.evapTemp = -8.0;
        c.condTemp = 50.0;
        c.subcooling = 4.0;
        c.compSubcooling = 4.0;
        c.superheat = 5.0;
        c.useReturnGas = false;
        break;
    case App::CondensingUnits:
        c.evapTemp = -10.0;
        c.ambientTemp = 32.0;
        c.returnGasTemp = 20.0;
        c.useReturnGas = true;
        c.subcooling = 0.0;
        c.compSubcooling = 0.0;
        break;
    case App::AirConditioning:
        ApplyRatingPreset(2, true, c);
        c.evapTemp = 5.0;
        c.condTemp = 50.0;
        break;
    case App::Refrigeration:
        ApplyRatingPreset(1, true, c);
        c.evapTemp = -10.0;
        c.condTemp = 45.0;
        break;
    }
    if (s.productMode == 1 || s.productMode == 2) {
        c.useAll = true;
        c.suctionLineDrop = 0.0;
        c.dischargeLineDrop = 0.0;
        c.liquidLineRise = 0.0;
        c.evapAsPressure = 0;
        c.condAsPressure = 0;
        c.liquidAsTemp = false;
    }
    ResetDerived(c);

    for (const FamilyRef& f : families) {
        if (f.number < 0 || f.number > 255) continue;
        const auto n = static_cast<std::size_t>(f.number);
        const bool compressor = f.kind == 'C' || f.kind == 'H';
        if (s.productMode == 2 && f.kind == 'H') s.group.set(n);
        if (s.productMode == 0 && compressor) {
            if (choice.scroll && f.rangeCode == (airConditioning ? 1 : 2)) s.group.set(n);
            if (semi && f.rangeCode == (airConditioning ? 11 : 12)) s.group.set(n);
        }
        // Condensing units: the stand-alone units of the chosen lines. The networking units
        // (range code 12) are chosen together with a network and exclude every other unit.
        if (s.productMode == 1 && f.kind == 'U') {
            if ((choice.scroll && f.rangeCode < 10 && f.rangeCode != 3) || (semi && f.rangeCode > 10 && f.rangeCode != 12))
                s.groupU.set(n);
        }
        if (f.kind == 'P' && f.rangeCode == 1) s.groupP.set(n);
    }
    return s;
}

}  // namespace tavrel
