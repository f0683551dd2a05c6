// The settings file "tavrel71.ini" in the user folder: window placement, language, help,
// product mode, unit system, default tables, refrigerant, power supply, the family sets shown,
// the dealer's details, the currency and prices, and the last operating conditions. The file
// is read once at start and written when the main window closes; the comparison list and the
// user families keep their own sections in the same file.
//
// Texts are held and written in UTF-8, as typed in any script; a file of the old 8-bit encoding
// (Windows-1252) is still read. A family set's letters are one byte per family, beyond 127 for
// families above 63, and are kept byte for byte.
#pragma once

#include "core/conditions.h"
#include "core/customer_settings.h"

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

class IniFile;

inline constexpr const char* kSettingsFileName = "tavrel71.ini";
inline constexpr int kProductModeCount = 9;  // product modes 0..8

// A set of family numbers 0..255.
using FamilySet = std::bitset<256>;

// A family set as letters: one character of code 64 + number per member, ascending (family 1
// is "A"). Members that no 8-bit character can carry (0 and above 191) are left out. The
// result is 8-bit text, ready for the file.
std::string FamilySetLetters(const FamilySet& set);
// Letters back to a set: each character c adds family (c − 64) when that lies in 1..255;
// other characters are ignored. Reads the file's 8-bit text.
FamilySet ParseFamilySet(std::string_view letters);

struct WindowPlacement {
    int left = 0, top = 0, width = 790, height = 550;
    bool maximised = false;
};

// Everything the settings file carries besides the sections others own.
struct AppSettings {
    WindowPlacement window;
    bool autoSelect = true;  // models picked by capacity (true) or by hand
    int activity = 0;        // index of the active result tab
    std::string modelName = "X";  // the last chosen model
    std::string hpFile = "X";     // the user heat-pump file
    std::string language = "english.lng";
    std::string help = "help.chm";
    int productMode = 0;
    int unitSystem = 1;
    std::array<int, 6> defaultTables{};  // DefCTable, DefUCTable, DefHCTable, DefFTable, DefUFTable, DefHFTable
    // The same default tables by name, product mode and unit system ("DefCTableKey", ...), which
    // survive deletions of other tables; empty where none was stored.
    std::array<std::string, 6> defaultTableKeys{};
    std::string refrigerant = "R404A";   // empty: none chosen
    char glide = 'N';                    // the chosen refrigerant's glide letter (written only)
    int powerSupply = 1;                 // 0: none chosen
    FamilySet group, groupU, groupV, groupP;  // compressors, condensing units, valves, heat pumps
    // Which of the four sets the file named (a set of the file is checked against the catalogue;
    // a default set is not).
    std::array<bool, 4> familySetsNamed{};
    DealerDetails dealer;
    CustomerSettings customer;
    TConditions conditions;
    std::string applicationName = "Vostrand Tavrel Software";
};

// The window keys, "autoSelect" and "Activity" of section "DEFAULTS". "Activity" below 0 reads
// as 0; the window ignores an index that is not below its number of tabs.
void ReadWindowKeys(const IniFile& ini, AppSettings& s);
// "language" to "groupP" of "DEFAULTS", the sections "DEALER" and "CUST", and the conditions
// of "settings". The four family sets are emptied first. "mode" and "units" outside their
// ranges read as their defaults (0 and 1).
void ReadSettings(const IniFile& ini, AppSettings& s);
// "name" and "hpfile" of "DEFAULTS".
void ReadModelKeys(const IniFile& ini, AppSettings& s);

// Everything the program writes at a successful close: "winmax", "Activity", "autoSelect",
// "hpfile", then the keys of ReadSettings and the window placement. "language", "refrigerant"
// with "glide", "powerSupply" and "name" only when they are set (a model name of "X" or empty
// is none).
void WriteSettings(IniFile& ini, const AppSettings& s);

// True when the file holds at least one of the sections the program writes ("DEFAULTS",
// "DEALER", "CUST", "settings", "FAMILIES", "sellist", "windows"); random bytes or another kind
// of file do not.
bool LooksLikeSettings(const IniFile& ini);

// What opening the settings file at start found.
struct SettingsFileOpen {
    bool usable = false;  // read as settings: `ini` holds them
    IniFile* ini = nullptr;
    // Why the file was not used, where it was kept and that the program starts as on its first
    // run; empty when the file was usable or missing.
    std::string message;
};
// Reads the settings file into `ini`. A missing file is no settings and no message. A file that
// cannot be read, or that is not settings, is kept beside as "<file>.damaged" (through the checked
// writer) and taken away, so that the first run starts clean and the close writes a new file;
// `message` says so.
SettingsFileOpen OpenSettingsFile(const std::string& path, IniFile& ini);

// The help file name as the settings keep it: the extension becomes ".chm"; empty gives
// "english.chm".
std::string NormaliseHelpName(std::string_view name);

// Copies every "*.sel" file of the program folder that has no namesake (without regard to
// case) in the user folder, whole and byte for byte, into the user folder. Returns the names
// copied; a file that cannot be copied is passed over.
std::vector<std::string> CopySampleProjects(const std::string& programFolder, const std::string& userFolder);

// ---- the first run ----

// What the first-run dialog asks.
struct FirstRunChoice {
    enum class Application { AirConditioning, Refrigeration, CondensingUnits, Heating };
    Application application = Application::AirConditioning;
    bool scroll = true;        // scroll compressors
    bool semiHermetic = true;  // the semi-hermetic line (not offered for heating)
    std::string language = "ENGLISH";  // a language file name without extension
    std::string help = "ENGLISH";      // a help name without extension; empty for none
};

// True when the dialog's OK may be pressed: at least one product line (for heating: scroll).
bool FirstRunCanAccept(const FirstRunChoice& choice);

// A family of the catalogue as the first run needs it.
struct FamilyRef {
    char kind = 'C';  // 'C', 'H', 'U', 'V', 'P'
    int number = 0;
    int rangeCode = 0;
};

// The settings of a first run: product mode, refrigerant, conditions and family sets from the
// choice, every other value at its default. `helpExists` tells whether the chosen help exists.
AppSettings FirstRunSettings(const FirstRunChoice& choice, const std::vector<FamilyRef>& families, bool helpExists);

}  // namespace tavrel
