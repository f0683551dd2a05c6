// The family lists of the main window: which catalogue and user families go into which list
// box and section, the family group each list belongs to, and the product mode a tick chooses.
#pragma once

#include "database/data_store.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::ui {

enum FamilyBoxId { kBoxScroll, kBoxSemi, kBoxCUscroll, kBoxCUEasy, kBoxCUzpt, kBoxVerd, kBoxBrine, kBoxAir, kFamilyBoxCount };

// Family pages of the main window.
enum FamilyPage { kPageComp, kPageCond, kPageVerd, kPageHP };

// The four family groups, each with its family set.
enum FamilyGroup { kGroupCompressor, kGroupUnit, kGroupValve, kGroupHeatPump };

struct SectionDefinition {
    const char* key;      // caption key
    const char* caption;  // default caption
};

struct BoxDefinition {
    const char* name;  // component name
    FamilyPage page;
    std::vector<SectionDefinition> sections;
};

const std::array<BoxDefinition, kFamilyBoxCount>& FamilyBoxDefinitions();

struct FamilyPlace {
    FamilyBoxId box;
    int section;
};
// Where a family of a kind letter and range code is listed; nothing for a family not listed.
std::optional<FamilyPlace> PlaceOf(char kind, int rangeCode);

// The family group of a product mode.
FamilyGroup GroupOfMode(int productMode);
// The family group a list section belongs to ("Cond-Comp" lists compressors on the unit page).
FamilyGroup GroupOfSection(FamilyBoxId box, int section);
// The page a product mode shows (mode 0 with compressors listed from the unit page: the unit page).
FamilyPage PageOfMode(int productMode, bool compressorsOnUnitPage);
// The valve product mode of a section of boxVerd: Solenoid 4; Head Pressure Control and System
// Protectors 5; Pressure Regulators and Suction Line Filter / Drier 6; Thermal and Electronic 3.
int ValveModeOfSection(int section);

// One family in a list: a catalogue family or a user family, and whether it is ticked.
struct FamilyItem {
    const db::TFamily* family = nullptr;
    db::TcustFam* custom = nullptr;
    bool checked = false;
    int number() const { return family ? family->number : 0; }
    char kind() const { return family ? family->kind : custom ? custom->kind : 'C'; }
    const std::string& name() const { return family ? family->name : custom->name; }
};

// The items of every list box, section by section.
struct FamilyLists {
    std::array<std::vector<std::vector<FamilyItem>>, kFamilyBoxCount> boxes;

    std::vector<FamilyItem>& section(FamilyBoxId box, int s) { return boxes[box][static_cast<std::size_t>(s)]; }
    const std::vector<FamilyItem>& section(FamilyBoxId box, int s) const { return boxes[box][static_cast<std::size_t>(s)]; }
    bool anyChecked(FamilyBoxId box, int s) const;
    bool anyChecked(FamilyBoxId box) const;
    // Unticks every item of a section, or of a whole box.
    void untick(FamilyBoxId box, int s);
    void untick(FamilyBoxId box);
};

// Places every family of the catalogue and every user family into the lists, in catalogue
// order, unticked.
FamilyLists PlaceFamilies(const db::TdataStore& store);
// Places the user families that are in no list yet (those made while the program runs), after
// the items already there, and remembers their section and position in the family.
void PlaceNewUserFamilies(FamilyLists& lists, const db::TdataStore& store);

}  // namespace tavrel::ui
