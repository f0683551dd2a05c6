// Project files (".sel"): one piece of work — the customer's details, the operating conditions,
// the product mode, the unit system, the families shown and the chosen model with its
// refrigerant and power supply. INI files in 8-bit text.
#pragma once

#include "core/conditions.h"
#include "core/duty.h"
#include "core/settings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

class IniFile;

// The project details, edited in the project details dialog and printed on reports.
struct ProjectDetails {
    std::string name, contact, company, address1, address2, address3, postcode;  // the seven edited fields
    std::string place, currency;
    std::string electricity = "1", directCost = "1";
};

// Cuts every field to its kept length (name, contact, company, address lines, place: 30;
// postcode, currency, electricity, direct cost: 10).
void CutProjectDetails(ProjectDetails& d);

// The chosen model as a project stores it.
struct ProjectModel {
    std::string name;
    std::string refrigerant;
    int supplyCode = 1;
};

// A key=value line of a project file in its section, as read.
struct ProjectLine {
    std::string section, key, value;
    bool operator==(const ProjectLine&) const = default;
};

// What a project file holds.
struct ProjectData {
    ProjectDetails details;
    TConditions conditions;
    int productMode = 0;
    int unitSystem = 1;
    std::string help;      // the help file name; empty: none written
    std::string language;  // the language file name; empty: none written
    FamilySet group, groupU, groupV;
    std::optional<ProjectModel> model;
    // The duty schedule (section "schedule"; not written when empty).
    std::vector<Duty> schedule;
    // Keys this program does not read (another version's, another tool's), written back as they
    // were read: saving keeps what the window could not show.
    std::vector<ProjectLine> keptLines;
};

// Writes a complete project file afresh (nothing of an earlier file at that path survives but
// the kept lines), atomically: on failure the old file is left as it was, false is returned and
// `error` says why.
bool WriteProject(const std::string& path, const ProjectData& data, std::string* error = nullptr);

// A project file as read. Keys that are missing take the current values passed in.
struct ProjectRead {
    ProjectDetails details;
    TConditions conditions;
    int productMode = 0;
    int unitSystem = 1;
    std::string help;                    // empty: none stored
    std::optional<std::string> language; // present only when stored
    std::string refrigerant;             // the current refrigerant's name, or "R22" with none
    int supplyCode = 1;
    // The family sets: a set stored as "X" or missing is empty.
    FamilySet group, groupU, groupV;
    std::string modelName;  // empty when none is stored ("X")
    // The duty schedule; a duty whose mode or capacity cannot be read is left out (and noted in
    // badValues).
    std::vector<Duty> schedule;
    // The file holds at least one key of a project in its "DEFAULTS" or "settings" section;
    // anything else (random bytes, an empty file, another program's INI file) is no project.
    bool recognised = false;
    // The stored values that could not be read and took their defaults, as "key=value".
    std::vector<std::string> badValues;
    // Keys every saved project holds that this file lacks (a file cut short, or edited by hand).
    std::vector<std::string> missingKeys;
    // The file ends inside a line: it was cut short while it was written or copied.
    bool cutShort = false;
    // Keys this program does not read, to be written back as they were.
    std::vector<ProjectLine> keptLines;
    // How many keys the file held that were read.
    std::size_t keysRead = 0;
    // Something of the file could not be read: it is cut short, or values of it are unreadable.
    // (A file that merely lacks keys, one made by hand, is read with their defaults.)
    bool damaged() const { return cutShort || !badValues.empty(); }
};

// The text that tells what of a damaged project could and could not be read; empty when the
// project is not damaged.
std::string ProjectDamageText(const ProjectRead& r, const std::string& path);

// Reads a project. `currentMode`, `currentUnits` and `currentRefrigerant` are the defaults of
// "mode", "units" and "refrigerant" (an empty current refrigerant gives "R22"). "mode" and
// "units" outside their ranges read as the current values. The conditions start from
// `currentConditions` and take every key the file stores.
ProjectRead ReadProject(const IniFile& ini, int currentMode, int currentUnits, const std::string& currentRefrigerant,
                        const TConditions& currentConditions);
// The same, with the file's bytes as read (a file cut short inside its last line is noticed).
ProjectRead ReadProjectBytes(std::string_view bytes, int currentMode, int currentUnits, const std::string& currentRefrigerant,
                             const TConditions& currentConditions);

// The window title's project part: the file name without folder and extension.
std::string ProjectTitleName(const std::string& path);

}  // namespace tavrel
